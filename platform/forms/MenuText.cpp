#include "platform/forms/MenuText.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <cmath>

namespace platform {

namespace {

// The application's style, each menu item widened by what the access-key '&' of its text adds to
// the width that the style elides against.
class MenuTextRoom final : public QProxyStyle {
public:
    MenuTextRoom() : QProxyStyle(QApplication::style()->name()) {}

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize room = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuItem || !item || item->menuItemType == QStyleOptionMenuItem::Separator)
            return room;
        // The '&'s the measure left out: the access key's, and one of each doubled "&&".
        const QString text = item->text.left(item->text.indexOf(u'\t'));
        const qsizetype keys = text.count(u'&') - text.count(QLatin1String("&&"));
        if (keys <= 0) return room;
        // The font the style draws with: the item's, at the size the screen gives it.
        QFont font = item->font;
        font.setPointSizeF(QFontInfo(item->font).pointSizeF());
        room.rwidth() += int(std::ceil(QFontMetricsF(font).horizontalAdvance(u'&') * keys));
        return room;
    }
};

} // namespace

void FitMenuText(QMenu& menu) {
    auto* style = new MenuTextRoom;
    style->setParent(&menu); // QWidget::setStyle leaves the style to its caller
    menu.setStyle(style);
}

} // namespace platform
