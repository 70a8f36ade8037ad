// The icon that reads its pre-rendered pictures on demand draws what an icon given every picture at
// once draws, at every size and mode asked for, and reads only the picture it draws.
#include "platform/forms/SizedPictures.h"

#include <QColor>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Pictures whose every pixel tells their size and where it lies, so that a wrong choice or a wrong
// scaling shows in the pixels.
QList<platform::SizedPicture> writePictures(const QTemporaryDir& dir) {
    QList<platform::SizedPicture> pictures;
    for (int size : {24, 16, 32}) { // not in order of size
        QImage image(size, size, QImage::Format_ARGB32);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                image.setPixelColor(x, y, QColor(size * 7, x * 255 / size, y * 255 / size, 255));
        const QString file = dir.filePath(QStringLiteral("p-%1.png").arg(size));
        EXPECT_TRUE(image.save(file));
        pictures.append({file, size});
    }
    return pictures;
}

QIcon wholeSet(const QList<platform::SizedPicture>& pictures) {
    QIcon icon;
    for (const platform::SizedPicture& p : pictures)
        icon.addFile(p.file, QSize(p.size, p.size));
    return icon;
}

TEST(SizedPictures, DrawsAsTheWholeSetAtEverySizeModeAndRatio) {
    QTemporaryDir dir;
    const QList<platform::SizedPicture> pictures = writePictures(dir);
    const QIcon reference = wholeSet(pictures);
    const QIcon onDemand = platform::IconOfSizedPictures(pictures);
    EXPECT_FALSE(onDemand.isNull());
    const auto sorted = [](QList<QSize> sizes) {
        std::sort(sizes.begin(), sizes.end(),
                  [](QSize a, QSize b) { return a.width() < b.width(); });
        return sizes;
    };
    EXPECT_EQ(sorted(onDemand.availableSizes()), sorted(reference.availableSizes()));
    for (int size : {8, 16, 20, 24, 28, 32, 48})
        for (qreal ratio : {1.0, 1.5, 2.0})
            for (QIcon::Mode mode :
                 {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                SCOPED_TRACE(testing::Message()
                             << "size " << size << " ratio " << ratio << " mode " << int(mode));
                const QSize asked(size, size);
                EXPECT_EQ(onDemand.actualSize(asked, mode), reference.actualSize(asked, mode));
                const QPixmap expected = reference.pixmap(asked, ratio, mode);
                const QPixmap actual = onDemand.pixmap(asked, ratio, mode);
                EXPECT_EQ(actual.devicePixelRatio(), expected.devicePixelRatio());
                EXPECT_EQ(actual.toImage().convertToFormat(QImage::Format_ARGB32),
                          expected.toImage().convertToFormat(QImage::Format_ARGB32));

                // Painted into a device of that ratio, as a tool button paints it.
                QImage want(asked * ratio, QImage::Format_ARGB32_Premultiplied);
                want.setDevicePixelRatio(ratio);
                QImage got = want;
                want.fill(Qt::transparent);
                got.fill(Qt::transparent);
                for (auto [icon, image] :
                     {std::pair{&reference, &want}, std::pair{&onDemand, &got}}) {
                    QPainter painter(image);
                    icon->paint(&painter, QRect(QPoint(), asked), Qt::AlignCenter, mode);
                }
                EXPECT_EQ(got, want);
            }
}

TEST(SizedPictures, ReadsAPictureOnlyWhenItsSizeIsFirstDrawn) {
    QTemporaryDir dir;
    const QList<platform::SizedPicture> pictures = writePictures(dir);
    const QIcon onDemand = platform::IconOfSizedPictures(pictures);
    const QImage small = onDemand.pixmap(QSize(16, 16), 1.0).toImage();
    // Gone before they were ever drawn: an icon that had read them with the first would still draw
    // the 24 pixel one; this one draws the only picture it read.
    for (const platform::SizedPicture& p : pictures) {
        if (p.size != 16) {
            ASSERT_TRUE(QFile::remove(p.file));
        }
    }
    EXPECT_EQ(onDemand.pixmap(QSize(24, 24), 1.0).size(), QSize(16, 16));
    ASSERT_EQ(small.size(), QSize(16, 16));
    EXPECT_EQ(small.pixelColor(5, 10), QColor(16 * 7, 5 * 255 / 16, 10 * 255 / 16));
    EXPECT_EQ(onDemand.pixmap(QSize(16, 16), 1.0).toImage(), small);
}

} // namespace
