/*
 * Drives the form for a step's gaps through its real widgets and checks what the step in the
 * project's store then holds. One test runs through the whole verb catalogue: it fills the
 * labelled rows with fillGap, compares the rows with what VerbSlots reports, and then undoes the
 * fills against JSON snapshots. The other tests pin down rows that change with the chosen target
 * or option, menus that follow deletions, and typing that keeps its focus. View and store of a
 * GapsEditorFixture work on the same step, so an edit in a widget is read back through step().
 * Where edits are to be undone one by one, tick() is called between them.
 */
#include "designer/steps/GapsEditorSupport.h"

#include "core/authoring/StepSentence.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/steps/ConditionEditor.h"

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Serves as the measure of equality for undo: the comparison covers everything encode() writes,
// not only the field that a gap has touched.
QByteArray stepJson(const ActionRulePtr& step)
{
    return QJsonDocument(step->encode()).toJson(QJsonDocument::Compact);
}

// Works by key events, so QLineEdit emits textEdited, which a plain setText would not do.
// Selecting all and pressing Backspace first makes the text replace the old one: "5" typed over
// "12" leaves "5", not "125". On an empty edit the Backspace changes nothing.
void typeInto(QLineEdit* edit, const QString& text, bool pressReturn = false)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    if (pressReturn) QTest::keyClick(edit, Qt::Key_Return);
}

// Gives the field itself if it is a T, otherwise the first T below it, so a test need not know
// whether a row holds its widget bare or in a container. A null field gives null.
template <class T> T* gapsFind(QWidget* field)
{
    if (auto* self = qobject_cast<T*>(field)) return self;
    return field ? field->findChild<T*>() : nullptr;
}

// The field must be one that idField knows, since its result is dereferenced unchecked. An unset
// id comes back as nullopt, which equals no QUuid, not even a null one.
std::optional<QUuid> idOf(const ActionRulePtr& step, StepField field)
{
    return *step->idField(field);
}

// A column slot may write to stringValue or to one of the optional texts; this brings both to one
// type for the comparison. An empty stringValue comes back as an empty string, not as nullopt.
std::optional<QString> textOf(const ActionRulePtr& step, StepField field)
{
    if (field == StepField::stringValue) return step->stringValue;
    return *step->optionalTextField(field);
}

