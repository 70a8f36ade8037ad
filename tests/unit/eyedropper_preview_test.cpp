// The magnifier's arithmetic: where it goes, where its square lies, its two captions; and which
// keys end a pick.
#include "eyedropper/CapturePicture.h"
#include "eyedropper/frmPreview.h"
#include "platform/forms/App.h"

#include <QImage>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// One placement to check. The pointer and the magnifier's size are doubles because a fraction can
// change the result; the expected corner is whole.
struct PlaceCase {
    double x, y;
    int screenW, screenH;
    double windowW, windowH;
    int left, top;
};
// GoogleTest finds this overload through the type's namespace and prints the pointer position when
// a case fails. Without it the message would show the raw bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << "pointer " << c.x << "," << c.y;
}

class MagnifierPlace : public ::testing::TestWithParam<PlaceCase> {};

// On each axis by itself the window is centred in the half of the screen where the pointer is not.
// On a screen 1280 wide, x = 0 gives 640 + 197 = 837, while x = 641 is past the half and gives
// 197. In the last case half of 480 is 240 and the window is 300 high, so the top is (240 - 300) /
// 2 = -30: the position is not clamped to the screen.
TEST_P(MagnifierPlace, OppositeQuarter) {
    const PlaceCase& c = GetParam();
    EXPECT_EQ(PreviewPlace(c.x, c.y, c.screenW, c.screenH, c.windowW, c.windowH),
              QPoint(c.left, c.top));
}

// 1280 x 1024 with the 246 x 300 magnifier: half(640 - 246) = 197, half(512 - 300) = 106.
INSTANTIATE_TEST_SUITE_P(
    Cases, MagnifierPlace,
    ::testing::Values(
        PlaceCase{0, 0, 1280, 1024, 246, 300, 837, 618},         // lower right quarter
        PlaceCase{640, 512, 1280, 1024, 246, 300, 837, 618},     // on the middle: left, upper
        PlaceCase{641, 512, 1280, 1024, 246, 300, 197, 618},     // just right of it
        PlaceCase{640, 513, 1280, 1024, 246, 300, 837, 106},     // just below it
        PlaceCase{640.5, 512.5, 1280, 1024, 246, 300, 197, 106}, // a fraction past counts
        PlaceCase{1279, 1023, 1280, 1024, 246, 300, 197, 106},
        PlaceCase{639.5, 0, 1279, 1024, 246, 300, 196, 618}, // odd width: half is 639
        PlaceCase{0, 0, 1280, 1024, 246.5, 300, 837, 618},   // whole(393.5) is 394
        PlaceCase{0, 0, 1280, 1024, 247.5, 300, 836, 618},   // whole(392.5) is 392
        PlaceCase{0, 300, 640, 480, 246, 300, 357, -30}));   // taller than a quarter

TEST(MagnifierSquare, LinesFrameTheCentreCell) {
    frmPreview preview;
    preview.Load();
    // The figures below hold only at 15 twips a pixel, so at another scale the test stops here
    // instead of reporting one wrong coordinate after another.
    ASSERT_DOUBLE_EQ(platform::Screen::TwipsPerPixelX(), 15.0);
    EXPECT_EQ(preview.mlngZoom, 15);
    struct Expected {
        double x1, y1, x2, y2;
    };
    // The rows follow the index order of linSelect. The sides are 126.5 - 111.5 = 15 apart, the
    // same as mlngZoom.
    const Expected expected[4] = {{111.5, 111.5, 111.5, 126.5},  // left
                                  {126.5, 111.5, 126.5, 126.5},  // right
                                  {111.5, 111.5, 126.5, 111.5},  // top
                                  {111.5, 126.5, 126.5, 126.5}}; // bottom
    for (int i = 0; i < 4; ++i) {
        const PreviewLine& l = preview.linSelect[i];
        EXPECT_EQ(l.BorderWidth, 2);
        EXPECT_DOUBLE_EQ(l.X1, expected[i].x1) << i;
        EXPECT_DOUBLE_EQ(l.Y1, expected[i].y1) << i;
        EXPECT_DOUBLE_EQ(l.X2, expected[i].x2) << i;
        EXPECT_DOUBLE_EQ(l.Y2, expected[i].y2) << i;
    }
    // Drawn two pixels wide, the square straddles the edge of the cell at 112..126 on each side.
    EXPECT_EQ(LinePixels(preview.linSelect[0]), QRect(QPoint(111, 111), QPoint(112, 127)));
    // A QRect made from two points includes both corners, so this line is 2 pixels wide and 17
    // high: the 15 between its ends and one more at each end, which closes the corners of the
    // square.
    EXPECT_EQ(LinePixels(preview.linSelect[1]), QRect(QPoint(126, 111), QPoint(127, 127)));
    EXPECT_EQ(LinePixels(preview.linSelect[2]), QRect(QPoint(111, 111), QPoint(127, 112)));
    EXPECT_EQ(LinePixels(preview.linSelect[3]), QRect(QPoint(111, 126), QPoint(127, 127)));
    // 3600 twips of view below 510 twips of labels, and room for the frame: 3690 x 4500.
    EXPECT_EQ(preview.picPreview->geometry(), QRect(0, 34, 240, 240));
    // At 15 twips a pixel the labels' 510 twips are the 34 pixels above the view, and 3600 twips
    // are its 240. The frame is left 3690 - 3600 = 90 twips across and 4500 - 510 - 3600 = 390
    // down.
    EXPECT_DOUBLE_EQ(preview.Width(), 3690);
    EXPECT_DOUBLE_EQ(preview.Height(), 4500);
}

