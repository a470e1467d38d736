/*
 * Checks the texts and choices offered while a step or a condition is being filled in: which
 * controls fit a gap, the hint under a formula, the values that can be wired in, the titles of
 * options, and when typed input is refused. The ConditionRules tests cover the subject, test and
 * column of a condition in the same way. Most tests build a GapProject with just the controls they
 * need, hand its screen or project to the rules and compare the resulting texts, so the order of
 * the results is checked as well.
 */
#include "core/authoring/ConditionRules.h"
#include "core/authoring/GapRules.h"
#include "core/authoring/VerbTexts.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KApp.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

// One screen "Orders" with the named controls on its form, a table Orders (Name, Price) and two
// variables of the app and one of the screen.
struct GapProject
{
    KelvasterProjectPtr project;
    KScreenPtr screen;

    // Appends the controls to the form in the given order, and the lists the tests expect follow
    // that order. Table and variables are added after the project is made, directly on its
    // members.
    explicit GapProject(const QList<std::pair<ObjectKind, QString>>& controls)
    {
        KelvasterProject::Parts parts;
        screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
        for (const auto& [kind, name] : controls)
            screen->scrollForm->append(KelvasterObjectFactory::makeNew(kind, name));
        parts.screens << screen;
        parts.startScreenID = screen->id;
        project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
        DatabaseTable table;
        table.name = u"Orders"_qs;
        table.columns = {DatabaseColumn{.name = u"Name"_qs}, DatabaseColumn{.name = u"Price"_qs}};
        project->schema.tables << table;
        ProjectVariable total{.name = u"total"_qs, .type = ColumnType::decimal};
        ProjectVariable onScreen{.name = u"draft"_qs, .scope = ProjectVariable::Scope::screen(screen->id)};
        // The scopes of other and inner are random ids that match no screen or module here, so
        // neither variable may turn up among the choices.
        ProjectVariable elsewhere{.name = u"other"_qs, .scope = ProjectVariable::Scope::screen(QUuid::createUuid())};
        ProjectVariable inModule{.name = u"inner"_qs, .scope = ProjectVariable::Scope::module(QUuid::createUuid())};
        // The screen's draft is put before the app's total on purpose for the tests: they expect
        // total first, which shows that the rules order by scope and not by position in this list.
        project->variables = {onScreen, total, elsewhere, inModule};
    }

    KelvasterObjectPtr named(const QString& name) const { return screen->object(name); }
};

// Keeps order and duplicates, so a comparison also notices a control offered twice or in the wrong
// place.
QStringList names(const QList<KelvasterObjectPtr>& objects)
{
    QStringList out;
    for (const auto& object : objects) out.append(object->name);
    return out;
}

} // namespace

TEST(GapRulesTest, ControlGapsOfferOnlyTheKindsTheyAccept)
{
    // One control for each kind of answer: a label that can only show text, a text area that can
    // also be typed into, a button, and a timer.
    GapProject g({{ObjectKind::label, u"Title"_qs},
                  {ObjectKind::textArea, u"Notes"_qs},
                  {ObjectKind::button, u"Save"_qs},
                  {ObjectKind::timer, u"Clock"_qs}});
    // The same four controls give a different list for each verb. Dictation takes the text area
    // but not the label, adding up takes the label but not the text area, visibility leaves out
    // the timer, and a photo finds nothing to go into.
    const struct
    {
        ActionVerb verb;
        QStringList offered;
    } cases[] = {{ActionVerb::setText, {u"Title"_qs, u"Notes"_qs}},
                 {ActionVerb::dictate, {u"Notes"_qs}},
                 {ActionVerb::addUp, {u"Title"_qs}},
                 {ActionVerb::setVisible, {u"Title"_qs, u"Notes"_qs, u"Save"_qs}},
                 {ActionVerb::startTimer, {u"Clock"_qs}},
                 {ActionVerb::takePhoto, {}}};
    for (const auto& c : cases) {
        const VerbSlot* slot = VerbSlots::find(c.verb, StepField::targetObjectID);
        // find hands back a pointer that is dereferenced on the next line, so the test has to stop
        // here when the verb has no such slot.
        ASSERT_TRUE(slot) << rawText(c.verb).toStdString();
        EXPECT_EQ(names(GapRules::offeredControls(*slot, g.screen)), c.offered) << rawText(c.verb).toStdString();
    }
    EXPECT_EQ(GapRules::controlPlaceholder(false), u"Nothing matching on this screen"_qs);
    // A PDF is shown by a Document: without one the gap says so rather than offering a label alone.
    const auto pdf = ActionRule::make(ActionVerb::makeDocument);
    const VerbSlot* into = VerbSlots::find(ActionVerb::makeDocument, StepField::targetObjectID);
    ASSERT_TRUE(into);
    const auto pdfOffered = GapRules::offeredControls(*into, g.screen);
    EXPECT_EQ(names(pdfOffered), QStringList{u"Title"_qs}) << "a label takes only the file's name";
    EXPECT_EQ(GapRules::controlNeed(*into, *pdf, pdfOffered),
              u"Add a Document to show the PDF (a field or label takes its file name)"_qs);
    // The same slot and the same offered controls with a setText step ask for nothing: the need
    // comes from the step's verb.
    EXPECT_EQ(GapRules::controlNeed(*into, *ActionRule::make(ActionVerb::setText), pdfOffered), std::nullopt);
    const auto fields = GapRules::formFields(g.screen);
    EXPECT_EQ(GapRules::objectLabel(g.named(u"Notes"_qs)->id, fields), u"Notes  \u00B7  TextArea"_qs);
    // An id that is not among the fields, as after a control was deleted, reads as a dash; the
    // screen title below does the same.
    EXPECT_EQ(GapRules::objectLabel(QUuid::createUuid(), fields), u"\u2014"_qs);
    EXPECT_EQ(GapRules::screenTitle(*g.project, g.screen->id), u"Orders"_qs);
    EXPECT_EQ(GapRules::screenTitle(*g.project, QUuid::createUuid()), u"\u2014"_qs);
}

