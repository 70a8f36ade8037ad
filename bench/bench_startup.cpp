// Start-up of the main window to its first paint, against an empty QMainWindow's in the same run.
#include "bench/BenchRatio.h"
#include "bench/StartupFixtures.h"
#include "main/frmHueloom.h"
#include "platform/forms/App.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <string>

namespace {

using bench::FirstPaint;
using bench::TempProgramFolder;

template <class Window> void showUntilPainted(benchmark::State& state) {
    for (auto _ : state) {
        FirstPaint probe;
        qApp->installEventFilter(&probe);
        auto window = std::make_unique<Window>();
        window->show();
        while (!probe.painted)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        qApp->removeEventFilter(&probe);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The floor: an empty main window with one menu, in the program's Japanese interface font (the
// reference of bench/startup_memory.sh and bench/figures.sh).
class ReferenceWindow : public QMainWindow {
public:
    ReferenceWindow() {
        setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
        menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    }
};

void BM_EmptyMainWindowToFirstPaint(benchmark::State& state) {
    showUntilPainted<ReferenceWindow>(state);
}

void BM_HueloomMainWindowToFirstPaint(benchmark::State& state) {
    TempProgramFolder folder; // a first run: no settings file, no palette
    platform::Seam<platform::ProgramLocation>::Scope scope(folder);
    showUntilPainted<frmHueloom>(state);
}

BENCHMARK(BM_EmptyMainWindowToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_HueloomMainWindowToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    return bench::Run(argc, argv,
                      {{"main window to first paint", "BM_HueloomMainWindowToFirstPaint",
                        "BM_EmptyMainWindowToFirstPaint"}});
}
