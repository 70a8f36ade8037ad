// Saving the palette and the settings where a careless writer loses them: a full disk, special
// files in their place, a save killed half-way, a long path, stale duplicate keys.
#include "gui/documents_fakes.h"
#include "gui/palette_files_fixture.h"
#include "platform/files/Journal.h"
#include "platform/files/SafeFile.h"
#include "platform/grid/FlexGrid.h"
#include "support/ChildProcess.h"
#include "support/FileTraps.h"
#include "support/GridCells.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

const QString kUnsaved = QStringLiteral("カラーが変更されています。保存しますか？");

class FileSafety : public PaletteFilesFixture {
protected:
    static mode_t typeOf(const QString& p) {
        struct stat st;
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
    }
    // A palette file whose every cell has a colour of its own.
    static QByteArray paletteText(int seed) {
        QByteArray text = "[SelectColor]\n";
        for (int n = 1; n <= 500; ++n)
            text += "SC_" + QByteArray::number(n).rightJustified(3, '0') + '=' +
                    QByteArray::number(n * 31337 + seed) + '\n';
        return text;
    }
    std::int32_t cell(int col, int row) {
        return gridcells::ValueAt(probe(*form).palette(), col, row);
    }
    QString saveFailure(const QString& path, const char* reason) const {
        return QStringLiteral("ファイル ") + QDir::toNativeSeparators(path) +
               QStringLiteral(" に保存できませんでした。\n") + QString::fromUtf8(reason);
    }
};

} // namespace

// Mounting needs root; CI runs as root.
TEST_F(FileSafety, AFullDiskKeepsThePaletteAndTheSettings) {
    SmallDisk disk(folder.folder(), 64);
    if (!disk.mounted()) GTEST_SKIP() << disk.why().toStdString();
    put(palette(), paletteText(0));
    const QByteArray oldSettings =
        "[System]\nWndTop=1500\nWndLeft=1200\nWndWidth=7000\nCol=0\nRow=0\nLeftCol=0\n"
        "HueloomFile=" +
        palette().toUtf8() + '\n';
    ASSERT_GT(get(palette()).size(), 7000);
    put(settings(), oldSettings);
    open();
    typeColour("0000FF");
    disk.fill();

    messages.answers = {platform::vbOK};
    save();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].prompt, saveFailure(palette(), "ディスクの空き領域が足りません。"));
    EXPECT_EQ(messages.shown[0].style, platform::vbExclamation);
    EXPECT_EQ(get(palette()), paletteText(0));
    EXPECT_TRUE(probe(*form).changed());
    EXPECT_EQ(cell(0, 0), 16711680);

    // Still changed, so closing asks; No closes, and the settings cannot be written either.
    messages.answers = {platform::vbNo};
    EXPECT_TRUE(form->Unload(platform::vbFormControlMenu));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].prompt, kUnsaved);
    EXPECT_EQ(get(settings()), oldSettings);
    EXPECT_EQ(QDir(folder.folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"filler", "hueloom.hlm", "hueloom.ini"}));
}

