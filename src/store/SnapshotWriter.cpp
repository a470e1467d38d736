#include "store/SnapshotWriter.h"

#include "core/models/papers/KelvasterPaper.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVarLengthArray>
#include <QtConcurrent/QtConcurrentMap>

#include <cstring>

namespace kv {

namespace {

bool sameBytes(const PiecedText& a, const PiecedText& b)
{
    return a.sharesWith(b) || a == b;
}

// The text inside a JSON string, escaped as the writer escapes it; with its quotes when `quoted`.
QByteArray jsonStringText(const QString& text, bool quoted)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    const qsizetype cut = quoted ? 1 : 2;
    return array.sliced(cut, array.size() - 2 * cut);
}

// Finds a JSON string, quotes and all.
using StringFinder = PiecedText::Finder;

using Places = QVarLengthArray<qsizetype, 16>;

// Whether `other` is the bytes with the `from` at each of the places replaced by `to`, compared
// piece by piece without making them.
bool isReplacedAt(QByteArrayView bytes, const Places& places, qsizetype fromSize, QByteArrayView to,
                  QByteArrayView other)
{
    if (other.size() != bytes.size() + places.size() * (to.size() - fromSize)) return false;
    const char* at = bytes.data();
    const char* theirs = other.data();
    const auto same = [&](const char* from, qsizetype size) {
        const bool equal = size == 0 || std::memcmp(from, theirs, size_t(size)) == 0;
        theirs += size;
        return equal;
    };
    for (const qsizetype place : places) {
        const char* hit = bytes.data() + place;
        if (!same(at, hit - at) || !same(to.data(), to.size())) return false;
        at = hit + fromSize;
    }
    return same(at, bytes.data() + bytes.size() - at);
}

// Each part's text: kept from before when `keeps` holds for its kept text, the change did not name
// the part and it is the same object; else written afresh. The kept texts become the ones given.
template <typename Part, typename Keeps, typename Write>
QList<QByteArray> snapshotPartTexts(const QList<std::shared_ptr<Part>>& parts,
                                    QHash<const Part*, SnapshotWriter::KeptPart<Part>>& kept, const Keeps& keeps,
                                    const QSet<QUuid>& changed, Write write)
{
    QHash<const Part*, SnapshotWriter::KeptPart<Part>> written;
    QList<QByteArray> texts;
    written.reserve(parts.size());
    texts.reserve(parts.size());
    for (const auto& part : parts) {
        const auto found = !changed.contains(part->id) ? kept.constFind(part.get()) : kept.constEnd();
        QByteArray text =
            found != kept.constEnd() && found->id == part->id && found->part.lock() == part && keeps(found->text)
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
    if (modules.isEmpty() && papers.isEmpty() && tables.isEmpty() && tests.isEmpty()) return archive;
    return ProjectArchive::joinedRest({archive, modules, papers, tables, tests});
}

QByteArray StoreSnapshot::bytes() const
{
    QList<ProjectArchive::ScreenText> texts;
    texts.reserve(screens.size());
    for (const auto& part : screens)
        texts.append({part.screen.joined(), part.handlers.joined()});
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
    QList<qsizetype> renamed; // the screens that took the new name in their kept bytes
    qsizetype held = 0;       // the screens whose kept bytes were theirs
    // A rename's screens take the new name in their kept bytes where the old one stands in them as
    // many times as fields took the new name: those are all its places, and nothing else changed.
    const bool renames = keep && changed.renamed;
    const StringFinder renamedFrom(renames ? renameBytes(*changed.renamed).from : QByteArray());
    const QByteArray renamedTo = renames ? renameBytes(*changed.renamed).to : QByteArray();
    // Every screen the rename reaches shares the one replacement (and a screen renamed on from an
    // earlier rename the one replacement from the name before it).
    PiecedText::Replacements replacements;
    const std::optional<PiecedText::Replacement> replacement =
        renames ? std::optional(replacements.of(renamedFrom.needle(), renamedTo)) : std::nullopt;
    QByteArray scratch;
    for (qsizetype i = 0; i < screenCount; ++i) {
        const KScreenPtr& screen = project.screens[i];
        const auto kept = keep ? m_screenTexts.constFind(screen.get()) : m_screenTexts.constEnd();
        const bool holds =
            kept != m_screenTexts.constEnd() && kept->screen.lock() == screen && kept->text.id == screen->id;
        held += holds;
        if (holds && !changed.screens.contains(screen->id)) {
            parts[i] = kept->text;
            continue;
        }
        if (holds && !renamedFrom.isEmpty()) {
            // One search of each text gives both the count and the places the new name goes; the
            // new text shares everything else with the kept one.
            const StoreSnapshot::Screen& text = kept->text;
            const Places inScreen = renamedFrom.placesIn(text.screen.view(scratch));
            const Places inHandlers = renamedFrom.placesIn(text.handlers.view(scratch));
            if (inScreen.size() + inHandlers.size() == changed.renamedFields.value(screen->id, -1)) {
                parts[i] = {screen->id, text.screen.replacedThroughout(inScreen, *replacement, replacements),
                            text.handlers.replacedThroughout(inHandlers, *replacement, replacements)};
                renamed.append(i);
                continue;
            }
        }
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
    if (held == screenCount && m_screenTexts.size() == screenCount) {
        // The same screens as the kept bytes': only the texts that changed are kept anew.
        for (const QList<qsizetype>* changedTexts : {&renamed, &toWrite})
            for (const qsizetype i : *changedTexts)
                m_screenTexts[project.screens[i].get()].text = parts[i];
    } else {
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
    }

    // The project's own parts: kept while the change named none of them. A change of the project's
    // parts may reach into its modules and papers too (a table renamed in their steps).
    const StoreEdit& edit = changed.edit;
    // A rename alone changes a module or a paper only where its text holds the old name.
    const bool keepParts = keep && !edit.anything && !edit.projectParts;
    const auto keepsPart = [&](const QByteArray& text) {
        return keepParts || (renames && !renamedFrom.next(text.constBegin(), text.constEnd()));
    };
    snapshot.modules = snapshotPartTexts(project.modules, m_moduleTexts, keepsPart, edit.modules,
                                         [](const KelvaModule& module) { return ProjectArchive::moduleText(module); });
    snapshot.papers = snapshotPartTexts(project.papers, m_paperTexts, keepsPart, edit.papers,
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

    snapshot.tests = testTexts(project.tests);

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

const QList<QByteArray>& SnapshotWriter::testTexts(const QList<AppTest>& tests)
{
    if (tests.constData() == m_tests.constData() && tests.size() == m_tests.size()) return m_testTexts;
    QHash<QUuid, qsizetype> kept;
    kept.reserve(m_tests.size());
    for (qsizetype i = 0; i < m_tests.size(); ++i)
        kept.insert(m_tests[i].id, i);
    QList<QByteArray> texts;
    texts.reserve(tests.size());
    for (const AppTest& test : tests) {
        const auto found = kept.constFind(test.id);
        texts.append(found != kept.constEnd() && m_tests[*found] == test ? m_testTexts[*found]
                                                                         : ProjectArchive::testText(test));
    }
    m_tests = tests;
    m_testTexts = std::move(texts);
    return m_testTexts;
}

KScreenPtr SnapshotWriter::keptScreen(const StoreSnapshot::Screen& part) const
{
    if (!m_holds) return nullptr;
    const auto kept = m_screenTexts.constFind(m_byID.value(part.id));
    if (kept == m_screenTexts.constEnd() || kept->text.id != part.id) return nullptr;
    if (!sameBytes(kept->text.screen, part.screen) || !sameBytes(kept->text.handlers, part.handlers)) return nullptr;
    return kept->screen.lock();
}

const SnapshotWriter::RenameBytes& SnapshotWriter::renameBytes(const StoreRename& rename) const
{
    if (!m_renameBytes || m_renameBytes->rename != rename)
        m_renameBytes = RenameBytes{rename, jsonStringText(rename.from, true), jsonStringText(rename.to, true)};
    return *m_renameBytes;
}

std::pair<KScreenPtr, qsizetype> SnapshotWriter::screenRenamedInto(const StoreSnapshot::Screen& part,
                                                                   const StoreRename& rename) const
{
    if (!m_holds) return {};
    const auto kept = m_screenTexts.constFind(m_byID.value(part.id));
    if (kept == m_screenTexts.constEnd() || kept->text.id != part.id) return {};
    const RenameBytes& bytes = renameBytes(rename);
    const StringFinder from(bytes.from);
    const QByteArray& to = bytes.to;
    const QByteArrayView keptScreen = kept->text.screen.view(m_scratch[0]);
    const QByteArrayView keptHandlers = kept->text.handlers.view(m_scratch[1]);
    const Places inScreen = from.placesIn(keptScreen);
    const Places inHandlers = from.placesIn(keptHandlers);
    const qsizetype times = inScreen.size() + inHandlers.size();
    if (times == 0 || !isReplacedAt(keptScreen, inScreen, from.needle().size(), to, part.screen.view(m_scratch[2])) ||
        !isReplacedAt(keptHandlers, inHandlers, from.needle().size(), to, part.handlers.view(m_scratch[3])))
        return {};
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
    QByteArray scratch;
    for (const auto& screen : project.screens) {
        const auto kept = m_screenTexts.constFind(screen.get());
        if (kept == m_screenTexts.constEnd()) return ChangeMarks::Mark::everything();
        if (needle.isEmpty() || kept->text.screen.view(scratch).contains(needle) ||
            kept->text.handlers.view(scratch).contains(needle))
            screens.insert(screen->id);
    }
    return ChangeMarks::Mark::of(std::move(screens));
}

} // namespace kv
