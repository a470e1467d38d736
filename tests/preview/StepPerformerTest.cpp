/*
 * Runs the preview's step performer against a real runtime and checks what each kind of step
 * leaves behind. A test lays out tables, fields, lists and papers in a Performing, starts the
 * play, sets values as a person would, then performs one step or runs a flow. The outcome is read
 * from the runtime's database, list rows, step results, edited record, notice and alert. The order
 * matters: tables and objects are in place before start, and an alert is dismissed before a later
 * step's alert is checked. PDF tests also point TMPDIR at a folder of their own and read the text
 * back from the file made there.
 */
#include "InvoicePaper.h"
#include "PerformerSupport.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KTimer.h"
#include "core/models/papers/PaperScope.h"
#include "platform/AppDataFolders.h"
#include "preview/PdfTools.h"
#include "preview/PreviewStepPerformer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QTemporaryDir>

using namespace kv;
using namespace kv::test;

// Every verb without a target: it counts as ran, changes nothing, and shows at most the one message
// its own rules give for that case.
TEST(StepPerformer, EveryVerbWithoutATargetRunsAndChangesNothingElse)
{
    using Field = PreviewRuntime::Field;
    // What a verb may show and change beyond the fields allowed to all of them. A verb without an
    // entry in the table gets the default: no notice, no alert, no further field.
    struct Expected
    {
        std::optional<QString> notice;
        std::optional<QString> alert;
        // Reminders are changed by the two reminder verbs even without a target, as they act on
        // the whole list of reminders.
        QSet<Field> alsoChanged;
    };
    const QHash<ActionVerb, Expected> exceptions{
        {ActionVerb::showAlert, {std::nullopt, u"Alert"_qs, {}}},
        {ActionVerb::copyToClipboard, {u"Copied to the clipboard."_qs, std::nullopt, {}}},
        {ActionVerb::openURL, {u"Would open "_qs, std::nullopt, {}}},
        {ActionVerb::share, {u"Shared."_qs, std::nullopt, {}}},
        {ActionVerb::cancelReminders, {u"Cancelled every reminder."_qs, std::nullopt, {Field::reminders}}},
        {ActionVerb::scheduleReminder,
         {u"Reminder set for Mar 3, 2025, 9:31 AM: "_qs, std::nullopt, {Field::reminders}}},
        {ActionVerb::setVariable,
         {u"That step has no variable to remember anything in."_qs, std::nullopt, {}}},
        {ActionVerb::extract,
         {u"Extract ran the simple way \u2014 phone, e-mail, date and address only."_qs, std::nullopt, {}}},
        {ActionVerb::speak, {u"Would read aloud: "_qs, std::nullopt, {}}},
        {ActionVerb::addToCalendar, {u"Would add this appointment to the phone's calendar."_qs, std::nullopt, {}}},
    };

    qsizetype verbs = 0;
    for (const auto& row : EnumTable<ActionVerb>::rows) {
        ++verbs;
        const ActionVerb verb = row.value;
        // A new play for each verb, so that no notice or value is left over from the verb before.
        Performing p;
        p.start(p.screen);
        QList<Field> changes;
        // Connected after start, so that what starting the play changes is not counted against the
        // verb.
        QObject::connect(p.runtime.get(), &PreviewRuntime::changed,
                         [&](Field field) { changes.append(field); });
        const bool ran = p.perform(ActionRule::make(verb));
        SCOPED_TRACE(rawText(verb).toStdString());
        EXPECT_TRUE(ran);
        const Expected expected = exceptions.value(verb);
        EXPECT_EQ(p.runtime->notice(), expected.notice);
        EXPECT_EQ(p.runtime->alertMessage(), expected.alert);
        QSet<Field> allowed = expected.alsoChanged;
        // Fields that a step may touch just by running: which step runs, its messages and its
        // result.
        allowed += {Field::runningStep, Field::notice, Field::alertMessage, Field::stepResults};
        for (Field field : changes)
            EXPECT_TRUE(allowed.contains(field))
                << "changed " << QMetaEnum::fromType<Field>().valueToKey(int(field));
    }
    // Fails when a verb is added or taken away, so that its behaviour without a target gets looked
    // at here.
    EXPECT_EQ(verbs, 93);
}

TEST(StepPerformer, RequiredFieldsRefuseTheRecordSteps)
{
    struct Case
    {
        QList<std::pair<QString, QString>> required; // caption, typed text
        ActionVerb verb;
        bool ran;
        std::optional<QString> alert;
    };
    // Spaces and tabs count as blank, but a line break counts as filled, so the third case saves.
    // One missing field is named in a sentence, several in a list after a colon. Deleting does not
    // ask for required fields at all.
    const Case cases[] = {
        {{{u"Name"_qs, u" \t "_qs}}, ActionVerb::saveRecord, false, u"Please fill in Name."_qs},
        {{{u"Name"_qs, QString()}, {u"Email"_qs, QString()}},
         ActionVerb::updateRecord,
         false,
         u"Please fill in: Name, Email."_qs},
        {{{u"Name"_qs, u"\n"_qs}}, ActionVerb::saveRecord, true, u"Saved 1 record to Clients."_qs},
        {{{u"Name"_qs, QString()}}, ActionVerb::deleteRecord, true, std::nullopt},
    };
    for (const Case& c : cases) {
        Performing p;
        p.project->schema.tables.append(table(u"Clients"_qs, {column(u"Name"_qs), column(u"Email"_qs)}));
        QSet<QUuid> marked;
        for (const auto& [caption, typed] : c.required) {
            // The last argument makes the field required. Its caption is what the alert names.
            auto field = p.addField(u"field"_qs + caption, caption, true);
            field->text = typed;
            marked.insert(field->id);
        }
        p.start(p.screen);
        auto writing = ActionRule::make(c.verb);
        writing->targetTable = u"Clients"_qs;
        // A second step that leaves a trace in the variables: it shows whether the flow went on
        // after the first one or stopped there.
        auto after = step(u"after"_qs, ActionVerb::setVariable);
        after->columnName = u"reached"_qs;
        EXPECT_EQ(p.run({writing, after}), c.ran);
        EXPECT_EQ(p.runtime->alertMessage(), c.alert);
        EXPECT_EQ(p.runtime->variableValues().contains(u"reached"_qs), c.ran);
        EXPECT_EQ(p.runtime->invalidFields().isEmpty(), c.ran || c.verb == ActionVerb::deleteRecord);
        if (!c.ran) {
            // A refused step marks each of the empty required fields, not just the first, and its
            // trace entry says refused. Nothing is written to the table.
            EXPECT_EQ(p.runtime->invalidFields(), marked);
            EXPECT_EQ(p.runtime->trace().last().outcome, StepTrace::Outcome::refused);
            EXPECT_TRUE(p.runtime->database().value(u"Clients"_qs).isEmpty());
        }
    }
}