TEST_F(FileSafety, APaletteNameThatLeadsToNoRegularFileIsRefused) {
    // A device node of our own as root (a real one would be replaced); else /dev/null, which a
    // non-root program could not replace anyway.
    QString device = QStringLiteral("/dev/null");
    if (::geteuid() == 0) {
        device = folder.file(QStringLiteral("node"));
        ASSERT_EQ(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    const QString pipe = folder.file(QStringLiteral("pipe"));
    PipeTrap trap(pipe);
    QDir(folder.folder()).mkdir(QStringLiteral("folder"));
    const struct {
        const char* name;
        QString thing;
        mode_t type;
        const char* reason;
    } cases[] = {
        {"a device", device, S_IFCHR, "通常のファイルではありません。"},
        {"a pipe", pipe, S_IFIFO, "通常のファイルではありません。"},
        {"a folder", folder.file(QStringLiteral("folder")), S_IFDIR,
         "同じ名前のフォルダーがあります。"},
    };
    open();
    for (const auto& c : cases) {
        QFile::remove(palette());
        ASSERT_TRUE(QFile::link(c.thing, palette())) << c.name;
        probe(*form).state().fileName = palette();
        typeColour("00FF00");
        messages.shown.clear();
        messages.answers = {platform::vbOK};
        save();
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.shown[0].prompt, saveFailure(palette(), c.reason)) << c.name;
        EXPECT_TRUE(probe(*form).changed()) << c.name;
        EXPECT_EQ(typeOf(c.thing), c.type) << c.name;
        EXPECT_EQ(typeOf(palette()), mode_t(S_IFLNK)) << c.name;
    }
    EXPECT_FALSE(trap.blocked()) << "the save waited on the pipe";
    EXPECT_TRUE(QDir(folder.file(QStringLiteral("folder"))).isEmpty());
}

TEST_F(FileSafety, ASettingsFileThatIsAPipeNeverFreezesTheProgram) {
    PipeTrap trap(settings());
    open();
    typeColour("FF0000");
    save(); // the first save of a new palette
    EXPECT_FALSE(probe(*form).changed());
    EXPECT_EQ(get(palette()).count("\nSC_"), 500);
    EXPECT_TRUE(form->Unload(platform::vbFormControlMenu));
    EXPECT_FALSE(trap.blocked()) << "a save or the close waited on the pipe";
    EXPECT_EQ(typeOf(settings()), mode_t(S_IFIFO));
    EXPECT_TRUE(messages.shown.empty());
}

namespace {

// Another run of the program over the test's folder, as the kills below meet it: it starts with
// what is on disk, paints one cell (column, row, colour), says it is ready and saves.
HUELOOM_CHILD_ROUTINE(saveOnePaintedCell) {
    if (args.size() != 4) return 2;
    PaletteFilesSteps copy(args[0]);
    copy.open();
    // A kill leaves the copy before not knowing which save got through: OK goes on.
    copy.messages.answers.assign(4, platform::vbOK);
    MainWindowProbe p = probe(*copy.form);
    p.setWorking(true);
    p.flxColor->SetCol(args[1].toInt());
    p.flxColor->SetRow(args[2].toInt());
    p.flxColor->SetCellBackColor(args[3].toInt());
    p.setWorking(false);
    if (::write(ChildOut, "r", 1) != 1) return 3;
    return copy.form->sWriteColorFile() ? 0 : 1;
}

} // namespace

// A save killed at any moment leaves no palette or the whole new one (first save), or the old or
// the whole new one (later saves): never a part, never an empty file.
TEST_F(FileSafety, ASaveKilledAtAnyMomentLeavesAWholePalette) {
    // A save in a process of its own, start to end, as the kills below will meet it.
    const auto saveInChild = [this](int col, int row, int colour, bool* ready) -> pid_t {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
        ChildOptions options;
        options.out = fds[1];
        const pid_t child = StartChild(
            "saveOnePaintedCell",
            {folder.folder(), QString::number(col), QString::number(row), QString::number(colour)},
            options);
        ::close(fds[1]);
        char c;
        *ready = child > 0 && ::read(fds[0], &c, 1) == 1;
        ::close(fds[0]);
        return child;
    };
    bool ready = false;
    QElapsedTimer timer;
    const pid_t timed = saveInChild(0, 0, 100, &ready);
    timer.start();
    ASSERT_TRUE(ready);
    ASSERT_EQ(ExitOf(timed), 0);
    const qint64 span = std::max<qint64>(timer.nsecsElapsed() / 1000, 500);
    QFile::remove(palette());
    QFile::remove(settings());

    QRandomGenerator random(5);
    int colour = 100; // above 1, which the file holds as 0
    for (const bool first : {true, false}) {
        if (!first) {
            ASSERT_EQ(ExitOf(saveInChild(0, 0, 100, &ready)), 0); // the file replaced
        }
        QByteArray onDisk = get(palette());
        for (int round = 0; round < 20; ++round) {
            if (first) {
                QFile::remove(palette());
                onDisk = "<missing>";
            }
            // A fresh colour for every save, so the new file differs from the old.
            const pid_t child = saveInChild(round, round % 10, ++colour, &ready);
            ASSERT_TRUE(ready);
            ::usleep(useconds_t(random.bounded(int(span))));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);

            const QByteArray now = get(palette());
            if (now != onDisk) {
                // Whatever is there is a whole palette, the cell just painted in it.
                EXPECT_EQ(now.count("\nSC_"), 500)
                    << (first ? "first" : "later") << " save " << round;
                EXPECT_TRUE(now.endsWith("SC_500=16777215\n")) << round;
                EXPECT_TRUE(now.contains("=" + QByteArray::number(colour) + '\n')) << round;
                onDisk = now;
            }
        }
    }
    // What a killed save left behind goes with the next save.
    open();
    form->sWriteColorFile();
    QStringList left = QDir(folder.folder()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("hueloom.ini"));
    EXPECT_EQ(left, QStringList({"hueloom.hlm"}));
}

