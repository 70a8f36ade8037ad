/*
 * Turns the bytes of a help file into a Book in two steps: read fetches them under a size limit,
 * and parse decodes, checks and walks the XML. While walking, parse adds topics to the book at
 * once but gathers contents and keywords on the side, because they can only be settled and sorted
 * when the whole file is known. Problems come back as BookError values, and a fault anywhere in
 * the text means no book at all.
 */
#include "platform/help/HelpBook.h"

#include "platform/files/SafeFile.h"
#include "platform/help/HelpSource.h"
#include "platform/help/HelpXml.h"

#include <QCollator>
#include <QCoreApplication>
#include <algorithm>

namespace platform::help {

namespace {

// Far beyond any real help file; keeps a stray huge file from being read into memory.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// Far deeper than any contents a person reads; a file nested deeper is no help file, and reading
// it must not run out of stack.
constexpr int kMaxContentsDepth = 32;

// Appends the children of the element the reader stands in, in file order, and calls itself for
// each chapter. After a refusal the lists may be half filled; parse checks the reader's fault
// before it uses them.
void readContents(XmlReader& xml, std::vector<ContentsEntry>& into, int depth = 1) {
    while (xml.readNextStartElement()) {
        ContentsEntry entry;
        entry.title = xml.attributes().value(QLatin1StringView("title")).toString().trimmed();
        if (xml.name() == u"chapter") {
            // Depth 1 is the level directly under the contents element, so 31 nested chapters are
            // read and the 32nd is refused.
            if (depth >= kMaxContentsDepth) {
                xml.refuse(Refusal::ContentsTooDeep);
                return;
            }
            readContents(xml, entry.children, depth + 1);
            into.push_back(std::move(entry));
        } else if (xml.name() == u"entry") {
            // An entry without a topic attribute keeps an empty topic and so looks like a
            // childless chapter, which settleContents removes.
            entry.topic = xml.attributes().value(QLatin1StringView("topic")).toString().trimmed();
            // Moves the reader beyond this entry; otherwise the loop would take the entry's end
            // for the end of the chapter.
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
        if (e.topic.isEmpty()) {
            // Children are settled before the test for emptiness, so a chapter holding only empty
            // chapters disappears together with them.
            settleContents(e.children, book);
            if (!e.children.empty()) kept.push_back(std::move(e));
        } else if (const Topic* t = book.topic(e.topic)) {
            if (e.title.isEmpty()) e.title = t->title;
            e.children.clear();
            kept.push_back(std::move(e));
        }
    }
    entries = std::move(kept);
}

// Searches depth first in reading order, going down into chapters. The result points into the
// given vector and holds only while that vector is unchanged; it is null when there are only
// chapters.
const ContentsEntry* firstEntry(const std::vector<ContentsEntry>& entries) {
    for (const ContentsEntry& e : entries) {
        if (!e.topic.isEmpty()) return &e;
        if (const ContentsEntry* inner = firstEntry(e.children)) return inner;
    }
    return nullptr;
}

// A line break between two wide characters is no space in Japanese text: drop it with the blanks
// around it, as browsers do.
QString joinWideLines(const QString& html) {
    // Looks at single UTF-16 units, so either half of a surrogate pair counts as wide too.
    auto wide = [](QChar c) { return c.unicode() > 0x2E7F; };
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    QString joined;
    qsizetype copied = 0;
    // For "あ", space, CR, LF, tab, "い", the line feed is at 3; from goes back to 1 and to goes on
    // to 5, so "あい" remains.
    for (qsizetype at = html.indexOf(u'\n'); at >= 0; at = html.indexOf(u'\n', at + 1)) {
        qsizetype from = at;
        if (from > 0 && html[from - 1] == u'\r') --from;
        while (from > 0 && blank(html[from - 1]))
            --from;
        qsizetype to = at + 1;
        while (to < html.size() && blank(html[to]))
            ++to;
        // The range checks come first because html[from - 1] and html[to] do not exist at the
        // ends. A blank line stays: each of its two line feeds has the other as a neighbour, which
        // is not wide.
        if (from == 0 || to == html.size() || !wide(html[from - 1]) || !wide(html[to])) continue;
        if (joined.isEmpty()) joined.reserve(html.size());
        // The length cannot be negative: html[copied] is a wide character, where the backward
        // search for blanks stops.
        joined += QStringView(html).sliced(copied, from - copied);
        copied = to;
    }
    // A dropped break always sets copied to at least 1, so 0 means nothing was dropped and the
    // text can go back as it came.
    if (copied == 0) return html;
    joined += QStringView(html).sliced(copied);
    return joined;
}

BookError malformed(const TextFault& fault) {
    BookError e;
    e.reason = BookError::Reason::Malformed;
    e.fault = fault;
    return e;
}

} // namespace

// The hashes hold positions in m_topics, taken before the push, so they stay right when the vector
// grows. A context number already taken stays with the earlier topic, and 0 is never entered.
bool Book::add(Topic topic) {
    if (m_byId.contains(topic.id)) return false;
    m_byId.insert(topic.id, m_topics.size());
    if (topic.context != 0 && !m_byContext.contains(topic.context))
        m_byContext.insert(topic.context, m_topics.size());
    m_topics.push_back(std::move(topic));
    return true;
}

// The pointer leads into m_topics, so a later add may invalidate it.
const Topic* Book::topic(const QString& id) const {
    const auto it = m_byId.constFind(id);
    return it == m_byId.cend() ? nullptr : &m_topics[*it];
}

const Topic* Book::topicByContext(int number) const {
    const auto it = m_byContext.constFind(number);
    return it == m_byContext.cend() ? nullptr : &m_topics[*it];
}

// Compatibility normalization comes first: it turns half-width katakana into the full-width
// letters that the loop below can shift.
QString foldForIndex(const QString& text) {
    QString s = text.normalized(QString::NormalizationForm_KC).toCaseFolded().trimmed();
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        // For example ア (U+30A2) less 0x60 is あ (U+3042). The long vowel mark ー (U+30FC) lies
        // outside the range and stays.
        if (u >= 0x30A1 && u <= 0x30F6) // katakana to hiragana
            c = QChar(char16_t(u - 0x60));
    }
    return s;
}

// The order of the tests matters: an oversized file also carries a file error, so it must be
// picked out before the general unreadable case. Data is filled only when no error is set.
ReadResult read(const QString& path) {
    ReadResult result;
    // Never opens a pipe or a device: a help file is a regular file or nothing.
    FileRead file = ReadRegularFile(path, kMaxFileSize);
    using Reason = BookError::Reason;
    if (file.kind == FileKind::Missing) {
        result.error.reason = Reason::Missing;
    } else if (file.kind == FileKind::Other) {
        result.error.reason = Reason::NotAFile;
        result.error.file = file.error;
    } else if (file.error.reason == FileError::Reason::TooLarge) {
        result.error.reason = Reason::TooLarge;
    } else if (file.error) {
        result.error.reason = Reason::Unreadable;
        result.error.file = file.error;
    } else {
        result.data = std::move(file.data);
    }
    return result;
}

LoadResult parse(const QByteArray& data) {
    const SourceText source = decode(data);
    if (source.error) return malformed(source.error);
    // The limits are checked before the XML reader gets the text, since expanding entities would
    // already cost the time and memory being limited. For UTF-8 source.text is empty, so the raw
    // bytes are scanned.
    if (const TextFault breach =
            source.utf8 ? checkLimits(QByteArrayView(data)) : checkLimits(source.text))
        return malformed(breach);
    auto book = std::make_unique<Book>();
    XmlReader xml(data, source);
    std::vector<ContentsEntry> contents;
    std::vector<Keyword> keywords;
    QHash<QString, std::size_t> keywordAt; // keyword text -> its index entry
    // Finds or creates the index entry for an exact text. The first reading met decides the sort
    // key; later ones for the same text are ignored. The reference holds only until the next new
    // keyword, as the vector may move.
    auto keywordFor = [&](const QString& text, const QString& reading) -> Keyword& {
        const auto it = keywordAt.constFind(text);
        if (it != keywordAt.cend()) return keywords[*it];
        keywordAt.insert(text, keywords.size());
        keywords.push_back(
            {text, foldForIndex(reading.isEmpty() ? text : reading), {}, foldForIndex(text)});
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
            topic.context = xml.attributes().value(QLatin1StringView("context")).toInt();
            // Held back until the topic is accepted, so that a rejected one leaves no keywords in
            // the index.
            std::vector<std::pair<QString, QString>> words;
            while (xml.readNextStartElement()) {
                if (xml.name() == u"keyword") {
                    // Must be taken before readText, which moves the reader off the start tag and
                    // its attributes.
                    const QString reading =
                        xml.attributes().value(QLatin1StringView("yomi")).toString().trimmed();
                    const QString text = xml.readText(0, Refusal::ElementInKeyword).simplified();
                    if (!text.isEmpty()) words.emplace_back(text, reading);
                } else if (xml.name() == u"body") {
                    topic.body =
                        joinWideLines(xml.readText(kMaxElementDepth, Refusal::ElementsTooDeep));
                } else {
                    xml.skipCurrentElement();
                }
            }
            // A topic without a name cannot be reached; the first of two with one name wins.
            if (topic.id.isEmpty() || book->topic(topic.id)) continue;
            if (topic.title.isEmpty()) topic.title = topic.id;
            for (const auto& [text, reading] : words) {
                Keyword& k = keywordFor(text, reading);
                // Topics come one at a time: a repeat can only be this topic's own.
                if (k.topics.empty() || k.topics.back() != topic.id) k.topics.push_back(topic.id);
            }
            // Comes last because it moves the topic away, while the keyword loop still needs its
            // id. The result can be ignored: the name was checked above.
            book->add(std::move(topic));
        }
    } else {
        xml.refuse(Refusal::NotAHelpFile, xml.qualifiedName().toString());
    }
    // The loops above do not look for faults themselves; whatever they gathered is discarded here.
    if (xml.fault()) return malformed(xml.fault());
    // Also guarantees that topics().front() below has something to return.
    if (book->topics().empty()) {
        BookError none;
        none.reason = BookError::Reason::NoTopics;
        return none;
    }

