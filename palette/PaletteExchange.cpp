/*
 * Turns the bytes of palette files into colours and colours back into bytes, without touching the
 * disk. Two readers take a GIMP palette or a swatch exchange file and give either the colours with
 * their counts or a ReadError; the first malformed line or block gives up the whole read. Both
 * pass what they find through addColor, so the size limit holds alike for both. The readers work
 * on views into the caller's bytes and copy no text. Three writers list the colours in the order
 * they are given, as GIMP palette, swatch exchange or CSS text.
 */
#include "palette/PaletteExchange.h"

#include "common/ColorCodes.h"
#include "platform/base/Rounding.h"

#include <QByteArrayView>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <optional>

namespace exchange {

namespace {

// Fields other than the reason keep their defaults; the caller adds the line, block or version it
// knows.
ReadError failure(ReadError::Reason reason) {
    ReadError e;
    e.reason = reason;
    return e;
}

ReadError noColors() {
    return failure(ReadError::Reason::NoColors);
}

// Keeps the first kMaxColors colours and counts the rest.
void addColor(Imported& palette, std::int32_t color) {
    // Lines and blocks past the limit are still parsed, so a fault behind the last kept colour
    // fails the read too.
    if (palette.colors.size() < static_cast<std::size_t>(kMaxColors))
        palette.colors.emplace_back(color);
    else
        ++palette.beyondLimit;
}

// A fraction of full intensity as a channel value; out-of-range and NaN fractions go to the ends.
int channel(double fraction) {
    // The clamp follows the scaling: 1.2 becomes 306 and then 255.
    return std::clamp(platform::CLng(fraction * 255.0), 0, 255);
}

// --------------------------------------------------------------------------------------------
// GIMP palette

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
// Compares characters directly, so the locale has no say and a byte above 127 is simply not a
// digit.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

QByteArrayView trimmedLeft(QByteArrayView line) {
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    return line.sliced(i);
}

// "Name: ...", "Columns: 10" and the like: a word straight followed by a colon.
bool isHeaderLine(QByteArrayView line) {
    qsizetype i = 0;
    while (i < line.size() && !isBlank(line[i]) && line[i] != ':')
        ++i;
    // A first digit rules a header out, so "12: 0 0" goes on to colorOfLine and is reported
    // instead of being skipped.
    return i > 0 && i < line.size() && line[i] == ':' && !isDigit(line[0]);
}

// OutOfRange is for a number that is negative or above 255, NotAColor for anything that does not
// read as three numbers.
enum class LineError { NotAColor, OutOfRange };

// Three decimal channel values separated by blanks; whatever follows is the colour's name.
std::variant<std::int32_t, LineError> colorOfLine(QByteArrayView line) {
    std::array<int, 3> rgb{};
    qsizetype i = 0;
    for (int& value : rgb) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const qsizetype start = i;
        long long v = 0;
        while (i < line.size() && isDigit(line[i])) {
            // The cap keeps a long run of digits from overflowing while staying above 255: "99999"
            // goes 9, 99, 999, 1000, 1000 and is then out of range.
            v = std::min<long long>(v * 10 + (line[i] - '0'), 1000);
            ++i;
        }
        // No digit here means a missing value, as in "12 34", or other text; a minus sign is taken
        // as the start of a negative value.
        if (i == start)
            return (i < line.size() && line[i] == '-') ? LineError::OutOfRange
                                                       : LineError::NotAColor;
        // Tested before the range, so "300x" is NotAColor and not OutOfRange.
        if (i < line.size() && !isBlank(line[i])) return LineError::NotAColor; // 12x, 1.5
        if (v > 255) return LineError::OutOfRange;
        value = static_cast<int>(v);
    }
    return colorcodes::ColorValue(rgb[0], rgb[1], rgb[2]);
}

// --------------------------------------------------------------------------------------------
// Adobe Swatch Exchange: big-endian blocks after a 12-byte header.

constexpr std::uint16_t kAseGroupStart = 0xC001;
constexpr std::uint16_t kAseGroupEnd = 0xC002;
constexpr std::uint16_t kAseColorEntry = 0x0001;
constexpr std::uint16_t kAseNormalColor = 2;
constexpr qsizetype kAseNameLimit = 1000; // far inside the 16-bit length field

// A cursor over bytes it does not own, which must outlive it and the views it hands out. Each read
// gives nothing when too few bytes remain. A failed u32 or f32 may already have consumed its upper
// half, so callers stop at the first failure instead of trying again.
class BigEndianReader {
public:
    explicit BigEndianReader(QByteArrayView bytes) : m_bytes(bytes) {}

    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_bytes.size() - m_pos; }