TEST(GapRulesTest, FormulaHintHelpsExplainsAndNamesTheFirstMissingName)
{
    // Seven controls, of which the hint lists six: the switch Paid is the one left out.
    GapProject g({{ObjectKind::textField, u"Qty"_qs},
                  {ObjectKind::slider, u"Rate"_qs},
                  {ObjectKind::switchControl, u"Paid"_qs},
                  {ObjectKind::label, u"A"_qs},
                  {ObjectKind::label, u"B"_qs},
                  {ObjectKind::label, u"C"_qs},
                  {ObjectKind::label, u"D"_qs}});
    // The hint shows the caption Quantity in place of the name Qty. The static cast does not check
    // the type, so the kind given for Qty above must stay textField.
    std::static_pointer_cast<KTextField>(g.named(u"Qty"_qs))->caption = u"Quantity"_qs;
    ActionRule step(ActionVerb::calculate);
    // The step has no formula text yet, which brings up the general help and is not an error.
    const FormulaHint help = GapRules::formulaHint(step, g.screen);
    EXPECT_EQ(help.text,
              u"Field names, + \u2212 \u00D7 \u00F7 ( ) and round(x, 2). Here: Quantity, Rate, A, B, C, D"_qs);
    EXPECT_FALSE(help.isError);
    // Without a screen the help stays the same but ends after "Here: ", with no names.
    EXPECT_EQ(GapRules::formulaHint(step, nullptr).text,
              u"Field names, + \u2212 \u00D7 \u00F7 ( ) and round(x, 2). Here: "_qs);

    // Blanks count as a formula that was typed and is empty, so this is an error, unlike the
    // untouched step above.
    step.stringValue = u"   "_qs;
    EXPECT_EQ(GapRules::formulaHint(step, g.screen).text, u"The formula is empty."_qs);
    EXPECT_TRUE(GapRules::formulaHint(step, g.screen).isError);
    // Total and Tax are both unknown and only the first is named. The project does have a variable
    // called total, but the hint is given just the screen and does not find it there.
    step.stringValue = u"Total * Tax + Quantity"_qs;
    const FormulaHint missing = GapRules::formulaHint(step, g.screen);
    EXPECT_EQ(missing.text, u"Nothing on this screen is called \u201CTotal\u201D."_qs);
    EXPECT_TRUE(missing.isError);
    // An unclosed bracket is an error, while a formula that adds up still gets some text, only not
    // marked as an error.
    step.stringValue = u"(2 + 3"_qs;
    EXPECT_TRUE(GapRules::formulaHint(step, g.screen).isError);
    step.stringValue = u"2 + 3"_qs;
    EXPECT_FALSE(GapRules::formulaHint(step, g.screen).isError);
    EXPECT_FALSE(GapRules::formulaHint(step, g.screen).text.isEmpty());
}

