// A palette file of any bytes read as the palette reader reads it (one key per cell, the first
// line of each winning) and written back as the writer does: the written file holds each cell
// key once in its palette section, and reads back the colours written.
#include "fuzz/FuzzCheck.h"
#include "palette/PaletteCells.h"
#include "platform/files/Profile.h"

#include <QList>

#include <algorithm>
#include <set>

namespace {

const QString kFile = QStringLiteral("/nonexistent/fuzz.hlm"); // never written
const QString kSection = QStringLiteral("SelectColor");
constexpr std::int32_t kWhite = 16777215;
constexpr int kCells = palettecells::kCells;

QString cellKey(int n) {
    return QStringLiteral("SC_%1").arg(n, 3, 10, QLatin1Char('0'));
}

QByteArray trimmed(QByteArray line) {
    while (!line.isEmpty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove(0, 1);
    while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.chop(1);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    platform::ProfileFile file(kFile, text);
    std::int32_t cells[kCells + 1];
    for (int n = 1; n <= kCells; ++n) {
        // What the grid shows, and so what a save writes: black (0) as 0.
        const std::int32_t v = std::clamp(file.GetInt(kSection, cellKey(n), kWhite), 0, kWhite);
        cells[n] = v;
    }
    for (int n = 1; n <= kCells; ++n)
        file.WriteSole(kSection, cellKey(n), QString::number(cells[n]));
    const QByteArray written = file.text();

    const platform::ProfileFile back(kFile, written);
    for (int n = 1; n <= kCells; ++n)
        FUZZ_CHECK(back.GetInt(kSection, cellKey(n), -1) == cells[n]);

    // Counted here line by line: in the sections named so, each cell key once.
    std::set<QByteArray> seen;
    bool inPalette = false;
    const QByteArray bom = "\xEF\xBB\xBF";
    bool firstLine = true;
    for (QByteArray line : written.split('\n')) {
        if (firstLine && line.startsWith(bom)) line.remove(0, 3);
        firstLine = false;
        line = trimmed(line);
        if (line.startsWith('[') && line.indexOf(']') > 0) {
            inPalette = trimmed(line.mid(1, line.indexOf(']') - 1)).toLower() == "selectcolor";
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inPalette || eq <= 0 || line.startsWith(';')) continue;
        const QByteArray key = trimmed(line.left(eq)).toUpper();
        if (key.size() == 6 && key.startsWith("SC_")) {
            bool number = false;
            const int n = key.mid(3).toInt(&number);
            if (number && n >= 1 && n <= kCells && key == cellKey(n).toLatin1())
                FUZZ_CHECK(seen.insert(key).second);
        }
    }
    FUZZ_CHECK(seen.size() == kCells);
    return 0;
}
