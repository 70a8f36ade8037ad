// Renders the toolbar's SVG pictures to PNG at the sizes the toolbar shows, at build time, so the
// program draws its toolbar without parsing SVG at start-up.
// Usage: render_icons OUTPUT_DIR SIZE[,SIZE...] FILE.svg...
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdio>

// A light rim one pixel wide around the picture's shapes, under them: dark pictures show on a dark
// toolbar, and on a light one the rim melts into the background.
QImage withHalo(const QImage& picture) {
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage halo(source.size(), QImage::Format_ARGB32);
    halo.fill(Qt::transparent);
    constexpr int kRimAlpha = 200;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            int strongest = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (source.rect().contains(x + dx, y + dy))
                        strongest = std::max(strongest, qAlpha(source.pixel(x + dx, y + dy)));
            halo.setPixel(x, y, qRgba(255, 255, 255, strongest * kRimAlpha / 255));
        }
    QPainter painter(&halo);
    painter.drawImage(0, 0, source);
    painter.end();
    return halo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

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
            image = withHalo(image);
            const QString name =
                QFileInfo(args[i]).completeBaseName() + QStringLiteral("-%1.png").arg(size);
            if (!image.save(out.filePath(name))) {
                std::fprintf(stderr, "render_icons: cannot write %s\n",
                             qPrintable(out.filePath(name)));
                return 1;
            }
        }
    }
    return 0;
}
