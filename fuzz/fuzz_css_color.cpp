// Text pasted into the HTML box as a CSS colour, of any characters: what is read is a colour, the
// box keeps six hex digits of it; and the first three bytes taken as a colour come back as
// themselves from their own oklch() and hsl() codes.
#include "common/ColorCodes.h"
#include "common/CssColor.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 3) {
        const std::int32_t color = colorcodes::ColorValue(data[0], data[1], data[2]);
        for (csscolor::CodeFormat format : {csscolor::CodeFormat::Oklch, csscolor::CodeFormat::Hsl})
            FUZZ_CHECK(csscolor::ReadCssColor(csscolor::Code(format, color)).color == color);
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const csscolor::Reading read = csscolor::ReadCssColor(text);
    const std::optional<std::int32_t> function = read.color;
    // A colour, or no colour and a reason to tell.
    if (function) FUZZ_CHECK(*function >= 0 && *function <= colorcodes::kWhite);
    FUZZ_CHECK(function.has_value() == (read.refusal == csscolor::Refusal::None));
    if (!function) FUZZ_CHECK(!csscolor::RefusalText(read.refusal).isEmpty());
    const std::optional<std::int32_t> web = colorcodes::ReadWebColor(text).color;
    FUZZ_CHECK(web == function);
    if (const std::optional<QString> kept = colorcodes::EditedHtmlBoxText(QString(), text).text) {
        FUZZ_CHECK(kept->size() <= colorcodes::kHtmlCodeLength);
        if (function && !QStringView(text).trimmed().startsWith(u'#'))
            FUZZ_CHECK(*kept == colorcodes::HtmlCode(colorcodes::Red(*function),
                                                     colorcodes::Green(*function),
                                                     colorcodes::Blue(*function)));
    }
    return 0;
}
