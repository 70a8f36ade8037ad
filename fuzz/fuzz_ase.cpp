// Any bytes as a swatch exchange file: the reader returns colours or a reason, never more than a
// palette holds, every colour a colour, and what it reads comes back the same through the writer.
#include "fuzz/FuzzCheck.h"
#include "palette/PaletteExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const exchange::ReadResult result = exchange::ReadAse(bytes);
    if (const auto* error = std::get_if<exchange::ReadError>(&result)) {
        FUZZ_CHECK(error->reason != exchange::ReadError::Reason::File);
        return 0;
    }
    const auto& palette = std::get<exchange::Imported>(result);
    FUZZ_CHECK(!palette.colors.empty() &&
               palette.colors.size() <= std::size_t(exchange::kMaxColors));
    FUZZ_CHECK(palette.converted >= 0 && palette.skipped >= 0 && palette.beyondLimit >= 0);
    for (const palettecells::Color c : palette.colors)
        FUZZ_CHECK(c.value() >= 0 && c.value() <= 0xFFFFFF);
    const exchange::ReadResult again =
        exchange::ReadAse(exchange::WriteAse(palette.colors, QStringLiteral("x")));
    const auto* back = std::get_if<exchange::Imported>(&again);
    FUZZ_CHECK(back && back->colors == palette.colors && back->converted == 0 &&
               back->skipped == 0);
    return 0;
}
