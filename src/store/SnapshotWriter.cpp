#include "store/SnapshotWriter.h"

#include "core/models/papers/KelvasterPaper.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrentMap>

#include <cstring>

namespace kv {

namespace {

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// The text inside a JSON string, escaped as the writer escapes it; with its quotes when `quoted`.
QByteArray jsonStringText(const QString& text, bool quoted)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    const qsizetype cut = quoted ? 1 : 2;
    return array.sliced(cut, array.size() - 2 * cut);
}

// Where `needle` next stands in the bytes from `at`; null when nowhere.
const char* nextPlace(const char* at, const char* end, QByteArrayView needle)
{
    return static_cast<const char*>(::memmem(at, size_t(end - at), needle.data(), size_t(needle.size())));
}

// How many times `needle` stands in the bytes, none overlapping another, as a replace finds them.
qsizetype timesIn(const QByteArray& bytes, QByteArrayView needle)
{
    qsizetype times = 0;
    const char* end = bytes.constEnd();
    for (const char* at = nextPlace(bytes.constBegin(), end, needle); at; at = nextPlace(at + needle.size(), end, needle))
        ++times;
    return times;
}

// The bytes with every `from` replaced by `to`, made in one piece; the same bytes when none stands there.
QByteArray replaced(const QByteArray& bytes, QByteArrayView from, QByteArrayView to)
{
    const qsizetype times = timesIn(bytes, from);
    if (times == 0) return bytes;
    QByteArray result(bytes.size() + times * (to.size() - from.size()), Qt::Uninitialized);
    char* into = result.data();
    const char* at = bytes.constBegin();
    const char* end = bytes.constEnd();
    for (const char* hit = nextPlace(at, end, from); hit; hit = nextPlace(at, end, from)) {
        into = std::copy(at, hit, into);
        into = std::copy(to.begin(), to.end(), into);
        at = hit + from.size();
    }
    std::copy(at, end, into);
    return result;
}

// A screen's part with every `from` replaced by `to`; a text that holds none stays shared.
StoreSnapshot::Screen replacedIn(const StoreSnapshot::Screen& part, QByteArrayView from, QByteArrayView to)
{
    return {part.id, replaced(part.screen, from, to), replaced(part.handlers, from, to)};
}

// Each part's text: kept from before when `keep` holds, the change did not name the part and it is
// the same object; else written afresh. The kept texts become the ones given.
template <typename Part, typename Write>
QList<QByteArray> snapshotPartTexts(const QList<std::shared_ptr<Part>>& parts,
                                    QHash<const Part*, SnapshotWriter::KeptPart<Part>>& kept, bool keep,
                                    const QSet<QUuid>& changed, Write write)
{
    QHash<const Part*, SnapshotWriter::KeptPart<Part>> written;
    QList<QByteArray> texts;
    written.reserve(parts.size());
    texts.reserve(parts.size());
    for (const auto& part : parts) {
        const auto found = keep && !changed.contains(part->id) ? kept.constFind(part.get()) : kept.constEnd();
        QByteArray text = found != kept.constEnd() && found->id == part->id && found->part.lock() == part
                              ? found->text
                              : write(*part);
        written.insert(part.get(), {part, part->id, text});
        texts.append(std::move(text));
    }
    kept = std::move(written);
    return texts;
}

} // namespace

QByteArray StoreSnapshot::restText() const
{
    if (modules.isEmpty() && papers.isEmpty() && tables.isEmpty()) return archive;
    return ProjectArchive::joinedRest({archive, modules, papers, tables});
}

QByteArray StoreSnapshot::bytes() const
{
    QList<ProjectArchive::ScreenText> texts;
    texts.reserve(screens.size());
    for (const auto& part : screens)
        texts.append({part.screen, part.handlers});
    return ProjectArchive::joinedSnapshot({restText(), appHandlers}, texts);
}

