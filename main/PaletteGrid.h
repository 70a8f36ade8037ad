#pragma once

#include "palette/PaletteModel.h"
#include "platform/grid/GridCells.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <cstdint>
#include <optional>

class ColorDragDrop;
class QWidget;

namespace platform {
class FlexGrid;
}

// The one binding between the palette and the grid that shows it: the grid paints the palette's
// colours, its clicks, drags and keys move the palette's selection, and a colour written through
// the grid is a request on the palette. Only here is known how the grid keeps black.
class PaletteGrid final : public QObject, private platform::GridCells {
    Q_OBJECT

public:
    PaletteGrid(PaletteModel& palette, platform::FlexGrid& grid, QObject* parent = nullptr);
    ~PaletteGrid() override;
    PaletteGrid(const PaletteGrid&) = delete;
    PaletteGrid& operator=(const PaletteGrid&) = delete;

    // A cell with back colour 0 has no colour of its own and shows the grid's default (white), so
    // black is kept as 1, a red of 1 that no eye tells from black. Reading takes 1, and the 0 of a
    // cell with no colour of its own, as black.
    static constexpr std::int32_t gridValueOf(palettecells::Color color) {
        return color.value() == 0 ? 1 : color.value();
    }
    static constexpr palettecells::Color colorOf(std::int32_t value) {
        return palettecells::Color(value < 2 ? 0 : value);
    }

    // The grid as a control among the window's others.
    QWidget* control() const;
    // The cell drawn at a point in the grid's pixels, or nothing off the cells.
    std::optional<platform::Cell> cellAt(QPoint position) const;

    // The program itself is moving through the cells or painting them (a file read or written, an
    // edit command, an undo): the grid's moves of the current cell are not the user's, and the
    // editor's scroll bars echoing a shown colour paint nothing.
    void setWorking(bool working) { m_working = working; }
    bool working() const { return m_working; }

    // Drags of a held press on the selected block carry its cell's colour; drops are reported by
    // the component returned (owned by the grid).
    ColorDragDrop* attachColorDrags();

signals:
    // The current cell moved, by the user (never while the program is working).
    void currentCellMoved();

private:
    std::int32_t backColor(platform::Cell cell) const override;
    void setBackColor(const platform::Block& block, std::int32_t value) override;
    void selectionMoved(platform::Cell current, platform::Cell corner) override;
    // The palette's selection moved by a request on it: the grid follows, one step at a time.
    void showSelection();

    PaletteModel& m_palette;
    QPointer<platform::FlexGrid> m_grid;
    bool m_fromGrid = false; // the grid is telling the palette where its selection went
    bool m_working = false;
};
