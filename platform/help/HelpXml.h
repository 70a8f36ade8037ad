#pragma once

#include "platform/help/HelpSource.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>
#include <vector>

// Qt's XML reader as the book reads the help file. The reader says why it stopped in English
// sentences only; this tells the fault from the text where it stopped, the elements open there and
// the entities the file declares, so that the user reads it in the program's own words.
namespace platform::help {

class XmlReader {
public:
    // The bytes as decode() found them: UTF-8 goes to the reader as it is, other text decoded.
    XmlReader(const QByteArray& data, const SourceText& source);

    // As QXmlStreamReader's: the next element inside the current one; false at the current
    // element's end and once the reading has stopped.
    bool readNextStartElement();
    void skipCurrentElement();
    // The text of the current element and of every element inside it, without recursion; an
    // element nested deeper than maxDepth below the current one (0: any element inside it) stops
    // the reading with `tooDeep`.
    QString readText(int maxDepth, Refusal tooDeep);

    QStringView name() const { return m_xml.name(); }
    QStringView qualifiedName() const { return m_xml.qualifiedName(); }
    QXmlStreamAttributes attributes() const { return m_xml.attributes(); }

    // Stops the reading for what the book refuses at the current line.
    void refuse(Refusal refusal, const QString& name = {});
    // Why the reading stopped; none while it goes on.
    const TextFault& fault() const { return m_fault; }

private:
    QXmlStreamReader::TokenType next();
    TextFault readerFault() const;
    TextFault markupFault(const QString& text, qsizetype at) const;
    TextFault referenceFault(const QString& text, qsizetype at) const;

    QByteArray m_data; // the UTF-8 bytes, or
    QString m_text;    // the decoded text
    bool m_utf8 = false;
    QXmlStreamReader m_xml;
    // The names of the open elements, outermost first, in the first m_depth slots; the slots past
    // them keep their buffers for the next elements.
    std::vector<QString> m_open;
    std::size_t m_depth = 0;
    QSet<QString> m_entities; // what the document type declares
    TextFault m_fault;
};

} // namespace platform::help
