// The Edit menu's 形式を選んでコピー (its entries are rows of the command table): the current
// colour's code, in the format chosen, to the clipboard. The grid's pop-up is the Edit menu, so it
// has the entries too. The format last chosen is remembered in the settings file and is what
// Ctrl+Shift+C copies; its entry shows the key.
#include "main/frmHueloom.h"

#include "common/CssColor.h"
#include "platform/files/Profile.h"
#include "platform/forms/App.h"

void frmHueloom::showCopyCodeKey() {
    showKeyOnChoice(CommandRow::Menu::CopyCode, csscolor::FormatName(m_copyFormat));
}

void frmHueloom::copyColorCode(int vintFormat) {
    platform::Clipboard::Clear();
    platform::Clipboard::SetText(
        csscolor::Code(csscolor::CodeFormat(vintFormat), fraColor->color()));
    m_copyFormat = csscolor::CodeFormat(vintFormat);
    showCopyCodeKey();
}

namespace {
const QString kCopySection = QStringLiteral("Copy");
const QString kCopyFormatKey = QStringLiteral("Format");
} // namespace

void frmHueloom::loadCopySettings(const platform::ProfileFile& settings) {
    m_copyFormat =
        csscolor::FormatNamed(settings.GetString(kCopySection, kCopyFormatKey, QString()))
            .value_or(csscolor::CodeFormat::Html);
    if (mnuCopyCode) showCopyCodeKey();
}

void frmHueloom::saveCopySettings(platform::ProfileFile& settings) const {
    settings.Write(kCopySection, kCopyFormatKey, csscolor::FormatName(m_copyFormat));
}
