/*
 * Tests the search at two levels: FindPanel::results, which turns a project and typed text into an
 * ordered list of matches, and a live panel over a ProjectStore, driven through its text field.
 * The live tests turn finding on in the store before they build the panel, then read the outcome
 * back from the store: screen, selection, flow target and whether finding is still on. Matches are
 * flattened to strings, so that one list comparison covers both content and order. The tests of
 * long names show the panel and let events run before they measure.
 */
#include "designer/find/FindPanel.h"

#include "designer/DesignerFixtures.h"
#include "core/authoring/StepsByKind.h"
#include "designer/kit/ElidedLabel.h"
#include "support/WidgetFit.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Writes each match as screen/object. A match on a screen has the screen as its own object, so its
// name comes out twice, as in "Orders/Orders".
QStringList names(const QList<FindPanel::Match>& matches)
{
    QStringList result;
    for (const auto& match : matches)
        result << match.screen->name + u'/' + match.object->name;
    return result;
}

} // namespace

TEST(FindPanelTest, MatchesComeInWalkOrderWhateverTheCase)
{
    auto project = test::projectWith(
        {{u"Orders"_qs, {{ObjectKind::textField, u"OrderNumber"_qs}, {ObjectKind::button, u"SaveOrder"_qs}}},
         {u"Customers"_qs, {{ObjectKind::label, u"LastOrder"_qs}}}});
    // Walk order is a screen, its objects as listed, then the next screen. Customers is absent
    // because its own name lacks "order", while LastOrder shows that a match may sit at the end of
    // a name.
    const QStringList expected{u"Orders/Orders"_qs, u"Orders/OrderNumber"_qs, u"Orders/SaveOrder"_qs,
                               u"Customers/LastOrder"_qs};
    // The third text has a tab before it and a space after it, so it finds the same list only if
    // the ends are trimmed as well as the case ignored.
    for (const QString& typed : {u"order"_qs, u"ORDER"_qs, u"\tOrDeR "_qs})
        EXPECT_EQ(names(FindPanel::results(*project, typed)), expected) << typed.toStdString();
    // Blank text needs a rule of its own: an empty string is contained in every name, so a plain
    // search for it would list the whole project.
    EXPECT_TRUE(FindPanel::results(*project, u"  "_qs).isEmpty());
    // The screen itself is a match of its own kind.
    EXPECT_EQ(FindPanel::results(*project, u"Customers"_qs).first().object->kind(), ObjectKind::screen);
}

TEST(FindPanelTest, ListsTheFirstFortyOnly)
{
    QList<std::pair<ObjectKind, QString>> many;
    // Line0 to Line54 all match, more than the list holds. The screen is called Rows so that it
    // does not match too and take one of the places.
    for (int i = 0; i < 55; ++i)
        many.append({ObjectKind::label, u"Line"_qs + QString::number(i)});
    auto project = test::projectWith({{u"Rows"_qs, many}});
    const auto matches = FindPanel::results(*project, u"line"_qs);
    // Asserted rather than expected, since last() below must not be called on an empty list. With
    // 40 matches counted from Line0, the last is Line39.
    ASSERT_EQ(matches.size(), 40);
    EXPECT_EQ(matches.last().object->name, u"Line39"_qs);
}

TEST(FindPanelTest, ReturnGoesToTheFirstMatchAndBlanksFindNothing)
{
    auto project =
        test::projectWith({{u"Home"_qs, {}}, {u"Detail"_qs, {{ObjectKind::button, u"SaveContact"_qs}}}});
    ProjectStore store(project, std::nullopt);
    // Finding has to be on beforehand, or the checks that it stays on after a blank Return and
    // goes off after a real one would show nothing.
    store.setIsFinding(true);
    FindPanel panel(store);

    panel.field()->setText(u"   "_qs);
    ASSERT_NE(panel.findChild<QLabel*>(u"nothing"_qs), nullptr);
    EXPECT_EQ(panel.findChild<QLabel*>(u"nothing"_qs)->text(), u"Nothing called that"_qs);
    // With no match there is nowhere to go, so Return leaves the search open.
    QTest::keyClick(panel.field(), Qt::Key_Return);
    EXPECT_TRUE(store.isFinding());

    // The only match is on the second screen, so Return has to change the screen as well as the
    // selection.
    panel.field()->setText(u"save"_qs);
    QTest::keyClick(panel.field(), Qt::Key_Return);
    EXPECT_EQ(store.currentScreenID(), project->screens[1]->id);
    EXPECT_EQ(store.selectedObjectID(), project->screens[1]->scrollForm->fields.first()->id);
    EXPECT_FALSE(store.isFinding());
}

