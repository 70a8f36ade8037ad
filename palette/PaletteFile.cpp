// The palette file: the 500 cells as keys SC_001 to SC_500 of the section "SelectColor", numbered
// down each column, black held as 0 in the file and as 1 in the grid.
#include "main/frmHueloom.h"
#include "platform/App.h"
#include "platform/FlexGrid.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

const QString kSection = QStringLiteral("SelectColor");
constexpr std::int32_t kWhite = 16777215;
constexpr int kGridRows = 10;

// "SC_" and the cell number in at least three digits: SC_001 to SC_500.
const QString& cellKey(int n) {
    static const std::array<QString, 501> keys = [] {
        std::array<QString, 501> k;
        for (int i = 1; i <= 500; ++i)
            k[size_t(i)] = QStringLiteral("SC_%1").arg(i, 3, 10, QLatin1Char('0'));
        return k;
    }();
    return keys[size_t(n)];
}

// What the grid can show: a value beyond the colour range (a sign, or bits above blue) is brought
// to its nearest end, so that the cell shows, and a later save writes, the colour it displays.
std::int32_t cellValueFromFile(std::int32_t v) {
    v = std::clamp(v, 0, kWhite);
    return v == 0 ? 1 : v;
}

} // namespace

void frmHueloom::sReadColorFile(const QString& vstrFileName) {
    mblnBusy = true;
    flxColor->setVisible(false);
    const int col = flxColor->Col();
    const int row = flxColor->Row();
    flxColor->Clear();
    // One reading of the file serves the 500 keys, exactly as 500 single reads would.
    const platform::ProfileFile file(vstrFileName);
    for (int n = 1; n <= 500; ++n) {
        const std::int32_t v = file.GetInt(kSection, cellKey(n), kWhite);
        flxColor->SetCol((n - 1) / kGridRows);
        flxColor->SetRow((n - 1) % kGridRows);
        flxColor->SetCellBackColor(cellValueFromFile(v));
    }
    platform::DoEvents();
    flxColor->setVisible(true);
    platform::DoEvents();
    flxColor->SetCol(col);
    flxColor->SetRow(row);
    flxColor_Click();
    mblnBusy = false;
}

void frmHueloom::sWriteColorFile() {
    platform::Screen::SetMousePointer(11);
    mblnBusy = true;

    // Anything but an ordinary palette file under that name is replaced whole by the palette. A
    // file that is there is never cut short before the new one is complete: the replacement is
    // atomic, so a failed write leaves it as it was.
    const QFileInfo target(mstrFileName);
    const bool existed = target.exists() || target.isSymLink();
    const bool anew = !platform::OrdinaryFileExists(mstrFileName) ||
                      !mstrFileName.endsWith(QStringLiteral(".hlm"), Qt::CaseInsensitive);
    if (anew && !existed) sCreateFiles();
    platform::ProfileFile file(mstrFileName);
    if (anew) file.Clear();

    const bool hadFocus = ActiveControl() == flxColor;
    flxColor->setVisible(false);
    const int col = flxColor->Col();
    const int row = flxColor->Row();
    const int count = flxColor->Cols() * flxColor->Rows();
    for (int n = 1; n <= count; ++n) {
        flxColor->SetRow((n - 1) % kGridRows);
        flxColor->SetCol((n - 1) / kGridRows);
        std::int32_t v = flxColor->CellBackColor();
        if (v == 1) v = 0;
        file.Write(kSection, cellKey(n), QString::number(v));
    }
    const bool written = file.commit();
    mintAnswer = written ? 1 : 0;
    // An empty file made for the palette that never came is no palette.
    if (!written && !existed && QFileInfo(mstrFileName).isFile() &&
        QFileInfo(mstrFileName).size() == 0)
        QFile::remove(mstrFileName);

    flxColor->SetCol(col);
    flxColor->SetRow(row);
    flxColor->setVisible(true);
    if (hadFocus) flxColor->setFocus();
    if (written) mblnChanged = false;
    mblnBusy = false;
    platform::Screen::SetMousePointer(0);

    if (!written) {
        const QString path = QDir::toNativeSeparators(QFileInfo(mstrFileName).absoluteFilePath());
        platform::MsgBox(QStringLiteral("ファイル ") + path +
                             QStringLiteral(" に保存できませんでした。\n") + file.errorString(),
                         platform::vbExclamation, platform::App::Title());
    }
}
