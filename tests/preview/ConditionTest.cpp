/*
 * Asks the runtime whether an ActionCondition holds, for variables, cells of a selected list row,
 * and controls of several kinds. One fixture puts those controls on a screen, adds a table with
 * one sample row and starts the preview. The first test feeds pairs of texts through a helper that
 * stores the text where the condition will look for it and then asks conditionHolds; the second
 * asks about the controls themselves. Runtime state lasts from one check to the next, so the
 * statements of the second test depend on their order.
 */
#include "PreviewSupport.h"

#include "core/models/behaviour/ActionCondition.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KTimer.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

using Check = ActionCondition::Test;

struct Conditions : Play
{
    // These initialisers run before the constructor body, in the order they are written, so every
    // object exists when the body puts it on the screen.
    std::shared_ptr<KScreen> screen = addScreen(u"Home"_qs);
    std::shared_ptr<KListBox> list = std::make_shared<KListBox>(u"Notes"_qs, u"Notes"_qs);
    std::shared_ptr<KTextField> field = std::make_shared<KTextField>(u"amount"_qs);
    std::shared_ptr<KSwitch> toggle = std::make_shared<KSwitch>(u"paid"_qs, u"Paid"_qs, true);
    std::shared_ptr<KPicker> picker = std::make_shared<KPicker>(u"size"_qs, QStringList{u"S"_qs, u"M"_qs});
    std::shared_ptr<KTimer> timer = std::make_shared<KTimer>(u"clock"_qs);

    Conditions()
    {
        for (const auto& object : QList<KelvasterObjectPtr>{list, field, toggle, picker, timer})
            screen->scrollForm->append(object);
        // The list is bound to this table by name. The second test selects row 0 without storing
        // any rows itself, so it relies on the sample row "first" being here before the start.
        project->schema.tables.append(table(u"Notes"_qs, {column(u"Text"_qs)}, {{u"first"_qs}}));
        start(screen);
    }
    // The text of a variable, a cell of the list's selected row, or the text field.
    bool holds(const QString& reading, Check test, const QString& text, const QString& value)
    {
        ActionCondition condition;
        condition.test = test;
        condition.value = value;
        // A variable condition carries only a name, with no subject and no column, so nothing else
        // can answer in its place.
        if (reading == u"variable") {
            condition.variableName = u"V"_qs;
            runtime->setVariableValues({{u"V"_qs, text}});
        } else if (reading == u"cell") {
            condition.subjectObjectID = list->id;
            // Lower case on purpose: the table's column is "Text", so each cell case also shows
            // that a column is found whatever its case.
            condition.column = u"text"_qs;
            // The rows are replaced by a single record, the lists over the table are refreshed,
            // and only then is row 0 selected, so the selection points at the record just stored.
            runtime->setTableRows(u"Notes"_qs, {Record{{u"Text"_qs, text}}});
            runtime->refreshLists(u"Notes"_qs);
            runtime->selectRow(*list, 0);
        } else {
            // Every other reading ends up here; the cases write "control" for it.
            condition.subjectObjectID = field->id;
            runtime->setTextValue(text, *field);
        }
        return runtime->conditionHolds(&condition, *project);
    }
};

