/*
 * Checks what clsCommonDialog hands to the system dialogs and what it takes back from them.
 * FakeDialogs replaces the dialogs through the Seam: it first copies the record and the data
 * behind its pointers, then lets a scripted function write results and choose the return value. A
 * test sets properties, calls a Show method, and compares the fake's copies with the settings and
 * the properties with the script's results. FileName, Color and others hold both setting and
 * result, so the order of calls within a test matters. Help goes through a HelpViewer, replaced in
 * its own test.
 */
#include "commondialog/clsCommonDialog.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/help/HelpViewer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using namespace platform;
using namespace std::string_literals;

namespace {

// Keeps a null pointer apart from an empty text, and copies the characters because the record's
// pointers belong to the caller.
std::optional<std::string> copy(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

// The bytes of a filter list up to and including the NUL that closes it (an empty text).
std::string filterBytes(const char* list) {
    std::string bytes;
    const char* p = list;
    // An empty text ends the list: "A\0B\0\0" gives "A\0", then "B\0", and the closing NUL is
    // added after the loop. An empty list gives that one NUL. The list must be closed, since
    // nothing else stops the loop.
    while (*p) {
        const std::size_t n = std::strlen(p) + 1;
        bytes.append(p, n);
        p += n;
    }
    bytes.push_back('\0');
    return bytes;
}

// Answers each dialog from a script and keeps what the wrapper handed over.
class FakeDialogs final : public CommonDialogs {
public:
    // The scripts answer 0, a cancel, until a test replaces them.
    std::function<std::int32_t(OPENFILENAMEA&)> onFile = [](OPENFILENAMEA&) { return 0; };
    std::function<std::int32_t(CHOOSECOLORA&)> onColor = [](CHOOSECOLORA&) { return 0; };
    std::function<std::int32_t(CHOOSEFONTA&)> onFont = [](CHOOSEFONTA&) { return 0; };
    std::function<std::int32_t(PRINTDLGA&)> onPrint = [](PRINTDLGA&) { return 0; };
    std::uint32_t error = 0;

    // Counts the file, colour, font and print dialogs together, so an unchanged count proves that
    // none of them opened.
    int calls = 0;
    bool save = false;
    OPENFILENAMEA file{};
    std::string fileBuffer, filter;
    std::optional<std::string> initialDir, title, defExt;
    CHOOSECOLORA color{};
    std::array<std::int32_t, 16> customColors{};
    CHOOSEFONTA font{};
    LOGFONTA logFont{};
    PRINTDLGA print{};

    std::int32_t getOpenFileName(OPENFILENAMEA& r) override { return fileDialog(r, false); }
    std::int32_t getSaveFileName(OPENFILENAMEA& r) override { return fileDialog(r, true); }
    std::int32_t chooseColor(CHOOSECOLORA& r) override {
        ++calls;
        color = r;
        // Copied before the script runs, so customColors shows what the wrapper passed and not
        // what the script writes into the same sixteen entries.
        std::copy(r.lpCustColors, r.lpCustColors + 16, customColors.begin());
        return onColor(r);
    }
    std::int32_t chooseFont(CHOOSEFONTA& r) override {
        ++calls;
        font = r;
        // The record only points to the font block, and a script changes that block in place, so
        // it is copied first.
        logFont = *r.lpLogFont;
        return onFont(r);
    }
    std::int32_t printDlg(PRINTDLGA& r) override {
        ++calls;
        print = r;
        return onPrint(r);
    }
    std::uint32_t extendedError() override { return error; }

private:
    std::int32_t fileDialog(OPENFILENAMEA& r, bool s) {
        ++calls;
        save = s;
        file = r;
        fileBuffer = r.lpstrFile;
        filter = filterBytes(r.lpstrFilter);
        initialDir = copy(r.lpstrInitialDir);
        title = copy(r.lpstrTitle);
        defExt = copy(r.lpstrDefExt);
        return onFile(r);
    }
};

class WrapperTest : public ::testing::Test {
protected:
    FakeDialogs fake;
    // Must follow fake: members are built in this order and destroyed in reverse, so the seam is
    // released while fake still lives.
    Seam<CommonDialogs>::Scope scope{fake};
    clsCommonDialog dialog;
};

// What a dialog does on OK: the chosen path and its title into the buffers.
std::function<std::int32_t(OPENFILENAMEA&)> choose(const char* path, const char* title) {
    // The capture copies the pointers and not the texts, which suits string literals. strcpy
    // checks no size, so path and title must fit the wrapper's buffers.
    return [=](OPENFILENAMEA& r) {
        std::strcpy(r.lpstrFile, path);
        std::strcpy(r.lpstrFileTitle, title);
        return 1;
    };
}

} // namespace

TEST_F(WrapperTest, FileDialogRecordAsTheProgramFillsIt) {
    dialog.SethwndOwner(42);
    dialog.SetCancelError(true);
    dialog.Setflags(2621452);
    dialog.SetFileName(QStringLiteral("web1.hlm"));
    dialog.SetFilter(QStringLiteral("Hueloom ファイル (*.hlm)|*.hlm"));
    dialog.SetFilterIndex(0);
    dialog.ShowSave();

    ASSERT_EQ(fake.calls, 1);
    EXPECT_TRUE(fake.save);
    EXPECT_EQ(fake.file.lStructSize, sizeof(OPENFILENAMEA));
    EXPECT_EQ(fake.file.hwndOwner, 42);
    EXPECT_EQ(fake.file.Flags, 0x28000Cu);
    EXPECT_EQ(fake.file.nFilterIndex, 0u);
    EXPECT_EQ(fake.file.nMaxFile, 255u);
    EXPECT_EQ(fake.fileBuffer, "web1.hlm" + std::string(246, ' ')); // 254 bytes, then the NUL
    EXPECT_NE(fake.file.lpstrFileTitle, nullptr);
    EXPECT_GT(fake.file.nMaxFileTitle, 255u);
    EXPECT_EQ(fake.filter, "Hueloom ファイル (*.hlm)\0*.hlm\0\0"s);
    // Texts never set reach the dialog as no string.
    EXPECT_FALSE(fake.initialDir);
    EXPECT_FALSE(fake.title);
    EXPECT_FALSE(fake.defExt);

    dialog.SetInitDir(QStringLiteral("/tmp"));
    dialog.SetDialogTitle(QStringLiteral(""));
    dialog.SetDefaultExt(QStringLiteral("hlm"));
    dialog.SetMaxFileSize(5);
    // Set again, because the cancelled ShowSave emptied it.
    dialog.SetFileName(QStringLiteral("longer.hlm"));
    dialog.ShowOpen();
    EXPECT_FALSE(fake.save);
    EXPECT_EQ(fake.initialDir, "/tmp");
    // A text set to empty arrives as an empty string, unlike the null pointer of one never set.
    EXPECT_EQ(fake.title, "");
    EXPECT_EQ(fake.defExt, "hlm");
    // The limit goes into the record as given, although the buffer holds the ten characters of the
    // name.
    EXPECT_EQ(fake.file.nMaxFile, 5u);
    EXPECT_EQ(fake.fileBuffer, "longer.hlm"); // a longer name is not cut
}

TEST_F(WrapperTest, FilterListEncodings) {
    const struct {
        const char* filter;
        std::string list;
    } cases[] = {
        {"Hueloom ファイル (*.hlm)|*.hlm", "Hueloom ファイル (*.hlm)\0*.hlm\0\0"s},
        {"Text|*.txt|All|*.*", "Text\0*.txt\0All\0*.*\0\0"s},
        {"", "\0"s}, // an empty list
    };
    // Bars become NULs and one more NUL closes the list. The dialog is reused, so SetFilter must
    // replace the earlier list in full.
    for (const auto& c : cases) {
        dialog.SetFilter(QString::fromUtf8(c.filter));
        dialog.ShowOpen();
        EXPECT_EQ(fake.filter, c.list) << c.filter;
    }
}

TEST_F(WrapperTest, FileDialogResults) {
    dialog.SetCancelError(true);
    dialog.SetFileName(QStringLiteral("old.hlm"));
    fake.onFile = choose("/home/u/色/web.hlm", "web.hlm");
    dialog.ShowOpen();
    EXPECT_EQ(dialog.APIReturn(), 1);
    EXPECT_EQ(dialog.FileName(), QStringLiteral("/home/u/色/web.hlm")); // no trailing blanks
    EXPECT_EQ(dialog.FileTitle(), QStringLiteral("web.hlm"));
    // The file dialogs leave Action at 0, while the colour, font, print and help calls set 3, 4, 5
    // and 6.
    EXPECT_EQ(dialog.Action(), 0);

    // A cancel: no error although CancelError is set, FileName empty, FileTitle kept.
    fake.onFile = [](OPENFILENAMEA&) { return 0; };
    // Makes a fetch visible: ExtendedError is still 0 below, so a cancel does not ask for it.
    fake.error = 0x3003;
    EXPECT_NO_THROW(dialog.ShowSave());
    EXPECT_EQ(dialog.APIReturn(), 0);
    EXPECT_EQ(dialog.FileName(), QString());
    EXPECT_EQ(dialog.FileTitle(), QStringLiteral("web.hlm"));
    EXPECT_EQ(dialog.ExtendedError(), 0);

    // Any other result fetches the extended error and leaves the name.
    dialog.SetFileName(QStringLiteral("keep.hlm"));
    fake.onFile = [](OPENFILENAMEA&) { return 2; };
    dialog.ShowSave();
    EXPECT_EQ(dialog.APIReturn(), 2);
    EXPECT_EQ(dialog.ExtendedError(), 0x3003);
    EXPECT_EQ(dialog.FileName(), QStringLiteral("keep.hlm"));
}

TEST_F(WrapperTest, ColorDialog) {
    dialog.SethwndOwner(7);
    dialog.Setflags(3);
    dialog.SetColor(255);
    fake.onColor = [](CHOOSECOLORA& r) {
        r.rgbResult = 65280;
        r.lpCustColors[0] = 1234; // a custom colour the user defined
        return 1;
    };
    dialog.ShowColor();
    EXPECT_EQ(fake.color.lStructSize, sizeof(CHOOSECOLORA));
    EXPECT_EQ(fake.color.hwndOwner, 7);
    EXPECT_EQ(fake.color.rgbResult, 255);
    EXPECT_EQ(fake.color.Flags, 3u);
    EXPECT_EQ(fake.color.hInstance, 0);
    for (std::int32_t c : fake.customColors)
        EXPECT_EQ(c, 16777215);
    EXPECT_EQ(dialog.Color(), 65280);
    EXPECT_EQ(dialog.Action(), 3);
    EXPECT_EQ(dialog.APIReturn(), 1);

    // Custom colours are not kept; a cancel leaves the colour and raises only with CancelError.
    fake.onColor = [](CHOOSECOLORA& r) {
        // Written although the dialog is cancelled, to show that the wrapper takes the colour only
        // on OK.
        r.rgbResult = 1;
        return 0;
    };
    EXPECT_NO_THROW(dialog.ShowColor());
    EXPECT_EQ(fake.customColors[0], 16777215);
    EXPECT_EQ(dialog.Color(), 65280);
    dialog.SetCancelError(true);
    try {
        dialog.ShowColor();
        // Reached only if ShowColor returns; without it a missing error would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number(), -2147220610);
        EXPECT_EQ(e.Description(), QStringLiteral("Cancel Pressed"));
    }
    EXPECT_EQ(dialog.Color(), 65280);
    EXPECT_EQ(dialog.APIReturn(), 0);
}

TEST_F(WrapperTest, FontDialogRecordAndRounding) {
    dialog.SetFontBold(true);
    dialog.SetFontUnderline(true);
    dialog.SetFontSize(9);
    dialog.SetFontName(QStringLiteral("not passed"));
    dialog.Setflags(0x101);
    fake.onFont = [](CHOOSEFONTA&) { return 0; };
    dialog.SetCancelError(true);
    // Unlike the colour and print dialogs, a cancelled font dialog raises nothing even with
    // CancelError set.
    EXPECT_NO_THROW(dialog.ShowFont());
    EXPECT_EQ(fake.font.lStructSize, sizeof(CHOOSEFONTA));
    // The record counts tenths of a point, so 9 becomes 90.
    EXPECT_EQ(fake.font.iPointSize, 90);
    EXPECT_EQ(fake.font.Flags, 0x101u);
    EXPECT_EQ(fake.logFont.lfWeight, 700);
    EXPECT_EQ(fake.logFont.lfItalic, 0);
    EXPECT_EQ(fake.logFont.lfUnderline, 1);
    EXPECT_EQ(fake.logFont.lfFaceName[0], '\0');
    EXPECT_EQ(dialog.FontSize(), 9); // a cancel changes nothing
    EXPECT_TRUE(dialog.FontBold());
    EXPECT_EQ(dialog.Action(), 4);

    // Tenths return to whole points with halves going to the even number: 105 is 10.5 and gives
    // 10, 115 is 11.5 and gives 12, 125 is 12.5 and gives 12. A weight of 600 is not yet bold, 700
    // is.
    const struct {
        std::int32_t pointSize, weight;
        std::int32_t size;
        bool bold;
    } cases[] = {
        {105, 600, 10, false}, {115, 700, 12, true}, {125, 900, 12, true}, {100, 400, 10, false}};
    for (const auto& c : cases) {
        // Holds c by reference, so it may run only within this pass; the script is replaced right
        // after the loop.
        fake.onFont = [&](CHOOSEFONTA& r) {
            r.iPointSize = c.pointSize;
            r.lpLogFont->lfWeight = c.weight;
            r.lpLogFont->lfItalic = 1;
            r.lpLogFont->lfStrikeOut = 1;
            r.lpLogFont->lfUnderline = 0;
            std::memcpy(r.lpLogFont->lfFaceName, "Noto Sans CJK JP", 17);
            return 1;
        };
        dialog.ShowFont();
        EXPECT_EQ(dialog.FontSize(), c.size) << c.pointSize;
        EXPECT_EQ(dialog.FontBold(), c.bold) << c.weight;
        EXPECT_TRUE(dialog.FontItalic());
        EXPECT_TRUE(dialog.FontStrikethru());
        EXPECT_FALSE(dialog.FontUnderline());
        EXPECT_EQ(dialog.FontName(), QStringLiteral("Noto Sans CJK JP"));
    }

    // A face name that fills all 32 bytes ends at the block's spare byte.
    fake.onFont = [](CHOOSEFONTA& r) {
        std::memset(r.lpLogFont->lfFaceName, 'F', LF_FACESIZE);
        return 1;
    };
    dialog.ShowFont();
    EXPECT_EQ(dialog.FontName(), QString(LF_FACESIZE, u'F'));

    // A size whose tenths pass 32 bits ends the method before the dialog.
    const int before = fake.calls;
    // 300000000 * 10 = 3000000000 is above the 32-bit limit of 2147483647.
    dialog.SetFontSize(300000000);
    dialog.ShowFont();
    EXPECT_EQ(fake.calls, before);
    // The dialog before returned 1, so the 0 shows that the stopped call cleared the old result.
    EXPECT_EQ(dialog.APIReturn(), 0);
}

TEST_F(WrapperTest, PrintDialogRangesAndCancel) {
    dialog.SetFromPage(2);
    dialog.SetToPage(5);
    dialog.SetMin(1);
    dialog.SetMax(9);
    dialog.SetCopies(3);
    dialog.Setflags(2);
    dialog.SethwndOwner(5);
    // Answers with other numbers than were set, so that a result cannot be mistaken for its
    // setting.
    fake.onPrint = [](PRINTDLGA& r) {
        r.nFromPage = 3;
        r.nToPage = 4;
        r.nCopies = 2;
        return 1;
    };
    dialog.ShowPrinter();
    EXPECT_EQ(fake.print.lStructSize, sizeof(PRINTDLGA));
    EXPECT_EQ(fake.print.hDC, 0);
    EXPECT_EQ(fake.print.hwndOwner, 5);
    EXPECT_EQ(fake.print.Flags, 2u);
    EXPECT_EQ(fake.print.nFromPage, 2);
    EXPECT_EQ(fake.print.nToPage, 5);
    EXPECT_EQ(fake.print.nMinPage, 1);
    EXPECT_EQ(fake.print.nMaxPage, 9);
    EXPECT_EQ(fake.print.nCopies, 3);
    EXPECT_EQ(dialog.FromPage(), 3);
    EXPECT_EQ(dialog.ToPage(), 4);
    EXPECT_EQ(dialog.Copies(), 2);
    EXPECT_EQ(dialog.Max(), 9);
    EXPECT_EQ(dialog.Action(), 5);

    // Each of the five must fit 16 bits, or no dialog and no error, whatever CancelError says.
    dialog.SetCancelError(true);
    const int before = fake.calls;
    for (auto set :
         {&clsCommonDialog::SetFromPage, &clsCommonDialog::SetToPage, &clsCommonDialog::SetMin,
          &clsCommonDialog::SetMax, &clsCommonDialog::SetCopies}) {
        // A new object for each setter leaves the other four values unset, so the one bad value
        // must stop the dialog by itself: 40000 is above 32767, and -32769 is below -32768.
        clsCommonDialog d;
        (d.*set)(40000);
        d.SetCancelError(true);
        EXPECT_NO_THROW(d.ShowPrinter());
        (d.*set)(-32769);
        EXPECT_NO_THROW(d.ShowPrinter());
        // Action becomes 5 even though no dialog opened.
        EXPECT_EQ(d.Action(), 5);
    }
    EXPECT_EQ(fake.calls, before);

    fake.onPrint = [](PRINTDLGA& r) {
        // Written on a cancel; FromPage must keep the 3 of the earlier OK.
        r.nFromPage = 8;
        return 0;
    };
    try {
        dialog.ShowPrinter();
        ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
        // A cancelled print dialog has its own number and no description, unlike the colour
        // dialog.
        EXPECT_EQ(e.Number(), 2001);
        EXPECT_TRUE(e.Description().isEmpty());
    }
    EXPECT_EQ(dialog.FromPage(), 3);
    dialog.SetCancelError(false);
    EXPECT_NO_THROW(dialog.ShowPrinter());
}

TEST_F(WrapperTest, HelpCallsTheHelpFunction) {
    struct Recorder final : HelpViewer {
        std::vector<HelpRequest> requests;
        int open(const HelpRequest& r) override {
            requests.push_back(r);
            return 1;
        }
    } recorder;
    // Declared after recorder, so the seam is released before the recorder is destroyed.
    Seam<HelpViewer>::Scope helpScope(recorder);

    dialog.SethwndOwner(9);
    dialog.SetHelpFile(QStringLiteral("/opt/hueloom/Hueloom.hlp"));
    dialog.SetHelpCommand(int(HELP_KEY));
    // Stays in the dialog: the request carries no data although the command is HELP_KEY.
    dialog.SetHelpKey(QStringLiteral("kept only"));
    // Reaches ExtendedError although the viewer answers 1, so ShowHelp fetches the error without
    // waiting for a failure.
    fake.error = 5;
    dialog.ShowHelp();
    ASSERT_EQ(recorder.requests.size(), 1u);
    EXPECT_EQ(recorder.requests[0].owner, 9);
    EXPECT_EQ(recorder.requests[0].file, QStringLiteral("/opt/hueloom/Hueloom.hlp"));
    EXPECT_EQ(recorder.requests[0].command, HELP_KEY);
    EXPECT_EQ(recorder.requests[0].data, 0u); // whatever the command
    EXPECT_EQ(dialog.APIReturn(), 1);
    EXPECT_EQ(dialog.ExtendedError(), 5);
    EXPECT_EQ(dialog.Action(), 6);
    EXPECT_EQ(fake.calls, 0);

    clsCommonDialog fresh; // a help file never set is no string
    fresh.ShowHelp();
    EXPECT_TRUE(recorder.requests[1].file.isNull());
}
