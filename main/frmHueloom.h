#pragma once

#include "common/ColorVision.h"
#include "common/CssColor.h"
#include "main/ColorEditor.h"
#include "main/CommandTable.h"
#include "palette/CellClipboard.h"
#include "palette/CellHistory.h"
#include "palette/PaletteCells.h"
#include "palette/PaletteDocument.h"
#include "palette/PaletteModel.h"
#include "platform/forms/Form.h"

#include <QPoint>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;
class QWidget;
class QPoint;
class kvFormFit;
class frmContrast;
class PaletteGrid;

namespace platform {
class FlexGrid;
class ProfileFile;
} // namespace platform

// The main window: the palette grid, the current-colour editor, menus and toolbar. It lays out its
// controls, keeps the editor and the settings, and routes each command to the part that does it.
class frmHueloom : public platform::Form {
    Q_OBJECT

public:
    explicit frmHueloom(QWidget* parent = nullptr);
    ~frmHueloom() override;

    // The Edit menu's commands, in its order.
    enum EditCommand { ecCut = 1, ecCopy, ecPaste, ecDelete };

    // --- the commands a menu entry or toolbar button runs ---
    void sOpenColorFile();
    // A palette named at start-up, opened as Open opens a chosen one.
    void openNamedFile(const QString& path);
    bool sWriteColorFile(); // true when written; a failure has been shown
    void sSaveColorFileAs();
    void sExitProgram();
    void sEditCommand(EditCommand vintCommand);
    void sColorCapture();
    void undo();
    void redo();
    void importPalette();
    void exportPalette();

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;

private:
    friend class MainWindowProbe; // tests reach the window's state through this one probe

    void createControls();
    void createMenus();
    void createToolbar();
    void connectHandlers();
    void routeEditKeys(); // the Edit menu's shortcuts win over the text boxes' own keys
    void nameForAccessibility();

    // --- start-up, settings and shut-down ---
    bool fLoadSettings();
    void sSaveSettings();
    void updateCaption(); // "Hueloom - " and the file-name part of the palette file's path
    void keepOnScreen();

    // --- the current colour: what the editor shows, given to the selected block ---
    // A colour from the dialog, a drop, the eyedropper or the contrast window: shown in the editor
    // and painted on the selected block, one undo step.
    void applyColor(std::int32_t vlngColor);
    // The user made a colour in the editor: the selected block takes it, one undo step that starts
    // from the colour the editor showed before.
    void applyEditedColor(std::int32_t color, std::int32_t before, ColorEditor::Edit how);
    void copyColorCode(int vintFormat); // a csscolor::CodeFormat to the clipboard
    void showCopyCodeKey();             // Ctrl+Shift+C on the entry of the format last chosen
    void loadCopySettings(const platform::ProfileFile& settings);
    void saveCopySettings(platform::ProfileFile& settings) const;

    // --- palette grid ---
    void sSetCellColor(platform::FlexGrid& rflxGrid, std::int32_t vlngCol, std::int32_t vlngRow,
                       const QVariant& vvntCol2 = QVariant(), const QVariant& vvntRow2 = QVariant(),
                       const QVariant& vvntForeColor = QVariant(),
                       const QVariant& vvntBackColor = QVariant());
    void flxColor_Click();
    void flxColor_RowColChange();
    void flxColor_Scroll();
    void sSetArrowPos();

    // --- colour dialog ---
    bool fGetColorDialog(std::int32_t& rlngColor);
    void picColor_DblClick();
    void flxColor_DblClick();

    // --- palette file and cell clipboard, done by their own classes ---
    platform::FileError sReadColorFile(const QString& vstrFileName);
    // The window's messages about its files, composed in palette/PaletteMessages.cpp.
    void showMessage(const QString& text) const;
    void showOpenFailure(const QString& path, const platform::FileError& reason);
    void showReadFailure(const QString& path, const platform::FileError& reason);
    void showWriteFailure(const QString& path, const platform::FileError& reason);
    void showUnconfirmedWrite(const QString& path, const platform::FileError& reason);
    // Finishes the saves in place that the last run did not end, telling of any it could not.
    void sFinishInterruptedSaves();
    void sCopyCells();
    void sPasteCells();

    // --- undo and redo: the change that the commands running meanwhile make to the cells is one
    // step ---
    CellHistory::Step cellStep(CellHistory::Join join = CellHistory::Join::Never);
    PaletteSnapshot paletteSnapshot() const;
    void restoreCells(const PaletteRestore& restore);
    void showUndoState();
    // The editor shows the colour without painting the cells, wherever the focus is.
    void showColorOnly(std::int32_t color) { fraColor->showColor(color); }
    palettecells::Color currentCellColor() const;

