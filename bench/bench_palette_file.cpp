// Saving and opening a palette through the main window against the least any program can do
// with the same file: one buffered write, and one read, of its bytes. A save that survives a power
// cut costs more than a buffered write: it is also measured against the least such a save can do,
// one write, a sync of the file, the rename and a sync of the folder.

#include "bench/BenchFolder.h"
#include "bench/BenchRatio.h"
#include "palette/PaletteCells.h"
#include "platform/files/Profile.h"
#include "platform/forms/App.h"
#include "platform/grid/FlexGrid.h"
#include "support/MainWindowProbe.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One fixture serves all the benchmarks: a shown main window and a palette file already saved from
// it, so the open and read benchmarks have their input whichever of them runs first. Members are
// destroyed in reverse order, so the window goes before the folder its file lies in.
struct Fixture {
    bench::BenchFolder folder;
    std::unique_ptr<frmHueloom> form;
    QString palette;

    Fixture() {
        form = std::make_unique<frmHueloom>();
        form->Show();
        palette = folder.file(QStringLiteral("bench.hlm"));
        // A palette of many different colours, so that every key has a value of its own length.
        platform::FlexGrid& grid = *probe(*form).flxColor;
        probe(*form).setWorking(true);
        for (int n = 0; n < palettecells::kCells; ++n) {
            const palettecells::Cell cell = palettecells::CellAt(n);
            grid.SetCol(cell.col);
            grid.SetRow(cell.row);
            // Cell n gets 1 + n * 33533: 1, 33534, 67067 and so on. With 500 cells the last is
            // 16732968, still below the 24-bit limit of 16777215. No cell gets 0, the default
            // BM_ReadKeys passes for a key that is absent.
            grid.SetCellBackColor(1 + n * 33533);
        }
        grid.SetCol(0);
        grid.SetRow(0);
        probe(*form).setWorking(false);
        // sWriteColorFile takes no path, so the name must be in the window's state before the
        // call.
        probe(*form).state().fileName = palette;
        form->sWriteColorFile();
    }
    // Gives an empty array when the file cannot be opened; the key count in BM_SavePalette is then
    // 0 and its check fails.
    QByteArray bytes() const {
        QFile f(palette);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Made after the application object and gone before it.
Fixture* g_fixture = nullptr;
// Valid only while the Holder in main is alive: the pointer is null before and after, and it is
// not checked here.
Fixture& fixture() {
    return *g_fixture;
}

void BM_SavePalette(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // Marks the palette changed before each save, so every pass starts from the same state and
        // the check after the loop can see that a save cleared the mark.
        probe(*f.form).makeUnsaved();
        f.form->sWriteColorFile();
    }
    // The file is checked once, after the timed loop. Counting "SC_" only after a line feed counts
    // keys at the start of a line, one for each cell.
    if (probe(*f.form).changed() || f.bytes().count("\nSC_") != palettecells::kCells)
        state.SkipWithError("the palette was not saved");
    state.SetBytesProcessed(state.iterations() * f.bytes().size());
}

void BM_OpenPalette(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        probe(*f.form).sReadColorFile(f.palette);
    const palettecells::Color last =
        probe(*f.form).palette().color({palettecells::kLastColumn, palettecells::kLastRow});
    // The fixture's formula for n = kCells - 1, the last cell it filled.
    if (last.value() != 1 + (palettecells::kCells - 1) * 33533)
        state.SkipWithError("the palette was not read");
    state.SetBytesProcessed(state.iterations() * f.bytes().size());
}

// The file's part of the two: the palette's keys through one profile object, without the grid.
const std::vector<QString>& keys() {
    // Built on the first call and kept, so later passes do not pay for formatting the names.
    // Numbers start at 1 and are padded to three digits: index 0 holds SC_001.
    static const std::vector<QString> k = [] {
        std::vector<QString> v;
        for (int n = 1; n <= palettecells::kCells; ++n)
            v.push_back(QStringLiteral("SC_%1").arg(n, 3, 10, QLatin1Char('0')));
        return v;
    }();
    return k;
}

void BM_WriteKeys(benchmark::State& state) {
    Fixture& f = fixture();
    // A file of its own, so the palette that the open and read benchmarks use is left alone.
    const QString path = f.folder.file(QStringLiteral("keys.hlm"));
    for (auto _ : state) {
        // A new object for each pass, so its construction and the commit are both part of the
        // time. Key n gets the colour of the fixture's cell n - 1: SC_002 is 33534.
        platform::ProfileFile file(path);
        for (int n = 1; n <= palettecells::kCells; ++n)
            file.Write(QStringLiteral("SelectColor"), keys()[size_t(n - 1)],
                       QString::number(1 + (n - 1) * 33533));
        if (!file.commit()) state.SkipWithError("keys not written");
    }
}

void BM_ReadKeys(benchmark::State& state) {
    Fixture& f = fixture();
    // 64 bits wide because one pass over 500 keys already adds up to 4183242250, more than a
    // signed 32-bit integer holds.
    std::int64_t sum = 0;
    for (auto _ : state) {
        const platform::ProfileFile file(f.palette);
        for (int n = 1; n <= palettecells::kCells; ++n)
            sum += file.GetInt(QStringLiteral("SelectColor"), keys()[size_t(n - 1)], 0);
    }
    benchmark::DoNotOptimize(sum);
}

void BM_BufferedWriteBaseline(benchmark::State& state) {
    Fixture& f = fixture();
    // Read before the loop, so only the writing is timed.
    const QByteArray bytes = f.bytes();
    const QString path = f.folder.file(QStringLiteral("baseline.hlm"));
    for (auto _ : state) {
        // The destructor closes the file at the end of each pass, so the flush of Qt's buffer is
        // timed too; nothing waits for the disk.
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(bytes) != bytes.size())
            state.SkipWithError("baseline write failed");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_DurableWriteBaseline(benchmark::State& state) {
    Fixture& f = fixture();
    const QByteArray bytes = f.bytes();
    // In the same folder as the target, because rename cannot move a file across file systems.
    const QByteArray tmp = QFile::encodeName(f.folder.file(QStringLiteral(".durable.tmp")));
    const QByteArray path = QFile::encodeName(f.folder.file(QStringLiteral("durable.hlm")));
    // Opened once, outside the timing; syncing this descriptor is what makes the rename itself
    // last.
    const int dir =
        ::open(QFile::encodeName(f.folder.folder()).constData(), O_RDONLY | O_DIRECTORY);
    for (auto _ : state) {
        const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The order matters: the bytes are synced before the rename, so the final name never
        // points to contents that have not reached the disk. The || chain stops at the first step
        // that fails.
        if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() ||
            ::fsync(fd) != 0 || ::close(fd) != 0 ||
            ::rename(tmp.constData(), path.constData()) != 0 || ::fsync(dir) != 0)
            state.SkipWithError("baseline write failed");
    }
    ::close(dir);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_BufferedReadBaseline(benchmark::State& state) {
    Fixture& f = fixture();
    const qsizetype size = f.bytes().size();
    for (auto _ : state) {
        QFile in(f.palette);
        if (!in.open(QIODevice::ReadOnly)) state.SkipWithError("baseline read failed");
        QByteArray bytes = in.readAll();
        // Keeps the compiler from dropping a read whose bytes are otherwise unused.
        benchmark::DoNotOptimize(bytes.data());
        if (bytes.size() != size) state.SkipWithError("baseline read short");
    }
    state.SetBytesProcessed(state.iterations() * size);
}

BENCHMARK(BM_SavePalette)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BufferedWriteBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DurableWriteBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteKeys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenPalette)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadKeys)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BufferedReadBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Each entry is a label, the benchmark measured and the one it is held against. The names are
    // plain strings and must match the registered functions.
    return bench::Run(argc, argv,
                      {{"save", "BM_SavePalette", "BM_BufferedWriteBaseline"},
                       {"save, against a write that survives a power cut", "BM_SavePalette",
                        "BM_DurableWriteBaseline"},
                       {"open", "BM_OpenPalette", "BM_BufferedReadBaseline"},
                       {"keys written", "BM_WriteKeys", "BM_DurableWriteBaseline"},
                       {"keys read", "BM_ReadKeys", "BM_BufferedReadBaseline"}},
                      [] {
                          // Owns the fixture and publishes it through g_fixture once it is fully
                          // built. The destructor body runs before the member is destroyed, so the
                          // pointer is cleared first.
                          struct Holder {
                              std::unique_ptr<Fixture> fixture = std::make_unique<Fixture>();
                              Holder() { g_fixture = fixture.get(); }
                              ~Holder() { g_fixture = nullptr; }
                          };
                          return std::make_unique<Holder>();
                      });
}
