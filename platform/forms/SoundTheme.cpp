// The desktop's sound theme, played through libcanberra: the bell where the window system has none.
#include "platform/forms/App.h"

#include <QCoreApplication>
#include <canberra.h>

namespace platform {

namespace {

// One context for the program's life: opening it connects to the sound server, which a bell
// ringing twice in a row should not do twice.
class SoundContext {
public:
    SoundContext() {
        if (ca_context_create(&m_context) != CA_SUCCESS) {
            m_context = nullptr;
            return;
        }
        const QByteArray name = QCoreApplication::applicationName().toUtf8();
        ca_context_change_props(m_context, CA_PROP_APPLICATION_NAME, name.constData(),
                                CA_PROP_APPLICATION_ID, "io.hueloom.Hueloom", nullptr);
    }
    ~SoundContext() {
        if (m_context) ca_context_destroy(m_context);
    }
    SoundContext(const SoundContext&) = delete;
    SoundContext& operator=(const SoundContext&) = delete;

    ca_context* get() const { return m_context; }

private:
    ca_context* m_context = nullptr;
};

} // namespace

bool PlaySoundThemeBell() {
    static SoundContext sounds;
    if (!sounds.get()) return false;
    return ca_context_play(sounds.get(), 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                           "Hueloom", nullptr) == CA_SUCCESS;
}

} // namespace platform