// Fills the row of the slot through its widget as a person does; checks what the step holds then.
void fillGap(GapsEditorFixture& f, const VerbSlot& slot, QWidget* field)
{
    // Of several fields that a slot writes, only the first is checked; a slot that names none is
    // checked against id.
    const StepField writes = slot.writes.empty() ? StepField::id : slot.writes.front();
    // Goes with each failure message, because one test passes through many verbs and slots and a
    // bare line would not tell which of them failed.
    const std::string where = rawText(f.step()->verb).toStdString() + " " + slot.labelText().toStdString();
    // Returns the key of the chosen entry, which the caller compares with the step. The failure is
    // added by hand and followed by a return, because the ASSERT macros can only leave functions
    // that return void.
    auto chooseLast = [&](InspectorMenu* menu) {
        EXPECT_TRUE(menu) << where;
        if (!menu || menu->items().isEmpty()) {
            ADD_FAILURE() << where << ": the menu offers nothing";
            return QString();
        }
        menu->choose(menu->items().size() - 1);
        return menu->items().last().key;
    };
    // Finds the entry by its visible title, so the fixture's project has to hold something of that
    // name, such as the column Price or the area Kitchen.
    auto chooseTitled = [&](const QString& title) {
        auto* menu = gapsFind<InspectorMenu>(field);
        EXPECT_TRUE(GapsEditorFixture::choose(menu, title)) << where << ": " << title.toStdString();
    };
    // Each fill goes through the widget, while the check reads the step from the store afresh.
    // Without a default case a compiler can warn when a new GapField value is not handled here.
    switch (slot.gap) {
    case GapField::controlPicker:
    case GapField::screenPicker: {
        // In these two menus the key is the id written as text, so it is parsed before it is
        // compared with the id field of the slot.
        const QString key = chooseLast(gapsFind<InspectorMenu>(field));
        EXPECT_EQ(idOf(f.step(), writes), QUuid::fromString(key)) << where;
        break;
    }
    case GapField::valueSourceGap:
        typeInto(gapsFind<InspectorTextField>(field)->edit(), u"Typed"_qs);
        EXPECT_EQ(f.step()->stringValue, u"Typed"_qs) << where;
        break;
    case GapField::choiceSwitch:
        // Segments count from 0, so this takes the second one, which stands for false.
        gapsFind<SegmentedPicker>(field)->choose(1);
        EXPECT_FALSE(f.step()->boolValue) << where;
        break;
    case GapField::numberField:
    case GapField::radiusRow:
        // Return is pressed here so that the number is entered before the check; the text gaps are
        // checked straight after the last keystroke.
        typeInto(gapsFind<InspectorNumberField>(field)->edit(), u"5"_qs, true);
        EXPECT_EQ(f.step()->numberValue, 5) << where;
        break;
    case GapField::pickerOptionPicker:
        chooseTitled(u"Large"_qs);
        EXPECT_EQ(f.step()->stringValue, u"Large"_qs) << where;
        break;
    case GapField::settingPicker:
        chooseTitled(u"units"_qs);
        EXPECT_EQ(f.step()->targetPreference, u"units"_qs) << where;
        break;
    case GapField::variablePicker:
        chooseTitled(u"total"_qs);
        EXPECT_EQ(f.step()->columnName, u"total"_qs) << where;
        break;
    case GapField::areaPicker:
        chooseTitled(u"Kitchen"_qs);
        EXPECT_EQ(f.step()->areaID, f.store->project()->areas.first()->id) << where;
        break;
    case GapField::soundPicker:
        chooseTitled(u"Tink"_qs);
        EXPECT_EQ(f.step()->stringValue, u"Tink"_qs) << where;
        break;
    case GapField::tableGap:
        chooseTitled(u"Orders"_qs);
        EXPECT_EQ(f.step()->targetTable, u"Orders"_qs) << where;
        break;
    case GapField::columnPicker:
    case GapField::likenessColumnPicker:
        chooseTitled(u"Price"_qs);
        // Which text field holds the column depends on the slot, so it is read through writes
        // rather than from one fixed member.
        EXPECT_EQ(textOf(f.step(), writes), u"Price"_qs) << where;
        break;
    case GapField::formulaGap:
        typeInto(gapsFind<InspectorTextField>(field)->edit(), u"2 + 3"_qs);
        EXPECT_EQ(f.step()->stringValue, u"2 + 3"_qs) << where;
        break;
    case GapField::casesGap:
        // One click adds one arm as a child step. The count is exactly 1 because the catalogue
        // test visits a row once in each fresh fixture.
        QTest::mouseClick(gapsFind<ChromeButton>(field), Qt::LeftButton);
        EXPECT_EQ(f.step()->thenSteps.size(), 1) << where;
        break;
    case GapField::caseValueField:
        typeInto(gapsFind<InspectorTextField>(field)->edit(), u"Large"_qs);
        EXPECT_EQ(f.step()->stringValue, u"Large"_qs) << where;
        break;
    case GapField::optionPicker:
    case GapField::paperScopePicker: {
        const QString key = chooseLast(gapsFind<InspectorMenu>(field));
        // Here the key itself is the stored value, so it is compared as text without parsing.
        EXPECT_EQ(f.step()->option, key) << where;
        break;
    }
    case GapField::paperPicker:
        chooseTitled(u"Invoice"_qs);
        EXPECT_EQ(f.step()->paperName, u"Invoice"_qs) << where;
        break;
    case GapField::addressField:
    case GapField::placeField:
        // The pair of numbers has to arrive in place exactly as typed, comma and space included.
        typeInto(gapsFind<InspectorTextField>(field)->edit(), u"48.13, 11.57"_qs);
        EXPECT_EQ(f.step()->place, u"48.13, 11.57"_qs) << where;
        break;
    case GapField::moduleCallEditor:
    // No edit is made for these two. The catalogue test calls fillGap only for slots with a label
    // and expects one undo for each call.
    case GapField::paperNotes:
        break;
    }
}

} // namespace

