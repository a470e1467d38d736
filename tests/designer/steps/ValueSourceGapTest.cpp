/*
 * Checks the gap that holds a step's text value, driving its widgets and then reading the step
 * back. Typed text lands in the step's stringValue, while picking from the wire menu sets valueRef
 * beside it, so the text survives under the wire and returns when the wire is cut. ValueGap finds
 * the parts inside one field's box and turns the menu into plain strings, so a test can compare
 * its entries or pick one by name. The fixture's tick runs before a menu pick or a cut that
 * follows another change, and new steps should keep that order.
 */
#include "designer/steps/GapsEditorSupport.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/project/ModuleParameter.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Holds a borrowed pointer to the field's box and searches it afresh on each call, so no child
// widget is remembered between actions. The text field is found by its type, the other parts by
// object name. The callers use the results without a null check, so renaming one of these objects
// breaks every test here.
struct ValueGap
{
    QWidget* box;
    InspectorTextField* text() const { return box->findChild<InspectorTextField*>(); }
    QToolButton* wire() const { return box->findChild<QToolButton*>(u"wireMenu"_qs); }
    QLabel* wired() const { return box->findChild<QLabel*>(u"wiredValue"_qs); }
    ChromeButton* cut() const { return box->findChild<ChromeButton*>(u"cutWire"_qs); }

    // The menu as it opens: its section headings and entries, submenus as "submenu > entry".
    QStringList entries() const
    {
        QMenu* menu = wire()->menu();
        // Emitting the signal by hand runs whatever is connected to it without showing a popup, so
        // the actions are read in the state a person would meet on opening the menu.
        emit menu->aboutToShow();
        QStringList out;
        for (QAction* action : menu->actions()) {
            // Section headings are separators that carry a text, so they are told apart before the
            // submenu test. The "# " prefix keeps a heading from being mistaken for an entry of
            // the same name.
            if (action->isSeparator()) {
                out.append(u"# "_qs + action->text());
            } else if (action->menu()) {
                // Inner entries are listed by their data, under the submenu's visible text. The
                // column Price in the submenu "PhotoGrid · selected row" becomes "PhotoGrid ·
                // selected row > Price".
                for (QAction* inner : action->menu()->actions())
                    out.append(action->text() + u" > "_qs + inner->data().toString());
            } else {
                out.append(action->data().toString());
            }
        }
        return out;
    }

    // Triggers the entry, "submenu > entry" for one of a submenu; false when there is none.
    bool trigger(const QString& entry) const
    {
        QMenu* menu = wire()->menu();
        emit menu->aboutToShow();
        // Splits at the first " > ": "ListBox · selected row > Name" gives the submenu "ListBox ·
        // selected row" and the wanted data "Name". A plain entry such as "total" leaves the
        // submenu part empty.
        const QString within = entry.contains(u" > "_qs) ? entry.section(u" > "_qs, 0, 0) : QString();
        const QString wanted = entry.contains(u" > "_qs) ? entry.section(u" > "_qs, 1) : entry;
        for (QAction* action : menu->actions()) {
            // With a submenu given, other actions are passed over, which matters because Price
            // exists under both PhotoGrid and ListBox. Without one, submenus are searched as well,
            // and the first match in menu order wins.
            if (!within.isEmpty() && (!action->menu() || action->text() != within)) continue;
            QList<QAction*> candidates{action};
            if (action->menu()) candidates = action->menu()->actions();
            for (QAction* candidate : candidates)
                if (!candidate->isSeparator() && candidate->data().toString() == wanted) {
                    candidate->trigger();
                    return true;
                }
        }
        return false;
    }
};

} // namespace

