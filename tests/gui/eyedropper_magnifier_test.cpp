// The magnifier over a synthetic screen picture: the enlarged view, the square, the coordinates,
// the codes and the sample, and its place opposite the pointer.
#include "eyedropper/CapturePicture.h"
#include "eyedropper/frmPreview.h"
#include "platform/forms/App.h"
#include "platform/forms/Controls.h"
#include "support/LabelInk.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// A distinct colour for every pixel near any point.
QRgb colourAt(int x, int y) {
    return qRgb(x % 256, y % 256, (x / 256) * 16 + (y / 256));
}
std::int32_t valueAt(int x, int y) {
    const QRgb c = colourAt(x, y);
    return qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c);
}

QImage screenPicture(int width, int height, double ratio = 1.0) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colourAt(x, y));
    image.setDevicePixelRatio(ratio);
    return image;
}

class Magnifier : public ::testing::Test {
protected:
    void SetUp() override {
        screenW = qRound(platform::Screen::Width() / platform::Screen::TwipsPerPixelX());
        screenH = qRound(platform::Screen::Height() / platform::Screen::TwipsPerPixelY());
        picture.SetPicture(screenPicture(screenW, screenH));
        preview.Load();
    }
    // The colour of the view at a point, as the user sees it (square included).
    QRgb shown(int x, int y) { return preview.picPreview->grab().toImage().pixel(x, y); }
    QRgb drawn(int x, int y) { return preview.picPreview->Drawn().pixel(x, y); }
    double leftPixels() { return preview.Left() / platform::Screen::TwipsPerPixelX(); }
    double topPixels() { return preview.Top() / platform::Screen::TwipsPerPixelY(); }

    int screenW = 0;
    int screenH = 0;
    CapturePicture picture;
    frmPreview preview;
};

TEST_F(Magnifier, EnlargesThePixelsAroundThePointer) {
    preview.MovePos(picture, QPoint(100, 50));
    // 16 cells of 15 pixels: the pointer's pixel in the cell at 112..126, its neighbours around it.
    for (int j = -7; j <= 7; ++j) {
        for (int k = -7; k <= 7; ++k) {
            const int left = 112 + 15 * k;
            const int top = 112 + 15 * j;
            const QRgb expected = colourAt(100 + k, 50 + j);
            ASSERT_EQ(drawn(left, top), expected) << k << "," << j;
            ASSERT_EQ(drawn(left + 14, top + 14), expected) << k << "," << j; // one flat square
        }
    }
    // The part cells at the edges belong to the next pixels out.
    EXPECT_EQ(drawn(0, 0), colourAt(92, 42));
    EXPECT_EQ(drawn(239, 239), colourAt(108, 58));
    // The red square straddles the centre cell's edge; inside it the picked colour shows.
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(shown(111, 118), red);
    EXPECT_EQ(shown(112, 118), red);
    EXPECT_EQ(shown(113, 118), colourAt(100, 50));
    EXPECT_EQ(shown(125, 118), colourAt(100, 50));
    EXPECT_EQ(shown(126, 118), red);
    EXPECT_EQ(shown(127, 118), red);
    EXPECT_EQ(shown(118, 111), red);
    EXPECT_EQ(shown(118, 127), red);
    EXPECT_EQ(shown(110, 118), colourAt(99, 50));

    EXPECT_EQ(preview.lblPosX->text(), QStringLiteral("100"));
    EXPECT_EQ(preview.lblPosY->text(), QStringLiteral("50"));
    const std::int32_t value = valueAt(100, 50);
    EXPECT_EQ(preview.sample(), std::optional<std::int32_t>(value));
    EXPECT_EQ(preview.lblColorCode[1]->text(), frmPreview::fGetHtmlCaption(value));
    EXPECT_EQ(preview.lblColorCode[0]->text(),
              frmPreview::fGetVbCaption(value).replace(QStringLiteral("&&"), QStringLiteral("&")));
}

TEST_F(Magnifier, AtTheCornerKeepsWhatThePictureDoesNotReach) {
    preview.MovePos(picture, QPoint(100, 100));
    preview.MovePos(picture, QPoint(0, 0));
    EXPECT_EQ(drawn(118, 118), colourAt(0, 0));
    EXPECT_EQ(drawn(239, 239), colourAt(8, 8));
    // Left of and above the top-left pixel the cells of the move before stay.
    EXPECT_EQ(drawn(50, 50), colourAt(95, 95));
    EXPECT_EQ(drawn(50, 200), colourAt(95, 105));
    EXPECT_EQ(preview.lblPosX->text(), QStringLiteral("0"));
    EXPECT_EQ(preview.lblPosY->text(), QStringLiteral("0"));
}

TEST_F(Magnifier, BlackReadsAsBlackCodesEveryTime) {
    QImage black(screenW, screenH, QImage::Format_RGB32);
    black.fill(Qt::black);
    picture.SetPicture(black);
    for (int i = 0; i < 2; ++i) {
        preview.MovePos(picture, QPoint(10, 10));
        EXPECT_EQ(preview.sample(), std::optional<std::int32_t>(0));
        EXPECT_EQ(preview.lblColorCode[1]->text(), QStringLiteral("#000000"));
        EXPECT_EQ(preview.lblColorCode[0]->text(), QStringLiteral("&H0&")); // the caption &&H0&&
    }
}