TEST(GapRulesTest, WiredValuesAreShownInOneLineAndDeletedSourcesAsADash)
{
    GapProject g({{ObjectKind::photoGrid, u"Photos"_qs}, {ObjectKind::slider, u"Quantity"_qs}});
    // The binding is what makes the grid offer cells: Name and Price in the choices below are the
    // columns of the table Orders.
    std::static_pointer_cast<KPhotoGrid>(g.named(u"Photos"_qs))->boundTable = u"Orders"_qs;
    const QUuid photos = g.named(u"Photos"_qs)->id;
    // Four ways to refer to a value: a fact of the event shows just its own name, a cell the
    // object and column, a row count the object with a property, and an object that no longer
    // exists a dash.
    ValueRef fact{.objectID = photos, .eventFact = u"Row"_qs};
    ValueRef cell{.objectID = photos, .property = ValueRef::Property::cell, .column = u"Price"_qs};
    ValueRef count{.objectID = photos, .property = ValueRef::Property::rowCount};
    ValueRef gone{.objectID = QUuid::createUuid()};
    EXPECT_EQ(GapRules::wiredValueText(*g.project, fact), u"Row"_qs);
    EXPECT_EQ(GapRules::wiredValueText(*g.project, cell), u"Photos \u00B7 Price"_qs);
    EXPECT_EQ(GapRules::wiredValueText(*g.project, count), u"Photos.RowCount"_qs);
    EXPECT_EQ(GapRules::wiredValueText(*g.project, gone), u"\u2014"_qs);

    // A handler's steps are offered the app's and the screen's variables, then the screen's
    // controls: a bound grid its selected row's cells, a slider its value.
    const auto choices = GapRules::wireChoices(*g.project, StepOwner::handler(photos, ActionTrigger::rowSelected),
                                               std::nullopt, g.screen);
    // Section, submenu and title are joined with bars so one comparison covers all three; a choice
    // without a submenu shows as two bars in a row.
    QStringList seen;
    for (const WireChoice& choice : choices)
        seen.append(choice.section + u'|' + choice.submenu + u'|' + choice.title);
    // filter keeps the entries that contain the text and leaves their order alone, so the lists
    // below check order too.
    const QStringList screenPart = seen.filter(u"On this screen"_qs);
    EXPECT_EQ(screenPart, (QStringList{u"On this screen|Photos \u00B7 selected row|Name"_qs,
                                       u"On this screen|Photos \u00B7 selected row|Price"_qs,
                                       u"On this screen||Quantity.Value"_qs}));
    // total comes before draft although the project lists them the other way round, and other and
    // inner are missing because their scopes are elsewhere.
    EXPECT_EQ(seen.filter(u"Variables"_qs), (QStringList{u"Variables||total"_qs, u"Variables||draft"_qs}));
    // The steps belong to a handler and not to a module, so there are no inputs to offer.
    EXPECT_TRUE(seen.filter(u"Module Inputs"_qs).isEmpty());
}

TEST(GapRulesTest, PaperScopeTitlesNotesAndCases)
{
    ActionRule step(ActionVerb::makeDocument);
    // A step without an option and one with an unknown option both fall back to the record on the
    // screen. The second case shows that the stored option and the title shown for it can differ.
    const struct
    {
        std::optional<QString> option;
        QString title;
        QString note;
    } cases[] = {
        {std::nullopt, u"The record on this screen"_qs, u"One sheet, over the record in front of you"_qs},
        {u"The rows the list shows"_qs, u"The rows the list has found"_qs,
         u"One sheet per row, over what the search left"_qs},
        {u"Every row in the table"_qs, u"Every row in the table"_qs, u"One sheet per row, over the whole table"_qs},
        {u"Something old"_qs, u"The record on this screen"_qs, u"One sheet, over the record in front of you"_qs},
    };
    for (const auto& c : cases) {
        step.option = c.option;
        EXPECT_EQ(GapRules::paperScopeTitle(step), c.title);
        EXPECT_EQ(GapRules::paperScopeNote(step), c.note);
    }
    EXPECT_EQ(GapRules::paperScopes(false), QStringList{u"Every row in the table"_qs});

    ActionRule choose(ActionVerb::choose);
    EXPECT_EQ(GapRules::casesText(choose), u"none yet"_qs);
    choose.thenSteps << ActionRule::make(ActionVerb::whenValue);
    EXPECT_EQ(GapRules::casesText(choose), u"1 arm"_qs);
    // Three steps are now in the choose, but only the two whenValue steps count as arms; the alert
    // between them does not.
    choose.thenSteps << ActionRule::make(ActionVerb::showAlert) << ActionRule::make(ActionVerb::whenValue);
    EXPECT_EQ(GapRules::casesText(choose), u"2 arms"_qs);
}