// Every verb of the catalogue: its gap form on the shop screen, every gap filled through its
// widget, each fill stored and told by the sentence, and undo bringing back each state in turn.
TEST(StepGapsViewTest, EveryVerbsGapsAreFilledThroughTheirWidgetsAndUndoneOneByOne)
{
    // A fresh fixture for each verb keeps its fills and its undo history apart from those of the
    // verb before.
    for (const ActionVerb verb : allCases<ActionVerb>()) {
        SCOPED_TRACE(rawText(verb).toStdString());
        GapsEditorFixture f(verb);
        // Holds the keys of rows already visited, while before[i] holds the step as it was just
        // ahead of fill i.
        QSet<QString> filled;
        QList<QByteArray> before;
        const QString emptySentence = StepSentence(*f.store->project(), *f.screen).sentence(*f.step());
        // A fill can add, remove or rename rows, so the slots are read anew in each round and only
        // one gap is filled. The loop normally ends at the break. The limit of 12 stops a form
        // that keeps producing rows: eleven fills still leave a round for the last label check.
        for (int round = 0; round < 12; ++round) {
            const QList<VerbSlot> shownSlots = VerbSlots::shown(*f.step(), *f.store->project());
            QStringList shownLabels;
            QHash<QString, int> seen;
            std::optional<std::pair<VerbSlot, QString>> next;
            for (const VerbSlot& slot : shownSlots) {
                // A slot without a label has no entry in rowLabels(), so counting it would upset
                // the comparison below.
                if (slot.label.empty()) continue;
                shownLabels.append(slot.labelText());
                // Labels can repeat within a verb, so a running number is added: two rows named
                // "Text" become "Text#0" and "Text#1". Rows already filled are counted too, which
                // keeps the numbers of the later ones steady.
                const QString key = slot.labelText() + u'#' + QString::number(seen[slot.labelText()]++);
                // The first unfilled row is taken, but the loop runs on, since shownLabels must be
                // complete for the check that follows.
                if (!next && !filled.contains(key)) next = std::pair{slot, key};
            }
            // Compares content and order, before each fill and once more when nothing is left to
            // fill.
            ASSERT_EQ(f.view->rowLabels(), shownLabels);
            if (!next) break;
            filled.insert(next->second);
            // Has to come before the edit, so that the fill becomes an undo step of its own and
            // does not join the previous one.
            f.tick();
            before.append(stepJson(f.step()));
            // Takes the part after the first '#', so "Where#1" gives 1. This relies on labels that
            // contain no '#' themselves.
            const int occurrence = next->second.section(u'#', 1).toInt();
            fillGap(f, next->first, f.view->field(next->first.labelText(), occurrence));
        }
        // Looks at all slots of the verb, not only those shown now. Only whether the pointer is
        // null matters; the slot behind it is never read.
        const VerbSlot* any = nullptr;
        for (const VerbSlot& slot : VerbSlots::of(verb))
            if (!slot.label.empty()) any = &slot;
        if (!any) {
            EXPECT_TRUE(f.view->rows().isEmpty());
            // A verb without labelled gaps shows no rows, but its condition can still be set.
            EXPECT_TRUE(f.view->conditionEditor()->onlyIfButton()->isVisibleTo(f.view));
            continue;
        }
        EXPECT_FALSE(filled.isEmpty());
        EXPECT_NE(StepSentence(*f.store->project(), *f.screen).sentence(*f.step()), emptySentence);
        // Runs backwards because undo does: after three fills the first undo must give before[2],
        // the next before[1] and the last before[0].
        for (qsizetype i = before.size() - 1; i >= 0; --i) {
            f.store->undo();
            ASSERT_TRUE(f.step());
            EXPECT_EQ(stepJson(f.step()), before[i]) << "undo " << i;
        }
    }
}