TEST(StepPerformer, SaveUpdateAndDeleteRecords)
{
    Performing p;
    p.project->schema.tables.append(table(u"Clients"_qs, {column(u"Name"_qs), column(u"City"_qs)},
                                          {{u"Ann"_qs, u"Bonn"_qs}, {u"Bob"_qs, u"Kiel"_qs}}));
    // The names of the fields match no column; a value finds its column through the field's
    // caption.
    auto name = p.addField(u"entryA"_qs, u"Name"_qs);
    auto city = p.addField(u"entryB"_qs, u"City"_qs);
    auto list = std::make_shared<KListBox>(u"List"_qs, u"Clients"_qs);
    list->columnHeadings = {u"Name"_qs, u"City"_qs};
    p.screen->scrollForm->append(list);
    p.start(p.screen);
    // Reads the table as name/city pairs, so that one comparison covers both the order and the
    // content of the rows.
    const auto names = [&] {
        QStringList out;
        for (const Record& row : p.runtime->database().value(u"Clients"_qs))
            out.append(row.value(u"Name"_qs) + u"/"_qs + row.value(u"City"_qs));
        return out;
    };
    const auto step = [](ActionVerb verb) {
        auto made = ActionRule::make(verb);
        made->targetTable = u"Clients"_qs;
        return made;
    };

    p.runtime->setTextValue(u"Cy"_qs, *name);
    p.runtime->setTextValue(u"Ulm"_qs, *city);
    EXPECT_TRUE(p.perform(step(ActionVerb::saveRecord)));
    EXPECT_EQ(p.runtime->alertMessage(), u"Saved 1 record to Clients."_qs);
    EXPECT_EQ(names(), (QStringList{u"Ann/Bonn"_qs, u"Bob/Kiel"_qs, u"Cy/Ulm"_qs}));
    // Dismissed so that the next check sees the alert of its own step.
    p.runtime->dismissAlert();

    // Filled from row 2 (a tap on Bob), changed twice: the same row is replaced both times.
    auto fill = ActionRule::make(ActionVerb::fillFormFromRow);
    fill->targetObjectID = list->id;
    // Row 0 is selected, but the step is performed for row 1: the row handed to the step goes
    // before the selection.
    p.runtime->selectRow(*list, 0);
    EXPECT_TRUE(p.perform(fill, 1));
    EXPECT_EQ(p.runtime->textValue(*name), u"Bob"_qs);
    p.runtime->setTextValue(u"Kiel-Nord"_qs, *city);
    EXPECT_TRUE(p.perform(step(ActionVerb::updateRecord)));
    EXPECT_EQ(p.runtime->alertMessage(), u"Updated 1 record in Clients."_qs);
    p.runtime->dismissAlert();
    p.runtime->setTextValue(u"Bobby"_qs, *name);
    // The first update turned Bob/Kiel into Bob/Kiel-Nord. This one can find the row again because
    // the edited record was brought up to date with it; looked up by its old values, the row would
    // be missed.
    EXPECT_TRUE(p.perform(step(ActionVerb::updateRecord)));
    EXPECT_EQ(names(), (QStringList{u"Ann/Bonn"_qs, u"Bobby/Kiel-Nord"_qs, u"Cy/Ulm"_qs}));
    // The list follows the table without a call to refreshLists.
    EXPECT_EQ(p.runtime->rows(*list).at(1), (QStringList{u"Bobby"_qs, u"Kiel-Nord"_qs}));
    p.runtime->dismissAlert();

    // Without an edited record and with no row of that name, an update is a new record.
    p.runtime->setEditingRecord({});
    // The city field still holds Kiel-Nord from before, which is why the new record has that city.
    p.runtime->setTextValue(u"Dora"_qs, *name);
    EXPECT_TRUE(p.perform(step(ActionVerb::updateRecord)));
    EXPECT_EQ(p.runtime->alertMessage(), u"Saved 1 record to Clients."_qs);
    EXPECT_EQ(names().last(), u"Dora/Kiel-Nord"_qs);

    // Deleting by the list's selection removes that row from the table and the list.
    p.runtime->refreshLists(u"Clients"_qs);
    // After the refresh the list shows all four rows, with Ann in row 0.
    p.runtime->selectRow(*list, 0);
    auto remove = step(ActionVerb::deleteRecord);
    remove->targetObjectID = list->id;
    EXPECT_TRUE(p.perform(remove));
    EXPECT_EQ(names().first(), u"Bobby/Kiel-Nord"_qs);
    // The selection goes with the row; kept, it would point at the row that moved up into its
    // place.
    EXPECT_FALSE(p.runtime->selectedRows().contains(list->id));
    EXPECT_EQ(p.runtime->rows(*list).size(), 3);
}

