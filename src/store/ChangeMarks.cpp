/*
 * Merges the changes noted during nested batches into one, which close hands over when the
 * outermost batch ends.
 */
#include "store/ChangeMarks.h"

namespace kv {

StoreChange& StoreChange::operator+=(const StoreChange& other)
{
    // Once either side covers every screen, single screens add nothing and the set stays empty.
    everyScreen = everyScreen || other.everyScreen;
    if (everyScreen)
        screens.clear();
    else
        screens.unite(other.screens);
    edit += other.edit;
    mayLeaveAsItWas = mayLeaveAsItWas && other.mayLeaveAsItWas;
    // Field counts of a rename say nothing of another change's.
    renamed.reset();
    renamedFields.clear();
    return *this;
}

StoreChange StoreChange::described(const StoreEdit& edit)
{
    if (edit.anything) return everything();
    QSet<QUuid> named = edit.screens;
    for (const auto& object : edit.objects)
        if (!object.screen.isNull()) named.insert(object.screen);
    return {false, std::move(named), edit};
}

void ChangeMarks::note(const Mark& mark)
{
    if (!m_pending)
        m_pending = mark;
    else
        *m_pending += mark;
}

std::optional<ChangeMarks::Mark> ChangeMarks::close()
{
    // A close without an open leaves the depth at 0 instead of making it negative.
    if (m_depth == 0) return std::nullopt;
    if (--m_depth > 0) return std::nullopt;
    // Emptied as it is handed over, so the next batch starts without old marks.
    return std::exchange(m_pending, std::nullopt);
}

} // namespace kv
