// Apart from the dialogs, so that a program using only those does not pull in the help viewer.
#include "commondialog/clsCommonDialog.h"

#include "platform/dialogs/CommonDialogs.h"
#include "platform/help/HelpViewer.h"

void clsCommonDialog::ShowHelp() {
    try {
        m_apiReturn = 0;
        m_extendedError = 0;
        m_action = 6;
        // A help file never set is no string, so that the viewer's own default applies.
        const QByteArray file = m_helpFile.toUtf8();
        const char* helpFile = m_helpFile.isNull() ? nullptr : file.constData();
        m_apiReturn = platform::WinHelpA(m_hwndOwner, helpFile, unsigned(m_helpCommand), 0);
        m_extendedError = std::int32_t(platform::CommDlgExtendedError());
    } catch (...) {
    }
}