// An update writes only the columns the screen's form has: the name a label shows and the
// coordinates no field shows stay as they were stored, whether the row is found as the record being
// edited or by its key.
TEST(StepPerformer, UpdateRecordKeepsTheColumnsNoFieldShows)
{
    struct Case
    {
        const char* what;
        // A column without a field here must keep its stored value through the update.
        QStringList fields; // captions of the form's text fields
        bool filledFromList;
        Record stored;      // the row as it is stored afterwards
        std::optional<Record> editing;
    };
    const Record updated{{u"Name"_qs, u"Bob"_qs}, {u"City"_qs, u"Ulm"_qs}, {u"Lat"_qs, u"54.3"_qs}};
    // In both cases Bob moves from Kiel to Ulm and his Lat stays 54.3. The first finds the row as
    // the one the form was filled from; the second has nothing filled in and finds it by the name
    // typed.
    const Case cases[] = {
        {"the record being edited", {u"City"_qs}, true, updated, updated},
        {"the row with the same key", {u"Name"_qs, u"City"_qs}, false, updated, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Performing p;
        p.project->schema.tables.append(table(u"Clients"_qs,
                                              {column(u"Name"_qs), column(u"City"_qs), column(u"Lat"_qs)},
                                              {{u"Ann"_qs, u"Bonn"_qs, u"50.7"_qs},
                                               {u"Bob"_qs, u"Kiel"_qs, u"54.3"_qs}}));
        QHash<QString, std::shared_ptr<KTextField>> fields;
        for (const QString& caption : c.fields)
            fields.insert(caption, p.addField(u"entry"_qs + caption, caption));
        auto list = std::make_shared<KListBox>(u"List"_qs, u"Clients"_qs);
        p.screen->scrollForm->append(list);
        p.start(p.screen);
        if (c.filledFromList) {
            auto fill = ActionRule::make(ActionVerb::fillFormFromRow);
            fill->targetObjectID = list->id;
            // Row 1 is Bob; filling the form also makes his record the one this screen edits.
            ASSERT_TRUE(p.perform(fill, 1));
        }
        // In the first case the form has no name field, so there is nothing to type it into.
        if (fields.contains(u"Name"_qs)) p.runtime->setTextValue(u"Bob"_qs, *fields.value(u"Name"_qs));
        p.runtime->setTextValue(u"Ulm"_qs, *fields.value(u"City"_qs));
        auto update = ActionRule::make(ActionVerb::updateRecord);
        update->targetTable = u"Clients"_qs;
        ASSERT_TRUE(p.perform(update));
        EXPECT_EQ(p.runtime->alertMessage(), u"Updated 1 record in Clients."_qs);
        const QList<Record> rows = p.runtime->database().value(u"Clients"_qs);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows.at(1), c.stored);
        // Ann's row is untouched: the update went to one row.
        EXPECT_EQ(rows.at(0).value(u"City"_qs), u"Bonn"_qs);
        const auto editing = p.runtime->editingRecord().constFind(p.screen->id);
        // Where the row was found by its key, the edited record is left unchecked.
        if (!c.editing) continue;
        ASSERT_NE(editing, p.runtime->editingRecord().constEnd());
        // The edited record's values are copied into a Record so that they can be compared with
        // one.
        Record values;
        for (auto it = editing->values.begin(); it != editing->values.end(); ++it)
            values.insert(it.key(), it.value());
        EXPECT_EQ(values, *c.editing) << "a second update finds the row again";
    }
}

// A record saved in the same play holds only the columns its form had; opened from the list, where
// the others show empty, and changed, it is the row that changes: no copy is added, and a second
// change finds it again.
TEST(StepPerformer, ARecordSavedInThePlayIsUpdatedWhereItStands)
{
    Performing p;
    // Lat has no field in the form, so the record saved below has no value for it. The list shows
    // that cell empty, and an empty cell must still match a missing value when the row is looked
    // for.
    p.project->schema.tables.append(table(u"Clients"_qs, {column(u"Name"_qs), column(u"City"_qs), column(u"Lat"_qs)},
                                          {{u"Ann"_qs, u"Bonn"_qs, u"50.7"_qs}}));
    auto name = p.addField(u"entryName"_qs, u"Name"_qs);
    auto city = p.addField(u"entryCity"_qs, u"City"_qs);
    auto list = std::make_shared<KListBox>(u"List"_qs, u"Clients"_qs);
    p.screen->scrollForm->append(list);
    p.start(p.screen);
    const auto cities = [&] {
        QStringList out;
        for (const Record& row : p.runtime->database().value(u"Clients"_qs))
            out.append(row.value(u"Name"_qs) + u"/"_qs + row.value(u"City"_qs));
        return out;
    };
    const auto step = [](ActionVerb verb) {
        auto made = ActionRule::make(verb);
        made->targetTable = u"Clients"_qs;
        return made;
    };
    p.runtime->setTextValue(u"Cy"_qs, *name);
    p.runtime->setTextValue(u"Ulm"_qs, *city);
    ASSERT_TRUE(p.perform(step(ActionVerb::saveRecord)));
    // Cy's record is appended and becomes row 1, the row that the fill step below is performed
    // for.
    ASSERT_EQ(cities(), (QStringList{u"Ann/Bonn"_qs, u"Cy/Ulm"_qs}));

    // The detail form shows the name in a label, not a field: only the city can be changed.
    p.screen->scrollForm->fields.removeOne(name);
    p.runtime->refreshLists(u"Clients"_qs);
    auto fill = ActionRule::make(ActionVerb::fillFormFromRow);
    fill->targetObjectID = list->id;
    ASSERT_TRUE(p.perform(fill, 1));
    ASSERT_EQ(p.runtime->textValue(*city), u"Ulm"_qs);
    p.runtime->dismissAlert();
    // Two changes in a row: the second has to find the record as the first one left it, with Hof
    // in it.
    for (const QString& moved : {u"Hof"_qs, u"Jena"_qs}) {
        p.runtime->setTextValue(moved, *city);
        EXPECT_TRUE(p.perform(step(ActionVerb::updateRecord)));
        EXPECT_EQ(p.runtime->alertMessage(), u"Updated 1 record in Clients."_qs);
        p.runtime->dismissAlert();
        // Still two rows, with Cy's name kept although no field shows it.
        EXPECT_EQ(cities(), (QStringList{u"Ann/Bonn"_qs, u"Cy/"_qs + moved}));
    }
    // And it can be deleted from there.
    EXPECT_TRUE(p.perform(step(ActionVerb::deleteRecord)));
    // The delete step names no list, so it takes the record being edited as the row to remove.
    EXPECT_EQ(cities(), QStringList{u"Ann/Bonn"_qs});
}

