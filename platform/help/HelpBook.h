#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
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

struct ReadResult {
    QByteArray data;
    QString error; // empty on success; else why, in the user's words, naming the file
};
struct LoadResult {
    std::unique_ptr<Book> book; // null on failure
    QString error;
};

// Reads the file's bytes; a missing file, a folder, an unreadable or oversized file is an error.
ReadResult read(const QString& path);
// Anything that is not a usable help file is an error; never throws.
LoadResult parse(const QByteArray& data, const QString& path);

// Text folded for index matching: width, case and katakana versus hiragana do not matter.
QString foldForIndex(const QString& text);

} // namespace platform::help
