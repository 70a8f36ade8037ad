#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {
class Form;
}

// Closes the main window without a question when the session ends or a termination request
// (SIGTERM, SIGINT, SIGHUP) arrives, so the settings are still written, and ends the program even
// while a message box or dialog runs a loop of its own. A request that comes before the window is
// shown (a message box at start-up) ends the program without writing anything: the user has done
// nothing to keep, and a window still loading would write half its settings.
class ShutdownSignals : public QObject {
    Q_OBJECT

public:
    explicit ShutdownSignals(platform::Form& form);
    ~ShutdownSignals() override;

    // A termination request has ended the program's event loops: start-up must not go on.
    bool Ended() const { return m_ended; }

private:
    void onTerminate();

    platform::Form& m_form;
    QSocketNotifier* m_notifier = nullptr;
    bool m_ended = false;
};
