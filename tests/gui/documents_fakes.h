#pragma once

// Scripted stand-ins for the message boxes and the file dialogs, for the palette-file and
// document tests.
#include "platform/dialogs/CommonDialogs.h"
#include "platform/forms/App.h"

#include <QString>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <optional>
#include <vector>

struct ShownMessage {
    QString prompt;
    int style;
    QString title;
};

// Answers each message box with the next scripted answer; with none left the test fails.
class ScriptedMessageBoxes final : public platform::MessageBoxes {
public:
    std::deque<int> answers;
    std::vector<ShownMessage> shown;

    int show(const QString& prompt, int style, const QString& title) override {
        shown.push_back({prompt, style, title});
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected message box: " << prompt.toStdString();
            return platform::vbCancel;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

private:
    platform::Seam<platform::MessageBoxes>::Scope m_scope{*this};
};

// The file dialogs: each call takes the next scripted path (std::nullopt: the user cancels) and
// keeps what the program handed over.
class ScriptedFileDialogs final : public platform::CommonDialogs {
public:
    struct Call {
        bool save;
        QString fileName; // the initial name, without the buffer's padding
        QByteArray filter;
        std::uint32_t flags;
        std::uint32_t filterIndex;
        platform::HWND owner;
        bool titleNull, initialDirNull, defExtNull;
    };
    std::deque<std::optional<QString>> answers;
    std::vector<Call> calls;

    std::int32_t getOpenFileName(platform::OPENFILENAMEA& r) override { return answer(r, false); }
    std::int32_t getSaveFileName(platform::OPENFILENAMEA& r) override { return answer(r, true); }
    std::int32_t chooseColor(platform::CHOOSECOLORA&) override { return unexpected(); }
    std::int32_t chooseFont(platform::CHOOSEFONTA&) override { return unexpected(); }
    std::int32_t printDlg(platform::PRINTDLGA&) override { return unexpected(); }
    std::uint32_t extendedError() override { return 0; }

private:
    std::int32_t unexpected() {
        ADD_FAILURE() << "unexpected dialog";
        return 0;
    }
    std::int32_t answer(platform::OPENFILENAMEA& r, bool save) {
        QByteArray filter;
        for (const char* p = r.lpstrFilter; *p; p += std::strlen(p) + 1)
            filter += QByteArray(p) + '|';
        calls.push_back({save, QString::fromUtf8(r.lpstrFile).trimmed(), filter, r.Flags,
                         r.nFilterIndex, r.hwndOwner, r.lpstrTitle == nullptr,
                         r.lpstrInitialDir == nullptr, r.lpstrDefExt == nullptr});
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return 0;
        }
        const std::optional<QString> path = answers.front();
        answers.pop_front();
        if (!path) return 0;
        return platform::dialogrecords::storeChosenFile(r, *path) == 0 ? 1 : 0;
    }

    platform::Seam<platform::CommonDialogs>::Scope m_scope{*this};
};
