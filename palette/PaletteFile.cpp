// The palette file: the 500 cells as keys SC_001 to SC_500 of the section "SelectColor" in file
// order, each a colour (black as 0).
#include "palette/PaletteDocument.h"

#include "palette/PaletteCells.h"
#include "palette/PaletteMessages.h"
#include "palette/PaletteModel.h"

#include "common/ColorCodes.h"
#include "common/ProgramFiles.h"
#include "platform/files/Profile.h"
#include "platform/forms/App.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <array>

namespace {

const QString kSection = QStringLiteral("SelectColor");
using colorcodes::kWhite;
using palettecells::kCells;

// "SC_" and the cell's number from 1 in at least three digits: SC_001 to SC_500 for the cells in
// file order.
const QString& cellKey(int index) {
    static const std::array<QString, kCells> keys = [] {
        std::array<QString, kCells> k;
        for (int i = 0; i < kCells; ++i)
            k[size_t(i)] = QStringLiteral("SC_%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        return k;
    }();
    return keys[size_t(index)];
}

// What the grid can show: a value beyond the colour range (a sign, or bits above blue) is brought
// to its nearest end, so that the cell shows, and a later save writes, the colour it displays.
palettecells::Color colorFromFile(std::int32_t v) {
    return palettecells::Color(std::clamp(v, 0, kWhite));
}

} // namespace

PaletteDocument::PaletteDocument(PaletteModel& palette, QWidget& grid, DocumentState& state,
                                 const CellHistory& history, QObject* parent)
    : QObject(parent), m_palette(palette), m_grid(grid), m_state(state), m_history(history) {}

bool PaletteDocument::isPaletteFile(const QString& path) {
    return platform::KindOf(path) == platform::FileKind::Regular && isPaletteName(path);
}

// A leading full stop only keeps a name out of listings: a user who picks or types such a name
// means that file, and Save as writes it as any other.
bool PaletteDocument::isPaletteName(const QString& path) {
    return path.endsWith(QStringLiteral(".hlm"), Qt::CaseInsensitive);
}

bool PaletteDocument::isExchangeFile(const QString& path) {
    return path.endsWith(QStringLiteral(".gpl"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".ase"), Qt::CaseInsensitive);
}

void PaletteDocument::keepTrackOf(const QString& path) {
    m_knownPath = path;
    m_known = platform::StampOf(path);
}

bool PaletteDocument::overwriteOthersChanges(const QString& path) const {
    return platform::MsgBox(palettemessages::OverwriteQuestion(path),
                            platform::vbOKCancel | platform::vbExclamation |
                                platform::vbDefaultButton2,
                            platform::App::Title()) == platform::vbOK;
}

bool PaletteDocument::gridHasFocus() const {
    return m_grid.window()->focusWidget() == &m_grid;
}

void PaletteDocument::sCreateFiles() {
    // A missing settings file starts empty. The palette file is not made empty here: the writer's
    // atomic replace creates it, so that a save cut short never leaves an empty palette.
    platform::CreateFileIfMissing(programfiles::SettingsFile());
}

platform::FileError PaletteDocument::sReadColorFile(const QString& vstrFileName) {
    const platform::FileRead read = platform::ReadRegularFile(vstrFileName, kMaxFileBytes);
    if (read.kind == platform::FileKind::Missing)
        return platform::FileError{platform::FileError::Reason::Missing};
    if (read.error) return read.error;
    fillCells(vstrFileName, read.data, read.stamp);
    return {};
}

void PaletteDocument::fillCells(const QString& path, const QByteArray& bytes,
                                const platform::FileStamp& stamp) {
    emit working(true);
    m_grid.setVisible(false);
    // One reading of the file serves the 500 keys, exactly as 500 single reads would.
    const platform::ProfileFile file(path, bytes);
    m_knownPath = path;
    m_known = stamp;
    palettecells::Colors colors;
    colors.reserve(size_t(kCells));
    for (int n = 0; n < kCells; ++n)
        colors.push_back(colorFromFile(file.GetInt(kSection, cellKey(n), kWhite)));
    m_palette.setColors(colors);
    platform::DoEvents();
    m_grid.setVisible(true);
    platform::DoEvents();
    m_palette.select(m_palette.current()); // a read leaves the current cell alone selected
    emit cellsRead();
    emit working(false);
}

bool PaletteDocument::sWriteColorFile() {
    platform::Screen::SetMousePointer(platform::vbHourglass);
    emit working(true);

    // Anything but an ordinary palette file under that name is replaced whole by the palette. A
    // file that is there is never cut short before the new one is complete: the replacement is
    // atomic, so a failed write leaves it as it was.
    const QString& fileName = m_state.fileName;
    const QFileInfo target(fileName);
    const bool existed = target.exists() || target.isSymLink();
    const bool anew = !isPaletteFile(fileName);
    if (anew && !existed) sCreateFiles();
    platform::ProfileFile file(fileName);
    if (anew) file.Clear();

    const bool hadFocus = gridHasFocus();
    m_grid.setVisible(false);
    const palettecells::Colors& colors = m_palette.colors();
    for (int n = 0; n < kCells; ++n) {
        // Later lines of a cell's key are stale values no read ever finds.
        file.WriteSole(kSection, cellKey(n), QString::number(colors[size_t(n)].value()));
    }
    // Another running copy (or any program) may have saved over the file since this copy read or
    // wrote it: that is not replaced without asking.
    bool written = m_knownPath == fileName ? file.commitIfUnchanged(m_known) : file.commit();
    if (!written && file.error().reason == platform::FileError::Reason::ChangedByOthers) {
        m_grid.setVisible(true);
        platform::Screen::SetMousePointer(platform::vbDefault);
        const bool overwrite = overwriteOthersChanges(fileName);
        platform::Screen::SetMousePointer(platform::vbHourglass);
        if (overwrite) written = file.commit();
    }
    // Declined: the user chose to keep the other program's file, and nothing is to be told.
    const bool cancelled =
        !written && file.error().reason == platform::FileError::Reason::ChangedByOthers;
    if (written) {
        m_knownPath = fileName;
        m_known = file.stamp();
    }

    m_palette.select(m_palette.current()); // a save leaves the current cell alone selected
    m_grid.setVisible(true);
    if (hadFocus) m_grid.setFocus();
    emit working(false);
    platform::Screen::SetMousePointer(platform::vbDefault);

    if (written) {
        emit this->written();
        if (const platform::FileError unconfirmed = file.unconfirmed())
            emit writeUnconfirmed(fileName, unconfirmed);
    } else if (!cancelled)
        emit writeFailed(fileName, file.error());
    return written;
}
