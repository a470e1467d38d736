/*
 * Turns project data into the strings and JSON that answers to remote commands are built from, and
 * matches typed words against names in the project. The list builders go through their input in
 * order and keep duplicates. The lookups return the first match, and null or nullopt when nothing
 * fits. previewView and listsView join the stored project with the preview that is running, and
 * still give a complete answer when there is none.
 */
#include "ai/PaperToApp.h"
#include "core/values/TextRules.h"
#include "core/models/objects/KListBox.h"
#include "core/models/papers/PaperBlock.h"
#include "preview/PreviewRuntime.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteControl.h"
#include "store/RuntimePreview.h"
#include "core/models/project/ProjectWalk.h"

namespace kv {

// --- Lists for answers

QStringList remote::tableSummaries(const QList<DatabaseTable>& tables)
{
    // Gives one line per table, such as "orders (id, total) · " followed by the row count. The
    // count is that of the sample rows held in the project.
    QStringList lines;
    for (const auto& table : tables)
        lines.append(table.name + u" ("_qs + table.columnNames().join(u", "_qs) + u") · "_qs +
                     countedNoun(table.sampleRows.size(), u"row", u"rows"));
    return lines;
}

QStringList remote::problemLines(const QList<ExportProblem>& problems)
{
    QStringList lines;
    for (const auto& problem : problems)
        lines.append(problem.location + u": "_qs + problem.reason);
    return lines;
}

QStringList remote::situationNames()
{
    // Lists the stored words, which situationNamed accepts back, so a caller can copy one from an
    // error answer and send it again.
    QStringList names;
    for (const auto situation : allCases<DataSituation>())
        names.append(rawText(situation));
    return names;
}

QStringList remote::triggerNames(const QList<ActionTrigger>& triggers)
{
    // Uses the stored words rather than the titles; appEventNamed accepts either form.
    QStringList names;
    for (const auto trigger : triggers)
        names.append(rawText(trigger));
    return names;
}

QJsonArray remote::nameList(const KelvasterProject& project)
{
    QJsonArray names;
    for (const auto& screen : project.screens)
        names.append(screen->name);
    return names;
}

QJsonArray remote::folderList(const QList<std::pair<QString, QList<KScreenPtr>>>& groups)
{
    QJsonArray list;
    // Every group gets an entry, so a folder without screens appears with an empty list.
    for (const auto& [folder, screens] : groups) {
        QStringList names;
        for (const auto& screen : screens)
            names.append(screen->name);
        list.append(QJsonObject{{u"folder"_qs, folder}, {u"screens"_qs, QJsonArray::fromStringList(names)}});
    }
    return list;
}

QJsonArray remote::numberedSteps(const QList<NarratedStep>& steps)
{
    QJsonArray list;
    // A step without a condition still carries the "condition" key, with an empty string, so a
    // reader needs no test for a missing key.
    for (const auto& step : steps)
        list.append(QJsonObject{{u"number"_qs, step.number},
                                {u"text"_qs, step.text},
                                {u"condition"_qs, step.condition.value_or(QString())}});
    return list;
}

QJsonArray remote::titleList(const QList<DatabaseTable>& tables)
{
    QJsonArray titles;
    for (const auto& table : tables)
        titles.append(table.name);
    return titles;
}

QJsonArray remote::titleList(const QList<AreaTab>& tabs)
{
    QJsonArray titles;
    for (const auto& tab : tabs)
        titles.append(tab.caption);
    return titles;
}

QJsonArray remote::paperFields(const QList<PaperToApp::Field>& fields)
{
    QJsonArray list;
    for (const auto& field : fields)
        list.append(QJsonObject{{u"caption"_qs, field.caption}, {u"example"_qs, field.example}});
    return list;
}

QStringList remote::areaNames(const QList<AppAreaPtr>& areas)
{
    QStringList names;
    for (const auto& area : areas)
        names.append(area->name);
    return names;
}

std::optional<AppTest> remote::testWithSentence(const QList<AppTest>& tests, const QString& text)
{
    // The sentence must match exactly, case included. The result is a copy of the test, so it
    // stays usable after the list it came from changes.
    for (const auto& test : tests)
        if (test.sentence == text) return test;
    return std::nullopt;
}

QStringList remote::splitSize(const QString& text)
{
    QStringList pieces;
    QString piece;
    // Splits at a small x or the multiplication sign: "390x844" gives "390" and "844". A capital X
    // does not split, so the caller lowers the text first. Empty pieces are dropped, which means
    // "x390" gives one piece; spaces stay in the pieces and are the caller's to trim.
    for (const QChar c : text) {
        if (c == u'x' || c == QChar(0x00D7)) {
            if (!piece.isEmpty()) pieces.append(piece);
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    if (!piece.isEmpty()) pieces.append(piece);
    return pieces;
}

// --- Name lookups

KScreenPtr remote::screenLooselyNamed(const QList<KScreenPtr>& screens, const QString& name)
{
    // Ignores case, unlike screenExactlyNamed. Where two names differ by case alone, the earlier
    // screen wins.
    for (const auto& screen : screens)
        if (screen->name.compare(name, Qt::CaseInsensitive) == 0) return screen;
    return nullptr;
}

KelvasterPaperPtr remote::paperNamed(const QList<KelvasterPaperPtr>& papers, const QString& lowered)
{
    if (papers.isEmpty()) return nullptr;
    // An empty name means the first paper, while a name that matches nothing gives null. The name
    // must arrive in lower case, as only the paper's side is lowered here.
    if (lowered.isEmpty()) return papers.first();
    for (const auto& paper : papers)
        if (paper->name.toLower() == lowered) return paper;
    return nullptr;
}

QList<ActionTrigger> remote::appEvents()
{
    QList<ActionTrigger> events;
    // Relies on the app events standing next to each other in the enum, from launched to
    // memoryLow. A trigger placed between the two becomes an app event by that alone, and one
    // placed outside is left out of both this list and appEventNamed.
    for (auto trigger = int(ActionTrigger::launched); trigger <= int(ActionTrigger::memoryLow); ++trigger)
        events.append(ActionTrigger(trigger));
    return events;
}

std::optional<ActionTrigger> remote::appEventNamed(const QString& text)
{
    for (const auto event : appEvents())
        if (rawText(event).compare(text, Qt::CaseInsensitive) == 0 ||
            title(event).compare(text, Qt::CaseInsensitive) == 0)
            return event;
    return std::nullopt;
}

std::optional<ProjectStore::SidebarTab> remote::sidebarTabNamed(const QString& lowered)
{
    // The text must already be lower case; a capital in it would match nothing.
    for (const auto tab : allCases<ProjectStore::SidebarTab>())
        if (rawText(tab).toLower() == lowered) return tab;
    return std::nullopt;
}

std::optional<DataSituation> remote::situationNamed(const QString& text)
{
    for (const auto situation : allCases<DataSituation>())
        if (situationMatches(situation, text)) return situation;
    return std::nullopt;
}

QStringList remote::candidatesNamed(const QStringList& candidates, const QStringList& requested)
{
    QStringList kept;
    // Walks the candidates rather than the request, so the result keeps the candidates' order and
    // spelling. With candidates Home and Cart, a request for "cart", "home" and "shop" gives Home,
    // Cart; the unknown "shop" is dropped without a word.
    for (const auto& candidate : candidates)
        if (std::any_of(requested.begin(), requested.end(), [&](const QString& name) {
                return name.compare(candidate, Qt::CaseInsensitive) == 0;
            }))
            kept.append(candidate);
    return kept;
}

QStringList remote::errorLines(const QStringList& lines)
{
    QStringList kept;
    // Matches the lower-case "error:" anywhere in the line; "Error:" does not count.
    for (const auto& line : lines)
        if (line.contains(u"error:"_qs)) kept.append(line);
    return kept;
}

// --- Entries and the preview

QJsonObject remote::paperEntry(const KelvasterPaper& paper, const ProjectStore& store)
{
    qint64 printedBy = 0;
    const auto& project = *store.project();
    QList<ActionRulePtr> steps;
    // Gathers the steps of the step lists the walk visits, flattened so that nested steps count
    // too. The link from a step to a paper is the paper's name, compared exactly.
    walkStepLists(project, [&steps](const QList<ActionRulePtr>& list) { steps += flattenSteps(list); });
    for (const auto& step : steps)
        if (step->paperName == paper.name) ++printedBy;
    return QJsonObject{
        {u"name"_qs, paper.name},          {u"table"_qs, paper.tableName},
        {u"look"_qs, rawText(paper.look)}, {u"blocks"_qs, qint64(flattenBlocks(paper.blocks).size())},
        {u"printedBy"_qs, printedBy},
    };
}

QJsonObject remote::previewView(const ProjectStore& store)
{
    const auto& project = *store.project();
    // The cast gives null when the store holds no runtime or one of another kind. The screen,
    // modal, alert and notice are then empty strings and canGoBack is false, but the keys are all
    // there.
    const auto preview = std::dynamic_pointer_cast<RuntimePreview>(store.runtime());
    // A borrowed pointer, used within this call while the local shared pointer holds on to the
    // preview.
    const PreviewRuntime* runtime = preview ? preview->runtime().get() : nullptr;
    // An id that is unset or belongs to no screen of the project becomes an empty name.
    const auto nameOf = [&](const std::optional<QUuid>& id) {
        const auto screen = project.screen(id);
        return screen ? screen->name : QString();
    };
    return QJsonObject{
        {u"screen"_qs, runtime ? nameOf(runtime->currentScreenID()) : QString()},
        {u"modal"_qs, runtime ? nameOf(runtime->modalScreenID()) : QString()},
        {u"alert"_qs, runtime ? runtime->alertMessage().value_or(QString()) : QString()},
        {u"notice"_qs, runtime ? runtime->notice().value_or(QString()) : QString()},
        {u"canGoBack"_qs, runtime && runtime->navigationStack().size() > 1},
        {u"lists"_qs, listsView(store)},
    };
}

QJsonObject remote::listsView(const ProjectStore& store)
{
    const auto preview = std::dynamic_pointer_cast<RuntimePreview>(store.runtime());
    const PreviewRuntime* runtime = preview ? preview->runtime().get() : nullptr;
    QJsonObject lists;
    for (const auto& screen : store.project()->screens)
        for (const auto& field : screen->scrollForm->fields) {
            // This test is what makes the static cast below valid, so the two must stay together.
            if (field->kind() != ObjectKind::listBox) continue;
            const auto& list = static_cast<const KListBox&>(*field);
            // The default-built iterator merely gives both branches the same type. The next
            // statement tests the runtime before it looks at the iterator, so that one is never
            // compared or read.
            const auto held = runtime ? runtime->listRows().find(list.id)
                                      : QHash<QUuid, QList<QStringList>>::const_iterator();
            // Rows held by the running preview win over the rows designed into the list. A list
            // the runtime has no entry for, or a project with no preview running, shows the
            // designed rows.
            const QList<QStringList>& rows = runtime && held != runtime->listRows().end() ? *held : list.rows;
            QJsonArray array;
            for (const auto& row : rows)
                array.append(QJsonArray::fromStringList(row));
            // The key is the list's name, so when two lists share a name the one on the later
            // screen stands in the answer.
            lists.insert(list.name, array);
        }
    return lists;
}

} // namespace kv
