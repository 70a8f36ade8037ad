// The program's own help file: it reads, every link and picture leads somewhere, and the index
// knows the words a user looks for.
#include "platform/help/HelpBook.h"
#include "support/HelpParse.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The folder macro is a string literal joined to the rest at compile time, so the tests read the
// XML in the source tree whatever the working directory is.
QString sourcePath() {
    return QStringLiteral(HUELOOM_SOURCE_DIR "/resources/help/Hueloom.xml");
}

// The book is read and parsed again for each test. A failed ASSERT in SetUp keeps GoogleTest from
// running the test body, which is why the tests use book without checking it for null.
class HelpFile : public ::testing::Test {
protected:
    void SetUp() override {
        const QString path = sourcePath();
        const platform::help::ReadResult read = platform::help::read(path);
        ASSERT_FALSE(read.error) << int(read.error.reason);
        Parsed loaded = ParseHelp(read.data);
        ASSERT_TRUE(loaded.book) << loaded.why();
        // The book is moved out because the parse result is local to SetUp; the fixture owns it
        // from here on.
        book = std::move(loaded.book);
    }
    std::unique_ptr<platform::help::Book> book;
};

// Walks the contents tree depth first. An entry without a topic adds nothing itself, but its
// children are still visited; a topic listed twice is kept once.
void collect(const std::vector<platform::help::ContentsEntry>& entries, QSet<QString>& into) {
    for (const auto& e : entries) {
        if (!e.topic.isEmpty()) into.insert(e.topic);
        collect(e.children, into);
    }
}

TEST_F(HelpFile, EveryTopicIsListedHasContentAndItsLinksAndPicturesExist) {
    QSet<QString> listed;
    collect(book->contents, listed);
    QSet<int> contexts;
    // The class [^"]* ends the capture at the closing quote, so several links in one body give
    // separate matches. Only attributes in double quotes are found.
    const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    const QRegularExpression src(QStringLiteral("src=\"([^\"]*)\""));
    for (const auto& t : book->topics()) {
        SCOPED_TRACE(t.id.toStdString());
        EXPECT_TRUE(listed.contains(t.id)) << "not in the contents";
        // The length is that of the raw body, so any markup in it counts towards the 40
        // characters.
        EXPECT_GT(t.body.trimmed().size(), 40);
        EXPECT_NE(t.context, 0);
        // Each number is looked up before it is inserted: if two topics both had 3, the first
        // would pass and the second would fail.
        EXPECT_FALSE(contexts.contains(t.context)) << "context number used twice";
        contexts.insert(t.context);
        for (auto m = href.globalMatch(t.body); m.hasNext();) {
            // Only the part before # is looked up: "intro#top" gives "intro". The place within the
            // topic is not checked, and every target, whatever its form, has to be a topic of this
            // book.
            const QString target = m.next().captured(1).section(u'#', 0, 0);
            EXPECT_NE(book->topic(target), nullptr) << "link to " << target.toStdString();
        }
        for (auto m = src.globalMatch(t.body); m.hasNext();) {
            const QString url = m.next().captured(1);
            // The cut below relies on this prefix, so a picture address of another kind ends the
            // whole test here.
            ASSERT_TRUE(url.startsWith(QStringLiteral("qrc:/"))) << url.toStdString();
            // QFile knows resources by a leading ":/", so the three letters "qrc" are dropped:
            // "qrc:/a.png" becomes ":/a.png".
            EXPECT_TRUE(QFile::exists(url.mid(3))) << url.toStdString();
        }
    }
    EXPECT_EQ(book->home, QStringLiteral("intro"));
}

TEST_F(HelpFile, TheIndexKnowsEveryFeatureAndShortcut) {
    QSet<QString> words;
    for (const auto& k : book->keywords)
        words.insert(k.text);
    // Each word must match the text of an index entry exactly, case included; being part of a
    // longer entry is not enough. Entries beyond this list do no harm, and a failure names the
    // missing word while the loop goes on.
    for (const char* w : {"HTML コード",
                          "VB コード",
                          "スクロール バー",
                          "Red",
                          "Green",
                          "Blue",
                          "ダブルクリック",
                          "パレット",
                          "ブロック",
                          "セルの選択",
                          "カラー選択ダイアログ",
                          "切り取り",
                          "コピー",
                          "貼り付け",
                          "削除",
                          "パレット ファイル",
                          ".hlm",
                          "開く",
                          "保存",
                          "名前をつけて保存",
                          "保存しますか",
                          "スポイト",
                          "拡大鏡",
                          "Ctrl+O",
                          "Ctrl+S",
                          "Ctrl+Q",
                          "Ctrl+X",
                          "Ctrl+C",
                          "Ctrl+V",
                          "Del キー",
                          "Ctrl+P",
                          "Ctrl+T",
                          "設定ファイル",
                          "hueloom.ini",
                          "バージョン情報",
                          "インポート",
                          "エクスポート",
                          ".gpl",
                          ".ase",
                          ".css",
                          "元に戻す",
                          "やり直し",
                          "Ctrl+Z",
                          "Ctrl+Y",
                          "ドラッグ アンド ドロップ",
                          "ドロップ"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(w))) << w;
}

} // namespace
