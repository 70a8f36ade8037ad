#pragma once

#include "palette/PaletteCells.h"
#include "palette/PaletteModel.h"

#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The palette as a command finds it and leaves it: every cell's colour, the selected block and the
// colour the editor showed.
struct PaletteSnapshot {
    palettecells::Colors cells; // in file order
    platform::Cell current;
    platform::Cell corner;
    std::int32_t currentColor = 0;
};

// What undoing or redoing a step puts back: the cells the step changed, with the colours they take,
// and the selected block and the editor's colour of that side of the step.
struct PaletteRestore {
    std::vector<PaletteModel::CellColor> cells; // in file order
    platform::Cell current;
    platform::Cell corner;
    std::int32_t currentColor = 0;
};

// The palette's undo and redo history. Each step keeps the cells one change altered, with their
// colours before and after, and the selection and editor's colour on either side. Steps recorded as
// typing join the step before them while the run of typing goes on on the same block, so a code
// typed key by key is undone at once.
class CellHistory : public QObject {
    Q_OBJECT

public:
    enum class Join { Never, Typing };

    // Steps kept; the oldest go first.
    static constexpr int kStepLimit = 1000;

    // One user command: whatever it changes in the cells, however many handlers run inside it, is
    // one step. Commands inside a command, and commands while a step is being brought back, add
    // nothing of their own.
    class Step {
    public:
        using Snapshot = std::function<PaletteSnapshot()>;
        Step(CellHistory& history, Snapshot snapshot, Join join = Join::Never);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        CellHistory& m_history;
        Snapshot m_snapshot;
        Join m_join;
        std::optional<PaletteSnapshot> m_before; // none for a command inside another
    };

    explicit CellHistory(QObject* parent = nullptr);
    ~CellHistory() override;

    // A change from before to after; nothing is recorded when no cell changed. Any step that was
    // undone is dropped.
    void Record(const PaletteSnapshot& before, const PaletteSnapshot& after,
                Join join = Join::Never);
    // The run of typing is over (the box lost the focus, another cell became current): the next
    // typed key starts a step of its own.
    void EndTypingRun();

    bool CanUndo() const;
    bool CanRedo() const;
    // What to put back once the last step is undone (redone), or nothing when there is none.
    std::optional<PaletteRestore> Undo();
    std::optional<PaletteRestore> Redo();

    // The palette is being put back to an undone or redone state: commands that run meanwhile
    // (the editor showing the colour again) are no steps.
    class Restoring {
    public:
        explicit Restoring(CellHistory& history) : m_history(history) { ++m_history.m_restoring; }
        ~Restoring() { --m_history.m_restoring; }
        Restoring(const Restoring&) = delete;
        Restoring& operator=(const Restoring&) = delete;

    private:
        CellHistory& m_history;
    };

    // A new history, as when a palette is opened; the present palette counts as saved.
    void Reset();
    // The palette file holds what the cells show now.
    void MarkSaved();
    // The cells are as they were when last saved (or opened).
    bool AtSaved() const;

signals:
    // After every change of CanUndo() or CanRedo().
    void stateChanged();

private:
    struct Change {
        int index = 0; // in file order
        palettecells::Color before;
        palettecells::Color after;
    };
    // One side of a step, apart from the cells.
    struct Place {
        platform::Cell current;
        platform::Cell corner;
        std::int32_t currentColor = 0;
        bool operator==(const Place&) const = default;
    };
    struct Entry {
        std::vector<Change> changes; // in file order
        Place before;
        Place after;
        Join join = Join::Never;
        int run = 0;
    };

    static Place placeOf(const PaletteSnapshot& snapshot);
    static PaletteRestore restoreOf(const Entry& entry, bool undo);

    void notifyIfChanged(bool couldUndo, bool couldRedo);

    std::deque<Entry> m_steps;          // the oldest leave from the front
    std::size_t m_done = 0;             // steps applied: m_steps[0 .. m_done)
    std::optional<std::size_t> m_saved; // m_done at the last save; none when that state was dropped
    int m_run = 0;
    int m_openSteps = 0;
    int m_restoring = 0;
};