TEST(StepGapsViewTest, RowsFollowTheTargetsClassAndTheOption)
{
    GapsEditorFixture f(ActionVerb::setValue);
    EXPECT_EQ(f.view->rowLabels(), (QStringList{u"Control"_qs, u"Value"_qs}));
    // With no control chosen yet, the value is offered as a choice between segments; the target's
    // class decides the widget from then on.
    EXPECT_TRUE(gapsFind<SegmentedPicker>(f.view->field(u"Value"_qs)));
    auto* control = gapsFind<InspectorMenu>(f.view->field(u"Control"_qs));
    EXPECT_EQ(GapsEditorFixture::titles(control),
              (QStringList{u"Switch  \u00B7  Switch"_qs, u"Slider  \u00B7  Slider"_qs,
                           u"DatePicker  \u00B7  DatePicker"_qs, u"Picker  \u00B7  Picker"_qs}));
    EXPECT_EQ(control->shownText(), u"Choose a control"_qs);
    GapsEditorFixture::choose(control, u"Slider  \u00B7  Slider"_qs);
    EXPECT_TRUE(gapsFind<InspectorNumberField>(f.view->field(u"Value"_qs)));
    // The menu is looked up again instead of using the earlier pointer, as choosing a target can
    // change the rows.
    GapsEditorFixture::choose(gapsFind<InspectorMenu>(f.view->field(u"Control"_qs)), u"DatePicker  \u00B7  DatePicker"_qs);
    EXPECT_EQ(f.view->rowLabels(), (QStringList{u"Control"_qs, u"Date"_qs}));
    EXPECT_EQ(f.view->rows().first()->shownLabel(), u"CONTROL"_qs);

    GapsEditorFixture map(ActionVerb::centerMap);
    EXPECT_EQ(map.view->rowLabels(), (QStringList{u"Map"_qs, u"On"_qs}));
    auto* on = gapsFind<InspectorMenu>(map.view->field(u"On"_qs));
    EXPECT_EQ(on->shownText(), u"Selected row"_qs);
    // "Selected row" is only what the menu shows by default; the step stores no option until one
    // is chosen.
    EXPECT_FALSE(map.step()->option);
    GapsEditorFixture::choose(on, u"A place"_qs);
    EXPECT_EQ(map.view->rowLabels(), (QStringList{u"Map"_qs, u"On"_qs, u"Place"_qs}));
    typeInto(gapsFind<InspectorTextField>(map.view->field(u"Place"_qs))->edit(), u"Ottobrunn"_qs);
    GapsEditorFixture::choose(gapsFind<InspectorMenu>(map.view->field(u"On"_qs)), u"All pins"_qs);
    EXPECT_EQ(map.view->rowLabels(), (QStringList{u"Map"_qs, u"On"_qs}));
    // Leaving "A place" hides the Place row but keeps its text in the step, so choosing that
    // option again need not start from nothing.
    EXPECT_EQ(map.step()->place, u"Ottobrunn"_qs);
}