// All cases share one fixture. That works because the helper stores a new text for its reading
// each time, so no case sees the text of the one before.
TEST(Conditions, ReadingsOfTexts)
{
    Conditions c;
    struct Case
    {
        QString reading;
        Check test;
        QString text;
        QString value;
        bool holds;
    };
    // The same texts can answer differently by where they are read. "1.234,50 €" exceeds "1000" as
    // a variable and as a cell, but against "2.000,00" it is false for the variable and true for
    // the cell. In a text field "12,5" is neither greater nor less than 0, while "12.5" is greater
    // than 12. Spaces and tabs around a yes-word are ignored, a line break is not. Two spaces
    // count as off, yet not as empty.
    const Case cases[] = {
        {u"variable"_qs, Check::isOn, u"YES"_qs, {}, true},
        {u"variable"_qs, Check::isOn, u" Ja\t"_qs, {}, true},
        {u"variable"_qs, Check::isOn, u"WAHR"_qs, {}, true},
        {u"variable"_qs, Check::isOn, u"x"_qs, {}, true},
        {u"variable"_qs, Check::isOn, u"\u2713"_qs, {}, true},
        {u"variable"_qs, Check::isOn, u"y"_qs, {}, true},
        {u"variable"_qs, Check::isOn, u"yes\n"_qs, {}, false},
        {u"variable"_qs, Check::isOn, u"2"_qs, {}, false},
        {u"variable"_qs, Check::isOff, u"  "_qs, {}, true},
        {u"variable"_qs, Check::isEmpty, u"  "_qs, {}, false},
        {u"variable"_qs, Check::isEmpty, {}, {}, true},
        {u"variable"_qs, Check::equals, u"10"_qs, u"10.0"_qs, false},
        {u"variable"_qs, Check::equals, u"abc"_qs, u"ABC"_qs, true},
        {u"variable"_qs, Check::equals, u" abc"_qs, u"abc"_qs, false},
        {u"variable"_qs, Check::equals, {}, {}, true},
        {u"variable"_qs, Check::notEquals, u"a"_qs, u"b"_qs, true},
        {u"variable"_qs, Check::contains, u"Hello"_qs, u"ELL"_qs, true},
        {u"variable"_qs, Check::contains, u"Hello"_qs, {}, false},
        {u"variable"_qs, Check::contains, {}, {}, false},
        {u"variable"_qs, Check::isGreater, u"1.234,50 \u20AC"_qs, u"1000"_qs, true},
        {u"variable"_qs, Check::isGreater, u"1.234,50 \u20AC"_qs, u"2.000,00"_qs, false},
        {u"variable"_qs, Check::isGreater, {}, {}, false},
        {u"variable"_qs, Check::isLess, {}, {}, false},
        {u"variable"_qs, Check::hasSelection, u"x"_qs, {}, false},
        {u"variable"_qs, Check::hasNoSelection, u"x"_qs, {}, false},
        {u"cell"_qs, Check::isGreater, u"1.234,50 \u20AC"_qs, u"1000"_qs, true},
        {u"cell"_qs, Check::isGreater, u"1.234,50 \u20AC"_qs, u"2.000,00"_qs, true},
        {u"cell"_qs, Check::isGreater, u"-1"_qs, {}, false},
        {u"cell"_qs, Check::isGreater, u"5"_qs, {}, true},
        {u"cell"_qs, Check::isOn, u"ja"_qs, {}, true},
        {u"cell"_qs, Check::equals, u"First"_qs, u"first"_qs, true},
        {u"cell"_qs, Check::hasSelection, u"x"_qs, {}, true},
        {u"control"_qs, Check::isGreater, u"12,5"_qs, u"0"_qs, false},
        {u"control"_qs, Check::isLess, u"12,5"_qs, u"0"_qs, false},
        {u"control"_qs, Check::isGreater, u"12.5"_qs, u"12"_qs, true},
        {u"control"_qs, Check::isGreater, u" 12.5"_qs, u"12"_qs, false},
        {u"control"_qs, Check::isOn, u"yes"_qs, {}, false},
        {u"control"_qs, Check::isOff, u"yes"_qs, {}, false},
        {u"control"_qs, Check::equals, u"yes"_qs, u"YES"_qs, true},
        {u"control"_qs, Check::isEmpty, u" "_qs, {}, false},
    };
    // The failure message quotes text and value, since many cases differ only in blanks.
    for (const auto& k : cases)
        EXPECT_EQ(c.holds(k.reading, k.test, k.text, k.value), k.holds)
            << qPrintable(k.reading) << ' ' << qPrintable(rawText(k.test)) << " \"" << qPrintable(k.text)
            << "\" \"" << qPrintable(k.value) << '"';
}