TEST_F(FileSafety, ALongPathIsKeptWhole) {
    // 80 characters of three bytes each: a 240-byte folder name, the path well past 255 bytes.
    const QString sub = folder.file(QString(80, QChar(u'色')));
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString longPath = sub + QStringLiteral("/ウェブ用の色見本.hlm");
    ASSERT_GT(longPath.toUtf8().size(), 300);
    put(longPath, "[SelectColor]\nSC_001=255\n");
    put(settings(), "[System]\nHueloomFile=" + longPath.toUtf8() + '\n');
    open();
    EXPECT_EQ(probe(*form).state().fileName, longPath);
    EXPECT_EQ(cell(0, 0), 255);
    EXPECT_TRUE(form->Unload(platform::vbFormCode));
    EXPECT_TRUE(get(settings()).contains("HueloomFile=" + longPath.toUtf8() + '\n'));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FileSafety, APathThatCannotBeUsedIsReportedAndKept) {
    // One name of 300 bytes: more than a folder takes.
    const QString tooLong = folder.file(QString(100, QChar(u'色')) + QStringLiteral(".hlm"));
    put(settings(), "[System]\nHueloomFile=" + tooLong.toUtf8() + '\n');
    messages.answers = {platform::vbOK};
    open();
    ASSERT_EQ(messages.shown.size(), 1u);
    // The path is shortened in the middle to fit the box; its start and its own name stay.
    const QString& shown = messages.shown[0].prompt;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("ファイル ") + folder.folder().left(30)));
    EXPECT_TRUE(shown.endsWith(
        QStringLiteral("色色色色.hlm を開けませんでした。\nファイル名が長すぎます。")));
    EXPECT_LT(shown.size(), tooLong.size() + 30);
    EXPECT_EQ(probe(*form).state().fileName, tooLong);
    EXPECT_TRUE(form->Unload(platform::vbFormCode));
    EXPECT_TRUE(get(settings()).contains("HueloomFile=" + tooLong.toUtf8() + '\n'));
}

TEST_F(FileSafety, ASavedPaletteHoldsEachCellKeyOnce) {
    QByteArray text = paletteText(0);
    text += "SC_001=65280\n[Other]\nSC_002=1\n[SelectColor]\nSC_500=255\n";
    put(palette(), text);
    open();
    // The first line of a key is the one read.
    EXPECT_EQ(cell(0, 0), 31337);
    EXPECT_EQ(cell(49, 9), 500 * 31337);
    typeColour("0000FF");
    save();
    const QByteArray saved = get(palette());
    for (int n = 1; n <= 500; ++n) {
        const QByteArray key = "SC_" + QByteArray::number(n).rightJustified(3, '0') + '=';
        ASSERT_EQ(saved.count("\n" + key), n == 2 ? 2 : 1)
            << key.constData(); // [Other] keeps its own
    }
    EXPECT_TRUE(saved.contains("\nSC_001=16711680\n"));
    EXPECT_TRUE(saved.endsWith("[Other]\nSC_002=1\n[SelectColor]\n"));
}

