#include "platform/files/Profile.h"

#include "platform/files/SafeFile.h"

#include <QHash>
#include <QHashFunctions>
#include <QSet>
#include <QStringDecoder>

#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <vector>

namespace platform {

namespace {

// Larger files are left alone: not read, and never replaced by a write that could not keep them.
constexpr qint64 kMaxProfileBytes = 64 * 1024 * 1024;
// Places in the text are held in 32 bits, which every text under the limit fits.
static_assert(kMaxProfileBytes < std::numeric_limits<quint32>::max());

QByteArrayView trimmedView(QByteArrayView bytes) {
    qsizetype b = 0, e = bytes.size();
    while (b < e && (bytes[b] == ' ' || bytes[b] == '\t'))
        ++b;
    while (e > b && (bytes[e - 1] == ' ' || bytes[e - 1] == '\t' || bytes[e - 1] == '\r'))
        --e;
    return bytes.sliced(b, e - b);
}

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

// The form in which names are matched: without surrounding blanks and case folded, so that names
// match without regard to case. ASCII names, the usual ones, take the short way; into a buffer
// that is used again, so that comparing the names of a large file allocates nothing.
void foldInto(QByteArrayView utf8, QByteArray& out) {
    const QByteArrayView name = trimmedView(utf8);
    out.resize(name.size());
    char* const folded = out.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            out = decodeWhole(name).toCaseFolded().toUtf8();
            return;
        }
        folded[i] = c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
    }
}

