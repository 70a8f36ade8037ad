#include "common/ColorCodes.h"

#include "common/CssColor.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace colorcodes {

namespace {
QString hexPair(int value) {
    return QString::asprintf("%02X", value & 255);
}

// Width of a character in the narrow code page: two units for a full-width character.
int units(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return 1;
    if (u >= 0xFF61 && u <= 0xFF9F) // half-width katakana take one byte
        return 1;
    if (c.isLowSurrogate()) // the pair's high half already counted
        return 0;
    return 2;
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}
} // namespace

QString HtmlCode(int red, int green, int blue) {
    return hexPair(red) + hexPair(green) + hexPair(blue);
}

QString HashCode(std::int32_t color) {
    return QStringLiteral("#") + HtmlCode(Red(color), Green(color), Blue(color));
}

std::optional<std::int32_t> ReadHashCode(const QString& text) {
    QStringView code = QStringView(text).trimmed();
    if (code.startsWith(u'#')) code = code.sliced(1);
    if (code.size() != 6) return std::nullopt;
    int digits[6];
    for (int i = 0; i < 6; ++i)
        if ((digits[i] = hexDigit(code[i])) < 0) return std::nullopt;
    return ColorValue(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3],
                      digits[4] * 16 + digits[5]);
}

QString VbCode(int red, int green, int blue) {
    QString s = hexPair(blue);
    if (s == u"00") s.clear();
    s += hexPair(green);
    if (s == u"00") s.clear();
    s += hexPair(red);
    if (s == u"00") s = QStringLiteral("0");
    if (s.size() < 6) s += u'&';
    return QStringLiteral("&H") + s;
}

std::optional<std::int32_t> ReadHtmlCode(const QString& typed) {
    int width = 0;
    for (QChar c : typed)
        width += units(c);
    if (width > 6) return std::nullopt;
    const QString padded = typed + QString(6 - width, u'0');
    // Red-green-blue becomes blue-green-red; characters that are not there count as nothing.
    const QString reordered = padded.mid(4, 2) + padded.mid(2, 2) + padded.mid(0, 2);
    std::int32_t value = 0;
    int digits = 0;
    for (QChar c : reordered) {
        if (c == u' ' || c == u'\t' || c == u'\n') continue;
        const int d = hexDigit(c);
        if (d < 0 || digits == 6) break;
        value = value * 16 + d;
        ++digits;
    }
    return value;
}

namespace {
bool isHexDigits(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return hexDigit(c) >= 0; });
}

// Up to six hex digits: what the HTML box holds.
bool isBoxCode(QStringView text) {
    return text.size() <= kHtmlCodeLength && isHexDigits(text);
}

} // namespace

csscolor::Reading ReadWebColor(const QString& text) {
    return csscolor::ReadCssColor(text);
}

BoxEdit EditedHtmlBoxText(const QString& before, const QString& after) {
    const QString t = after.trimmed();
    if (isBoxCode(t)) {
        // Blanks typed around the digits change nothing; pasted with a code, they go.
        if (t == after || t != before) return {t};
        return {std::nullopt, csscolor::Refusal::Unreadable};
    }
    if (t.startsWith(u'#') && isBoxCode(QStringView(t).mid(1))) {
        const QString digits = t.mid(1);
        // "#" typed in front of what the box holds is dropped and the reading stays.
        if (digits == before) return {before};
        if (digits.size() == kHtmlCodeLength) return {digits};
        // Other counts are the short forms of a whole colour (#RGB, #RGBA), or no colour.
    }
    const csscolor::Reading read = ReadWebColor(t);
    if (read.color) return {HtmlCode(Red(*read.color), Green(*read.color), Blue(*read.color))};
    return {std::nullopt, read.refusal};
}

QString ChannelTip(int value) {
    return QString::number(value) + QStringLiteral(" (") + hexPair(value) + u')';
}

} // namespace colorcodes
