#include "store/StoreSupport.h"

#include "analysis/ExportProblem.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/Formula.h"
#include "core/models/project/ProjectWalk.h"
#include "preview/PreviewRuntime.h"
#include "storage/ProjectArchive.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Orders and Clients both have a Total column. A screen for each table holds a list bound to it,
// a field the steps write into and a button whose tapped handler runs the steps given for it.
struct TotalsProject
{
    struct Side
    {
        std::shared_ptr<KListBox> list;
        std::shared_ptr<KTextField> into;
        std::shared_ptr<KButton> find;
        KScreenPtr screen;

        explicit Side(const QString& table)
            : list(std::make_shared<KListBox>(u"List"_qs + table, table)),
              into(std::make_shared<KTextField>(u"TextFieldInto"_qs + table)),
              find(std::make_shared<KButton>(u"ButtonFind"_qs + table, u"Find"_qs)),
              screen(KScreen::make(table, table))
        {
            screen->scrollForm->fields = {list, into, find};
        }
    };
    Side orders{u"Orders"_qs};
    Side clients{u"Clients"_qs};
    KelvasterProjectPtr project;

    const Side& of(const QString& table) const { return table == u"Orders"_qs ? orders : clients; }

    void withSteps(QList<ActionRulePtr> onOrders, QList<ActionRulePtr> onClients = {})
    {
        orders.find->setHandler(EventHandler::make(ActionTrigger::tapped, std::move(onOrders)));
        clients.find->setHandler(EventHandler::make(ActionTrigger::tapped, std::move(onClients)));
        KelvasterProject::Parts parts;
        parts.screens = {orders.screen, clients.screen};
        parts.startScreenID = orders.screen->id;
        const QStringList columns{u"Customer"_qs, u"Total"_qs};
        parts.schema.tables = {
            makeTable(u"Orders"_qs, columns, {{u"Ann"_qs, u"12"_qs}, {u"Bob"_qs, u"30"_qs}}),
            makeTable(u"Clients"_qs, columns, {{u"Ann"_qs, u"99"_qs}})};
        project = KelvasterProject::make(u"Totals"_qs, u"com.example.totals"_qs, parts);
    }
};

ActionRulePtr lookUpTotal(const TotalsProject& p, const QString& table)
{
    auto step = ActionRule::make(ActionVerb::lookupValue);
    step->targetObjectID = p.of(table).into->id;
    step->targetTable = table;
    step->columnName = u"Customer"_qs;
    step->stringValue = u"Ann"_qs;
    step->resultColumn = u"Total"_qs;
    return step;
}

const ActionRule* stepOfID(const KelvasterProject& project, const QUuid& id)
{
    const ActionRule* found = nullptr;
    forEachStep(project, [&](ActionRule& step, const StepContext&) {
        if (step.id == id) found = &step;
    });
    return found;
}

QStringList exportProblemTexts(const KelvasterProject& project)
{
    QStringList texts;
    for (const ExportProblem& problem : exportProblems(project, SwiftGenerator(project)))
        texts.append(problem.text());
    return texts;
}

} // namespace

