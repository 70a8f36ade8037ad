#include "common/ColorVision.h"

#include "common/ColorCodes.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace colorvision {

namespace {

// sRGB's decoding of one 8-bit channel to linear light, with the 0.04045 threshold.
double decode(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The table is filled once, on the first call, so later lookups cost no std::pow.
const std::array<double, 256>& linearTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[static_cast<std::size_t>(i)] = decode(i);
        return t;
    }();
    return table;
}

// The channel must be 0 to 255, as the index is not checked; Red, Green and Blue of colorcodes
// mask their results to that range.
double linear(int channel) {
    return linearTable()[static_cast<std::size_t>(channel)];
}

// Linear light, clamped to 0..1, back to an 8-bit sRGB channel.
int encode(double value) {
    // Matrix products can leave the range: under kProtan, full green alone gives a red of
    // 1.052583, which becomes 255, and full blue alone gives -0.204868, which becomes 0.
    const double v = std::clamp(value, 0.0, 1.0);
    const double c = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
    return static_cast<int>(std::lround(c * 255.0));
}

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes, "A Physiologically-based Model for Simulation of Color Vision
// Deficiency", IEEE Transactions on Visualization and Computer Graphics 15(6), 2009: the matrices
// of its table for severity 1.0 (dichromacy), applied to linear RGB.
constexpr Matrix kProtan{{{0.152286, 1.052583, -0.204868},
                          {0.114503, 0.786281, 0.099216},
                          {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeutan{{{0.367322, 0.860646, -0.227968},
                          {0.280085, 0.672501, 0.047413},
                          {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritan{{{1.255528, -0.076749, -0.178779},
                          {-0.078411, 0.930809, 0.147602},
                          {0.004733, 0.691367, 0.303900}}};

// Each matrix row sums to 1 within a millionth, so white, black and greys come out as they went
// in.
std::int32_t multiply(const Matrix& m, std::int32_t color) {
    const std::array<double, 3> rgb{linear(colorcodes::Red(color)),
                                    linear(colorcodes::Green(color)),
                                    linear(colorcodes::Blue(color))};
    std::array<int, 3> out{};
    for (std::size_t row = 0; row < 3; ++row)
        out[row] = encode(m[row][0] * rgb[0] + m[row][1] * rgb[1] + m[row][2] * rgb[2]);
    return colorcodes::ColorValue(out[0], out[1], out[2]);
}

} // namespace

double RelativeLuminance(std::int32_t color) {
    return 0.2126 * linear(colorcodes::Red(color)) + 0.7152 * linear(colorcodes::Green(color)) +
           0.0722 * linear(colorcodes::Blue(color));
}

double ContrastRatio(std::int32_t a, std::int32_t b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Dividing the lighter by the darker makes the argument order irrelevant. Black and white give
    // 1.05 / 0.05 = 21, equal colours give 1, and the 0.05 keeps black from causing a division by
    // zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Rounds down, so a ratio of 4.499 becomes 449 and is not shown as the 4.50 it fails to reach.
int RatioHundredths(double ratio) {
    // The margin absorbs the last bit of the division only (21 may come out as 20.999...96); no
    // real pair of 8-bit colours lies that close below a hundredth.
    return static_cast<int>(std::floor(ratio * 100.0 + 1e-9));
}

QString RatioText(double ratio) {
    const int hundredths = RatioHundredths(ratio);
    // The fraction is padded to two digits: 405 reads 4.05, not 4.5.
    return QStringLiteral("%1.%2")
        .arg(hundredths / 100)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

double MinimumRatio(Criterion criterion) {
    switch (criterion) {
    case Criterion::AaNormalText:
        return 4.5;
    case Criterion::AaLargeText:
        return 3.0;
    case Criterion::AaaNormalText:
        return 7.0;
    case Criterion::AaaLargeText:
        return 4.5;
    case Criterion::NonText:
        return 3.0;
    }
    // Reached only by a value no case handles; it then gets the highest ratio two colours can
    // have.
    return 21.0;
}

bool Passes(double ratio, Criterion criterion) {
    // Compares the unrounded ratio, not the hundredths shown as text.
    return ratio >= MinimumRatio(criterion);
}

namespace {

struct VisionText {
    const char* name;
    const char* meaning; // empty for the colours as they are
};

// In the order of Vision; translated in the "colorvision" context.
constexpr std::array<VisionText, kVisionCount> kVisionTexts{{
    {QT_TRANSLATE_NOOP("colorvision", "通常の色覚"), ""},
    {QT_TRANSLATE_NOOP("colorvision", "1型色覚"),
     QT_TRANSLATE_NOOP("colorvision", "赤が見えにくい")},
    {QT_TRANSLATE_NOOP("colorvision", "2型色覚"),
     QT_TRANSLATE_NOOP("colorvision", "緑が見えにくい")},
    {QT_TRANSLATE_NOOP("colorvision", "3型色覚"),
     QT_TRANSLATE_NOOP("colorvision", "青が見えにくい")},
    {QT_TRANSLATE_NOOP("colorvision", "1色覚"),
     QT_TRANSLATE_NOOP("colorvision", "色の区別がつかない")},
}};

} // namespace

QString VisionName(Vision vision) {
    return QCoreApplication::translate("colorvision",
                                       kVisionTexts[static_cast<std::size_t>(vision)].name);
}

QString VisionDescription(Vision vision) {
    const char* meaning = kVisionTexts[static_cast<std::size_t>(vision)].meaning;
    return *meaning ? QCoreApplication::translate("colorvision", meaning) : QString();
}

std::int32_t Simulate(Vision vision, std::int32_t color) {
    switch (vision) {
    case Vision::Normal:
        return color;
    case Vision::Protan:
        return multiply(kProtan, color);
    case Vision::Deutan:
        return multiply(kDeutan, color);
    case Vision::Tritan:
        return multiply(kTritan, color);
    case Vision::Achromat: {
        // The luminance is already linear light, so it is encoded directly: pure red, at 0.2126,
        // becomes grey 127.
        const int grey = encode(RelativeLuminance(color));
        return colorcodes::ColorValue(grey, grey, grey);
    }
    }
    return color;
}

} // namespace colorvision
