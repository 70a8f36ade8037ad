/*
 * Checks how palettes are written to and read from exchange files: GIMP palettes and swatch
 * exchange (ASE) files both ways, CSS as output only. Round trips show that no colour changes, and
 * the write tests compare exact output. The read tests run tables of good and broken files. A read
 * returns either the imported colours or an error; imported() and refusal() each unpack one side
 * of that. ASE input is put together by AseBuilder, which can also build files that contradict
 * themselves.
 */
#include "palette/PaletteExchange.h"
#include "palette/PaletteMessages.h"

#include "support/ColorValues.h"

#include <QList>
#include <bit>
#include <gtest/gtest.h>

namespace {

using exchange::Imported;
using exchange::ReadError;
using exchange::ReadResult;

// Red sits in the lowest byte, the reverse of the written code: rgb(255, 128, 0) is 0x0080FF here
// but "#FF8000" in a file. A swap of red and blue therefore shows in any colour where they differ.
constexpr std::int32_t rgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}

// 500 colours that use every bit of each channel, black and white among them.
std::vector<std::int32_t> fullPalette() {
    std::vector<std::int32_t> colors;
    // A fixed start gives the same colours on every run. The type is unsigned because the
    // multiplication overflows, which wraps for unsigned numbers and is undefined for signed ones.
    std::uint32_t state = 12345;
    for (int i = 0; i < 500; ++i) {
        state = state * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after a few rounds, so four are dropped. The
        // mask leaves 24 bits, one byte for each channel.
        colors.push_back(std::int32_t((state >> 4) & 0xFFFFFF));
    }
    // Known values at both ends and single steps away from black show a shifted list or a channel
    // that is off by one.
    colors[0] = 0;
    colors[1] = 0xFFFFFF;
    colors[2] = rgb(1, 0, 0);
    colors[499] = rgb(0, 0, 254);
    return colors;
}

Imported imported(const ReadResult& result) {
    if (const ReadError* e = std::get_if<ReadError>(&result)) {
        // Marks the test as failed but does not stop it; the caller goes on with an empty result.
        // A test that then indexes the colours must first assert how many there are.
        ADD_FAILURE() << "refused: " << palettemessages::ReadErrorText(*e).toStdString();
        return {};
    }
    return std::get<Imported>(result);
}

// The refusal as the window says it, from the reason the reader returns.
QString refusal(const ReadResult& result) {
    // Empty when the file was accepted. The tests for broken files rely on that: an accepted file
    // fails them, because its empty text contains no reason.
    const ReadError* e = std::get_if<ReadError>(&result);
    return e ? palettemessages::ReadErrorText(*e) : QString();
}

// --------------------------------------------------------------------------------------------

TEST(PaletteExchangeRoundTrip, EveryFormatGivesBackThe500Colours) {
    const std::vector<std::int32_t> colors = fullPalette();
    const Imported gpl = imported(
        exchange::ReadGpl(exchange::WriteGpl(colorsOf(colors), QStringLiteral("palette 1"))));
    EXPECT_EQ(valuesOf(gpl.colors), colors);
    const Imported ase = imported(
        exchange::ReadAse(exchange::WriteAse(colorsOf(colors), QStringLiteral("palette 1"))));
    // ASE stores channels as floats from 0 to 1, so this also shows that all 256 steps survive the
    // division by 255 and the rounding back. The colours are RGB already, hence none counts as
    // converted.
    EXPECT_EQ(valuesOf(ase.colors), colors);
    EXPECT_EQ(ase.converted, 0);
}

TEST(PaletteExchangeWrite, GplHasTheHeaderTenColumnsAndTheCodeAsName) {
    // The line break in the name must become a space, or "colours" would stand as a header line of
    // its own. Channels are padded to three characters, and the name after the tab is the
    // upper-case code.
    const QByteArray out = exchange::WriteGpl(colorsOf({rgb(255, 128, 0), 0, rgb(1, 2, 3)}),
                                              QStringLiteral("my\ncolours"));
    EXPECT_EQ(out, QByteArray("GIMP Palette\n"
                              "Name: my colours\n"
                              "Columns: 10\n"
                              "#\n"
                              "255 128   0\t#FF8000\n"
                              "  0   0   0\t#000000\n"
                              "  1   2   3\t#010203\n"));
}

