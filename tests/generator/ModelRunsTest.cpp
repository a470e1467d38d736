// The exported app model played beside the preview (support/ExportedModel.h) on what the samples
// do not show: every verb of the verb table on its own, and the records a list's rows stand for
// (two identical rows, an empty date, a search kept while a record changes, a cell past the last
// column).

#include "GeneratorSupport.h"
#include "WholeDesignSupport.h"

#include "generator/export/ProjectExporter.h"
#include "support/ExportedModel.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KTextField.h"
#include "core/values/EnumTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace kv;
using namespace kv::generatortest;
using test::ModelComparison;
using test::ModelScript;
using test::ModelScripts;
using test::ModelStep;

namespace {

using Kind = ModelStep::Kind;

ModelStep act(Kind kind, const KelvasterObject& target, const QString& text = {}, qint64 index = 0)
{
    return ModelStep{kind, target.id, text, index, {}};
}

ModelComparison played(const KelvasterProjectPtr& app, const QList<ModelScript>& scripts,
                       ModelScripts which = ModelScripts::extraOnly)
{
    QTemporaryDir dir;
    const auto exported = ProjectExporter::exportProject(*app, dir.path(), std::nullopt);
    if (!exported) return {{}, {exported.error().description()}, 0, 0, {}};
    return test::compareExportedModel(app, exported->folderURL, std::nullopt, scripts, which);
}

// The rows a list of the exported model showed after a script, as texts a row.
QStringList shownRows(const ModelComparison& comparison, const QString& script, const KelvasterObject& list)
{
    const QString rows = comparison.endedWith.value(script)
                             .value(u"values"_qs)
                             .toObject()
                             .value(list.id.toString(QUuid::WithoutBraces).toUpper())
                             .toString();
    QStringList shown;
    for (const auto& row : QJsonDocument::fromJson(rows.toUtf8()).array()) {
        QStringList cells;
        for (const auto& cell : row.toArray()) cells << cell.toString();
        shown << cells.join(u'/');
    }
    return shown;
}

QStringList storedRows(const ModelComparison& comparison, const QString& script, const QString& table)
{
    QStringList stored;
    for (const auto& row : comparison.endedWith.value(script).value(u"tables"_qs).toObject().value(table).toArray()) {
        QStringList cells;
        for (const auto& cell : row.toArray()) cells << cell.toString();
        stored << cells.join(u'/');
    }
    return stored;
}

// People in a list that opens a detail screen filled from the tapped row, where Update writes the
// form back; a search field narrows the list.
struct People
{
    KScreenPtr list = screen(u"People"_qs);
    KScreenPtr detail = screen(u"Person"_qs);
    std::shared_ptr<KTextField> search = place<KTextField>(list, u"Search"_qs, u"Search"_qs);
    std::shared_ptr<KListBox> people = place<KListBox>(list, u"Roster"_qs, u"People"_qs);
    std::shared_ptr<KTextField> name = place<KTextField>(detail, u"Name"_qs, QString(), u"Name"_qs);
    std::shared_ptr<KTextField> city = place<KTextField>(detail, u"City"_qs, QString(), u"City"_qs);
    std::shared_ptr<KDatePicker> born = place<KDatePicker>(detail, u"Born"_qs, u"Born"_qs);
    std::shared_ptr<KButton> update = place<KButton>(detail, u"Update"_qs, u"Update"_qs);
    std::shared_ptr<KButton> remove = place<KButton>(detail, u"Remove"_qs, u"Remove"_qs);
    KelvasterProjectPtr app = project(u"People"_qs, {list, detail});

    explicit People(QList<QStringList> rows)
    {
        DatabaseTable table = kv::generatortest::table(u"People"_qs, {u"Name"_qs, u"City"_qs, u"Born"_qs});
        table.columns[2].type = ColumnType::date;
        table.sampleRows = std::move(rows);
        app->schema.tables = {table};
        people->columnHeadings = {u"Name"_qs, u"City"_qs, u"Born"_qs};
        test::openRowInDetail(*people, *detail);
        handle(*search, ActionTrigger::textChanged, {step(ActionVerb::filterList, [&](ActionRule& r) {
                   r.targetObjectID = people->id;
                   r.targetTable = u"People"_qs;
                   r.columnName = u"Name"_qs;
                   ValueRef typed;
                   typed.objectID = search->id;
                   r.valueRef = typed;
               })});
        handle(*update, ActionTrigger::tapped,
               {step(ActionVerb::updateRecord, [](ActionRule& r) { r.targetTable = u"People"_qs; }),
                step(ActionVerb::goBack)});
        handle(*remove, ActionTrigger::tapped,
               {step(ActionVerb::deleteRecord, [](ActionRule& r) { r.targetTable = u"People"_qs; }),
                step(ActionVerb::goBack)});
    }
};

} // namespace

