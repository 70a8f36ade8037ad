// The help viewer itself: opening the help file at its contents and its keyword index, one window
// for all requests, links between topics, and the messages for a file it cannot show.
#include "FileTraps.h"
#include "TestFolder.h"
#include "help_fakes.h"
#include "platform/help/HelpViewer.h"
#include "platform/help/HelpWindow.h"
#include "support/HelpParse.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <cctype>

namespace {

using platform::HelpWindow;

// One small book that packs in the cases the tests below rely on: a contents entry and a whole
// chapter that point at no topic, two topics with the id "start", the keyword "Start" in two
// topics, keywords with a kana reading, and a topic ("eyes") that the contents leave out. Titles,
// ids and context numbers are quoted literally in the expectations, so a change here has to be
// carried through to them.
const QByteArray kBook = R"(<?xml version="1.0" encoding="UTF-8"?>
<helpfile title="Test help" home="start">
  <contents>
    <entry topic="start"/>
    <chapter title="Chapter"><entry topic="colours"/><entry topic="gone"/></chapter>
    <chapter title="Only missing"><entry topic="nowhere"/></chapter>
  </contents>
  <topic id="start" title="Start" context="1">
    <keyword>Start</keyword>
    <body><![CDATA[<p><a href="colours">colours</a> <a href="http://example.com/">out</a></p>]]></body>
  </topic>
  <topic id="colours" title="Colours" context="5">
    <keyword yomi="ぱれっと">パレット</keyword>
    <keyword>Start</keyword>
    <keyword>Zebra</keyword>
    <body><![CDATA[<p>cells</p>]]></body>
  </topic>
  <topic id="eyes" title="Eyes">
    <keyword yomi="すぽいと">スポイト</keyword>
    <body><![CDATA[<p>pick</p>]]></body>
  </topic>
  <topic id="start" title="Second start"><body>ignored</body></topic>
</helpfile>
)";

