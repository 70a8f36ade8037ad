/*
 * Checks how profile files of sections and key=value lines are read and written, both through
 * single calls that name the file each time and through a ProfileFile object that collects changes
 * until commit(). A test puts exact bytes into a file in its own temporary folder, runs the calls,
 * and compares the returned values or the file's bytes with what is expected. Tables of cases
 * cover parsing, line endings and failures. The later tests use large inputs to hold time, memory
 * and the size limit in check, measuring the process's peak memory or running the work in a
 * bounded child.
 */
#include "BoundedChild.h"
#include "platform/files/Profile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

using namespace platform;

namespace {

// The default name lets most tests work on one file, test.ini, while those that compare several
// files pass names. The folder is new for each test.
class ProfileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("test.ini")) const {
        return m_dir.filePath(name);
    }
    // Opening for writing truncates, so a loop over cases can call this again and start each case
    // from exactly these bytes.
    void put(const QByteArray& bytes, const QString& name = QStringLiteral("test.ini")) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // "<missing>" stands for a file that cannot be opened; WritesChangeOnlyTheirKey uses the same
    // word in its table for a case that starts without a file.
    QByteArray get(const QString& name = QStringLiteral("test.ini")) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir m_dir;
};

// text is a QByteArray so that a case can hold NUL bytes; such a case must give the length, since
// a plain literal would end at its first NUL.
struct IntCase {
    const char* name;
    QByteArray text;
    const char* section;
    const char* key;
    std::int32_t expected;
};

// Peak resident memory of this process, counted from a starting point: the kernel's high-water mark
// is set back to the present by /proc/self/clear_refs. Memory freed earlier and used again goes
// uncounted, which can only make the figure smaller than the true cost, never larger.
class PeakMemory {
public:
    PeakMemory() {
        std::ofstream reset("/proc/self/clear_refs");
        // The stream only buffers this; the flush hands it to the kernel, and the stream's state
        // afterwards tells whether it was accepted.
        reset << "5";
        reset.flush();
        m_usable = bool(reset);
        // Taken after the reset, so the mark and the starting point describe the same moment. The
        // mark belongs to the whole process: creating another PeakMemory sets it back for an
        // earlier one too.
        m_start = statusKiB("VmRSS");
    }
    bool usable() const { return m_usable; }
    // Both figures are in KiB. A peak of 50000 from a start of 30000 gives 20000 * 1024 = 20480000
    // bytes.
    qint64 extraBytes() const { return (statusKiB("VmHWM") - m_start) * 1024; }

private:
    // Finds the line that starts with the field's name and a colon. stoll skips the blanks before
    // the number and stops at the unit after it. A field that is not there gives 0.
    static qint64 statusKiB(const std::string& field) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind(field + ':', 0) == 0) return std::stoll(line.substr(field.size() + 1));
        return 0;
    }
    bool m_usable = false;
    qint64 m_start = 0;
};

} // namespace

