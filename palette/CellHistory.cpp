/*
 * Keeps the undo steps in one list that m_done divides: entries before it are applied, those from
 * it on can be redone. A Step around a command takes the palette at its start and end, and Record
 * then drops the pair, joins it to the last entry or appends it. Undo and Redo only move m_done
 * and return the palette to show; putting it on the grid is left to the caller. m_saved is a
 * position on the same scale, so whatever shortens the list must keep it in line.
 */
#include "palette/CellHistory.h"

CellHistory::Step::Step(CellHistory& history, Snapshot snapshot, Join join)
    : m_history(history), m_snapshot(std::move(snapshot)), m_join(join) {
    // The count must go up even when no palette is taken, since the destructor lowers it
    // regardless; so the increment stands first, ahead of the short-circuit.
    if (m_history.m_openSteps++ == 0 && m_history.m_restoring == 0) m_before = m_snapshot();
}

CellHistory::Step::~Step() {
    // The snapshot function is called again here, so what it reads must outlive the Step. Without
    // m_before, as for a command run during a restore, nothing is recorded.
    if (--m_history.m_openSteps == 0 && m_before) m_history.Record(*m_before, m_snapshot(), m_join);
}

CellHistory::CellHistory(QObject* parent) : QObject(parent) {
    Reset();
}

CellHistory::~CellHistory() = default;

void CellHistory::Record(const PaletteSnapshot& before, const PaletteSnapshot& after, Join join) {
    if (before.cells == after.cells) return;
    const bool couldUndo = CanUndo();
    const bool couldRedo = CanRedo();
    // A new change cuts off the undone steps. With 5 steps, 3 of them applied, a save at 5 is lost
    // while one at 3 or less stays valid.
    if (m_done < m_steps.size()) {
        m_steps.resize(m_done);
        if (m_saved && *m_saved > m_done)
            m_saved.reset(); // the saved palette can no longer be reached
    }
    // Joining the step the file holds would lose the way back to the saved palette.
    const auto sameBlock = [](const PaletteSnapshot& a, const PaletteSnapshot& b) {
        return a.row == b.row && a.col == b.col && a.rowSel == b.rowSel && a.colSel == b.colSel;
    };
    // The undone tail is already gone, so back() is the last applied step. An empty m_saved
    // differs from any m_done and does not prevent joining.
    const bool joins = join == Join::Typing && !m_steps.empty() &&
                       m_steps.back().join == Join::Typing && m_steps.back().run == m_run &&
                       m_saved != m_done && sameBlock(m_steps.back().after, before);
    if (joins) {
        Entry& last = m_steps.back();
        last.after = after;
        if (last.after.cells == last.before.cells) { // typed back to where the run began
            m_steps.pop_back();
            --m_done;
        }
    } else {
        m_steps.push_back(Entry{before, after, join, m_run});
        ++m_done;
        // Dropping the oldest entry shifts the positions down by one. A save at 0 was the palette
        // before that entry, which undo can no longer reach.
        if (m_steps.size() > static_cast<std::size_t>(kStepLimit)) {
            m_steps.pop_front();
            --m_done;
            if (m_saved) {
                if (*m_saved == 0)
                    m_saved.reset();
                else
                    --*m_saved;
            }
        }
    }
    notifyIfChanged(couldUndo, couldRedo);
}

void CellHistory::EndTypingRun() {
    ++m_run;
}

bool CellHistory::CanUndo() const {
    return m_done > 0;
}

bool CellHistory::CanRedo() const {
    return m_done < m_steps.size();
}

std::optional<PaletteSnapshot> CellHistory::Undo() {
    if (!CanUndo()) return std::nullopt;
    const bool couldRedo = CanRedo();
    // Lowered first, so that m_steps[m_done] is the step being undone; it stays in the list for
    // Redo.
    --m_done;
    EndTypingRun();
    notifyIfChanged(true, couldRedo);
    return m_steps[m_done].before;
}

std::optional<PaletteSnapshot> CellHistory::Redo() {
    if (!CanRedo()) return std::nullopt;
    const bool couldUndo = CanUndo();
    ++m_done;
    EndTypingRun();
    notifyIfChanged(couldUndo, true);
    return m_steps[m_done - 1].after;
}

void CellHistory::Reset() {
    const bool couldUndo = CanUndo();
    const bool couldRedo = CanRedo();
    m_steps.clear();
    m_done = 0;
    m_saved = 0;
    EndTypingRun();
    notifyIfChanged(couldUndo, couldRedo);
}

void CellHistory::MarkSaved() {
    m_saved = m_done;
    EndTypingRun();
}

bool CellHistory::AtSaved() const {
    // False when m_saved is empty, whatever m_done is.
    return m_saved == m_done;
}

void CellHistory::notifyIfChanged(bool couldUndo, bool couldRedo) {
    if (couldUndo != CanUndo() || couldRedo != CanRedo()) emit stateChanged();
}
