#pragma once

#include <QString>
#include <array>
#include <cstdint>

// Contrast by the WCAG 2.x rules, and colours as they look to people with a colour-vision
// deficiency. Colours are colour values: red in the low byte, blue in the third.
namespace colorvision {

// Relative luminance, 0 (black) to 1 (white), of an sRGB colour.
double RelativeLuminance(std::int32_t color);

// (L1 + 0.05) / (L2 + 0.05), the lighter colour's luminance L1 on top: 1 to 21, either order.
double ContrastRatio(std::int32_t a, std::int32_t b);

// The ratio in hundredths, rounded down: a ratio short of a threshold never shows as reaching it
// (4.499 shows 4.49), since the rules compare the exact ratio.
int RatioHundredths(double ratio);
// "4.49"
QString RatioText(double ratio);

// What the rules ask of a pair of colours.
enum class Criterion { AaNormalText, AaLargeText, AaaNormalText, AaaLargeText, NonText };
inline constexpr std::array<Criterion, 5> kCriteria{Criterion::AaNormalText, Criterion::AaLargeText,
                                                    Criterion::AaaNormalText,
                                                    Criterion::AaaLargeText, Criterion::NonText};
// The least ratio that passes: 4.5, 3, 7, 4.5, 3.
double MinimumRatio(Criterion criterion);
bool Passes(double ratio, Criterion criterion);

// The ways of seeing colours that can be shown; Normal shows the colours as they are.
enum class Vision { Normal, Protan, Deutan, Tritan, Achromat };
inline constexpr int kVisionCount = 5;

// Its name as the menu and the captions give it: 1型色覚.
QString VisionName(Vision vision);
// What the name means to a reader who does not know the term, as the menu adds it: 赤が見えにくい.
// Empty for Normal.
QString VisionDescription(Vision vision);

// The colour as that vision sees it.
std::int32_t Simulate(Vision vision, std::int32_t color);

} // namespace colorvision
