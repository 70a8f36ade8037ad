// Renders the toolbar's SVG pictures to PNG at the sizes the toolbar shows, at build time, so the
// program draws its toolbar without parsing SVG at start-up.
// Usage: render_icons OUTPUT_DIR SIZE[,SIZE...] FILE.svg...
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: render_icons OUTPUT_DIR SIZES FILE.svg...\n");
        return 2;
    }
    const QDir out(args[1]);
    QDir().mkpath(out.path());
    QList<int> sizes;
    for (const QString& s : args[2].split(u','))
        sizes.append(s.toInt());
    for (int i = 3; i < args.size(); ++i) {
        QSvgRenderer svg(args[i]);
        if (!svg.isValid()) {
            std::fprintf(stderr, "render_icons: cannot read %s\n", qPrintable(args[i]));
            return 1;
        }
        for (int size : sizes) {
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            svg.render(&painter);
            painter.end();
            const QString name = QFileInfo(args[i]).completeBaseName() + QStringLiteral("-%1.png").arg(size);
            if (!image.save(out.filePath(name))) {
                std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(out.filePath(name)));
                return 1;
            }
        }
    }
    return 0;
}
