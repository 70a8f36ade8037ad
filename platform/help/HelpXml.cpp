#include "platform/help/HelpXml.h"

#include <algorithm>

namespace platform::help {

namespace {

// How far back from where the reader stopped a character it refused may lie: it stops on the
// character or just past the name or the few characters it was reading.
constexpr qsizetype kCharacterReach = 16;
// A reference shown in a message is cut there.
constexpr qsizetype kMaxReferenceShown = 16;

bool isXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Where in [from, to) the first character XML does not allow is, and its code; -1 for none.
std::pair<qsizetype, char32_t> firstBadCharacter(QStringView text, qsizetype from, qsizetype to) {
    if (from > 0 && from < to && text[from].isLowSurrogate() && text[from - 1].isHighSurrogate())
        ++from; // the second half of a character before the range
    for (qsizetype i = from; i < to; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || !isXmlCharacter(c.unicode())) return {i, c.unicode()};
    }
    return {-1, 0};
}

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

qsizetype nameEnd(QStringView text, qsizetype from) {
    while (from < text.size() && isNameUnit(text[from].unicode()))
        ++from;
    return from;
}

bool isPredefinedEntity(QStringView name) {
    return name == u"lt" || name == u"gt" || name == u"amp" || name == u"apos" || name == u"quot";
}

// Whether "&#...;" names a character XML allows.
bool isGoodCharacterReference(QStringView reference) {
    if (!reference.startsWith(u"&#") || !reference.endsWith(u';')) return false;
    QStringView digits = reference.sliced(2, reference.size() - 3);
    int base = 10;
    if (digits.startsWith(u'x')) {
        digits = digits.sliced(1);
        base = 16;
    }
    bool ok = false;
    const uint code = digits.toUInt(&ok, base);
    return ok && !digits.isEmpty() && digits[0] != u'+' && digits[0] != u'-' &&
           isXmlCharacter(code);
}

TextFault faultAt(Refusal refusal, QStringView text, qsizetype at, const QString& name = {}) {
    const Place place = placeOf(text, at);
    TextFault fault;
    fault.refusal = refusal;
    fault.line = place.line;
    fault.column = place.column;
    fault.name = name;
    return fault;
}

} // namespace

XmlReader::XmlReader(const QByteArray& data, const SourceText& source) : m_utf8(source.utf8) {
    if (m_utf8) {
        m_data = data;
        m_xml.addData(m_data);
    } else {
        m_text = source.text;
        m_xml.addData(m_text);
    }
}

QXmlStreamReader::TokenType XmlReader::next() {
    if (m_fault) return QXmlStreamReader::Invalid;
    const QXmlStreamReader::TokenType token = m_xml.readNext();
    switch (token) {
    case QXmlStreamReader::StartElement: {
        const QStringView name = m_xml.qualifiedName();
        if (m_depth == m_open.size()) m_open.emplace_back();
        QString& slot = m_open[m_depth++];
        slot.resize(name.size());
        std::copy(name.begin(), name.end(), slot.begin());
        break;
    }
    case QXmlStreamReader::EndElement:
        if (m_depth > 0) --m_depth;
        break;
    case QXmlStreamReader::DTD:
        for (const QXmlStreamEntityDeclaration& e : m_xml.entityDeclarations())
            m_entities.insert(e.name().toString());
        break;
    case QXmlStreamReader::Invalid:
        m_fault = readerFault();
        break;
    default:
        break;
    }
    return token;
}

