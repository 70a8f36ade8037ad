/*
 * Reads a help file and shows it in a window with a contents tree, a keyword index and a topic
 * page. WinHelpA() packs its arguments into a request for the viewer, which reads the file, parses
 * it into a Book when the open window does not already hold the same bytes, and then asks the
 * window for contents, index or topic. The window owns the book, and the page browser fetches its
 * text from there by topic id. At most one window exists at a time; closing it deletes it, and the
 * next request builds a new one. setBook() has to come before the calls that show something.
 */
#include "platform/HelpViewer.h"

#include "platform/App.h"
#include "platform/HelpSource.h"
#include "platform/Placement.h"
#include "platform/SafeFile.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>

namespace platform {

namespace help {

namespace {

// Far beyond any real help file; keeps a stray huge file from being read into memory.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// Far deeper than any contents a person reads; a file nested deeper is no help file, and reading
// it must not run out of stack.
constexpr int kMaxContentsDepth = 32;

// Reads the children of the current element up to its end tag, calling itself for chapters. An
// error raised at any depth makes readNextStartElement() return false in the outer loops too, so
// the whole recursion unwinds; parse() then discards what was collected.
void readContents(QXmlStreamReader& xml, std::vector<ContentsEntry>& into, int depth = 1) {
    while (xml.readNextStartElement()) {
        ContentsEntry entry;
        entry.title = xml.attributes().value(QLatin1StringView("title")).toString().trimmed();
        if (xml.name() == u"chapter") {
            // Direct children of the contents element have depth 1, so 31 nested chapters pass and
            // the 32nd raises the error.
            if (depth >= kMaxContentsDepth) {
                xml.raiseError(QStringLiteral("目次の章の入れ子が深すぎます。"));
                return;
            }
            readContents(xml, entry.children, depth + 1);
            into.push_back(std::move(entry));
        } else if (xml.name() == u"entry") {
            entry.topic = xml.attributes().value(QLatin1StringView("topic")).toString().trimmed();
            // Moves past the entry's end tag. Otherwise the loop would take that tag for the end
            // of the enclosing chapter and miss the entries after it.
            xml.skipCurrentElement();
            into.push_back(std::move(entry));
        } else {
            xml.skipCurrentElement();
        }
    }
}

// Entries naming no known topic go; entries take their topic's title unless they have their own;
// chapters left empty go too.
void settleContents(std::vector<ContentsEntry>& entries, const Book& book) {
    std::vector<ContentsEntry> kept;
    for (ContentsEntry& e : entries) {
        // No topic means a chapter. An entry whose topic attribute is missing also lands here and,
        // having no children, is dropped.
        if (e.topic.isEmpty()) {
            // Children are settled first, because a chapter can become empty only through their
            // removal.
            settleContents(e.children, book);
            if (!e.children.empty())
                kept.push_back(std::move(e));
        } else if (const Topic* t = book.topic(e.topic)) {
            if (e.title.isEmpty())
                e.title = t->title;
            e.children.clear();
            kept.push_back(std::move(e));
        }
    }
    entries = std::move(kept);
}

// Searches depth first, in reading order, for an entry that leads to a topic; chapter headings
// themselves are passed over. Returns null when there is none.
const ContentsEntry* firstEntry(const std::vector<ContentsEntry>& entries) {
    for (const ContentsEntry& e : entries) {
        if (!e.topic.isEmpty())
            return &e;
        if (const ContentsEntry* inner = firstEntry(e.children))
            return inner;
    }
    return nullptr;
}

// A line break between two wide characters is no space in Japanese text: drop it with the blanks
// around it, as browsers do.
QString joinWideLines(const QString& html) {
    // Surrogates lie above this bound too, so characters outside the basic plane count as wide.
    auto wide = [](QChar c) { return c.unicode() > 0x2E7F; };
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    QString joined;
    // Everything before this position is already in the result or was dropped. It cannot overtake
    // the next break's start, because the wide character kept at that position stops the backward
    // walk over blanks.
    qsizetype copied = 0;
    for (qsizetype at = html.indexOf(u'\n'); at >= 0; at = html.indexOf(u'\n', at + 1)) {
        qsizetype from = at;
        if (from > 0 && html[from - 1] == u'\r') --from;
        while (from > 0 && blank(html[from - 1]))
            --from;
        qsizetype to = at + 1;
        while (to < html.size() && blank(html[to]))
            ++to;
        // Both neighbours must be wide: "ヘル", a break, two spaces and "プ" join to "ヘルプ", while a
        // break next to a Latin letter stays. An empty line stays as well, since its neighbour is
        // another line break.
        if (from == 0 || to == html.size() || !wide(html[from - 1]) || !wide(html[to])) continue;
        if (joined.isEmpty()) joined.reserve(html.size());
        joined += QStringView(html).sliced(copied, from - copied);
        copied = to;
    }
    // A dropped break moves the position to at least 1, so 0 means that nothing changed and the
    // text can be returned without copying.
    if (copied == 0) return html;
    joined += QStringView(html).sliced(copied);
    return joined;
}

} // namespace

// Adds a topic unless its id is taken, in which case the book stays unchanged. The lookup tables
// hold positions rather than pointers, so they stay right while the list grows.
bool Book::add(Topic topic) {
    if (m_byId.contains(topic.id))
        return false;
    // The position is taken before the topic is appended, so it is the slot the topic is about to
    // fill.
    m_byId.insert(topic.id, m_topics.size());
    // Context 0 stands for no number. When two topics share a number, the first keeps it, and the
    // second can still be found by id.
    if (topic.context != 0 && !m_byContext.contains(topic.context))
        m_byContext.insert(topic.context, m_topics.size());
    m_topics.push_back(std::move(topic));
    return true;
}

// The pointer leads into the book's own list, so it should not be kept across add(). An unknown id
// gives null.
const Topic* Book::topic(const QString& id) const {
    const auto it = m_byId.constFind(id);
    return it == m_byId.cend() ? nullptr : &m_topics[*it];
}

const Topic* Book::topicByContext(int number) const {
    const auto it = m_byContext.constFind(number);
    return it == m_byContext.cend() ? nullptr : &m_topics[*it];
}

// Makes the form in which keywords and typed text are compared. Compatibility normalisation widens
// half-width kana and narrows full-width Latin letters, and case folding removes case. "ｶﾗｰ" first
// becomes "カラー" and then "からー".
QString foldForIndex(const QString& text) {
    QString s = text.normalized(QString::NormalizationForm_KC).toCaseFolded().trimmed();
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        // The long vowel mark ー lies outside this range and stays as it is.
        if (u >= 0x30A1 && u <= 0x30F6) // katakana to hiragana
            c = QChar(char16_t(u - 0x60));
    }
    return s;
}

// Returns either the file's bytes or a message ready for the user; an empty error text means
// success. What kind of thing the path names is checked first, so that a missing file gets its own
// advice.
ReadResult read(const QString& path) {
    ReadResult result;
    // Never opens a pipe or a device: a help file is a regular file or nothing.
    FileRead file = ReadRegularFile(path, kMaxFileSize);
    if (file.kind == FileKind::Missing) {
        result.error = QStringLiteral("ヘルプ ファイル %1 が見つかりません。\n\n"
                                      "プログラムと同じフォルダーにヘルプ ファイルがあるか確認してください。")
                           .arg(shown(path));
    } else if (file.kind == FileKind::Other) {
        result.error = QStringLiteral("%1 はヘルプ ファイルではありません。").arg(shown(path));
    } else if (file.tooLarge) {
        result.error = QStringLiteral("ヘルプ ファイル %1 は大きすぎるため開けません。").arg(shown(path));
    } else if (!file.error.isEmpty()) {
        result.error = QStringLiteral("ヘルプ ファイル %1 を読み込めません。\n\n%2").arg(shown(path), file.error);
    } else {
        result.data = std::move(file.data);
    }
    return result;
}

// Why the bytes cannot be read as a help file at all, or nothing.
QString refuseSource(const QByteArray& data, const SourceText& source, const QString& path) {
    if (!source.error.isEmpty())
        return QStringLiteral("ヘルプ ファイル %1 の形式が正しくありません。\n\n%2")
            .arg(shown(path), source.error);
    // The limits are checked on the same form, bytes or decoded text, that the XML reader is given
    // later, and before it sees any of it.
    const LimitBreach breach =
        source.utf8 ? checkLimits(QByteArrayView(data)) : checkLimits(source.text);
    if (breach.reason.isEmpty()) return {};
    return QStringLiteral("ヘルプ ファイル %1 の形式が正しくありません（%2 行目）。\n\n%3")
        .arg(shown(path))
        .arg(breach.line)
        .arg(breach.reason);
}

// Turns the bytes into a book, or into an error message with no book. Topics and contents may come
// in either order in the file, so the contents are collected raw and matched against the topics
// after reading ends. Keywords are gathered across topics and sorted last.
LoadResult parse(const QByteArray& data, const QString& path) {
    LoadResult result;
    const SourceText source = decode(data);
    result.error = refuseSource(data, source, path);
    if (!result.error.isEmpty()) return result;
    auto book = std::make_unique<Book>();
    // The reader takes text as UTF-8 it decodes again: bytes that are UTF-8 go to it as they are.
    QXmlStreamReader xml;
    if (source.utf8)
        xml.addData(data);
    else
        xml.addData(source.text);
    std::vector<ContentsEntry> contents;
    std::vector<Keyword> keywords;
    // Holds positions, because the keyword list moves its elements as it grows.
    QHash<QString, std::size_t> keywordAt; // keyword text -> its index entry
    // Finds or creates the index entry for a keyword. The reference lasts until the next call,
    // which may grow the list and move the entries.
    auto keywordFor = [&](const QString& text, const QString& reading) -> Keyword& {
        const auto it = keywordAt.constFind(text);
        if (it != keywordAt.cend())
            return keywords[*it];
        keywordAt.insert(text, keywords.size());
        // The first occurrence of a keyword fixes its sort key; a reading given with a later
        // occurrence is ignored. Without a reading, the keyword's own text serves as the sort key.
        keywords.push_back({text, foldForIndex(reading.isEmpty() ? text : reading), {}, foldForIndex(text)});
        return keywords.back();
    };

    if (xml.readNextStartElement() && xml.name() == u"helpfile") {
        book->title = xml.attributes().value(QLatin1StringView("title")).toString().trimmed();
        book->home = xml.attributes().value(QLatin1StringView("home")).toString().trimmed();
        while (xml.readNextStartElement()) {
            if (xml.name() == u"contents") {
                readContents(xml, contents);
                continue;
            }
            if (xml.name() != u"topic") {
                xml.skipCurrentElement();
                continue;
            }
            Topic topic;
            topic.id = xml.attributes().value(QLatin1StringView("id")).toString().trimmed();
            topic.title = xml.attributes().value(QLatin1StringView("title")).toString().trimmed();
            // A missing or non-numeric attribute gives 0, which Book::add() takes as no context
            // number.
            topic.context = xml.attributes().value(QLatin1StringView("context")).toInt();
            // Held back until the topic is known to be accepted, so a rejected topic leaves no
            // keywords in the index.
            std::vector<std::pair<QString, QString>> words;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"keyword") {
                    const QString reading = xml.attributes().value(QLatin1StringView("yomi")).toString().trimmed();
                    // An element nested inside a keyword makes this call raise an error, and then
                    // the whole file is refused.
                    const QString text = xml.readElementText().simplified();
                    if (!text.isEmpty())
                        words.emplace_back(text, reading);
                } else if (xml.name() == u"body") {
                    topic.body = joinWideLines(readAllText(xml, kMaxElementDepth));
                } else {
                    xml.skipCurrentElement();
                }
            }
            // A topic without a name cannot be reached; the first of two with one name wins.
            if (topic.id.isEmpty() || book->topic(topic.id))
                continue;
            // The id stands in for a missing title, so lists and headings have something to show.
            if (topic.title.isEmpty())
                topic.title = topic.id;
            for (const auto& [text, reading] : words) {
                Keyword& k = keywordFor(text, reading);
                // Topics come one at a time: a repeat can only be this topic's own.
                if (k.topics.empty() || k.topics.back() != topic.id)
                    k.topics.push_back(topic.id);
            }
            book->add(std::move(topic));
        }
    } else if (!xml.hasError()) {
        // Raised only if the reader has no error yet, so a real syntax error keeps its own message
        // and line.
        xml.raiseError(QStringLiteral("not a help file"));
    }
    // Checked before anything collected is used, since an error may have left topics or contents
    // half read.
    if (xml.hasError()) {
        result.error = QStringLiteral("ヘルプ ファイル %1 の形式が正しくありません（%2 行目）。\n\n%3")
                           .arg(shown(path))
                           .arg(xml.lineNumber())
                           .arg(xml.errorString());
        return result;
    }
    if (book->topics().empty()) {
        result.error = QStringLiteral("ヘルプ ファイル %1 にはトピックがありません。").arg(shown(path));
        return result;
    }

    // Needs every topic to be in the book already, or valid entries would be dropped as unknown.
    settleContents(contents, *book);
    // Without usable contents, all topics are listed flat, in file order.
    if (contents.empty()) {
        for (const Topic& t : book->topics())
            contents.push_back({t.title, t.id, {}});
    }
    book->contents = std::move(contents);
    // A missing or unknown home falls back to the first topic in the contents, then to the first
    // in the book. showContents() relies on home naming an existing topic.
    if (!book->topic(book->home)) {
        const ContentsEntry* first = firstEntry(book->contents);
        book->home = first ? first->topic : book->topics().front().id;
    }
    if (book->title.isEmpty())
        book->title = QStringLiteral("ヘルプ");

    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Collation keys made once per keyword, not once per comparison.
    std::vector<std::pair<QCollatorSortKey, QCollatorSortKey>> keys;
    keys.reserve(keywords.size());
    for (const Keyword& k : keywords)
        keys.emplace_back(collator.sortKey(k.sortKey), collator.sortKey(k.text));
    // Sorts positions instead of keywords, so the collation keys stay lined up with their entries
    // while the sort runs.
    std::vector<std::size_t> order(keywords.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Orders by reading first and by text where readings are equal; entries still equal keep the
    // order of the file.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int bySortKey = keys[a].first.compare(keys[b].first);
        return bySortKey != 0 ? bySortKey < 0 : keys[a].second.compare(keys[b].second) < 0;
    });
    book->keywords.reserve(keywords.size());
    // Each position occurs once in the order, so each keyword is moved out exactly once.
    for (std::size_t i : order)
        book->keywords.push_back(std::move(keywords[i]));
    result.book = std::move(book);
    return result;
}

} // namespace help

