// PLACEHOLDER: replaced by the developer who owns this file.
#include "main/frmHueloom.h"
void frmHueloom::sColorCapture() {}
