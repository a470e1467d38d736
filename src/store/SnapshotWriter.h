#pragma once

// Writes the undo snapshots of a project, and gives back the screens a snapshot can share with the
// project as it stands. A change names what it touched; the screens, modules and papers it did not
// name keep their bytes from the snapshot before, and so does the rest of the project while the
// change named none of the project's own parts, so an edit on a big project costs what it changed.
// A table or an app test keeps its bytes while it equals the one they were written from, whatever
// the change named. The joined bytes are the same as a whole encoding's.

#include "storage/ProjectArchive.h"
#include "store/ChangeMarks.h"
#include "store/StoreTypes.h"

#include "core/models/project/AppTest.h"

#include <QHash>

namespace kv {

class KScreen;
class KelvaModule;
class KelvasterPaper;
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
    // A change was made without a snapshot: no kept bytes of a screen, module, paper or of the
    // rest can be trusted any longer (a table's can: they are kept beside the table they show).
    void forget()
    {
        m_holds = false;
        m_screenTexts.clear();
        m_moduleTexts.clear();
        m_paperTexts.clear();
        m_byID.clear();
        m_frame.reset();
    }
    bool holds() const { return m_holds; }

    // The screen of the project as it stands whose bytes are the part's, if the kept bytes hold
    // and one is; a state brought back can take it as it is instead of reading the part again.
    KScreenPtr keptScreen(const StoreSnapshot::Screen& part) const;
    // The screen of the project as it stands whose kept bytes give the part's when every `from` of
    // the rename in them, a JSON string whole, becomes `to`; with how many times `from` stands in
    // them. None when no screen's do, or `from` stands nowhere.
    std::pair<KScreenPtr, qsizetype> screenRenamedInto(const StoreSnapshot::Screen& part,
                                                       const StoreRename& rename) const;
    // The project now is the state `snapshot` holds, its screens in the same order: their kept
    // bytes are the snapshot's.
    void adopt(const KelvasterProject& project, const StoreSnapshot& snapshot);

    // The screens whose kept bytes contain the text as JSON writes it; every screen when the kept
    // bytes do not hold. What a rename can change lies on these screens and no others.
    ChangeMarks::Mark screensMentioning(const KelvasterProject& project, const QString& text) const;

    // A part kept by its object: its bytes are the object's while it is the same object.
    template <typename Part> struct KeptPart
    {
        std::weak_ptr<Part> part;
        QUuid id;
        QByteArray text;
    };

private:
    struct KeptScreenText
    {
        std::weak_ptr<KScreen> screen;
        StoreSnapshot::Screen text;
    };
    struct KeptTable
    {
        DatabaseTable table; // without its rows
        QByteArray text;
    };
    struct KeptFrame
    {
        QByteArray text;
        QByteArray appHandlers;
        const KApp* app = nullptr;
        std::optional<QUuid> currentScreenID;
        std::optional<QUuid> selectedObjectID;
    };
    // A rename's names as JSON strings, quotes and all: every screen a state brought back holds
    // asks for the same two.
    struct RenameBytes
    {
        StoreRename rename;
        QByteArray from;
        QByteArray to;
    };
    const RenameBytes& renameBytes(const StoreRename& rename) const;
    // The texts of the tests, each kept while the test equals the one it was written from: a test
    // added writes that test alone, not every test again.
    const QList<QByteArray>& testTexts(const QList<AppTest>& tests);
    mutable std::optional<RenameBytes> m_renameBytes;
    // Room to join a pieced text in, reused from one screen to the next.
    mutable QByteArray m_scratch[4];
    // Each screen's share of the last snapshot's bytes, valid while m_holds.
    QHash<const KScreen*, KeptScreenText> m_screenTexts;
    QHash<const KelvaModule*, KeptPart<KelvaModule>> m_moduleTexts;
    QHash<const KelvasterPaper*, KeptPart<KelvasterPaper>> m_paperTexts;
    QHash<QUuid, KeptTable> m_tableTexts; // by table id, whether or not m_holds
    // The tests the kept test texts show, in their order, whether or not m_holds. While the project's
    // list is this one (shared, as a list is until either changes), its texts hold without a look.
    QList<AppTest> m_tests;
    QList<QByteArray> m_testTexts;
    std::optional<KeptFrame> m_frame;
    QHash<QUuid, const KScreen*> m_byID;
    bool m_holds = false;
};

} // namespace kv
