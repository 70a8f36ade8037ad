/*
 * Reads an INI-style text file into sections of raw lines, answers lookups by section and key, and
 * writes the lines back with the text of untouched ones unchanged. The constructor loads and
 * parses at once; lookups and Write then work on memory alone, and the disk is not touched again
 * before commit(). Names are compared in the folded form that matchName gives, while their
 * spelling stays in the raw lines. A file that fails to load is marked unreadable, and commit()
 * refuses while that mark stands. The free functions at the end parse the whole file anew on each
 * call.
 */
#include "platform/Profile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {

namespace {

// Larger files are left alone: not read, and never replaced by a write that could not keep them.
constexpr qint64 kMaxProfileBytes = 64 * 1024 * 1024;

// The result points into the caller's bytes and copies nothing, so it must not outlive them.
QByteArrayView trimmedView(QByteArrayView bytes) {
    qsizetype b = 0, e = bytes.size();
    while (b < e && (bytes[b] == ' ' || bytes[b] == '\t'))
        ++b;
    while (e > b && (bytes[e - 1] == ' ' || bytes[e - 1] == '\t' || bytes[e - 1] == '\r'))
        --e;
    return bytes.sliced(b, e - b);
}

// The form in which names are matched: without surrounding blanks and case folded, so that names
// match without regard to case. ASCII names, the usual ones, take the short way.
QByteArray trimmed(QByteArrayView bytes) {
    return trimmedView(bytes).toByteArray();
}

// Both overloads must fold alike, because names parsed from the file as bytes are looked up with
// names given as QString. " Width " becomes "width" in either. The first byte outside ASCII
// abandons the half-filled buffer and folds the whole name through QString.
QByteArray matchName(QByteArrayView utf8) {
    const QByteArrayView name = trimmedView(utf8);
    QByteArray folded(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(name).toCaseFolded().toUtf8();
        folded[i] = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
    }
    return folded;
}
QByteArray matchName(const QString& name) {
    QByteArray folded(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80) return matchName(QByteArrayView(name.toUtf8()));
        folded[i] = c >= u'A' && c <= u'Z' ? char(c + (u'a' - u'A')) : char(c);
    }
    // Blanks are cut after folding here. When there are none, the buffer itself is returned and a
    // copy is spared.
    const QByteArrayView t = trimmedView(folded);
    return t.size() == folded.size() ? folded : t.toByteArray();
}

// The system's reason for a failed write, in the program's language.
QString reasonText(int err, QFileDevice::FileError error) {
    // errno comes first because it tells more than Qt's error class. The class decides only when
    // errno is zero or has no text of its own here.
    switch (err) {
    case ENOENT:
        return QStringLiteral("保存先のフォルダーが見つかりません。");
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスが拒否されました。");
    case ENOTDIR:
        return QStringLiteral("パスの途中にフォルダーではないファイルがあります。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダーがあります。");
    case EROFS:
        return QStringLiteral("読み取り専用のメディアには書き込めません。");
    case ENOSPC:
        return QStringLiteral("ディスクの空き領域が足りません。");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("ディスクの使用量の上限を超えています。");
#endif
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます。");
    case EIO:
        return QStringLiteral("入出力エラーが発生しました。");
    default:
        break;
    }
    switch (error) {
    case QFileDevice::PermissionsError:
        return QStringLiteral("アクセスが拒否されました。");
    case QFileDevice::ResourceError:
        return QStringLiteral("ディスクの空き領域が足りません。");
    default:
        break;
    }
    if (err != 0)
        return QStringLiteral("書き込みに失敗しました (%1)。")
            .arg(QString::fromLocal8Bit(std::strerror(err)));
    return QStringLiteral("書き込みに失敗しました。");
}

// A line keeps its full text, so comments, blank lines and odd spacing survive a rewrite. The
// other two fields only describe that text and must be set again whenever raw changes.
struct Line {
    QByteArray raw;         // as in the file, without its line break
    QByteArray key;         // matched name of a key line, empty for any other line
    // In "Width = 12" the '=' is at 6, so valueAt is 7; the blank that follows is trimmed on
    // reading.
    qsizetype valueAt = -1; // where the value starts in raw
};

