#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// The component host: what a reusable component on a form gets from the form framework — a
// property store, the run/design mode, its life-cycle events, change notices and an extent.
namespace platform {

class Form;

// Where a component runs: in the form designer or in the running program (UserMode).
enum class HostMode { Design, Run };

// A component's stored design-time values. Names are matched without regard to case and keep
// the spelling they were first written with.
class PropertyBag {
public:
    // The stored value, or defaultValue when the name is absent.
    QVariant Read(const QString& name, const QVariant& defaultValue = QVariant()) const;
    // Stores the value. With a default given, a value equal to it is not stored (and an entry
    // stored earlier under the name goes), so that reading yields the same value either way.
    void Write(const QString& name, const QVariant& value,
               const QVariant& defaultValue = QVariant());
    bool Contains(const QString& name) const;
    void Remove(const QString& name);
    // Names in the order they were written.
    QStringList Names() const;
    int Count() const { return static_cast<int>(m_entries.size()); }

private:
    struct Entry {
        QString name;
        QVariant value;
    };
    const Entry* find(const QString& name) const;
    std::vector<Entry> m_entries;
};

// The base of a component: it sits on a parent form and is driven by the host through the
// life-cycle events, which a component overrides.
class UserControl : public QObject {
    Q_OBJECT

public:
    ~UserControl() override;

    Form& Parent() const { return m_parent; }
    // True in the running program, false in the form designer.
    bool UserMode() const { return m_userMode; }
    // The component's own enabled state, kept by the host.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // The extent in twips.
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    // The component sizes itself; this raises no Resize.
    void Size(double widthTwips, double heightTwips);

    // Tells the host that a property changed, so the designer stores the form again.
    void PropertyChanged(const QString& name);
    // The notices since the last clear, in order.
    const QStringList& PropertyChanges() const { return m_changes; }
    void ClearPropertyChanges() { m_changes.clear(); }

signals:
    void propertyChanged(const QString& name);

protected:
    UserControl(Form& parent, bool userMode);

    virtual void UserControl_Initialize() {}
    virtual void UserControl_InitProperties() {}
    virtual void UserControl_ReadProperties(const PropertyBag& bag) { Q_UNUSED(bag); }
    virtual void UserControl_WriteProperties(PropertyBag& bag) { Q_UNUSED(bag); }
    virtual void UserControl_Resize() {}
    virtual void UserControl_Terminate() {}

private:
    friend class ComponentHost;
    Form& m_parent;
    bool m_userMode;
    bool m_enabled = true;
    double m_width = 0;
    double m_height = 0;
    bool m_initialized = false;
    bool m_terminated = false;
    QStringList m_changes;
};

// Raises a component's life-cycle events, as the form designer and the running form do.
class ComponentHost {
public:
    // Once, right after the component is created.
    static void Initialize(UserControl& control);
    // The component is first placed on a form in the designer.
    static void InitProperties(UserControl& control);
    // The form is loaded: the host takes its own extent ("_extentx", "_extenty", HIMETRIC) from
    // the store, then the component reads its values.
    static void ReadProperties(UserControl& control, const PropertyBag& stored);
    // The designer saves the form: the host's extent, then the component's values.
    static PropertyBag WriteProperties(UserControl& control);
    // The developer drags the component's frame in the designer.
    static void Resize(UserControl& control, double widthTwips, double heightTwips);
    // Once, when the component ends with its form; later calls do nothing.
    static void Terminate(UserControl& control);

    // In the running program: the component reads the form's stored data when the form loads,
    // before the form's own Load handler, and terminates when the form unloads.
    static void AttachToForm(UserControl& control, PropertyBag stored);
};

} // namespace platform
