#include "common/basHueloom.h"
#include "help/frmAbout.h"
#include "main/frmHueloom.h"

#include <QChar>
#include <memory>

void frmHueloom::mnuHelp_Click(int index) {
    switch (index) {
    case 0: basHueloom::fShowHelpContents(*this); break;
    case 1:
        // A lone NUL: the viewer receives an empty keyword and opens the plain index.
        basHueloom::sShowHelpKeyword(*this, QString(QChar(0)));
        break;
    case 3: {
        auto about = std::make_unique<frmAbout>(this);
        about->Load();
        about->Move((Width() - about->Width()) / 2 + Left(), (Height() - about->Height()) / 2 + Top());
        about->Show(1);
        if (about->IsLoaded())
            about->Unload();
        break;
    }
    default: break;
    }
}