struct CaptionCase {
    int red, green, blue;
    const char* html;
    const char* vb;
};
void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << c.html;
}

class MagnifierCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(MagnifierCaption, HtmlAndVb) {
    const CaptionCase& c = GetParam();
    // Red sits in the lowest byte and blue in the third: 255, 128, 0 gives 255 + 256 * 128 =
    // 33023, which is 80FF in hex. That is why the VB text reads blue first and the HTML text red
    // first.
    const std::int32_t color = c.red + 256 * c.green + 65536 * c.blue;
    EXPECT_EQ(frmPreview::fGetHtmlCaption(color), QLatin1String(c.html));
    EXPECT_EQ(frmPreview::fGetVbCaption(color), QLatin1String(c.vb));
}

// The HTML caption has six digits in every row. The VB one leaves out leading zeros but keeps
// whole pairs: 16, 5, 0 packs to hex 510 and is shown as 0510, and 9 as 09, while black stays a
// single 0. The rows without blue end in another &&; the two rows with six digits do not.
INSTANTIATE_TEST_SUITE_P(Examples, MagnifierCaption,
                         ::testing::Values(CaptionCase{255, 0, 0, "#FF0000", "&&HFF&&"},
                                           CaptionCase{255, 128, 0, "#FF8000", "&&H80FF&&"},
                                           CaptionCase{0, 0, 0, "#000000", "&&H0&&"},
                                           CaptionCase{0, 128, 0, "#008000", "&&H8000&&"},
                                           CaptionCase{16, 5, 0, "#100500", "&&H0510&&"},
                                           CaptionCase{5, 0, 18, "#050012", "&&H120005"},
                                           CaptionCase{9, 0, 0, "#090000", "&&H09&&"},
                                           CaptionCase{255, 255, 255, "#FFFFFF", "&&HFFFFFF"}));

// The text is what the key event carries, and ends is the answer expected from IsCharacterKey.
struct KeyCase {
    const char* name;
    Qt::Key key;
    const char* text;
    bool ends;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class CharacterKey : public ::testing::TestWithParam<KeyCase> {};

// Only a key that types something ends the pick: the key events as the window system sends them.
TEST_P(CharacterKey, EndsThePickOnlyWhenItTypes) {
    const KeyCase& c = GetParam();
    // No modifier is set, even for the Ctrl rows: Ctrl+A differs from the plain letter only in its
    // text, \x01 in place of a.
    const QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
    EXPECT_EQ(IsCharacterKey(key), c.ends);
}

// The text alone does not decide. Tab, Shift+Tab, Delete and Esc carry a control character and are
// refused, while Enter, Backspace and Ctrl with a letter carry one too and are accepted. Keys with
// an empty text are refused.
INSTANTIATE_TEST_SUITE_P(Keys, CharacterKey,
                         ::testing::Values(KeyCase{"letter", Qt::Key_A, "a", true},
                                           KeyCase{"digit", Qt::Key_7, "7", true},
                                           KeyCase{"Space", Qt::Key_Space, " ", true},
                                           KeyCase{"comma", Qt::Key_Comma, ",", true},
                                           KeyCase{"Enter", Qt::Key_Return, "\r", true},
                                           KeyCase{"keypad Enter", Qt::Key_Enter, "\r", true},
                                           KeyCase{"Backspace", Qt::Key_Backspace, "\b", true},
                                           KeyCase{"Tab", Qt::Key_Tab, "\t", false},
                                           KeyCase{"Shift+Tab", Qt::Key_Backtab, "\t", false},
                                           KeyCase{"Delete", Qt::Key_Delete, "\x7f", false},
                                           KeyCase{"Esc", Qt::Key_Escape, "\x1b", false},
                                           KeyCase{"Ctrl+A", Qt::Key_A, "\x01", true},
                                           KeyCase{"Ctrl+Z", Qt::Key_Z, "\x1a", true},
                                           KeyCase{"Ctrl alone", Qt::Key_Control, "", false},
                                           KeyCase{"F12", Qt::Key_F12, "", false},
                                           KeyCase{"Left", Qt::Key_Left, "", false},
                                           KeyCase{"F1", Qt::Key_F1, "", false}));

} // namespace
