#include "help/HelpCommands.h"

#include "common/basHueloom.h"
#include "help/frmAbout.h"

#include <QChar>
#include <QPointer>

namespace helpcommands {

void ShowContents(platform::Form& owner) {
    basHueloom::fShowHelpContents(owner);
}

// A lone NUL: the viewer receives an empty keyword and opens the plain index.
void ShowIndex(platform::Form& owner) {
    basHueloom::sShowHelpKeyword(owner, QString(QChar(0)));
}

void ShowAbout(platform::Form& owner) {
    // The owner's child, so that it stays over it; guarded, since the modal loop runs whatever
    // else happens meanwhile.
    QPointer<frmAbout> about = new frmAbout(&owner);
    about->Load();
    about->Move((owner.Width() - about->Width()) / 2 + owner.Left(),
                (owner.Height() - about->Height()) / 2 + owner.Top());
    about->Show(1);
    if (about && about->IsLoaded()) about->Unload();
    delete about.data();
}

} // namespace helpcommands