// A map centred on a place that is not found names it; with no place at all (a contact without an
// address) the sentence names "The place", never an empty name.
TEST(StepPerformer, APlaceNotFoundIsNamedAndAnEmptyOneIsThePlace)
{
    struct Case
    {
        ActionVerb verb;
        QString option;
        QString place;
        QString notice;
    };
    // Blank text is treated like no place at all, and both kinds of step on a map, centring and
    // adding a pin, use the same sentence.
    const Case cases[] = {
        {ActionVerb::centerMap, u"A place"_qs, QString(), u"The place could not be found."_qs},
        {ActionVerb::centerMap, u"A place"_qs, u" \t"_qs, u"The place could not be found."_qs},
        {ActionVerb::centerMap, u"A place"_qs, u"Atlantis"_qs, u"Atlantis could not be found."_qs},
        {ActionVerb::addPin, u"An address"_qs, QString(), u"The place could not be found."_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place.toStdString());
        Performing p;
        auto map = std::make_shared<KMap>(u"MapContact"_qs);
        p.screen->scrollForm->append(map);
        p.start(p.screen);
        auto step = ActionRule::make(c.verb);
        step->targetObjectID = map->id;
        step->option = c.option;
        step->place = c.place;
        ASSERT_TRUE(p.perform(step));
        // The step counts as ran before the lookup has answered, so the notice may come later and
        // is waited for.
        EXPECT_TRUE(waitUntil([&] { return p.runtime->notice().has_value(); }));
        EXPECT_EQ(p.runtime->notice(), c.notice);
    }
}

TEST(StepPerformer, RowsLeftInTheSourceCountNoRowTheRecordStepsSaveOrDelete)
{
    Performing p;
    p.project->schema.tables.append(table(u"Clients"_qs, {column(u"Name"_qs)}, {{u"Ann"_qs}, {u"Bob"_qs}}));
    auto big = table(u"Orders"_qs, {column(u"Name"_qs)}, {{u"O1"_qs}, {u"O2"_qs}});
    // The source is said to have 60,000 rows, of which the play holds two: 60,000 - 2 = 59,998 are
    // left.
    big.source.knownRowCount = 60000;
    p.project->schema.tables.append(big);
    auto name = p.addField(u"entryA"_qs, u"Name"_qs);
    auto list = std::make_shared<KListBox>(u"List"_qs, u"Clients"_qs);
    list->columnHeadings = {u"Name"_qs};
    p.screen->scrollForm->append(list);
    p.start(p.screen);
    // No row count is given for Clients, so nothing counts as left behind.
    EXPECT_EQ(p.runtime->rowsLeftInSource(u"Clients"_qs), 0);
    EXPECT_EQ(p.runtime->rowsLeftInSource(u"Orders"_qs), 59998);

    // The same save goes into a table held in full and into one held in part. A saved row is new
    // and not one fetched from the source, so Orders still has 59,998 left, not 59,997.
    for (const QString& into : {u"Clients"_qs, u"Orders"_qs}) {
        auto save = ActionRule::make(ActionVerb::saveRecord);
        save->targetTable = into;
        p.runtime->setTextValue(u"Cy"_qs, *name);
        EXPECT_TRUE(p.perform(save));
    }
    EXPECT_EQ(p.runtime->tableRowCount(u"Clients"_qs), 3);
    EXPECT_EQ(p.runtime->rowsLeftInSource(u"Clients"_qs), 0);
    EXPECT_EQ(p.runtime->rowsLeftInSource(u"Orders"_qs), 59998);

    p.runtime->selectRow(*list, 0);
    auto remove = ActionRule::make(ActionVerb::deleteRecord);
    remove->targetTable = u"Clients"_qs;
    remove->targetObjectID = list->id;
    EXPECT_TRUE(p.perform(remove));
    // The list was not refreshed after the save: it showed Ann and Bob without Cy, and loses Ann.
    EXPECT_EQ(p.runtime->rows(*list).size(), 1);
    // A deleted row does not turn into one left in the source either.
    EXPECT_EQ(p.runtime->rowsLeftInSource(u"Clients"_qs), 0);
}