TEST(FindPanelTest, CloseLeavesSelectionAndScreen)
{
    auto project = test::projectWith({{u"Home"_qs, {}}, {u"Detail"_qs, {}}});
    ProjectStore store(project, std::nullopt);
    // Both are read before the panel exists, so the comparison after closing covers building the
    // panel too.
    const auto screen = store.currentScreenID();
    const auto selected = store.selectedObjectID();
    store.setIsFinding(true);
    FindPanel panel(store);
    EXPECT_EQ(panel.field()->placeholderText(), u"Go to object…"_qs);
    panel.close();
    EXPECT_FALSE(store.isFinding());
    EXPECT_EQ(store.currentScreenID(), screen);
    EXPECT_EQ(store.selectedObjectID(), selected);
}

// Matches with long names and long screen names stay inside the panel, shortened with their whole
// names in their tooltips: no sideways scroll bar, and every text readable.
TEST(FindPanelTest, LongNamesAreShortenedInsideThePanelWithoutASidewaysScrollBar)
{
    QList<std::pair<ObjectKind, QString>> many;
    for (int i = 0; i < 12; ++i)
        many.append({ObjectKind::textField, u"TextFieldCustomerDeliveryAddressForTheInvoice"_qs + QString::number(i)});
    auto project = test::projectWith({{u"ScreenCustomerDeliveryAddressesOfTheYear"_qs, many}});
    ProjectStore store(project, std::nullopt);
    store.setIsFinding(true);
    FindPanel panel(store);
    panel.show();
    QTest::keyClicks(panel.field(), u"Customer"_qs);
    QApplication::processEvents();
    auto* scroll = panel.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // isVisible is false for any child of a hidden window, so this check means something only
    // because the panel was shown above.
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    auto* rows = panel.findChild<QWidget*>(u"matches"_qs);
    ASSERT_NE(rows, nullptr);
    // A scroll bar can be absent while the rows are still cut off at the side, so the widths are
    // compared as well.
    EXPECT_LE(rows->width(), scroll->viewport()->width());
    EXPECT_EQ(test::lines(test::WidgetFit{}.faults(panel)), "");
}

// A name of the length controls have (BarButtonAddItem) reads whole in its row; the screen's name
// beside it is what gives way.
TEST(FindPanelTest, AnObjectsNameReadsWholeBesideALongScreenName)
{
    auto project = test::projectWith({{u"ScreenCustomerDeliveryAddressesOfTheYear"_qs,
                                       {{ObjectKind::button, u"ButtonAddItemToTheOrder"_qs}}}});
    ProjectStore store(project, std::nullopt);
    store.setIsFinding(true);
    FindPanel panel(store);
    panel.show();
    // The text is in the object's name and not in the screen's, so the row pairs a matching object
    // with a long screen name.
    QTest::keyClicks(panel.field(), u"AddItem"_qs);
    QApplication::processEvents();
    ElidedLabel* name = nullptr;
    // Name labels are looked up by a shared object name, so the text decides which one is meant.
    // The pointer stays null, and the assertion below fails, if no row has it.
    for (auto* label : panel.findChildren<ElidedLabel*>(u"matchName"_qs))
        if (label->text() == u"ButtonAddItemToTheOrder"_qs) name = label;
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(name->isShortened()) << name->shownText().toStdString();
    EXPECT_EQ(test::lines(test::WidgetFit{}.faults(panel)), "");
}