namespace {

const QString kScheme = QStringLiteral("help");

// The id becomes the path after a slash: "intro" gives help:/intro. That lets a relative link
// "colors" on this page resolve to help:/colors.
QUrl topicUrl(const QString& id) {
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(u'/' + id);
    return url;
}

// Undoes topicUrl() by cutting the slash; a URL of another scheme gives an empty id, which the
// book does not know.
QString topicOf(const QUrl& url) { return url.scheme() == kScheme ? url.path().mid(1) : QString(); }

// Shows topics of the book and the program's own pictures; nothing else is ever fetched.
class TopicBrowser final : public QTextBrowser {
public:
    TopicBrowser(const HelpWindow* window, QWidget* parent) : QTextBrowser(parent), m_window(window) {}

    // Called by the browser for the page and for the pictures in it. Pages are put together from
    // the book on each request, and pictures come from the program's resources. Anything else gets
    // an empty value.
    QVariant loadResource(int type, const QUrl& url) override {
        if (type == QTextDocument::HtmlResource) {
            const QString id = topicOf(url);
            const help::Book* book = m_window->book();
            const help::Topic* topic = book ? book->topic(id) : nullptr;
            if (!topic)
                return QStringLiteral("<p>トピック「%1」はこのヘルプ ファイルにありません。</p>").arg(id.toHtmlEscaped());
            // The title is plain text and is escaped; the body is markup already and goes in as it
            // is. One arg() call keeps a "%2" in a title from being replaced.
            return QStringLiteral("<h2>%1</h2>\n%2").arg(topic->title.toHtmlEscaped(), topic->body);
        }
        // qrc:/icons/open.svg becomes the resource path :/icons/open.svg.
        if (type == QTextDocument::ImageResource && url.scheme() == u"qrc")
            return picture(u':' + url.path());
        return {};
    }

private:
    QImage picture(const QString& resource) const {
        if (!resource.endsWith(u".svg", Qt::CaseInsensitive))
            return QImage(resource);
        QSvgRenderer renderer(resource);
        if (!renderer.isValid())
            return {};
        // Drawn at the screen's pixel density so icons stay sharp on HiDPI screens.
        const qreal dpr = devicePixelRatioF();
        // An icon of 16x16 at a ratio of 1.5 is drawn on 24x24 pixels; the ratio set on the image
        // afterwards makes it take up 16x16 in the page again.
        QImage image(renderer.defaultSize() * dpr, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        image.setDevicePixelRatio(dpr);
        return image;
    }

    // Asked for its book at each load, so a newly set book needs no notice here.
    const HelpWindow* m_window;
};

// Becomes null by itself when the window is deleted, which closing does; the next request then
// builds a new one.
QPointer<HelpWindow> s_window;

constexpr QSize kViewerSize(840, 560);

// Carries out help requests in the program's own window. The result is 1 when the request was
// handled and 0 when the command is unknown or a message told the user of a failure.
class RealHelpViewer final : public HelpViewer {
public:
    int open(const HelpRequest& request) override {
        switch (request.command) {
        case HELP_QUIT:
            // Closes a window that is open but never creates one; with none open, the request
            // still counts as handled.
            if (HelpWindow* w = HelpWindow::instance())
                w->close();
            return 1;
        case HELP_CONTENTS:
        case HELP_FINDER:
        case HELP_KEY:
        case HELP_PARTIALKEY:
        case HELP_CONTEXT: break;
        default: return 0;
        }
        if (request.file.isEmpty())
            return fail(QStringLiteral("ヘルプ ファイルが指定されていません。"));

        QString path = request.file;
        // A relative name is looked up beside the program, not in the current directory, which may
        // change while the program runs.
        if (QFileInfo(path).isRelative())
            path = App::Path() + PathSeparator + path;
        path = QDir::cleanPath(path);

        // The file is read on each request, so a changed help file is noticed while the window is
        // open.
        const help::ReadResult read = help::read(path);
        if (!read.error.isEmpty())
            return fail(read.error);
        HelpWindow* window = HelpWindow::instance();
        // The same path and the same bytes keep the parsed book, and with it the browsing history;
        // a difference in either loads the book anew.
        if (!window || window->file() != path || window->source() != read.data) {
            // Parsing comes before the window is obtained, so a broken file opens no empty window
            // and leaves an open one with its old book.
            help::LoadResult loaded = help::parse(read.data, path);
            if (!loaded.book)
                return fail(loaded.error);
            window = HelpWindow::obtain();
            window->setBook(path, read.data, std::move(loaded.book));
        }

        switch (request.command) {
        case HELP_KEY:
        case HELP_PARTIALKEY: window->showIndex(request.keyword); break;
        case HELP_CONTEXT: {
            const help::Topic* topic = window->book()->topicByContext(int(request.data));
            if (!topic) {
                // A window made for this request has not been shown yet; it is closed again so
                // that no hidden window stays behind. A visible one stays open.
                if (!window->isVisible())
                    window->close();
                return fail(QStringLiteral("指定されたトピック（%1）はヘルプ ファイル %2 にありません。")
                                .arg(request.data)
                                .arg(QDir::toNativeSeparators(path)));
            }
            window->showTopic(topic->id);
            break;
        }
        default: window->showContents(); break;
        }
        if (!window->isVisible()) {
            // A viewer that opens comes up over the program's window, fits its screen and shows
            // the program's icon; one already open stays where the user put it.
            const QWidget* owner = widgetOf(request.owner);
            OpenOverOwner(window, owner, kViewerSize);
            if (owner)
                window->setWindowIcon(owner->window()->windowIcon());
        }
        // Calling show() would leave a minimised window minimised.
        if (window->isMinimized())
            window->showNormal();
        else
            window->show();
        window->raise();
        window->activateWindow();
        return 1;
    }

private:
    // Shows the message and returns 0, so callers can report and leave in one statement.
    static int fail(const QString& message) {
        MsgBox(message, vbExclamation, App::Title());
        return 0;
    }
};

} // namespace

// The viewer is built on first use and lives until the program ends.
template <> HelpViewer& Seam<HelpViewer>::defaultInstance() {
    static RealHelpViewer real;
    return real;
}

// The meaning of the last argument depends on the command: a number for HELP_CONTEXT, the address
// of a zero-terminated UTF-8 keyword for the key commands. A null file name becomes an empty one,
// which the viewer answers with a message.
int WinHelpA(HWND hwnd, const char* helpFile, unsigned command, std::uintptr_t data) {
    HelpRequest request;
    request.owner = hwnd;
    request.file = helpFile ? QString::fromUtf8(helpFile) : QString();
    request.command = command;
    request.data = data;
    // A key command without a keyword (as a dialog object sends it) opens the plain index.
    if ((command == HELP_KEY || command == HELP_PARTIALKEY) && data != 0)
        request.keyword = QString::fromUtf8(reinterpret_cast<const char*>(data));
    return Seam<HelpViewer>::get().open(request);
}

// ---------------------------------------------------------------------------------------------

HelpWindow* HelpWindow::instance() { return s_window.data(); }

// Returns the open window or makes one, still hidden and without a book. The quit handler is
// connected once, however often the window is rebuilt, and deletes whichever window exists at that
// moment; with none open it deletes null, which does nothing.
HelpWindow* HelpWindow::obtain() {
    if (!s_window) {
        s_window = new HelpWindow();
        static bool cleanupHooked = false;
        if (!cleanupHooked) {
            cleanupHooked = true;
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete s_window.data(); });
        }
    }
    return s_window.data();
}

