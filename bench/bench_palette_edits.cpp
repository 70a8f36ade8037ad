// The palette's own edits through the main window, each one undo step on a block of 10 x 50: a
// colour given by a click on the editor's red or green label and painted on the block, the undo of
// that step, and a paste of a copied 10 x 50 block. Each is measured against the least the same
// change can cost: writing the 500 colours into a plain array. Only the window's public commands
// and its probe are used, so that the same file measures an older build of the program as well.

#include "bench/BenchFolder.h"
#include "bench/BenchRatio.h"
#include "platform/grid/FlexGrid.h"
#include "support/MainWindowProbe.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

struct Fixture {
    bench::BenchFolder folder;
    std::unique_ptr<frmHueloom> form;

    Fixture() {
        form = std::make_unique<frmHueloom>();
        form->Show();
        selectAll();
    }
    platform::FlexGrid& grid() const { return *probe(*form).flxColor; }
    void selectAll() const {
        grid().SetRow(0);
        grid().SetCol(0);
        grid().SetRowSel(9);
        grid().SetColSel(49);
    }
    // A click on the red (0) or green (1) label: the block turns that colour, one undo step.
    void editColour(int label) const { probe(*form).lblRGB_Click(label); }
    static std::int32_t colourOf(int label) { return label == 0 ? 0x0000FF : 0x00FF00; }
};

Fixture* g_fixture = nullptr;
Fixture& fixture() {
    return *g_fixture;
}

void BM_ColourEditOnBlock(benchmark::State& state) {
    Fixture& f = fixture();
    f.selectAll();
    int label = 0;
    for (auto _ : state)
        f.editColour(label = 1 - label);
    if (f.grid().CellBackColorAt(9, 49) != Fixture::colourOf(label))
        state.SkipWithError("the block was not painted");
}

void BM_UndoOfBlockEdit(benchmark::State& state) {
    Fixture& f = fixture();
    f.selectAll();
    // Each undo goes back to the same colours, so one label changes every cell each time.
    const std::int32_t start = f.grid().CellBackColorAt(9, 49);
    const int label = start == Fixture::colourOf(0) ? 1 : 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.editColour(label);
        state.ResumeTiming();
        f.form->undo();
    }
    if (f.grid().CellBackColorAt(9, 49) != start) state.SkipWithError("nothing was undone");
}

void BM_PasteOfBlock(benchmark::State& state) {
    Fixture& f = fixture();
    f.selectAll();
    f.editColour(0);
    f.grid().setFocus();
    f.form->sEditCommand(frmHueloom::ecCopy);
    for (auto _ : state) {
        state.PauseTiming();
        f.editColour(1); // so that the paste changes every cell each time
        state.ResumeTiming();
        probe(*f.form).sPasteCells();
    }
    if (f.grid().CellBackColorAt(9, 49) != Fixture::colourOf(0))
        state.SkipWithError("nothing was pasted");
}

// The least a change of 500 colours can cost.
void BM_ArrayBaseline(benchmark::State& state) {
    std::array<std::int32_t, 500> cells{};
    std::int32_t colour = 0;
    for (auto _ : state) {
        cells.fill(++colour);
        benchmark::DoNotOptimize(cells.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_ColourEditOnBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoOfBlockEdit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PasteOfBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArrayBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Run(
        argc, argv,
        {{"colour edit on a 10 x 50 block", "BM_ColourEditOnBlock", "BM_ArrayBaseline"},
         {"undo of that edit", "BM_UndoOfBlockEdit", "BM_ArrayBaseline"},
         {"paste of a 10 x 50 block", "BM_PasteOfBlock", "BM_ArrayBaseline"}},
        [] {
            auto f = std::make_unique<Fixture>();
            g_fixture = f.get();
            return f;
        });
}