// Each test gets a folder and a message record of its own, but the viewer window is reached
// through a static instance() and so outlives a test unless it is closed. The tests write a help
// file into the folder, send requests through call(), then look at the window and at the recorded
// messages.
class HelpViewerTest : public ::testing::Test {
protected:
    // A closed window goes away through a deferred delete, which Qt carries out only from an event
    // loop or when asked for it. Without the second step the window could still be there when the
    // next test starts, and instance() would hand out the old one. Both steps run while folder and
    // messages still exist, since members are destroyed after TearDown.
    void TearDown() override {
        if (HelpWindow* w = HelpWindow::instance()) w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // WriteOnly truncates, so a second call replaces the file entirely. The QFile closes when the
    // function returns, which puts the bytes on disk before the viewer is asked to read them. A
    // failed ASSERT leaves only this helper; the calling test runs on.
    void writeHelp(const QByteArray& bytes, const QString& name = QStringLiteral("Hueloom.hlp")) {
        QFile f(folder.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The data argument of WinHelpA is an integer, so a keyword travels as the address of its
    // UTF-8 text. A null keyword becomes 0, which is not the same request as "": that is a valid
    // address of an empty text and asks for the index with nothing typed.
    static int call(unsigned command, const char* keyword = nullptr,
                    const char* file = "Hueloom.hlp") {
        return platform::WinHelpA(0, file, command, reinterpret_cast<std::uintptr_t>(keyword));
    }
    // Gives the texts in the order the book holds them, so a comparison checks sorting and the
    // merging of repeated keywords together. It needs a window with a loaded book.
    static QStringList keywordList(const HelpWindow& w) {
        QStringList texts;
        for (const platform::help::Keyword& k : w.book()->keywords)
            texts << k.text;
        return texts;
    }

    TestFolder folder;
    RecordedMessages messages;
};

TEST_F(HelpViewerTest, ContentsOpenTheHomeTopicOfTheFileBesideTheProgram) {
    writeHelp(kBook);
    ASSERT_EQ(call(platform::HELP_CONTENTS), 1);

    HelpWindow* w = HelpWindow::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(QDir::cleanPath(w->file()), QDir::cleanPath(folder.file("Hueloom.hlp")));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Test help"));
    EXPECT_FALSE(w->indexShown());
    EXPECT_EQ(w->currentTopic(), QStringLiteral("start"));
    EXPECT_TRUE(w->browser()->toPlainText().contains(QStringLiteral("colours")));
    EXPECT_TRUE(messages.shown.empty());

    // Entries naming no topic are dropped, and a chapter left empty goes with them; the first of
    // two topics with one name wins.
    const auto& contents = w->book()->contents;
    // The file has three entries at the top level; the third, "Only missing", loses its one child
    // and is dropped, which leaves two. The size is asserted because the lines after it index into
    // the list.
    ASSERT_EQ(contents.size(), 2u);
    // The entry in the file has no title of its own, so this text comes from the topic it names.
    EXPECT_EQ(contents[0].title, QStringLiteral("Start"));
    ASSERT_EQ(contents[1].children.size(), 1u);
    EXPECT_EQ(contents[1].children[0].topic, QStringLiteral("colours"));
    // The later topic with this id is titled "Second start", so the title tells which of the two
    // was kept.
    EXPECT_EQ(w->book()->topic("start")->title, QStringLiteral("Start"));
}

TEST_F(HelpViewerTest, AnEmptyKeywordOpensTheIndexInReadingOrder) {
    writeHelp(kBook);
    // There is no request for the contents before this one, so it also shows that the index can be
    // what creates the window.
    ASSERT_EQ(call(platform::HELP_KEY, ""), 1);

    HelpWindow* w = HelpWindow::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->indexShown());
    EXPECT_EQ(w->searchText(), QString());
    // Kana keywords sort by their readings: す before ぱ.
    EXPECT_EQ(keywordList(*w), (QStringList{"Start", "Zebra", "スポイト", "パレット"}));
    // With nothing typed the selection falls on the first entry of the sorted list. "Start" stands
    // there once, although two topics carry it.
    EXPECT_EQ(w->selectedKeyword(), QStringLiteral("Start"));
}

// One keyword request and what the index should show for it. The keyword stays in the search field
// as typed, even when the entry selected is spelled differently, for instance "zebra" against
// "Zebra".
struct KeyCase {
    const char* name;
    const char* keyword;
    const char* selected;
    const char* topic; // "" when the topic shown stays the home topic
};

class HelpKeys : public HelpViewerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(HelpKeys, AKeywordSelectsTheNearestEntryAndAnExactOneShowsItsTopic) {
    const KeyCase c = GetParam();
    writeHelp(kBook);
    // Opening the contents first puts the home topic on show. That gives the inexact cases
    // something to keep: a keyword that only comes near an entry must leave "start" in place.
    ASSERT_EQ(call(platform::HELP_CONTENTS), 1);
    ASSERT_EQ(call(platform::HELP_KEY, c.keyword), 1);

    HelpWindow* w = HelpWindow::instance();
    EXPECT_TRUE(w->indexShown());
    EXPECT_EQ(w->searchText(), QString::fromUtf8(c.keyword));
    EXPECT_EQ(w->selectedKeyword(), QString::fromUtf8(c.selected));
    // The test is on the first character of the text, not on the pointer: "" yields a zero
    // character and the home topic is expected instead.
    EXPECT_EQ(w->currentTopic(), *c.topic ? QString::fromUtf8(c.topic) : QStringLiteral("start"));
}

// An exact match may be on the keyword or its reading, and ignores case and character width; it
// also changes the topic. すぽ only begins the reading すぽいと, so it selects スポイト and leaves the topic
// alone. Nothing begins with "Sz"; in sorted order it falls after "Start" and before "Zebra", and
// the entry that follows is selected.
INSTANTIATE_TEST_SUITE_P(Keywords, HelpKeys,
                         ::testing::Values(KeyCase{"Exact", "パレット", "パレット", "colours"},
                                           KeyCase{"Hiragana", "ぱれっと", "パレット", "colours"},
                                           KeyCase{"OtherCase", "zebra", "Zebra", "colours"},
                                           KeyCase{"StartOfReading", "すぽ", "スポイト", ""},
                                           KeyCase{"FullWidth", "ＳＴＡＲＴ", "Start", "start"},
                                           KeyCase{"NoneBeginsSo", "Sz", "Zebra", ""}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                             // The name becomes part of the test's name, where googletest accepts
                             // only letters, digits and underscores and wants no repeats. The
                             // names above are written to fit as they are.
                             return std::string(info.param.name);
                         });

TEST_F(HelpViewerTest, AKeywordOfSeveralTopicsShowsTheFirstAndListsThemAll) {
    writeHelp(kBook);
    // "Start" belongs to the topics "start" and "colours", in that order in the file; the first is
    // shown at once and both are offered in the list.
    ASSERT_EQ(call(platform::HELP_KEY, "Start"), 1);
    HelpWindow* w = HelpWindow::instance();
    EXPECT_EQ(w->currentTopic(), QStringLiteral("start"));
    // The list of topics is found by position, as the second QListWidget among the window's
    // descendants. Adding a list to the window or reordering its children can make this pick
    // another one.
    auto* topics = w->findChildren<QListWidget*>().at(1);
    ASSERT_EQ(topics->count(), 2);
    EXPECT_EQ(topics->item(1)->text(), QStringLiteral("Colours"));
}

TEST_F(HelpViewerTest, OneWindowServesEveryRequestAndReadsAChangedFileAgain) {
    writeHelp(kBook);
    ASSERT_EQ(call(platform::HELP_CONTENTS), 1);
    HelpWindow* first = HelpWindow::instance();
    ASSERT_EQ(call(platform::HELP_KEY, ""), 1);
    EXPECT_EQ(HelpWindow::instance(), first);
    EXPECT_TRUE(first->indexShown());

    QByteArray changed = kBook;
    // kBook itself stays as it was, since the QByteArray detaches on writing. The new title is
    // three bytes longer, so the file differs in size as well as in content.
    changed.replace("Test help", "Changed help");
    writeHelp(changed);
    ASSERT_EQ(call(platform::HELP_CONTENTS), 1);
    // The same pointer shows that the window was kept and only its book was replaced; the title
    // below shows that the book really was read anew.
    EXPECT_EQ(HelpWindow::instance(), first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Changed help"));
    EXPECT_FALSE(first->indexShown());

    // Quitting needs no file name, so null is passed. The request returns before the window is
    // gone, and the deferred delete has to be run before instance() can be null.
    EXPECT_EQ(call(platform::HELP_QUIT, nullptr, nullptr), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(HelpWindow::instance(), nullptr);
}

TEST_F(HelpViewerTest, EscAndCtrlWCloseTheViewerWhereverTheFocusIs) {
    writeHelp(kBook);
    // "where" is more than a label for the trace: the loop compares it with "topic" and "search
    // field" to place and check the focus, so a new case has to use these words exactly.
    struct Case {
        const char* where;
        unsigned command;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"contents", platform::HELP_CONTENTS, Qt::Key_Escape, Qt::NoModifier},
        {"contents", platform::HELP_CONTENTS, Qt::Key_W, Qt::ControlModifier},
        {"search field", platform::HELP_KEY, Qt::Key_Escape, Qt::NoModifier},
        {"search field", platform::HELP_KEY, Qt::Key_W, Qt::ControlModifier},
        {"topic", platform::HELP_CONTENTS, Qt::Key_Escape, Qt::NoModifier},
        {"topic", platform::HELP_CONTENTS, Qt::Key_W, Qt::ControlModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.where) + (c.key == Qt::Key_W ? ", Ctrl+W" : ", Esc"));
        // "Zeb" is just some text for the search field. Every round closes its window at the end,
        // so each request here opens a new one.
        ASSERT_EQ(call(c.command, c.command == platform::HELP_KEY ? "Zeb" : nullptr), 1);
        // A QPointer turns null when its object is destroyed, so it can still be tested after the
        // window has closed itself. A plain pointer would dangle there.
        QPointer<HelpWindow> w = HelpWindow::instance();
        ASSERT_TRUE(w);
        w->activateWindow();
        // Activation arrives through the event loop, and QApplication::focusWidget() is null while
        // no window of the program is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // Only the topic case moves the focus itself. The other two take the focus where the
        // viewer puts it after the request, which is part of what is tested.
        if (std::string(c.where) == "topic") w->browser()->setFocus();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // For the "contents" cases this comparison and the next one both expect false: the focus
        // is then on some other widget of the window.
        EXPECT_EQ(focus == w->searchField(), std::string(c.where) == "search field");
        EXPECT_EQ(focus == w->browser(), std::string(c.where) == "topic");
        // Other keys leave it open.
        QTest::keyClick(focus, Qt::Key_Q, Qt::ControlModifier);
        // Down is a key that the focused widget may use for itself, while Ctrl+Q above shares the
        // modifier of Ctrl+W and differs in the letter alone.
        QTest::keyClick(focus, Qt::Key_Down);
        EXPECT_TRUE(w->isVisible());
        QTest::keyClick(focus, c.key, c.modifiers);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w) << "still open";
        EXPECT_EQ(HelpWindow::instance(), nullptr);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(HelpViewerTest, LinksLeadToOtherTopicsOnlyAndBackReturns) {
    writeHelp(kBook);
    ASSERT_EQ(call(platform::HELP_CONTENTS), 1);
    HelpWindow* w = HelpWindow::instance();
    QTextBrowser* browser = w->browser();

    // Emitting the signal stands in for a mouse click on the link and runs the connected slots
    // directly, so the topic can be checked on the next line.
    emit browser->anchorClicked(QUrl(QStringLiteral("http://example.com/")));
    EXPECT_EQ(w->currentTopic(), QStringLiteral("start"));
    emit browser->anchorClicked(QUrl(QStringLiteral("colours")));
    EXPECT_EQ(w->currentTopic(), QStringLiteral("colours"));
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("cells")));
    browser->backward();
    // currentTopic() has to follow the browser's own history, not just the links clicked.
    EXPECT_EQ(w->currentTopic(), QStringLiteral("start"));
    // Nothing but topics is ever loaded.
    EXPECT_FALSE(
        browser->loadResource(QTextDocument::ImageResource, QUrl("http://example.com/a.png"))
            .isValid());
    // QTextBrowser by itself reads local files for a file: address, so this holds only because the
    // viewer's browser answers otherwise. An invalid QVariant means that nothing was loaded.
    EXPECT_FALSE(browser->loadResource(QTextDocument::ImageResource, QUrl("file:///etc/hostname"))
                     .isValid());
}

TEST_F(HelpViewerTest, ContextNumbersOpenTheirTopic) {
    writeHelp(kBook);
    EXPECT_EQ(platform::WinHelpA(0, "Hueloom.hlp", platform::HELP_CONTEXT, 5), 1);
    EXPECT_EQ(HelpWindow::instance()->currentTopic(), QStringLiteral("colours"));
    // The book has the context numbers 1 and 5 only. An unknown number returns 0 and gives one
    // message; the count of one below also shows that the successful request before it gave none.
    EXPECT_EQ(platform::WinHelpA(0, "Hueloom.hlp", platform::HELP_CONTEXT, 99), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].style, 48);
}

