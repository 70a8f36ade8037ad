#pragma once

#include "platform/base/FileError.h"
#include "platform/help/HelpSource.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <variant>
#include <vector>

// The program's help file, read and parsed; QtCore alone.
//
// The help file is XML: <helpfile title=".." home="topic id"> holding <contents> (chapters and
// entries naming topics) and <topic id=".." title=".." context="n"> elements, each with
// <keyword yomi="reading"> index entries and an HTML <body>. Links in a body name other topics
// ("topic-id" or "topic-id#anchor"); images come only from the program's resources ("qrc:/...").
namespace platform::help {

struct Topic {
    QString id;
    QString title;
    QString body; // HTML
    int context = 0;
};

struct Keyword {
    QString text;
    QString sortKey;             // the reading where given, else the text, folded for matching
    std::vector<QString> topics; // ids, in file order
    QString foldedText;          // the text folded for matching
};

struct ContentsEntry {
    QString title;
    QString topic; // empty for a chapter
    std::vector<ContentsEntry> children;
};

class Book {
public:
    QString title;
    QString home;
    std::vector<Keyword> keywords; // sorted for the index
    std::vector<ContentsEntry> contents;

    const std::vector<Topic>& topics() const { return m_topics; }
    // False, and the book unchanged, when a topic of that name is there already.
    bool add(Topic topic);
    const Topic* topic(const QString& id) const;
    // The first topic with that context number; none for 0.
    const Topic* topicByContext(int context) const;

private:
    std::vector<Topic> m_topics;
    QHash<QString, std::size_t> m_byId;
    QHash<int, std::size_t> m_byContext;
};

// Why there is no book to show; the viewer says it in words, naming the file.
struct BookError {
    enum class Reason {
        None,
        Missing,    // nothing under the name
        NotAFile,   // a folder, a device, a pipe
        TooLarge,   // beyond what a help file can be
        Unreadable, // there, but not read: see file
        Malformed,  // not a help file's text: see fault
        NoTopics,   // a help file without a topic
    };
    Reason reason = Reason::None;
    FileError file;
    TextFault fault;

    explicit operator bool() const { return reason != Reason::None; }
};

struct ReadResult {
    QByteArray data;
    BookError error; // None on success
};
// The book, or why there is none.
using LoadResult = std::variant<std::unique_ptr<Book>, BookError>;

// Reads the file's bytes; a missing file, a folder, an unreadable or oversized file is an error.
ReadResult read(const QString& path);
// Anything that is not a usable help file is an error; never throws.
LoadResult parse(const QByteArray& data);

// Text folded for index matching: width, case and katakana versus hiragana do not matter.
QString foldForIndex(const QString& text);

} // namespace platform::help