TEST(StepPerformer, AddRowAndDeleteSelectedRowChangeOnlyTheList)
{
    struct Case
    {
        // Goes into the first cell of the new row, before anything typed.
        QString stepText;
        QStringList typed;
        qsizetype headings;
        QStringList added;
    };
    // The first cell takes the step's text, else the first text typed, else New row. The other
    // cells take the typed texts by position: with X in front, b stays in the second cell and a is
    // passed over. The row is filled up with empty cells to the number of headings.
    const Case cases[] = {
        {QString(), {u"Ann"_qs}, 3, {u"Ann"_qs, QString(), QString()}},
        {QString(), {}, 3, {u"New row"_qs, QString(), QString()}},
        {u"X"_qs, {u"a"_qs, u"b"_qs}, 2, {u"X"_qs, u"b"_qs}},
    };
    for (const Case& c : cases) {
        Performing p;
        p.project->schema.tables.append(table(u"T"_qs, {column(u"A"_qs), column(u"B"_qs), column(u"C"_qs)}));
        auto list = std::make_shared<KListBox>(u"List"_qs, u"T"_qs);
        // Cleared so that the headings are exactly those added here, as their number sets the
        // width of the row.
        list->columnHeadings.clear();
        for (qsizetype i = 0; i < c.headings; ++i)
            list->columnHeadings.append(u"H"_qs + QString::number(i));
        p.screen->scrollForm->append(list);
        // The fields have no caption, so their texts reach the row by position and not by column.
        for (const QString& text : c.typed)
            p.addField(u"f"_qs + text, QString())->text = text;
        p.start(p.screen);
        auto add = step(c.stepText, ActionVerb::addRow);
        add->targetObjectID = list->id;
        EXPECT_TRUE(p.perform(add));
        EXPECT_EQ(p.runtime->rows(*list), QList<QStringList>{c.added});
        // The new row is in the list on show; the table has not got it.
        EXPECT_TRUE(p.runtime->database().value(u"T"_qs).isEmpty());
    }

    Performing p;
    p.project->schema.tables.append(table(u"T"_qs, {column(u"A"_qs)}, {{u"r0"_qs}, {u"r1"_qs}, {u"r2"_qs}}));
    auto list = std::make_shared<KListBox>(u"List"_qs, u"T"_qs);
    list->columnHeadings = {u"A"_qs};
    p.screen->scrollForm->append(list);
    p.start(p.screen);
    p.runtime->selectRow(*list, 0);
    auto remove = ActionRule::make(ActionVerb::deleteSelectedRow);
    remove->targetObjectID = list->id;
    // Performed for row 2 while row 0 is selected: r2 goes, and r0 stays.
    EXPECT_TRUE(p.perform(remove, 2));
    EXPECT_EQ(p.runtime->rows(*list), (QList<QStringList>{{u"r0"_qs}, {u"r1"_qs}}));
    EXPECT_FALSE(p.runtime->selectedRows().contains(list->id));
    // The table still has all three rows, unlike after a delete-record step.
    EXPECT_EQ(p.runtime->database().value(u"T"_qs).size(), 3);
    // The selection was cleared with the removal and no row is handed over, so the step runs and
    // removes nothing.
    EXPECT_TRUE(p.perform(remove));
    EXPECT_EQ(p.runtime->rows(*list).size(), 2);
}

TEST(StepPerformer, ControlValuesAndStepResults)
{
    Performing p;
    auto field = p.addField(u"Amount"_qs, u"Amount"_qs);
    auto toggle = std::make_shared<KSwitch>(u"Member"_qs, u"Member"_qs);
    auto slider = std::make_shared<KSlider>(u"Level"_qs, u"Level"_qs);
    auto picker = std::make_shared<KPicker>(u"Colour"_qs, QStringList{u"red"_qs, u"Blue"_qs}, u"Colour"_qs);
    // Starts on Blue, so that red below can come from the step alone.
    picker->selectedIndex = 1;
    for (const KelvasterObjectPtr& object : QList<KelvasterObjectPtr>{toggle, slider, picker})
        p.screen->scrollForm->append(object);
    p.start(p.screen);

    struct Case
    {
        KelvasterObjectPtr target;
        QString text;
        QString shown;
    };
    // A switch reads JA as on, whatever its case and the blanks around it, and a word such as
    // maybe as off. A picker finds its option without regard to case, and keeps the one it has
    // when no option matches.
    const Case cases[] = {
        {field, u"12,50 EUR"_qs, u"12,50 EUR"_qs},
        {toggle, u"  JA "_qs, u"true"_qs},
        {toggle, u"maybe"_qs, u"false"_qs},
        {slider, u"250"_qs, u"250.0"_qs},
        {picker, u"RED"_qs, u"red"_qs},
        {picker, u"green"_qs, u"red"_qs},
    };
    for (const Case& c : cases) {
        auto set = step(c.text, ActionVerb::setText);
        set->targetObjectID = c.target->id;
        EXPECT_TRUE(p.perform(set));
        EXPECT_EQ(p.runtime->currentValueText(*c.target), c.shown) << c.text.toStdString();
        // The result of the step is the text as given, not what the control made of it.
        EXPECT_EQ(p.runtime->stepResults().value(set->id), c.text);
    }

    auto calculate = step(u"Amount * 2"_qs, ActionVerb::calculate);
    calculate->targetObjectID = field->id;
    // The point groups thousands and the comma marks decimals here: 1234.5 * 2 = 2469. The field
    // is both the source of the value and the target of the result.
    p.runtime->setTextValue(u"1.234,5"_qs, *field);
    EXPECT_TRUE(p.perform(calculate));
    EXPECT_EQ(p.runtime->textValue(*field), u"2469"_qs);
    // A division by zero has no result: the field is emptied, and the step still counts as ran.
    calculate->stringValue = u"1 / 0"_qs;
    EXPECT_TRUE(p.perform(calculate));
    EXPECT_EQ(p.runtime->textValue(*field), QString());

    auto copy = ActionRule::make(ActionVerb::copyValue);
    copy->sourceObjectID = field->id;
    copy->targetObjectID = slider->id;
    p.runtime->setTextValue(u"3 kg"_qs, *field);
    EXPECT_TRUE(p.perform(copy));
    // The slider stood at 250 and ends at 50: the text 3 kg is not taken as the number 3.
    EXPECT_EQ(p.runtime->numberValues().value(slider->id), 50.0);
}