TEST_F(HelpViewerTest, AnAbsolutePathIsUsedAsItIs) {
    writeHelp(kBook, QStringLiteral("other.xml"));
    // The array is kept in a variable so that the pointer from constData() stays valid during the
    // call.
    const QByteArray path = folder.file("other.xml").toUtf8();
    EXPECT_EQ(call(platform::HELP_CONTENTS, nullptr, path.constData()), 1);
    EXPECT_EQ(QDir::cleanPath(HelpWindow::instance()->file()),
              QDir::cleanPath(folder.file("other.xml")));
}

TEST_F(HelpViewerTest, UnknownCommandsDoNothing) {
    writeHelp(kBook);
    // Refused quietly, unlike a bad file or an unknown context number: 0 comes back, no window is
    // created and no message appears, although a good help file is present.
    EXPECT_EQ(call(0x0004), 0);
    EXPECT_EQ(HelpWindow::instance(), nullptr);
    EXPECT_TRUE(messages.shown.empty());
}

// One thing that can stand where the help file should be, and words the message must contain. The
// name also serves as the test's name once its blanks and signs are replaced.
struct BadFile {
    const char* name;
    // True puts a directory with the help file's name in its place; bytes is then not looked at.
    bool folder;
    // A null array, QByteArray(), means that no file is written at all, while QByteArray("") is
    // empty but not null and writes a file of no bytes. The cases "missing" and "empty" differ in
    // just this.
    QByteArray bytes;
    const char* reason; // what the message says: the place in the file and why, in its words
};

