#pragma once

// Stand-ins for the help viewer and the message boxes, for the help and About tests.
#include "platform/forms/App.h"
#include "platform/help/HelpViewer.h"

#include <QString>
#include <vector>

// Keeps each request the viewer receives and answers with a chosen result.
class RecordedHelp final : public platform::HelpViewer {
public:
    std::vector<platform::HelpRequest> requests;
    int result = 1;

    int open(const platform::HelpRequest& request) override {
        requests.push_back(request);
        return result;
    }

private:
    platform::Seam<platform::HelpViewer>::Scope m_scope{*this};
};

struct ShownMessage {
    QString prompt;
    int style;
    QString title;
};

// Answers every message box with OK and keeps what it showed.
class RecordedMessages final : public platform::MessageBoxes {
public:
    std::vector<ShownMessage> shown;

    int show(const QString& prompt, int style, const QString& title) override {
        shown.push_back({prompt, style, title});
        return platform::vbOK;
    }

private:
    platform::Seam<platform::MessageBoxes>::Scope m_scope{*this};
};
