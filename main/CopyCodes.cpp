// The Edit menu's 形式を選んでコピー: the current colour's code, in the format chosen, to the
// clipboard. The grid's pop-up is the Edit menu, so it has the entries too. The format last chosen
// is remembered in the settings file and is what Ctrl+Shift+C copies; its entry shows the key.
#include "main/frmHueloom.h"

#include "common/CssColor.h"
#include "platform/files/Profile.h"
#include "platform/forms/App.h"

#include <QAction>
#include <QMenu>

namespace {
// Copies the code in the format last chosen; no other command of the window has this key.
const QKeySequence kCopyCodeKey(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
} // namespace

void frmHueloom::createCopyCodeMenu() {
    mnuCopyCode = mnuEdits->addMenu(tr("形式を選んでコピー(&F)"));
    mnuCopyCode->setObjectName(QStringLiteral("mnuCopyCode"));
    const std::pair<csscolor::CodeFormat, QString> entries[] = {
        {csscolor::CodeFormat::Html, tr("HTML の値 #RRGGBB (&H)")},
        {csscolor::CodeFormat::Lower, tr("CSS の #rrggbb (小文字) (&L)")},
        {csscolor::CodeFormat::Rgb, tr("CSS の rgb(R G B) (&R)")},
        {csscolor::CodeFormat::Hsl, tr("CSS の hsl(H S% L%) (&S)")},
        {csscolor::CodeFormat::Oklch, tr("CSS の oklch(L C H) (&O)")},
        {csscolor::CodeFormat::P3, tr("CSS の color(display-p3 R G B) (&D)")},
        {csscolor::CodeFormat::Vb, tr("VB の値 &&HBBGGRR (&V)")},
    };
    for (const auto& [format, caption] : entries) {
        QAction* entry = mnuCopyCode->addAction(caption);
        entry->setObjectName(QStringLiteral("mnuCopyCode_") + csscolor::FormatName(format));
        entry->setShortcutContext(Qt::WindowShortcut);
        entry->setData(int(format));
        connect(entry, &QAction::triggered, this, [this, format] { sCopyColorCode(int(format)); });
    }
    showCopyCodeKey();
}

void frmHueloom::showCopyCodeKey() {
    for (QAction* entry : mnuCopyCode->actions())
        entry->setShortcut(entry->data().toInt() == int(m_copyFormat) ? kCopyCodeKey
                                                                      : QKeySequence());
}

void frmHueloom::sCopyColorCode(int vintFormat) {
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