// Googletest finds this by argument lookup when it prints a parameter. Without it the struct would
// be printed as raw bytes; the name alone is enough to identify a case.
void PrintTo(const BadFile& c, std::ostream* out) {
    *out << c.name;
}

// Writes the byte-order mark in front, which is how a reader can recognise UTF-16 in a text that
// has no XML declaration.
QByteArray utf16(const char* utf8) {
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder(QString::fromUtf8(utf8));
}

// What stands before the body is 30 characters long, 10 for <helpfile>, 14 for the topic tag and 6
// for <body>, so the body begins at column 31. The columns expected below count from there: in
// "a&nbsp;z" the entity is at 32. Changing the wrapper shifts them all.
QByteArray topicWithBody(const QByteArray& body) {
    return "<helpfile><topic id=\"a\"><body>" + body + "</body></topic></helpfile>";
}

class HelpBadFiles : public HelpViewerTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(HelpBadFiles, AreReportedWithTheirPathAndNothingOpens) {
    const BadFile& c = GetParam();
    if (c.folder)
        ASSERT_TRUE(QDir(folder.folder()).mkdir("Hueloom.hlp"));
    else if (!c.bytes.isNull())
        writeHelp(c.bytes);

    EXPECT_EQ(call(platform::HELP_CONTENTS), 0);
    // The second request must fail like the first and speak up again, hence two messages for two
    // calls: a file that was refused once is not passed over in silence.
    EXPECT_EQ(call(platform::HELP_KEY, ""), 0);
    EXPECT_EQ(HelpWindow::instance(), nullptr);
    ASSERT_EQ(messages.shown.size(), 2u);
    const ShownMessage& m = messages.shown[0];
    EXPECT_EQ(m.style, 48);
    EXPECT_EQ(m.title, QStringLiteral("Hueloom"));
    // The message shows the path with the platform's own separators, so the expected one is
    // converted before the search.
    const QString path = QDir::toNativeSeparators(folder.file("Hueloom.hlp"));
    EXPECT_TRUE(m.prompt.contains(path)) << m.prompt.toStdString();
    EXPECT_TRUE(m.prompt.contains(QString::fromUtf8(c.reason))) << m.prompt.toStdString();
    // The XML reader's own words are English; none of them reach the user.
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,} [A-Za-z]{3,}"));
    // The path is taken out of a copy first, since folder names may hold English words. The
    // pattern needs two words of three or more letters with a space between, so tag names, "XML"
    // or "x-no-such" alone do not trip it.
    EXPECT_FALSE(QString(m.prompt).remove(path).contains(english)) << m.prompt.toStdString();
}

