// Start-up of the main window to its first paint with a settings file of millions of blank lines
// (6 MB and 60 MB, under the 64 MiB the settings reader accepts) and the program's keys at its end,
// against the same start-up with a settings file of those keys alone.
#include "bench/BenchRatio.h"
#include "bench/StartupFixtures.h"
#include "main/frmHueloom.h"
#include "platform/forms/App.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using bench::FirstPaint;
using bench::TempProgramFolder;

const QByteArray kKeys =
    "[System]\nWndTop=1200\nWndLeft=1500\nWndWidth=9000\nCol=3\nRow=2\nLeftCol=0\n";

// A settings file of blankLines line feeds and then the program's keys.
void startWithSettings(benchmark::State& state, qsizetype blankLines) {
    TempProgramFolder folder;
    platform::Seam<platform::ProgramLocation>::Scope scope(folder);
    QFile ini(folder.dir.filePath(QStringLiteral("hueloom.ini")));
    if (!ini.open(QIODevice::WriteOnly) || ini.write(QByteArray(blankLines, '\n') + kKeys) < 0) {
        state.SkipWithError("cannot write the settings file");
        return;
    }
    ini.close();
    for (auto _ : state) {
        FirstPaint probe;
        qApp->installEventFilter(&probe);
        auto window = std::make_unique<frmHueloom>();
        window->Show(0); // loads the form: its settings are read here
        while (!probe.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        qApp->removeEventFilter(&probe);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(blankLines + kKeys.size()) / 1e6;
}

void BM_StartWithKeysOnly(benchmark::State& state) {
    startWithSettings(state, 0);
}
void BM_StartWith6MBOfBlankLines(benchmark::State& state) {
    startWithSettings(state, 6'000'000);
}
void BM_StartWith60MBOfBlankLines(benchmark::State& state) {
    startWithSettings(state, 60'000'000);
}

BENCHMARK(BM_StartWithKeysOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_StartWith6MBOfBlankLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartWith60MBOfBlankLines)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    return bench::Run(argc, argv,
                      {{"start-up, 6 MB of blank lines in the settings",
                        "BM_StartWith6MBOfBlankLines", "BM_StartWithKeysOnly"},
                       {"start-up, 60 MB of blank lines in the settings",
                        "BM_StartWith60MBOfBlankLines", "BM_StartWithKeysOnly"}});
}