bool XmlReader::readNextStartElement() {
    for (;;) {
        switch (next()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
}

void XmlReader::skipCurrentElement() {
    for (int depth = 1; depth > 0;) {
        switch (next()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Invalid:
            return;
        default:
            break;
        }
    }
}

QString XmlReader::readText(int maxDepth, Refusal tooDeep) {
    QString text;
    for (int depth = 0;;) {
        switch (next()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += m_xml.text();
            break;
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth) {
                refuse(tooDeep);
                return text;
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth-- == 0) return text;
            break;
        case QXmlStreamReader::Invalid:
            return text;
        default:
            break;
        }
    }
}

void XmlReader::refuse(Refusal refusal, const QString& name) {
    if (m_fault) return;
    m_fault.refusal = refusal;
    m_fault.line = m_xml.lineNumber();
    m_fault.name = name;
}

TextFault XmlReader::readerFault() const {
    TextFault fault;
    fault.line = m_xml.lineNumber();
    if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && m_depth > 0) {
        fault.refusal = Refusal::UnclosedElement;
        fault.name = m_open[m_depth - 1];
        return fault;
    }
    // The text as the reader counts its characters: without a byte-order mark.
    QString text = m_utf8 ? QString::fromUtf8(m_data) : m_text;
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
        for (qsizetype lt = text.indexOf(u'<'); lt >= 0; lt = text.indexOf(u'<', lt + 1)) {
            if (lt + 1 < text.size() && isNameUnit(text[lt + 1].unicode())) {
                fault.refusal = Refusal::Truncated;
                return fault;
            }
        }
        fault.refusal = Refusal::Empty;
        fault.line = 0;
        return fault;
    }
    const qsizetype at = std::clamp<qsizetype>(m_xml.characterOffset(), 0, text.size());
    const auto [bad, code] = firstBadCharacter(text, std::max<qsizetype>(0, at - kCharacterReach),
                                               std::min(at + 1, text.size()));
    if (bad >= 0) {
        return faultAt(Refusal::BadCharacter, text, bad,
                       QStringLiteral("U+%1").arg(uint(code), 4, 16, QChar(u'0')).toUpper());
    }
    if (TextFault markup = markupFault(text, at)) return markup;
    if (TextFault reference = referenceFault(text, at)) return reference;
    if (m_depth == 0) {
        const auto first = std::find_if_not(text.cbegin(), text.cend(), isSpace);
        if (first != text.cend() && *first != u'<') {
            fault.refusal = Refusal::NotAHelpFile;
            fault.line = 0;
            return fault;
        }
    }
    fault.refusal = Refusal::BadMarkup;
    fault.column = m_xml.columnNumber();
    return fault;
}

// The reader stops just past the ">" of a tag it refuses as a whole: an end tag that closes
// another element, an element with an attribute twice, an XML declaration it does not take.
TextFault XmlReader::markupFault(const QString& text, qsizetype at) const {
    if (at == 0 || text[at - 1] != u'>') return {};
    const qsizetype lt = text.lastIndexOf(u'<', at - 1);
    if (lt < 0) return {};
    const QStringView tag = QStringView(text).sliced(lt, at - lt);
    if (tag.startsWith(u"</")) {
        const QString name = tag.sliced(2, nameEnd(tag, 2) - 2).toString();
        if (m_depth == 0 || name == m_open[m_depth - 1]) return {};
        TextFault fault = faultAt(Refusal::MismatchedTag, text, lt, name);
        fault.expected = m_open[m_depth - 1];
        return fault;
    }
    if (tag.startsWith(u"<?xml") && tag.size() > 5 && (isSpace(tag[5]) || tag[5] == u'?'))
        return faultAt(lt == 0 ? Refusal::BadDeclaration : Refusal::MisplacedDeclaration, text, lt);
    if (tag.size() < 2 || !isNameUnit(tag[1].unicode())) return {};
    QSet<QString> seen;
    for (qsizetype i = nameEnd(tag, 1); i < tag.size();) {
        while (i < tag.size() && isSpace(tag[i]))
            ++i;
        const qsizetype end = nameEnd(tag, i);
        if (end == i) break;
        const QString attribute = tag.sliced(i, end - i).toString();
        if (seen.contains(attribute))
            return faultAt(Refusal::DuplicateAttribute, text, lt + i, attribute);
        seen.insert(attribute);
        i = end;
        while (i < tag.size() && (isSpace(tag[i]) || tag[i] == u'='))
            ++i;
        if (i == tag.size() || (tag[i] != u'"' && tag[i] != u'\'')) break;
        i = tag.indexOf(tag[i], i + 1);
        if (i < 0) break;
        ++i;
    }
    return {};
}

// The reader stops just past a reference it refuses, or on the character that ended it early.
TextFault XmlReader::referenceFault(const QString& text, qsizetype at) const {
    const qsizetype amp = at == 0 ? -1 : text.lastIndexOf(u'&', at - 1);
    if (amp < 0 || QStringView(text).sliced(amp, at - amp).contains(u'>')) return {};
    const QStringView rest = QStringView(text).sliced(amp);
    if (rest.startsWith(u"&#")) {
        qsizetype end = rest.indexOf(u';');
        end = end < 0 || end > kMaxReferenceShown ? std::min(rest.size(), kMaxReferenceShown)
                                                  : end + 1;
        const QStringView reference = rest.first(end);
        if (isGoodCharacterReference(reference)) return {};
        return faultAt(Refusal::BadCharacterReference, text, amp, reference.toString());
    }
    const qsizetype end = nameEnd(rest, 1);
    if (end == 1 || end == rest.size() || rest[end] != u';')
        return faultAt(Refusal::StrayAmpersand, text, amp);
    const QString name = rest.sliced(1, end - 1).toString();
    if (isPredefinedEntity(name)) return {};
    return faultAt(m_entities.contains(name) ? Refusal::UnusableEntity : Refusal::UndeclaredEntity,
                   text, amp, name);
}

} // namespace platform::help
