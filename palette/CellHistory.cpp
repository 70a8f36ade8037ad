/*
 * Keeps undo and redo as one list of steps split by m_done: those below it are applied, those from
 * it on can be redone. A Step takes a snapshot when the outermost command opens and another when
 * it closes, and Record stores the cells that differ. Undo and Redo move m_done and hand back what
 * to restore without touching the palette themselves; a Restoring held while that is applied keeps
 * the commands it sets off from being recorded.
 */
#include "palette/CellHistory.h"

#include <algorithm>

CellHistory::Step::Step(CellHistory& history, Snapshot snapshot, Join join)
    : m_history(history), m_snapshot(std::move(snapshot)), m_join(join) {
    // The count rises even when no snapshot is taken, so that the destructor's decrement always
    // balances it.
    if (m_history.m_openSteps++ == 0 && m_history.m_restoring == 0) m_before = m_snapshot();
}

CellHistory::Step::~Step() {
    if (--m_history.m_openSteps == 0 && m_before) m_history.Record(*m_before, m_snapshot(), m_join);
}

CellHistory::CellHistory(QObject* parent) : QObject(parent) {
    Reset();
}

CellHistory::~CellHistory() = default;

void CellHistory::Record(const PaletteSnapshot& before, const PaletteSnapshot& after, Join join) {
    std::vector<Change> changes;
    const std::size_t cells = std::min(before.cells.size(), after.cells.size());
    for (std::size_t n = 0; n < cells; ++n)
        if (before.cells[n] != after.cells[n])
            changes.push_back({int(n), before.cells[n], after.cells[n]});
    if (changes.empty()) return;
    const bool couldUndo = CanUndo();
    const bool couldRedo = CanRedo();
    if (m_done < m_steps.size()) {
        // Saved at 5, undone to 3 and then changed: step 5 is gone, so no position counts as
        // saved. A save at 3 or below can still be reached by undoing.
        m_steps.resize(m_done);
        if (m_saved && *m_saved > m_done)
            m_saved.reset(); // the saved palette can no longer be reached
    }
    // Joining the step the file holds would lose the way back to the saved palette.
    const auto sameBlock = [](const Place& a, const Place& b) {
        return a.current == b.current && a.corner == b.corner;
    };
    // The redo steps are gone by now, so the last step in the list is the last one applied. The
    // editor's colour is left out of the block comparison, as it may differ between two keys of
    // one run.
    const bool joins = join == Join::Typing && !m_steps.empty() &&
                       m_steps.back().join == Join::Typing && m_steps.back().run == m_run &&
                       m_saved != m_done && sameBlock(m_steps.back().after, placeOf(before));
    if (joins) {
        Entry& last = m_steps.back();
        last.after = placeOf(after);
        // The cells both steps changed keep the first one's before; the rest join in file order.
        std::vector<Change> joined;
        joined.reserve(last.changes.size() + changes.size());
        std::size_t i = 0;
        std::size_t j = 0;
        // Merges two lists sorted by index, so the result stays in file order with one entry per
        // cell. A cell that went from A to B and now from B to C is kept as A to C.
        while (i < last.changes.size() || j < changes.size()) {
            if (j == changes.size() ||
                (i < last.changes.size() && last.changes[i].index < changes[j].index)) {
                joined.push_back(last.changes[i++]);
            } else if (i == last.changes.size() || changes[j].index < last.changes[i].index) {
                joined.push_back(changes[j++]);
            } else {
                joined.push_back({changes[j].index, last.changes[i].before, changes[j].after});
                ++i;
                ++j;
            }
        }
        // A cell typed back to its first colour is no change any more.
        std::erase_if(joined, [](const Change& c) { return c.before == c.after; });
        last.changes = std::move(joined);
        if (last.changes.empty()) { // typed back to where the run began
            m_steps.pop_back();
            // Saved at 4, typed into step 5 and back again: m_done returns to 4 and AtSaved()
            // holds once more.
            --m_done;
        }
    } else {
        m_steps.push_back(Entry{std::move(changes), placeOf(before), placeOf(after), join, m_run});
        ++m_done;
        if (m_steps.size() > static_cast<std::size_t>(kStepLimit)) {
            m_steps.pop_front();
            --m_done;
            // Dropping the oldest step moves every position down by one. A save at 0 lay before
            // that step and can't be reached now.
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

CellHistory::Place CellHistory::placeOf(const PaletteSnapshot& snapshot) {
    return {snapshot.current, snapshot.corner, snapshot.currentColor};
}

PaletteRestore CellHistory::restoreOf(const Entry& entry, bool undo) {
    const Place& place = undo ? entry.before : entry.after;
    PaletteRestore restore{{}, place.current, place.corner, place.currentColor};
    restore.cells.reserve(entry.changes.size());
    for (const Change& change : entry.changes)
        restore.cells.emplace_back(change.index, undo ? change.before : change.after);
    return restore;
}

void CellHistory::EndTypingRun() {
    // Steps carry the run number they were recorded under, so after this no earlier step matches
    // and none is joined.
    ++m_run;
}

bool CellHistory::CanUndo() const {
    return m_done > 0;
}

bool CellHistory::CanRedo() const {
    return m_done < m_steps.size();
}

std::optional<PaletteRestore> CellHistory::Undo() {
    if (!CanUndo()) return std::nullopt;
    const bool couldRedo = CanRedo();
    --m_done;
    EndTypingRun();
    // Sent before the step is read below, so a directly connected slot must not change the
    // history.
    notifyIfChanged(true, couldRedo);
    return restoreOf(m_steps[m_done], true);
}

std::optional<PaletteRestore> CellHistory::Redo() {
    if (!CanRedo()) return std::nullopt;
    const bool couldUndo = CanUndo();
    ++m_done;
    EndTypingRun();
    notifyIfChanged(couldUndo, true);
    return restoreOf(m_steps[m_done - 1], false);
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
    // An empty m_saved equals no position, so a lost saved state never reads as saved.
    return m_saved == m_done;
}

void CellHistory::notifyIfChanged(bool couldUndo, bool couldRedo) {
    if (couldUndo != CanUndo() || couldRedo != CanRedo()) emit stateChanged();
}
