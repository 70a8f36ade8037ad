/*
 * Feeds argument lists to ParseCommandLine and checks the CommandLine that comes back. A table of
 * cases covers the mode and the fields that matter in that mode, a second test compares error
 * messages word for word, and a third checks which arguments WithoutQtOptions leaves. The last
 * expectation chains the two functions, filtering first and parsing second, because the order
 * decides which error is told.
 */
#include "main/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Mode = CommandLine::Mode;
using Format = csscolor::CodeFormat;

// One argument list and the reading expected of it. The rows fill it by position and stop early
// when the defaults will do, so a field added anywhere but at the end shifts the meaning of the
// longer rows.
struct LineCase {
    std::vector<const char*> arguments;
    Mode mode;
    // Html is also what a row expects when --format is absent: {"--pick"} alone must give Html.
    // For Window, Error, Help and Version rows this value is not compared.
    Format format = Format::Html;
    const char* file = "";
    bool eyedropper = false;
    bool unknownOption = false;
    std::vector<const char*> texts = {}; // Mode::Convert
};

class CommandLineReading : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineReading, Meaning) {
    const LineCase& c = GetParam();
    QStringList arguments;
    // The rows hold narrow strings, some with Japanese file names, so they are decoded as UTF-8
    // here and again for the expected file and texts.
    for (const char* a : c.arguments)
        arguments << QString::fromUtf8(a);
    const CommandLine line = ParseCommandLine(arguments);
    const std::string shown = arguments.join(u' ').toStdString();
    EXPECT_EQ(line.mode, c.mode) << shown << ": " << CommandLineErrorText(line.error).toStdString();
    // Mode and error must agree in both directions: an Error mode carries an error with a message,
    // and any other mode carries neither. This holds for Help too, even where --help follows a
    // wrong format.
    EXPECT_EQ(line.mode == Mode::Error, bool(line.error)) << shown;
    EXPECT_EQ(line.mode == Mode::Error, !CommandLineErrorText(line.error).isEmpty()) << shown;
    // The remaining fields are compared only in the modes that use them, so a row for another mode
    // may leave them at their defaults without claiming anything.
    if (c.mode == Mode::Pick || c.mode == Mode::Convert) {
        EXPECT_EQ(line.format, c.format) << shown;
    }
    if (c.mode == Mode::Convert) {
        QStringList texts;
        for (const char* t : c.texts)
            texts << QString::fromUtf8(t);
        EXPECT_EQ(line.texts, texts) << shown;
    }
    if (c.mode == Mode::Window) {
        EXPECT_EQ(line.file, QString::fromUtf8(c.file)) << shown;
        EXPECT_EQ(line.eyedropper, c.eyedropper) << shown;
    }
    // Checked in every mode, not just Error. The row {"-v", "--bogus"} expects Version and no
    // UnknownOption reason, so the unknown option must leave no trace in the result.
    EXPECT_EQ(line.error.reason == CommandLineError::Reason::UnknownOption, c.unknownOption)
        << shown;
}

// No name generator is given, so the cases are numbered by position, and a row inserted in the
// middle renumbers those after it. The failure output shows the joined arguments, which identify a
// row better than its number.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineReading,
    ::testing::Values(
        LineCase{{}, Mode::Window},
        LineCase{{"パレット.hlm"}, Mode::Window, Format::Html, "パレット.hlm"},
        LineCase{{"--eyedropper"}, Mode::Window, Format::Html, "", true},
        LineCase{{"a.hlm", "--eyedropper"}, Mode::Window, Format::Html, "a.hlm", true},
        LineCase{{"--", "--pick"}, Mode::Window, Format::Html, "--pick"}, // a file of that name
        LineCase{{"--pick"}, Mode::Pick},
        LineCase{{"--pick", "--format", "oklch"}, Mode::Pick, Format::Oklch},
        LineCase{{"--pick", "--format=vb"}, Mode::Pick, Format::Vb},
        LineCase{{"--format", "hex", "--pick"}, Mode::Pick, Format::Hex},
        LineCase{{"--pick", "--format", "rgb"}, Mode::Pick, Format::Rgb},
        LineCase{{"--pick", "--format", "hsl"}, Mode::Pick, Format::Hsl},
        LineCase{{"--pick", "--format", "html"}, Mode::Pick, Format::Html},
        // Colours to convert, in any order with --format; "-" is standard input.
        LineCase{{"--convert", "red"}, Mode::Convert, Format::Html, "", false, false, {"red"}},
        LineCase{{"--convert", "rgb(1 2 3)", "#fff", "--format", "p3"},
                 Mode::Convert,
                 Format::P3,
                 "",
                 false,
                 false,
                 {"rgb(1 2 3)", "#fff"}},
        LineCase{{"--format=lower", "--convert", "-"},
                 Mode::Convert,
                 Format::Lower,
                 "",
                 false,
                 false,
                 {"-"}},
        LineCase{{"--convert"}, Mode::Error}, LineCase{{"--convert", "red", "--pick"}, Mode::Error},
        LineCase{{"--convert", "red", "--eyedropper"}, Mode::Error},
        // Wrong: each is told before anything else happens.
        LineCase{{"--pick", "--format", "lab"}, Mode::Error},
        LineCase{{"--pick", "--format", "HTML"}, Mode::Error},
        LineCase{{"--pick", "--format"}, Mode::Error}, LineCase{{"--format", "hex"}, Mode::Error},
        LineCase{{"--pick", "a.hlm"}, Mode::Error},
        LineCase{{"--pick", "--eyedropper"}, Mode::Error},
        LineCase{{"a.hlm", "b.hlm"}, Mode::Error},
        LineCase{{"--bogus"}, Mode::Error, Format::Html, "", false, true},
        // Qt's own options, before the application has taken them out: an unknown option, which
        // hides the wrong format until the second reading.
        LineCase{{"-platform", "xcb", "--pick", "--format", "lab"},
                 Mode::Error,
                 Format::Html,
                 "",
                 false,
                 true},
        // --help and --version win over everything else.
        LineCase{{"--help"}, Mode::Help}, LineCase{{"-h"}, Mode::Help},
        LineCase{{"--pick", "--format", "lab", "--help"}, Mode::Help},
        LineCase{{"--version"}, Mode::Version}, LineCase{{"-v", "--bogus"}, Mode::Version}));

