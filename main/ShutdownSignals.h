#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {
class Form;
}

// Closes the main window without a question when the session ends or a termination request
// (SIGTERM) arrives, so the settings are still written.
class ShutdownSignals : public QObject {
    Q_OBJECT

public:
    explicit ShutdownSignals(platform::Form& form);
    ~ShutdownSignals() override;

private:
    void onTerminate();

    platform::Form& m_form;
    QSocketNotifier* m_notifier = nullptr;
};
