#pragma once

// Writes the undo snapshots of a project. A change of one object's screen writes that screen
// afresh and keeps the bytes of every other screen from the snapshot before, so an edit on a big
// project costs one screen, not all of them; the bytes are the same as a whole encoding's.

#include "storage/ProjectArchive.h"
#include "store/StoreTypes.h"

#include <QHash>

namespace kv {

class KScreen;
class KelvasterProject;

class SnapshotWriter
{
public:
    // The whole project, the current screen and the selected object; none when the archive could
    // not be written. Every screen is written afresh unless the kept bytes hold and `touched` names
    // the one screen that changed since the snapshot before.
    std::optional<StoreSnapshot> write(const KelvasterProject& project, const QUuid& currentScreenID,
                                       const std::optional<QUuid>& selectedObjectID,
                                       const KScreen* touched = nullptr);
    // A change was made without a snapshot: no screen's kept bytes can be trusted any longer.
    void forget() { m_holds = false; }
    bool holds() const { return m_holds; }

private:
    struct KeptScreenText
    {
        std::weak_ptr<KScreen> screen;
        ProjectArchive::ScreenText text;
    };
    // Each screen's share of the last snapshot's bytes, valid while m_holds.
    QHash<const KScreen*, KeptScreenText> m_screenTexts;
    bool m_holds = false;
};

} // namespace kv
