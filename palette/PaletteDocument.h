#pragma once

#include "platform/files/SafeFile.h"

#include <QObject>
#include <QString>

class CellHistory;
class PaletteModel;
class QWidget;

// What the main window keeps about the palette file.
struct DocumentState {
    QString fileName; // the current palette file
};

// The palette as a document backed by a palette file: the file's 500 cells read into the palette
// and written from it, open and save as through the file dialogs, and the unsaved-changes question,
// asked when the history is away from its saved point. The window owns the palette, the grid that
// shows it (hidden while the cells are read or written), the history and the state; the document
// works on them and reports back through its results and signals.
class PaletteDocument : public QObject {
    Q_OBJECT

public:
    PaletteDocument(PaletteModel& palette, QWidget& grid, DocumentState& state,
                    const CellHistory& history, QObject* parent = nullptr);

    // Fills every cell from the file and makes the cell that was current before current again;
    // cellsRead comes before the document stops working. A file that cannot be read whole (no
    // permission, over the size limit, gone) leaves the grid as it was: the reason, else None.
    platform::FileError sReadColorFile(const QString& vstrFileName);
    // Writes every cell to the current file; true when the file holds them. A failed write leaves
    // what was on disk, keeps the palette marked as changed and raises writeFailed.
    bool sWriteColorFile();
    // The file dialog, then the file read into the grid; true when a file was opened.
    bool sOpenColorFile();
    // Open without the dialog, for a file the user named otherwise (on the command line); true when
    // it was opened. A GIMP palette or a swatch exchange file is handed on through
    // exchangeFileNamed; for anything else that cannot be opened a message says what it is.
    bool openNamedFile(const QString& path);
    // The save dialog, then the grid written there; true when it became the current file.
    bool sSaveColorFileAs();
    // The unsaved-changes question; true when the command that asks may go on. Yes saves into the
    // current file first, and a save that failed stops the command as Cancel does.
    bool passUnsavedPrompt();
    // Makes sure the settings file exists. The palette file is created by the writer's atomic
    // replace, not made empty beforehand.
    void sCreateFiles();

    // A file counts as a palette when it is an ordinary file named *.hlm.
    static bool isPaletteFile(const QString& path);
    // The palette's name (*.hlm); and the names of other programs' palettes (*.gpl, *.ase).
    static bool isPaletteName(const QString& path);
    static bool isExchangeFile(const QString& path);
    // A palette of 500 cells is a few kilobytes; a file far bigger is something else.
    static constexpr std::int64_t kMaxFileBytes = 16 * 1024 * 1024;
    // The grid stands for the file as it is now without having read it (a new palette at start-up,
    // the file not there yet): a save asks before replacing what another program puts there.
    void keepTrackOf(const QString& path);

signals:
    // Open named another program's palette: it is to be imported as File > Import does.
    void exchangeFileNamed(const QString& path);
    // The document reads or writes the cells (true) and is done (false): meanwhile changes of the
    // cells and the selection are its own, not the user's.
    void working(bool working);
    // The cells are read and the current cell is back: its colour is the current colour now.
    void cellsRead();
    // The current file holds the grid's colours now.
    void written();
    // The palette could not be written to path for the reason given.
    void writeFailed(const QString& path, const platform::FileError& reason);
    // The palette was written to path and counts as saved, but the system could not confirm it on
    // the disk, for the reason given (after written).
    void writeUnconfirmed(const QString& path, const platform::FileError& reason);

private:
    bool gridHasFocus() const;
    // Fills the cells from the file's bytes, read at stamp.
    void fillCells(const QString& path, const QByteArray& bytes, const platform::FileStamp& stamp);
    void showOpenProblem(const QString& text) const;
    // Whether to replace a file that another program changed since this copy read or wrote it.
    bool overwriteOthersChanges(const QString& path) const;

    PaletteModel& m_palette;
    QWidget& m_grid;
    DocumentState& m_state;
    const CellHistory& m_history;
    // The file this copy last read or wrote, as it was then.
    QString m_knownPath;
    platform::FileStamp m_known;
};
