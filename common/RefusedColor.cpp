/*
 * Reports a refused colour without altering the box's text.
 */
#include "common/RefusedColor.h"

#include "platform/forms/App.h"

#include <QToolTip>
#include <QWidget>

void ShowRefusedColor(QWidget* box, csscolor::Refusal why) {
    platform::Beep();
    // Point (0, height) lies just below the box's left edge.
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), csscolor::RefusalText(why), box);
}
