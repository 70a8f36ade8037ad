// PLACEHOLDER: replaced by the developer who owns this file.
#include "main/frmHueloom.h"
void frmHueloom::sEditCommand(int) {}
void frmHueloom::sCopyCells() {}
void frmHueloom::sPasteCells() {}
