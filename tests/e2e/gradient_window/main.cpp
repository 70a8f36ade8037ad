// gradient_window WIDTH HEIGHT: a window titled "gradient" of that logical size whose device pixel
// (x, y) is red x mod 256, green y mod 256, blue 16 * (x / 256) + (y / 256) (the X11 scripts'
// desktop), at whatever device pixel ratio its screen has. gradient_window full-screen: the same
// over the whole screen, where the test cannot place windows itself (GNOME, KDE).
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

class Gradient final : public QWidget {
public:
    Gradient() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override {
        const qreal ratio = devicePixelRatioF();
        QImage picture(size() * ratio, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x % 256, y % 256, 16 * (x / 256) + y / 256));
        picture.setDevicePixelRatio(ratio);
        QPainter(this).drawImage(QPointF(0, 0), picture);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Gradient window;
    window.setWindowTitle(QStringLiteral("gradient"));
    if (app.arguments().value(1) == QLatin1String("full-screen")) {
        window.showFullScreen();
        return app.exec();
    }
    window.setFixedSize(app.arguments().value(1, QStringLiteral("400")).toInt(),
                        app.arguments().value(2, QStringLiteral("300")).toInt());
    window.show();
    return app.exec();
}
