/*
 * Exercises reading and writing palette files against real files in a temporary directory. A read
 * yields either imported colours or an error, which is turned into the message shown to the user;
 * a write yields a value that tests true when it failed. Expected bytes come from the format
 * writers themselves, so the tests here pin down the choice of format, the palette's name and the
 * treatment of unusual paths rather than the encoding.
 */
#include "palette/ExchangeFiles.h"
#include "palette/PaletteMessages.h"

#include "support/ColorValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ExchangeFiles : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with an empty directory,
    // removed again with the fixture.
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QString put(const char* name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The local QFile flushes and closes as it goes out of scope, so the bytes are on disk
        // before the caller uses the path.
        return path(name);
    }
    static QByteArray get(const QString& file) {
        QFile f(file);
        // The marker keeps a file that can't be opened apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QString refusal(const exchange::ReadResult& r) {
        const auto* e = std::get_if<exchange::ReadError>(&r);
        // An empty text means the read succeeded.
        return e ? palettemessages::ReadErrorText(*e) : QString();
    }
};

TEST_F(ExchangeFiles, ReadsEitherFormatWhateverTheName) {
    const std::vector<std::int32_t> colors{0x0000FF, 0x00FF00};
    // Neither extension names a palette format, so only the content can tell the two files apart.
    put("swatches.bin", exchange::WriteAse(colorsOf(colors), QStringLiteral("s")));
    put("palette.txt", exchange::WriteGpl(colorsOf(colors), QStringLiteral("p")));
    for (const char* name : {"swatches.bin", "palette.txt"}) {
        const auto result = exchange::ReadPaletteFile(path(name));
        ASSERT_TRUE(std::holds_alternative<exchange::Imported>(result))
            << name << refusal(result).toStdString();
        EXPECT_EQ(valuesOf(std::get<exchange::Imported>(result).colors), colors) << name;
    }
    // An .ase name that holds something else is read as a swatch file and says so.
    put("wrong.ase", "GIMP Palette\n1 2 3\n");
    EXPECT_TRUE(
        refusal(exchange::ReadPaletteFile(path("wrong.ase"))).contains(QStringLiteral("ASEF")));
}

TEST_F(ExchangeFiles, WhatIsNoPaletteFileIsRefusedWithoutBeingOpened) {
    // A pipe without a writer blocks a plain open for reading, so a reader that opened it would
    // hang here instead of failing.
    ASSERT_EQ(::mkfifo(path("pipe.gpl").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.gpl")));
    QFile big(path("big.gpl"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(17 * 1024 * 1024)); // sparse: costs no disk
    big.close();
    for (const char* name : {"missing.gpl", "pipe.gpl", "folder.gpl", "big.gpl"})
        EXPECT_FALSE(refusal(exchange::ReadPaletteFile(path(name))).isEmpty()) << name;
    EXPECT_EQ(refusal(exchange::ReadPaletteFile(path("missing.gpl"))),
              QStringLiteral("ファイルが見つかりません。"));
    EXPECT_EQ(refusal(exchange::ReadPaletteFile(path("big.gpl"))),
              QStringLiteral("ファイルが大きすぎます。"));

    const std::vector<std::int32_t> colors{1, 2, 3};
    for (const char* name : {"pipe.gpl", "folder.gpl"})
        EXPECT_TRUE(exchange::WritePaletteFile(path(name), colorsOf(colors))) << name;
    // A refused write must not replace the folder with a file.
    EXPECT_TRUE(QFileInfo(path("folder.gpl")).isDir());
}

TEST_F(ExchangeFiles, WritesTheFormatTheExtensionNamesThroughLinks) {
    const std::vector<std::int32_t> colors{0x123456};
    const QString target = put("real.gpl", "old");
    ASSERT_TRUE(QFile::link(target, path("link.gpl")));
    EXPECT_FALSE(exchange::WritePaletteFile(path("link.gpl"), colorsOf(colors)));
    EXPECT_TRUE(QFileInfo(path("link.gpl")).isSymLink()) << "the link stays a link";
    // The bytes land in real.gpl, yet the palette is named after the path given, "link", not after
    // the target.
    EXPECT_EQ(get(target), exchange::WriteGpl(colorsOf(colors), QStringLiteral("link")));

    // The extension counts in capitals too.
    EXPECT_FALSE(exchange::WritePaletteFile(path("web.CSS"), colorsOf(colors)));
    EXPECT_EQ(get(path("web.CSS")), exchange::WriteCss(colorsOf(colors)));
    EXPECT_FALSE(exchange::WritePaletteFile(path("s.ase"), colorsOf(colors)));
    EXPECT_EQ(get(path("s.ase")), exchange::WriteAse(colorsOf(colors), QStringLiteral("s")));

    const auto refused = exchange::WritePaletteFile(path("notes.txt"), colorsOf(colors));
    EXPECT_EQ(refused.reason, exchange::WriteError::Reason::UnknownFormat);
    EXPECT_TRUE(palettemessages::ExportFailed(path("notes.txt"), refused)
                    .contains(QStringLiteral(".gpl、.ase、.css")));
    // The refusal comes before a file is created, so no empty one is left behind.
    EXPECT_FALSE(QFile::exists(path("notes.txt")));
}

} // namespace