TEST(StepPerformer, ClearTextSetsADatePickerBackToItsDesignedDate)
{
    Performing p;
    // The picker shows times, so its value reads as hours and minutes, though it holds a full
    // date.
    auto picker = std::make_shared<KDatePicker>(
        u"Start"_qs, u"Start"_qs, QDateTime(QDate(2026, 3, 4), QTime(9, 30)), KDatePicker::Mode::time);
    p.screen->scrollForm->append(picker);
    p.start(p.screen);
    // Moves the time away from the designed 09:30, so that clearing has something to undo.
    p.runtime->setDateValue(QDateTime(QDate(2026, 3, 4), QTime(17, 45)), *picker);
    ASSERT_EQ(p.runtime->currentValueText(*picker), u"17:45"_qs);

    auto clear = ActionRule::make(ActionVerb::clearText);
    clear->targetObjectID = picker->id;
    EXPECT_TRUE(p.perform(clear));
    // Clearing goes back to the designed date and does not leave the picker without a value.
    EXPECT_EQ(p.runtime->dateValue(*picker), picker->date);
    // It reads as the date it shows, as the exported app's picker does.
    EXPECT_EQ(p.runtime->currentValueText(*picker), u"09:30"_qs);
}

TEST(StepPerformer, TimeNowIsWrittenTheWayTheTargetShowsTime)
{
    Performing p;
    p.clock->set(QDateTime(QDate(2025, 3, 1), QTime(13, 5, 9), QTimeZone::utc()));
    auto time = p.addField(u"At"_qs, QString());
    // The type of the field decides the form: a time field gets hours and minutes, a field without
    // a type set here gets date and time with seconds.
    time->type = ColumnType::time;
    auto plain = p.addField(u"Note"_qs, QString());
    p.start(p.screen);
    for (const auto& [field, expected] :
         {std::pair{time, u"13:05"_qs}, std::pair{plain, u"2025-03-01 13:05:09"_qs}}) {
        auto now = ActionRule::make(ActionVerb::putTheTimeIn);
        now->targetObjectID = field->id;
        EXPECT_TRUE(p.perform(now));
        EXPECT_EQ(p.runtime->textValue(*field), expected);
    }
    // The verb's raw text differs from its name in the code, so it is pinned here.
    EXPECT_EQ(rawText(ActionVerb::putTheTimeIn), u"TimeNow"_qs);
}

// "Make a PDF of" paints a paper over the rows of its scope, or the screen itself, with the painters
// the preview ships with, into the tried papers: a played app's PDF is a try, never one of the
// project's assets, saved project or not.
TEST(StepPerformer, MakeDocumentPaintsThePaperOrTheScreenAmongTheTriedPapers)
{
    Performing p;
    p.project->schema.tables.append(table(u"Clients"_qs, {column(u"Name"_qs), column(u"City"_qs)},
                                          {{u"Ann"_qs, u"Bonn"_qs}, {u"Bob"_qs, u"Kiel"_qs}}));
    // The paper is bound to the Clients table; its blocks are painted with the values of that
    // table's rows.
    auto paper = std::make_shared<KelvasterPaper>(u"Client list"_qs, u"Clients"_qs, PaperLook::modern);
    paper->blocks = {heading(u"Clients"_qs),
                     paragraph({chip(u"Name"_qs), literal(u" in "_qs), chip(u"City"_qs)})};
    p.project->papers.append(paper);
    // The title is looked for in the PDF of the screen further down.
    p.screen->title = u"Overview"_qs;
    auto viewer = std::make_shared<KDocument>(u"Viewer"_qs);
    p.screen->scrollForm->append(viewer);
    p.start(p.screen);
    const auto makeDocument = [&] {
        auto made = ActionRule::make(ActionVerb::makeDocument);
        made->targetObjectID = viewer->id;
        return made;
    };

    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // Set before the folder is asked for, so that the papers land in this test's own directory. It
    // is unset at the end, as the directory goes away with the test and the variable would outlast
    // it.
    qputenv("TMPDIR", temporary.path().toUtf8());
    const auto tried = AppDataFolders::triedPapersFolder();
    ASSERT_TRUE(tried);
    // Performs the step and reads the file it made. The step's result is a bare file name, to be
    // looked up in the folder of tried papers. Nothing comes back when the step was refused, left
    // no name, or the file cannot be opened.
    const auto made = [&](const ActionRulePtr& step) -> std::optional<QByteArray> {
        if (!p.perform(step)) return std::nullopt;
        const auto file = p.runtime->stepResults().value(step->id);
        QFile pdf(QDir(*tried).filePath(file));
        if (file.isEmpty() || !pdf.open(QIODevice::ReadOnly)) return std::nullopt;
        return pdf.readAll();
    };

    auto print = makeDocument();
    print->paperName = paper->name;
    print->option = rawText(PaperScope::wholeTable);
    // The project has no folder yet at this point.
    EXPECT_TRUE(made(print)) << "a project never saved makes its PDF too: " << p.runtime->notice().value_or(QString()).toStdString();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // From here on the project has a folder, where an asset could be written; the last check shows
    // that none was.
    p.runtime->setProjectURL(folder.path());
    const auto invoice = made(print);
    ASSERT_TRUE(invoice);
    const QString file = p.runtime->stepResults().value(print->id);
    // The file is named after the paper, in small letters and with hyphens for blanks.
    EXPECT_TRUE(file.startsWith(u"client-list-"_qs) && file.endsWith(u".pdf"_qs)) << file.toStdString();
    // Two rows in the table's scope, hence 2 of them.
    EXPECT_EQ(p.runtime->notice(), u"Made "_qs + file + u" \u2014 2 of them in one document."_qs);
    // The viewer is pointed at the new file under the same name as the step's result.
    EXPECT_EQ(p.runtime->documentAddresses().value(viewer->id), file);
    const QString printed = pdfText(*invoice);
    EXPECT_TRUE(printed.contains(u"Ann in Bonn"_qs) && printed.contains(u"Bob in Kiel"_qs))
        << printed.toStdString();

    // Without a paper name the step prints the screen, and its notice counts no rows.
    auto screenPdf = makeDocument();
    const auto page = made(screenPdf);
    ASSERT_TRUE(page);
    EXPECT_TRUE(pdfText(*page).contains(u"Overview"_qs));
    EXPECT_EQ(p.runtime->notice(), u"Made "_qs + p.runtime->stepResults().value(screenPdf->id) + u"."_qs);
    qunsetenv("TMPDIR");
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.path()).filePath(u"assets"_qs)));
}