// A remembered palette that cannot be read whole is named with the reason at start-up, and stays
// the remembered one, as a missing one does; the cells start white.
TEST_F(FileSafety, ARememberedPaletteThatCannotBeReadIsReportedAndKept) {
    put(palette(), paletteText(0));
    ASSERT_TRUE(QFile::resize(palette(), 16 * 1024 * 1024 + 1));
    put(settings(), "[System]\nHueloomFile=" + palette().toUtf8() + '\n');
    messages.answers = {platform::vbOK};
    open();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].prompt,
              QStringLiteral("ファイル ") + palette() +
                  QStringLiteral(" を読み込めませんでした。\nファイルが大きすぎます。"));
    EXPECT_EQ(messages.shown[0].style, platform::vbExclamation);
    EXPECT_EQ(cell(0, 0), 16777215);
    EXPECT_EQ(probe(*form).state().fileName, palette());
    EXPECT_FALSE(probe(*form).changed());
    EXPECT_TRUE(form->Unload(platform::vbFormCode));
    EXPECT_EQ(key(get(settings()), "HueloomFile"), palette().toUtf8());
}

// Every message about a file names it as the user can find it again: absolute, cleaned, with the
// system's separators, however the name came (a relative name in the settings file, a name handed
// to Open, the document's own name at a save).
TEST_F(FileSafety, EveryMessageNamesTheFileByItsFullPath) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.folder()));
    struct Back {
        QString to;
        ~Back() { QDir::setCurrent(to); }
    } back{before};
    const auto full = [this](const char* name) {
        return QDir::toNativeSeparators(folder.folder() + u'/' + QString::fromUtf8(name));
    };
    put(folder.file(QStringLiteral("big.hlm")), paletteText(0));
    ASSERT_TRUE(QFile::resize(folder.file(QStringLiteral("big.hlm")), 16 * 1024 * 1024 + 1));
    ASSERT_TRUE(QDir(folder.folder()).mkdir(QStringLiteral("folder.hlm")));
    put(settings(), "[System]\nHueloomFile=./big.hlm\n");
    messages.answers = {platform::vbOK, platform::vbOK, platform::vbOK, platform::vbOK};
    open();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].prompt,
              QStringLiteral("ファイル %1 を読み込めませんでした。\nファイルが大きすぎます。")
                  .arg(full("big.hlm")));

    form->openNamedFile(QStringLiteral("folder.hlm"));
    form->openNamedFile(QStringLiteral("./gone.hlm"));
    probe(*form).state().fileName = QStringLiteral("no/such/p.hlm");
    typeColour("00FF00");
    save();
    ASSERT_EQ(messages.shown.size(), 4u);
    EXPECT_EQ(messages.shown[1].prompt,
              QStringLiteral("ファイル %1 を開けませんでした。\nフォルダーです。")
                  .arg(full("folder.hlm")));
    EXPECT_EQ(messages.shown[2].prompt,
              QStringLiteral("ファイル %1 が見つかりません。").arg(full("gone.hlm")));
    EXPECT_EQ(
        messages.shown[3].prompt,
        QStringLiteral("ファイル %1 に保存できませんでした。\n保存先のフォルダーが見つかりません。")
            .arg(full("no/such/p.hlm")));
}