TEST_F(ProfileTest, ReadsIntegersAsTheSystemDoes) {
    // Every call passes -5 as the default, so an expected -5 means the key was not found, while 0
    // means it was found without a usable number: "k=abc" gives 0, ";k=1" gives -5. The case with
    // NULs counts 18 bytes, and its value ends at the NUL after the 3.
    const IntCase cases[] = {
        {"plain", "[S]\nk=255\n", "S", "k", 255},
        {"negative place", "[System]\nWndLeft=-60\n", "System", "WndLeft", -60},
        {"plus sign", "[S]\nk=+7\n", "S", "k", 7},
        {"digits then letters", "[S]\nk=12abc\n", "S", "k", 12},
        {"letters alone", "[S]\nk=abc\n", "S", "k", 0},
        {"empty value", "[S]\nk=\n", "S", "k", 0},
        {"only a sign", "[S]\nk=-\n", "S", "k", 0},
        {"blanks around", "[ S ]\n  k  =  42  \n", "S", "k", 42},
        {"quoted", "[S]\nk=\"42\"\n", "S", "k", 42},
        {"names ignore case", "[selectcolor]\nsc_001=9\n", "SelectColor", "SC_001", 9},
        {"CRLF lines", "[S]\r\nk=5\r\n", "S", "k", 5},
        {"byte-order mark", "\xEF\xBB\xBF[S]\nk=5\n", "S", "k", 5},
        {"first of two keys", "[S]\nk=1\nk=2\n", "S", "k", 1},
        {"first of two sections", "[S]\nk=1\n[S]\nk=2\n", "S", "k", 1},
        {"key of another section", "[T]\nk=1\n[S]\nj=2\n", "S", "k", -5},
        {"key before any section", "k=1\n[S]\n", "S", "k", -5},
        {"missing section", "[T]\nk=1\n", "S", "k", -5},
        {"comment line", "[S]\n;k=1\n", "S", "k", -5},
        {"empty file", "", "S", "k", -5},
        {"above 32 bits saturates", "[S]\nk=99999999999999999999\n", "S", "k", 2147483647},
        {"below 32 bits saturates", "[S]\nk=-99999999999\n", "S", "k", -2147483647 - 1},
        {"NULs and garbage around", QByteArray("\x01\xff\x00\n[S]\n\x00\x00\nk=3\x00 9\n", 18), "S",
         "k", 3},
        {"section without close", "[S\nk=1\n", "S", "k", -5},
        // Only the file's own start may carry a byte-order mark; elsewhere it is part of the name.
        {"byte-order mark before a key", "[S]\n\xEF\xBB\xBFk=1\n", "S", "k", -5},
        {"byte-order mark before a section", "x=0\n[\xEF\xBB\xBFS]\nk=1\n", "S", "k", -5},
        {"a broken character ending a section name", "[S\xC3]\nk=1\n", "S", "k", -5},
        {"a broken character ending a key", "[S]\nk\xE3\x81=1\n", "S", "k", -5},
    };
    for (const IntCase& c : cases) {
        put(c.text);
        EXPECT_EQ(GetPrivateProfileIntA(QString::fromLatin1(c.section), QString::fromLatin1(c.key),
                                        -5, path()),
                  c.expected)
            << c.name;
    }
    // A file that does not exist reads like one without the key.
    EXPECT_EQ(GetPrivateProfileIntA(QStringLiteral("S"), QStringLiteral("k"), -5,
                                    path(QStringLiteral("none.ini"))),
              -5);
}

TEST_F(ProfileTest, StringReadsFillTheBufferLikeTheSystem) {
    put("[System]\nHueloomFile=/home/色/web.hlm\nq='x y'\n");
    char buffer[256];
    const QString file = path();
    // Section and key are asked for in lower case although the file spells them otherwise. The
    // result is the length in bytes without the closing NUL, as strlen counts it.
    const std::int32_t n = GetPrivateProfileStringA(
        QStringLiteral("system"), QStringLiteral("hueloomfile"), QString(), buffer, 256, file);
    EXPECT_EQ(QString::fromUtf8(buffer), QStringLiteral("/home/色/web.hlm"));
    EXPECT_EQ(n, std::int32_t(std::strlen(buffer)));

    // The pair of single quotes around the value is taken off, so 5 bytes in the file give 3.
    EXPECT_EQ(GetPrivateProfileStringA(QStringLiteral("System"), QStringLiteral("q"), QString(),
                                       buffer, 256, file),
              3);
    EXPECT_STREQ(buffer, "x y");

    // The default when the key is missing, cut to size - 1 bytes and never inside a character.
    EXPECT_EQ(GetPrivateProfileStringA(QStringLiteral("System"), QStringLiteral("none"),
                                       QStringLiteral("abcdef"), buffer, 4, file),
              3);
    EXPECT_STREQ(buffer, "abc");
    // A size of 8 leaves 7 bytes for text. "/home/" takes 6, and the next character needs 3, so
    // the copy stops at 6 and one byte of room stays unused.
    EXPECT_EQ(GetPrivateProfileStringA(QStringLiteral("System"), QStringLiteral("HueloomFile"),
                                       QString(), buffer, 8, file),
              6);
    EXPECT_STREQ(buffer, "/home/"); // "/home/" and not half of the next character
    // A marker: with a size of 0 not even a closing NUL may be written.
    buffer[0] = 'x';
    EXPECT_EQ(GetPrivateProfileStringA(QStringLiteral("System"), QStringLiteral("q"), QString(),
                                       buffer, 0, file),
              0);
    EXPECT_EQ(buffer[0], 'x');
}