std::optional<StoreSnapshot> SnapshotWriter::write(const KelvasterProject& project, const QUuid& currentScreenID,
                                                   const std::optional<QUuid>& selectedObjectID,
                                                   const ChangeMarks::Mark& changed)
{
    StoreSnapshot snapshot;
    // Encoding twenty thousand rows on every keystroke would take far longer than a frame; the rows
    // are kept as they are, shared with the project until either changes them.
    snapshot.rows.reserve(project.schema.tables.size());
    for (const auto& table : project.schema.tables)
        snapshot.rows.append(table.sampleRows);
    const bool keep = m_holds && !changed.everyScreen;
    // Each screen keeps its bytes or is written afresh; many screens to write (a table that every
    // screen shows renamed, a whole project) are written side by side on the machine's cores, each
    // into its own place, while the project is only read.
    const qsizetype screenCount = project.screens.size();
    snapshot.screens.resize(screenCount);
    StoreSnapshot::Screen* parts = snapshot.screens.data();
    QList<qsizetype> toWrite;
    // A rename's screens take the new name in their kept bytes where the old one stands in them as
    // many times as fields took the new name: those are all its places, and nothing else changed.
    QByteArray renamedFrom;
    QByteArray renamedTo;
    if (keep && changed.renamed) {
        renamedFrom = jsonStringText(changed.renamed->from, true);
        renamedTo = jsonStringText(changed.renamed->to, true);
    }
    for (qsizetype i = 0; i < screenCount; ++i) {
        const KScreenPtr& screen = project.screens[i];
        const auto kept = keep ? m_screenTexts.constFind(screen.get()) : m_screenTexts.constEnd();
        const bool holds =
            kept != m_screenTexts.constEnd() && kept->screen.lock() == screen && kept->text.id == screen->id;
        if (holds && !changed.screens.contains(screen->id))
            parts[i] = kept->text;
        else if (holds && !renamedFrom.isEmpty() &&
                 timesIn(kept->text.screen, renamedFrom) + timesIn(kept->text.handlers, renamedFrom) ==
                     changed.renamedFields.value(screen->id, -1))
            parts[i] = replacedIn(kept->text, renamedFrom, renamedTo);
        else
            toWrite.append(i);
    }
    const auto writeScreen = [&project, parts](qsizetype i) {
        const KScreen& screen = *project.screens[i];
        auto text = ProjectArchive::screenText(screen);
        parts[i] = {screen.id, std::move(text.screen), std::move(text.handlers)};
    };
    static constexpr qsizetype manyScreens = 16;
    if (toWrite.size() >= manyScreens)
        QtConcurrent::blockingMap(toWrite, writeScreen);
    else
        for (qsizetype i : toWrite)
            writeScreen(i);
    QHash<const KScreen*, KeptScreenText> written;
    QHash<QUuid, const KScreen*> byID;
    written.reserve(screenCount);
    byID.reserve(screenCount);
    for (qsizetype i = 0; i < screenCount; ++i) {
        const KScreenPtr& screen = project.screens[i];
        written.insert(screen.get(), {screen, parts[i]});
        byID.insert(screen->id, screen.get());
    }
    m_screenTexts = std::move(written);
    m_byID = std::move(byID);

    // The project's own parts: kept while the change named none of them. A change of the project's
    // parts may reach into its modules and papers too (a table renamed in their steps).
    const StoreEdit& edit = changed.edit;
    const bool keepParts = keep && !edit.anything && !edit.projectParts;
    snapshot.modules = snapshotPartTexts(project.modules, m_moduleTexts, keepParts, edit.modules,
                                         [](const KelvaModule& module) { return ProjectArchive::moduleText(module); });
    snapshot.papers = snapshotPartTexts(project.papers, m_paperTexts, keepParts, edit.papers,
                                        [](const KelvasterPaper& paper) { return ProjectArchive::paperText(paper); });

    // Tables that could not be read stand after the others in one list: the frame holds them all then.
    const bool tablesApart = project.schema.unreadTables.isEmpty();
    if (tablesApart) {
        QHash<QUuid, KeptTable> tables;
        tables.reserve(project.schema.tables.size());
        snapshot.tables.reserve(project.schema.tables.size());
        for (const auto& table : project.schema.tables) {
            DatabaseTable bare = table;
            bare.sampleRows = {};
            const auto kept = m_tableTexts.constFind(bare.id);
            QByteArray text = kept != m_tableTexts.constEnd() && kept->table == bare ? kept->text
                                                                                     : ProjectArchive::tableText(bare);
            snapshot.tables.append(text);
            const QUuid id = bare.id;
            tables.insert(id, {std::move(bare), std::move(text)});
        }
        m_tableTexts = std::move(tables);
    } else {
        m_tableTexts.clear();
    }

    const bool appEdited = edit.objects.contains(project.app->id);
    const std::optional<QUuid> current = currentScreenID;
    if (!(keepParts && !appEdited && tablesApart && m_frame && m_frame->app == project.app.get() &&
          m_frame->currentScreenID == current && m_frame->selectedObjectID == selectedObjectID)) {
        ProjectArchive frame = ProjectArchive::frameOf(project, current, selectedObjectID);
        for (auto& table : frame.schema.tables)
            table.sampleRows = {};
        auto rest = frame.restText();
        m_frame = KeptFrame{std::move(rest.text), std::move(rest.appHandlers), project.app.get(), current,
                            selectedObjectID};
    }
    snapshot.archive = m_frame->text;
    snapshot.appHandlers = m_frame->appHandlers;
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

std::pair<KScreenPtr, qsizetype> SnapshotWriter::screenRenamedInto(const StoreSnapshot::Screen& part,
                                                                   const StoreRename& rename) const
{
    if (!m_holds) return {};
    const auto kept = m_screenTexts.constFind(m_byID.value(part.id));
    if (kept == m_screenTexts.constEnd() || kept->text.id != part.id) return {};
    const QByteArray from = jsonStringText(rename.from, true);
    const QByteArray to = jsonStringText(rename.to, true);
    const qsizetype times = timesIn(kept->text.screen, from) + timesIn(kept->text.handlers, from);
    const qsizetype grows = times * (to.size() - from.size());
    if (times == 0 || kept->text.screen.size() + kept->text.handlers.size() + grows !=
                          part.screen.size() + part.handlers.size())
        return {};
    if (replacedIn(kept->text, from, to) != part) return {};
    return {kept->screen.lock(), times};
}

void SnapshotWriter::adopt(const KelvasterProject& project, const StoreSnapshot& snapshot)
{
    forget();
    if (project.screens.size() != snapshot.screens.size()) return;
    // The modules and papers were read back from the snapshot's texts, in their order.
    const auto adoptParts = [](const auto& parts, const QList<QByteArray>& texts, auto& kept) {
        if (parts.size() != texts.size()) return;
        for (qsizetype i = 0; i < parts.size(); ++i)
            kept.insert(parts[i].get(), {parts[i], parts[i]->id, texts[i]});
    };
    adoptParts(project.modules, snapshot.modules, m_moduleTexts);
    adoptParts(project.papers, snapshot.papers, m_paperTexts);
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
    const QByteArray needle = jsonStringText(text, false);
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