    std::optional<std::uint16_t> u16() {
        if (remaining() < 2) return std::nullopt;
        // Through uint8_t, because char may be signed: 0xC0 would otherwise be extended with ones
        // and spoil the upper bits.
        const auto b = [this](int k) { return static_cast<std::uint8_t>(m_bytes[m_pos + k]); };
        const std::uint16_t v = static_cast<std::uint16_t>(b(0) << 8 | b(1));
        m_pos += 2;
        return v;
    }
    std::optional<std::uint32_t> u32() {
        const auto high = u16();
        if (!high) return std::nullopt;
        const auto low = u16();
        if (!low) return std::nullopt;
        return std::uint32_t(*high) << 16 | *low;
    }
    std::optional<float> f32() {
        const auto bits = u32();
        if (!bits) return std::nullopt;
        // The four bytes are an IEEE single: 3F 80 00 00 is 1.0.
        return std::bit_cast<float>(*bits);
    }
    std::optional<QByteArrayView> take(qsizetype n) {
        // Where qsizetype has 32 bits, a block length of 2^31 or more arrives here as a negative
        // number.
        if (n < 0 || remaining() < n) return std::nullopt;
        const QByteArrayView part = m_bytes.sliced(m_pos, n);
        m_pos += n;
        return part;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// Lab with a D50 white, as the swatch files keep it (L as a fraction of 100), to sRGB.
std::int32_t colorOfLab(double lightness, double a, double b) {
    // Undoes L = 116 f - 16. Lightness 1 with a and b 0 gives 1 for fx, fy and fz, hence the white
    // point itself and 255, 255, 255.
    const double fy = (lightness * 100.0 + 16.0) / 116.0;
    const double fx = fy + a / 500.0;
    const double fz = fy - b / 200.0;
    // A cube above 6/29 and a straight line below; the two meet there. Lightness 0 gives fy = 4/29
    // and so exactly 0.
    const auto inverse = [](double t) {
        constexpr double kDelta = 6.0 / 29.0;
        return t > kDelta ? t * t * t : 3.0 * kDelta * kDelta * (t - 4.0 / 29.0);
    };
    const double x = 0.9642 * inverse(fx);
    const double y = 1.0 * inverse(fy);
    const double z = 0.8249 * inverse(fz);
    // XYZ (D50) to linear sRGB with the Bradford adaptation to D65.
    const double linear[3] = {3.1338561 * x - 1.6168667 * y - 0.4906146 * z,
                              -0.9787684 * x + 1.9161415 * y + 0.0334540 * z,
                              0.0719453 * x - 0.2289914 * y + 1.4052427 * z};
    int rgb[3];
    for (int k = 0; k < 3; ++k) {
        // Lab reaches colours that sRGB cannot show; each channel is cut off on its own.
        const double v = std::clamp(linear[k], 0.0, 1.0);
        // The sRGB transfer curve, straight near black: a linear 0.5 becomes about 0.735 of full
        // intensity.
        rgb[k] = channel(v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055);
    }
    return colorcodes::ColorValue(rgb[0], rgb[1], rgb[2]);
}

enum class EntryOutcome { Rgb, Converted, UnknownModel, Broken };

// Starts out as Broken, so that "return {}" in readColorEntry reports a failure.
struct Entry {
    EntryOutcome outcome = EntryOutcome::Broken;
    std::int32_t color = 0;
};

// One colour entry's data: its name, the colour model, the model's values and the colour type.
Entry readColorEntry(QByteArrayView data) {
    BigEndianReader in(data);
    // The length counts UTF-16 units, two bytes each, with the closing NUL. The name is stepped
    // over and dropped.
    const auto nameUnits = in.u16();
    if (!nameUnits || !in.take(qsizetype(*nameUnits) * 2)) return {};
    const auto model = in.take(4);
    if (!model) return {};
    // Reads n floats, at most the four the array holds; nothing when the data ends early.
    const auto values = [&in](int n) -> std::optional<std::array<double, 4>> {
        std::array<double, 4> v{};
        for (int k = 0; k < n; ++k) {
            const auto f = in.f32();
            if (!f) return std::nullopt;
            v[size_t(k)] = *f;
        }
        return v;
    };
    if (*model == QByteArrayView("RGB ")) {
        const auto v = values(3);
        if (!v) return {};
        return {EntryOutcome::Rgb,
                colorcodes::ColorValue(channel((*v)[0]), channel((*v)[1]), channel((*v)[2]))};
    }
    if (*model == QByteArrayView("CMYK")) {
        const auto v = values(4);
        if (!v) return {};
        // Clamped before multiplying: inks of 1.5 for both cyan and black would otherwise give
        // -0.5 * -0.5, a positive 0.25. Cyan 0.5 with black 0.5 leaves 0.25 of red.
        const auto ink = [&v](int k) { return std::clamp((*v)[size_t(k)], 0.0, 1.0); };
        const double white = 1.0 - ink(3);
        return {EntryOutcome::Converted, colorcodes::ColorValue(channel((1.0 - ink(0)) * white),
                                                                channel((1.0 - ink(1)) * white),
                                                                channel((1.0 - ink(2)) * white))};
    }
    if (*model == QByteArrayView("LAB ")) {
        const auto v = values(3);
        if (!v) return {};
        return {EntryOutcome::Converted, colorOfLab((*v)[0], (*v)[1], (*v)[2])};
    }
    if (*model == QByteArrayView("Gray")) {
        const auto v = values(1);
        if (!v) return {};
        const int level = channel((*v)[0]);
        return {EntryOutcome::Converted, colorcodes::ColorValue(level, level, level)};
    }
    // Not a failure: the block's length already lets ReadAse move on to the next one.
    return {EntryOutcome::UnknownModel, 0};
}

template <typename... Args> QByteArray printed(const char* format, Args... args) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, format, args...);
    // snprintf returns the length it wanted, which can exceed the buffer, or a negative number on
    // error; the clamp keeps the copy within what was written.
    return QByteArray(line, std::clamp(n, 0, int(sizeof line) - 1));
}