TEST_F(ProfileTest, WritesChangeOnlyTheirKey) {
    struct Case {
        const char* name;
        QByteArray before; // "<missing>": no file
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    };
    // A replaced line keeps the file's spelling of the key and loses the blanks around "=": "k =
    // old" written as "K" becomes "k=new". A new section is set off by a blank line unless the
    // file was empty. The garbage case passes 8 bytes, which leaves out the literal's last line
    // feed, so its header also has to be given an ending.
    const Case cases[] = {
        {"new file", "<missing>", "SelectColor", "SC_001", "255", "[SelectColor]\nSC_001=255\n"},
        {"empty file", "", "S", "k", "1", "[S]\nk=1\n"},
        {"value replaced in place, rest kept", "; note\n[A]\nx=1\n[S]\nk = old\nz=2\n", "s", "K",
         "new", "; note\n[A]\nx=1\n[S]\nk=new\nz=2\n"},
        {"key added after the section's last line", "[S]\na=1\n\n[T]\nb=2\n", "S", "c", "3",
         "[S]\na=1\nc=3\n\n[T]\nb=2\n"},
        {"section added at the end", "[T]\nb=2\n", "S", "c", "3", "[T]\nb=2\n\n[S]\nc=3\n"},
        {"CRLF kept", "[S]\r\na=1\r\n", "S", "b", "2", "[S]\r\na=1\r\nb=2\r\n"},
        {"no final line break", "[S]\na=1", "S", "a", "9", "[S]\na=9\n"},
        {"negative value", "[System]\nWndLeft=10\n", "System", "WndLeft", "-60",
         "[System]\nWndLeft=-60\n"},
        {"garbage bytes kept", QByteArray("\xff\x00zz\n[S]\n", 8), "S", "k", "1",
         QByteArray("\xff\x00zz\n[S]\nk=1\n", 13)},
        {"UTF-8 text", "<missing>", "System", "HueloomFile", "/tmp/色.hlm",
         "[System]\nHueloomFile=/tmp/色.hlm\n"},
    };
    for (const Case& c : cases) {
        // Clears the previous case's file, which matters for the cases that start without one.
        QFile::remove(path());
        if (c.before != "<missing>") put(c.before);
        EXPECT_EQ(WritePrivateProfileStringA(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                             QString::fromUtf8(c.value), path()),
                  1)
            << c.name;
        EXPECT_EQ(get(), c.after) << c.name;
    }
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ProfileTest, ReadsBackWhatItWrote) {
    const QString file = path();
    ASSERT_EQ(WritePrivateProfileStringA(QStringLiteral("System"), QStringLiteral("WndTop"),
                                         QStringLiteral("-1500"), file),
              1);
    ASSERT_EQ(WritePrivateProfileStringA(QStringLiteral("System"), QStringLiteral("HueloomFile"),
                                         QStringLiteral(" a b "), file),
              1);
    EXPECT_EQ(GetPrivateProfileIntA(QStringLiteral("System"), QStringLiteral("WndTop"), 0, file),
              -1500);
    ProfileFile profile(file);
    // The blanks around " a b " do not survive the round trip; the one inside does.
    EXPECT_EQ(profile.GetString(QStringLiteral("System"), QStringLiteral("HueloomFile"), QString()),
              QStringLiteral("a b"));
}

TEST_F(ProfileTest, OneProfileObjectGivesTheResultOfSingleCalls) {
    const QByteArray start = "; kept\n[SelectColor]\nSC_002=1\n\n[Other]\nx=1\n";
    put(start, QStringLiteral("single.ini"));
    put(start, QStringLiteral("batch.ini"));
    ProfileFile batch(path(QStringLiteral("batch.ini")));
    QRandomGenerator random(7);
    // The first two entries differ in case alone and must land in the same section; "New" is not
    // in the file at the start and gets created.
    const char* sections[] = {"SelectColor", "selectcolor", "Other", "New"};
    for (int i = 0; i < 600; ++i) {
        const QString section = QString::fromLatin1(sections[random.bounded(4)]);
        // Numbers run from 1 to 39, as the upper bound is excluded, giving SC_001 to SC_039. With
        // three real sections that makes 117 possible keys for 600 writes, so many of them replace
        // an earlier value.
        const QString key =
            QStringLiteral("SC_%1").arg(random.bounded(1, 40), 3, 10, QLatin1Char('0'));
        const QString value = QString::number(random.bounded(16777216));
        ASSERT_EQ(
            WritePrivateProfileStringA(section, key, value, path(QStringLiteral("single.ini"))), 1);
        batch.Write(section, key, value);
        // A read from the object sees its own pending write, before anything reaches the disk.
        EXPECT_EQ(batch.GetString(section, key, QString()), value);
    }
    EXPECT_EQ(get(QStringLiteral("batch.ini")), start); // nothing on disk before the commit
    ASSERT_TRUE(batch.commit());
    // Comparing bytes, not values, also holds the batch to the same order of new keys and the same
    // blank lines.
    EXPECT_EQ(get(QStringLiteral("batch.ini")), get(QStringLiteral("single.ini")));
}

