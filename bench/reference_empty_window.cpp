// The reference for the start-up memory figure: an empty main window with a menu bar, in the same
// UI font as Hueloom, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Hueloom reference"));
    window.menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    window.show();
    return QApplication::exec();
}
