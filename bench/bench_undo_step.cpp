// One change to the palette kept as an undo step (the palette read before and after, the step
// stored) against the change alone: painting all 500 cells of the grid as one block.

#include "main/PaletteGrid.h"
#include "palette/CellHistory.h"
#include "platform/grid/FlexGrid.h"

#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10;
constexpr int kCols = 50;

// shown holds on to model and grid, so it is declared after them: built last, destroyed first. The
// constructor selects rows 0 to 9 and columns 0 to 49, the block that one SetCellBackColor call
// paints.
struct Palette {
    PaletteModel model;
    platform::FlexGrid grid;
    PaletteGrid shown{model, grid};
    Palette() {
        grid.SetRows(kRows);
        grid.SetCols(kCols);
        grid.SetRow(0);
        grid.SetCol(0);
        grid.SetRowSel(kRows - 1);
        grid.SetColSel(kCols - 1);
    }
    PaletteSnapshot snapshot() const {
        return PaletteSnapshot{model.colors(), model.current(), model.corner(), 0};
    }
};

// Odd and even passes get different colours, so no pass repaints the colour the one before it
// left.
std::int32_t colourFor(std::int64_t i) {
    return i % 2 ? 0x2040C0 : 0x10A030;
}

void BM_PaintKeptAsStep(benchmark::State& state) {
    Palette palette;
    CellHistory history;
    std::int64_t i = 0;
    for (auto _ : state) {
        // The step lives to the end of the pass, so the paint below falls within its lifetime and
        // its destruction is timed as well.
        const CellHistory::Step step(history, [&palette] { return palette.snapshot(); });
        palette.grid.SetCellBackColor(colourFor(++i));
    }
    if (!history.CanUndo()) state.SkipWithError("no step was kept");
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

void BM_PaintAloneBaseline(benchmark::State& state) {
    Palette palette;
    std::int64_t i = 0;
    for (auto _ : state) {
        palette.grid.SetCellBackColor(colourFor(++i));
        // Reads back the far corner of the block, so the paint has a result that is used.
        benchmark::DoNotOptimize(palette.grid.CellBackColorAt(kRows - 1, kCols - 1));
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

BENCHMARK(BM_PaintKeptAsStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintAloneBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Run(
        argc, argv,
        {{"500 cells painted as one undo step", "BM_PaintKeptAsStep", "BM_PaintAloneBaseline"}});
}
