// Painting the whole palette (10 x 50 cells, one block fill, then a full render of the grid)
// against the least any painter can do for it: 500 rectangle fills on an image of the same size.

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "bench/BenchRatio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kRows = 10;
constexpr int kCols = 50;
// At 1440 twips to the inch, 225 twips come to 15 pixels at 96 dots per inch (225 * 96 / 1440).
// The same figure serves as the row height wherever the sizes are worked out below.
constexpr double kColWidth = 225; // twips

struct Palette {
    platform::FlexGrid grid;
    QImage image;

    Palette() {
        grid.SetRows(kRows);
        grid.SetCols(kCols);
        for (int c = 0; c < kCols; ++c)
            grid.SetColWidth(c, kColWidth);
        // Wide and high enough for every cell to be drawn, with the border around them.
        grid.resize(kCols * platform::twipsToPixelsX(kColWidth) + 4,
                    kRows * platform::twipsToPixelsY(kColWidth) + 4);
        // The image is sized in device pixels but painted in logical ones. At a ratio of 2 it has
        // twice the grid's width and height, and setting the ratio on it lets render() and the
        // baseline's rectangles keep to grid coordinates.
        const double dpr = grid.devicePixelRatioF();
        image = QImage(grid.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
    }
};

// Neighbouring values of i give different colours, so a pixel left over from the round before
// fails the check after the loop.
std::int32_t colourFor(std::int64_t i) {
    return i % 2 ? 0x2040C0 : 0x10A030;
}

void BM_GridBlockFillAndRender(benchmark::State& state) {
    Palette palette;
    platform::FlexGrid& grid = palette.grid;
    grid.SetRow(0);
    grid.SetCol(0);
    grid.SetRowSel(kRows - 1);
    grid.SetColSel(kCols - 1);
    if (grid.cellRect(kRows - 1, kCols - 1).right() >= grid.width()) {
        state.SkipWithError("not every cell is in view");
        return;
    }
    std::int64_t i = 0;
    for (auto _ : state) {
        grid.SetCellBackColor(colourFor(++i));
        grid.render(&palette.image);
    }
    const QRect last = grid.cellRect(kRows - 1, kCols - 1);
    // pixel() counts device pixels while cellRect() gives logical ones, hence the scaling.
    const QPoint probe = last.center() * palette.image.devicePixelRatio();
    if (palette.image.pixel(probe) != platform::toQColor(colourFor(i)).rgb())
        state.SkipWithError("the last cell was not painted");
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

void BM_FillRectBaseline(benchmark::State& state) {
    Palette palette;
    const int w = platform::twipsToPixelsX(kColWidth), h = platform::twipsToPixelsY(kColWidth);
    std::int64_t i = 0;
    for (auto _ : state) {
        const QColor colour = platform::toQColor(colourFor(++i));
        QPainter p(&palette.image);
        // With 15-pixel cells the last column starts at 2 + 49 * 15 = 737 and ends at pixel 750,
        // inside the 754-pixel width. The 1 taken off w and h leaves a line between cells.
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                p.fillRect(QRect(2 + c * w, 2 + r * h, w - 1, h - 1), colour);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kCols);
}

BENCHMARK(BM_GridBlockFillAndRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillRectBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::Run(argc, argv,
                      {{"500 cells painted", "BM_GridBlockFillAndRender", "BM_FillRectBaseline"}});
}
