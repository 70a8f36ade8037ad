#include "common/ColorCodes.h"

namespace colorcodes {

namespace {
QString hexPair(int value) { return QString::asprintf("%02X", value & 255); }

// Width of a character in the narrow code page: two units for a full-width character.
int units(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return 1;
    if (u >= 0xFF61 && u <= 0xFF9F) // half-width katakana take one byte
        return 1;
    if (c.isLowSurrogate()) // the pair's high half already counted
        return 0;
    return 2;
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}
} // namespace

QString HtmlCode(int red, int green, int blue) { return hexPair(red) + hexPair(green) + hexPair(blue); }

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
    return ColorValue(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]);
}

QString VbCode(int red, int green, int blue) {
    QString s = hexPair(blue);
    if (s == u"00")
        s.clear();
    s += hexPair(green);
    if (s == u"00")
        s.clear();
    s += hexPair(red);
    if (s == u"00")
        s = QStringLiteral("0");
    if (s.size() < 6)
        s += u'&';
    return QStringLiteral("&H") + s;
}

std::optional<std::int32_t> ReadHtmlCode(const QString& typed) {
    int width = 0;
    for (QChar c : typed)
        width += units(c);
    if (width > 6)
        return std::nullopt;
    const QString padded = typed + QString(6 - width, u'0');
    // Red-green-blue becomes blue-green-red; characters that are not there count as nothing.
    const QString reordered = padded.mid(4, 2) + padded.mid(2, 2) + padded.mid(0, 2);
    std::int32_t value = 0;
    int digits = 0;
    for (QChar c : reordered) {
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        const int d = hexDigit(c);
        if (d < 0 || digits == 6)
            break;
        value = value * 16 + d;
        ++digits;
    }
    return value;
}

QString ChannelTip(int value) { return QString::number(value) + QStringLiteral(" (") + hexPair(value) + u')'; }

} // namespace colorcodes