struct Section {
    QByteArray name; // matched name; the lines before the first section have none
    bool header = false;
    std::vector<Line> lines;           // after the header line
    // The values are indexes into lines, so inserting a line ahead of a key line would make them
    // point at the wrong one.
    QHash<QByteArray, qsizetype> keys; // first line of each key
};

} // namespace

// sections[i] and sectionHeaders[i] belong together, and the two vectors must grow in step. Entry
// 0 holds the lines before the first header and has an empty header text, so sections.back() is
// valid from reset() onwards.
struct ProfileFile::Impl {
    QString path;
    std::vector<QByteArray> sectionHeaders;
    std::vector<Section> sections;
    QByteArray newline = "\n";
    bool readable =
        true; // false: the file exists but could not be read; writing must not replace it
    QString error;
    mutable QString lastQuery;
    mutable qsizetype lastFound = -1;
    // Tells a remembered answer from none at all; without it, a first lookup of the empty name
    // would equal the empty lastQuery. It must be cleared whenever sections are added or removed.
    mutable bool cacheValid = false;

    void reset() {
        cacheValid = false;
        sections.clear();
        sectionHeaders.clear();
        sections.push_back(Section{});
        sectionHeaders.emplace_back();
        readable = true;
        error.clear();
    }

    void load() {
        reset();

        const QFileInfo info(path);
        // A missing file is no error: the object stays empty and readable, so commit() can create
        // it.
        if (!info.exists()) return;
        // A folder, a device or a pipe is no profile file: nothing to read, and a write fails.
        if (!info.isFile()) return;
        if (info.size() > kMaxProfileBytes) {
            readable = false;
            error = QStringLiteral("ファイルが大きすぎます。");
            return;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            readable = false;
            error = reasonText(errno, file.error());
            return;
        }
        // Read to the end, however the file reports its size, but never past the limit.
        QByteArray bytes;
        bytes.reserve(qsizetype(std::min<qint64>(info.size(), kMaxProfileBytes)) + 1);
        char chunk[65536];
        qint64 n;
        // The loop can pass the limit by one chunk at most. The check after it then rejects the
        // file, which also catches one that grew after its size was taken.
        while (bytes.size() <= kMaxProfileBytes && (n = file.read(chunk, sizeof chunk)) > 0)
            bytes.append(chunk, qsizetype(n));
        if (bytes.size() > kMaxProfileBytes) {
            readable = false;
            error = QStringLiteral("ファイルが大きすぎます。");
            return;
        }
        parse(bytes);
    }

