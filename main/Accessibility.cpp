// What the main window's controls tell a screen reader: names where the screen shows a picture or
// an English label, the grid's cells spoken as the editor would show their colours.
#include "main/PaletteGrid.h"
#include "main/frmHueloom.h"

#include "platform/forms/Accessible.h"
#include "platform/forms/Controls.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/FlexGridAccessible.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>

namespace {
// A menu's or tooltip's text without its access key or the key in brackets: "開く(Ctrl+O)" is
// "開く".
QString spokenCaption(QString text) {
    const qsizetype bracket = text.indexOf(QLatin1Char('('));
    if (bracket > 0) text.truncate(bracket);
    return text.remove(QLatin1Char('&')).trimmed();
}
} // namespace

void frmHueloom::nameForAccessibility() {
    flxColor->setAccessibleName(tr("パレット"));
    // A cell without a colour of its own is taken as black, as a click on it makes black current.
    platform::accessible::SetCellColorText(*flxColor, [](std::int32_t back) {
        return back == 0 ? tr("色なし")
                         : platform::accessible::ColorText(PaletteGrid::colorOf(back).value());
    });
    if (auto* bar = flxColor->findChild<QScrollBar*>()) bar->setAccessibleName(tr("パレットの列"));
    // The markers repeat what the current cell says.
    for (QFrame* strip : {fraArrowRow[0], fraArrowRow[1], fraArrowCol[0], fraArrowCol[1]})
        platform::accessible::Hide(strip);

    tbrNative->setAccessibleName(tr("ツールバー"));
    for (QAction* button : tbrButtons)
        if (button)
            if (QWidget* w = tbrNative->widgetForAction(button))
                w->setAccessibleName(spokenCaption(button->toolTip()));
    if (auto* more = tbrNative->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("ほかのボタン"));
    menuBar()->setAccessibleName(tr("メニュー"));
    for (QMenu* menu : {mnuMain, mnuEdits, mnuCopyCode, mnuViews, mnuHelps})
        menu->setAccessibleName(spokenCaption(menu->title()));
}
