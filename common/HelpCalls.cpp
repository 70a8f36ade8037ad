#include "common/basHueloom.h"

#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/help/HelpViewer.h"

#include <QByteArray>

namespace basHueloom {

namespace {
// The help file name as the viewer takes it: terminated and in the ANSI code page.
QByteArray helpFileArgument() {
    return (platform::App::HelpFile() + QChar(0)).toUtf8();
}
} // namespace

std::int32_t fShowHelpContents(platform::Form& rfrmForm) {
    const QByteArray file = helpFileArgument();
    return platform::WinHelpA(rfrmForm.hWnd(), file.constData(), platform::HELP_CONTENTS, 0);
}

void sShowHelpKeyword(platform::Form& rfrmForm, const QString& vstrKeyword) {
    const QByteArray keyword = (vstrKeyword + QChar(0)).toUtf8();
    const QByteArray file = helpFileArgument();
    platform::WinHelpA(rfrmForm.hWnd(), file.constData(), platform::HELP_KEY,
                       reinterpret_cast<std::uintptr_t>(keyword.constData()));
}

} // namespace basHueloom
