// Import and export of the palette in other programs' formats.
#include "main/frmHueloom.h"

#include "common/ColorCodes.h"
#include "palette/ExchangeFiles.h"
#include "platform/forms/App.h"
#include "platform/grid/FlexGrid.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr int kGridRows = 10;

QString nativePath(const QString& path) {
    return platform::DisplayPath(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

// What the import left out or changed, or empty when it took every colour as it was.
QString importNotes(const exchange::Imported& palette) {
    QStringList notes;
    if (palette.converted > 0)
        notes << QStringLiteral("RGB 以外で表された %1 色は RGB に換算しました。").arg(palette.converted);
    if (palette.skipped > 0)
        notes << QStringLiteral("読み取れない表し方の %1 色は読み飛ばしました。").arg(palette.skipped);
    if (palette.beyondLimit > 0)
        notes << QStringLiteral("%1 色目から後の %2 色は読み込んでいません。")
                     .arg(exchange::kMaxColors + 1)
                     .arg(palette.beyondLimit);
    return notes.join(u'\n');
}

} // namespace

std::vector<std::int32_t> frmHueloom::fExportColors() const {
    const auto colorAt = [this](int row, int col) {
        const std::int32_t v = flxColor->CellBackColorAt(row, col);
        return v < 2 ? 0 : v; // the grid keeps black as 1
    };
    std::vector<std::int32_t> colors;
    const int col0 = std::min(flxColor->Col(), flxColor->ColSel()), col1 = std::max(flxColor->Col(), flxColor->ColSel());
    const int row0 = std::min(flxColor->Row(), flxColor->RowSel()), row1 = std::max(flxColor->Row(), flxColor->RowSel());
    if (col0 != col1 || row0 != row1) {
        for (int c = col0; c <= col1; ++c)
            for (int r = row0; r <= row1; ++r)
                colors.push_back(colorAt(r, c));
        return colors;
    }
    // The white cells after the last colour are the palette's unused rest, which an import fills
    // in again; the first cell goes out even when white, so that the file is a palette.
    const int count = flxColor->Cols() * flxColor->Rows();
    for (int n = 0; n < count; ++n)
        colors.push_back(colorAt(n % kGridRows, n / kGridRows));
    while (colors.size() > 1 && colors.back() == colorcodes::kWhite)
        colors.pop_back();
    return colors;
}

std::int32_t frmHueloom::fCurrentCellColor() const {
    const std::int32_t v = flxColor->CellBackColor();
    return v < 2 ? 0 : v;
}

void frmHueloom::sSetPaletteColors(const std::vector<std::int32_t>& colors) {
    const int count = flxColor->Cols() * flxColor->Rows();
    for (int n = 0; n < count; ++n) {
        const std::int32_t v = std::size_t(n) < colors.size() ? colors[std::size_t(n)] : colorcodes::kWhite;
        flxColor->SetCellBackColorAt(n % kGridRows, n / kGridRows, v == 0 ? 1 : v);
    }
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
        platform::MsgBox(QStringLiteral("ファイル ") + nativePath(path) + QStringLiteral(" を読み込めませんでした。\n") +
                             error->reason,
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
        platform::MsgBox(QStringLiteral("ファイル ") + nativePath(path) +
                             QStringLiteral(" から %1 色を読み込みました。\n").arg(palette.colors.size()) + notes,
                         platform::vbInformation, platform::App::Title());
}

void frmHueloom::sExportPalette() {
    const QString suggestion = QFileInfo(m_state.fileName).completeBaseName() + QStringLiteral(".gpl");
    const QString path = exchange::AskExportFile(*this, suggestion);
    if (path.isEmpty()) return;
    platform::Screen::SetMousePointer(platform::vbHourglass);
    const std::optional<QString> failure = exchange::WritePaletteFile(path, fExportColors());
    platform::Screen::SetMousePointer(platform::vbDefault);
    if (failure) sShowWriteFailure(nativePath(path), *failure);
}