TEST(Conditions, ControlsBySubjectKind)
{
    Conditions c;
    // The subject is passed by its ID and without a column, so the control itself is judged, not
    // one of its cells.
    const auto check = [&](const KelvasterObject& subject, Check test, const QString& value = {}) {
        ActionCondition condition(subject.id, test, value);
        return c.runtime->conditionHolds(&condition, *c.project);
    };
    EXPECT_TRUE(check(*c.toggle, Check::isOn));
    EXPECT_FALSE(check(*c.toggle, Check::isOff));
    // Compared as text, a switch that is on reads "true"; "yes" does not equal it, although a
    // variable holding "YES" counts as on.
    EXPECT_TRUE(check(*c.toggle, Check::equals, u"true"_qs));
    EXPECT_FALSE(check(*c.toggle, Check::equals, u"yes"_qs));
    c.runtime->setBoolValue(false, *c.toggle);
    EXPECT_TRUE(check(*c.toggle, Check::isOff));

    EXPECT_TRUE(check(*c.list, Check::hasNoSelection));
    c.runtime->selectRow(*c.list, 0);
    EXPECT_TRUE(check(*c.list, Check::hasSelection));
    // With the first row selected the list is greater than 0 but not greater than 1, so index 0
    // does not compare as 0.
    EXPECT_TRUE(check(*c.list, Check::isGreater, u"0"_qs));
    EXPECT_FALSE(check(*c.list, Check::isGreater, u"1"_qs));

    // Even with an option chosen, a picker without a column answers neither selection test. As a
    // number, its first option is below 1.
    c.runtime->selectRow(*c.picker, 0);
    EXPECT_FALSE(check(*c.picker, Check::hasSelection));
    EXPECT_FALSE(check(*c.picker, Check::hasNoSelection));
    EXPECT_TRUE(check(*c.picker, Check::isLess, u"1"_qs));
    // The fourth argument is a column. With one given, the same picker does pass hasSelection.
    ActionCondition pickerCell(c.picker->id, Check::hasSelection, {}, u"x"_qs);
    EXPECT_TRUE(c.runtime->conditionHolds(&pickerCell, *c.project));

    // 5400 seconds are 1.5 hours, which is why the timer lies between 1 and 2.
    c.runtime->setTimerElapsed({{c.timer->id, 5400}});
    EXPECT_TRUE(check(*c.timer, Check::isGreater, u"1"_qs));
    EXPECT_TRUE(check(*c.timer, Check::isLess, u"2"_qs));

    // No condition, a condition about nothing, and a subject that was deleted all hold.
    EXPECT_TRUE(c.runtime->conditionHolds(nullptr, *c.project));
    ActionCondition nothing(std::nullopt, Check::isOn, {});
    EXPECT_TRUE(c.runtime->conditionHolds(&nothing, *c.project));
    // A fresh UUID belongs to no object of the project, just like the ID of a deleted one.
    ActionCondition deleted(QUuid::createUuid(), Check::hasSelection, {});
    EXPECT_TRUE(c.runtime->conditionHolds(&deleted, *c.project));

    // The variable name wins over subject and column; its spelling counts.
    c.runtime->setVariableValues({{u"count"_qs, u"3"_qs}});
    // "Count" is not the stored "count", so it reads as empty and isEmpty holds. The switch and
    // the column "x" are given too, but do not take part.
    ActionCondition named(c.toggle->id, Check::isEmpty, {}, u"x"_qs, u"Count"_qs);
    EXPECT_TRUE(c.runtime->conditionHolds(&named, *c.project));

    // The app object's facts as cells, the column in any case.
    ActionCondition dark(c.project->app->id, Check::isOn, {}, u"dARK"_qs);
    EXPECT_FALSE(c.runtime->conditionHolds(&dark, *c.project));
    // The condition asked for "dARK" and did not hold while the fact was unset; stored as "Dark"
    // it is found.
    c.runtime->setAppFact(u"Dark"_qs, u"yes"_qs);
    EXPECT_TRUE(c.runtime->conditionHolds(&dark, *c.project));
}

} // namespace
