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

struct SourceText {
    bool utf8 = false; // the bytes are UTF-8, for the XML reader to read as they are; else:
    QString text;      // the bytes decoded
    QString error;     // or why they could not be
};

// The encoding the bytes' byte-order mark or XML declaration names (UTF-8 when neither does), as
// the XML reader would choose it, and the text when it is another.
SourceText decode(const QByteArray& data);

struct LimitBreach {
    QString reason; // empty when the text keeps to every limit
    qsizetype line = 0;
};

// One linear pass over the text: element depth, attributes per element, and the size of the text
// with its entity references expanded. A file that is not well-formed passes where the limits
// cannot be judged: the XML reader refuses it there.
LimitBreach checkLimits(QStringView text);
LimitBreach checkLimits(QByteArrayView utf8);

// The text of the current element and of every element inside it, as
// readElementText(IncludeChildElements) gives it, without recursion; an element nested deeper than
// maxDepth below the current one raises an error on the reader.
QString readAllText(QXmlStreamReader& xml, int maxDepth);

} // namespace platform::help
