// The least a program started to pick a colour can do before its frozen screen is on screen: a
// bare Qt program that grabs every screen and shows each picture in a bare window over its screen,
// of the same kind as the eyedropper's, with a square where a magnifier would be (in the quarter
// opposite the pointer). It runs until it is ended.
#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <memory>
#include <vector>

namespace {

class BareWindow final : public QWidget {
public:
    BareWindow(QPixmap picture, QRect square)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
          m_picture(std::move(picture)), m_square(square) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_picture);
        painter.fillRect(m_square, Qt::black);
    }

private:
    QPixmap m_picture;
    QRect m_square;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QPoint pointer = QCursor::pos();
    std::vector<std::unique_ptr<BareWindow>> windows;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        const QPoint at = pointer - g.topLeft();
        const QPoint corner(at.x() < g.width() / 2 ? g.width() * 3 / 4 : g.width() / 4,
                            at.y() < g.height() / 2 ? g.height() * 3 / 4 : g.height() / 4);
        auto window = std::make_unique<BareWindow>(
            screen->grabWindow(0), QRect(corner - QPoint(120, 120), QSize(240, 240)));
        window->setScreen(screen);
        window->setGeometry(g);
        window->show();
        windows.push_back(std::move(window));
    }
    return QApplication::exec();
}