TEST_F(Magnifier, TakesTheQuarterOppositeThePointer) {
    const int hw = screenW / 2;
    const int hh = screenH / 2;
    const double w = preview.Width() / platform::Screen::TwipsPerPixelX();
    const double h = preview.Height() / platform::Screen::TwipsPerPixelY();
    const int right = qRound(hw - w) / 2 + hw;
    const int left = qRound(hw - w) / 2;
    const int low = qRound(hh - h) / 2 + hh;
    const int high = qRound(hh - h) / 2;
    // Before any movement: the lower right quarter, the stored captions.
    EXPECT_EQ(leftPixels(), right);
    EXPECT_EQ(topPixels(), low);
    EXPECT_EQ(preview.lblPosX->text(), QStringLiteral("99999"));
    EXPECT_EQ(preview.lblColorCode[0]->text(), QStringLiteral("99999"));
    EXPECT_EQ(preview.sample(), std::nullopt);

    preview.MovePos(picture, QPoint(hw, hh));
    EXPECT_EQ(leftPixels(), right);
    EXPECT_EQ(topPixels(), low);
    preview.MovePos(picture, QPoint(hw + 1, hh));
    EXPECT_EQ(leftPixels(), left);
    EXPECT_EQ(topPixels(), low);
    preview.MovePos(picture, QPoint(hw + 1, hh + 1));
    EXPECT_EQ(leftPixels(), left);
    EXPECT_EQ(topPixels(), high);
    preview.MovePos(picture, QPoint(hw, hh + 1));
    EXPECT_EQ(leftPixels(), right);
    EXPECT_EQ(topPixels(), high);
}

// A screen of ratio 2 right of a 1280-pixel one: the view enlarges its device pixels, the
// coordinates are the desktop's device pixels, and the quarter is the screen's own.
TEST_F(Magnifier, ShowsDevicePixelsOnAHighDensityScreen) {
    const QPoint origin(1280, 0);
    picture.SetPicture(screenPicture(screenW * 2, screenH * 2, 2.0), origin);
    preview.MovePos(picture, QPoint(101, 40));
    EXPECT_EQ(drawn(118, 118), colourAt(101, 40));
    EXPECT_EQ(drawn(118 + 15, 118), colourAt(102, 40)); // the next device pixel, not the next point
    EXPECT_EQ(drawn(118, 118 - 15), colourAt(101, 39));
    EXPECT_EQ(preview.sample(), std::optional<std::int32_t>(valueAt(101, 40)));
    EXPECT_EQ(preview.lblPosX->text(), QStringLiteral("1381"));
    EXPECT_EQ(preview.lblPosY->text(), QStringLiteral("40"));

    // The quarter is decided in the screen's points: device 2 hw is the middle column, 2 hw + 1
    // past it.
    const int hw = screenW / 2;
    const int hh = screenH / 2;
    const double w = preview.Width() / platform::Screen::TwipsPerPixelX();
    const double h = preview.Height() / platform::Screen::TwipsPerPixelY();
    preview.MovePos(picture, QPoint(2 * hw, 2 * hh));
    EXPECT_EQ(leftPixels(), qRound(hw - w) / 2 + hw);
    EXPECT_EQ(topPixels(), qRound(hh - h) / 2 + hh);
    preview.MovePos(picture, QPoint(2 * hw + 1, 2 * hh + 1));
    EXPECT_EQ(leftPixels(), qRound(hw - w) / 2);
    EXPECT_EQ(topPixels(), qRound(hh - h) / 2);
}

TEST_F(Magnifier, WithoutAPictureNothingMoves) {
    CapturePicture empty;
    const double before = preview.Left();
    preview.MovePos(empty, QPoint(screenW - 1, screenH - 1));
    EXPECT_EQ(preview.Left(), before);
    EXPECT_EQ(preview.lblPosX->text(), QStringLiteral("99999"));
    EXPECT_EQ(preview.sample(), std::nullopt);
}

// The labels above the view at every desktop font: each shows its text whole, apart from the
// others and above the view, with the longest coordinates and codes a screen gives.
class MagnifierFont : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { QApplication::setFont(m_before); }
    QFont m_before = QApplication::font();
};

TEST_P(MagnifierFont, LabelsKeepApartAboveTheView) {
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), GetParam()));
    CapturePicture picture;
    picture.SetPicture(screenPicture(1280, 720));
    frmPreview preview;
    preview.Load();
    preview.MovePos(picture, QPoint(1279, 719));
    const std::array<const QLabel*, 8> labels{preview.lblTitlePosX,    preview.lblPosX,
                                              preview.lblTitlePosY,    preview.lblPosY,
                                              preview.lblTitleCode[0], preview.lblColorCode[0],
                                              preview.lblTitleCode[1], preview.lblColorCode[1]};
    std::array<QRectF, 8> inks;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const QLabel* label = labels[i];
        const QRectF ink = inkOf(label).translated(label->contentsRect().topLeft());
        ASSERT_FALSE(ink.isEmpty()) << label->text().toStdString();
        EXPECT_TRUE(QRectF(label->rect()).contains(ink))
            << label->text().toStdString() << " is cut at " << GetParam() << " pt";
        inks[i] = ink.translated(label->pos());
        EXPECT_LE(inks[i].bottom(), preview.picPreview->y())
            << label->text().toStdString() << " runs into the view at " << GetParam() << " pt";
    }
    for (std::size_t i = 0; i < inks.size(); ++i)
        for (std::size_t j = i + 1; j < inks.size(); ++j)
            EXPECT_FALSE(inks[i].intersects(inks[j]))
                << labels[i]->text().toStdString() << " and " << labels[j]->text().toStdString()
                << " overlap at " << GetParam() << " pt";
}

INSTANTIATE_TEST_SUITE_P(DesktopPoints, MagnifierFont, ::testing::Values(9, 10, 11, 12),
                         [](const auto& info) { return std::to_string(info.param) + "pt"; });

} // namespace