TEST(GapRulesTest, OptionMenusShowTheirDefaultAndTitles)
{
    ActionRule zoom(ActionVerb::zoomMap);
    EXPECT_EQ(GapRules::optionSelection(zoom, OptionMenu::zoom), u"City"_qs);
    // The default City stands in only for an option that was never set. One that is set but empty
    // is given back as it is.
    zoom.option = QString();
    EXPECT_EQ(GapRules::optionSelection(zoom, OptionMenu::zoom), QString());
    EXPECT_EQ(GapRules::optionTitle(OptionMenu::languages, u"de"_qs), u"German"_qs);
    EXPECT_EQ(GapRules::languageName(u"device"_qs), u"The device's language"_qs);
    // A language code without a known name is shown as the code itself.
    EXPECT_EQ(GapRules::languageName(u"xx"_qs), u"xx"_qs);
    EXPECT_EQ(GapRules::modelViewTitle(u"selection"_qs), u"On the selected part"_qs);
    EXPECT_EQ(GapRules::optionTitle(OptionMenu::zoom, u"City"_qs), u"City"_qs);
}

TEST(ConditionRulesTest, SubjectsAreTheFormFieldsThenTheVariablesInSight)
{
    GapProject g({{ObjectKind::label, u"Title"_qs}, {ObjectKind::listBox, u"List"_qs}});
    QStringList titles;
    // Title and symbol are checked together. Form fields carry no symbol, while a variable's
    // symbol tells its scope: app.badge for the app, iphone for the screen.
    for (const ConditionSubject& subject : ConditionRules::subjects(*g.project, g.screen))
        titles.append(subject.title + u'|' + subject.leadingSymbol);
    EXPECT_EQ(titles, (QStringList{u"Title|"_qs, u"List|"_qs, u"total|app.badge"_qs, u"draft|iphone"_qs}));

    // A fresh condition starts on the first field of the form; without a screen it has no subject
    // at all.
    const ActionConditionPtr fresh = ConditionRules::fresh(g.screen);
    EXPECT_EQ(fresh->subjectObjectID, g.named(u"Title"_qs)->id);
    EXPECT_EQ(fresh->test, ActionCondition::Test::isNotEmpty);
    EXPECT_FALSE(ConditionRules::fresh(nullptr)->subjectObjectID);
}

TEST(ConditionRulesTest, ChoosingAVariableDropsRowTestsAndColumnsChoosingAnObjectKeepsThem)
{
    GapProject g({{ObjectKind::listBox, u"List"_qs}, {ObjectKind::listBox, u"Other"_qs}, {ObjectKind::label, u"Title"_qs}});
    std::static_pointer_cast<KListBox>(g.named(u"List"_qs))->boundTable = u"Orders"_qs;
    // The schema has no table called Missing, so the list Other is bound but has no columns to
    // offer.
    std::static_pointer_cast<KListBox>(g.named(u"Other"_qs))->boundTable = u"Missing"_qs;
    ActionCondition condition(g.named(u"List"_qs)->id, ActionCondition::Test::hasSelection, QString(),
                              u"Price"_qs);
    EXPECT_EQ(ConditionRules::columns(*g.project, condition), (QStringList{u"Name"_qs, u"Price"_qs}));
    // An object is offered 11 tests and a variable, further down, 9: the two tests about a
    // selected row make no sense for a variable.
    EXPECT_EQ(ConditionRules::offeredTests(condition).size(), 11);

    // Subjects are chosen by a text key, "object:" followed by the id without braces or
    // "variable:" followed by the name. Moving from one object to another keeps the column Price,
    // even though the new table cannot be found.
    ConditionRules::setSubject(condition, u"object:"_qs + g.named(u"Other"_qs)->id.toString(QUuid::WithoutBraces),
                               *g.project, g.screen);
    EXPECT_EQ(condition.subjectObjectID, g.named(u"Other"_qs)->id);
    EXPECT_EQ(condition.column, u"Price"_qs);
    EXPECT_EQ(ConditionRules::columns(*g.project, condition), std::nullopt);

    // Switching to a variable clears the object and the column. The test was hasSelection, which a
    // variable does not offer, so it falls back to isNotEmpty.
    ConditionRules::setSubject(condition, u"variable:total"_qs, *g.project, g.screen);
    EXPECT_EQ(condition.variableName, u"total"_qs);
    EXPECT_FALSE(condition.subjectObjectID);
    EXPECT_FALSE(condition.column);
    EXPECT_EQ(condition.test, ActionCondition::Test::isNotEmpty);
    EXPECT_EQ(ConditionRules::offeredTests(condition).size(), 9);
    EXPECT_EQ(ConditionRules::subjectKey(condition), u"variable:total"_qs);

    // contains suits variables and objects alike, so it has to survive the move back to an object,
    // while the variable name is cleared.
    condition.test = ActionCondition::Test::contains;
    ConditionRules::setSubject(condition, u"object:"_qs + g.named(u"Title"_qs)->id.toString(QUuid::WithoutBraces),
                               *g.project, g.screen);
    EXPECT_FALSE(condition.variableName);
    EXPECT_EQ(condition.test, ActionCondition::Test::contains);
    EXPECT_EQ(ConditionRules::columns(*g.project, condition), std::nullopt);

    // An id that cannot be read leaves the condition without an object instead of keeping the
    // previous one.
    ConditionRules::setSubject(condition, u"object:not-a-uuid"_qs, *g.project, g.screen);
    EXPECT_FALSE(condition.subjectObjectID);

    // With the app as subject the columns are its facts, not those of a table.
    condition.subjectObjectID = g.project->app->id;
    EXPECT_EQ(ConditionRules::columns(*g.project, condition), KApp::factNames());
    EXPECT_EQ(ConditionRules::testTitle(ActionCondition::Test::hasNoSelection), u"has no selected row"_qs);
    EXPECT_EQ(ConditionRules::header(ActionVerb::branch), u"THE QUESTION"_qs);
}