    // --- palettes of other programs ---
    // What an export writes: the selected block when it is more than one cell, in file order;
    // otherwise every cell in file order up to the last one that is not white.
    palettecells::Colors exportColors() const;
    void setPaletteColors(const palettecells::Colors& colors);
    void importFile(const QString& path); // as File > Import, one undo step

    // --- drag and drop of colours ---
    void applyGridDrop(QPoint position, std::int32_t color);

    // Unsaved changes: the cells are not where the history was last saved.
    bool isChanged() const { return !m_history->AtSaved(); }

    // --- the View menu: the contrast window and the colour-vision simulation ---
    frmContrast& contrastWindow(); // made when first needed
    void openContrastWindow();
    void setContrastReference(std::int32_t color);
    void setVision(colorvision::Vision vision);
    // Draws the grid, the swatch and the contrast samples as the vision sees them, or (for a
    // picture of the screen) as they are; repainted at once.
    void showSimulation(bool shown);
    QString visionCaption() const; // "" without a simulation
    void loadViewSettings(const platform::ProfileFile& settings);
    void saveViewSettings(platform::ProfileFile& settings) const;

    // --- command routing: one table row per command (main/CommandTable.cpp) ---
    static std::span<const CommandRow> commandRows();
    void addEntries(QMenu& menu, CommandRow::Menu which);         // submenus with their entries
    void addCellEntries(QMenu& popup, palettecells::Color color); // the pop-up's over a cell
    QMenu*& menuOf(CommandRow::Menu which);
    // The keys of the menu's kKeyOnLastChoice rows go to the entry of the one named `chosen`.
    void showKeyOnChoice(CommandRow::Menu menu, QStringView chosen);
    static const CommandRow* commandRow(QStringView key);
    static const CommandRow* commandRow(CommandRow::Menu menu, int index);
    QAction* menuItem(const CommandRow* row) const; // null for no row
    std::vector<QAction*> menuItemsOverCodeBoxes() const;
    void runCommand(const CommandRow* row); // nothing for no row or a separator
    // The menus' control arrays, numbered as the menus have them (separators too).
    QAction* mnuSystem(int index) const {
        return menuItem(commandRow(CommandRow::Menu::File, index));
    }
    QAction* mnuEdit(int index) const {
        return menuItem(commandRow(CommandRow::Menu::Edit, index));
    }
    QAction* mnuHelp(int index) const {
        return menuItem(commandRow(CommandRow::Menu::Help, index));
    }
    QAction* mnuVision(int index) const {
        return menuItem(commandRow(CommandRow::Menu::View, index));
    }
    void mnuPalette_Click();
    void mnuColorCapture_Click();
    void tbrHueloom_ButtonClick(const QString& key);
    void flxColor_MouseDown(int button, int shift, double x, double y);
    QAction* tbrButton(const QString& key) const;

    // --- state ---
    DocumentState m_state;
    PaletteModel* m_palette = nullptr;     // child of the window
    PaletteGrid* m_paletteGrid = nullptr;  // child of the window; goes before the grid
    PaletteDocument* m_document = nullptr; // child of the window
    CellHistory* m_history = nullptr;      // child of the window
    CellClipboard m_clipboard;
    // The grid's place kept in the settings file, applied once start-up has read the palette.
    std::int32_t mlngLeftCol = 0;
    std::int32_t mlngCol = 0;
    std::int32_t mlngRow = 0;
    colorvision::Vision m_vision = colorvision::Vision::Normal;
    std::int32_t m_contrastReference = 0xFFFFFF;
    std::optional<QPoint> m_contrastPlace; // twips, from the settings file
    frmContrast* m_contrast = nullptr;     // child of the window
    // 形式を選んでコピー's last choice, which Ctrl+Shift+C copies.
    csscolor::CodeFormat m_copyFormat = csscolor::CodeFormat::Html;

    // --- controls, children of the window ---
    QWidget* tbrHueloom = nullptr; // the toolbar control; its first child is the native toolbar
    QToolBar* tbrNative = nullptr;
    kvFormFit* kffFit = nullptr;
    std::array<QFrame*, 2> fraArrowRow{};
    std::array<QFrame*, 2> fraArrowCol{};
    std::array<QLabel*, 2> imgArrowRow{};
    std::array<QLabel*, 2> imgArrowCol{};
    platform::FlexGrid* flxColor = nullptr;
    ColorEditor* fraColor = nullptr; // the current-colour editor, in its frame

    // --- menus and toolbar buttons, made from commandRows() ---
    QMenu* mnuMain = nullptr;
    QMenu* mnuEdits = nullptr;
    QMenu* mnuCopyCode = nullptr; // the current colour's code in a chosen format
    QMenu* mnuViews = nullptr;
    QMenu* mnuHelps = nullptr;
    std::vector<QAction*> m_menuItems; // one per row of commandRows(), null where a row has none
    // The toolbar's places from left to right; separators are null.
    std::array<QAction*, 13> tbrButtons{};
};