// Builds the widgets and connects them, but loads nothing: m_book stays empty until setBook(), and
// most of the handlers read it.
HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window) {
    // Closing deletes the window, which also resets s_window.
    setAttribute(Qt::WA_DeleteOnClose);
    // An open help window must not keep the program running once its main window is gone.
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("HelpWindow"));
    resize(kViewerSize);

    m_tabs = new QTabWidget;
    m_contents = new QTreeWidget;
    m_contents->setHeaderHidden(true);
    m_contents->setRootIsDecorated(true);
    m_tabs->addTab(m_contents, QStringLiteral("目次(&C)"));

    auto* indexPage = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    auto* searchLabel = new QLabel(QStringLiteral("キーワードの最初の数文字を入力してください(&W):"));
    searchLabel->setWordWrap(true);
    m_search = new QLineEdit;
    m_search->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_search);
    m_keywords = new QListWidget;
    auto* topicsLabel = new QLabel(QStringLiteral("該当するトピック(&T):"));
    m_topicList = new QListWidget;
    m_topicList->setMaximumHeight(110);
    topicsLabel->setBuddy(m_topicList);
    m_showButton = new QPushButton(QStringLiteral("表示(&D)"));
    indexLayout->addWidget(searchLabel);
    indexLayout->addWidget(m_search);
    indexLayout->addWidget(m_keywords, 1);
    indexLayout->addWidget(topicsLabel);
    indexLayout->addWidget(m_topicList);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_showButton);
    indexLayout->addLayout(buttonRow);
    m_tabs->addTab(indexPage, QStringLiteral("キーワード(&I)"));

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* nav = new QHBoxLayout;
    m_back = new QPushButton(QStringLiteral("戻る(&B)"));
    m_forward = new QPushButton(QStringLiteral("進む(&N)"));
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    nav->addWidget(m_back);
    nav->addWidget(m_forward);
    nav->addStretch();
    m_browser = new TopicBrowser(this, nullptr);
    // Clicked links arrive at openLink() instead of being followed by the browser, so links that
    // lead out of the book can be ignored.
    m_browser->setOpenLinks(false);
    m_browser->document()->setDefaultStyleSheet(QStringLiteral(
        "h2 { color: #1b3661; } h3 { color: #1b3661; } kbd { font-weight: bold; }"
        "table { border-collapse: collapse; } td, th { padding: 3px 8px; }"));
    rightLayout->addLayout(nav);
    rightLayout->addWidget(m_browser, 1);

    auto* splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 540});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(splitter);

    // Chapters carry an empty topic id, which showTopic() turns down without changing the page.
    connect(m_contents, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        showTopic(item->data(0, Qt::UserRole).toString());
    });
    connect(m_contents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString id = item->data(0, Qt::UserRole).toString();
        if (!id.isEmpty())
            showTopic(id);
    });
    // textEdited fires for typing but not for setText(), so showIndex() has to select the keyword
    // itself.
    connect(m_search, &QLineEdit::textEdited, this, &HelpWindow::selectNearestKeyword);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { keywordChosen(m_keywords->currentRow()); });
    connect(m_keywords, &QListWidget::currentRowChanged, this, &HelpWindow::updateTopicList);
    connect(m_keywords, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { keywordChosen(m_keywords->row(item)); });
    connect(m_topicList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showTopic(item->data(Qt::UserRole).toString()); });
    connect(m_showButton, &QPushButton::clicked, this, [this] {
        if (m_topicList->hasFocus() && m_topicList->currentItem())
            showTopic(m_topicList->currentItem()->data(Qt::UserRole).toString());
        else
            keywordChosen(m_keywords->currentRow());
    });
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::openLink);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    m_search->installEventFilter(this);

    // Esc and Ctrl+W close the viewer, wherever the focus is in it.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
}

