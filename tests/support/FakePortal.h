#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QImage>
#include <QList>
#include <QObject>
#include <QVariantMap>
#include <optional>

// The desktop portal's screenshot service as a test's own bus sees it: it answers each request with
// the response and file it was given, in the order of messages it was told to use.
class FakePortal final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")

public:
    struct Answer {
        uint response = 0;        // 0 taken, 1 cancelled by the user, 2 ended otherwise
        QString uri;              // the picture's file, sent with response 0
        bool beforeReply = false; // the Response signal goes out before the call's reply
        bool ownPath = false;     // the request path ignores handle_token, as old portals did
        int delayMs = 0;          // the answer comes this long after the reply (a dialog)
        bool silent = false;      // the request is never answered
        QImage save = {};         // when set, saved at the uri's file at each request, as a
                                  // real portal saves each picture it takes
    };
    struct Call {
        QString sender;
        QString parentWindow;
        QVariantMap options;
    };

    explicit FakePortal(QDBusConnection bus);
    // Takes the portal's name and object on the bus; false when another owns the name.
    bool start();
    void setAnswer(const Answer& answer) { m_answer = answer; }
    // The answer to a request through the portal's own dialog (interactive), where it differs.
    void setDialogAnswer(const Answer& answer) { m_dialogAnswer = answer; }
    const QList<Call>& calls() const { return m_calls; }

signals:
    void asked(const Call& call);

public slots:
    QDBusObjectPath Screenshot(const QString& parent_window, const QVariantMap& options);

private:
    QDBusConnection m_bus;
    Answer m_answer;
    std::optional<Answer> m_dialogAnswer;
    QList<Call> m_calls;
    int m_requests = 0;
};