void putU16(QByteArray& out, std::uint16_t v) {
    out.append(char(v >> 8));
    out.append(char(v & 0xFF));
}
void putU32(QByteArray& out, std::uint32_t v) {
    putU16(out, std::uint16_t(v >> 16));
    putU16(out, std::uint16_t(v & 0xFFFF));
}
// Length in UTF-16 units with the closing NUL, the units, the NUL.
void putName(QByteArray& out, const QString& fullName) {
    // Cut before the length is written, so that the length and the units agree. "ab" is stored as
    // 3, a, b, NUL: eight bytes.
    const QString name = fullName.left(kAseNameLimit);
    putU16(out, std::uint16_t(name.size() + 1));
    for (QChar c : name)
        putU16(out, c.unicode());
    putU16(out, 0);
}
// The length covers the data alone, not the six bytes of type and length before it; ReadAse counts
// the same way.
void putBlock(QByteArray& out, std::uint16_t type, const QByteArray& data) {
    putU16(out, type);
    putU32(out, std::uint32_t(data.size()));
    out.append(data);
}

} // namespace

ReadResult ReadGpl(const QByteArray& bytes) {
    QByteArrayView rest(bytes);
    if (rest.startsWith("\xEF\xBB\xBF")) rest = rest.sliced(3);
    Imported palette;
    int lineNumber = 0;
    while (!rest.isEmpty()) {
        // A line ends at LF, CRLF or a lone CR (as old Mac programs write them).
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != '\n' && rest[end] != '\r')
            ++end;
        QByteArrayView line = rest.first(end);
        // CRLF is consumed as one ending; as two it would add an empty line and put the reported
        // line numbers off.
        if (end < rest.size()) end += rest.sliced(end).startsWith("\r\n") ? 2 : 1;
        rest = rest.sliced(end);
        // Counts blank, comment and header lines too, so an error's line is the one an editor
        // shows.
        ++lineNumber;
        if (lineNumber == 1) {
            if (!line.startsWith("GIMP Palette")) return failure(ReadError::Reason::NotGpl);
            continue;
        }
        line = trimmedLeft(line);
        if (line.isEmpty() || line.startsWith('#') || isHeaderLine(line)) continue;
        const auto color = colorOfLine(line);
        if (const LineError* error = std::get_if<LineError>(&color)) {
            ReadError e =
                failure(*error == LineError::OutOfRange ? ReadError::Reason::ValueOutOfRange
                                                        : ReadError::Reason::NotAColor);
            e.line = lineNumber;
            return e;
        }
        addColor(palette, std::get<std::int32_t>(color));
    }
    // No line at all: the data is empty or holds just the byte order mark.
    if (lineNumber == 0) return failure(ReadError::Reason::Empty);
    if (palette.colors.empty()) return noColors();
    return palette;
}