// Lines and columns count from 1 and in characters, not bytes: 色 takes three bytes in UTF-8 but
// one column, and a byte-order mark takes none. "garbage" passes its length because a zero byte
// would otherwise end it at once. The large cases are small files with costly content: "repeated
// entity" uses 4,000 characters 100,000 times, 400 million once expanded. The 40 chapters fail on
// the contents' own depth limit, which gives a different message from that for elements.
INSTANTIATE_TEST_SUITE_P(
    Files, HelpBadFiles,
    ::testing::Values(
        BadFile{"missing", false, QByteArray(), "見つかりません"},
        BadFile{"folder", true, QByteArray(), "ではありません"},
        BadFile{"garbage", false, QByteArray("\x00\xff\xfe garbage \x01", 14),
                "（1 行目、2 文字目）。\n\n文字コードに合わない文字があります。"},
        BadFile{"empty", false, QByteArray(""),
                "形式が正しくありません。\n\n要素が 1 つもありません。"},
        BadFile{"only blanks and a comment", false, QByteArray(" \n<!-- x -->\n"),
                "要素が 1 つもありません。"},
        BadFile{"ends in the first tag", false, QByteArray("<helpfile title=\"x\""),
                "（1 行目）。\n\nファイルが途中で終わっています。"},
        BadFile{
            "truncated", false, QByteArray("<helpfile>\n<topic id=\"a\"><body>"),
            "（2 行目）。\n\nファイルが途中で終わっています。要素 <body> が閉じられていません。"},
        BadFile{"text, not XML", false, QByteArray("This is no help file at all."),
                "最初の要素が <helpfile> ではありません。"},
        BadFile{"other root", false, QByteArray("<html><body/></html>"),
                "最初の要素が <helpfile> ではなく <html> です。"},
        BadFile{"no topics", false, QByteArray("<helpfile title=\"x\"><topic/></helpfile>"),
                "トピックがありません"},
        BadFile{"mismatched end tag", false,
                "<helpfile>\n<topic id=\"a\"><body><b>x</i></body></topic></helpfile>",
                "（2 行目、25 文字目）。\n\n終了タグ </i> が、開いている要素 <b> と合いません。"},
        // The character outside the BMP is two code units, the second sixteen before the end.
        BadFile{"mismatched end tag after a character outside the BMP", false,
                topicWithBody("<b>\xF0\x9F\x98\x80xxxxxxxxxxx</i>"),
                "（1 行目、47 文字目）。\n\n終了タグ </i> が、開いている要素 <b> と合いません。"},
        // Lines that end in a carriage return alone, or in both, are counted as the reader counts.
        BadFile{"undeclared entity after lines that end in CR and CR LF", false,
                "<helpfile>\r<topic id=\"a\">\r\n<body>&nbsp;</body></topic></helpfile>",
                "（3 行目、7 文字目）。\n\n実体 &nbsp; は宣言されていません。"},
        BadFile{"control character", false, topicWithBody("a\x01z"),
                "（1 行目、32 文字目）。\n\nXML では使えない文字（U+0001）があります。"},
        BadFile{"control character in an attribute", false,
                "<helpfile title=\"a\x02\"><topic id=\"a\"><body>x</body></topic></helpfile>",
                "（1 行目、19 文字目）。\n\nXML では使えない文字（U+0002）があります。"},
        BadFile{"invalid UTF-8", false,
                "<helpfile><topic id=\"a\">\n<body>色\xC3(</body></topic></helpfile>",
                "（2 行目、8 文字目）。\n\n文字コードに合わない文字があります。"},
        BadFile{"bytes that are no Shift_JIS", false,
                "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<helpfile>\x81\xff</helpfile>",
                "（2 行目、11 文字目）。\n\n文字コードに合わない文字があります。"},
        BadFile{"Shift_JIS cut in a character", false,
                "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<helpfile>\x81",
                "（2 行目、11 文字目）。\n\n文字コードに合わない文字があります。"},
        BadFile{"undeclared entity", false, topicWithBody("a&nbsp;z"),
                "（1 行目、32 文字目）。\n\n実体 &nbsp; は宣言されていません。"},
        BadFile{"undeclared entity after a byte-order mark", false,
                "\xEF\xBB\xBF" + topicWithBody("色&nbsp;z"),
                "（1 行目、32 文字目）。\n\n実体 &nbsp; は宣言されていません。"},
        BadFile{"mismatched end tag in UTF-16", false,
                utf16("<helpfile>\n<topic id=\"a\"><body><b>色</i></body></topic></helpfile>"),
                "（2 行目、25 文字目）。\n\n終了タグ </i> が、開いている要素 <b> と合いません。"},
        BadFile{"ampersand as text", false, topicWithBody("R&D"),
                "（1 行目、32 文字目）。\n\n「&」の後に実体参照が続いていません。"},
        BadFile{"character reference to no character", false, topicWithBody("&#1;"),
                "（1 行目、31 文字目）。\n\n文字参照 &#1; は XML で使える文字を表していません。"},
        BadFile{"character reference without digits", false, topicWithBody("x&#;"),
                "（1 行目、32 文字目）。\n\n文字参照 &#; は XML で使える文字を表していません。"},
        BadFile{"external entity in an attribute", false,
                "<!DOCTYPE helpfile [<!ENTITY f SYSTEM \"f.txt\">]>\n"
                "<helpfile title=\"&f;\"><topic id=\"a\"><body>x</body></topic></helpfile>",
                "（2 行目、18 文字目）。\n\n実体 &f; はここでは展開できません"},
        BadFile{"attribute given twice", false,
                "<helpfile><topic id=\"a\" id=\"b\"><body>x</body></topic></helpfile>",
                "（1 行目、25 文字目）。\n\n属性 id が 1 つの要素に 2 回以上あります。"},
        BadFile{"element in a keyword", false,
                "<helpfile><topic id=\"a\">\n<keyword>a<b>c</b></keyword><body>x</body></topic>"
                "</helpfile>",
                "（2 行目）。\n\n索引語（<keyword>）の中には要素を書けません。"},
        BadFile{"XML declaration of another version", false,
                "<?xml version=\"2.0\"?>" + topicWithBody("x"),
                "（1 行目、1 文字目）。\n\nXML 宣言が正しくありません。"},
        BadFile{"XML declaration not at the start", false, " \n<?xml version=\"1.0\"?><helpfile/>",
                "（2 行目、1 文字目）。\n\nXML 宣言がファイルの先頭にありません。"},
        BadFile{"end of a CDATA section in text", false, topicWithBody("a]]>z"),
                "（1 行目、34 文字目）。\n\nタグや記号の書き方が XML として正しくありません。"},
        // 60,000 chapters inside each other: half a megabyte, far under the size limit.
        BadFile{"deep contents", false,
                "<helpfile><contents>" + QByteArray("<chapter title=\"c\">").repeated(60000) +
                    "<entry topic=\"a\"/>" + QByteArray("</chapter>").repeated(60000) +
                    "</contents><topic id=\"a\"><body>x</body></topic></helpfile>",
                "要素の入れ子が深すぎます"},
        // Chapters as deep as elements may be, deeper than the contents may be.
        BadFile{"contents 40 chapters deep", false,
                "<helpfile><contents>\n" + QByteArray("<chapter title=\"c\">").repeated(40) +
                    "<entry topic=\"a\"/>" + QByteArray("</chapter>").repeated(40) +
                    "</contents><topic id=\"a\"><body>x</body></topic></helpfile>",
                "（2 行目）。\n\n目次の章の入れ子が深すぎます"},
        BadFile{"deep body", false,
                "<helpfile><topic id=\"a\"><body>" + QByteArray("<b>").repeated(200000) +
                    QByteArray("</b>").repeated(200000) + "</body></topic></helpfile>",
                "入れ子が深すぎます"},
        BadFile{"many attributes", false,
                "<helpfile><topic id=\"a\"" + QByteArray(" a=\"1\"").repeated(300000) +
                    "><body>x</body></topic></helpfile>",
                "属性が多すぎます"},
        BadFile{"repeated entity", false,
                "<!DOCTYPE helpfile [<!ENTITY e \"" + QByteArray(4000, 'x') +
                    "\">]><helpfile><topic id=\"a\"><body>" + QByteArray("&e;").repeated(100000) +
                    "</body></topic></helpfile>",
                "展開すると大きすぎます"},
        BadFile{"element in an entity", false,
                "<!DOCTYPE helpfile [<!ENTITY e \"<p" + QByteArray(" a='1'").repeated(120000) +
                    "/>\">]><helpfile><topic id=\"a\"><body>&e;</body></topic></helpfile>",
                "実体の値にタグ"},
        BadFile{"unknown encoding", false,
                "<?xml version=\"1.0\" encoding=\"x-no-such\"?>" + topicWithBody("x"),
                "文字コード x-no-such には対応していません。"}),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        std::string name = info.param.name;
        // Turns "text, not XML" into "text__not_XML". Names must still differ after this. The cast
        // is needed because isalnum is undefined for negative values, which a plain char can hold.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(HelpViewerTest, APipeInPlaceOfTheFileIsReportedWithoutWaiting) {
    PipeTrap trap(folder.file("Hueloom.hlp"));
    EXPECT_EQ(call(platform::HELP_CONTENTS), 0);
    // Opening a pipe for reading normally waits until someone opens it for writing, which would
    // freeze the program. The viewer has to notice what the path is before it opens it in that
    // way.
    EXPECT_FALSE(trap.blocked());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].prompt.contains(QStringLiteral("ではありません")))
        << messages.shown[0].prompt.toStdString();
}

