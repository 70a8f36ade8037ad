#pragma once

// A replaceable piece of the platform: the real implementation is the default, and a test
// installs its own for the lifetime of a Scope object.
namespace platform {

template <class Iface> class Seam {
public:
    static Iface& get() { return s_override ? *s_override : defaultInstance(); }
    // The test's replacement, or nothing while the real implementation is in place.
    static Iface* replacement() { return s_override; }

    class Scope {
    public:
        explicit Scope(Iface& replacement) : m_previous(s_override) { s_override = &replacement; }
        ~Scope() { s_override = m_previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Iface* m_previous;
    };

private:
    static Iface& defaultInstance();
    static inline Iface* s_override = nullptr;
};

} // namespace platform
