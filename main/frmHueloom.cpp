#include "main/frmHueloom.h"

#include "common/ColorCodes.h"
#include "common/HtmlCodeValidator.h"
#include "common/ProgramFiles.h"
#include "common/basHueloom.h"
#include "formfit/kvFormFit.h"
#include "main/ArrowMarkers.h"
#include "main/PaletteGrid.h"
#include "palette/ColorDragDrop.h"
#include "palette/PaletteDocument.h"
#include "platform/base/Rounding.h"
#include "platform/files/Profile.h"
#include "platform/forms/App.h"
#include "platform/forms/ComponentHost.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Placement.h"
#include "platform/forms/WindowSystem.h"
#include "platform/grid/FlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QToolBar>
#include <charconv>
#include <functional>

using platform::place;

namespace {

const QString kSection = QStringLiteral("System");

// Shortest decimal text of a twip value, as the settings file keeps it (1095, -60).
QString shortestDecimal(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QFrame* borderlessFrame(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::NoFrame);
    return frame;
}

QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/hueloom.png").arg(size),
                     QSize(size, size));
    return icon;
}

// Runs a routine after each resize of the widget it watches.
class ResizeWatch final : public QObject {
public:
    ResizeWatch(QObject* watched, std::function<void()> resized)
        : QObject(watched), m_resized(std::move(resized)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == parent() && e->type() == QEvent::Resize) m_resized();
        return false;
    }

private:
    std::function<void()> m_resized;
};

} // namespace

frmHueloom::frmHueloom(QWidget* parent)
    : platform::Form(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                 Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmHueloom"));
    SetCaption(QStringLiteral("Hueloom"));
    setWindowIcon(programIcon());
    // Laid out in twips with its height held fixed: a larger desktop font would cut "HTML",
    // "Green" and "255" at the edges of their places.
    setFont(platform::LayoutFont());
    // The stored place and size, which start-up replaces.
    Move(1095, 1770, 6045, 4740);

    platform::PropertyBag stored; // kffFit's stored data
    stored.Write(QStringLiteral("_extentx"), 582);
    stored.Write(QStringLiteral("_extenty"), 582);
    stored.Write(QStringLiteral("minwidth"), 6165);
    stored.Write(QStringLiteral("minheight"), 5430);
    stored.Write(QStringLiteral("maxwidth"), 24000);
    stored.Write(QStringLiteral("maxheight"), 18000);
    kffFit = new kvFormFit(*this, stored);

    createMenus();
    createToolbar();
    createControls();
    m_history = new CellHistory(this);
    m_document = new PaletteDocument(*m_palette, *flxColor, m_state, *m_history, this);
    connectHandlers();
    routeEditKeys();
    nameForAccessibility();
}

frmHueloom::~frmHueloom() {
    delete m_paletteGrid; // the grid stops asking the palette before either goes
}

void frmHueloom::createControls() {
    QWidget* c = client();

    fraArrowRow[0] = borderlessFrame(c);
    place(fraArrowRow[0], 30, 540, 135, 2565);
    fraArrowRow[1] = borderlessFrame(c);
    place(fraArrowRow[1], 4680, 570, 105, 2565);
    fraArrowCol[0] = borderlessFrame(c);
    place(fraArrowCol[0], 180, 420, 4485, 105);
    fraArrowCol[1] = borderlessFrame(c);
    place(fraArrowCol[1], 150, 3150, 4485, 135);
    imgArrowRow[1] = new QLabel(fraArrowRow[0]);
    imgArrowRow[0] = new QLabel(fraArrowRow[1]);
    imgArrowCol[0] = new QLabel(fraArrowCol[0]);
    imgArrowCol[1] = new QLabel(fraArrowCol[1]);
    imgArrowCol[0]->setPixmap(arrowmarkers::Pixmap(arrowmarkers::Down, devicePixelRatio()));
    imgArrowCol[1]->setPixmap(arrowmarkers::Pixmap(arrowmarkers::Up, devicePixelRatio()));
    imgArrowRow[1]->setPixmap(arrowmarkers::Pixmap(arrowmarkers::Right, devicePixelRatio()));
    imgArrowRow[0]->setPixmap(arrowmarkers::Pixmap(arrowmarkers::Left, devicePixelRatio()));
    for (QLabel* img : {imgArrowRow[0], imgArrowRow[1], imgArrowCol[0], imgArrowCol[1]})
        place(img, 0, 0, 240, 240);

    m_palette = new PaletteModel(this);
    flxColor = new platform::FlexGrid(c);
    m_paletteGrid = new PaletteGrid(*m_palette, *flxColor, this);
    flxColor->setObjectName(QStringLiteral("flxColor"));
    place(flxColor, 150, 540, 4515, 2595);

    fraColor = new ColorEditor(c);
    place(fraColor, 30, 3240, 5775, 1125);
    // Tab order as the controls were laid out: grid, the two codes, the three channels.
    fraColor->followInTabOrder(flxColor);
}