// Replaces the book and everything shown from it. The new book must be in place before the lists
// are filled, because they read m_book. The history goes too, since its pages belong to the old
// book. No topic is opened here; the caller does that next.
void HelpWindow::setBook(const QString& path, const QByteArray& source, std::unique_ptr<help::Book> book) {
    m_path = path;
    m_source = source;
    m_book = std::move(book);
    setWindowTitle(m_book->title);
    m_browser->clearHistory();
    m_browser->clear();
    fillContents();
    fillIndex();
}

void HelpWindow::fillContents() {
    m_contents->clear();
    // A std::function, because the lambda calls itself by name. A null parent puts the items at
    // the top level, and the topic id goes along as item data for the click handlers and
    // showTopic().
    std::function<void(const std::vector<help::ContentsEntry>&, QTreeWidgetItem*)> add =
        [&](const std::vector<help::ContentsEntry>& entries, QTreeWidgetItem* parent) {
            for (const help::ContentsEntry& e : entries) {
                auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_contents);
                item->setText(0, e.title);
                item->setData(0, Qt::UserRole, e.topic);
                add(e.children, item);
            }
        };
    add(m_book->contents, nullptr);
    m_contents->expandAll();
}

void HelpWindow::fillIndex() {
    m_keywords->clear();
    for (const help::Keyword& k : m_book->keywords)
        m_keywords->addItem(k.text);
    m_search->clear();
    if (m_keywords->count() > 0)
        m_keywords->setCurrentRow(0);
    // An empty index selects no row and so sends no change signal; this call clears the topics of
    // the previous book.
    updateTopicList();
}

