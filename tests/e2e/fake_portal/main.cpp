// fake_portal RESPONSE [URI]: owns the portal's name on the session bus and answers every
// screenshot request with RESPONSE (0 taken, 1 cancelled, 2 ended otherwise) and, for 0, URI.
// Prints "ready" once the name is its own, then one line for each request.
#include "FakePortal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool number = false;
    FakePortal::Answer answer;
    answer.response = args.value(1).toUInt(&number);
    answer.uri = args.value(2);
    if (!number) {
        std::fprintf(stderr, "usage: fake_portal RESPONSE [URI]\n");
        return 2;
    }
    FakePortal portal(QDBusConnection::sessionBus());
    portal.setAnswer(answer);
    QObject::connect(&portal, &FakePortal::asked, &app, [](const FakePortal::Call& call) {
        std::printf("asked interactive=%s\n",
                    call.options.value(QStringLiteral("interactive")).toBool() ? "true" : "false");
        std::fflush(stdout);
    });
    if (!portal.start()) {
        std::fprintf(stderr,
                     "fake_portal: the portal's name is taken or there is no session bus\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