TEST(PaletteExchangeWrite, CssNumbersEveryCellInsideRoot) {
    std::vector<std::int32_t> colors(500, 0xFFFFFF);
    // The two set colours have different red and blue, and some channels below 0x10, so swapped
    // channels and a missing leading zero both show.
    colors[0] = rgb(0xFF, 0x00, 0x33);
    colors[499] = rgb(0x0a, 0xb0, 0x0c);
    const QList<QByteArray> lines = exchange::WriteCss(colorsOf(colors)).split('\n');
    ASSERT_EQ(lines.size(),
              503); // :root {, 500 properties, }, and the empty rest after the last newline
    EXPECT_EQ(lines[0], ":root {");
    EXPECT_EQ(lines[1], "  --hueloom-001: #ff0033;");
    EXPECT_EQ(lines[2], "  --hueloom-002: #ffffff;");
    EXPECT_EQ(lines[500], "  --hueloom-500: #0ab00c;");
    EXPECT_EQ(lines[501], "}");
    EXPECT_EQ(lines[502], "");
}

TEST(PaletteExchangeWrite, AseIsOneNamedGroupOfRgbEntries) {
    const QByteArray out = exchange::WriteAse(colorsOf({rgb(255, 0, 51)}), QStringLiteral("P"));
    // Numbers are big-endian. A block length leaves out the block's own type and length: 6 for the
    // group is a two-byte count and two characters. The entry's 0x24 is 36: 2 for the count, 16
    // for "#FF0033" with its closing zero, 4 for the model, 12 for three floats and 2 for the
    // type.
    const QByteArray expected =
        QByteArray::fromHex("41534546"
                            "00010000"
                            "00000003" // ASEF 1.0, three blocks
                            "c001"
                            "00000006"
                            "0002"
                            "0050"
                            "0000" // group "P"
                            "0001"
                            "00000024"
                            "0008"
                            "00230046004600300030003300330000" // entry "#FF0033"
                            "52474220"
                            "3f800000"
                            "00000000"
                            "3e4ccccd"
                            "0002" // RGB 1, 0, 0.2, normal
                            "c002"
                            "00000000"); // group end
    // Compared as hex text, so a failure prints readable digits.
    EXPECT_EQ(out.toHex().toStdString(), expected.toHex().toStdString());
}

// --------------------------------------------------------------------------------------------
// GIMP palettes as GIMP, Inkscape and others write them

struct GplCase {
    const char* what;
    // A plain C string, so it ends at the first NUL; input with NUL bytes inside needs the
    // QByteArray of BadCase.
    const char* text;
    std::vector<std::int32_t> colors;
};

class GplFiles : public ::testing::TestWithParam<GplCase> {};

// Compares the whole list, so a header, comment or blank line taken for a colour fails as surely
// as a lost one.
TEST_P(GplFiles, ReadAsWritten) {
    const Imported palette = imported(exchange::ReadGpl(QByteArray(GetParam().text)));
    EXPECT_EQ(valuesOf(palette.colors), GetParam().colors);
}

