#include "store/SnapshotWriter.h"

#include "core/models/project/KelvasterProject.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kv {

namespace {

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

} // namespace

QByteArray StoreSnapshot::bytes() const
{
    QList<ProjectArchive::ScreenText> texts;
    texts.reserve(screens.size());
    for (const auto& part : screens)
        texts.append({part.screen, part.handlers});
    return ProjectArchive::joinedSnapshot({archive, appHandlers}, texts);
}

std::optional<StoreSnapshot> SnapshotWriter::write(const KelvasterProject& project, const QUuid& currentScreenID,
                                                   const std::optional<QUuid>& selectedObjectID,
                                                   const ChangeMarks::Mark& changed)
{
    ProjectArchive archive = ProjectArchive::make(project, currentScreenID, selectedObjectID);
    StoreSnapshot snapshot;
    // Encoding twenty thousand rows on every keystroke would take far longer than a frame; the rows
    // are kept as they are, shared with the project until either changes them.
    for (auto& table : archive.schema.tables) {
        snapshot.rows.append(table.sampleRows);
        table.sampleRows.clear();
    }
    archive.handlers.clear();
    const bool keep = m_holds && !changed.everyScreen;
    QHash<const KScreen*, KeptScreenText> written;
    QHash<QUuid, const KScreen*> byID;
    written.reserve(archive.screens.size());
    snapshot.screens.reserve(archive.screens.size());
    for (const auto& screen : archive.screens) {
        const auto kept = keep && !changed.screens.contains(screen->id) ? m_screenTexts.constFind(screen.get())
                                                                       : m_screenTexts.constEnd();
        StoreSnapshot::Screen part;
        if (kept != m_screenTexts.constEnd() && kept->screen.lock() == screen && kept->text.id == screen->id) {
            part = kept->text;
        } else {
            auto text = ProjectArchive::screenText(*screen);
            part = {screen->id, std::move(text.screen), std::move(text.handlers)};
        }
        written.insert(screen.get(), {screen, part});
        byID.insert(screen->id, screen.get());
        snapshot.screens.append(std::move(part));
    }
    archive.screens.clear();
    auto rest = archive.restText();
    snapshot.archive = std::move(rest.text);
    snapshot.appHandlers = std::move(rest.appHandlers);
    m_screenTexts = std::move(written);
    m_byID = std::move(byID);
    m_holds = true;
    if (snapshot.archive.isEmpty()) return std::nullopt;
    return snapshot;
}

KScreenPtr SnapshotWriter::keptScreen(const StoreSnapshot::Screen& part) const
{
    if (!m_holds) return nullptr;
    const auto kept = m_screenTexts.constFind(m_byID.value(part.id));
    if (kept == m_screenTexts.constEnd() || kept->text.id != part.id) return nullptr;
    if (!sameBytes(kept->text.screen, part.screen) || !sameBytes(kept->text.handlers, part.handlers)) return nullptr;
    return kept->screen.lock();
}

void SnapshotWriter::adopt(const KelvasterProject& project, const StoreSnapshot& snapshot)
{
    forget();
    if (project.screens.size() != snapshot.screens.size()) return;
    for (qsizetype i = 0; i < snapshot.screens.size(); ++i) {
        const auto& screen = project.screens[i];
        if (screen->id != snapshot.screens[i].id) {
            forget();
            return;
        }
        m_screenTexts.insert(screen.get(), {screen, snapshot.screens[i]});
        m_byID.insert(screen->id, screen.get());
    }
    m_holds = true;
}

ChangeMarks::Mark SnapshotWriter::screensMentioning(const KelvasterProject& project, const QString& text) const
{
    if (!m_holds) return ChangeMarks::Mark::everything();
    // The text as it stands inside a JSON string: escaped as the writer escapes it.
    QByteArray quoted = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    const QByteArray needle = quoted.sliced(2, quoted.size() - 4);
    QSet<QUuid> screens;
    for (const auto& screen : project.screens) {
        const auto kept = m_screenTexts.constFind(screen.get());
        if (kept == m_screenTexts.constEnd()) return ChangeMarks::Mark::everything();
        if (needle.isEmpty() || kept->text.screen.contains(needle) || kept->text.handlers.contains(needle))
            screens.insert(screen->id);
    }
    return ChangeMarks::Mark::of(std::move(screens));
}

} // namespace kv