TEST_F(HelpViewerTest, ContentsNestedAsDeepAsAllowedStillOpen) {
    // 31 chapters with an entry inside them make 32 levels, which is still accepted; the bad file
    // with 40 chapters is the matching refusal.
    QByteArray xml = "<helpfile><contents>" + QByteArray("<chapter title=\"c\">").repeated(31) +
                     "<entry topic=\"a\"/>" + QByteArray("</chapter>").repeated(31) +
                     "</contents><topic id=\"a\" title=\"A\"><body>x</body></topic></helpfile>";
    const Parsed r = ParseHelp(xml);
    ASSERT_TRUE(r.book) << r.why();
    const platform::help::ContentsEntry* e = &r.book->contents.at(0);
    int depth = 1;
    // Follows the first child down. The outermost chapter counts as 1 and each of the 31 steps to
    // the entry adds one, so the walk ends at 32 with e on the entry. e points into r.book, which
    // has to stay alive until the last check.
    for (; !e->children.empty(); e = &e->children[0])
        ++depth;
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(e->topic, QStringLiteral("a"));
}

TEST_F(HelpViewerTest, AFileThatCannotBeReadIsReported) {
    writeHelp(kBook);
    QFile::setPermissions(folder.file("Hueloom.hlp"), QFileDevice::Permissions());
    QFile probe(folder.file("Hueloom.hlp"));
    // Some accounts, root for one, can read a file whatever its permissions say. Opening it here
    // finds that out, and the test is skipped because the refusal could not occur.
    if (probe.open(QIODevice::ReadOnly)) GTEST_SKIP() << "running with rights that read any file";
    EXPECT_EQ(call(platform::HELP_CONTENTS), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].prompt.contains(QStringLiteral("読み込めません")));
}

} // namespace

namespace {

TEST(HelpParse, ALineBreakBetweenJapaneseWordsIsNoSpace) {
    // The paragraph breaks once with a line feed and an indent and once with CR LF, each between
    // two Japanese characters, where a space would show as a gap. The break inside <pre> separates
    // two settings lines and has to survive, as does the one between the two elements.
    const QByteArray xml =
        "<helpfile><topic id=\"a\"><body><![CDATA[<p>色です。\n   "
        "次の\r\nとおり</p>\n<pre>SC_001=1\nSC_002=2</pre>]]></body></topic></helpfile>";
    const Parsed r = ParseHelp(xml);
    ASSERT_TRUE(r.book);
    EXPECT_EQ(r.book->topics()[0].body,
              QStringLiteral("<p>色です。次のとおり</p>\n<pre>SC_001=1\nSC_002=2</pre>"));
    // The root element gives neither home nor title, so these are the fallbacks: the id of the
    // file's one topic, and a fixed Japanese title.
    EXPECT_EQ(r.book->home, QStringLiteral("a"));
    EXPECT_EQ(r.book->title, QStringLiteral("ヘルプ"));
}

} // namespace