void HelpWindow::showContents() {
    m_tabs->setCurrentIndex(0);
    showTopic(m_book->home);
    m_contents->setFocus();
}

// Opens the index tab at the keyword nearest to the given one and, on an exact match, its first
// topic as well. Without an exact match the page stays as it is. An empty keyword just shows the
// index from its start.
void HelpWindow::showIndex(const QString& keyword) {
    m_tabs->setCurrentIndex(1);
    m_search->setText(keyword);
    selectNearestKeyword(keyword);
    // Selected text is replaced as soon as the user types.
    m_search->selectAll();
    m_search->setFocus();
    const QString folded = help::foldForIndex(keyword);
    if (folded.isEmpty())
        return;
    const auto& words = m_book->keywords;
    // Compares the folded text, not the reading, so "カラー" and "からー" both open an entry written
    // カラー.
    auto exact = std::find_if(words.begin(), words.end(), [&](const help::Keyword& k) { return k.foldedText == folded; });
    // Comes after the search field took the focus, because a keyword with several topics hands it
    // on to the topic list.
    if (exact != words.end())
        keywordChosen(int(exact - words.begin()));
}

// Opens a topic by id and returns false, with the page unchanged, when no book is set or the id is
// unknown.
bool HelpWindow::showTopic(const QString& id) {
    if (!m_book || !m_book->topic(id))
        return false;
    // The type is named outright, so that it is not inferred from how the id ends.
    m_browser->setSource(topicUrl(id), QTextDocument::HtmlResource);
    // Keep the contents list on the topic shown.
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        // A topic listed more than once is marked at its first place. Making an item current sends
        // neither of the signals connected to the tree, so this does not call showTopic() again.
        if ((*it)->data(0, Qt::UserRole).toString() == id) {
            m_contents->setCurrentItem(*it);
            break;
        }
    }
    return true;
}

