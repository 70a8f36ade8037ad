#include "main/frmHueloom.h"
#include "main/ShutdownSignals.h"
#include "platform/App.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hueloom"));
    QApplication::setApplicationDisplayName(QString());
    QFont font(QStringLiteral("Noto Sans CJK JP"), 9);
    QApplication::setFont(font);
    platform::App::SetHelpFile(QStringLiteral("Hueloom.hlp"));

    frmHueloom form;
    ShutdownSignals shutdown(form);
    form.Show();
    return QApplication::exec();
}
