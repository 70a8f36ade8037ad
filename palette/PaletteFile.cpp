// PLACEHOLDER: replaced by the developer who owns this file.
#include "main/frmHueloom.h"
void frmHueloom::sReadColorFile(const QString&) {}
void frmHueloom::sWriteColorFile() {}
