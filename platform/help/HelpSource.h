#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QXmlStreamReader;

// The help file's text before the XML reader sees it: decoded once, and held to limits that keep a
// hostile file from costing more than its size. The XML reader nests without bound, checks an
// element's attributes against each other pair by pair, and expands every entity reference in
// full; a file that would make it do so at length is refused before it is read.
namespace platform::help {

// Far deeper than any help file nests its elements (the contents' chapters included).
inline constexpr int kMaxElementDepth = 64;
// Far more than any element of a help file carries.
inline constexpr int kMaxAttributes = 256;
// Characters a file may hold with its entity references expanded.
inline constexpr qsizetype kMaxExpandedSize = 16 * 1024 * 1024;

// Why a file is refused before or while the XML reader reads it.
enum class SourceRefusal {
    None,
    UnknownEncoding,   // the declared encoding is none this reads
    BadCharacter,      // bytes that are no character of the encoding
    ExpandsTooLarge,   // the entity references expand past kMaxExpandedSize
    ElementsTooDeep,   // elements nested deeper than the limit
    TooManyAttributes, // one element with more than kMaxAttributes
    AttributeList,     // an attribute-list declaration
    ParameterEntity,   // a parameter-entity reference
    ContentsTooDeep,   // the contents' chapters nested too deep
    MarkupInEntity,    // an entity whose text holds markup ("<", written or as a reference)
};

// The error raised on the reader for elements nested too deep inside a topic's body.
inline const QString kTooDeep = QStringLiteral("elements nested too deep");

struct SourceText {
    bool utf8 = false; // the bytes are UTF-8, for the XML reader to read as they are; else:
    QString text;      // the bytes decoded
    SourceRefusal error = SourceRefusal::None; // or why they could not be
    QString encoding;                          // UnknownEncoding: the name declared
};

// The encoding the bytes' byte-order mark or XML declaration names (UTF-8 when neither does), as
// the XML reader would choose it, and the text when it is another.
SourceText decode(const QByteArray& data);

struct LimitBreach {
    SourceRefusal reason = SourceRefusal::None; // when the text keeps to every limit
    qsizetype line = 0;

    explicit operator bool() const { return reason != SourceRefusal::None; }
};

// One linear pass over the text: element depth, attributes per element, and the size of the text
// with its entity references expanded. An entity's text may hold no markup, so that what the pass
// counts in the document's own tags is all there is to count. A file that is not well-formed passes
// where the limits cannot be judged: the XML reader refuses it there.
LimitBreach checkLimits(QStringView text);
LimitBreach checkLimits(QByteArrayView utf8);

// The text of the current element and of every element inside it, as
// readElementText(IncludeChildElements) gives it, without recursion; an element nested deeper than
// maxDepth below the current one raises an error on the reader.
QString readAllText(QXmlStreamReader& xml, int maxDepth);

} // namespace platform::help
