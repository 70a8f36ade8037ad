// The desktop's sound theme, played through libcanberra: the bell where the window system has none.
// The library (and the sound libraries it pulls in) is loaded the first time a bell rings, not at
// every start: most sessions never ring one.
#include "platform/forms/App.h"

#include <QCoreApplication>
#include <canberra.h>
#include <dlfcn.h>

namespace platform {

namespace {

// libcanberra's entry points, found in the program's global scope once the library is loaded, so
// a library loaded before it (a test's preloaded stand-in) is found first, as with a linked call.
struct Canberra {
    using Create = int (*)(ca_context**);
    using Destroy = int (*)(ca_context*);
    using ChangeProps = int (*)(ca_context*, ...);
    using Play = int (*)(ca_context*, std::uint32_t, ...);
    Create create = nullptr;
    Destroy destroy = nullptr;
    ChangeProps changeProps = nullptr;
    Play play = nullptr;

    static const Canberra* load() {
        static const Canberra loaded = [] {
            Canberra c;
            if (!dlopen("libcanberra.so.0", RTLD_NOW | RTLD_GLOBAL)) return c;
            c.create = reinterpret_cast<Create>(dlsym(RTLD_DEFAULT, "ca_context_create"));
            c.destroy = reinterpret_cast<Destroy>(dlsym(RTLD_DEFAULT, "ca_context_destroy"));
            c.changeProps =
                reinterpret_cast<ChangeProps>(dlsym(RTLD_DEFAULT, "ca_context_change_props"));
            c.play = reinterpret_cast<Play>(dlsym(RTLD_DEFAULT, "ca_context_play"));
            return c;
        }();
        return loaded.create && loaded.destroy && loaded.changeProps && loaded.play ? &loaded
                                                                                    : nullptr;
    }
};

// One context for the program's life: opening it connects to the sound server, which a bell
// ringing twice in a row should not do twice.
class SoundContext {
public:
    SoundContext() : m_library(Canberra::load()) {
        if (!m_library || m_library->create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            return;
        }
        const QByteArray name = QCoreApplication::applicationName().toUtf8();
        m_library->changeProps(m_context, CA_PROP_APPLICATION_NAME, name.constData(),
                               CA_PROP_APPLICATION_ID, "io.hueloom.Hueloom", nullptr);
    }
    ~SoundContext() {
        if (m_context) m_library->destroy(m_context);
    }
    SoundContext(const SoundContext&) = delete;
    SoundContext& operator=(const SoundContext&) = delete;

    bool play(const char* event) const {
        return m_context &&
               m_library->play(m_context, 0, CA_PROP_EVENT_ID, event, CA_PROP_EVENT_DESCRIPTION,
                               "Hueloom", nullptr) == CA_SUCCESS;
    }

private:
    const Canberra* m_library;
    ca_context* m_context = nullptr;
};

} // namespace

bool PlaySoundThemeBell() {
    static const SoundContext sounds;
    return sounds.play("bell");
}

} // namespace platform
