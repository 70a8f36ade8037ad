/*
 * Drives a component through its life cycle and keeps its stored values. AttachToForm hangs a
 * FormSite on the form; when the form loads, the site hands the stored bag to ReadProperties, and
 * when it unloads, it calls Terminate. The host handles the extent itself, in HIMETRIC in the bag
 * and in twips in the control, and leaves the other values to the component's overrides. Flags in
 * the control keep Initialize and Terminate from running twice.
 */
#include "platform/forms/ComponentHost.h"

#include "platform/base/Rounding.h"
#include "platform/forms/Form.h"

#include <QPointer>
#include <algorithm>

namespace platform {

namespace {

// An inch is 1440 twips or 2540 HIMETRIC units, so a stored extent of 2540 becomes 1440 twips.
constexpr double TwipsPerHimetric = 1440.0 / 2540.0;
const QString ExtentX = QStringLiteral("_extentx");
const QString ExtentY = QStringLiteral("_extenty");

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Ties a component to the running form's load and unload.
class FormSite final : public QObject, public FormComponent {
public:
    // The site is a child of the form and goes with it. The QPointer turns null if the control is
    // deleted first, and both events then do nothing.
    FormSite(UserControl& control, PropertyBag stored)
        : QObject(&control.Parent()), m_control(&control), m_stored(std::move(stored)) {}

    void formLoading(Form&) override {
        if (m_control) ComponentHost::ReadProperties(*m_control, m_stored);
    }
    void formUnloaded(Form&) override {
        if (m_control) ComponentHost::Terminate(*m_control);
    }

private:
    QPointer<UserControl> m_control;
    PropertyBag m_stored;
};

} // namespace

// The pointer leads into the vector, so it holds only until an entry is added or removed.
const PropertyBag::Entry* PropertyBag::find(const QString& name) const {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&](const Entry& e) { return sameName(e.name, name); });
    return it == m_entries.end() ? nullptr : &*it;
}

QVariant PropertyBag::Read(const QString& name, const QVariant& defaultValue) const {
    const Entry* e = find(name);
    return e ? e->value : defaultValue;
}

void PropertyBag::Write(const QString& name, const QVariant& value, const QVariant& defaultValue) {
    // An invalid default means none was given. After "max" was stored as 100, writing "Max" as 255
    // with default 255 drops the entry, and a read with that default yields 255.
    if (defaultValue.isValid() && value == defaultValue) {
        Remove(name);
        return;
    }
    // An existing entry keeps its place and its first spelling; only the value changes.
    if (auto* e = const_cast<Entry*>(find(name))) {
        e->value = value;
        return;
    }
    m_entries.push_back({name, value});
}

bool PropertyBag::Contains(const QString& name) const {
    return find(name) != nullptr;
}

void PropertyBag::Remove(const QString& name) {
    std::erase_if(m_entries, [&](const Entry& e) { return sameName(e.name, name); });
}

QStringList PropertyBag::Names() const {
    QStringList names;
    for (const Entry& e : m_entries)
        names << e.name;
    return names;
}

// The form becomes the QObject parent and deletes the control, so the control must be created with
// new or be destroyed before the form.
UserControl::UserControl(Form& parent, bool userMode)
    : QObject(&parent), m_parent(parent), m_userMode(userMode) {}

UserControl::~UserControl() = default;

// As no event is raised, a component can call this from its own UserControl_Resize without
// recursing.
void UserControl::Size(double widthTwips, double heightTwips) {
    m_width = widthTwips;
    m_height = heightTwips;
}

void UserControl::PropertyChanged(const QString& name) {
    // Recorded before the signal, so a slot already finds the notice in PropertyChanges. Repeated
    // names are kept.
    m_changes << name;
    emit propertyChanged(name);
}

void ComponentHost::Initialize(UserControl& control) {
    if (control.m_initialized) return;
    control.m_initialized = true;
    control.UserControl_Initialize();
}

void ComponentHost::InitProperties(UserControl& control) {
    control.UserControl_InitProperties();
}

void ComponentHost::ReadProperties(UserControl& control, const PropertyBag& stored) {
    // A form loaded again after an unload revives the control, so the next unload terminates it
    // again.
    control.m_terminated = false;
    const QVariant x = stored.Read(ExtentX);
    const QVariant y = stored.Read(ExtentY);
    if (x.isValid() || y.isValid()) {
        // A missing extent keeps its present value. The size is settled before the component reads
        // its own values, which may depend on it.
        const double w = x.isValid() ? x.toDouble() * TwipsPerHimetric : control.m_width;
        const double h = y.isValid() ? y.toDouble() * TwipsPerHimetric : control.m_height;
        Resize(control, CLng(w), CLng(h));
    }
    control.UserControl_ReadProperties(stored);
}

PropertyBag ComponentHost::WriteProperties(UserControl& control) {
    PropertyBag bag;
    bag.Write(ExtentX, CLng(control.m_width / TwipsPerHimetric));
    bag.Write(ExtentY, CLng(control.m_height / TwipsPerHimetric));
    control.UserControl_WriteProperties(bag);
    return bag;
}

void ComponentHost::Resize(UserControl& control, double widthTwips, double heightTwips) {
    if (widthTwips == control.m_width && heightTwips == control.m_height) return;
    // The new extent is in place before the event, so the handler can read it through Width and
    // Height.
    control.m_width = widthTwips;
    control.m_height = heightTwips;
    control.UserControl_Resize();
}

void ComponentHost::Terminate(UserControl& control) {
    if (control.m_terminated) return;
    // Set before the event, so a nested call from the handler returns at once.
    control.m_terminated = true;
    control.UserControl_Terminate();
}

void ComponentHost::AttachToForm(UserControl& control, PropertyBag stored) {
    control.Parent().addComponent(new FormSite(control, std::move(stored)));
}

} // namespace platform