void frmHueloom::connectHandlers() {
    connect(fraColor, &ColorEditor::colorEdited, this, &frmHueloom::applyEditedColor);
    connect(fraColor, &ColorEditor::swatchDoubleClicked, this, &frmHueloom::picColor_DblClick);
    // A code typed after the box lost the focus is a new step.
    connect(fraColor, &ColorEditor::typingEnded, m_history, &CellHistory::EndTypingRun);

    connect(flxColor, &platform::FlexGrid::Click, this, &frmHueloom::flxColor_Click);
    connect(flxColor, &platform::FlexGrid::DblClick, this, &frmHueloom::flxColor_DblClick);
    connect(m_paletteGrid, &PaletteGrid::currentCellMoved, this,
            &frmHueloom::flxColor_RowColChange);
    connect(m_document, &PaletteDocument::working, m_paletteGrid, &PaletteGrid::setWorking);
    connect(flxColor, &platform::FlexGrid::Scroll, this, &frmHueloom::flxColor_Scroll);
    connect(flxColor, &platform::FlexGrid::MouseDown, this, &frmHueloom::flxColor_MouseDown);
    // Rows share the grid's height, which changes with the width when the horizontal scroll bar
    // comes or goes, and the grid takes its size from the window only once that is shown: each new
    // size puts the markers back on the current row and column.
    flxColor->installEventFilter(new ResizeWatch(flxColor, [this] { sSetArrowPos(); }));
    connect(m_document, &PaletteDocument::cellsRead, this, &frmHueloom::flxColor_Click);
    connect(m_document, &PaletteDocument::writeFailed, this, &frmHueloom::showWriteFailure);
    connect(m_document, &PaletteDocument::writeUnconfirmed, this,
            &frmHueloom::showUnconfirmedWrite);
    connect(m_document, &PaletteDocument::exchangeFileNamed, this, &frmHueloom::importFile);
    // Every palette read, at start-up or by Open, starts a history of its own.
    connect(m_document, &PaletteDocument::cellsRead, m_history, &CellHistory::Reset);
    connect(m_document, &PaletteDocument::written, m_history, &CellHistory::MarkSaved);
    connect(m_history, &CellHistory::stateChanged, this, &frmHueloom::showUndoState);
    connect(m_paletteGrid->attachColorDrags(), &ColorDragDrop::Dropped, this,
            &frmHueloom::applyGridDrop);
}

// ---------------------------------------------------------------------------------------------
// Start-up

void frmHueloom::Form_Load() {
    m_paletteGrid->setWorking(true);
    kffFit->SetMinWidth(6000);
    kffFit->SetMinHeight(5100);
    kffFit->SetMaxWidth(11750);
    kffFit->SetMaxHeight(5100);
    flxColor->SetRows(palettecells::kRows);
    flxColor->SetCols(palettecells::kColumns);
    basHueloom::sSetFlatToolbar(tbrHueloom, true);
    for (int i = 0; i < palettecells::kColumns; ++i)
        flxColor->SetColWidth(i, 225);
    if (!fLoadSettings())
        sSetCellColor(*flxColor, 0, 0, palettecells::kLastColumn, palettecells::kLastRow,
                      QVariant(), colorcodes::kWhite);
    updateCaption();
    m_paletteGrid->setWorking(false);
    flxColor->SetCol(mlngCol);
    flxColor->SetRow(mlngRow);
    flxColor_Click();
    flxColor->SetLeftCol(mlngLeftCol);
    m_clipboard = CellClipboard();
    m_history->Reset(); // a palette that no file held starts its history here
}

bool frmHueloom::fLoadSettings() {
    // Before anything is read: a save that the last run left half done is finished first.
    sFinishInterruptedSaves();
    // The file is read once for all its values.
    const platform::ProfileFile ini(programfiles::SettingsFile());
    SetWidth(ini.GetInt(kSection, QStringLiteral("WndWidth"), 6000));
    SetTop(ini.GetInt(kSection, QStringLiteral("WndTop"),
                      platform::IntDiv(platform::Screen::Height() - Height(), 2)));
    SetLeft(ini.GetInt(kSection, QStringLiteral("WndLeft"),
                       platform::IntDiv(platform::Screen::Width() - Width(), 2)));
    keepOnScreen();
    mlngLeftCol = ini.GetInt(kSection, QStringLiteral("LeftCol"), 0);
    mlngCol = ini.GetInt(kSection, QStringLiteral("Col"), 0);
    mlngRow = ini.GetInt(kSection, QStringLiteral("Row"), 0);
    loadViewSettings(ini);
    loadCopySettings(ini);
    // The whole value: a path cut to fit a buffer would name another file, and be saved so.
    // The name's bytes as the file system has them: one that is not UTF-8 still names its file.
    const std::optional<QByteArray> remembered =
        ini.GetBytes(kSection, QStringLiteral("HueloomFile"));
    m_state.fileName =
        remembered ? platform::PathFromSystem(*remembered) : programfiles::DefaultPalette();
    if (const platform::FileError problem = platform::PathProblem(m_state.fileName))
        showOpenFailure(m_state.fileName, problem);
    // A remembered palette that cannot be read stays remembered, as a missing one does: the grid
    // starts white, and a save is refused rather than replace what could not be read.
    if (PaletteDocument::isPaletteFile(m_state.fileName)) {
        const platform::FileError reason = sReadColorFile(m_state.fileName);
        if (!reason) return true;
        showReadFailure(m_state.fileName, reason);
    }
    m_document->keepTrackOf(m_state.fileName);
    return false;
}

