// Import and export of the palette in other programs' formats.
#include "main/frmHueloom.h"

#include "common/ColorCodes.h"
#include "palette/ExchangeFiles.h"
#include "palette/PaletteCells.h"
#include "palette/PaletteMessages.h"
#include "platform/forms/App.h"

#include <QFileInfo>

palettecells::Colors frmHueloom::exportColors() const {
    palettecells::Colors colors;
    if (const platform::Block block = m_palette->block(); block.size() > 1) {
        block.forEachInFileOrder(
            [&](platform::Cell cell) { colors.push_back(m_palette->color(cell)); });
        return colors;
    }
    // The white cells after the last colour are the palette's unused rest, which an import fills
    // in again; the first cell goes out even when white, so that the file is a palette.
    colors = m_palette->colors();
    while (colors.size() > 1 && colors.back() == palettecells::Color(colorcodes::kWhite))
        colors.pop_back();
    return colors;
}

palettecells::Color frmHueloom::currentCellColor() const {
    return m_palette->currentColor();
}

void frmHueloom::setPaletteColors(const palettecells::Colors& colors) {
    m_palette->setColors(colors);
}

void frmHueloom::importPalette() {
    const QString path = exchange::AskImportFile(*this);
    if (!path.isEmpty()) importFile(path);
}

void frmHueloom::importFile(const QString& path) {
    platform::Screen::SetMousePointer(platform::vbHourglass);
    const exchange::ReadResult result = exchange::ReadPaletteFile(path);
    platform::Screen::SetMousePointer(platform::vbDefault);
    if (const auto* error = std::get_if<exchange::ReadError>(&result)) {
        showMessage(palettemessages::ImportFailed(path, *error));
        return;
    }
    const auto& palette = std::get<exchange::Imported>(result);
    {
        const auto step = cellStep();
        setPaletteColors(palette.colors);
        // The current cell may hold another colour now.
        showColorOnly(currentCellColor().value());
    }
    if (const QString notes = palettemessages::ImportNotes(path, palette); !notes.isEmpty())
        platform::MsgBox(notes, platform::vbInformation, platform::App::Title());
}

void frmHueloom::exportPalette() {
    const QString suggestion =
        QFileInfo(m_state.fileName).completeBaseName() + QStringLiteral(".gpl");
    const QString path = exchange::AskExportFile(*this, suggestion);
    if (path.isEmpty()) return;
    platform::Screen::SetMousePointer(platform::vbHourglass);
    const exchange::WriteError failure = exchange::WritePaletteFile(path, exportColors());
    platform::Screen::SetMousePointer(platform::vbDefault);
    if (failure) showMessage(palettemessages::ExportFailed(path, failure));
}