TEST(StepGapsViewTest, TypingIntoAGapKeepsTheFieldAndItsFocusAndMarksEachKeystroke)
{
    GapsEditorFixture f(ActionVerb::showAlert);
    auto* field = gapsFind<InspectorTextField>(f.view->field(u"Text"_qs));
    field->edit()->setFocus();
    const qint64 revision = f.store->revision();
    QTest::keyClicks(field->edit(), u"Hello"_qs);
    // Each of the five letters is stored at once and raises the revision by one. With no tick()
    // between them they still form one undo step, so the single undo below removes the whole word.
    EXPECT_EQ(f.store->revision(), revision + 5);
    // Compares pointers: the edit must not be rebuilt while someone types, or focus and caret
    // would be lost after the first letter.
    EXPECT_EQ(gapsFind<InspectorTextField>(f.view->field(u"Text"_qs)), field);
    EXPECT_TRUE(field->edit()->hasFocus());
    EXPECT_EQ(f.step()->stringValue, u"Hello"_qs);
    EXPECT_TRUE(f.store->hasUnsavedChanges());
    f.store->undo();
    EXPECT_EQ(f.step()->stringValue, QString());
    // The widget has to follow the undo as well, not just the stored step.
    EXPECT_EQ(field->text(), QString());
}

TEST(StepGapsViewTest, PickersFollowTheProjectAndShowWhatIsMissing)
{
    GapsEditorFixture f(ActionVerb::setText);
    auto* control = gapsFind<InspectorMenu>(f.view->field(u"Control"_qs));
    EXPECT_EQ(GapsEditorFixture::titles(control),
              (QStringList{u"Label  \u00B7  Label"_qs, u"TextField  \u00B7  TextField"_qs,
                           u"TextArea  \u00B7  TextArea"_qs}));
    GapsEditorFixture::choose(control, u"TextArea  \u00B7  TextArea"_qs);
    const QUuid area = f.named(u"TextArea"_qs)->id;
    EXPECT_EQ(f.step()->targetObjectID, area);
    EXPECT_EQ(control->shownText(), u"TextArea  \u00B7  TextArea"_qs);

    // The text area is deleted elsewhere: it leaves the menu, and the gap says a control is wanted.
    f.tick();
    f.store->select(f.named(u"TextArea"_qs));
    f.store->deleteSelection();
    // The same menu pointer is used after the deletion, so the menu must refresh its items in
    // place.
    EXPECT_EQ(GapsEditorFixture::titles(control),
              (QStringList{u"Label  \u00B7  Label"_qs, u"TextField  \u00B7  TextField"_qs}));
    EXPECT_EQ(control->shownText(), u"Choose a control"_qs);

    GapsEditorFixture timer(ActionVerb::takePhoto);
    auto* camera = gapsFind<InspectorMenu>(timer.view->field(u"Camera"_qs));
    // Only a control of the class that takePhoto works with is offered, although the other tests
    // show more controls on this screen.
    EXPECT_EQ(GapsEditorFixture::titles(camera), QStringList{u"Camera  \u00B7  Camera"_qs});

    GapsEditorFixture open(ActionVerb::openScreen);
    auto* screens = gapsFind<InspectorMenu>(open.view->field(u"Screen"_qs));
    EXPECT_EQ(GapsEditorFixture::titles(screens), (QStringList{u"Orders"_qs, u"Detail"_qs}));
    EXPECT_EQ(screens->shownText(), u"Choose a screen"_qs);
    GapsEditorFixture::choose(screens, u"Detail"_qs);
    open.tick();
    // Deletes the very screen the step points to, so both the list and the shown choice have to
    // change.
    open.store->deleteScreen(open.detail);
    EXPECT_EQ(GapsEditorFixture::titles(screens), QStringList{u"Orders"_qs});
    EXPECT_EQ(screens->shownText(), u"Choose a screen"_qs);
}