// A PDF is painted and written away from the window's thread, so the step ends in a later turn: the
// paper shows the app as it stood when the step ran (a field typed into, the paper edited, the clock
// moved meanwhile change nothing in it), and the step after it in a flow runs once it is made.
TEST(StepPerformer, MakeDocumentPaintsTheAppAsTheStepFoundItAndTheNextStepWaitsForIt)
{
    Performing p;
    p.clock->set(QDateTime(QDate(2025, 3, 1), QTime(9, 0), QTimeZone::utc()));
    p.project->schema.tables.append(table(u"Clients"_qs, {column(u"Name"_qs)}, {{u"Ann"_qs}}));
    auto paper = std::make_shared<KelvasterPaper>(u"Client card"_qs, u"Clients"_qs, PaperLook::modern);
    // A chip prints the value of a column, a field or, as @Today does, of the clock, so that one
    // line shows the row, the form and the date together.
    const QList<PaperRun> runs = {chip(u"Name"_qs), literal(u" noted "_qs), chip(u"Note"_qs),
                                  literal(u" on "_qs), chip(u"@Today"_qs)};
    const auto line = paragraph(runs);
    paper->blocks = {heading(u"Before"_qs), line};
    p.project->papers.append(paper);
    auto note = p.addField(u"Note"_qs, QString());
    auto viewer = std::make_shared<KDocument>(u"Viewer"_qs);
    p.screen->scrollForm->append(viewer);
    p.start(p.screen);
    // This is the text the paper has to show, since it stands in the field when the step begins.
    p.runtime->setTextValue(u"typed"_qs, *note);

    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    qputenv("TMPDIR", temporary.path().toUtf8());
    const auto tried = AppDataFolders::triedPapersFolder();
    ASSERT_TRUE(tried);
    auto print = ActionRule::make(ActionVerb::makeDocument);
    print->targetObjectID = viewer->id;
    print->paperName = paper->name;
    print->option = rawText(PaperScope::wholeTable);

    // Started through the performer itself, so that the test holds the unfinished task and can
    // change things while the PDF is being made. The task has already run up to its first wait
    // when it is returned.
    QCoro::Task<bool> making =
        p.steps->performStep(p.runtime, StepRequest{print, p.screen, p.project, std::nullopt, {}, {}});
    EXPECT_FALSE(p.runtime->stepResults().contains(print->id)) << "the PDF is made in a later turn";
    // The three changes reach each source the paper draws on: the form, the paper's blocks and the
    // clock. The block is changed in place, so the step must not share it with the work still
    // going on.
    p.runtime->setTextValue(u"retyped"_qs, *note);
    paper->blocks.first()->text = {literal(u"After"_qs)};
    p.clock->set(QDateTime(QDate(2031, 7, 9), QTime(9, 0), QTimeZone::utc()));
    EXPECT_TRUE(finish(std::move(making)));
    QFile file(QDir(*tried).filePath(p.runtime->stepResults().value(print->id)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << p.runtime->notice().value_or(QString()).toStdString();
    // Line breaks and runs of blanks become single blanks, so a phrase is found wherever the PDF
    // broke its lines.
    const QString text = pdfText(file.readAll()).simplified();
    // The values from the start of the step are there; of the date just the year is checked,
    // whatever form the date is printed in.
    EXPECT_TRUE(text.contains(u"Before"_qs) && text.contains(u"Ann noted typed on"_qs) &&
                text.contains(u"2025"_qs))
        << text.toStdString();
    EXPECT_FALSE(text.contains(u"After"_qs) || text.contains(u"retyped"_qs) || text.contains(u"2031"_qs))
        << text.toStdString();

    // In a flow, the step after it comes once the PDF is there: its word is the last.
    auto printed = ActionRule::make(ActionVerb::printDocument);
    printed->targetObjectID = viewer->id;
    auto again = ActionRule::make(ActionVerb::makeDocument);
    again->targetObjectID = viewer->id;
    again->paperName = paper->name;
    again->option = rawText(PaperScope::wholeTable);
    // If the flow did not wait, the notice about the PDF would come after the one about printing
    // and replace it.
    EXPECT_TRUE(p.run({again, printed}));
    qunsetenv("TMPDIR");
    EXPECT_TRUE(QFileInfo::exists(QDir(*tried).filePath(p.runtime->stepResults().value(again->id))));
    EXPECT_EQ(p.runtime->notice(), u"Printed Viewer."_qs);
}

// "The record on this screen" prints the row the screen was filled from, as the table holds it,
// with the form's fields laid over it as they stand: a customer only a label shows is printed, and
// a switch turned on prints as the paper's yes.
TEST(StepPerformer, MakeDocumentOfTheRecordOnThisScreenPrintsItsRowWithTheFormOverIt)
{
    Performing p;
    // Bob's stored row has amount 12 and paid no, both different from what the form will hold.
    p.project->schema.tables.append(
        table(u"Bookings"_qs, {column(u"Customer"_qs), column(u"Amount"_qs), column(u"Paid"_qs, ColumnType::boolean)},
              {{u"Ann Lee"_qs, u"30"_qs, u"no"_qs}, {u"Bob Ray"_qs, u"12"_qs, u"no"_qs}}));
    auto paper = std::make_shared<KelvasterPaper>(u"Receipt"_qs, u"Bookings"_qs, PaperLook::modern);
    paper->blocks = {paragraph({literal(u"For "_qs), chip(u"Customer"_qs), literal(u" amount "_qs), chip(u"Amount"_qs),
                                literal(u" paid "_qs), chip(u"Paid"_qs), literal(u" end"_qs)})};
    p.project->papers.append(paper);
    // Named as a person leaves them: nothing in their names calls a column.
    auto customer = std::make_shared<KLabel>(u"Label1"_qs, QString());
    // The caption Amount ties the field to its column, as the caption Paid does for the switch
    // below.
    auto amount = p.addField(u"TextFieldAmount"_qs, u"Amount"_qs);
    auto paid = std::make_shared<KSwitch>(u"Switch1"_qs, u"Paid"_qs);
    p.screen->scrollForm->append(customer);
    p.screen->scrollForm->append(paid);
    auto viewer = std::make_shared<KDocument>(u"Viewer"_qs);
    p.screen->scrollForm->append(viewer);
    p.start(p.screen);
    // Filled from Bob's row; his amount typed anew and Paid turned on, not saved yet.
    p.runtime->setEditingRecord(
        {{p.screen->id,
          PreviewRuntime::EditedRecord{u"Bookings"_qs, {{u"Customer"_qs, u"Bob Ray"_qs}, {u"Amount"_qs, u"12"_qs},
                                                        {u"Paid"_qs, u"no"_qs}}}}});
    // The label shows the customer on the screen but is not a field of the form.
    p.runtime->setTextValue(u"Bob Ray"_qs, *customer);
    p.runtime->setTextValue(u"14"_qs, *amount);
    p.runtime->setBoolValue(true, *paid);

    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    qputenv("TMPDIR", temporary.path().toUtf8());
    auto print = ActionRule::make(ActionVerb::makeDocument);
    print->targetObjectID = viewer->id;
    print->paperName = paper->name;
    print->option = u"The record on this screen"_qs;
    EXPECT_TRUE(p.perform(print));
    const auto tried = AppDataFolders::triedPapersFolder();
    // The step has ended and the folder is known, so the variable is no longer needed, and a
    // failing check below cannot leave it set.
    qunsetenv("TMPDIR");
    ASSERT_TRUE(tried);
    QFile file(QDir(*tried).filePath(p.runtime->stepResults().value(print->id)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << p.runtime->notice().value_or(QString()).toStdString();
    const QString text = pdfText(file.readAll()).simplified();
    // Bob Ray comes from the row, 14 from the field instead of the stored 12, and the tick from
    // the switch instead of the stored no.
    EXPECT_TRUE(text.contains(u"For Bob Ray amount 14 paid \u2713 end"_qs)) << text.toStdString();
}

// A button's "Make a PDF" of a report over every row: one list of the rows, each once, its pages
// numbered as one document, not a copy of the whole list per row each saying "Page 1 of 1".
TEST(StepPerformer, MakeDocumentOfAReportListsTheRowsOnceInOneNumberedDocument)
{
    Performing p;
    QList<QStringList> rows;
    for (int i = 1; i <= 3; ++i)
        rows.append({u"Client %1"_qs.arg(i)});
    p.project->schema.tables.append(table(u"Clients"_qs, {column(u"Name"_qs)}, rows));
    auto paper = std::make_shared<KelvasterPaper>(u"Clients"_qs, u"Clients"_qs, PaperLook::modern);
    // This block repeats its children for each row of its table by itself. The paper is bound to
    // the same table, so painting it once per row as well would list three clients three times.
    auto list = block(PaperBlockKind::repeatRows);
    list->table = u"Clients"_qs;
    list->children = {paragraph({chip(u"Name"_qs)})};
    paper->blocks = {heading(u"Every client"_qs), list};
    p.project->papers.append(paper);
    auto label = std::make_shared<KDocument>(u"Viewer"_qs);
    p.screen->scrollForm->append(label);
    p.start(p.screen);

    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    qputenv("TMPDIR", temporary.path().toUtf8());
    auto print = ActionRule::make(ActionVerb::makeDocument);
    print->targetObjectID = label->id;
    print->paperName = paper->name;
    // The scope covers the whole table, although the report is painted once.
    print->option = rawText(PaperScope::wholeTable);
    EXPECT_TRUE(p.perform(print));
    const auto tried = AppDataFolders::triedPapersFolder();
    qunsetenv("TMPDIR");
    ASSERT_TRUE(tried);
    QFile file(QDir(*tried).filePath(p.runtime->stepResults().value(print->id)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << p.runtime->notice().value_or(QString()).toStdString();
    const QByteArray pdf = file.readAll();
    // One page in all; a copy of the report for each row would make three.
    EXPECT_EQ(pdfPageCount(pdf), 1);
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(u"Every client"_qs), 1) << text.toStdString();
    // The page number counts within the whole document, so it too stands there once.
    EXPECT_EQ(text.count(u"Page 1 of 1"_qs), 1) << text.toStdString();
    // The numbers have one digit, so no name is part of another, and the count heeds case, so the
    // heading's small client is not counted.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(text.count(u"Client %1"_qs.arg(i)), 1) << i << "\n" << text.toStdString();
}
