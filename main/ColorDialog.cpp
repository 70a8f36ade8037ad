// PLACEHOLDER: replaced by the developer who owns this file.
#include "main/frmHueloom.h"
bool frmHueloom::fGetColorDialog(std::int32_t&) { return false; }
void frmHueloom::picColor_DblClick() {}
void frmHueloom::flxColor_DblClick() {}