// The line standard error gets names what is wrong and the argument at fault, word for word.
TEST(CommandLineErrors, SayWhatIsWrongWithTheArgument) {
    // The list of formats is spelled out in two of these messages, in the same order, so a new
    // format changes both. An unknown option is quoted without its dashes: --bogus is told as
    // "bogus".
    const struct {
        QStringList arguments;
        const char* text;
    } cases[] = {
        {{"--pick", "--format", "lab"},
         "知らない形式です: lab (使える形式: html, hex, rgb, hsl, oklch, vb, p3, lower)"},
        {{"--pick", "--format"},
         "--format には形式を続けてください (html, hex, rgb, hsl, oklch, vb, p3, lower)"},
        {{"--bogus"}, "知らないオプションです: bogus"},
        {{"--pick", "色.hlm"}, "--pick はファイルを開きません: 色.hlm"},
        {{"a.hlm", "b.hlm"}, "開けるパレット ファイルは 1 つです: a.hlm b.hlm"},
        {{"--format", "hex"}, "--format は --pick か --convert と一緒に使います"},
        {{"--convert"}, "--convert には色を続けてください (- で標準入力の各行)"},
        {{"--convert", "red", "--pick"}, "--convert と --pick は一緒に使えません"},
        {{"--pick", "--eyedropper"}, "--pick と --eyedropper は一緒に使えません"},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        // Both sides are UTF-8 text compared by content, so a changed space or punctuation mark
        // fails as well.
        EXPECT_EQ(CommandLineErrorText(line.error).toStdString(), c.text)
            << c.arguments.join(u' ').toStdString();
    }
}

// Qt's own options and their values are set aside before the program's arguments are read, so a
// wrong option of the program's is told before any display is opened, and Qt's are not called
// unknown.
TEST(QtOptions, AreSetAsideWithTheirValuesAndTheProgramsStay) {
    // Each row pairs the arguments with what must be left, in the same order. A value may follow
    // as its own argument or after "=": "-platform offscreen" goes as a pair and "-style=fusion"
    // as one. "-reverse" takes no value, so the "a.hlm" behind it stays. Names match whole and
    // need a dash, which keeps "--platformx" and "platform".
    const struct {
        QStringList arguments;
        QStringList left;
    } cases[] = {
        {{"-platform", "offscreen", "--pick"}, {"--pick"}},
        {{"--platform", "xcb", "-display", ":1", "--bogus"}, {"--bogus"}},
        {{"-style=fusion", "-stylesheet", "a.qss", "-reverse", "a.hlm"}, {"a.hlm"}},
        {{"-qwindowgeometry", "100x100", "-qmljsdebugger=port:1", "--eyedropper"},
         {"--eyedropper"}},
        // The program's own options and files, with values that look like Qt's option names.
        {{"--pick", "--format", "html"}, {"--pick", "--format", "html"}},
        {{"platform", "display.hlm"}, {"platform", "display.hlm"}},
        {{"--platformx", "-"}, {"--platformx", "-"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutQtOptions(c.arguments), c.left) << c.arguments.join(u' ').toStdString();
    // The same arguments appear in the table above, where parsing them unfiltered gives an unknown
    // option. Once "-platform xcb" is gone the parser gets as far as "lab", so the reason becomes
    // UnknownFormat.
    EXPECT_EQ(ParseCommandLine(WithoutQtOptions({"-platform", "xcb", "--pick", "--format", "lab"}))
                  .error.reason,
              CommandLineError::Reason::UnknownFormat);
}

} // namespace
