// Text typed into the HTML code box, of any characters: the colour read is a colour; six hex
// digits read as the colour they name, red first, and that colour's code is the text again.
#include "common/ColorCodes.h"
#include "fuzz/FuzzCheck.h"

namespace {

int hex(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Half the inputs as UTF-8, half as UTF-16, so that any character can be typed.
    const QString typed =
        data[0] & 1
            ? QString::fromUtf16(reinterpret_cast<const char16_t*>(data + 1),
                                 qsizetype((size - 1) / 2))
            : QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::optional<std::int32_t> colour = colorcodes::ReadHtmlCode(typed);
    if (colour) FUZZ_CHECK(*colour >= 0 && *colour <= colorcodes::kWhite);
    // Every character takes at least one of the six places (a surrogate pair two).
    bool surrogates = false;
    for (QChar c : typed)
        surrogates = surrogates || c.isSurrogate();
    if (typed.size() > 6 && !surrogates) FUZZ_CHECK(!colour);

    bool sixDigits = typed.size() == 6;
    for (QChar c : typed)
        sixDigits = sixDigits && hex(c) >= 0;
    if (sixDigits) {
        const int red = hex(typed[0]) * 16 + hex(typed[1]);
        const int green = hex(typed[2]) * 16 + hex(typed[3]);
        const int blue = hex(typed[4]) * 16 + hex(typed[5]);
        FUZZ_CHECK(colour && *colour == red + 256 * green + 65536 * blue);
        FUZZ_CHECK(colorcodes::HtmlCode(red, green, blue) == typed.toUpper());
    }
    return 0;
}
