#include "platform/help/HelpSource.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace platform::help {

namespace {

// The encoding the XML declaration names, if the bytes start with one.
QByteArray declaredEncoding(QByteArrayView data) {
    if (data.startsWith("\xEF\xBB\xBF")) data = data.sliced(3);
    // The declaration is matched as ASCII bytes, which is why decode looks for UTF-16 and UTF-32
    // before asking here.
    if (!data.startsWith("<?xml")) return {};
    const qsizetype end = data.indexOf("?>");
    if (end < 0) return {};
    static const QRegularExpression encoding(
        QStringLiteral("\\sencoding\\s*=\\s*([\"'])([A-Za-z][A-Za-z0-9._-]*)\\1"));
    const QRegularExpressionMatch m = encoding.match(QString::fromLatin1(data.first(end)));
    return m.hasMatch() ? m.captured(2).toLatin1() : QByteArray();
}

// Code units compared as numbers: the scan reads UTF-8 bytes or UTF-16 text alike, every character
// it looks for being ASCII.
template <class Char> unsigned unit(Char c) {
    // Through the unsigned type first: where char is signed, byte 0xE3 would otherwise widen to
    // 4294967267 instead of 227.
    return unsigned(std::make_unsigned_t<Char>(c));
}

// Where text[at] is, as the XML reader counts: a line ends at a line feed, a carriage return, or
// both; columns are UTF-16 code units (a UTF-8 sequence of four bytes is two).
template <class Char> Place placeIn(const Char* text, qsizetype size, qsizetype at) {
    at = std::clamp<qsizetype>(at, 0, size);
    qint64 line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < at; ++i) {
        const unsigned u = unit(text[i]);
        if (u == '\n' || (u == '\r' && (i + 1 == size || unit(text[i + 1]) != '\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    qint64 column = 1;
    for (qsizetype i = lineStart; i < at; ++i) {
        if constexpr (std::is_same_v<Char, char>) {
            const unsigned u = unit(text[i]);
            if ((u & 0xC0) != 0x80) column += u >= 0xF0 ? 2 : 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// Where the first byte that starts no UTF-8 character is; -1 when there is none.
qsizetype firstInvalidUtf8(QByteArrayView data) {
    const auto* s = reinterpret_cast<const unsigned char*>(data.data());
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned lead = s[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
        if (length == 0 || i + length > n) return i;
        char32_t code = lead & (0x7Fu >> length);
        for (int k = 1; k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return i;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
        i += length;
    }
    return -1;
}

TextFault faultAt(Refusal refusal, Place place) {
    TextFault fault;
    fault.refusal = refusal;
    fault.line = place.line;
    fault.column = place.column;
    return fault;
}

bool isSpaceUnit(unsigned u) {
    return u == ' ' || u == '\t' || u == '\n' || u == '\r';
}

QString toText(const char* p, qsizetype n) {
    return QString::fromUtf8(p, n);
}
QString toText(const char16_t* p, qsizetype n) {
    return QString(reinterpret_cast<const QChar*>(p), n);
}

bool isPredefined(const QString& name) {
    return name == u"lt" || name == u"gt" || name == u"amp" || name == u"apos" || name == u"quot";
}

// Walks the text as the XML reader will, keeping count of what costs it more than linear time.
template <class Char> class LimitScanner {
public:
    // Keeps only the pointer, so the text must outlive the scan.
    LimitScanner(const Char* text, qsizetype size) : m_s(text), m_n(size) {}

    TextFault run() {
        while (m_i < m_n && !m_breach && !m_stopped) {
            // Text up to the next markup, and the references in it.
            const qsizetype markupAt = find('<', m_i, m_n);
            for (qsizetype ref = find('&', m_i, markupAt); ref < markupAt && !m_breach;
                 ref = find('&', m_i, markupAt)) {
                m_i = ref;
                reference();
            }
            m_i = markupAt;
            if (m_i < m_n && !m_breach) markup();
        }
        if (!m_breach) return {};
        return faultAt(m_breach.refusal, placeIn(m_s, m_n, m_breachAt));
    }

private:
    // Past the end this gives 0, which matches no character looked for, so callers may look ahead
    // without checking the size.
    unsigned at(qsizetype i) const { return i < m_n ? unit(m_s[i]) : 0; }

    // Where c is first found in [from, to), or to.
    qsizetype find(char c, qsizetype from, qsizetype to) const {
        if (from >= to) return to;
        if constexpr (std::is_same_v<Char, char>) {
            const void* found = std::memchr(m_s + from, c, size_t(to - from));
            return found ? static_cast<const char*>(found) - m_s : to;
        } else {
            return std::find(m_s + from, m_s + to, Char(c)) - m_s;
        }
    }

    bool startsWith(const char* ascii) const {
        for (qsizetype i = 0; ascii[i]; ++i)
            if (at(m_i + i) != unsigned(ascii[i])) return false;
        return true;
    }

    void breach(Refusal reason) {
        m_breach.refusal = reason;
        m_breachAt = m_i;
    }

    // Moves past the next `token`; stops the scan when there is none (the reader refuses the file
    // at its end).
    void skipPast(const char* token) {
        const qsizetype length = qsizetype(std::strlen(token));
        // Tries each place where the token's first character stands: in "--->" the first "-" fails
        // and the second matches "-->".
        for (m_i = find(token[0], m_i, m_n); m_i < m_n; m_i = find(token[0], m_i + 1, m_n)) {
            if (startsWith(token)) {
                m_i += length;
                return;
            }
        }
        m_stopped = true;
    }

    QString name() {
        const qsizetype from = m_i;
        while (m_i < m_n && isNameUnit(unit(m_s[m_i])))
            ++m_i;
        return toText(m_s + from, m_i - from);
    }

    void skipName() {
        while (m_i < m_n && isNameUnit(unit(m_s[m_i])))
            ++m_i;
    }

    void skipSpace() {
        while (m_i < m_n && isSpaceUnit(unit(m_s[m_i])))
            ++m_i;
    }

    // A quoted literal: where its text starts and how long it is; the scan moves past it.
    std::pair<qsizetype, qsizetype> literal() {
        // Needs m_i on the opening quote. Only the same kind of quote closes the literal, so an
        // apostrophe may stand between double quotes. With no closing quote the result is empty
        // and the scan stops.
        const qsizetype from = m_i + 1;
        const qsizetype end = find(char(unit(m_s[m_i])), from, m_n);
        if (end == m_n) {
            m_stopped = true;
            m_i = m_n;
            return {m_n, 0};
        }
        m_i = end + 1;
        return {from, end - from};
    }

    void addExpanded(qsizetype size) {
        m_expanded = std::min(m_expanded + size, kMaxExpandedSize + 1);
        if (m_expanded > kMaxExpandedSize) breach(Refusal::ExpandsTooLarge);
    }

    // At "&": a character reference stands for one character, an entity for its replacement text.
    void reference() {
        ++m_i;
        if (at(m_i) == '#') {
            // Adds nothing to the total: the one character it yields is shorter than the reference
            // itself.
            skipPast(";");
            return;
        }
        const QString entity = name();
        if (at(m_i) != ';' || entity.isEmpty())
            return; // not a reference: the reader refuses the file here
        ++m_i;
        if (!isPredefined(entity)) addExpanded(expandedSize(entity, 0));
    }

    // References inside a quoted attribute value.
    void attributeValue() {
        // literal() has already moved the scan past the value, so the loop works on a copy and
        // leaves m_i alone.
        const auto [from, length] = literal();
        const QString value = toText(m_s + from, length);
        for (qsizetype i = value.indexOf(u'&'); i >= 0 && !m_breach;
             i = value.indexOf(u'&', i + 1)) {
            const qsizetype end = value.indexOf(u';', i);
            if (end < 0) break;
            const QString entity = value.mid(i + 1, end - i - 1);
            if (!entity.startsWith(u'#') && !isPredefined(entity))
                addExpanded(expandedSize(entity, 0));
            i = end;
        }
    }

    // The entity's replacement text is its literal with character references replaced; the
    // references to other entities in that text are expanded in their turn.
    qsizetype expandedSize(const QString& entity, int depth) {
        // Measures without building the expanded text, and each entity once. With a as "xyz" and b
        // as "&a;&a;!", b measures 3 + 3 + 1 = 7, the second 3 coming from m_sizes. Sizes can be
        // kept because XML puts the declarations ahead of the content that refers to them.
        if (const auto known = m_sizes.constFind(entity); known != m_sizes.cend()) return *known;
        const auto declared = m_values.constFind(entity);
        if (declared == m_values.cend()) return 0; // external or undeclared: never expanded
        // Bounds the recursion along a long chain of entities; the oversized result makes the
        // entities that led here oversized too.
        if (depth > kMaxElementDepth) return kMaxExpandedSize + 1;
        // Entered before the walk, so that a cycle such as a to b to a finds this value instead of
        // recursing on; the measured size replaces it below.
        m_sizes.insert(entity, kMaxExpandedSize + 1); // a reference to itself is endless
        const QString replacement = replaceCharacterReferences(*declared);
        qsizetype size = 0;
        for (qsizetype i = 0; i < replacement.size() && size <= kMaxExpandedSize; ++i) {
            // A "&" with no ";" after it counts as a plain character.
            const qsizetype end = replacement[i] == u'&' ? replacement.indexOf(u';', i) : -1;
            if (end < 0) {
                ++size;
                continue;
            }
            const QString inner = replacement.mid(i + 1, end - i - 1);
            i = end;
            if (inner.startsWith(u'#') || isPredefined(inner))
                ++size;
            else
                size += expandedSize(inner, depth + 1);
        }
        size = std::min(size, kMaxExpandedSize + 1);
        m_sizes.insert(entity, size);
        return size;
    }

    // Has to run before references are looked for, because its result can form a new one:
    // "&#38;a;" becomes "&a;", which then counts at the full size of a.
    static QString replaceCharacterReferences(const QString& literal) {
        static const QRegularExpression charRef(QStringLiteral("&#(x[0-9A-Fa-f]+|[0-9]+);"));
        if (!literal.contains(QStringLiteral("&#"))) return literal;
        QString out;
        qsizetype last = 0;
        for (auto it = charRef.globalMatch(literal); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(literal).sliced(last, m.capturedStart() - last);
            const QString digits = m.captured(1);
            bool ok = false;
            const uint code =
                digits.startsWith(u'x') ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
            // A number that overflows or lies beyond the last Unicode code point adds nothing, but
            // the scan still moves past its reference.
            if (ok && code <= 0x10FFFF) {
                const char32_t character = code;
                out += QString::fromUcs4(&character, 1);
            }
            last = m.capturedEnd();
        }
        out += QStringView(literal).sliced(last);
        return out;
    }

    void markup() {
        // Comments, CDATA sections and processing instructions are jumped whole, since "<" and "&"
        // inside them are plain text.
        if (startsWith("<!--")) {
            skipPast("-->");
        } else if (startsWith("<![CDATA[")) {
            skipPast("]]>");
        } else if (startsWith("<?")) {
            skipPast("?>");
        } else if (startsWith("<!DOCTYPE")) {
            doctype();
        } else if (startsWith("</")) {
            skipPast(">");
            --m_depth;
        } else if (isNameUnit(at(m_i + 1))) {
            startTag();
        } else {
            // Steps over a "<" that opens nothing known, so that run() keeps moving.
            ++m_i;
        }
    }

    void startTag() {
        if (++m_depth > kMaxElementDepth) {
            breach(Refusal::ElementsTooDeep);
            return;
        }
        ++m_i;
        skipName();
        int attributes = 0;
        while (m_i < m_n && !m_breach) {
            skipSpace();
            const unsigned c = at(m_i);
            if (c == '>') {
                ++m_i;
                return;
            }
            if (c == '/' && at(m_i + 1) == '>') {
                m_i += 2;
                --m_depth;
                return;
            }
            if (c == '"' || c == '\'') {
                attributeValue();
            } else if (isNameUnit(c)) {
                skipName();
                if (++attributes > kMaxAttributes) breach(Refusal::TooManyAttributes);
            } else if (m_i < m_n) {
                ++m_i;
            }
        }
        if (!m_breach) m_stopped = true;
    }

    // The document type declaration: the internal subset's general entities are kept to measure
    // their references. Parameter entities and attribute defaults are refused: the first can
    // declare what this scan does not see, the second make the reader go through every
    // declaration for every element.
    void doctype() {
        m_i += 9;
        while (m_i < m_n && !m_breach) {
            const unsigned c = at(m_i);
            if (c == '>') {
                ++m_i;
                return;
            }
            // Identifiers are jumped as literals, so a ">" or "[" inside one is not taken for the
            // declaration's own.
            if (c == '"' || c == '\'')
                literal();
            else if (c == '[')
                internalSubset();
            else
                ++m_i;
        }
        if (!m_breach) m_stopped = true;
    }

    void internalSubset() {
        ++m_i;
        while (m_i < m_n && !m_breach && !m_stopped) {
            const unsigned c = at(m_i);
            if (c == ']') {
                ++m_i;
                return;
            }
            if (startsWith("<!--")) {
                skipPast("-->");
            } else if (startsWith("<?")) {
                skipPast("?>");
            } else if (startsWith("<!ENTITY")) {
                entityDeclaration();
            } else if (startsWith("<!ATTLIST")) {
                breach(Refusal::AttributeList);
            } else if (startsWith("<!")) {
                declarationEnd();
            } else if (c == '%' && isNameUnit(at(m_i + 1))) {
                breach(Refusal::ParameterEntity);
            } else {
                ++m_i;
            }
        }
    }

    // Past the ">" that ends a declaration, over its quoted literals.
    void declarationEnd() {
        while (m_i < m_n && !m_stopped) {
            const unsigned c = at(m_i);
            if (c == '>') {
                ++m_i;
                return;
            }
            if (c == '"' || c == '\'')
                literal();
            else
                ++m_i;
        }
    }

    void entityDeclaration() {
        m_i += 8;
        skipSpace();
        const bool parameter = at(m_i) == '%';
        if (parameter) {
            ++m_i;
            skipSpace();
        }
        const QString entity = name();
        skipSpace();
        const unsigned c = at(m_i);
        if (c == '"' || c == '\'') {
            const auto [from, length] = literal();
            const QString value = toText(m_s + from, length);
            // Elements or attributes in an entity's text would be met by the reader only as it
            // expands the reference, past every limit counted here; a help file needs none.
            if (!parameter && replaceCharacterReferences(value).contains(u'<')) {
                m_i = from;
                breach(Refusal::MarkupInEntity);
                return;
            }
            for (qsizetype i = value.indexOf(u'%'); i >= 0; i = value.indexOf(u'%', i + 1)) {
                if (i + 1 < value.size() && isNameUnit(value[i + 1].unicode())) {
                    breach(Refusal::ParameterEntity);
                    return;
                }
            }
            // The first declaration of a name is the one that holds.
            if (!parameter && !entity.isEmpty() && !m_values.contains(entity))
                m_values.insert(entity, value);
        }
        declarationEnd();
    }

    const Char* m_s;
    qsizetype m_n;
    qsizetype m_i = 0;
    int m_depth = 0;
    qsizetype m_expanded = 0;
    bool m_stopped = false;
    TextFault m_breach;
    qsizetype m_breachAt = 0;
    QHash<QString, QString> m_values;  // general entities declared with a literal
    QHash<QString, qsizetype> m_sizes; // their expanded sizes, once measured
};

// The text in another encoding than UTF-8. The decoder is made here and never assigned: Qt 6.4
// forgets the errors of a decoder assigned from another.
template <class Encoding> SourceText decodeAs(const QByteArray& data, Encoding encoding) {
    SourceText result;
    // Invalid bytes become a null character, which no XML text holds either: the first one is
    // where to look; a character cut off at the end is refused too, at the end.
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInvalidToNull |
                                         QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) {
        result.error.refusal = Refusal::UnknownEncoding;
        return result;
    }
    result.text = decoder(data);
    if (decoder.hasError()) {
        const qsizetype at = result.text.indexOf(QChar(0));
        result.error =
            faultAt(Refusal::NotInEncoding, placeOf(result.text, at < 0 ? result.text.size() : at));
        result.text.clear();
    }
    return result;
}

} // namespace

SourceText decode(const QByteArray& data) {
    const std::optional<QStringConverter::Encoding> encoding =
        QStringDecoder::encodingForData(data, u'<');
    if (encoding && *encoding != QStringConverter::Utf8) return decodeAs(data, *encoding);
    if (const QByteArray name = declaredEncoding(data);
        !name.isEmpty() && name.compare("UTF-8", Qt::CaseInsensitive) != 0) {
        SourceText result = decodeAs(data, name.constData());
        if (result.error.refusal == Refusal::UnknownEncoding)
            result.error.name = QString::fromLatin1(name);
        return result;
    }
    // The reader decodes UTF-8 itself; bytes it would refuse are refused here, with their place.
    SourceText result;
    if (!QByteArrayView(data).isValidUtf8()) {
        const qsizetype at = firstInvalidUtf8(data);
        result.error = faultAt(Refusal::NotInEncoding,
                               at < 0 ? Place{} : placeIn(data.constData(), data.size(), at));
        return result;
    }
    result.utf8 = true;
    return result;
}

Place placeOf(QStringView text, qsizetype at) {
    return placeIn(text.utf16(), text.size(), at);
}

TextFault checkLimits(QStringView text) {
    return LimitScanner<char16_t>(text.utf16(), text.size()).run();
}

TextFault checkLimits(QByteArrayView utf8) {
    return LimitScanner<char>(utf8.data(), utf8.size()).run();
}

} // namespace platform::help