QString HelpWindow::currentTopic() const { return topicOf(m_browser->source()); }
bool HelpWindow::indexShown() const { return m_tabs->currentIndex() == 1; }
QString HelpWindow::searchText() const { return m_search->text(); }
QString HelpWindow::selectedKeyword() const {
    const QListWidgetItem* item = m_keywords->currentItem();
    return item ? item->text() : QString();
}

// Selects the entry that best fits the typed text: the first whose reading or text begins with it,
// else the first that sorts after it, else the last one. Empty input selects the first row. Needs
// a book to be set.
void HelpWindow::selectNearestKeyword(const QString& typed) {
    const QString folded = help::foldForIndex(typed);
    const auto& words = m_book->keywords;
    if (words.empty())
        return;
    int row = 0;
    if (!folded.isEmpty()) {
        auto startsWith = [&](const help::Keyword& k) {
            return k.sortKey.startsWith(folded) || k.foldedText.startsWith(folded);
        };
        // Searches from the front, because the list is sorted by reading and a match on the text
        // may stand anywhere in it.
        auto it = std::find_if(words.begin(), words.end(), startsWith);
        if (it == words.end()) {
            // No entry begins so: the first one that would follow the typed text.
            QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
            it = std::find_if(words.begin(), words.end(),
                              [&](const help::Keyword& k) { return collator.compare(k.sortKey, folded) > 0; });
            // The typed text sorts after every entry.
            if (it == words.end())
                it = words.end() - 1;
        }
        row = int(it - words.begin());
    }
    m_keywords->setCurrentRow(row);
    m_keywords->scrollToItem(m_keywords->item(row), QAbstractItemView::PositionAtTop);
}

