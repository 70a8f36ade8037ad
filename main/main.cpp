#include "main/frmHueloom.h"
#include "main/ShutdownSignals.h"
#include "platform/App.h"
#include "platform/QtTexts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QFont>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hueloom"));
    // Docks match the windows (class "hueloom") to the installed desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.hueloom.Hueloom"));
    QApplication::setApplicationDisplayName(QString());
    // Qt's own dialogs (file, colour, font, print) speak the program's language too.
    platform::InstallJapaneseQtTexts();
    QFont font(QStringLiteral("Noto Sans CJK JP"), 9);
    QApplication::setFont(font);
    // The help file sits beside the program; an installed copy keeps it with its shared data.
    QString help = platform::App::Path() + QStringLiteral("/Hueloom.hlp");
    const QString installed = platform::App::Path() + QStringLiteral("/../share/hueloom/Hueloom.hlp");
    if (!QFileInfo::exists(help) && QFileInfo::exists(installed))
        help = QFileInfo(installed).canonicalFilePath();
    platform::App::SetHelpFile(help);

    // A palette named on the command line (a file manager's open) takes the remembered one's place:
    // opened before the window shows, as Open would open it.
    QCommandLineParser arguments;
    arguments.addPositionalArgument(QStringLiteral("file"), QStringLiteral("開くパレット ファイル (*.hlm)"),
                                    QStringLiteral("[file]"));
    arguments.process(app);

    frmHueloom form;
    // Message boxes and dialogs show the program's icon too.
    QApplication::setWindowIcon(form.windowIcon());
    ShutdownSignals shutdown(form);
    form.Load();
    if (!arguments.positionalArguments().isEmpty())
        form.sOpenNamedFile(QFileInfo(arguments.positionalArguments().constFirst()).absoluteFilePath());
    form.Show();
    return QApplication::exec();
}
