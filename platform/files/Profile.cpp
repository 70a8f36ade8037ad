#include "platform/files/Profile.h"

#include "platform/files/SafeFile.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <cstring>
#include <limits>
#include <vector>

namespace platform {

namespace {

// Larger files are left alone: not read, and never replaced by a write that could not keep them.
constexpr qint64 kMaxProfileBytes = 64 * 1024 * 1024;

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

// Every character of the text: a plain UTF-8 conversion drops a leading U+FEFF, which would make
// "\uFEFFSC_011" the key SC_011 here and no key to any other reader of the file.
QString decodeWhole(QByteArrayView utf8) {
    // Stateless: a broken character at the end is a replacement character, not held back.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                    QStringDecoder::Flag::Stateless);
    return decode(utf8);
}

QByteArray matchName(QByteArrayView utf8) {
    const QByteArrayView name = trimmedView(utf8);
    QByteArray folded(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (static_cast<unsigned char>(c) >= 0x80) return decodeWhole(name).toCaseFolded().toUtf8();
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
    const QByteArrayView t = trimmedView(folded);
    return t.size() == folded.size() ? folded : t.toByteArray();
}

struct Line {
    QByteArray raw;         // as in the file, without its line ending
    QByteArray ending;      // as in the file; one without a line feed takes the file's own
    QByteArray key;         // matched name of a key line, empty for any other line
    qsizetype valueAt = -1; // where the value starts in raw
    // A run of equal lines that are neither keys nor headers is held once: a file of millions of
    // blank lines costs no more than one.
    qsizetype repeats = 1;
};

struct Section {
    QByteArray name; // matched name; the lines before the first section have none
    bool header = false;
    Line headerLine;
    std::vector<Line> lines;           // after the header line
    QHash<QByteArray, qsizetype> keys; // first line of each key
};

} // namespace

struct ProfileFile::Impl {
    QString path;
    QByteArray source; // the text read, which the lines read point into
    std::vector<Section> sections;
    QByteArray newline = "\n"; // the ending most lines of the file have, for lines added
    bool readable =
        true; // false: the file exists but could not be read; writing must not replace it
    FileError error;
    FileError unconfirmed;
    FileStamp stamp;
    // Per section name, the keys that are to be left in the file once.
    QHash<QByteArray, QSet<QByteArray>> soleKeys;
    mutable QString lastQuery;
    mutable qsizetype lastFound = -1;
    mutable bool cacheValid = false;

    void reset() {
        cacheValid = false;
        sections.clear();
        source.clear();
        sections.push_back(Section{});
        soleKeys.clear();
        readable = true;
        error = {};
    }

    void load() {
        reset();
        FileRead read = ReadRegularFile(path, kMaxProfileBytes);
        stamp = read.stamp;
        // A regular file that could not be read whole is kept from being replaced; a folder, a
        // device or a pipe gives nothing to read, and ReplaceFile refuses it.
        if (read.kind == FileKind::Regular && read.error) {
            readable = false;
            error = read.error;
            return;
        }
        parse(std::move(read.data));
    }