void HelpWindow::updateTopicList() {
    m_topicList->clear();
    const int row = m_keywords->currentRow();
    // Row -1 means that no keyword is selected; the topic list then stays empty.
    if (row < 0 || row >= int(m_book->keywords.size()))
        return;
    for (const QString& id : m_book->keywords[std::size_t(row)].topics) {
        // The lookup finds each id, because parse() puts an id into the index just before it adds
        // that topic to the book.
        auto* item = new QListWidgetItem(m_book->topic(id)->title, m_topicList);
        item->setData(Qt::UserRole, id);
    }
    m_topicList->setCurrentRow(0);
}

// Opens the first topic of the keyword in the given row; rows outside the list, such as -1 for no
// selection, do nothing. Rows of the list widget and positions in the book's keywords match, since
// fillIndex() adds them in the same order.
void HelpWindow::keywordChosen(int row) {
    if (row < 0 || row >= int(m_book->keywords.size()))
        return;
    // The change of row also refills the topic list through updateTopicList().
    if (m_keywords->currentRow() != row)
        m_keywords->setCurrentRow(row);
    const help::Keyword& k = m_book->keywords[std::size_t(row)];
    // A keyword has at least one topic, because parse() creates it while adding a topic's words.
    showTopic(k.topics.front());
    // The other topics are then one arrow key away.
    if (k.topics.size() > 1)
        m_topicList->setFocus();
}

void HelpWindow::openLink(const QUrl& url) {
    // Relative links are resolved against the page shown. A target that is no topic of this book
    // is ignored without a message. The resolved URL keeps its fragment, so a link can lead to a
    // place within a topic.
    const QUrl target = m_browser->source().resolved(url);
    if (target.scheme() == kScheme && m_book->topic(topicOf(target)))
        m_browser->setSource(target, QTextDocument::HtmlResource);
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* e) {
    // Up and down in the search field walk the keyword list, as in any index.
    if (watched == m_search && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // The keyword list moves its selection while the focus stays in the search field, so
            // typing can go on and Enter opens the selected row.
            QApplication::sendEvent(m_keywords, e);
            // Returning true keeps the key from reaching the search field as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace platform
