#include "store/SnapshotWriter.h"

#include "core/models/project/KelvasterProject.h"

namespace kv {

std::optional<StoreSnapshot> SnapshotWriter::write(const KelvasterProject& project, const QUuid& currentScreenID,
                                                   const std::optional<QUuid>& selectedObjectID,
                                                   const KScreen* touched)
{
    ProjectArchive archive = ProjectArchive::make(project, currentScreenID, selectedObjectID);
    StoreSnapshot snapshot;
    // Encoding twenty thousand rows on every keystroke would take far longer than a frame; the rows
    // are kept as they are, shared with the project until either changes them.
    for (auto& table : archive.schema.tables) {
        snapshot.rows.append(table.sampleRows);
        table.sampleRows.clear();
    }
    const bool keep = m_holds && touched;
    QHash<const KScreen*, KeptScreenText> written;
    snapshot.archive = archive.snapshot([&](const KScreenPtr& screen) {
        if (keep && screen.get() != touched) {
            const auto kept = m_screenTexts.constFind(screen.get());
            if (kept != m_screenTexts.constEnd() && kept->screen.lock() == screen) {
                written.insert(screen.get(), *kept);
                return kept->text;
            }
        }
        auto text = ProjectArchive::screenText(*screen);
        written.insert(screen.get(), {screen, text});
        return text;
    });
    m_screenTexts = std::move(written);
    m_holds = true;
    if (snapshot.archive.isEmpty()) return std::nullopt;
    return snapshot;
}

} // namespace kv