    // One pass over the bytes, each line looked at once. The lines read stay views of the bytes
    // until they are written to.
    void parse(QByteArray text) {
        source = std::move(text);
        const QByteArray& bytes = source;
        // The two usual endings are shared, not copied for every line.
        static const QByteArray lf("\n"), crlf("\r\n");
        // The ending most lines have, the first to reach that count among equally used ones.
        qsizetype lfUses = 0, crlfUses = 0, mostUses = 0;
        QHash<QByteArray, qsizetype> otherEndings;
        const char* const data = bytes.constData();
        qsizetype start = 0;
        bool first = true;
        while (start < bytes.size()) {
            if (data[start] == '\n') {
                // A run of bare line feeds, the bulk of a padded file, taken at once.
                qsizetype end = start;
                while (end < bytes.size() && data[end] == '\n')
                    ++end;
                const qsizetype count = end - start;
                std::vector<Line>& lines = sections.back().lines;
                Line* last = lines.empty() ? nullptr : &lines.back();
                if (last && last->key.isEmpty() && last->raw.isEmpty() && last->ending == lf) {
                    last->repeats += count;
                } else {
                    lines.push_back(makeLine({}, lf, lf, crlf));
                    lines.back().repeats = count;
                }
                lfUses += count;
                if (lfUses > mostUses) {
                    // The count passed the leader somewhere inside the run: this one leads now.
                    mostUses = lfUses;
                    newline = lf;
                }
                first = false;
                start = end;
                continue;
            }
            const void* found = std::memchr(data + start, '\n', size_t(bytes.size() - start));
            const bool broken = found != nullptr;
            const qsizetype end = broken ? static_cast<const char*>(found) - data : bytes.size();
            qsizetype cut = end;
            while (cut > start && data[cut - 1] == '\r')
                --cut;
            const QByteArrayView raw(data + start, cut - start);
            const QByteArrayView ending(data + cut, (broken ? end + 1 : end) - cut);
            start = end + 1;
            if (broken) {
                qsizetype& uses = ending.size() == 1   ? lfUses
                                  : ending.size() == 2 ? crlfUses
                                                       : otherEndings[ending.toByteArray()];
                if (++uses > mostUses) {
                    mostUses = uses;
                    newline = ending.size() == 1   ? lf
                              : ending.size() == 2 ? crlf
                                                   : ending.toByteArray();
                }
            }

            QByteArrayView text = raw;
            if (first && text.startsWith("\xEF\xBB\xBF")) text = text.sliced(3);
            first = false;
            const QByteArrayView content = trimmedView(text);

            if (content.startsWith('[')) {
                const qsizetype close = content.indexOf(']');
                if (close > 0) {
                    Section s;
                    s.name = matchName(content.sliced(1, close - 1));
                    s.header = true;
                    s.headerLine = makeLine(raw, ending, lf, crlf);
                    sections.push_back(std::move(s));
                    continue;
                }
            }
            Section& s = sections.back();
            const qsizetype eq = text.indexOf('=');
            if (eq > 0 && !content.startsWith(';')) {
                Line line = makeLine(raw, ending, lf, crlf);
                line.key = matchName(text.first(eq));
                line.valueAt = (text.data() - raw.data()) + eq + 1;
                if (!s.keys.contains(line.key)) s.keys.insert(line.key, qsizetype(s.lines.size()));
                s.lines.push_back(std::move(line));
                continue;
            }
            if (!s.lines.empty()) {
                Line& last = s.lines.back();
                if (last.key.isEmpty() && last.raw == raw && last.ending == ending) {
                    ++last.repeats;
                    continue;
                }
            }
            s.lines.push_back(makeLine(raw, ending, lf, crlf));
        }
    }

    static Line makeLine(QByteArrayView raw, QByteArrayView ending, const QByteArray& lf,
                         const QByteArray& crlf) {
        Line line;
        line.raw = QByteArray::fromRawData(raw.data(), raw.size());
        line.ending = ending == lf ? lf : ending == crlf ? crlf : ending.toByteArray();
        return line;
    }