TEST(ValueSourceGapTest, TypedThenWiredToEachSourceThenCut)
{
    GapsEditorFixture f(ActionVerb::showAlert);
    ValueGap gap{f.view->field(u"Text"_qs)};
    EXPECT_EQ(gap.text()->edit()->placeholderText(), u"Text"_qs);
    EXPECT_EQ(gap.wire()->toolTip(), u"Wire this value to a control or a module input"_qs);
    gap.text()->edit()->setFocus();
    QTest::keyClicks(gap.text()->edit(), u"Hi"_qs);
    // The step follows the keystrokes directly; the test sends neither Return nor a change of
    // focus after them.
    EXPECT_EQ(f.step()->stringValue, u"Hi"_qs);

    const QStringList entries = gap.entries();
    // This step gets neither of these sections. The next test gives steps the owners that bring
    // each of them in.
    EXPECT_FALSE(entries.contains(u"# From this event"_qs));
    EXPECT_FALSE(entries.contains(u"# Module Inputs"_qs));
    EXPECT_TRUE(entries.contains(u"# Variables"_qs));
    EXPECT_TRUE(entries.contains(u"Slider.Value"_qs));
    EXPECT_TRUE(entries.contains(u"Picker.SelectedIndex"_qs));
    EXPECT_TRUE(entries.contains(u"ListBox.SelectedRow"_qs));
    EXPECT_TRUE(entries.contains(u"Chart.RowCount"_qs));
    EXPECT_TRUE(entries.contains(u"PhotoGrid \u00B7 selected row > Price"_qs));
    // A list bound to a table offers the cells of its selected row beside the row itself.
    EXPECT_TRUE(entries.contains(u"ListBox \u00B7 selected row > Price"_qs));

    // Pairs a menu entry with the text the gap then shows. A column of a selected row is shortened
    // from "PhotoGrid · selected row > Price" to "PhotoGrid · Price". Chart.RowCount has to stay
    // last, because the checks after the loop expect it to be still wired.
    const struct
    {
        QString entry;
        QString shown;
    } cases[] = {{u"total"_qs, u"total"_qs},
                 {u"Slider.Value"_qs, u"Slider.Value"_qs},
                 {u"PhotoGrid \u00B7 selected row > Price"_qs, u"PhotoGrid \u00B7 Price"_qs},
                 {u"ListBox \u00B7 selected row > Name"_qs, u"ListBox \u00B7 Name"_qs},
                 {u"Chart.RowCount"_qs, u"Chart.RowCount"_qs}};
    for (const auto& c : cases) {
        f.tick();
        // The first round starts from the typed text and has nothing to cut. Later rounds cut the
        // previous wire first, so each source is picked from an unwired gap.
        if (f.step()->valueRef) QTest::mouseClick(gap.cut(), Qt::LeftButton);
        f.tick();
        ASSERT_TRUE(gap.trigger(c.entry)) << c.entry.toStdString();
        ASSERT_TRUE(f.step()->valueRef);
        // isVisibleTo asks whether the widget would show if the view did, so the check does not
        // depend on a window being on screen. Exactly one of the label and the text field may
        // show.
        EXPECT_TRUE(gap.wired()->isVisibleTo(f.view));
        EXPECT_FALSE(gap.text()->isVisibleTo(f.view));
        EXPECT_EQ(gap.wired()->text(), c.shown);
    }
    EXPECT_EQ(f.step()->valueRef->objectID, f.named(u"Chart"_qs)->id);
    EXPECT_EQ(f.step()->valueRef->property, ValueRef::Property::rowCount);

    // The wired control is deleted: the gap says so and cutting brings the typed text back.
    f.tick();
    f.store->select(f.named(u"Chart"_qs));
    f.store->deleteSelection();
    // With its control gone, the reference has nothing to name, so the label falls back to a dash
    // and the gap stays cuttable.
    EXPECT_EQ(gap.wired()->text(), u"\u2014"_qs);
    f.tick();
    QTest::mouseClick(gap.cut(), Qt::LeftButton);
    EXPECT_FALSE(f.step()->valueRef);
    EXPECT_TRUE(gap.text()->isVisibleTo(f.view));
    // "Hi" was typed before five wirings and was not entered again, so it must have been kept in
    // the step all along.
    EXPECT_EQ(gap.text()->text(), u"Hi"_qs);
}