    void parse(const QByteArray& bytes) {
        // The first line break decides the style for the whole file, so a file with mixed breaks
        // is written back with one kind. With no break at all, newline stays as it was.
        const qsizetype firstBreak = bytes.indexOf('\n');
        if (firstBreak > 0 && bytes[firstBreak - 1] == '\r') newline = "\r\n";

        qsizetype start = 0;
        bool first = true;
        while (start < bytes.size()) {
            qsizetype end = bytes.indexOf('\n', start);
            if (end < 0) end = bytes.size();
            QByteArray raw = bytes.mid(start, end - start);
            if (raw.endsWith('\r')) raw.chop(1);
            start = end + 1;

            QByteArrayView text(raw);
            // A UTF-8 byte order mark is skipped for matching only. It stays in raw, so it is
            // written back and a first line of "[A]" behind it still counts as a header.
            if (first && text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
            first = false;
            const QByteArray content = trimmed(text);

            if (content.startsWith('[')) {
                // A '[' without a closing ']' falls through and is treated as an ordinary line.
                // Text after the ']' is ignored for the name but kept in the stored header.
                const qsizetype close = content.indexOf(']');
                if (close > 0) {
                    Section s;
                    s.name = matchName(QByteArrayView(content).sliced(1, close - 1));
                    s.header = true;
                    sections.push_back(std::move(s));
                    sectionHeaders.push_back(raw);
                    continue;
                }
            }
            Line line;
            const qsizetype eq = text.indexOf('=');
            // A line that starts with '=' or ';' gets no key, but is kept.
            if (eq > 0 && !content.startsWith(';')) {
                line.key = matchName(text.first(eq));
                // Measured from the start of raw, not of text: with a three-byte mark before
                // "a=1", the '=' is at 1 in text and valueAt is 5.
                line.valueAt = (text.data() - raw.constData()) + eq + 1;
            }
            line.raw = std::move(raw);
            Section& s = sections.back();
            // The first of several equal keys wins; later ones stay in the file but cannot be
            // looked up.
            if (!line.key.isEmpty() && !s.keys.contains(line.key))
                s.keys.insert(line.key, qsizetype(s.lines.size()));
            s.lines.push_back(std::move(line));
        }
    }

    const Section* findSection(const QString& section) const {
        // Callers ask for one section many times over.
        if (!cacheValid || section != lastQuery) {
            const QByteArray name = matchName(section);
            lastQuery = section;
            cacheValid = true;
            lastFound = -1;
            // With two sections of one name, the first answers, even for keys that only the second
            // has.
            for (size_t i = 0; i < sections.size(); ++i)
                if (sections[i].header && sections[i].name == name) {
                    lastFound = qsizetype(i);
                    break;
                }
        }
        return lastFound < 0 ? nullptr : &sections[size_t(lastFound)];
    }

    // The raw value of the key, without surrounding blanks and quotes; null when missing.
    const Line* findLine(const QString& section, const QString& key) const {
        const Section* s = findSection(section);
        if (!s) return nullptr;
        const auto it = s->keys.constFind(matchName(key));
        return it == s->keys.cend() ? nullptr : &s->lines[size_t(*it)];
    }

    static QByteArray valueOf(const Line& line) {
        // Needs a line with valueAt set, as those found through keys have. One matching pair of
        // quotes is removed after trimming, so blanks inside the quotes survive; a lone quote
        // stays.
        QByteArray v = trimmed(QByteArrayView(line.raw).sliced(line.valueAt));
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        return v;
    }

    void write(const QString& section, const QString& key, const QString& value) {
        const QByteArray sectionName = matchName(section);
        Section* target = nullptr;
        for (Section& s : sections)
            if (s.header && s.name == sectionName) {
                target = &s;
                break;
            }
        if (!target) {
            // A blank line before a section added to a file that has text.
            Section& last = sections.back();
            // An empty file gets its first section without a leading blank line, and one that
            // already ends in a blank line gets no second.
            const bool hasText = sections.size() > 1 || !last.lines.empty();
            if (hasText && !(last.lines.empty() ? sectionHeaders.back().isEmpty()
                                                : last.lines.back().raw.isEmpty()))
                last.lines.push_back(Line{});
            Section s;
            s.name = sectionName;
            s.header = true;
            sections.push_back(std::move(s));
            sectionHeaders.push_back('[' + section.toUtf8() + ']');
            // The name may have been remembered as missing just before.
            cacheValid = false;
            // Taken after the push, which may move the sections.
            target = &sections.back();
        }

        const QByteArray keyName = matchName(key);
        const auto it = target->keys.constFind(keyName);
        if (it != target->keys.cend()) {
            Line& line = target->lines[size_t(*it)];
            // Keeps the key as the file spells it but drops the blanks around '=' and any quotes:
            // writing 30 over "Width = 12" gives "Width=30", with valueAt now 6.
            line.raw = trimmed(QByteArrayView(line.raw).first(line.valueAt - 1)) + '=';
            line.valueAt = line.raw.size();
            line.raw += value.toUtf8();
            return;
        }
        Line line;
        line.raw = key.toUtf8() + '=';
        line.valueAt = line.raw.size();
        line.raw += value.toUtf8();
        line.key = keyName;
        // After the section's last line that holds anything, so that blank lines stay before the
        // next.
        qsizetype at = qsizetype(target->lines.size());
        // Only blank lines end up behind the new one, so the indexes already in keys stay right.
        while (at > 0 && trimmed(target->lines[size_t(at - 1)].raw).isEmpty())
            --at;
        target->lines.insert(target->lines.begin() + at, std::move(line));
        target->keys.insert(keyName, at);
    }

    // Each line gets a break, so a file that ended without one gains it.
    QByteArray serialize() const {
        QByteArray out;
        qsizetype lines = 0;
        for (const Section& s : sections)
            lines += qsizetype(s.lines.size()) + 1;
        out.reserve(lines * 16);
        for (size_t i = 0; i < sections.size(); ++i) {
            const Section& s = sections[i];
            if (s.header) {
                out += sectionHeaders[i];
                out += newline;
            }
            for (const Line& line : s.lines) {
                out += line.raw;
                out += newline;
            }
        }
        return out;
    }
};

ProfileFile::ProfileFile(const QString& file) : d(new Impl) {
    d->path = file;
    d->load();
}

ProfileFile::~ProfileFile() = default;

// The default is for a missing key only. Parsing stops at the first character that is no digit:
// "12px" gives 12, while "abc" and an empty value give 0.
std::int32_t ProfileFile::GetInt(const QString& section, const QString& key,
                                 std::int32_t vDefault) const {
    const Line* line = d->findLine(section, key);
    if (!line) return vDefault;
    const QByteArray v = Impl::valueOf(*line);
    qsizetype i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
    // Beyond 32 bits the value stays at the nearest end of the range.
    std::int64_t n = 0;
    // Once n exceeds 2147483648, further digits are skipped, so n stays far inside 64 bits.
    // "99999999999" stops at 9999999999 and is then clamped to 2147483647.
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
        if (n <= std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            n = n * 10 + (v[i] - '0');
    if (negative) n = -n;
    if (n > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (n < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(n);
}

QString ProfileFile::GetString(const QString& section, const QString& key,
                               const QString& vDefault) const {
    const Line* line = d->findLine(section, key);
    if (!line) return vDefault;
    const QByteArray v = Impl::valueOf(*line);
    // The text ends at the first zero byte, if the value holds one.
    return QString::fromUtf8(v.constData(), qsizetype(qstrnlen(v.constData(), uint(v.size()))));
}

void ProfileFile::Write(const QString& section, const QString& key, const QString& value) {
    d->write(section, key, value);
}

void ProfileFile::Clear() {
    d->reset();
}

bool ProfileFile::commit() {
    if (!d->readable) return false; // d->error already says why
    // QSaveFile collects the text in a temporary file and replaces the old one at its own
    // commit(), so a failed write leaves the old file whole.
    QSaveFile out(d->path);
    // Cleared before each step, so that reasonText does not report an errno left by an earlier
    // call.
    errno = 0;
    if (!out.open(QIODevice::WriteOnly)) {
        d->error = reasonText(errno, out.error());
        return false;
    }
    const QByteArray bytes = d->serialize();
    errno = 0;
    if (out.write(bytes) != bytes.size()) {
        d->error = reasonText(errno, out.error());
        out.cancelWriting();
        return false;
    }
    errno = 0;
    if (!out.commit()) {
        d->error = reasonText(errno, out.error());
        return false;
    }
    d->error.clear();
    return true;
}

QString ProfileFile::errorString() const {
    return d->error;
}

std::int32_t GetPrivateProfileIntA(const QString& section, const QString& key,
                                   std::int32_t vDefault, const QString& file) {
    return ProfileFile(file).GetInt(section, key, vDefault);
}

std::int32_t GetPrivateProfileStringA(const QString& section, const QString& key,
                                      const QString& vDefault, char* buffer, std::int32_t size,
                                      const QString& file) {
    if (!buffer || size <= 0) return 0;
    const QByteArray value = ProfileFile(file).GetString(section, key, vDefault).toUtf8();
    // size includes the terminating zero. With "aé" (three bytes) and size 3, n starts at 2,
    // inside the "é", and steps back to 1, so only "a" is copied.
    qsizetype n = std::min<qsizetype>(value.size(), size - 1);
    // Never half a character.
    while (n > 0 && n < value.size() && (static_cast<unsigned char>(value[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, value.constData(), size_t(n));
    buffer[n] = '\0';
    return std::int32_t(n);
}

std::int32_t WritePrivateProfileStringA(const QString& section, const QString& key,
                                        const QString& value, const QString& file) {
    ProfileFile profile(file);
    profile.Write(section, key, value);
    return profile.commit() ? 1 : 0;
}

} // namespace platform
