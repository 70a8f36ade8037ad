// The profile reader and writer over any bytes and any sequence of calls: nothing crashes, a
// value written reads back (in memory and from the text the writer makes), and that text reads as
// the same file when read again. The text may be millions of lines made of long repeats.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzExpand.h"
#include "platform/files/Profile.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

namespace {

const QString kFile = QStringLiteral("/nonexistent/fuzz.ini"); // never written

// A section or key name that reads back as itself: letters, digits and a few others, no blanks.
QString name(FuzzedDataProvider& in) {
    static const char16_t letters[] = u"aAbBsSkK_019.色いロ";
    QString n;
    const int length = in.ConsumeIntegralInRange(1, 8);
    for (int i = 0; i < length; ++i)
        n += QChar(letters[in.ConsumeIntegralInRange<size_t>(0, std::size(letters) - 2)]);
    return n;
}

// A value that reads back as itself: no line break, no NUL, no blanks around, not in quotes.
QString value(FuzzedDataProvider& in) {
    QString v = QString::fromUtf8(in.ConsumeRandomLengthString(40));
    v.remove(u'\n').remove(u'\r').remove(QChar(u'\0'));
    for (;;) {
        v = v.trimmed();
        if (v.size() < 2 || (v.front() != u'"' && v.front() != u'\'') || v.back() != v.front())
            return v;
        v.chop(1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // The file's text may describe millions of lines (see FuzzExpand.h), up to 4 MiB: a file of
    // as many short keys takes several hundred times its size in memory under the sanitizers.
    const std::string described = in.ConsumeRandomLengthString(4096);
    const QByteArray text = ExpandRepeats(reinterpret_cast<const uint8_t*>(described.data()),
                                          described.size(), 4 * 1024 * 1024);
    platform::ProfileFile profile(kFile, text);

    struct Written {
        QString section, key, value;
    };
    std::vector<Written> written;
    while (in.remaining_bytes() > 0 && written.size() < 64) {
        const QString section = name(in), key = name(in);
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
        case 1: {
            const QString v = value(in);
            if (in.ConsumeBool())
                profile.Write(section, key, v);
            else
                profile.WriteSole(section, key, v);
            FUZZ_CHECK(profile.GetString(section, key, QStringLiteral("<none>")) == v);
            std::erase_if(written, [&](const Written& w) {
                return w.section.toCaseFolded() == section.toCaseFolded() &&
                       w.key.toCaseFolded() == key.toCaseFolded();
            });
            written.push_back({section, key, v});
            break;
        }
        case 2:
            (void)profile.GetInt(section, key, -1);
            break;
        default:
            (void)profile.GetString(section, key, QString());
            break;
        }
    }

    const QByteArray first = profile.text();
    const platform::ProfileFile again(kFile, first);
    for (const Written& w : written)
        FUZZ_CHECK(again.GetString(w.section, w.key, QStringLiteral("<none>")) == w.value);
    // The writer's text is its own fixed point.
    FUZZ_CHECK(again.text() == first);
    return 0;
}
