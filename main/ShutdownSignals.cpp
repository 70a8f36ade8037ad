#include "main/ShutdownSignals.h"

#include "platform/forms/Form.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalFds[2] = {-1, -1};

// The requests to end that a desktop, a terminal or a logout sends.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only async-signal-safe work here: wake the event loop.
void onEndingSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalFds[0], &byte, 1);
}
} // namespace

ShutdownSignals::ShutdownSignals(platform::Form& form) : m_form(form) {
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { m_form.Unload(platform::vbAppWindows); });
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalFds) == 0) {
        m_notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &ShutdownSignals::onTerminate);
        struct sigaction action = {};
        action.sa_handler = onEndingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : kEndingSignals)
            sigaction(signal, &action, nullptr);
    }
}

ShutdownSignals::~ShutdownSignals() {
    for (int signal : kEndingSignals)
        std::signal(signal, SIG_DFL);
    for (int& fd : g_signalFds) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void ShutdownSignals::onTerminate() {
    char byte;
    [[maybe_unused]] const ssize_t n = ::read(g_signalFds[1], &byte, 1);
    if (m_ended) return;
    m_ended = true;
    if (m_form.isVisible()) m_form.Unload(platform::vbAppTaskManager);
    // A message box or dialog open now runs its own loop, which closing the window does not end,
    // and a loop started after this returns at once: every loop ends here. A question left so
    // answers as its Esc would (Cancel, No).
    QCoreApplication::exit(0);
}
