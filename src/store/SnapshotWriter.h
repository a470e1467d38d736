#pragma once

// Writes the undo snapshots of a project, and gives back the screens a snapshot can share with the
// project as it stands. A change names what it touched; the screens it did not name keep their
// bytes from the snapshot before, so an edit on a big project costs what it changed, not every
// screen. The project's own parts beside its screens are small and written afresh each time.
// The joined bytes are the same as a whole encoding's.

#include "storage/ProjectArchive.h"
#include "store/ChangeMarks.h"
#include "store/StoreTypes.h"

#include <QHash>

namespace kv {

class KScreen;
class KelvasterProject;

class SnapshotWriter
{
public:
    // The whole project, the current screen and the selected object; none when the archive could
    // not be written. Every screen is written afresh unless the kept bytes hold; then only the
    // screens `changed` names, and screens new to the writer, are.
    std::optional<StoreSnapshot> write(const KelvasterProject& project, const QUuid& currentScreenID,
                                       const std::optional<QUuid>& selectedObjectID,
                                       const ChangeMarks::Mark& changed = ChangeMarks::Mark::everything());
    // A change was made without a snapshot: no screen's kept bytes can be trusted any longer.
    void forget()
    {
        m_holds = false;
        m_screenTexts.clear();
    }
    bool holds() const { return m_holds; }

    // The screen of the project as it stands whose bytes are the part's, if the kept bytes hold
    // and one is; a state brought back can take it as it is instead of reading the part again.
    KScreenPtr keptScreen(const StoreSnapshot::Screen& part) const;
    // The project now is the state `snapshot` holds, its screens in the same order: their kept
    // bytes are the snapshot's.
    void adopt(const KelvasterProject& project, const StoreSnapshot& snapshot);

    // The screens whose kept bytes contain the text as JSON writes it; every screen when the kept
    // bytes do not hold. What a rename can change lies on these screens and no others.
    ChangeMarks::Mark screensMentioning(const KelvasterProject& project, const QString& text) const;

private:
    struct KeptScreenText
    {
        std::weak_ptr<KScreen> screen;
        StoreSnapshot::Screen text;
    };
    // Each screen's share of the last snapshot's bytes, valid while m_holds.
    QHash<const KScreen*, KeptScreenText> m_screenTexts;
    QHash<QUuid, const KScreen*> m_byID;
    bool m_holds = false;
};

} // namespace kv
