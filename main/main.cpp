#include "common/ColorCodes.h"
#include "common/CssColor.h"
#include "eyedropper/ColorCapture.h"
#include "eyedropper/PickMessages.h"
#include "main/CommandLine.h"
#include "main/ShutdownSignals.h"
#include "main/frmHueloom.h"
#include "platform/files/SafeFile.h"
#include "platform/forms/App.h"
#include "platform/forms/DisplayLoss.h"
#include "platform/forms/QtTexts.h"
#include "platform/screen/DisplayCheck.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

QStringList rawArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// What the window and the pick share: the names the desktop knows the program by, Qt's own
// texts in the program's language, the program's font.
void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("hueloom"));
    // Docks match the windows (class "hueloom") to the installed desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.hueloom.Hueloom"));
    QApplication::setApplicationDisplayName(QString());
    // Qt's own dialogs (file, colour, font, print) speak the program's language too.
    platform::InstallJapaneseQtTexts();
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
}

// --pick: the eyedropper alone, with no window, settings or palette; the code on standard output.
int pickAndPrint(csscolor::CodeFormat format) {
    // Nothing else may end the program while the pick runs: the capture's windows come and go.
    QApplication::setQuitOnLastWindowClosed(false);
    // A compositor that goes away ends the pick as a failure, not as the user's Esc.
    platform::EndOnDisplayLoss(QStringLiteral("hueloom: ") + eyedropper::DisplayLostText() + u'\n',
                               kExitFailed);
    const eyedropper::PickResult result = eyedropper::Pick();
    switch (result.outcome) {
    case eyedropper::PickResult::Outcome::Picked:
        print(stdout, csscolor::Code(format, result.color) + u'\n');
        return kExitPicked;
    case eyedropper::PickResult::Outcome::Cancelled:
        return kExitCancelled;
    case eyedropper::PickResult::Outcome::NotFrozen:
    case eyedropper::PickResult::Outcome::Refused:
    case eyedropper::PickResult::Outcome::NoPixel:
        break;
    }
    print(stderr, QStringLiteral("hueloom: ") + eyedropper::PickFailureText(result) + u'\n');
    return kExitFailed;
}

// --convert: each text read as the HTML box reads it, printed in the format, one line each (empty
// for a text refused, whose reason goes to standard error). No display, settings or palette: this
// runs before any application object is made.
int convertAndPrint(const CommandLine& line) {
    bool refused = false;
    const auto convertOne = [&](const QString& text) {
        const csscolor::Reading read = colorcodes::ReadWebColor(text);
        if (read.color) {
            print(stdout, csscolor::Code(line.format, *read.color) + u'\n');
            return;
        }
        refused = true;
        print(stdout, QStringLiteral("\n"));
        print(stderr, QStringLiteral("hueloom: %1: %2\n")
                          .arg(text.trimmed(), csscolor::RefusalText(read.refusal)));
    };
    for (const QString& text : line.texts) {
        if (text != u"-") {
            convertOne(text);
            continue;
        }
        QByteArray bytes;
        char chunk[4096];
        while (std::fgets(chunk, sizeof chunk, stdin)) {
            bytes += chunk;
            if (!bytes.endsWith('\n') && !std::feof(stdin)) continue;
            if (bytes.endsWith('\n')) bytes.chop(1);
            convertOne(QString::fromLocal8Bit(bytes));
            bytes.clear();
        }
        if (!bytes.isEmpty()) convertOne(QString::fromLocal8Bit(bytes));
    }
    return refused ? kExitFailed : kExitPicked;
}