TEST(StepGapsViewTest, TableColumnAndCasesGaps)
{
    GapsEditorFixture f(ActionVerb::lookupValue);
    EXPECT_EQ(f.view->rowLabels(),
              (QStringList{u"Into"_qs, u"Table"_qs, u"Where"_qs, u"Equals"_qs, u"Take"_qs}));
    auto* where = gapsFind<InspectorMenu>(f.view->field(u"Where"_qs));
    EXPECT_TRUE(where->items().isEmpty());
    // The columns depend on the table, so the menu stays empty and says what has to be chosen
    // first.
    EXPECT_EQ(where->shownText(), u"Choose a table first"_qs);
    EXPECT_EQ(gapsFind<InspectorMenu>(f.view->field(u"Table"_qs))->shownText(), u"Choose a table"_qs);
    const qint64 revision = f.store->revision();
    QTest::mouseClick(gapsFind<ChromeButton>(f.view->field(u"Table"_qs)), Qt::LeftButton);
    EXPECT_TRUE(f.store->wantsDataWindow());
    // Asking for the data window is no change to the project, so the revision must stay as it was.
    EXPECT_EQ(f.store->revision(), revision);
    GapsEditorFixture::choose(gapsFind<InspectorMenu>(f.view->field(u"Table"_qs)), u"Orders"_qs);
    // The column menu found before the table was chosen is filled in place.
    EXPECT_EQ(GapsEditorFixture::titles(where), (QStringList{u"Name"_qs, u"Price"_qs}));
    EXPECT_EQ(where->shownText(), u"Choose a column"_qs);

    GapsEditorFixture choose(ActionVerb::choose);
    auto* count = choose.view->field(u"Cases"_qs)->findChild<QLabel*>(u"caseCount"_qs);
    EXPECT_EQ(count->text(), u"none yet"_qs);
    auto* add = gapsFind<ChromeButton>(choose.view->field(u"Cases"_qs));
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(count->text(), u"1 arm"_qs);
    // Separates the two clicks in the history; the undo below then takes away the second arm only
    // and leaves "1 arm".
    choose.tick();
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(count->text(), u"2 arms"_qs);
    ASSERT_EQ(choose.step()->thenSteps.size(), 2);
    EXPECT_EQ(choose.step()->thenSteps.last()->verb, ActionVerb::whenValue);
    choose.store->undo();
    EXPECT_EQ(count->text(), u"1 arm"_qs);

    // An arm shows its own one gap.
    const ActionRulePtr arm = choose.step()->thenSteps.first();
    // An arm is a step in its own right, so the view can be turned to it by its id under the same
    // owner.
    choose.view->showStep(choose.owner, arm->id);
    EXPECT_EQ(choose.view->rowLabels(), QStringList{u"When it is"_qs});
    EXPECT_EQ(gapsFind<InspectorTextField>(choose.view->field(u"When it is"_qs))->edit()->placeholderText(),
              u"anything else"_qs);
}

TEST(StepGapsViewTest, PaperStepShowsItsScopeAndCaptionsOnceAPaperIsChosen)
{
    GapsEditorFixture f(ActionVerb::makeDocument);
    EXPECT_EQ(f.view->rowLabels(), (QStringList{u"Sheet"_qs, u"Of"_qs, u"Into"_qs}));
    EXPECT_EQ(gapsFind<InspectorMenu>(f.view->field(u"Of"_qs))->shownText(), u"This screen"_qs);
    GapsEditorFixture::choose(gapsFind<InspectorMenu>(f.view->field(u"Sheet"_qs)), u"Invoice"_qs);
    // Choosing a paper replaces "Of" by "Over", with the scopes that suit a paper.
    EXPECT_EQ(f.view->rowLabels(), (QStringList{u"Sheet"_qs, u"Over"_qs, u"Into"_qs}));
    auto* over = gapsFind<InspectorMenu>(f.view->field(u"Over"_qs));
    EXPECT_EQ(GapsEditorFixture::titles(over),
              (QStringList{u"The record on this screen"_qs, u"The rows the list has found"_qs,
                           u"Every row in the table"_qs}));
    ASSERT_EQ(f.view->notes().size(), 1);
    EXPECT_EQ(f.view->notes().first()->text(), u"One sheet, over the record in front of you"_qs);
    GapsEditorFixture::choose(over, u"Every row in the table"_qs);
    // The note is derived from the scope and has to change together with it.
    EXPECT_EQ(f.view->notes().first()->text(), u"One sheet per row, over the whole table"_qs);
}
