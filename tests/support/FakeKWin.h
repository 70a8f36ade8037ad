#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QVariantMap>
#include <thread>
#include <vector>

// KWin's screenshot service as a test's own bus sees it: each CaptureWorkspace call is answered
// with the picture it was given, written raw to the caller's pipe, or with the error it was given.
class FakeKWin final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KWin.ScreenShot2")

public:
    enum class Error { None, NotAuthorized, Other };
    struct Answer {
        QImage picture;  // written in its own format, rows padded to the stride
        int padding = 0; // bytes after each row
        Error error = Error::None;
        bool writeBeforeReply = false; // the pixels go out before the call's reply
        qsizetype cutAfter = -1;       // the pipe closes after this many bytes (-1: all of them)
        QVariantMap described = {};    // replaces what the reply says of the picture (width, ...)
        qsizetype flood = 0;           // bytes written after the picture, until the reader stops
        int replyAfterMs = 0;          // the reply goes out this long after the pixels start
    };

    explicit FakeKWin(QDBusConnection bus);
    ~FakeKWin() override;
    // Takes KWin's screenshot name and object on the bus.
    bool start();
    void setAnswer(const Answer& answer) { m_answer = answer; }
    // The options of each call, in order.
    const QList<QVariantMap>& calls() const { return m_calls; }

public slots:
    QVariantMap CaptureWorkspace(const QVariantMap& options, const QDBusUnixFileDescriptor& pipe);

private:
    QDBusConnection m_bus;
    Answer m_answer;
    QList<QVariantMap> m_calls;
    std::vector<std::thread> m_writers;
};