// Runs `then` once the window is on the screen: a pick started earlier would freeze a screen the
// window then covers.
class WhenExposed final : public QObject {
public:
    WhenExposed(QWindow* window, std::function<void()> then)
        : QObject(window), m_then(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() && m_then) {
            // After the events that come with the first showing.
            QTimer::singleShot(0, watched, std::exchange(m_then, nullptr));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

// Qt's platform aborts the process when it cannot reach the display; a script gets the reason and
// status 2 instead. --pick also needs a desktop to pick from, which offscreen or vnc never show.
bool displayReady(platform::DisplayUse use, const QStringList& arguments) {
    const platform::DisplayProblem problem = platform::CheckDisplay(use, arguments);
    if (problem) print(stderr, QStringLiteral("hueloom: ") + DisplayProblemText(problem) + u'\n');
    return !problem;
}

// Qt's platform can still fail in ways of its own (a plug-in that is not installed, a framebuffer
// that will not open): while it starts, its fatal message ends the program with status 2 and the
// reason, not with an abort. Its other messages go where they always go.
QtMessageHandler g_qtsOwnHandler = nullptr;
void endOnPlatformFailure(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        if (g_qtsOwnHandler) g_qtsOwnHandler(type, context, text);
        return;
    }
    print(stderr, QStringLiteral("hueloom: ") + PlatformFailureText(text) + u'\n');
    std::_Exit(kExitFailed);
}

} // namespace

int main(int argc, char** argv) {
    // The program's own options are answered before a display is opened: --help, --version and a
    // wrong command line need none. Qt's own options (-platform, -display, ...) are left to Qt.
    const CommandLine early = ParseCommandLine(WithoutQtOptions(rawArguments(argc, argv)));
    if (early.mode == CommandLine::Mode::Help) {
        print(stdout, CommandLineHelp());
        return 0;
    }
    if (early.mode == CommandLine::Mode::Convert) return convertAndPrint(early);
    if (early.mode == CommandLine::Mode::Version) {
        print(stdout, VersionText());
        return 0;
    }
    if (early.mode == CommandLine::Mode::Error) {
        print(stderr, QStringLiteral("hueloom: ") + CommandLineErrorText(early.error) + u'\n');
        return kExitFailed;
    }
    if (!displayReady(early.mode == CommandLine::Mode::Pick ? platform::DisplayUse::Capture
                                                            : platform::DisplayUse::Window,
                      rawArguments(argc, argv)))
        return kExitFailed;

    g_qtsOwnHandler = qInstallMessageHandler(endOnPlatformFailure);
    QApplication app(argc, argv);
    qInstallMessageHandler(g_qtsOwnHandler);
    setUpApplication();
    const CommandLine line = ParseCommandLine(QApplication::arguments().mid(1));
    if (line.mode == CommandLine::Mode::Error) {
        print(stderr, QStringLiteral("hueloom: ") + CommandLineErrorText(line.error) + u'\n');
        return kExitFailed;
    }
    if (line.mode == CommandLine::Mode::Pick) return pickAndPrint(line.format);
    if (line.mode == CommandLine::Mode::Convert) return convertAndPrint(line);

    // The help file sits beside the program; an installed copy keeps it with its shared data.
    QString help = platform::App::Path() + QStringLiteral("/Hueloom.hlp");
    const QString installed =
        platform::App::Path() + QStringLiteral("/../share/hueloom/Hueloom.hlp");
    if (!QFileInfo::exists(help) && QFileInfo::exists(installed))
        help = QFileInfo(installed).canonicalFilePath();
    platform::App::SetHelpFile(help);

    frmHueloom form;
    // Message boxes and dialogs show the program's icon too.
    QApplication::setWindowIcon(form.windowIcon());
    ShutdownSignals shutdown(form);
    form.Load();
    // A termination request during a message box at start-up ends the program here.
    if (shutdown.Ended()) return 0;
    // A palette named on the command line (a file manager's open) takes the remembered one's place:
    // opened before the window shows, as Open would open it.
    if (!line.file.isEmpty()) {
        // The name's bytes as given: Qt's decoding of the arguments turns a byte that is no UTF-8
        // into a replacement character, which names no file.
        QString name = line.file;
        for (int i = 1; i < argc; ++i)
            if (QString::fromLocal8Bit(argv[i]) == line.file) {
                name = platform::PathFromSystem(argv[i]);
                break;
            }
        // QDir joins the names as text; QFileInfo would pass them through the system's encoding.
        form.openNamedFile(QDir::cleanPath(QDir::current().absoluteFilePath(name)));
        if (shutdown.Ended()) return 0;
    }
    form.Show();
    if (line.eyedropper) {
        // As Ctrl+T would, into the current cell, once the window is up.
        form.winId();
        new WhenExposed(form.windowHandle(), [&form] { form.sColorCapture(); });
    }
    return QApplication::exec();
}
