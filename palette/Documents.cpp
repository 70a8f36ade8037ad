// PLACEHOLDER: replaced by the developer who owns this file.
#include "main/frmHueloom.h"
void frmHueloom::sOpenColorFile() {}
void frmHueloom::sSaveColorFileAs() {}
void frmHueloom::sExitProgram() {}
void frmHueloom::Form_QueryUnload(int&, int) {}