QByteArray matchName(QByteArrayView utf8) {
    QByteArray folded;
    foldInto(utf8, folded);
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

// Seeded per run, so that a file cannot be made of names that all fall on one place.
quint32 hashOf(const QByteArray& folded) {
    return quint32(qHash(QByteArrayView(folded), QHashSeed::globalSeed()));
}

// One line of the text: [start, end) is what it holds, [end, next) its line ending.
struct TextLine {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

// What a line is to the reader.
struct LineKind {
    enum Kind { Other, Header, Key } kind = Other;
    QByteArrayView name;    // a header's between its brackets, a key's before its "="
    qsizetype valueAt = -1; // a key's value: where it starts in the line
};

// A line that a write made or changed.
struct Written {
    QByteArray raw;
    qsizetype valueAt = 0;
};

struct AddedKey {
    Written line;
    QByteArray key; // matched name
};

// The first line of each key of a section: open addressing over places in the text, four bytes a
// slot (the place and a few bits of the name's hash, which spare most comparisons of names), a
// fifth of them left empty so that a look stays short.
class KeyIndex {
public:
    static constexpr quint32 kNone = std::numeric_limits<quint32>::max();

    void reset(qsizetype keys) { m_slots.assign(size_t(keys + keys / 4 + 1), kEmpty); }
    void clear() {
        std::vector<quint32>().swap(m_slots); // its room too
    }
    bool empty() const { return m_slots.empty(); }

    // The line of the key whose name has that hash and for which sameName(line) holds.
    template <class SameName> quint32 find(quint32 hash, SameName&& sameName) const {
        if (m_slots.empty()) return kNone;
        for (size_t i = home(hash);; i = i + 1 == m_slots.size() ? 0 : i + 1) {
            const quint32 slot = m_slots[i];
            if (slot == kEmpty) return kNone;
            if (tagOf(slot) == tagOfHash(hash) && sameName(lineOf(slot))) return lineOf(slot);
        }
    }

    // Adds the line unless a line of the same name is there already (the first one stays).
    template <class SameName> void add(quint32 hash, quint32 line, SameName&& sameName) {
        for (size_t i = home(hash);; i = i + 1 == m_slots.size() ? 0 : i + 1) {
            quint32& slot = m_slots[i];
            if (slot == kEmpty) {
                slot = (tagOfHash(hash) << kLineBits) | line;
                return;
            }
            if (tagOf(slot) == tagOfHash(hash) && sameName(lineOf(slot))) return;
        }
    }

private:
    // A place in a text under the size limit. All ones would be a key line starting at the last
    // byte of a text of the limit's size, which a key line of two bytes at least cannot.
    static constexpr int kLineBits = 26;
    static_assert(kMaxProfileBytes <= (qint64(1) << kLineBits));
    static constexpr quint32 kEmpty = std::numeric_limits<quint32>::max();
    static quint32 tagOf(quint32 slot) { return slot >> kLineBits; }
    // The hash's low bits: its high ones choose the slot, and are alike for neighbouring slots.
    static quint32 tagOfHash(quint32 hash) { return hash & (~0u >> kLineBits); }
    static quint32 lineOf(quint32 slot) { return slot & ((1u << kLineBits) - 1); }
    size_t home(quint32 hash) const { return size_t((quint64(hash) * m_slots.size()) >> 32); }
    std::vector<quint32> m_slots;
};

// Which names of at most two bytes were met: such names are few, and a file of one short key on
// every line must not get a slot for each line.
class ShortNames {
public:
    // False for a short name met before; true for a new one and for any longer name.
    bool isNew(const QByteArray& name) {
        if (name.size() > 2) return true;
        const size_t n = name.isEmpty()     ? 0
                         : name.size() == 1 ? 1 + uchar(name[0])
                                            : 257 + uchar(name[0]) * 256 + uchar(name[1]);
        if (m_met[n]) return false;
        m_met[n] = true;
        return true;
    }

private:
    std::vector<bool> m_met = std::vector<bool>(1 + 256 + 256 * 256);
};

// A section the reads or writes asked for: one of the text's, or one a write added.
struct Section {
    QByteArray name;       // matched
    qsizetype header = -1; // where its header line starts in the text; -1: added by a write
    qsizetype body = 0;    // its first line after the header
    qsizetype end = 0;     // the next section's header, or the text's end
    KeyIndex keys;         // made at the first look for a key
    QHash<qsizetype, Written> rewritten; // lines of the text given a new value, by their start
    qsizetype insertAt = -1;     // where its added keys go: after its last line that holds anything
    std::vector<AddedKey> added; // keys it did not have, in the order written
    QHash<QByteArray, size_t> addedAt; // into added
    QByteArray headerLine;             // an added section's
    bool blankBefore = false;          // an added section: a blank line before its header

    bool changed() const { return !rewritten.isEmpty() || !added.empty(); }
};

} // namespace

// The text read is held once; its lines are places in it, never objects of their own. A section is
// found by one pass the first time its name is asked for, and its keys through an index made then;
// what the writes change is kept beside the text until it is written out.
struct ProfileFile::Impl {
    QString path;
    QByteArray source;          // the text read
    QByteArray newline = "\n";  // the ending most lines of the file have, for lines added
    bool lastLineEmpty = false; // the text's last line holds nothing at all
    bool readable =
        true; // false: the file exists but could not be read; writing must not replace it
    FileError error;
    FileError unconfirmed;
    FileStamp stamp;
    // Per section name, the keys that are to be left in the file once.
    QHash<QByteArray, QSet<QByteArray>> soleKeys;

    // Found or added on demand by reads as well as writes.
    mutable std::deque<Section> sections;
    mutable QHash<QByteArray, Section*> byName; // null: the text has no section of that name
    // The matched name of one line of the text, the last one compared.
    mutable qsizetype namedLine = -1;
    mutable QByteArray lineName;
    mutable QByteArray scratch;

    // The ending found stays: a cleared file is written with the ending its lines had.
    void reset() {
        source.clear();
        lastLineEmpty = false;
        sections.clear();
        byName.clear();
        namedLine = -1;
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

    TextLine lineAt(qsizetype start) const {
        const char* const data = source.constData();
        const qsizetype size = source.size();
        const void* found = std::memchr(data + start, '\n', size_t(size - start));
        const qsizetype lineFeed = found ? static_cast<const char*>(found) - data : size;
        qsizetype end = lineFeed;
        while (end > start && data[end - 1] == '\r')
            --end;
        return {start, end, found ? lineFeed + 1 : size};
    }

    QByteArrayView raw(const TextLine& line) const {
        return QByteArrayView(source).sliced(line.start, line.end - line.start);
    }

    // Where the run of bare line feeds at start ends (blank lines, the bulk of a padded file).
    qsizetype pastLineFeeds(qsizetype start) const {
        while (start < source.size() && source.constData()[start] == '\n')
            ++start;
        return start;
    }

    // The line without the byte-order mark that only the file's own start may carry.
    QByteArrayView textOf(const TextLine& line) const {
        const QByteArrayView text = raw(line);
        return line.start == 0 && text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text;
    }

    static std::optional<QByteArrayView> headerName(QByteArrayView content) {
        if (!content.startsWith('[')) return std::nullopt;
        const qsizetype close = content.indexOf(']');
        if (close <= 0) return std::nullopt;
        return content.sliced(1, close - 1);
    }

    LineKind kindOf(const TextLine& line) const {
        const QByteArrayView text = textOf(line);
        const QByteArrayView content = trimmedView(text);
        if (const std::optional<QByteArrayView> name = headerName(content))
            return {LineKind::Header, *name};
        const qsizetype eq = text.indexOf('=');
        if (eq > 0 && !content.startsWith(';'))
            return {LineKind::Key, text.first(eq),
                    (text.data() - source.constData()) - line.start + eq + 1};
        return {};
    }

    // One pass over the bytes for what a write needs to know of the whole text: the ending most
    // lines have, the first to reach that count among equally used ones, and how it ends.
    void parse(QByteArray text) {
        source = std::move(text);
        if (source.size() > kMaxProfileBytes) {
            // As a file of this text would be: not read, and never replaced.
            source.clear();
            readable = false;
            error = FileError{FileError::Reason::TooLarge};
            return;
        }
        const char* const data = source.constData();
        // Endings counted by their carriage returns before the line feed.
        qsizetype lfUses = 0, crlfUses = 0, mostUses = 0, leader = -1;
        QHash<qsizetype, qsizetype> otherUses;
        qsizetype start = 0;
        qsizetype last = 0;
        while (start < source.size()) {
            last = start;
            if (data[start] == '\n') {
                const qsizetype end = pastLineFeeds(start);
                lfUses += end - start;
                last = end - 1;
                start = end;
                if (lfUses > mostUses) {
                    // The count passed the leader somewhere inside the run: this one leads now.
                    mostUses = lfUses;
                    leader = 0;
                }
                continue;
            }
            const TextLine line = lineAt(start);
            start = line.next;
            if (data[line.next - 1] != '\n') break;
            const qsizetype returns = line.next - 1 - line.end;
            qsizetype& uses = returns == 0 ? lfUses : returns == 1 ? crlfUses : otherUses[returns];
            if (++uses > mostUses) {
                mostUses = uses;
                leader = returns;
            }
        }
        if (leader >= 0) newline = QByteArray(leader, '\r') + '\n';
        lastLineEmpty = !source.isEmpty() && lineAt(last).end == last;
    }

    // The next header line at or after from, a line's start: found by its bracket, so that the
    // lines between cost no more than the search for it.
    std::optional<TextLine> nextHeader(qsizetype from) const {
        const char* const data = source.constData();
        const qsizetype size = source.size();
        while (from < size) {
            const void* found = std::memchr(data + from, '[', size_t(size - from));
            if (!found) break;
            const qsizetype bracket = static_cast<const char*>(found) - data;
            qsizetype start = bracket;
            while (start > from && (data[start - 1] == ' ' || data[start - 1] == '\t'))
                --start;
            if (start > from && data[start - 1] != '\n') {
                if (start == 3 && QByteArrayView(data, 3) == "\xEF\xBB\xBF") {
                    start = 0;
                } else {
                    // Inside a line: no header there.
                    const void* lineFeed =
                        std::memchr(data + bracket, '\n', size_t(size - bracket));
                    from = lineFeed ? static_cast<const char*>(lineFeed) - data + 1 : size;
                    continue;
                }
            }
            const TextLine line = lineAt(start);
            if (headerName(trimmedView(textOf(line)))) return line;
            from = line.next;
        }
        return std::nullopt;
    }

    // The first section of that name, found by one pass over the text the first time it is asked
    // for.
    Section* findSection(const QByteArray& name) const {
        if (const auto known = byName.constFind(name); known != byName.cend()) return *known;
        Section* found = nullptr;
        for (std::optional<TextLine> line = nextHeader(0); line; line = nextHeader(line->next)) {
            if (found) {
                found->end = line->start;
                break;
            }
            foldInto(*headerName(trimmedView(textOf(*line))), scratch);
            if (scratch != name) continue;
            found = &sections.emplace_back();
            found->name = name;
            found->header = line->start;
            found->body = line->next;
            found->end = source.size();
        }
        byName.insert(name, found);
        return found;
    }

    // The matched name of the key line at start.
    const QByteArray& keyNameAt(qsizetype start) const {
        if (namedLine != start) {
            foldInto(kindOf(lineAt(start)).name, lineName);
            namedLine = start;
        }
        return lineName;
    }

    // Sized once, for the key lines of the section: the names that cannot be told apart without
    // a table of their own (three bytes and more) take a line of five bytes at least, so that the
    // index costs little more than the section's text.
    void indexKeys(Section& s) const {
        qsizetype count = 0;
        ShortNames shortNames;
        forEachLine(s.body, s.end, [&](const TextLine& line) {
            const LineKind kind = kindOf(line);
            if (kind.kind != LineKind::Key) return;
            foldInto(kind.name, scratch);
            if (shortNames.isNew(scratch)) ++count;
        });
        s.keys.reset(count);
        forEachLine(s.body, s.end, [&](const TextLine& line) {
            const LineKind kind = kindOf(line);
            if (kind.kind != LineKind::Key) return;
            foldInto(kind.name, scratch);
            s.keys.add(hashOf(scratch), quint32(line.start),
                       [&](quint32 other) { return keyNameAt(other) == scratch; });
        });
    }

    // The key's line in the section's part of the text, or -1.
    qsizetype lineOfKey(Section& s, const QByteArray& key) const {
        if (s.header < 0) return -1;
        if (s.keys.empty()) indexKeys(s);
        const quint32 line =
            s.keys.find(hashOf(key), [&](quint32 other) { return keyNameAt(other) == key; });
        return line == KeyIndex::kNone ? -1 : qsizetype(line);
    }

    // Calls f for every line in [from, to) that holds anything but a bare line feed.
    template <class F> void forEachLine(qsizetype from, qsizetype to, F&& f) const {
        for (qsizetype start = pastLineFeeds(from); start < to; start = pastLineFeeds(start)) {
            const TextLine line = lineAt(start);
            f(line);
            start = line.next;
        }
    }

    // The key line of the text at `at` as it reads now: the text's own (a view of it), or the one
    // a write made of it.
    Written keyLine(const Section& s, qsizetype at) const {
        if (const auto it = s.rewritten.constFind(at); it != s.rewritten.cend()) return *it;
        const TextLine line = lineAt(at);
        return Written{QByteArray::fromRawData(source.constData() + at, line.end - at),
                       kindOf(line).valueAt};
    }

    // The key's line as it reads now: the text's own, or the one a write made.
    std::optional<Written> findLine(const QString& section, const QString& key) const {
        Section* s = findSection(matchName(section));
        if (!s) return std::nullopt;
        const QByteArray name = matchName(key);
        if (const qsizetype at = lineOfKey(*s, name); at >= 0) return keyLine(*s, at);
        if (const auto it = s->addedAt.constFind(name); it != s->addedAt.cend())
            return s->added[*it].line;
        return std::nullopt;
    }

    // The raw value of the key, without surrounding blanks and quotes.
    static QByteArray valueOf(const Written& line) {
        QByteArray v = trimmed(QByteArrayView(line.raw).sliced(line.valueAt));
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        return v;
    }

    // Whether the text as it would be written now ends in a line that holds nothing.
    bool endsBlank() const {
        for (const Section& s : sections) {
            if (s.header < 0) return false; // an added section ends in its header or a key
            // The last section of the text, with keys added after its last line.
            if (!s.added.empty() && s.insertAt == source.size()) return false;
        }
        return lastLineEmpty;
    }

    Section& sectionForWrite(const QString& section) {
        const QByteArray name = matchName(section);
        if (Section* found = findSection(name)) return *found;
        // A blank line before a section added to a file that has text.
        const bool blankBefore = (!source.isEmpty() || !sections.empty()) && !endsBlank();
        Section& s = sections.emplace_back();
        s.name = name;
        s.headerLine = '[' + section.toUtf8() + ']';
        s.blankBefore = blankBefore;
        byName.insert(name, &s);
        return s;
    }

    // After the section's last line that holds anything, so that blank lines stay before the next.
    qsizetype insertionPoint(const Section& s) const {
        qsizetype at = s.body;
        forEachLine(s.body, s.end, [&](const TextLine& line) {
            if (!trimmedView(raw(line)).isEmpty()) at = line.next;
        });
        return at;
    }

    void write(const QString& section, const QString& key, const QByteArray& value) {
        Section& target = sectionForWrite(section);
        const QByteArray keyName = matchName(key);
        const auto rewrite = [&](const Written& line) {
            Written w;
            w.raw = trimmed(QByteArrayView(line.raw).first(line.valueAt - 1)) + '=';
            w.valueAt = w.raw.size();
            w.raw += value;
            return w;
        };
        if (const qsizetype at = lineOfKey(target, keyName); at >= 0) {
            target.rewritten.insert(at, rewrite(keyLine(target, at)));
            return;
        }
        if (const auto it = target.addedAt.constFind(keyName); it != target.addedAt.cend()) {
            Written& line = target.added[*it].line;
            line = rewrite(line);
            return;
        }
        AddedKey added;
        added.line.raw = key.toUtf8() + '=';
        added.line.valueAt = added.line.raw.size();
        added.line.raw += value;
        added.key = keyName;
        if (target.header >= 0 && target.insertAt < 0) target.insertAt = insertionPoint(target);
        target.addedAt.insert(keyName, target.added.size());
        target.added.push_back(std::move(added));
    }

    bool commit(const FileStamp* since) {
        if (!readable) return false; // error already says why
        // The keys' indexes are made again if asked for: the text written out takes their room.
        for (Section& s : sections)
            s.keys.clear();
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

    // Keeps the first line of each sole key of the sections of one name, the one a read finds.
    class SoleLines {
    public:
        explicit SoleLines(const QHash<QByteArray, QSet<QByteArray>>& sole) : m_sole(sole) {}
        bool any() const { return !m_sole.isEmpty(); }
        void enter(const QByteArray& section) {
            const auto it = m_sole.constFind(section);
            m_keys = it == m_sole.cend() ? nullptr : &*it;
            m_seenHere = m_keys ? &m_seen[section] : nullptr;
        }
        bool inSoleSection() const { return m_keys != nullptr; }
        // False for a later line of a sole key.
        bool keep(const QByteArray& key) {
            if (!m_keys || key.isEmpty() || !m_keys->contains(key)) return true;
            if (m_seenHere->contains(key)) return false;
            m_seenHere->insert(key);
            return true;
        }

    private:
        const QHash<QByteArray, QSet<QByteArray>>& m_sole;
        const QSet<QByteArray>* m_keys = nullptr;
        QSet<QByteArray>* m_seenHere = nullptr;
        QHash<QByteArray, QSet<QByteArray>> m_seen;
    };

    qsizetype writtenSize() const {
        qsizetype size = source.size() + newline.size();
        for (const Section& s : sections) {
            size += s.headerLine.size() + 2 * newline.size();
            for (const Written& w : s.rewritten)
                size += w.raw.size();
            for (const AddedKey& a : s.added)
                size += a.line.raw.size() + newline.size();
        }
        return size;
    }

    QByteArray serialize() const {
        QHash<qsizetype, const Section*> changed; // by where their headers start
        bool added = false;
        for (const Section& s : sections) {
            if (s.header >= 0 && s.changed()) changed.insert(s.header, &s);
            added = added || s.header < 0;
        }
        if (changed.isEmpty() && !added && soleKeys.isEmpty() &&
            (source.isEmpty() || source.endsWith('\n')))
            return source; // the text as it was read, shared
        QByteArray out;
        out.reserve(writtenSize()); // once: the text may be most of the size limit
        SoleLines sole(soleKeys);
        const auto addKeys = [&](const Section& s) {
            for (const AddedKey& a : s.added) {
                if (!sole.keep(a.key)) continue;
                out += a.line.raw;
                out += newline;
            }
        };
        // Lines that are written as they were read are copied in runs, and a section that
        // nothing changes, whole.
        const char* const data = source.constData();
        qsizetype copied = 0;
        const auto copyUpTo = [&](qsizetype to) {
            out.append(data + copied, to - copied);
            copied = to;
        };
        const Section* current = nullptr;
        const auto put = [&](const TextLine& line, bool keep) {
            const Written* rewritten = nullptr;
            if (current) {
                const auto it = current->rewritten.constFind(line.start);
                if (it != current->rewritten.cend()) rewritten = &*it;
            }
            const bool lineFeed = data[line.next - 1] == '\n';
            if (keep && !rewritten && lineFeed) return;
            copyUpTo(line.start);
            copied = line.next;
            if (!keep) return;
            out.append(rewritten ? QByteArrayView(rewritten->raw) : raw(line));
            if (lineFeed)
                out.append(data + line.end, line.next - line.end);
            else
                out += newline; // the last line, without a line feed, gets the file's
        };
        const auto after = [&](const TextLine& line) {
            if (!current || current->insertAt != line.next || current->added.empty()) return;
            copyUpTo(line.next);
            addKeys(*current);
        };
        bool lookAtLines = false; // the current section has lines to change or leave out
        for (qsizetype at = 0;;) {
            const std::optional<TextLine> header = nextHeader(at);
            const qsizetype partEnd = header ? header->start : source.size();
            for (qsizetype start = pastLineFeeds(at); lookAtLines && start < partEnd;
                 start = pastLineFeeds(start)) {
                const TextLine line = lineAt(start);
                start = line.next;
                bool keep = true;
                if (sole.inSoleSection()) {
                    const LineKind kind = kindOf(line);
                    if (kind.kind == LineKind::Key) {
                        foldInto(kind.name, scratch);
                        keep = sole.keep(scratch);
                    }
                }
                put(line, keep);
                after(line);
            }
            if (!header) break;
            current = changed.value(header->start);
            if (sole.any()) {
                foldInto(*headerName(trimmedView(textOf(*header))), scratch);
                sole.enter(scratch);
            }
            lookAtLines = current || sole.inSoleSection();
            put(*header, true);
            after(*header);
            at = header->next;
        }
        if (!lookAtLines && copied < source.size() && !source.endsWith('\n')) {
            // The last line, without a line feed, gets the file's.
            const TextLine last = lineAt(QByteArrayView(source).lastIndexOf('\n') + 1);
            if (last.start >= copied) {
                copyUpTo(last.end);
                out += newline;
                copied = source.size();
            }
        }
        copyUpTo(source.size());
        for (const Section& s : sections) {
            if (s.header >= 0) continue;
            if (s.blankBefore) out += newline;
            out += s.headerLine;
            out += newline;
            sole.enter(s.name);
            addKeys(s);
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
    const std::optional<Written> line = d->findLine(section, key);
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
    const std::optional<Written> line = d->findLine(section, key);
    if (!line) return vDefault;
    return decodeWhole(Impl::valueOf(*line));
}

void ProfileFile::Write(const QString& section, const QString& key, const QString& value) {
    d->write(section, key, value.toUtf8());
}

std::optional<QByteArray> ProfileFile::GetBytes(const QString& section, const QString& key) const {
    const std::optional<Written> line = d->findLine(section, key);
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