// Each verb of the verb table, its gaps filled in, in a button's handler of its own on the design
// that holds one of everything, tapped from a fresh start: the preview and the exported model agree
// on what it stores, shows, stacks and says. (Where a verb asks the phone, the harness leaves it to
// the phone.)
TEST(ModelRuns, EveryVerbAloneDoesWhatThePreviewDoes)
{
    const WholeDesign whole = wholeDesign();
    whole.go->handlers.first()->steps.clear();
    // Every alert names the handler that raised it, so that a difference says which ran.
    for (const auto& screen : whole.app->screens)
        for (const auto& object : screen->allObjects())
            for (const auto& handler : object->handlers)
                for (const auto& made : handler->steps)
                    if (made->verb == ActionVerb::showAlert) made->stringValue = object->name + u'/' + rawText(handler->trigger);
    QList<ModelScript> scripts;
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        if (verb == ActionVerb::whenValue) continue;
        const auto button = place<KButton>(whole.home, u"Verb"_qs + rawText(verb), rawText(verb));
        handle(*button, ActionTrigger::tapped, {whole.filledStep(verb)});
        scripts.append({rawText(verb), {act(Kind::tap, *button)}, std::nullopt});
    }
    const ModelComparison comparison = played(whole.app, scripts);
    if (!comparison.skipped.isEmpty()) GTEST_SKIP() << comparison.skipped.toStdString();
    EXPECT_EQ(comparison.faults, QStringList());
    EXPECT_EQ(comparison.scripts, scripts.size());
    EXPECT_GT(comparison.steps, scripts.size() / 2) << "most verbs play off the phone";
}

// Of two identical rows, the one tapped is the record Update changes, in the preview as in the
// exported app (the preview changed the first).
TEST(ModelRuns, OfTwoIdenticalRowsTheTappedOneIsUpdated)
{
    People p({{u"Ann"_qs, u"Bonn"_qs, u"1990-01-02"_qs},
              {u"Ann"_qs, u"Bonn"_qs, u"1990-01-02"_qs},
              {u"Bea"_qs, u"Kiel"_qs, u"1985-03-04"_qs}});
    const QString script = u"the second Ann moves"_qs;
    const ModelComparison comparison =
        played(p.app, {{script,
                        {act(Kind::row, *p.people, {}, 1), act(Kind::type, *p.city, u"Köln"_qs), act(Kind::tap, *p.update)},
                        std::nullopt}});
    if (!comparison.skipped.isEmpty()) GTEST_SKIP() << comparison.skipped.toStdString();
    EXPECT_EQ(comparison.faults, QStringList());
    EXPECT_EQ(storedRows(comparison, script, u"People"_qs),
              (QStringList{u"Ann/Bonn/1990-01-02"_qs, u"Ann/Köln/1990-01-02"_qs, u"Bea/Kiel/1985-03-04"_qs}));
}

// A record filled into the form from a row with no date keeps no date when it is updated unchanged,
// whatever day the picker showed before (it took the day of the record shown before it).
TEST(ModelRuns, AnEmptyDateStaysEmpty)
{
    People p({{u"Bob"_qs, u"Bonn"_qs, u"1986-05-05"_qs}, {u"Cy"_qs, u"Ulm"_qs, QString()}});
    const QString script = u"Bob, back, then Cy updated"_qs;
    const ModelComparison comparison = played(
        p.app, {{script,
                 {act(Kind::row, *p.people, {}, 0), ModelStep{Kind::back, {}, {}, 0, {}}, act(Kind::row, *p.people, {}, 1),
                  act(Kind::tap, *p.update)},
                 std::nullopt}});
    if (!comparison.skipped.isEmpty()) GTEST_SKIP() << comparison.skipped.toStdString();
    EXPECT_EQ(comparison.faults, QStringList());
    EXPECT_EQ(storedRows(comparison, script, u"People"_qs), (QStringList{u"Bob/Bonn/1986-05-05"_qs, u"Cy/Ulm/"_qs}));
}

