// Import and export of the palette in other programs' formats.
#include "main/frmHueloom.h"

#include "common/ColorCodes.h"
#include "palette/ExchangeFiles.h"
#include "palette/PaletteCells.h"
#include "platform/forms/App.h"
#include "platform/grid/FlexGrid.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

QString nativePath(const QString& path) {
    return platform::DisplayPath(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

// What the import left out or changed, or empty when it took every colour as it was.
QString importNotes(const exchange::Imported& palette) {
    QStringList notes;
    if (palette.converted > 0)
        notes << QStringLiteral("RGB 以外で表された %1 色は RGB に換算しました。")
                     .arg(palette.converted);
    if (palette.skipped > 0)
        notes << QStringLiteral("読み取れない表し方の %1 色は読み飛ばしました。")
                     .arg(palette.skipped);
    if (palette.beyondLimit > 0)
        notes << QStringLiteral("%1 色目から後の %2 色は読み込んでいません。")
                     .arg(exchange::kMaxColors + 1)
                     .arg(palette.beyondLimit);
    return notes.join(u'\n');
}

} // namespace

palettecells::Colors frmHueloom::fExportColors() const {
    palettecells::Colors colors;
    const int col0 = std::min(flxColor->Col(), flxColor->ColSel()),
              col1 = std::max(flxColor->Col(), flxColor->ColSel());
    const int row0 = std::min(flxColor->Row(), flxColor->RowSel()),
              row1 = std::max(flxColor->Row(), flxColor->RowSel());
    if (col0 != col1 || row0 != row1) {
        for (int c = col0; c <= col1; ++c)
            for (int r = row0; r <= row1; ++r)
                colors.push_back(palettecells::ColorAt(*flxColor, {c, r}));
        return colors;
    }
    // The white cells after the last colour are the palette's unused rest, which an import fills
    // in again; the first cell goes out even when white, so that the file is a palette.
    colors = palettecells::ReadColors(*flxColor);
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
    if (const auto* error = std::get_if<exchange::ReadError>(&result)) {
        platform::MsgBox(QStringLiteral("ファイル ") + nativePath(path) +
                             QStringLiteral(" を読み込めませんでした。\n") + error->reason,
                         platform::vbExclamation, platform::App::Title());
        return;
    }
    const auto& palette = std::get<exchange::Imported>(result);
    {
        const auto step = sCellStep();
        sSetPaletteColors(palette.colors);
        sShowColorOnly(fCurrentCellColor()); // the current cell may hold another colour now
        m_state.changed = true;
    }
    const QString notes = importNotes(palette);
    if (!notes.isEmpty())
        platform::MsgBox(
            QStringLiteral("ファイル ") + nativePath(path) +
                QStringLiteral(" から %1 色を読み込みました。\n").arg(palette.colors.size()) +
                notes,
            platform::vbInformation, platform::App::Title());
}

void frmHueloom::sExportPalette() {
    const QString suggestion =
        QFileInfo(m_state.fileName).completeBaseName() + QStringLiteral(".gpl");
    const QString path = exchange::AskExportFile(*this, suggestion);
    if (path.isEmpty()) return;
    platform::Screen::SetMousePointer(platform::vbHourglass);
    const std::optional<QString> failure = exchange::WritePaletteFile(path, fExportColors());
    platform::Screen::SetMousePointer(platform::vbDefault);
    if (failure) sShowWriteFailure(nativePath(path), *failure);
}