namespace {

// Writes each match as object/event, with "-" where the match has no trigger and so stands for the
// object itself.
QStringList findPanelEvents(const QList<FindPanel::Match>& matches)
{
    QStringList result;
    for (const auto& match : matches)
        result << match.object->name + u'/' + (match.trigger ? rawText(*match.trigger) : u"-"_qs);
    return result;
}

} // namespace

// An event is found by its title, or by its object's name and title; what the name alone finds is
// the object, not each of its events.
TEST(FindPanelTest, EventsAreFoundByTheirTitleAndByTheirObjectsNameAndTitle)
{
    auto project = test::projectWith({{u"Home"_qs,
                                       {{ObjectKind::button, u"Save"_qs},
                                        {ObjectKind::button, u"Cancel"_qs},
                                        {ObjectKind::label, u"Note"_qs}}}});
    const QString tapped = titleForKind(ActionTrigger::tapped, ObjectKind::button);
    // Pins the title, because the searches below type "tapped" and "save tap" literally.
    ASSERT_EQ(tapped, u"Tapped"_qs);
    // Every object offering an event of that title, in walk order.
    QStringList expected;
    // The expected list is built from the triggers the objects offer, so an object gaining or
    // losing such an event changes both sides alike.
    for (const auto& object : project->screens[0]->allObjects())
        for (const auto trigger : object->offeredTriggers())
            if (titleForKind(trigger, object->kind()).contains(tapped, Qt::CaseInsensitive))
                expected << object->name + u'/' + rawText(trigger);
    // Two empty lists would compare equal, so the expected one must hold something.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(findPanelEvents(FindPanel::results(*project, u"tapped"_qs)), expected);
    // Neither "Save" nor "Tapped" contains "save tap", but the two joined by a space do. Cancel's
    // event of the same title stays out.
    EXPECT_EQ(findPanelEvents(FindPanel::results(*project, u"save tap"_qs)),
              QStringList{u"Save/"_qs + rawText(ActionTrigger::tapped)});
    EXPECT_EQ(findPanelEvents(FindPanel::results(*project, u"Save"_qs)), QStringList{u"Save/-"_qs});
}

// Return on an event's match selects its object and opens the event's flow; Down and Up choose
// the match Return goes to.
TEST(FindPanelTest, ReturnOnAnEventOpensItsFlowAndTheArrowsChooseTheMatch)
{
    auto project = test::projectWith(
        {{u"Home"_qs, {}}, {u"Detail"_qs, {{ObjectKind::button, u"Save"_qs}, {ObjectKind::button, u"Cancel"_qs}}}});
    const auto& detail = project->screens[1];
    const auto cancel = detail->scrollForm->fields[1];
    ProjectStore store(project, std::nullopt);
    store.setIsFinding(true);
    {
        // The panel has a scope of its own, so everything checked after it is read from the store
        // once the panel is gone.
        FindPanel panel(store);
        QTest::keyClicks(panel.field(), u"tapped"_qs);
        ASSERT_EQ(FindPanel::results(*project, u"tapped"_qs).size(), 2);
        // With matches 0 and 1 the keys go 0 to 1, stay at 1, back to 0 and to 1 again. Had the
        // second Down counted on to 2, Up and Down would end at 2 instead.
        QTest::keyClick(panel.field(), Qt::Key_Down);
        QTest::keyClick(panel.field(), Qt::Key_Down); // stays on the last
        QTest::keyClick(panel.field(), Qt::Key_Up);
        QTest::keyClick(panel.field(), Qt::Key_Down);
        EXPECT_EQ(panel.current(), 1);
        QTest::keyClick(panel.field(), Qt::Key_Return);
    }
    EXPECT_FALSE(store.isFinding());
    EXPECT_EQ(store.currentScreenID(), detail->id);
    EXPECT_EQ(store.selectedObjectID(), cancel->id);
    // The optional must hold a value before the lines below reach into it.
    ASSERT_TRUE(store.flowTarget().has_value());
    EXPECT_EQ(store.flowTarget()->objectID, cancel->id);
    EXPECT_EQ(store.flowTarget()->trigger, ActionTrigger::tapped);
}
