/*
 * Turns the end of the session or a SIGTERM into an unload of the form from the event loop. The
 * signal handler only writes a byte to one end of a socket pair; a notifier on the other end then
 * calls onTerminate, which may safely run Qt code. The descriptors are file-wide because a signal
 * handler gets no object, so only one ShutdownSignals may exist at a time.
 */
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

// Only async-signal-safe work here: wake the event loop.
void onSigterm(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalFds[0], &byte, 1);
}
} // namespace

ShutdownSignals::ShutdownSignals(platform::Form& form) : m_form(form) {
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { m_form.Unload(platform::vbAppWindows); });
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFds) == 0) {
        m_notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &ShutdownSignals::onTerminate);
        struct sigaction action = {};
        action.sa_handler = onSigterm;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
    }
}

ShutdownSignals::~ShutdownSignals() {
    // The default action comes back before the descriptors close, so the handler cannot write to a
    // closed one.
    signal(SIGTERM, SIG_DFL);
    for (int& fd : g_signalFds) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void ShutdownSignals::onTerminate() {
    char byte;
    // Takes the byte out, or the notifier would fire again.
    [[maybe_unused]] const ssize_t n = ::read(g_signalFds[1], &byte, 1);
    m_form.Unload(platform::vbAppTaskManager);
}