TEST_F(ProfileTest, ReadingOddFilesNeverFails) {
    // A folder in place of the file, a huge line, a device.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("dir.ini")));
    // A folder cannot be read as a profile, so the default comes back.
    EXPECT_EQ(GetPrivateProfileIntA(QStringLiteral("S"), QStringLiteral("k"), 4,
                                    path(QStringLiteral("dir.ini"))),
              4);
    // This device never reaches an end, so a reader that went on until end of file would not
    // return.
    EXPECT_EQ(GetPrivateProfileIntA(QStringLiteral("S"), QStringLiteral("k"), 4,
                                    QStringLiteral("/dev/zero")),
              4);

    // 20 MiB of digits on one line. The key after it can be found only if the line is passed
    // whole, and its own value must saturate instead of wrapping around.
    QByteArray huge = "[S]\nlong=";
    huge += QByteArray(20 * 1024 * 1024, '7');
    huge += "\nk=8\n";
    put(huge);
    EXPECT_EQ(GetPrivateProfileIntA(QStringLiteral("S"), QStringLiteral("k"), 4, path()), 8);
    EXPECT_EQ(GetPrivateProfileIntA(QStringLiteral("S"), QStringLiteral("long"), 4, path()),
              2147483647);
}

TEST_F(ProfileTest, FailedWritesLeaveEverythingAsItWas) {
    put("[S]\nk=1\n", QStringLiteral("file"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("dir.ini")));
    struct Case {
        const char* name;
        QString file;
        // Where the number is 0, the checks on reason, code and message are skipped and it is
        // enough that some message is given.
        int errorNumber; // the system's reason, or 0 for any
    };
    const Case cases[] = {
        {"missing folder", path(QStringLiteral("no/such/test.ini")), ENOENT},
        {"parent is a file", path(QStringLiteral("file/test.ini")), ENOTDIR},
        {"folder in place of the file", path(QStringLiteral("dir.ini")), 0},
        {"system folder", QStringLiteral("/proc/hueloom-test.ini"), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WritePrivateProfileStringA(QStringLiteral("S"), QStringLiteral("k"),
                                             QStringLiteral("2"), c.file),
                  0)
            << c.name;
        // The single call tells only that it failed; the object is run on the same path to see
        // why.
        ProfileFile profile(c.file);
        profile.Write(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2"));
        EXPECT_FALSE(profile.commit()) << c.name;
        EXPECT_FALSE(profile.errorString().isEmpty()) << c.name;
        if (c.errorNumber) {
            EXPECT_EQ(profile.error().reason, platform::FileError::Reason::System) << c.name;
            EXPECT_EQ(profile.error().code, c.errorNumber) << c.name;
            EXPECT_EQ(profile.errorString(), QString::fromLocal8Bit(std::strerror(c.errorNumber)))
                << c.name;
        }
    }
    // The folder must not have been replaced by a file, and the count below, which leaves folders
    // out, finds just "file": no temporary file stayed behind.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("dir.ini"))).isDir());
    EXPECT_EQ(get(QStringLiteral("file")), "[S]\nk=1\n");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ProfileTest, ClearedProfileReplacesTheWholeFile) {
    put("some text that is no profile\n[S]\nk=1\n");
    ProfileFile profile(path());
    // Drops the text as well as the keys: the read below gets its default although the disk still
    // has k=1, and the commit writes nothing of the old content.
    profile.Clear();
    EXPECT_EQ(profile.GetInt(QStringLiteral("S"), QStringLiteral("k"), -5), -5);
    profile.Write(QStringLiteral("SelectColor"), QStringLiteral("SC_001"), QStringLiteral("0"));
    ASSERT_TRUE(profile.commit());
    EXPECT_EQ(get(), "[SelectColor]\nSC_001=0\n");
}

TEST_F(ProfileTest, EveryLineKeepsItsEnding) {
    struct Case {
        const char* name;
        QByteArray before;
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    };
    // A new line takes the ending that most lines have: "; x\n[S]\r\na=1\r\n" has two CRLF against
    // one LF, so d=4 gets CRLF. A replaced line keeps its own ending, whatever the majority is.
    const Case cases[] = {
        {"CR CR LF kept, and taken by a new key", "[S]\r\r\na=1\r\r\n", "S", "b", "2",
         "[S]\r\r\na=1\r\r\nb=2\r\r\n"},
        {"a first line in LF leaves the CRLF lines alone", "; x\n[S]\r\na=1\r\nc=3\r\n", "S", "a",
         "9", "; x\n[S]\r\na=9\r\nc=3\r\n"},
        {"a new key takes the ending most lines have", "; x\n[S]\r\na=1\r\n", "S", "d", "4",
         "; x\n[S]\r\na=1\r\nd=4\r\n"},
        {"mostly LF", "[S]\na=1\r\nb=2\n", "S", "c", "3", "[S]\na=1\r\nb=2\nc=3\n"},
        {"a replaced value keeps its line's ending", "[S]\na=1\r\nb=2\n", "S", "a", "7",
         "[S]\na=7\r\nb=2\n"},
        {"a new section takes it too", "[T]\r\nb=2\r\n", "S", "c", "3",
         "[T]\r\nb=2\r\n\r\n[S]\r\nc=3\r\n"},
        {"a last line without one gets the file's", "[S]\r\na=1", "S", "a", "9", "[S]\r\na=9\r\n"},
        {"a file without line breaks gets LF", "[S]", "S", "k", "1", "[S]\nk=1\n"},
        {"a lone CR inside a line is text", "[S]\nq=a\rb\n", "S", "k", "1", "[S]\nq=a\rb\nk=1\n"},
    };
    for (const Case& c : cases) {
        put(c.before);
        // The first round makes the change; the next two find the value already there. A key added
        // again instead of replaced would show as a second line.
        for (int round = 1; round <= 3; ++round) {
            ASSERT_EQ(WritePrivateProfileStringA(QString::fromUtf8(c.section),
                                                 QString::fromUtf8(c.key),
                                                 QString::fromUtf8(c.value), path()),
                      1);
            // Writing again changes nothing more.
            EXPECT_EQ(get(), c.after) << c.name << ", write " << round;
        }
    }
}

TEST_F(ProfileTest, ASoleKeyKeepsOnlyTheLineThatReadsFind) {
    // SC_001 appears twice in one section and once in another; SC_002 appears again in a second
    // section whose name differs only in case. Note is there twice and is not written at all.
    put("[SelectColor]\nSC_001=5\nSC_002=6\nSC_001=7\nNote=a\nnote=b\n"
        "[Other]\nSC_001=8\n[selectcolor]\nsc_002=9\nx=1\n");
    ProfileFile profile(path());
    EXPECT_EQ(profile.GetInt(QStringLiteral("SelectColor"), QStringLiteral("SC_001"), -1), 5);
    profile.WriteSole(QStringLiteral("SelectColor"), QStringLiteral("SC_001"), QStringLiteral("1"));
    // The line that reads find stays, with its own spelling SC_002, and takes the new value. The
    // later sc_002=9 goes, although it stands in the second [selectcolor], because that counts as
    // the same section.
    profile.WriteSole(QStringLiteral("SELECTCOLOR"), QStringLiteral("Sc_002"), QStringLiteral("2"));
    ASSERT_TRUE(profile.commit());
    // Keys written plainly, and the same key in another section, keep all their lines.
    EXPECT_EQ(get(), "[SelectColor]\nSC_001=1\nSC_002=2\nNote=a\nnote=b\n"
                     "[Other]\nSC_001=8\n[selectcolor]\nx=1\n");
    EXPECT_EQ(
        GetPrivateProfileIntA(QStringLiteral("SelectColor"), QStringLiteral("SC_001"), -1, path()),
        1);
}

TEST_F(ProfileTest, AStringValueIsReadWhole) {
    // Far beyond any fixed buffer, and with characters of three bytes each.
    const QString longPath = QStringLiteral("/tmp/") + QString(300, QChar(u'色')) + ".hlm";
    // The path comes to 909 bytes: 5 for "/tmp/", 300 characters of 3 bytes, and 4 for ".hlm". The
    // NUL is added as an array of its own because a literal would end there.
    put("[System]\nHueloomFile=" + longPath.toUtf8() + "\nn=a" + QByteArray(1, '\0') +
        "b\nm=\xEF\xBB\xBFx\n");
    // This object goes on answering from the text it has read: the last check asks it for m after
    // the file on disk has been replaced by another.
    ProfileFile profile(path());
    EXPECT_EQ(profile.GetString(QStringLiteral("System"), QStringLiteral("HueloomFile"), {}),
              longPath);
    // A NUL inside is kept, so the caller can tell the value is no usable text.
    EXPECT_EQ(profile.GetString(QStringLiteral("System"), QStringLiteral("n"), {}),
              QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"));
    // A value that ends in half a character keeps it, as replacement characters.
    put("[S]\nv=a\xE3\x81\n");
    const QString broken =
        ProfileFile(path()).GetString(QStringLiteral("S"), QStringLiteral("v"), {});
    // How many replacement characters the broken bytes become is left open. At least one must
    // follow the "a", and the next check requires all the rest to be that character.
    ASSERT_GE(broken.size(), 2);
    EXPECT_EQ(broken, QStringLiteral("a") + QString(broken.size() - 1, QChar(0xFFFD)));
    // A value that starts with a byte-order mark keeps it.
    EXPECT_EQ(profile.GetString(QStringLiteral("System"), QStringLiteral("m"), {}),
              QString(QChar(0xFEFF)) + u'x');
}

TEST_F(ProfileTest, MillionsOfBlankLinesCostNoMoreThanTheirBytes) {
    // 20 million lines of several kinds in runs, a section, and 3 million blank lines after it.
    const QByteArray before =
        QByteArray(12'000'000, '\n') + QByteArray("\r\n").repeated(1'000'000) +
        QByteArray("; note\n").repeated(500'000) + QByteArray(6'000'000, '\n') +
        QByteArray("  \n").repeated(500'000) + "[System]\nWndTop=5\n";
    // Ends in a tab without a line break, so the last line is blank but lacks an ending. Of some
    // 23 million lines in all, 2 million end in CRLF, so LF is the ending a new line takes.
    const QByteArray after =
        QByteArray("\r\n").repeated(1'000'000) + QByteArray(2'000'000, '\n') + "\t";
    put(before + after);
    // The work returns an empty string when all went well, or a sentence saying which step went
    // wrong.
    const ChildOutcome outcome = RunBounded(
        [&]() -> std::string {
            ProfileFile profile(path());
            if (profile.GetInt(QStringLiteral("System"), QStringLiteral("WndTop"), -1) != 5)
                return "the key after the blank lines was not found";
            // The last line, without a line ending, gets the file's.
            if (profile.text() != before + after + '\n')
                return "the text read is not written back as it was";
            // A new key goes after the section's last key, before its blank lines, with the ending
            // most lines have.
            profile.Write(QStringLiteral("System"), QStringLiteral("Col"), QStringLiteral("3"));
            // The comparison of text() above has to come before the Write, while the object still
            // holds just what it read.
            if (!profile.commit()) return "not written";
            if (get() != before + "Col=3\n" + after + '\n')
                return "the new key is not where it belongs";
            return {};
        },
        20, 256);
    EXPECT_TRUE(outcome.passed) << outcome.description;
}

// Any file under the size limit costs at most about twice its size: read with the settings' keys
// looked up, and read again at close, written to and replaced. Lines, keys and sections of their
// own once cost some 46 times the file.
TEST_F(ProfileTest, AnyFileCostsAtMostAboutTwiceItsSize) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory and counts its own in the process's";
#endif
    constexpr qsizetype kSize = 16 * 1024 * 1024;
    // Adds numbered lines until the size is reached, so the text runs over by less than one line.
    // The 64 spare bytes hold that last line without growing the buffer.
    const auto fill = [](const std::function<QByteArray(int)>& line) {
        QByteArray text;
        text.reserve(kSize + 64);
        for (int n = 0; text.size() < kSize; ++n)
            text += line(n);
        return text;
    };
    // Each text is made by a function when its turn comes, so the 16 MiB texts of all cases are
    // not in memory together.
    struct Case {
        const char* name;
        std::function<QByteArray()> make;
    };
    const Case cases[] = {
        {"alternating lines", [] { return QByteArray("a\nb\n").repeated(kSize / 4); }},
        {"distinct keys in the section read",
         [&] {
             return "[System]\n" + fill([](int n) { return "k" + QByteArray::number(n) + "=1\n"; });
         }},
        {"one short key on every line of the section read",
         [] { return "[System]\n" + QByteArray("k=\n").repeated(kSize / 3); }},
        {"distinct sections",
         [&] { return fill([](int n) { return "[" + QByteArray::number(n) + "]\n"; }); }},
        {"distinct sections of one key each, the one read last",
         [&] {
             return fill([](int n) { return "[" + QByteArray::number(n) + "]\nk=1\n"; }) +
                    "[System]\nWndTop=5\n";
         }},
    };
    for (const Case& c : cases) {
        qsizetype size = 0;
        {
            // The text lives in this block alone and is released before measuring starts; only its
            // size is needed later.
            const QByteArray text = c.make();
            size = text.size();
            put(text);
        }
        // Twice the size, a quarter more, and 8 MiB for everything else: for a text of exactly 16
        // MiB that is 32 + 4 + 8 = 44 MiB.
        const qint64 allowed = 2 * size + size / 4 + 8 * 1024 * 1024;
        {
            // Created before the profile, so that loading the file falls within the measured span.
            const PeakMemory peak;
            if (!peak.usable()) GTEST_SKIP() << "no /proc/self/clear_refs to measure with";
            const ProfileFile profile(path());
            const int top = profile.GetInt(QStringLiteral("System"), QStringLiteral("WndTop"), -1);
            EXPECT_EQ(profile.GetString(QStringLiteral("View"), QStringLiteral("Vision"), {}), "");
            // Only the last case has WndTop. Its name is the one that starts with "distinct
            // sections of"; the plain "distinct sections" is too short to match.
            EXPECT_EQ(top, QByteArrayView(c.name).startsWith("distinct sections of") ? 5 : -1)
                << c.name;
            EXPECT_LE(peak.extraBytes(), allowed) << c.name << ": read";
        }
        {
            // The first profile is gone by now and the mark is set back, so this figure covers the
            // second pass alone: read, changed in memory and written out.
            const PeakMemory peak;
            ProfileFile profile(path());
            for (const char* key : {"WndTop", "WndLeft", "WndWidth", "Col", "Row", "LeftCol"})
                profile.Write(QStringLiteral("System"), QString::fromLatin1(key),
                              QStringLiteral("7"));
            profile.Write(QStringLiteral("View"), QStringLiteral("Vision"), QStringLiteral("x"));
            ASSERT_TRUE(profile.commit()) << c.name;
            EXPECT_LE(peak.extraBytes(), allowed) << c.name << ": read, written and replaced";
        }
        // Makes sure the measured commit did its work, so a low figure cannot come from a write
        // that was left out.
        EXPECT_EQ(
            GetPrivateProfileIntA(QStringLiteral("System"), QStringLiteral("Col"), -1, path()), 7)
            << c.name;
    }
}

// A text given in place of a file is held to the file's size limit: beyond it nothing is read and
// nothing is written, as with such a file on disk.
TEST_F(ProfileTest, ATextOverTheSizeLimitIsRefusedAsTheFileWouldBe) {
    constexpr qsizetype kLimit = 64 * 1024 * 1024;
    // 4 bytes of header, kLimit - 9 of comment line and 5 for "\nk=5\n" add up to the limit
    // exactly, which is still accepted.
    const QByteArray atTheLimit = "[S]\n" + QByteArray(kLimit - 9, ';') + "\nk=5\n";
    ASSERT_EQ(atTheLimit.size(), kLimit);
    ProfileFile fits(path(), atTheLimit);
    EXPECT_EQ(fits.GetInt(QStringLiteral("S"), QStringLiteral("k"), -1), 5);

    // Four bytes more go over the limit. The added key is the one asked for, and it reads as the
    // default because the whole text is refused, not cut at the limit.
    ProfileFile over(path(), atTheLimit + "j=6\n");
    EXPECT_EQ(over.GetInt(QStringLiteral("S"), QStringLiteral("j"), -1), -1);
    over.Write(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("7"));
    EXPECT_FALSE(over.commit());
    EXPECT_EQ(over.error().reason, FileError::Reason::TooLarge);
    // The first object was not committed and the second was refused, so no file may have come into
    // being.
    EXPECT_FALSE(QFileInfo::exists(path()));
}
