#pragma once

#include "palette/PaletteCells.h"
#include "platform/base/CellBlock.h"

#include <QObject>
#include <functional>
#include <utility>
#include <vector>

// The palette itself: its 500 colours in file order, the current cell and the selected block. The
// grid shows it and asks it for changes; everything that works on cells works here, without a
// widget.
class PaletteModel : public QObject {
    Q_OBJECT

public:
    using Cell = platform::Cell;
    using Block = platform::Block;
    using Color = palettecells::Color;
    using Colors = palettecells::Colors;
    // A cell in file order and the colour it takes.
    using CellColor = std::pair<int, Color>;

    explicit PaletteModel(QObject* parent = nullptr);

    // What the cells can hold, as the view that shows them decides: a colour it cannot keep apart
    // from another is kept as that one. Colours written from now on go through it; none keeps
    // every colour as it is.
    using KeptColor = std::function<Color(Color)>;
    void setKeptColor(KeptColor kept) { m_kept = std::move(kept); }

    static constexpr Block wholePalette() {
        return Block(Cell{0, 0}, Cell{palettecells::kLastColumn, palettecells::kLastRow});
    }

    Color color(Cell cell) const;
    Color currentColor() const { return color(m_current); }
    // Every cell in file order.
    const Colors& colors() const { return m_colors; }
    // The colours from the first cell on in file order; cells beyond the list turn white.
    void setColors(const Colors& colors);
    // Each listed cell takes its colour.
    void setCellColors(const std::vector<CellColor>& cells);
    // Every cell of the block takes the colour; a block reaching beyond the palette stops at its
    // edges.
    void fill(const Block& block, Color color);

    // The current cell and the selection corner, which together span the selected block.
    Cell current() const { return m_current; }
    Cell corner() const { return m_corner; }
    Block block() const { return Block(m_current, m_corner); }
    // Both kept inside the palette.
    void select(Cell current, Cell corner);
    void select(Cell current) { select(current, current); }

signals:
    // After one change to the colours: every cell that changed lies in the block.
    void cellsChanged(const platform::Block& changed);
    void selectionChanged();

private:
    Color kept(Color color) const;
    // The cell (in file order) takes the colour; true when that changed it.
    bool store(int index, Color color);

    Colors m_colors;
    KeptColor m_kept;
    Cell m_current;
    Cell m_corner;
};
