/*
 * Gives plain widgets and picture boxes a spoken value and hides chosen children from screen
 * readers. Both facts live on the widget as dynamic properties, so they can be set before an
 * accessible interface exists. Install registers factory with Qt, which calls it when an interface
 * is wanted and gets a ValueWidget back. Setters first change the widget, then call valueChanged,
 * which reads the value afresh and sends an event only if it differs from the one last told.
 */
#include "platform/forms/Accessible.h"

#include "platform/forms/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

namespace platform::accessible {

namespace {

constexpr char kHidden[] = "hueloomAccessibleHidden";
constexpr char kValue[] = "hueloomAccessibleValue";

// The context of these texts for translators.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(Accessible)
};

bool hidden(const QAccessibleInterface* iface) {
    const QObject* o = iface ? iface->object() : nullptr;
    return o && o->property(kHidden).toBool();
}

// A plain widget or picture box: leaves hidden children out, and reports a value (the swatch's
// colour, the magnifier's readings) as its value and as read-only text, which screen readers read
// after the name.
class ValueWidget final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    ValueWidget(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    // Text is offered only while there is a value, so a widget without one is not presented as
    // empty text.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface && !value().isEmpty())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Calls the base class's childCount and child by qualified name, because the overrides below
    // come back here and would recurse without end. Those overrides share this list, so their
    // indexes agree: with three children and the second hidden, index 1 is the third.
    QList<QAccessibleInterface*> shownChildren() const {
        QList<QAccessibleInterface*> shown;
        const int n = QAccessibleWidget::childCount();
        for (int i = 0; i < n; ++i) {
            QAccessibleInterface* c = QAccessibleWidget::child(i);
            if (c && !hidden(c)) shown.append(c);
        }
        return shown;
    }
    int childCount() const override { return static_cast<int>(shownChildren().size()); }
    QAccessibleInterface* child(int index) const override { return shownChildren().value(index); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return static_cast<int>(shownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (QAccessibleInterface* c : shownChildren())
            if (c->rect().contains(x, y)) return c;
        return nullptr;
    }

    QString value() const {
        if (auto* box = qobject_cast<const PictureBox*>(widget()))
            return ColorText(box->BackColor());
        return widget()->property(kValue).toString();
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return value();
        return QAccessibleWidget::text(t);
    }

    // The text event carries both old and new value, which is why m_told is replaced only after it
    // is sent.
    void valueChanged() {
        const QString now = value();
        if (now == m_told) return;
        QAccessibleTextUpdateEvent update(object(), 0, m_told, now);
        QAccessible::updateAccessibility(&update);
        m_told = now;
    }

    // --- read-only text: the value ---
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override {
        const QString v = value();
        // A negative or too large end means the end of the value. The length is kept from going
        // below zero because mid takes -1 as "the rest": text(4, 3) must give nothing.
        if (end < 0 || end > v.size()) end = static_cast<int>(v.size());
        return v.mid(start, std::max(0, end - start));
    }
    int characterCount() const override { return static_cast<int>(value().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

private:
    // The value last told to listeners. Its initialiser needs widget(), which the base constructor
    // has already set.
    mutable QString m_told = value();
};

// Qt asks with the most derived class name first and then its bases; a null answer lets it go on
// to other factories and names.
QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (className == QLatin1String("platform::PictureBox"))
        return new ValueWidget(w, QAccessible::Graphic);
    // Widgets of no class of Qt's own, such as the windows' client areas.
    if (className == QLatin1String("QWidget")) return new ValueWidget(w, QAccessible::Client);
    return nullptr;
}

ValueWidget* valueWidget(QWidget* w) {
    // Asking Qt for an interface would create one, so nothing is asked while no assistive
    // technology is active.
    if (!QAccessible::isActive()) return nullptr;
    return dynamic_cast<ValueWidget*>(QAccessible::queryAccessibleInterface(w));
}

} // namespace

QString ColorText(std::int32_t color) {
    const QString code = toQColor(color).name(QColor::HexRgb).toUpper();
    // The mask ignores the top byte. Red is the lowest byte, so 255 gives "#FF0000".
    if ((color & 0xFFFFFF) == 0xFFFFFF) return Texts::tr("白 %1").arg(code);
    if ((color & 0xFFFFFF) == 0) return Texts::tr("黒 %1").arg(code);
    return code;
}

void Hide(QWidget* widget) {
    Install();
    widget->setProperty(kHidden, true);
}

void SetValue(QWidget* widget, const QString& value) {
    Install();
    // An unset property reads as empty text, so setting an empty value on a fresh widget ends
    // here.
    if (widget->property(kValue).toString() == value) return;
    widget->setProperty(kValue, value);
    if (ValueWidget* iface = valueWidget(widget)) iface->valueChanged();
}

void ColorChanged(QWidget* pictureBox) {
    if (ValueWidget* iface = valueWidget(pictureBox)) iface->valueChanged();
}

void Install() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace platform::accessible
