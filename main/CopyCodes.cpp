// The Edit menu's 形式を選んでコピー: the current colour's code, in the format chosen, to the
// clipboard. The grid's pop-up is the Edit menu, so it has the entries too.
#include "main/frmHueloom.h"

#include "common/CssColor.h"
#include "platform/forms/App.h"

#include <QAction>
#include <QMenu>

void frmHueloom::createCopyCodeMenu() {
    mnuCopyCode = mnuEdits->addMenu(tr("形式を選んでコピー(&F)"));
    mnuCopyCode->setObjectName(QStringLiteral("mnuCopyCode"));
    const std::pair<csscolor::CodeFormat, QString> entries[] = {
        {csscolor::CodeFormat::Html, tr("HTML の値 #RRGGBB (&H)")},
        {csscolor::CodeFormat::Rgb, tr("CSS の rgb(R G B) (&R)")},
        {csscolor::CodeFormat::Hsl, tr("CSS の hsl(H S% L%) (&S)")},
        {csscolor::CodeFormat::Oklch, tr("CSS の oklch(L C H) (&O)")},
        {csscolor::CodeFormat::Vb, tr("VB の値 &&HBBGGRR (&V)")},
    };
    for (const auto& [format, caption] : entries) {
        QAction* entry = mnuCopyCode->addAction(caption);
        entry->setObjectName(QStringLiteral("mnuCopyCode_") + csscolor::FormatName(format));
        connect(entry, &QAction::triggered, this, [this, format] { sCopyColorCode(int(format)); });
    }
}

void frmHueloom::sCopyColorCode(int vintFormat) {
    platform::Clipboard::Clear();
    platform::Clipboard::SetText(
        csscolor::Code(csscolor::CodeFormat(vintFormat), fraColor->color()));
}
