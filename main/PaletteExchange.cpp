// Import and export of the palette in other programs' formats.
#include "main/frmHueloom.h"

#include "common/ColorCodes.h"
#include "palette/ExchangeFiles.h"
#include "palette/PaletteCells.h"
#include "palette/PaletteMessages.h"
#include "platform/forms/App.h"
#include "platform/grid/FlexGrid.h"

#include <QFileInfo>
#include <algorithm>

// Gives the selected block's colours or, when only one cell is selected, those of the whole
// palette.
palettecells::Colors frmHueloom::fExportColors() const {
    palettecells::Colors colors;
    // ColSel and RowSel can lie before the current cell: Col 5 with ColSel 2 gives columns 2 to 5.
    const int col0 = std::min(flxColor->Col(), flxColor->ColSel()),
              col1 = std::max(flxColor->Col(), flxColor->ColSel());
    const int row0 = std::min(flxColor->Row(), flxColor->RowSel()),
              row1 = std::max(flxColor->Row(), flxColor->RowSel());
    if (col0 != col1 || row0 != row1) {
        // Goes down each column in turn, unlike the text sCopyCells makes, which goes row by row:
        // columns 1 and 2 of rows 0 and 1 come out as (1,0), (1,1), (2,0), (2,1).
        for (int c = col0; c <= col1; ++c)
            for (int r = row0; r <= row1; ++r)
                colors.push_back(palettecells::ColorAt(*flxColor, {c, r}));
        return colors;
    }
    // The white cells after the last colour are the palette's unused rest, which an import fills
    // in again; the first cell goes out even when white, so that the file is a palette.
    colors = palettecells::ReadColors(*flxColor);
    // Only the white tail goes: red, white, blue, white, white becomes red, white, blue. The size
    // test also keeps back() off an empty list.
    while (colors.size() > 1 && colors.back() == colorcodes::kWhite)
        colors.pop_back();
    return colors;
}

palettecells::Color frmHueloom::fCurrentCellColor() const {
    return palettecells::CurrentColor(*flxColor);
}

void frmHueloom::sSetPaletteColors(const palettecells::Colors& colors) {
    palettecells::WriteColors(*flxColor, colors);
}

void frmHueloom::sImportPalette() {
    const QString path = exchange::AskImportFile(*this);
    if (!path.isEmpty()) sImportFile(path);
}

void frmHueloom::sImportFile(const QString& path) {
    platform::Screen::SetMousePointer(platform::vbHourglass);
    const exchange::ReadResult result = exchange::ReadPaletteFile(path);
    platform::Screen::SetMousePointer(platform::vbDefault);
    // A failed read returns before the step opens, so the cells, the undo history and the changed
    // flag stay as they were.
    if (const auto* error = std::get_if<exchange::ReadError>(&result)) {
        sShowMessage(palettemessages::ImportFailed(path, *error));
        return;
    }
    const auto& palette = std::get<exchange::Imported>(result);
    {
        // The step lives only in this block, so it has ended before the notes are shown and covers
        // the cells and the editor's colour, both of which a snapshot holds.
        const auto step = sCellStep();
        sSetPaletteColors(palette.colors);
        sShowColorOnly(fCurrentCellColor()); // the current cell may hold another colour now
        m_state.changed = true;
    }
    if (const QString notes = palettemessages::ImportNotes(path, palette); !notes.isEmpty())
        platform::MsgBox(notes, platform::vbInformation, platform::App::Title());
}

void frmHueloom::sExportPalette() {
    const QString suggestion =
        QFileInfo(m_state.fileName).completeBaseName() + QStringLiteral(".gpl");
    const QString path = exchange::AskExportFile(*this, suggestion);
    // An empty path means no file was chosen.
    if (path.isEmpty()) return;
    platform::Screen::SetMousePointer(platform::vbHourglass);
    const exchange::WriteError failure = exchange::WritePaletteFile(path, fExportColors());
    // The pointer is put back before the message box can open.
    platform::Screen::SetMousePointer(platform::vbDefault);
    if (failure) sShowMessage(palettemessages::ExportFailed(path, failure));
}
