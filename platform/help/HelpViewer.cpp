/*
 * Carries a WinHelpA call through to the one help window. The call is packed into a HelpRequest
 * and given to the viewer the Seam holds, by default the one defined here. That viewer reads the
 * file, parses it unless the window already has this path and these bytes, and then lets the
 * command choose index, topic or contents. The window is placed and given its icon only while
 * hidden, before it is shown. A failure puts up a message box and returns 0; an unknown command
 * returns 0 silently.
 */
#include "platform/help/HelpViewer.h"

#include "platform/forms/App.h"
#include "platform/forms/Placement.h"
#include "platform/help/HelpBook.h"
#include "platform/help/HelpMessages.h"
#include "platform/help/HelpWindow.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

class RealHelpViewer final : public HelpViewer {
public:
    int open(const HelpRequest& request) override {
        switch (request.command) {
        case HELP_QUIT:
            if (HelpWindow* w = HelpWindow::instance()) w->close();
            return 1;
        // HELP_INDEX has the same value, so it lands here too and cannot have a case of its own.
        case HELP_CONTENTS:
        case HELP_FINDER:
        case HELP_KEY:
        case HELP_PARTIALKEY:
        case HELP_CONTEXT:
            break;
        default:
            return 0;
        }
        if (request.file.isEmpty()) return fail(help::NoHelpFileNamed());

        QString path = request.file;
        if (QFileInfo(path).isRelative()) path = App::Path() + PathSeparator + path;
        path = QDir::cleanPath(path);

        // Read at every call, so a file that changed on disk under the same path is noticed by its
        // bytes and parsed anew.
        const help::ReadResult read = help::read(path);
        if (read.error) return fail(help::BookErrorText(path, read.error));
        HelpWindow* window = HelpWindow::instance();
        if (!window || window->file() != path || window->source() != read.data) {
            // Parsed before obtain(), so a file that is no book neither creates a window nor
            // replaces the book in an open one.
            help::LoadResult loaded = help::parse(read.data);
            if (const auto* error = std::get_if<help::BookError>(&loaded))
                return fail(help::BookErrorText(path, *error));
            window = HelpWindow::obtain();
            window->setBook(path, read.data,
                            std::get<std::unique_ptr<help::Book>>(std::move(loaded)));
        }

        switch (request.command) {
        case HELP_KEY:
        case HELP_PARTIALKEY:
            window->showIndex(request.keyword);
            break;
        case HELP_CONTEXT: {
            const help::Topic* topic = window->book()->topicByContext(int(request.data));
            if (!topic) {
                // Still hidden means no earlier call has shown it: it is closed rather than left
                // behind unseen. A visible viewer stays open.
                if (!window->isVisible()) window->close();
                return fail(help::TopicNotInFile(request.data, path));
            }
            window->showTopic(topic->id);
            break;
        }
        default:
            window->showContents();
            break;
        }
        if (!window->isVisible()) {
            // A viewer that opens comes up over the program's window, fits its screen and shows
            // the program's icon; one already open stays where the user put it.
            const QWidget* owner = widgetOf(request.owner);
            OpenOverOwner(window, owner, HelpWindow::kViewerSize);
            if (owner) window->setWindowIcon(owner->window()->windowIcon());
        }
        // A minimized window still counts as visible, so it skips the placing above; show() alone
        // would leave it minimized.
        if (window->isMinimized())
            window->showNormal();
        else
            window->show();
        window->raise();
        window->activateWindow();
        return 1;
    }

private:
    static int fail(const QString& message) {
        MsgBox(message, vbExclamation, App::Title());
        return 0;
    }
};

} // namespace

template <> HelpViewer& Seam<HelpViewer>::defaultInstance() {
    static RealHelpViewer real;
    return real;
}

int WinHelpA(HWND hwnd, const char* helpFile, unsigned command, std::uintptr_t data) {
    HelpRequest request;
    request.owner = hwnd;
    // A null name becomes an empty one, which open() refuses for the commands that need a file;
    // HELP_QUIT works without it.
    request.file = helpFile ? QString::fromUtf8(helpFile) : QString();
    request.command = command;
    request.data = data;
    // A key command without a keyword (as a dialog object sends it) opens the plain index.
    if ((command == HELP_KEY || command == HELP_PARTIALKEY) && data != 0)
        request.keyword = QString::fromUtf8(reinterpret_cast<const char*>(data));
    return Seam<HelpViewer>::get().open(request);
}

} // namespace platform
