#pragma once

#include "platform/base/Seam.h"
#include "platform/forms/WindowSystem.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

// The help viewer the program opens with WinHelpA: its own window over the program's help file.
//
// The help file is XML: <helpfile title=".." home="topic id"> holding <contents> (chapters and
// entries naming topics) and <topic id=".." title=".." context="n"> elements, each with
// <keyword yomi="reading"> index entries and an HTML <body>. Links in a body name other topics
// ("topic-id" or "topic-id#anchor"); images come only from the program's resources ("qrc:/...").
namespace platform {

inline constexpr unsigned HELP_CONTEXT = 0x0001;     // data: a topic's context number
inline constexpr unsigned HELP_QUIT = 0x0002;        // closes the viewer
inline constexpr unsigned HELP_CONTENTS = 0x0003;    // the contents topic and the contents list
inline constexpr unsigned HELP_INDEX = 0x0003;
inline constexpr unsigned HELP_FINDER = 0x000B;      // as HELP_CONTENTS
inline constexpr unsigned HELP_KEY = 0x0101;         // data: address of a NUL-terminated keyword
inline constexpr unsigned HELP_PARTIALKEY = 0x0105;  // as HELP_KEY

// One call of WinHelpA, decoded.
struct HelpRequest {
    HWND owner = 0;
    QString file;           // as the caller gave it, up to its terminator
    unsigned command = 0;
    QString keyword;        // HELP_KEY and HELP_PARTIALKEY: the text the data points at
    std::uintptr_t data = 0;
};

// Shows help as asked; non-zero on success. Tests replace it with a recorder.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual int open(const HelpRequest& request) = 0;
};

// helpFile and the keyword are NUL-terminated UTF-8 (the program's ANSI code page). A bare file
// name is looked for in the program's folder. Returns 0 when the file cannot be shown; the viewer
// has then told the user why.
int WinHelpA(HWND hwnd, const char* helpFile, unsigned command, std::uintptr_t data);

namespace help {

struct Topic {
    QString id;
    QString title;
    QString body; // HTML
    int context = 0;
};

struct Keyword {
    QString text;
    QString sortKey;           // the reading where given, else the text, folded for matching
    std::vector<QString> topics; // ids, in file order
    QString foldedText;        // the text folded for matching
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

} // namespace help

// The viewer's window: contents and keyword index on the left, the topic on the right.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // The one open viewer, if any.
    static HelpWindow* instance();
    // The one viewer, created on first need.
    static HelpWindow* obtain();

    QString file() const { return m_path; }
    // The bytes the book was read from, to tell whether the file changed since.
    const QByteArray& source() const { return m_source; }
    void setBook(const QString& path, const QByteArray& source, std::unique_ptr<help::Book> book);
    const help::Book* book() const { return m_book.get(); }

    void showContents();
    // The index with the keyword in its search field; an exact match shows its first topic.
    void showIndex(const QString& keyword);
    bool showTopic(const QString& id);

    QString currentTopic() const;
    bool indexShown() const;
    QString searchText() const;
    QString selectedKeyword() const;
    QTextBrowser* browser() const { return m_browser; }
    QLineEdit* searchField() const { return m_search; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit HelpWindow();
    void fillContents();
    void fillIndex();
    void selectNearestKeyword(const QString& typed);
    void keywordChosen(int row);
    void updateTopicList();
    void openLink(const QUrl& url);

    QString m_path;
    QByteArray m_source;
    std::unique_ptr<help::Book> m_book;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_contents = nullptr;
    QLineEdit* m_search = nullptr;
    QListWidget* m_keywords = nullptr;
    QListWidget* m_topicList = nullptr;
    QPushButton* m_showButton = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_forward = nullptr;
    QTextBrowser* m_browser = nullptr;
};

} // namespace platform