ReadResult ReadAse(const QByteArray& bytes) {
    BigEndianReader in(bytes);
    const auto signature = in.take(4);
    if (!signature || *signature != QByteArrayView("ASEF"))
        return failure(ReadError::Reason::NotAse);
    const auto major = in.u16();
    const auto minor = in.u16();
    const auto blockCount = in.u32();
    // Covers the version as well: when major or minor cannot be read, too few bytes are left for
    // the count.
    if (!blockCount) return failure(ReadError::Reason::HeaderCut);
    if (*major != 1) {
        ReadError e = failure(ReadError::Reason::Version);
        e.major = *major;
        e.minor = *minor;
        return e;
    }

    Imported palette;
    // Counted from 1, as errors report the block. Bytes after the last announced block are not
    // looked at.
    for (std::uint32_t n = 1; n <= *blockCount; ++n) {
        const auto type = in.u16();
        const auto length = in.u32();
        const auto data = length ? in.take(qsizetype(*length)) : std::nullopt;
        // A missing type or length also leaves data empty, so both hold values beyond this check.
        if (!data) {
            ReadError e = failure(ReadError::Reason::BlockCut);
            e.block = n;
            e.blocks = *blockCount;
            return e;
        }
        if (*type != kAseColorEntry) continue; // group starts and ends only name the colours inside
        const Entry entry = readColorEntry(*data);
        switch (entry.outcome) {
        case EntryOutcome::Broken: {
            ReadError e = failure(ReadError::Reason::BlockBroken);
            e.block = n;
            // The reader stands behind the block; going back over its data and six leading bytes
            // gives its start, plus 1 to count from 1. A first block with 20 data bytes ends at
            // 38: 38 - 20 - 6 + 1 = 13, right after the 12-byte header.
            e.byte = in.position() - qsizetype(*length) - 6 + 1;
            return e;
        }
        case EntryOutcome::UnknownModel:
            ++palette.skipped;
            break;
        case EntryOutcome::Converted:
            ++palette.converted;
            addColor(palette, entry.color);
            break;
        case EntryOutcome::Rgb:
            addColor(palette, entry.color);
            break;
        }
    }
    // Also reached when every colour entry used an unknown model.
    if (palette.colors.empty()) return noColors();
    return palette;
}

QByteArray WriteGpl(const palettecells::Colors& colors, const QString& paletteName) {
    QByteArray out;
    out.reserve(qsizetype(colors.size()) * 22 + 64);
    out += "GIMP Palette\nName: ";
    // simplified() turns line breaks into spaces, so the name cannot spill into a line of its own.
    out += paletteName.simplified().toUtf8();
    // Ten to a row matches file order, which runs down grid columns of ten cells: each row shown
    // is one grid column.
    out += "\nColumns: 10\n#\n";
    for (const palettecells::Color color : colors) {
        const std::int32_t c = color.value();
        out +=
            printed("%3d %3d %3d\t", colorcodes::Red(c), colorcodes::Green(c), colorcodes::Blue(c));
        out += colorcodes::HashCode(c).toLatin1();
        out += '\n';
    }
    return out;
}

QByteArray WriteAse(const palettecells::Colors& colors, const QString& paletteName) {
    QByteArray out("ASEF");
    putU16(out, 1);
    putU16(out, 0);
    // The two extra blocks are the group's start and end: 500 colours make 502.
    putU32(out, std::uint32_t(colors.size() + 2));
    QByteArray group;
    putName(group, paletteName);
    putBlock(out, kAseGroupStart, group);
    for (const palettecells::Color color : colors) {
        const std::int32_t c = color.value();
        QByteArray entry;
        putName(entry, colorcodes::HashCode(c));
        entry += "RGB ";
        // Red, green, blue, the order readColorEntry expects. 51 is stored as 0.2 and comes back
        // through channel as 51.
        for (int value : {colorcodes::Red(c), colorcodes::Green(c), colorcodes::Blue(c)})
            putU32(entry, std::bit_cast<std::uint32_t>(float(value) / 255.0f));
        putU16(entry, kAseNormalColor);
        putBlock(out, kAseColorEntry, entry);
    }
    putBlock(out, kAseGroupEnd, QByteArray());
    return out;
}

QByteArray WriteCss(const palettecells::Colors& colors) {
    QByteArray out(":root {\n");
    int n = 0;
    for (const palettecells::Color color : colors) {
        const std::int32_t c = color.value();
        // Numbered from 001 by position in the list; a first colour of pure red gives
        // "--hueloom-001: #ff0000;".
        out += printed("  --hueloom-%03d: #%02x%02x%02x;\n", ++n, colorcodes::Red(c),
                       colorcodes::Green(c), colorcodes::Blue(c));
    }
    out += "}\n";
    return out;
}

} // namespace exchange