TEST(GapRulesTest, StepVerbTitlesAreOnePerStepInOrder)
{
    EXPECT_TRUE(stepVerbTitles({}).isEmpty());
    auto alert = ActionRule::make(ActionVerb::showAlert);
    alert->stringValue = u"Hello"_qs;
    // The nested goBack must not show up in the result: only the steps of the list itself are
    // titled, and a repeated verb keeps its own entry.
    alert->thenSteps << ActionRule::make(ActionVerb::goBack);
    const QList<ActionRulePtr> steps{alert, ActionRule::make(ActionVerb::goBack), ActionRule::make(ActionVerb::showAlert)};
    EXPECT_EQ(stepVerbTitles(steps), (QStringList{title(ActionVerb::showAlert), title(ActionVerb::goBack),
                                                  title(ActionVerb::showAlert)}));
}

TEST(GapRulesTest, ARadiusOrCoordinateGapRefusesWhatCannotStand)
{
    GapProject p({});
    struct Case
    {
        const char* what;
        ActionVerb verb;
        std::optional<QString> option;
        double number;
        std::optional<QString> place;
        StepField field;
        std::optional<QString> refusal;
    };
    // The refusal quotes what was typed, so the expected text contains the 48.13 of the case.
    const QString noCoordinate =
        u"\u201C48.13\u201D is no coordinate: write the latitude and the longitude, as 48.13, 11.57."_qs;
    const QString noRadius = u"A radius is a distance: type 0 or more metres."_qs;
    // A refusal depends on verb, option and field together. A radius may be 0 but not negative,
    // and a verb without a radius may have any sign here. A place is checked as a coordinate only
    // under that option, and blanks are not refused. The last case has a radius of -1 but asks
    // about the place, so nothing is refused.
    const Case cases[] = {
        {"a negative radius", ActionVerb::watchRadius, {}, -1, {}, StepField::numberValue, noRadius},
        {"a radius of nothing", ActionVerb::watchRadius, {}, 0, {}, StepField::numberValue, std::nullopt},
        {"a negative search radius", ActionVerb::searchPlaces, {}, -20, {}, StepField::numberValue, noRadius},
        {"a negative number without a radius row", ActionVerb::explodeModel, {}, -1, {}, StepField::numberValue,
         std::nullopt},
        {"half a coordinate", ActionVerb::addPin, u"A coordinate"_qs, 0, u"48.13"_qs, StepField::place, noCoordinate},
        {"a coordinate", ActionVerb::addPin, u"A coordinate"_qs, 0, u"48.13, 11.57"_qs, StepField::place,
         std::nullopt},
        {"no coordinate yet", ActionVerb::addPin, u"A coordinate"_qs, 0, u"  "_qs, StepField::place, std::nullopt},
        {"an address field shown", ActionVerb::addPin, u"An address"_qs, 0, u"48.13"_qs, StepField::place,
         std::nullopt},
        {"the place of a radius step", ActionVerb::watchRadius, u"Around a place"_qs, -1, u"48.13"_qs,
         StepField::place, std::nullopt},
    };
    for (const Case& c : cases) {
        ActionRule step(c.verb);
        step.option = c.option;
        step.numberValue = c.number;
        step.place = c.place;
        EXPECT_EQ(GapRules::fieldRefusal(step, c.field, *p.project), c.refusal) << c.what;
    }
}