// A list a search narrowed stays narrowed when one of its records is updated or deleted: it shows
// the record changed, or no more, beside the rest of what it showed, while the search field still
// holds the search.
TEST(ModelRuns, AListStaysFilteredAfterUpdateAndDelete)
{
    const QList<QStringList> rows{{u"Ann"_qs, u"Bonn"_qs, QString()},
                                  {u"Bea"_qs, u"Kiel"_qs, QString()},
                                  {u"Anja"_qs, u"Ulm"_qs, QString()}};
    People p(rows);
    const QString updated = u"a search, then an update"_qs;
    const QString deleted = u"a search, then a delete"_qs;
    const ModelComparison comparison = played(
        p.app,
        {{updated,
          {act(Kind::type, *p.search, u"An"_qs), act(Kind::row, *p.people, {}, 0), act(Kind::type, *p.city, u"Köln"_qs),
           act(Kind::tap, *p.update)},
          std::nullopt},
         {deleted, {act(Kind::type, *p.search, u"An"_qs), act(Kind::row, *p.people, {}, 1), act(Kind::tap, *p.remove)},
          std::nullopt}});
    if (!comparison.skipped.isEmpty()) GTEST_SKIP() << comparison.skipped.toStdString();
    EXPECT_EQ(comparison.faults, QStringList());
    EXPECT_EQ(shownRows(comparison, updated, *p.people), (QStringList{u"Ann/Köln/"_qs, u"Anja/Ulm/"_qs}));
    EXPECT_EQ(shownRows(comparison, deleted, *p.people), QStringList{u"Ann/Bonn/"_qs});
    EXPECT_EQ(storedRows(comparison, deleted, u"People"_qs), (QStringList{u"Ann/Bonn/"_qs, u"Bea/Kiel/"_qs}));
}

// A cell past a table's last column belongs to no column: no list shows it, in the preview as in the
// exported app, whose rows have no place for it.
TEST(ModelRuns, ACellPastTheLastColumnIsShownNowhere)
{
    People p({{u"Ann"_qs, u"Bonn"_qs, u"1990-01-02"_qs, u"a fourth cell"_qs}});
    p.people->columnHeadings.append(u"Note"_qs);
    const ModelComparison comparison = played(p.app, {{u"the start"_qs, {}, std::nullopt}});
    if (!comparison.skipped.isEmpty()) GTEST_SKIP() << comparison.skipped.toStdString();
    EXPECT_EQ(comparison.faults, QStringList());
    EXPECT_EQ(shownRows(comparison, u"the start"_qs, *p.people), QStringList{u"Ann/Bonn/1990-01-02"_qs});
}

// A photo grid's tile picks its record, as a list's row does: the second tile tapped is the second
// record, in the preview as in the exported app.
TEST(ModelRuns, ATileTappedPicksItsRecord)
{
    const auto home = screen(u"Home"_qs);
    const auto grid = place<KPhotoGrid>(home, u"Faces"_qs, u"People"_qs, u"Photo"_qs, u"Name"_qs, 2);
    const auto picked = place<KTextField>(home, u"Picked"_qs, u"Picked"_qs);
    const auto app = project(u"Faces"_qs, {home});
    DatabaseTable table = kv::generatortest::table(u"People"_qs, {u"Name"_qs, u"Photo"_qs});
    table.columns[1].type = ColumnType::image;
    table.sampleRows = {{u"Ann"_qs, QString()}, {u"Bea"_qs, QString()}, {u"Cy"_qs, QString()}};
    app->schema.tables = {table};
    ValueRef name;
    name.objectID = grid->id;
    name.property = ValueRef::Property::cell;
    name.column = u"Name"_qs;
    handle(*grid, ActionTrigger::rowSelected, {step(ActionVerb::setText, [&](ActionRule& r) {
               r.targetObjectID = picked->id;
               r.valueRef = name;
           })});
    const QString script = u"the second face"_qs;
    const ModelComparison comparison = played(app, {{script, {act(Kind::row, *grid, {}, 1)}, std::nullopt}});
    if (!comparison.skipped.isEmpty()) GTEST_SKIP() << comparison.skipped.toStdString();
    EXPECT_EQ(comparison.faults, QStringList());
    EXPECT_EQ(comparison.endedWith.value(script)
                  .value(u"values"_qs)
                  .toObject()
                  .value(picked->id.toString(QUuid::WithoutBraces).toUpper())
                  .toString(),
              u"Bea"_qs);
}