    // Has to wait until here, as the contents may stand before the topics they name.
    settleContents(contents, *book);
    // Without usable contents, each topic is listed flat, in file order.
    if (contents.empty()) {
        for (const Topic& t : book->topics())
            contents.push_back({t.title, t.id, {}});
    }
    book->contents = std::move(contents);
    // A missing or unknown home gives way to the first contents entry, whose topic is known to
    // exist after settling.
    if (!book->topic(book->home)) {
        const ContentsEntry* first = firstEntry(book->contents);
        book->home = first ? first->topic : book->topics().front().id;
    }
    if (book->title.isEmpty()) book->title = QCoreApplication::translate("HelpBook", "ヘルプ");

    QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Collation keys made once per keyword, not once per comparison.
    std::vector<std::pair<QCollatorSortKey, QCollatorSortKey>> keys;
    keys.reserve(keywords.size());
    for (const Keyword& k : keywords)
        keys.emplace_back(collator.sortKey(k.sortKey), collator.sortKey(k.text));
    // Positions are sorted instead of the keywords, so that keys[i] keeps belonging to keywords[i]
    // during the sort.
    std::vector<std::size_t> order(keywords.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Words read alike, such as 機会 and 機械 (both きかい), are ordered by their text; if that ties too,
    // the stable sort keeps file order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int bySortKey = keys[a].first.compare(keys[b].first);
        return bySortKey != 0 ? bySortKey < 0 : keys[a].second.compare(keys[b].second) < 0;
    });
    book->keywords.reserve(keywords.size());
    // Each position occurs once in order, so no keyword is moved twice. The positions in keywordAt
    // no longer apply to the sorted list.
    for (std::size_t i : order)
        book->keywords.push_back(std::move(keywords[i]));
    return book;
}

} // namespace platform::help