// The good files vary line ends, spacing and names. A "#" starts a comment only at the beginning
// of a line, after blanks or not; in "255 0 0 Red # not a comment" it belongs to the name. The
// cases are called by number because test names may not contain the spaces of the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Gpl, GplFiles,
    ::testing::Values(
        GplCase{"gimp",
                "GIMP Palette\nName: Web\nColumns: 16\n#\n  0   0   0\tUntitled\n 51 102 "
                "153\tSteel blue\n"
                "255 255 255\t\n",
                {0, rgb(51, 102, 153), rgb(255, 255, 255)}},
        GplCase{"inkscape",
                "GIMP Palette\nName: Inkscape default\nColumns: 3\n# generated by a script\n"
                "  0   0   0  Black (#000000)\n 26  26  26  90% Gray (#1A1A1A)\n"
                "128   0   0  Maroon (#800000)\n",
                {0, rgb(26, 26, 26), rgb(128, 0, 0)}},
        GplCase{"old format without a name line",
                "GIMP Palette\n1 2 3\n4 5 6 six\n",
                {rgb(1, 2, 3), rgb(4, 5, 6)}},
        GplCase{"names missing, no final newline",
                "GIMP Palette\nName: x\n10 20 30\n40 50 60",
                {rgb(10, 20, 30), rgb(40, 50, 60)}},
        GplCase{"windows line ends and a byte-order mark",
                "\xEF\xBB\xBFGIMP Palette\r\nName: x\r\n7 8 9\tseven\r\n",
                {rgb(7, 8, 9)}},
        GplCase{
            "old Mac line ends", "GIMP Palette\r1 2 3 a\r4 5 6 b\r", {rgb(1, 2, 3), rgb(4, 5, 6)}},
        GplCase{"line ends mixed, blank lines of each",
                "GIMP Palette\r\n\r\r\n\n1 2 3\r\r4 5 6\n\n\r7 8 9",
                {rgb(1, 2, 3), rgb(4, 5, 6), rgb(7, 8, 9)}},
        GplCase{"comments, blank lines and tabs between the values",
                "GIMP Palette\n# a comment\n\n   \n\t1\t2\t3\n  # indented comment\n255 0 0 Red # "
                "not a comment\n",
                {rgb(1, 2, 3), rgb(255, 0, 0)}},
        GplCase{"names in UTF-8 with colons",
                "GIMP Palette\nName: 和色\n200 100 50 朱色: 濃い\n",
                {rgb(200, 100, 50)}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(PaletteExchangeRead, ColoursAfterThe500thAreCounted) {
    QByteArray text("GIMP Palette\n");
    // Red counts up and wraps at 256, so the colour at index 499 is 243 while the last one written
    // is 7. That tells keeping the first 500 from keeping the last 500.
    for (int i = 0; i < 520; ++i)
        text += QByteArray::number(i % 256) + " 0 0\n";
    const Imported palette = imported(exchange::ReadGpl(text));
    ASSERT_EQ(palette.colors.size(), 500u);
    EXPECT_EQ(palette.colors[499].value(), rgb(499 % 256, 0, 0));
    EXPECT_EQ(palette.beyondLimit, 20);
}

struct BadCase {
    const char* what;
    // Bytes with their own length, so a case can be empty or contain NULs.
    QByteArray bytes;
    const char16_t* reason; // a part of the message that says what is wrong
};

class BadGplFiles : public ::testing::TestWithParam<BadCase> {};

// Looks for a part of the message only, so the wording around it may change while the cause and
// the line or block number stay fixed.
TEST_P(BadGplFiles, RefusedWithTheReason) {
    const QString reason = refusal(exchange::ReadGpl(GetParam().bytes));
    EXPECT_TRUE(reason.contains(QString::fromUtf16(GetParam().reason)))
        << GetParam().what << ": " << reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Gpl, BadGplFiles,
    ::testing::Values(
        BadCase{"empty", QByteArray(), u"空です"},
        BadCase{"header cut short", "GIMP Pal", u"1 行目"},
        BadCase{"a picture", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"),
                u"GIMP パレットではありません"},
        BadCase{"header only", "GIMP Palette\nName: nothing\nColumns: 4\n# none\n", u"色が 1 つも"},
        BadCase{"line cut after two values", "GIMP Palette\n1 2 3\n4 5",
                u"3 行目を色として読めません"},
        BadCase{"value above 255", "GIMP Palette\n1 2 3\n\n256 0 0 x\n",
                u"4 行目の色の値が 0 から 255"},
        BadCase{"line counted at CR line ends", "GIMP Palette\r1 2 3\r\r256 0 0\r",
                u"4 行目の色の値"},
        BadCase{"CRLF counted as one line end", "GIMP Palette\r\n1 2 3\r\nx\r\n",
                u"3 行目を色として"},
        BadCase{"negative value", "GIMP Palette\n0 -1 0\n", u"2 行目の色の値"},
        BadCase{"huge value", "GIMP Palette\n0 0 99999999999999999999999\n", u"2 行目の色の値"},
        BadCase{"not a number", "GIMP Palette\n12x 0 0\n", u"2 行目を色として"},
        BadCase{"fraction", "GIMP Palette\n0.5 0 0\n", u"2 行目を色として"},
        BadCase{"NUL bytes", QByteArray("GIMP Palette\n\0\0\0", 16), u"2 行目を色として"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// --------------------------------------------------------------------------------------------
// Swatch exchange files, assembled block by block as the swatch programs write them

class AseBuilder {
public:
    // Each call appends one block and returns the builder, so a file reads as a chain. Nothing
    // checks that groups are closed or nested properly.
    AseBuilder& groupStart(const QString& name) { return block(0xC001, nameField(name)); }
    AseBuilder& groupEnd() { return block(0xC002, QByteArray()); }
    // The model is exactly four characters, padded with a space as in "RGB ". The number of values
    // is not checked against it; each test passes what its model calls for.
    AseBuilder& entry(const QString& name, const char model[5], std::initializer_list<float> values,
                      std::uint16_t type = 2) {
        QByteArray data = nameField(name);
        data.append(model, 4);
        // The bits of each float go out as a big-endian integer: 1.0 becomes 3f800000.
        for (float v : values)
            be32(data, std::bit_cast<std::uint32_t>(v));
        be16(data, type);
        return block(0x0001, data);
    }
    // Takes the data as it is, with a true length and count around it. A test can so put broken
    // content into a sound block and check that the fault is found inside.
    AseBuilder& block(std::uint16_t type, const QByteArray& data) {
        be16(m_blocks, type);
        be32(m_blocks, std::uint32_t(data.size()));
        m_blocks += data;
        ++m_count;
        return *this;
    }
    // The default stands for the real number of blocks. Another number makes the header disagree
    // with the content: bytes(5) after one entry declares four blocks that do not exist.
    QByteArray bytes(std::uint32_t declaredCount = 0xFFFFFFFF) const {
        // The length is given because the literal contains NULs, which would cut it off after
        // "ASEF".
        QByteArray out("ASEF\x00\x01\x00\x00", 8);
        be32(out, declaredCount == 0xFFFFFFFF ? m_count : declaredCount);
        return out + m_blocks;
    }

private:
    // High byte first; the second conversion keeps the low eight bits. 0xC001 is written as C0 01.
    static void be16(QByteArray& out, std::uint16_t v) {
        out.append(char(v >> 8));
        out.append(char(v));
    }
    static void be32(QByteArray& out, std::uint32_t v) {
        be16(out, std::uint16_t(v >> 16));
        be16(out, std::uint16_t(v));
    }
    static QByteArray nameField(const QString& name) {
        QByteArray out;
        // The count includes the closing zero: "P" gives 0002 0050 0000, and an empty name 0001
        // 0000. Size and loop both go by UTF-16 units, so they agree for characters that take two.
        be16(out, std::uint16_t(name.size() + 1));
        for (QChar c : name)
            be16(out, c.unicode());
        be16(out, 0);
        return out;
    }
    // Blocks without the file header, which bytes() puts in front once the count is known.
    QByteArray m_blocks;
    std::uint32_t m_count = 0;
};

// Groups, colours outside any group, and every colour model.
QByteArray mixedSwatches() {
    // Nine entries and four group blocks, 13 in all. The lightness of a LAB entry runs from 0 to 1
    // while the other two values keep their usual scale, so white is 1, 0, 0.
    return AseBuilder()
        .entry(QStringLiteral("loose"), "RGB ", {1.0f, 0.5f, 0.0f})
        .groupStart(QStringLiteral("Brand colours"))
        .entry(QStringLiteral("red ink"), "CMYK", {0.0f, 1.0f, 1.0f, 0.0f}, 0)
        .entry(QStringLiteral("half black"), "CMYK", {0.0f, 0.0f, 0.0f, 0.5f}, 1)
        .entry(QStringLiteral("Gray 20"), "Gray", {0.2f})
        .entry(QStringLiteral("lab red"), "LAB ", {0.5429f, 80.80f, 69.89f})
        .entry(QStringLiteral("lab white"), "LAB ", {1.0f, 0.0f, 0.0f})
        .entry(QStringLiteral("lab blue"), "LAB ", {0.2957f, 68.30f, -112.03f})
        .entry(QStringLiteral("odd model"), "XYZ ", {0.1f, 0.2f, 0.3f})
        .groupEnd()
        .groupStart(QString())
        .entry(QString(), "RGB ", {0.0f, 0.0f, 1.0f})
        .groupEnd()
        .bytes();
}

TEST(PaletteExchangeRead, AseGroupsAndOtherColourModels) {
    const Imported palette = imported(exchange::ReadAse(mixedSwatches()));
    // Eight of nine, as the XYZ entry is left out. Order follows the file and groups leave no gap,
    // so the blue of the unnamed group comes last.
    ASSERT_EQ(palette.colors.size(), 8u);
    // 0.5 of 255 is 127.5, which rounds to the even 128.
    EXPECT_EQ(palette.colors[0].value(), rgb(255, 128, 0));
    // CMYK without cyan or black leaves red full, and full magenta and yellow take away green and
    // blue. Half black alone gives 127.5 in each channel, hence 128, and a gray of 0.2 gives 51.
    EXPECT_EQ(palette.colors[1].value(), rgb(255, 0, 0));
    EXPECT_EQ(palette.colors[2].value(), rgb(128, 128, 128));
    EXPECT_EQ(palette.colors[3].value(), rgb(51, 51, 51));
    // Lab values of sRGB red, white and blue under a D50 white; a unit off is within the
    // precision of the published figures.
    const auto near = [](std::int32_t got, int r, int g, int b) {
        // Takes the channels apart from the lowest byte up, as rgb() packs them, and allows each
        // to be one off.
        return std::abs((got & 255) - r) <= 1 && std::abs(((got >> 8) & 255) - g) <= 1 &&
               std::abs(((got >> 16) & 255) - b) <= 1;
    };
    EXPECT_TRUE(near(palette.colors[4].value(), 255, 0, 0))
        << std::hex << palette.colors[4].value();
    EXPECT_TRUE(near(palette.colors[5].value(), 255, 255, 255))
        << std::hex << palette.colors[5].value();
    EXPECT_TRUE(near(palette.colors[6].value(), 0, 0, 255))
        << std::hex << palette.colors[6].value();
    EXPECT_EQ(palette.colors[7].value(), rgb(0, 0, 255));
    // Two CMYK, one gray and three LAB colours were converted. The skipped entry counts separately
    // and not among these.
    EXPECT_EQ(palette.converted, 6);
    EXPECT_EQ(palette.skipped, 1);
}

TEST(PaletteExchangeRead, AseOutOfRangeAndNanValuesGoToTheEnds) {
    // NaN compares false with everything, so a plain range check can let it through, and turning
    // it or a huge float into an integer is undefined. The expected results are 0 for -3 and NaN,
    // and 255 for 7 and 1e30.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Imported palette =
        imported(exchange::ReadAse(AseBuilder()
                                       .entry(QStringLiteral("x"), "RGB ", {-3.0f, 7.0f, nan})
                                       .entry(QStringLiteral("y"), "Gray", {1e30f})
                                       .bytes()));
    EXPECT_EQ(valuesOf(palette.colors),
              (std::vector<std::int32_t>{rgb(0, 255, 0), rgb(255, 255, 255)}));
}

TEST(PaletteExchangeRead, AseEveryShortenedFileIsRefused) {
    const QByteArray whole = mixedSwatches();
    // Tries every length from 0 up to one byte short. A cut exactly between two blocks must be
    // refused too: the header still declares 13 blocks and fewer are there.
    for (qsizetype size = 0; size < whole.size(); ++size)
        EXPECT_FALSE(refusal(exchange::ReadAse(whole.first(size))).isEmpty()) << size << " bytes";
}

class BadAseFiles : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadAseFiles, RefusedWithTheReason) {
    const QString reason = refusal(exchange::ReadAse(GetParam().bytes));
    EXPECT_TRUE(reason.contains(QString::fromUtf16(GetParam().reason)))
        << GetParam().what << ": " << reason.toStdString();
}

// Takes its own copy, so the caller's file is unchanged. The version follows the four letters as
// two 16-bit numbers, which makes byte 5 the low byte of the first; setting it to 2 is told as
// 2.0.
QByteArray withVersion(QByteArray file, char major) {
    file[5] = major;
    return file;
}

// Block numbers in the messages count from 1, and so do byte positions: the header takes 12 bytes,
// so the first block starts at byte 13. A length that runs past the file is told as ending inside
// the block; content that does not fit its own block is told as damaged. The ffffffff row matters
// because such a length added to a 32-bit position would wrap round and seem to fit. The two-value
// RGB entry stops before its third value and its type.
INSTANTIATE_TEST_SUITE_P(
    Ase, BadAseFiles,
    ::testing::Values(
        BadCase{"a GIMP palette", "GIMP Palette\n0 0 0\n", u"先頭が「ASEF」ではありません"},
        BadCase{"header only", QByteArray("ASEF\0\1\0", 7), u"見出しの途中"},
        BadCase{"another version", withVersion(mixedSwatches(), 2), u"版 2.0"},
        BadCase{"no blocks", AseBuilder().bytes(), u"色が 1 つも"},
        BadCase{"groups without colours",
                AseBuilder().groupStart(QStringLiteral("g")).groupEnd().bytes(), u"色が 1 つも"},
        BadCase{"only an unknown model",
                AseBuilder().entry(QStringLiteral("x"), "HSB ", {1, 1, 1}).bytes(), u"色が 1 つも"},
        BadCase{"more blocks declared than there are",
                AseBuilder().entry(QStringLiteral("x"), "RGB ", {1, 1, 1}).bytes(5),
                u"2 個目のブロックの途中"},
        BadCase{"a block longer than the file",
                QByteArray::fromHex("41534546000100000000000100010000006400000000"),
                u"1 個目のブロックの途中"},
        BadCase{"an entry whose name runs past its block",
                AseBuilder().block(0x0001, QByteArray::fromHex("7fff00410000")).bytes(),
                u"1 個目のブロック（13 バイト目から）が壊れています"},
        BadCase{"an RGB entry with two values",
                AseBuilder()
                    .block(0x0001, QByteArray::fromHex("0001000052474220"
                                                       "3f800000"
                                                       "3f800000"))
                    .bytes(),
                u"壊れています"},
        BadCase{"a block length of four gigabytes",
                QByteArray::fromHex("41534546000100000000000100"
                                    "01ffffffff00000000"),
                u"1 個目のブロックの途中"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