// A file the user protected from writing is kept, though its folder would let a replace through:
// the palette's save and the export say so and keep the change, the close leaves the settings.
TEST_F(FileSafety, AWriteProtectedFileIsNotReplaced) {
    const QByteArray oldSettings = "[System]\nHueloomFile=" + palette().toUtf8() + "\nCol=0\n";
    const QString gpl =
        put(folder.file(QStringLiteral("kept.gpl")), "GIMP Palette\nName: kept\n#\n");
    put(palette(), paletteText(0));
    put(settings(), oldSettings);
    const auto inode = [](const QString& p) {
        struct stat st;
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t paletteInode = inode(palette());
    for (const QString& p : {palette(), settings(), gpl})
        ASSERT_TRUE(
            QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    open();
    typeColour("0000FF");
    ScriptedFileDialogs dialogs;
    dialogs.answers = {gpl};
    messages.answers = {platform::vbOK, platform::vbOK};
    save();
    form->exportPalette();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].prompt,
              saveFailure(palette(), "このファイルは書き込みが禁止されています。"));
    EXPECT_EQ(messages.shown[1].prompt,
              saveFailure(gpl, "このファイルは書き込みが禁止されています。"));
    EXPECT_TRUE(probe(*form).changed());
    EXPECT_EQ(get(palette()), paletteText(0));
    EXPECT_EQ(inode(palette()), paletteInode);
    EXPECT_EQ(get(gpl), "GIMP Palette\nName: kept\n#\n");

    messages.answers = {platform::vbNo};
    EXPECT_TRUE(form->Unload(platform::vbFormControlMenu));
    EXPECT_EQ(messages.shown.size(), 3u); // the unsaved-colours question only
    EXPECT_EQ(get(settings()), oldSettings);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(palette()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// A palette whose name is not UTF-8 (made under another encoding) keeps its name's bytes from the
// settings file to the save and back; the caption shows it as a file manager would.
TEST_F(FileSafety, APaletteNameThatIsNotUtf8KeepsItsBytes) {
    const QByteArray name = QFile::encodeName(folder.folder()) + "/caf\xE9.hlm";
    const QByteArray text = "[SelectColor]\nSC_001=255\n";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, text.constData(), size_t(text.size())), text.size());
    ::close(fd);
    put(settings(), "[System]\nHueloomFile=" + name + '\n');
    const auto onDisk = [&name] {
        QByteArray bytes(100000, '\0');
        const int in = ::open(name.constData(), O_RDONLY);
        const ssize_t n = in >= 0 ? ::read(in, bytes.data(), size_t(bytes.size())) : -1;
        if (in >= 0) ::close(in);
        return n < 0 ? QByteArray("<missing>") : bytes.left(n);
    };

    open();
    EXPECT_EQ(cell(0, 0), 255);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Hueloom - caf\uFFFD.hlm"));
    typeColour("00FF00");
    save();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(probe(*form).changed());
    EXPECT_TRUE(onDisk().contains("\nSC_001=65280\n"));
    EXPECT_TRUE(form->Unload(platform::vbFormCode));
    EXPECT_EQ(key(get(settings()), "HueloomFile"), name);
    // Nothing else was made in the folder: no palette under a name with a replacement character.
    EXPECT_EQ(QDir(folder.folder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("hueloom.ini")});
    ::unlink(name.constData()); // which the temporary folder could not name
}

// A save in place that the last run did not end: the window's start finishes it before it reads
// the palette, or, where another program wrote the file since, shows that program's palette, keeps
// what was being saved beside it and says where.
TEST_F(FileSafety, ASaveCutShortIsFinishedAtTheNextStart) {
    const auto leaveJournal = [this](const QByteArray& old, const QByteArray& bytes) {
        put(palette(), old);
        const platform::FileRead was = platform::ReadRegularFile(palette(), 1 << 20);
        platform::InPlaceJournal journal; // gone without its drop, as at a kill
        ASSERT_EQ(journal.begin(QFile::encodeName(palette()), was.stamp, old, bytes), 0);
    };
    leaveJournal(paletteText(0), paletteText(1));
    // Killed half-way through the overwrite.
    {
        QFile f(palette());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(paletteText(1).left(3000));
    }
    open();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(cell(49, 9), 500 * 31337 + 1);
    EXPECT_EQ(get(palette()), paletteText(1));
    ASSERT_TRUE(form->Unload(platform::vbFormCode));

    leaveJournal(paletteText(1), paletteText(2));
    put(palette(), paletteText(3)); // another program's save since
    messages.answers = {platform::vbOK};
    open();
    ASSERT_EQ(messages.shown.size(), 1u);
    QStringList copies =
        QDir(folder.folder()).entryList({QStringLiteral("hueloom.recovered-*.hlm")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    const QString copy = folder.file(copies[0]);
    EXPECT_EQ(
        messages.shown[0].prompt,
        QStringLiteral("前回ファイル ") + QDir::toNativeSeparators(palette()) +
            QStringLiteral(" への保存が途中で終わり、その後ファイルが他のプログラムによって"
                           "変更されていました。ファイルはそのままにし、保存しようとした内容を ") +
            QDir::toNativeSeparators(copy) + QStringLiteral(" に残しました。"));
    EXPECT_EQ(get(copy), paletteText(2));
    EXPECT_EQ(cell(49, 9), 500 * 31337 + 3);
    EXPECT_EQ(QDir(folder.stateFolder() + QStringLiteral("/hueloom"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}