TEST(ValueSourceGapTest, EventFactsForAHandlerAndInputsForTheOpenModule)
{
    GapsEditorFixture f(ActionVerb::showAlert);
    const StepOwner rowOwner = StepOwner::handler(f.named(u"ListBox"_qs)->id, ActionTrigger::rowSelected);
    const ActionRulePtr onRow = f.store->addStep(ActionVerb::showAlert, rowOwner);
    f.view->showStep(rowOwner, onRow->id);
    // The field is looked up after showStep, so the gap belongs to the step now shown. The module
    // part below makes a second gap for the same reason.
    ValueGap gap{f.view->field(u"Text"_qs)};
    EXPECT_TRUE(gap.entries().contains(u"# From this event"_qs));
    f.tick();
    ASSERT_TRUE(gap.trigger(u"Row"_qs));
    // An event fact is stored by name together with the id of the control whose handler owns the
    // step, here ListBox.
    EXPECT_EQ(f.store->ownedStep(rowOwner, onRow->id)->valueRef->eventFact, u"Row"_qs);
    EXPECT_EQ(f.store->ownedStep(rowOwner, onRow->id)->valueRef->objectID, f.named(u"ListBox"_qs)->id);
    EXPECT_EQ(gap.wired()->text(), u"Row"_qs);

    auto module = KelvaModule::make(u"Checkout"_qs);
    module->parameters << std::make_shared<ModuleParameter>(u"amount"_qs);
    f.store->project()->modules << module;
    const StepOwner moduleOwner = StepOwner::module(module->id);
    const ActionRulePtr inModule = f.store->addStep(ActionVerb::showAlert, moduleOwner);
    f.view->showStep(moduleOwner, inModule->id);
    ValueGap moduleGap{f.view->field(u"Text"_qs)};
    // The inputs of the step's own module, whether or not that module is open in the modules window.
    EXPECT_TRUE(moduleGap.entries().contains(u"# Module Inputs"_qs));
    f.store->setEditingModuleID(module->id);
    EXPECT_TRUE(moduleGap.entries().contains(u"# Module Inputs"_qs));
    f.tick();
    ASSERT_TRUE(moduleGap.trigger(u"amount"_qs));
    EXPECT_EQ(f.store->ownedStep(moduleOwner, inModule->id)->valueRef->parameterName, u"amount"_qs);
    EXPECT_EQ(moduleGap.wired()->text(), u"amount"_qs);
}

// A wire picked over a typed text hides the text: the gap says what became of it, and a text with
// {} in it is shown around the value.
TEST(ValueSourceGapTest, AWirePickedOverATypedTextSaysWhatBecameOfTheText)
{
    GapsEditorFixture f(ActionVerb::showAlert);
    ValueGap gap{f.view->field(u"Text"_qs)};
    // This label is held for the whole test, so it has to remain the same widget through each
    // wiring and cutting and only change its text and visibility.
    auto* note = gap.box->findChild<QLabel*>(u"wiredTextNote"_qs);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisibleTo(f.view));
    gap.text()->edit()->setFocus();
    QTest::keyClicks(gap.text()->edit(), u"\"Price with tax: \" + total"_qs);
    EXPECT_FALSE(note->isVisibleTo(f.view));
    f.tick();
    ASSERT_TRUE(gap.trigger(u"total"_qs));
    EXPECT_EQ(f.step()->stringValue, u"\"Price with tax: \" + total"_qs);
    EXPECT_TRUE(note->isVisibleTo(f.view));
    // The typed text holds no {}, so the note quotes it word for word, inner quotation marks
    // included, and explains how to show both.
    EXPECT_EQ(note->text(), u"Your text \u201C\"Price with tax: \" + total\u201D is set aside while the value is wired. "
                            u"To show both, cut the wire, put {} in the text where the value goes, and wire it again."_qs);
    f.tick();
    QTest::mouseClick(gap.cut(), Qt::LeftButton);
    EXPECT_FALSE(note->isVisibleTo(f.view));
    gap.text()->edit()->setFocus();
    // Selecting everything first makes the new keystrokes replace the restored text instead of
    // adding to it.
    gap.text()->edit()->selectAll();
    QTest::keyClicks(gap.text()->edit(), u"Price with tax: {}"_qs);
    f.tick();
    ASSERT_TRUE(gap.trigger(u"total"_qs));
    EXPECT_EQ(note->text(), u"Shown as \u201CPrice with tax: {}\u201D, the value in place of {}."_qs);
    // Without a typed text a wire needs no word.
    f.tick();
    QTest::mouseClick(gap.cut(), Qt::LeftButton);
    gap.text()->edit()->setFocus();
    gap.text()->edit()->selectAll();
    // One Backspace over the selection empties the field, so the following wire hides nothing and
    // the note stays away.
    QTest::keyClick(gap.text()->edit(), Qt::Key_Backspace);
    f.tick();
    ASSERT_TRUE(gap.trigger(u"total"_qs));
    EXPECT_FALSE(note->isVisibleTo(f.view));
}
