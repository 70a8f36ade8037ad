#include "platform/forms/DisplayLoss.h"

#include <QByteArray>
#include <QtGlobal>
#include <unistd.h>

namespace platform {

namespace {

QByteArray lossLine;
int lossStatus = 0;
QtMessageHandler previousHandler = nullptr;
bool installed = false;

// Qt reports the loss with a warning and then calls _exit(1) at once, from whichever thread read
// the connection: this is the last code of ours that runs, and it may only write and end.
void handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && detail::isDisplayLossMessage(message)) {
        const ssize_t written = ::write(STDERR_FILENO, lossLine.constData(), lossLine.size());
        Q_UNUSED(written);
        ::_exit(lossStatus);
    }
    previousHandler(type, context, message);
}

} // namespace

bool detail::isDisplayLossMessage(const QString& message) {
    // The Wayland plugin: "The Wayland connection broke. Did the Wayland compositor die?" or "The
    // Wayland connection experienced a fatal error: ..."; the X11 plugin: "The X11 connection
    // broke ...".
    return message.startsWith(QLatin1String("The Wayland connection ")) ||
           message.startsWith(QLatin1String("The X11 connection broke"));
}

void EndOnDisplayLoss(const QString& line, int status) {
    lossLine = line.toLocal8Bit();
    lossStatus = status;
    if (installed) return;
    installed = true;
    previousHandler = qInstallMessageHandler(handler);
}

} // namespace platform
