/*
 * Gives a toolbar's separator widgets a proxy style that paints the separator itself and passes
 * all other drawing to the base style. Only separators already in the toolbar at the call get it,
 * so the toolbar is filled first.
 */
#include "platform/forms/ToolbarLook.h"

#include <QAction>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolBar>

namespace platform {

namespace {

QColor between(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

class SeparatorStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_IndicatorToolBarSeparator) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QRect r = option->rect;
        const QColor line = between(option->palette.color(QPalette::WindowText),
                                    option->palette.color(QPalette::Window));
        // The gap at both ends comes from the height: at 24 pixels it is 4, which leaves an
        // upright line of 16.
        const int inset = r.height() / 6;
        if (option->state & State_Horizontal)
            painter->fillRect(QRect(r.center().x(), r.top() + inset, 1, r.height() - 2 * inset),
                              line);
        else
            painter->fillRect(QRect(r.left() + inset, r.center().y(), r.width() - 2 * inset, 1),
                              line);
    }
};

} // namespace

void ShowSeparatorsInAnyPalette(QToolBar* toolbar) {
    auto* style = new SeparatorStyle(); // follows the application's style
    // QWidget::setStyle takes no ownership, so the toolbar owns the one style that its separators
    // share.
    style->setParent(toolbar);
    for (QAction* action : toolbar->actions())
        if (action->isSeparator())
            if (QWidget* separator = toolbar->widgetForAction(action)) separator->setStyle(style);
}

} // namespace platform
