#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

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

// Why a help file's text is refused: by the scan before the XML reader, by the reader, or by the
// book's own reading of what the reader gives.
enum class Refusal {
    None,
    // Before the XML reader: the encoding and the scan
    UnknownEncoding,   // the declared encoding is none this reads: name
    NotInEncoding,     // bytes that are no character of the encoding
    ExpandsTooLarge,   // the entity references expand past kMaxExpandedSize
    ElementsTooDeep,   // elements nested deeper than the limit
    TooManyAttributes, // one element with more than kMaxAttributes
    AttributeList,     // an attribute-list declaration
    ParameterEntity,   // a parameter-entity reference
    MarkupInEntity,    // an entity whose text holds markup ("<", written or as a reference)
    // The XML reader
    Empty,                 // not one element
    Truncated,             // the file ends before its first element is read
    UnclosedElement,       // the file ends with elements open: name, the innermost
    MismatchedTag,         // an end tag (name) that is not the open element's (expected)
    BadCharacter,          // a character XML does not allow: name, its code as U+XXXX
    BadCharacterReference, // "&#...;" (name) that is no character XML allows
    StrayAmpersand,        // an "&" that starts no reference
    UndeclaredEntity,      // a reference to an entity (name) the file does not declare
    UnusableEntity,        // a declared entity (name) that cannot be expanded where it is used
    DuplicateAttribute,    // one element with an attribute (name) twice
    BadDeclaration,        // the XML declaration, of a version or a form the reader does not take
    MisplacedDeclaration,  // an XML declaration anywhere but at the very start
    BadMarkup,             // any other fault the reader finds in the markup
    // The book
    NotAHelpFile,     // the first element (name; empty for none) is not <helpfile>
    ContentsTooDeep,  // the contents' chapters nested too deep
    ElementInKeyword, // a keyword holds an element
};

// What is wrong in a help file's text, and where.
struct TextFault {
    Refusal refusal = Refusal::None;
    qint64 line = 0;   // 1 for the first; 0 where the refusal names no place
    qint64 column = 0; // in UTF-16 code units, 1 for the first; 0 where the line is enough
    QString name;      // what the refusal names, as the file writes it
    QString expected;  // MismatchedTag: the element open there

    explicit operator bool() const { return refusal != Refusal::None; }
};

struct Place {
    qint64 line = 0;
    qint64 column = 0;
};

// Where text[at] is, counted as TextFault counts.
Place placeOf(QStringView text, qsizetype at);

struct SourceText {
    bool utf8 = false; // the bytes are UTF-8, for the XML reader to read as they are; else:
    QString text;      // the bytes decoded
    TextFault error;   // or why they could not be
};

// The encoding the bytes' byte-order mark or XML declaration names (UTF-8 when neither does), as
// the XML reader would choose it, and the text when it is another.
SourceText decode(const QByteArray& data);

// One linear pass over the text: element depth, attributes per element, and the size of the text
// with its entity references expanded. An entity's text may hold no markup, so that what the pass
// counts in the document's own tags is all there is to count. A file that is not well-formed passes
// where the limits cannot be judged: the XML reader refuses it there.
TextFault checkLimits(QStringView text);
TextFault checkLimits(QByteArrayView utf8);

// Whether the code unit may be part of an XML name, as far as telling where a name ends goes.
inline bool isNameUnit(unsigned u) {
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == ':' || u == '-' || u == '.' || u >= 0x80;
}

} // namespace platform::help