// A place kept from another screen layout must not leave the window where nobody can reach it.
void frmHueloom::keepOnScreen() {
    const QRect outer(QPoint(platform::twipsToPixelsX(Left()), platform::twipsToPixelsY(Top())),
                      QSize(platform::twipsToPixelsX(Width()), platform::twipsToPixelsY(Height())));
    // Of the window's own desktop: another X screen's coordinates start at 0 as well.
    const QScreen* nearest = platform::ScreenForPlace(this, outer);
    if (!nearest) return;
    const QRect area = nearest->geometry();
    if (area.contains(outer)) return;
    QPoint topLeft = outer.topLeft();
    topLeft.setX(std::clamp(topLeft.x(), area.left(),
                            std::max(area.left(), area.right() + 1 - outer.width())));
    topLeft.setY(std::clamp(topLeft.y(), area.top(),
                            std::max(area.top(), area.bottom() + 1 - outer.height())));
    Move(topLeft.x() * platform::Screen::TwipsPerPixelX(),
         topLeft.y() * platform::Screen::TwipsPerPixelY());
}

void frmHueloom::updateCaption() {
    const std::int32_t slash =
        basHueloom::fInStrRev(m_state.fileName, QString(platform::PathSeparator), -1, 0);
    SetCaption(tr("%1 - %2").arg(platform::App::Title(),
                                 platform::ShownPath(m_state.fileName.mid(slash))) +
               visionCaption());
}

void frmHueloom::sSaveSettings() {
    const QString ini = programfiles::SettingsFile();
    // One replace for all the keys, so that two copies closing together never mix their values. A
    // settings write that fails costs only the next start-up's place: nothing to tell the user.
    platform::ProfileFile settings(ini);
    if (WindowState() != platform::vbMinimized) {
        // Where the compositor places windows, the window never learns its place (Qt reports 0,0):
        // the place a session that knew it stored stays.
        if (!platform::CompositorPlacesWindows()) {
            settings.Write(kSection, QStringLiteral("WndTop"), shortestDecimal(Top()));
            settings.Write(kSection, QStringLiteral("WndLeft"), shortestDecimal(Left()));
        }
        settings.Write(kSection, QStringLiteral("WndWidth"), shortestDecimal(Width()));
    }
    settings.Write(kSection, QStringLiteral("Col"), QString::number(flxColor->Col()));
    settings.Write(kSection, QStringLiteral("Row"), QString::number(flxColor->Row()));
    settings.Write(kSection, QStringLiteral("LeftCol"), QString::number(flxColor->LeftCol()));
    settings.WriteBytes(kSection, QStringLiteral("HueloomFile"),
                        platform::PathToSystem(m_state.fileName));
    saveViewSettings(settings);
    saveCopySettings(settings);
    (void)settings.commit();
}

// ---------------------------------------------------------------------------------------------
// Layout and shut-down

void frmHueloom::Form_Resize() {
    if (WindowState() == platform::vbMinimized) return;
    // The toolbar is aligned to the top over the full width.
    tbrHueloom->setGeometry(0, 0, client()->width(), tbrHueloom->height());
    tbrNative->setGeometry(0, 0, tbrHueloom->width(), tbrHueloom->height());

    using platform::LeftTwips, platform::WidthTwips, platform::SetLeftTwips,
        platform::SetWidthTwips;
    const double W = Width();

    SetWidthTwips(flxColor, W - (LeftTwips(fraArrowRow[0]) + WidthTwips(fraArrowRow[0]) +
                                 WidthTwips(fraArrowRow[1]) + 120));
    SetWidthTwips(fraArrowCol[0], WidthTwips(flxColor));
    SetWidthTwips(fraArrowCol[1], WidthTwips(flxColor));
    SetLeftTwips(fraArrowRow[1], LeftTwips(flxColor) + WidthTwips(flxColor));
    fraColor->fitWidth(W - (LeftTwips(fraColor) + 150));
}

void frmHueloom::Form_Unload(int& cancel) {
    Q_UNUSED(cancel);
    sSaveSettings();
}
