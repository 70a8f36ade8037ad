// Help files made to cost far more than their size: nesting, attributes and entity references.
// Each is read in a child process with a limit on its time and memory, so that a crash, a hang or
// an allocation beyond the limit fails the case instead of the test program.
#include "BoundedChild.h"
#include "platform/help/HelpBook.h"
#include "support/HelpParse.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringEncoder>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kSeconds = 5;
constexpr long kMemoryMiB = 256;

// Puts markup into a help file with one topic. The doctype comes first because XML allows it only
// before the root element, and the body goes in unescaped, so callers can pass tags and
// references.
QByteArray topicWithBody(const QByteArray& body, const QByteArray& doctype = {}) {
    return doctype + "<helpfile><topic id=\"a\" title=\"A\"><body>" + body +
           "</body></topic></helpfile>";
}

QByteArray entity(const char* name, const QByteArray& value) {
    return "<!ENTITY " + QByteArray(name) + " \"" + value + "\">";
}

QByteArray doctype(const QByteArray& declarations) {
    return "<!DOCTYPE helpfile [" + declarations + "]>";
}

// Numbers the names, a0, a1 and so on, because XML forbids the same attribute twice on one
// element: a repeated name would be an error of its own, whatever the count. The leading space
// lets the result follow an element name or another attribute.
QByteArray manyAttributes(int count) {
    QByteArray attributes;
    for (int i = 0; i < count; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"1\"";
    return attributes;
}

QByteArray utf16(const QByteArray& utf8) {
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder(QString::fromUtf8(utf8));
}

// One input that has to be refused. The name becomes part of the test's name, so it must be unique
// here and hold only letters, digits and underscores.
struct Hostile {
    const char* name;
    std::function<QByteArray()> make; // made in the child: the file's own size counts too
    const char* reason;               // a word of the message; null: any refusal
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failure would print raw bytes.
void PrintTo(const Hostile& c, std::ostream* out) {
    *out << c.name;
}

class HostileHelpFiles : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileHelpFiles, AreRefusedQuicklyWithinBoundedMemory) {
    const Hostile& c = GetParam();
    const ChildOutcome outcome = RunBounded(
        [&]() -> std::string {
            const Parsed r = ParseHelp(c.make());
            if (r.book) return "read as a help file";
            if (c.reason && !r.message().contains(QString::fromUtf8(c.reason)))
                return "message: " + r.why();
            // The XML reader's English never reaches the message.
            static const QRegularExpression english(QStringLiteral("[A-Za-z]{3,} [A-Za-z]{3,}"));
            if (r.message().contains(english)) return "English in the message: " + r.why();
            return {};
        },
        kSeconds, kMemoryMiB);
    EXPECT_TRUE(outcome.passed) << outcome.description;
}

const QByteArray kLong = QByteArray(4000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, HostileHelpFiles,
    ::testing::Values(
        Hostile{"200000_nested_elements_in_a_body",
                [] {
                    return topicWithBody(QByteArray("<b>").repeated(200000) + "x" +
                                         QByteArray("</b>").repeated(200000));
                },
                "入れ子が深すぎます"},
        Hostile{
            "50000_levels_left_open",
            [] { return "<helpfile><topic id=\"a\"><body>" + QByteArray("<i>").repeated(50000); },
            "入れ子が深すぎます"},
        Hostile{"200000_nested_elements_in_UTF_16",
                [] {
                    return utf16(topicWithBody(QByteArray("<b>").repeated(200000) +
                                               QByteArray("</b>").repeated(200000)));
                },
                "入れ子が深すぎます"},
        Hostile{"300000_attributes_on_a_topic",
                [] {
                    return "<helpfile><topic id=\"a\"" + manyAttributes(300000) +
                           "><body>x</body></topic></helpfile>";
                },
                "属性が多すぎます"},
        Hostile{"40000_attributes_on_an_element_in_a_body",
                [] { return topicWithBody("<p" + manyAttributes(40000) + "/>"); },
                "属性が多すぎます"},
        Hostile{"an_entity_of_4000_characters_used_100000_times",
                [] {
                    return topicWithBody(QByteArray("&e;").repeated(100000),
                                         doctype(entity("e", kLong)));
                },
                "展開すると大きすぎます"},
        Hostile{"the_same_used_1000000_times",
                [] {
                    return topicWithBody(QByteArray("&e;").repeated(1000000),
                                         doctype(entity("e", kLong)));
                },
                "展開すると大きすぎます"},
        Hostile{"the_same_in_an_attribute_value",
                [] {
                    return doctype(entity("e", kLong)) + "<helpfile><topic id=\"a\" title=\"" +
                           QByteArray("&e;").repeated(100000) +
                           "\"><body>x</body></topic></helpfile>";
                },
                "展開すると大きすぎます"},
        Hostile{"references_made_by_character_references",
                [] {
                    return topicWithBody(
                        QByteArray("&b;").repeated(10),
                        doctype(entity("a", kLong) +
                                entity("b", QByteArray("&#38;a;").repeated(1000))));
                },
                "展開すると大きすぎます"},
        Hostile{"nested_entities_a_billion_characters_long",
                [] {
                    QByteArray declarations = entity("l0", "lol");
                    for (int i = 1; i <= 9; ++i)
                        declarations +=
                            entity(("l" + QByteArray::number(i)).constData(),
                                   ("&l" + QByteArray::number(i - 1) + ";").repeated(10));
                    return topicWithBody("&l9;", doctype(declarations));
                },
                nullptr},
        Hostile{
            "an_entity_that_names_itself",
            [] { return topicWithBody("&a;", doctype(entity("a", "x&b;") + entity("b", "&a;"))); },
            nullptr},
        Hostile{"an_entity_of_one_element_with_120000_attributes_used_once",
                [] {
                    return topicWithBody(
                        "&e;", doctype(entity(
                                   "e", "<p" + manyAttributes(120000).replace('"', '\'') + "/>")));
                },
                "実体の値にタグ"},
        Hostile{"elements_in_an_entity_through_a_character_reference",
                [] {
                    return topicWithBody(QByteArray("&e;").repeated(1000),
                                         doctype(entity("e", QByteArray("&#60;b>").repeated(100))));
                },
                "実体の値にタグ"},
        Hostile{"attribute_defaults_for_every_element",
                [] {
                    return topicWithBody(
                        QByteArray("<b/>").repeated(100000),
                        doctype("<!ATTLIST b" + QByteArray(" d CDATA 'x'").repeated(3000) + ">"));
                },
                "属性リスト"},
        Hostile{"parameter_entities_that_declare_entities",
                [] {
                    return topicWithBody(
                        QByteArray("&e;").repeated(100000),
                        doctype("<!ENTITY % p \"<!ENTITY e '" + kLong + "'>\"> %p;"));
                },
                "パラメーター実体"}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

// What a help file may do within the limits still reads as before.
TEST(HelpFileLimits, NestingAttributesAndEntitiesWithinTheLimitsRead) {
    const QByteArray doctypeWithEntities =
        doctype(entity("app", "Hueloom") + entity("both", "&app; &#38;amp; &app;") +
                entity("tag", "&#38;lt;b&#38;#62;") +
                "<!ENTITY pw SYSTEM \"file:///etc/passwd\"><!-- <!ATTLIST b x CDATA 'y'> %p; -->");
    const QByteArray xml =
        doctypeWithEntities + "<helpfile><topic id=\"a\" title=\"&app; の概要\"" +
        manyAttributes(200) + "><body>" + QByteArray("<b>").repeated(60) + "&both;" +
        QByteArray("</b>").repeated(60) + "a<b>b<i>c</i></b>d&pw;&tag;</body></topic></helpfile>";
    const Parsed r = ParseHelp(xml);
    ASSERT_TRUE(r.book) << r.why();
    const platform::help::Topic& t = r.book->topics().at(0);
    EXPECT_EQ(t.title, QStringLiteral("Hueloom の概要"));
    // The text of the elements inside the body, in order; the external entity is never read, and
    // an entity may still hold the character "<" as text.
    EXPECT_EQ(t.body, QStringLiteral("Hueloom & Hueloomabcd<b>"));
}

// The reader once took 13 s over this file of 1.3 MB, comparing the attributes pair by pair as it
// expanded the reference.
TEST(HelpFileLimits, AnEntityOfManyAttributesIsRefusedAtOnce) {
    const QByteArray xml = topicWithBody(
        "&e;", doctype(entity("e", "<p" + manyAttributes(120000).replace('"', '\'') + "/>")));
    QElapsedTimer timer;
    timer.start();
    const Parsed r = ParseHelp(xml);
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(r.book);
    EXPECT_TRUE(r.message().contains(QStringLiteral("実体の値にタグ"))) << r.why();
}

TEST(HelpFileLimits, TheEncodingTheFileDeclaresIsRead) {
    const QString body = QStringLiteral("色の説明");
    QStringEncoder sjis("Shift_JIS");
    ASSERT_TRUE(sjis.isValid());
    // The markup is ASCII and its characters have the same bytes in Shift_JIS, so only the body
    // text needs encoding.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n" +
                           topicWithBody(sjis(body) + QByteArray("<b>").repeated(70) +
                                         QByteArray("</b>").repeated(70));
    // 70 levels in the body are refused where the test above reads 60, so the depth limit lies
    // between them, and it holds for a declared encoding too.
    const Parsed deep = ParseHelp(xml);
    EXPECT_FALSE(deep.book);
    EXPECT_TRUE(deep.message().contains(QStringLiteral("入れ子が深すぎます"))) << deep.why();

    const Parsed r =
        ParseHelp("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n" + topicWithBody(sjis(body)));
    ASSERT_TRUE(r.book) << r.why();
    EXPECT_EQ(r.book->topics().at(0).body, body);
    // Makes sure the helper writes the byte-order mark, since the next file declares no encoding
    // and only the mark tells that it is UTF-16.
    EXPECT_EQ(utf16(topicWithBody("x")).left(2), QByteArray("\xFF\xFE"));
    const Parsed wide = ParseHelp(utf16(topicWithBody(body.toUtf8())));
    ASSERT_TRUE(wide.book) << wide.why();
    EXPECT_EQ(wide.book->topics().at(0).body, body);

    const Parsed unknown =
        ParseHelp("<?xml version=\"1.0\" encoding=\"no-such-code\"?>" + topicWithBody("x"));
    EXPECT_FALSE(unknown.book);
    EXPECT_TRUE(unknown.message().contains(QStringLiteral("no-such-code"))) << unknown.why();
}

} // namespace