// Every field of a step that names a column of a table takes the column's new name when the
// step works on that table (or reads a cell of a list bound to it), and keeps it when the same
// column name belongs to another table. The Orders screen's kept text takes the new name in its
// places; Undo and Redo bring back each state exactly, and the rename leaves the export with no
// problem it did not have.
TEST(ColumnRenameTest, StepColumnsFollowTheirOwnTableAloneAndComeBackOnUndo)
{
    using Column = std::function<std::optional<QString>(const ActionRule&)>;
    struct Case
    {
        const char* what;
        std::function<ActionRulePtr(const TotalsProject&, const QString& table)> make;
        Column column;
    };
    const Column resultColumn = [](const ActionRule& s) { return s.resultColumn; };
    const auto listOf = [](const TotalsProject& p, const QString& table) { return p.of(table).list->id; };
    const auto cellOf = [&](const TotalsProject& p, const QString& table) {
        ValueRef ref;
        ref.objectID = listOf(p, table);
        ref.property = ValueRef::Property::cell;
        ref.column = u"Total"_qs;
        return ref;
    };
    const QList<Case> cases = {
        {"a Look Up Value step's column taken", lookUpTotal, resultColumn},
        {"an Add Up step's column added up",
         [](const TotalsProject& p, const QString& table) {
             auto step = ActionRule::make(ActionVerb::addUp);
             step->targetObjectID = p.of(table).into->id;
             step->targetTable = table;
             step->resultColumn = u"Total"_qs;
             return step;
         },
         resultColumn},
        {"a condition on a list's selected row",
         [&](const TotalsProject& p, const QString& table) {
             auto step = ActionRule::make(ActionVerb::branch);
             step->condition = std::make_shared<ActionCondition>(
                 listOf(p, table), ActionCondition::Test::equals, u"12"_qs, u"Total"_qs);
             step->thenSteps = {ActionRule::make(ActionVerb::clearForm)};
             return step;
         },
         [](const ActionRule& s) { return s.condition->column; }},
        {"a value read from a list's selected row",
         [&](const TotalsProject& p, const QString& table) {
             auto step = ActionRule::make(ActionVerb::setText);
             step->targetObjectID = p.of(table).into->id;
             step->valueRef = cellOf(p, table);
             return step;
         },
         [](const ActionRule& s) { return s.valueRef->column; }},
        {"a Calculate step's sum of a list",
         [](const TotalsProject& p, const QString& table) {
             auto step = ActionRule::make(ActionVerb::calculate);
             step->targetObjectID = p.of(table).into->id;
             step->stringValue = u"sum(List"_qs + table + u", Total) * 2"_qs;
             return step;
         },
         [](const ActionRule& s) -> std::optional<QString> {
             const Formula formula(s.stringValue);
             QList<std::pair<QString, QString>> sums;
             if (formula.root) Formula::collectSums(*formula.root, sums);
             if (sums.size() != 1) return std::nullopt;
             return sums.first().second;
         }},
        {"a module call's argument read from a list's selected row",
         [&](const TotalsProject& p, const QString& table) {
             auto step = ActionRule::make(ActionVerb::callModule);
             step->arguments.insert(u"Amount"_qs, ModuleArgument{{}, cellOf(p, table)});
             return step;
         },
         [](const ActionRule& s) { return s.arguments.value(u"Amount"_qs).valueRef->column; }},
    };

    TotalsProject p;
    struct Made
    {
        const char* what;
        QUuid id;
        Column column;
        bool follows;
    };
    QList<Made> made;
    QHash<QString, QList<ActionRulePtr>> steps;
    for (const Case& c : cases)
        for (const QString& table : {u"Orders"_qs, u"Clients"_qs}) {
            steps[table].append(c.make(p, table));
            made.append({c.what, steps[table].last()->id, c.column, table == u"Orders"_qs});
        }
    p.withSteps(steps.value(u"Orders"_qs), steps.value(u"Clients"_qs));
    StoreFixture f(p.project);
    auto& store = *f.store;
    const auto projectText = [&] { return ProjectArchive::make(*store.project()).snapshot(); };
    // The bytes a whole snapshot takes: the Orders screen's kept text takes the new name in its
    // places, and must come out as if written afresh.
    const auto wholeSnapshot = [&] {
        ProjectArchive archive =
            ProjectArchive::make(*store.project(), store.currentScreenID(), store.selectedObjectID());
        for (auto& table : archive.schema.tables)
            table.sampleRows.clear();
        return archive.snapshot();
    };
    const auto expectColumns = [&](bool renamed, const char* when) {
        for (const Made& m : made) {
            const ActionRule* step = stepOfID(*store.project(), m.id);
            ASSERT_TRUE(step) << m.what << ", " << when;
            EXPECT_EQ(m.column(*step), renamed && m.follows ? u"Amount"_qs : u"Total"_qs)
                << m.what << (m.follows ? " of Orders, " : " of Clients, ") << when;
        }
    };
    const QStringList problemsBefore = exportProblemTexts(*store.project());
    const QByteArray before = projectText();
    f.wait(2000);

    ASSERT_TRUE(store.renameColumn(u"Total"_qs, u"Amount"_qs, u"Orders"_qs));
    expectColumns(true, "renamed");
    ASSERT_TRUE(store.lastSnapshot());
    EXPECT_EQ(store.lastSnapshot()->bytes(), wholeSnapshot());
    EXPECT_EQ(exportProblemTexts(*store.project()), problemsBefore);
    const QByteArray after = projectText();
    for (int round = 0; round < 2; ++round) {
        store.undo();
        EXPECT_EQ(projectText(), before) << "undo, round " << round;
        EXPECT_EQ(store.lastSnapshot()->bytes(), wholeSnapshot()) << "undo, round " << round;
        expectColumns(false, "undone");
        store.redo();
        EXPECT_EQ(projectText(), after) << "redo, round " << round;
        EXPECT_EQ(store.lastSnapshot()->bytes(), wholeSnapshot()) << "redo, round " << round;
        expectColumns(true, "redone");
    }
}

// A Calculate step on the Orders screen adds up the renamed column of its list, named there in
// other letters (as a list reads its columns): after the rename the formula names the new column,
// and the preview adds up its cells, not nothing.
TEST(ColumnRenameTest, ACalculatedSumAddsUpTheRenamedColumn)
{
    TotalsProject p;
    auto calculate = ActionRule::make(ActionVerb::calculate);
    calculate->targetObjectID = p.orders.into->id;
    calculate->stringValue = u"sum(ListOrders, total) * 2"_qs;
    p.withSteps({calculate});
    StoreFixture f(p.project, std::nullopt, true);
    auto& store = *f.store;
    ASSERT_TRUE(store.renameColumn(u"Total"_qs, u"Amount"_qs, u"Orders"_qs));
    const ActionRule* step = stepOfID(*store.project(), calculate->id);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->stringValue, u"sum(ListOrders, Amount) * 2"_qs);
    ASSERT_TRUE(finish(store.tryFlow(p.orders.find, ActionTrigger::tapped, p.orders.screen)));
    ASSERT_TRUE(store.playRuntime());
    EXPECT_EQ(store.playRuntime()->textValue(*p.orders.into), u"84"_qs);
}

// The preview looks the value up in the renamed column: the step reads the row, not nothing.
TEST(ColumnRenameTest, ThePreviewLooksUpTheRenamedColumn)
{
    TotalsProject p;
    p.withSteps({lookUpTotal(p, u"Orders"_qs)});
    StoreFixture f(p.project, std::nullopt, true);
    auto& store = *f.store;
    ASSERT_TRUE(store.renameColumn(u"Total"_qs, u"Amount"_qs, u"Orders"_qs));
    ASSERT_TRUE(finish(store.tryFlow(p.orders.find, ActionTrigger::tapped, p.orders.screen)));
    ASSERT_TRUE(store.playRuntime());
    EXPECT_EQ(store.playRuntime()->textValue(*p.orders.into), u"12"_qs);
}
