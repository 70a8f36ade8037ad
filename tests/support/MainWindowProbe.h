#pragma once
// The main window's private parts, which tests drive and check: its state, its controls, and the
// handlers and routines that a test calls the way an event would.
#include "main/ColorEditor.h"
#include "main/PaletteGrid.h"
#include "main/frmHueloom.h"

#include <array>

class MainWindowProbe {
public:
    // The form's fraColor must already exist, since members of the editor are bound through it
    // here. Those references stay tied to that editor object even if the form's pointer were to
    // change. Members are initialised in the order of their declaration, which puts m_form last,
    // so the lookups take the form as an argument.
    explicit MainWindowProbe(frmHueloom& form)
        : tbrNative(form.tbrNative), fraArrowRow(form.fraArrowRow), imgArrowRow(form.imgArrowRow),
          imgArrowCol(form.imgArrowCol), flxColor(form.flxColor), fraColor(form.fraColor),
          lblCodeName(form.fraColor->lblCodeName), txtColorHex(form.fraColor->txtColorHex),
          txtColorVb(form.fraColor->txtColorVb), picColor(form.fraColor->picColor),
          lblRGB(form.fraColor->lblRGB), scbRGB(form.fraColor->scbRGB),
          lblRGBValue(form.fraColor->lblRGBValue), mnuMain(form.mnuMain),
          mnuSystem(items<6>(form, &frmHueloom::mnuSystem)), mnuImport(item(form, u"Import")),
          mnuExport(item(form, u"Export")), mnuEdits(form.mnuEdits), mnuUndo(item(form, u"Undo")),
          mnuRedo(item(form, u"Redo")), mnuEdit(items<4>(form, &frmHueloom::mnuEdit)),
          mnuPalette(item(form, u"Palette")), mnuColorCapture(item(form, u"ColorCapture")),
          mnuHelps(form.mnuHelps), mnuHelp(items<4>(form, &frmHueloom::mnuHelp)), m_form(form) {}

    DocumentState& state() const { return m_form.m_state; }
    PaletteModel& palette() const { return *m_form.m_palette; }
    // The program itself at work on the cells, as while a file is read: the grid's moves are not
    // the user's.
    void setWorking(bool working) const { m_form.m_paletteGrid->setWorking(working); }
    bool working() const { return m_form.m_paletteGrid->working(); }
    // Unsaved changes: the history is away from its saved point.
    bool changed() const { return m_form.isChanged(); }
    // As a save leaves it: what the cells show counts as saved.
    void markSaved() const { m_form.m_history->MarkSaved(); }
    // Two commands that cancel out: the cells are as they were, but the history has left its saved
    // point, as after any change the user made.
    void makeUnsaved() const {
        const platform::Cell at = m_form.m_palette->current();
        const std::int32_t color = m_form.m_palette->color(at).value();
        for (const std::int32_t step : {color ^ 0x10, color}) {
            const auto command = m_form.cellStep();
            m_form.m_palette->fill(platform::Block(at), palettecells::Color(step));
        }
    }
    CellClipboard& clipboard() const { return m_form.m_clipboard; }

    // The const sits on the pointer, here and in the members below: a test can operate the control
    // but can't put another in its place.
    QToolBar* const& tbrNative;
    const std::array<QFrame*, 2>& fraArrowRow;
    const std::array<QLabel*, 2>& imgArrowRow;
    const std::array<QLabel*, 2>& imgArrowCol;
    platform::FlexGrid* const& flxColor;
    ColorEditor* const& fraColor; // the current-colour editor and its controls
    const std::array<platform::Label*, 2>& lblCodeName;
    QLineEdit* const& txtColorHex;
    QLineEdit* const& txtColorVb;
    platform::PictureBox* const& picColor;
    const std::array<platform::Label*, 3>& lblRGB;
    const std::array<QScrollBar*, 3>& scbRGB;
    const std::array<QLabel*, 3>& lblRGBValue;
    QMenu* const& mnuMain;
    // The menu items, looked up in the window's command table once.
    const std::array<QAction*, 6> mnuSystem;
    QAction* const mnuImport;
    QAction* const mnuExport;
    QMenu* const& mnuEdits;
    QAction* const mnuUndo;
    QAction* const mnuRedo;
    const std::array<QAction*, 4> mnuEdit;
    QAction* const mnuPalette;
    QAction* const mnuColorCapture;
    QMenu* const& mnuHelps;
    const std::array<QAction*, 4> mnuHelp;

    QAction* tbrButton(const QString& key) const { return m_form.tbrButton(key); }
    // The menu item of the command the toolbar knows by key.
    QAction* menuItem(QStringView key) const { return item(m_form, key); }
    QString fGetHtmlCode() const { return m_form.fraColor->fGetHtmlCode(); }
    QString fGetVbCode() const { return m_form.fraColor->fGetVbCode(); }
    void sSetRGBScroll(std::int32_t color) const { m_form.fraColor->sSetRGBScroll(color); }
    void showCodes() const { m_form.fraColor->showCodes(); }
    void lblRGB_Click(int index) const { m_form.fraColor->lblRGB_Click(index); }
    void lblCodeName_DblClick(int index) const { m_form.fraColor->lblCodeName_DblClick(index); }
    void sSetCellColor(platform::FlexGrid& grid, std::int32_t col, std::int32_t row,
                       const QVariant& col2 = QVariant(), const QVariant& row2 = QVariant(),
                       const QVariant& fore = QVariant(), const QVariant& back = QVariant()) const {
        m_form.sSetCellColor(grid, col, row, col2, row2, fore, back);
    }
    void flxColor_Click() const { m_form.flxColor_Click(); }
    void flxColor_MouseDown(int button, int shift, double x, double y) const {
        m_form.flxColor_MouseDown(button, shift, x, y);
    }
    bool fGetColorDialog(std::int32_t& color) const { return m_form.fGetColorDialog(color); }
    void picColor_DblClick() const { m_form.picColor_DblClick(); }
    bool sReadColorFile(const QString& file) const { return !m_form.sReadColorFile(file); }
    void sPasteCells() const { m_form.sPasteCells(); }
    // The View menu and the contrast window (null until first opened).
    QMenu* mnuViews() const { return m_form.mnuViews; }
    QAction* mnuContrast() const { return item(m_form, u"Contrast"); }
    std::array<QAction*, colorvision::kVisionCount> mnuVision() const {
        return items<colorvision::kVisionCount>(m_form, &frmHueloom::mnuVision);
    }
    frmContrast* contrast() const { return m_form.m_contrast; }

private:
    static QAction* item(const frmHueloom& form, QStringView key) {
        return form.menuItem(frmHueloom::commandRow(key));
    }
    template <std::size_t N>
    static std::array<QAction*, N> items(const frmHueloom& form,
                                         QAction* (frmHueloom::*numbered)(int) const) {
        std::array<QAction*, N> found{};
        for (std::size_t i = 0; i < N; ++i)
            found[i] = (form.*numbered)(static_cast<int>(i));
        return found;
    }

    frmHueloom& m_form;
};

// Takes a non-const reference, so a temporary form, which would be gone before the probe was used,
// is refused by the compiler.
inline MainWindowProbe probe(frmHueloom& form) {
    return MainWindowProbe(form);
}