    const Section* findSection(const QString& section) const {
        // Callers ask for one section many times over.
        if (!cacheValid || section != lastQuery) {
            const QByteArray name = matchName(section);
            lastQuery = section;
            cacheValid = true;
            lastFound = -1;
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
        QByteArray v = trimmed(QByteArrayView(line.raw).sliced(line.valueAt));
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        return v;
    }

    Section& sectionForWrite(const QString& section, const QByteArray& sectionName) {
        const Section* found = findSection(section);
        if (found) return sections[size_t(found - sections.data())];
        // A blank line before a section added to a file that has text.
        Section& last = sections.back();
        const bool hasText = sections.size() > 1 || !last.lines.empty();
        if (hasText &&
            !(last.lines.empty() ? last.headerLine.raw.isEmpty() : last.lines.back().raw.isEmpty()))
            last.lines.push_back(Line{});
        Section s;
        s.name = sectionName;
        s.header = true;
        s.headerLine.raw = '[' + section.toUtf8() + ']';
        sections.push_back(std::move(s));
        cacheValid = false;
        return sections.back();
    }

    void write(const QString& section, const QString& key, const QByteArray& value) {
        const QByteArray sectionName = matchName(section);
        Section& target = sectionForWrite(section, sectionName);

        const QByteArray keyName = matchName(key);
        const auto it = target.keys.constFind(keyName);
        if (it != target.keys.cend()) {
            Line& line = target.lines[size_t(*it)];
            line.raw = trimmed(QByteArrayView(line.raw).first(line.valueAt - 1)) + '=';
            line.valueAt = line.raw.size();
            line.raw += value;
            return;
        }
        Line line;
        line.raw = key.toUtf8() + '=';
        line.valueAt = line.raw.size();
        line.raw += value;
        line.key = keyName;
        // After the section's last line that holds anything, so that blank lines stay before the
        // next.
        qsizetype at = qsizetype(target.lines.size());
        while (at > 0 && trimmed(target.lines[size_t(at - 1)].raw).isEmpty())
            --at;
        target.lines.insert(target.lines.begin() + at, std::move(line));
        target.keys.insert(keyName, at);
    }

    bool commit(const FileStamp* since) {
        if (!readable) return false; // error already says why
        const FileReplace replaced = ReplaceFile(path, serialize(), since);
        if (!replaced.ok()) {
            error = replaced.error;
            return false;
        }
        stamp = replaced.stamp;
        error = {};
        unconfirmed = replaced.unconfirmed;
        return true;
    }

    void appendLine(QByteArray& out, const Line& line) const {
        const QByteArray& ending = line.ending.endsWith('\n') ? line.ending : newline;
        for (qsizetype i = 0; i < line.repeats; ++i) {
            out += line.raw;
            out += ending;
        }
    }

    QByteArray serialize() const {
        QByteArray out;
        qsizetype lines = 0;
        for (const Section& s : sections)
            lines += qsizetype(s.lines.size()) + 1;
        out.reserve(lines * 16);
        // The first line of a sole key stays: the one a read finds.
        QHash<QByteArray, QSet<QByteArray>> seen;
        for (const Section& s : sections) {
            if (s.header) appendLine(out, s.headerLine);
            const auto sole = s.header ? soleKeys.constFind(s.name) : soleKeys.cend();
            QSet<QByteArray>* seenHere = sole != soleKeys.cend() ? &seen[s.name] : nullptr;
            for (const Line& line : s.lines) {
                if (seenHere && !line.key.isEmpty() && sole->contains(line.key)) {
                    if (seenHere->contains(line.key)) continue;
                    seenHere->insert(line.key);
                }
                appendLine(out, line);
            }
        }
        return out;
    }
};

ProfileFile::ProfileFile(const QString& file) : d(new Impl) {
    d->path = file;
    d->load();
}

ProfileFile::ProfileFile(const QString& file, const QByteArray& text) : d(new Impl) {
    d->path = file;
    d->reset();
    d->parse(text);
}

ProfileFile::~ProfileFile() = default;

QByteArray ProfileFile::text() const {
    return d->serialize();
}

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
    return decodeWhole(Impl::valueOf(*line));
}

void ProfileFile::Write(const QString& section, const QString& key, const QString& value) {
    d->write(section, key, value.toUtf8());
}

std::optional<QByteArray> ProfileFile::GetBytes(const QString& section, const QString& key) const {
    const Line* line = d->findLine(section, key);
    if (!line) return std::nullopt;
    return Impl::valueOf(*line);
}

void ProfileFile::WriteBytes(const QString& section, const QString& key, const QByteArray& value) {
    d->write(section, key, value);
}

void ProfileFile::WriteSole(const QString& section, const QString& key, const QString& value) {
    d->write(section, key, value.toUtf8());
    d->soleKeys[matchName(section)].insert(matchName(key));
}

void ProfileFile::Clear() {
    d->reset();
}

bool ProfileFile::commit() {
    return d->commit(nullptr);
}

bool ProfileFile::commitIfUnchanged(const FileStamp& since) {
    return d->commit(&since);
}

FileError ProfileFile::unconfirmed() const {
    return d->unconfirmed;
}

QString ProfileFile::errorString() const {
    return d->error.text();
}

FileError ProfileFile::error() const {
    return d->error;
}

const FileStamp& ProfileFile::stamp() const {
    return d->stamp;
}

std::int32_t GetPrivateProfileIntA(const QString& section, const QString& key,
                                   std::int32_t vDefault, const QString& file) {
    return ProfileFile(file).GetInt(section, key, vDefault);
}

std::int32_t GetPrivateProfileStringA(const QString& section, const QString& key,
                                      const QString& vDefault, char* buffer, std::int32_t size,
                                      const QString& file) {
    if (!buffer || size <= 0) return 0;
    QByteArray value = ProfileFile(file).GetString(section, key, vDefault).toUtf8();
    value.truncate(qsizetype(qstrnlen(value.constData(), uint(value.size()))));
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
