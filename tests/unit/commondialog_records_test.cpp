// How the dialogs of the platform read and fill a file-dialog record.
#include "platform/dialogs/CommonDialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace platform;
using namespace std::string_literals;

TEST(FileDialogRecord, FilterListBecomesNameFilters) {
    const struct {
        std::string list;
        QStringList filters;
    } cases[] = {
        {"Hueloom ファイル (*.hlm)\0*.hlm\0\0"s,
         {QStringLiteral("Hueloom ファイル (*.hlm) (*.hlm)")}},
        {"Text\0*.txt;*.log\0All\0*.*\0\0"s,
         {QStringLiteral("Text (*.txt *.log)"), QStringLiteral("All (*.*)")}},
        {"\0\0"s, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialogrecords::nameFilters(c.list.c_str()), c.filters);
    EXPECT_TRUE(dialogrecords::nameFilters(nullptr).isEmpty());
}

// The extension added to a bare name follows the chosen type, so that the overwrite question is
// asked about the name that is written.
TEST(FileDialogRecord, DefaultExtensionFollowsTheChosenType) {
    const struct {
        const char* filter;
        const char* expected;
    } cases[] = {
        {"GIMP パレット (*.gpl) (*.gpl)", "gpl"},
        {"Adobe Swatch Exchange (*.ase) (*.ase)", "ase"},
        {"CSS (*.css) (*.css)", "css"},
        {"Hueloom ファイル (*.hlm) (*.hlm)", "hlm"},
        {"Text (*.txt *.log)", "txt"}, // the first pattern names the type
        {"All (*.*)", "gpl"},          // no single extension: the record's own
        {"パレット (*.gp?)", "gpl"},
        {"No patterns", "gpl"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            dialogrecords::defaultSuffixFor(QString::fromUtf8(c.filter), QStringLiteral("gpl")),
            QString::fromUtf8(c.expected))
            << c.filter;
}

TEST(FileDialogRecord, InitialFileWithoutPadding) {
    std::string buffer = "/tmp/web.hlm" + std::string(242, ' ') + '\0';
    OPENFILENAMEA record{};
    record.lpstrFile = buffer.data();
    record.nMaxFile = 255;
    EXPECT_EQ(dialogrecords::initialFile(record), QStringLiteral("/tmp/web.hlm"));

    std::string unterminated = "abcdef";
    record.lpstrFile = unterminated.data();
    record.nMaxFile = 3; // nothing beyond nMaxFile is read
    EXPECT_EQ(dialogrecords::initialFile(record), QStringLiteral("abc"));
}

TEST(FileDialogRecord, ChosenFileIntoTheBuffers) {
    char file[32];
    char title[8];
    OPENFILENAMEA record{};
    record.lpstrFile = file;
    record.nMaxFile = sizeof file;
    record.lpstrFileTitle = title;
    record.nMaxFileTitle = sizeof title;

    EXPECT_EQ(dialogrecords::storeChosenFile(record, QStringLiteral("/tmp/a.b/web.hlm")), 0u);
    EXPECT_STREQ(file, "/tmp/a.b/web.hlm");
    EXPECT_STREQ(title, "web.hlm");
    EXPECT_EQ(record.nFileOffset, 9);
    EXPECT_EQ(record.nFileExtension, 13);

    // A title cut to its buffer, never inside a character; no extension.
    EXPECT_EQ(dialogrecords::storeChosenFile(record, QStringLiteral("/tmp/色色色")), 0u);
    EXPECT_STREQ(title, "色色");
    EXPECT_EQ(record.nFileExtension, 0);

    // A path longer than the buffer: the needed size in its first two bytes, as the system does.
    const QString longPath = QStringLiteral("/tmp/") + QString(40, u'x');
    EXPECT_EQ(dialogrecords::storeChosenFile(record, longPath), FNERR_BUFFERTOOSMALL);
    std::uint16_t needed = 0;
    std::memcpy(&needed, file, 2);
    EXPECT_EQ(needed, 46);
}
