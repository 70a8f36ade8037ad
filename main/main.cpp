#include "main/frmHueloom.h"
#include "main/ShutdownSignals.h"
#include "platform/App.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hueloom"));
    QApplication::setApplicationDisplayName(QString());
    QFont font(QStringLiteral("Noto Sans CJK JP"), 9);
    QApplication::setFont(font);
    // The help file sits beside the program; an installed copy keeps it with its shared data.
    QString help = platform::App::Path() + QStringLiteral("/Hueloom.hlp");
    const QString installed = platform::App::Path() + QStringLiteral("/../share/hueloom/Hueloom.hlp");
    if (!QFileInfo::exists(help) && QFileInfo::exists(installed))
        help = QFileInfo(installed).canonicalFilePath();
    platform::App::SetHelpFile(help);

    frmHueloom form;
    ShutdownSignals shutdown(form);
    form.Show();
    return QApplication::exec();
}
