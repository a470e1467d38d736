#include "designer/steps/GapsEditorSupport.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "designer/kit/FieldKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

void typeGapsInput(QLineEdit* edit, const QString& text, bool pressReturn)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    if (pressReturn) QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

// What is typed wrong is refused with a sentence under the gaps, and the step keeps its last good value.
TEST(GapsEditorInputTest, NumbersRadiiAndCoordinatesTypedWrongKeepTheLastGoodValue)
{
    GapsEditorFixture sort(ActionVerb::sortList);
    auto* column = sort.view->field(u"Column"_qs)->findChild<QLineEdit*>();
    if (!column) column = qobject_cast<InspectorNumberField*>(sort.view->field(u"Column"_qs))->edit();
    typeGapsInput(column, u"2"_qs, true);
    EXPECT_EQ(sort.step()->numberValue, 2);
    EXPECT_TRUE(sort.view->warning().isEmpty());
    sort.tick();
    typeGapsInput(column, u"two"_qs, true);
    EXPECT_EQ(sort.step()->numberValue, 2);
    EXPECT_FALSE(sort.view->warning().isEmpty());

    GapsEditorFixture watch(ActionVerb::watchRadius);
    auto* radius = watch.view->field(u"Radius"_qs)->findChild<InspectorNumberField*>();
    EXPECT_EQ(radius->value(), 200);
    EXPECT_EQ(watch.step()->numberValue, 0);
    typeGapsInput(radius->edit(), u"500"_qs, true);
    EXPECT_EQ(watch.step()->numberValue, 500);
    watch.tick();
    typeGapsInput(radius->edit(), u"-5"_qs, true);
    EXPECT_EQ(watch.step()->numberValue, 500);
    EXPECT_EQ(watch.view->warning(), u"A radius is a distance: type 0 or more metres."_qs);

    GapsEditorFixture pin(ActionVerb::addPin);
    GapsEditorFixture::choose(qobject_cast<InspectorMenu*>(pin.view->field(u"Where"_qs)), u"A coordinate"_qs);
    ASSERT_EQ(pin.view->rowLabels(), (QStringList{u"Map"_qs, u"Where"_qs, u"Coordinate"_qs, u"Title"_qs}));
    auto* coordinate = qobject_cast<InspectorTextField*>(pin.view->field(u"Coordinate"_qs));
    EXPECT_EQ(coordinate->edit()->placeholderText(), u"48.13, 11.57"_qs);
    pin.tick();
    typeGapsInput(coordinate->edit(), u"48.13, 11.57"_qs, false);
    EXPECT_EQ(pin.step()->place, u"48.13, 11.57"_qs);
    pin.tick();
    QTest::keyClicks(coordinate->edit(), u"x"_qs);
    EXPECT_EQ(pin.step()->place, u"48.13, 11.57"_qs);
    EXPECT_EQ(pin.view->warning(), u"\u201C48.13, 11.57x\u201D is no coordinate: write the latitude and the "
                                   u"longitude, as 48.13, 11.57."_qs);
    // A cleared field is a place of its own: nothing yet.
    pin.tick();
    typeGapsInput(coordinate->edit(), QString(), false);
    EXPECT_EQ(pin.step()->place, QString());
    EXPECT_TRUE(pin.view->warning().isEmpty());
}

TEST(GapsEditorInputTest, TheFormulaIsExplainedOrItsErrorShownWhileTyping)
{
    GapsEditorFixture f(ActionVerb::calculate);
    QWidget* gap = f.view->field(u"Formula"_qs);
    auto* hint = gap->findChild<QLabel*>(u"formulaHint"_qs);
    auto* text = gap->findChild<InspectorTextField*>();
    EXPECT_TRUE(hint->text().startsWith(u"Field names, + \u2212 \u00D7 \u00F7 ( ) and round(x, 2). Here: "_qs));
    EXPECT_NE(hint->palette().color(QPalette::WindowText), QColor(Qt::red));
    text->edit()->setFocus();
    const qint64 revision = f.store->revision();
    QTest::keyClicks(text->edit(), u"Sum"_qs);
    EXPECT_EQ(f.store->revision(), revision + 3);
    EXPECT_EQ(hint->text(), u"Nothing on this screen is called \u201CSum\u201D."_qs);
    EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor(Qt::red));
    QTest::keyClicks(text->edit(), u" +"_qs);
    EXPECT_EQ(f.step()->stringValue, u"Sum +"_qs);
    EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(text->edit()->hasFocus());
    typeGapsInput(text->edit(), u"Slider * 2"_qs, false);
    EXPECT_NE(hint->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(hint->text().isEmpty());
    // A variable in sight is a name the formula reads too, as the played app reads it.
    typeGapsInput(text->edit(), u"total * 2"_qs, false);
    EXPECT_NE(hint->palette().color(QPalette::WindowText), QColor(Qt::red)) << hint->text().toStdString();
}

// A Delete Record needs no list: left empty it deletes the record its screen was filled from, an
// entry of its own in the menu, so the menu opens also on a screen without lists.
TEST(GapsEditorInputTest, DeleteRecordOffersTheRecordTheScreenShowsBesideItsLists)
{
    GapsEditorFixture f(ActionVerb::deleteRecord);
    auto* rows = qobject_cast<InspectorMenu*>(f.view->field(u"Rows in"_qs));
    ASSERT_NE(rows, nullptr);
    const QStringList titles = GapsEditorFixture::titles(rows);
    ASSERT_GE(titles.size(), 2);
    EXPECT_EQ(titles.front(), u"The record this screen shows"_qs);
    EXPECT_EQ(rows->menu()->actions().size(), titles.size());
    f.tick();
    ASSERT_TRUE(GapsEditorFixture::choose(rows, titles[1]));
    EXPECT_TRUE(f.step()->targetObjectID.has_value());
    f.tick();
    ASSERT_TRUE(GapsEditorFixture::choose(rows, titles.front()));
    EXPECT_FALSE(f.step()->targetObjectID.has_value());
    EXPECT_EQ(rows->shownText(), u"The record this screen shows"_qs);
    // Other verbs of the same gap keep to their controls.
    GapsEditorFixture load(ActionVerb::loadRecords);
    EXPECT_FALSE(GapsEditorFixture::titles(qobject_cast<InspectorMenu*>(load.view->field(u"Rows in"_qs)))
                     .contains(u"The record this screen shows"_qs));
}

// A form that edits a record fills itself from the row picked in a list on another screen: the
// "From" menu of a Fill Form From Row on a screen without lists offers the lists of the other
// screens, each saying where it stands, and the pick is the step's.
TEST(GapsEditorInputTest, AFormFillsFromAListOnAnotherScreen)
{
    GapsEditorFixture f(ActionVerb::fillFormFromRow);
    const StepOwner onDetail = StepOwner::handler(f.detail->id, ActionTrigger::opening);
    const QUuid fillID = f.store->addStep(ActionVerb::fillFormFromRow, onDetail)->id;
    auto* view = new StepGapsView(*f.store, onDetail, fillID, f.window.get());
    view->setFixedWidth(308);
    view->show();
    auto* from = qobject_cast<InspectorMenu*>(view->field(u"From"_qs));
    ASSERT_NE(from, nullptr);
    const QStringList titles = GapsEditorFixture::titles(from);
    EXPECT_TRUE(titles.contains(u"ListBox  \u00B7  ListBox  \u00B7  on Orders"_qs)) << titles.join(u" | "_qs).toStdString();
    EXPECT_FALSE(titles.contains(u"Label  \u00B7  Label  \u00B7  on Orders"_qs)) << "only controls that show rows";
    EXPECT_NE(from->shownText(), u"Nothing matching on this screen"_qs);
    f.tick();
    ASSERT_TRUE(GapsEditorFixture::choose(from, u"ListBox  \u00B7  ListBox  \u00B7  on Orders"_qs));
    EXPECT_EQ(f.store->ownedStep(onDetail, fillID)->targetObjectID, f.named(u"ListBox"_qs)->id);
    // On the list's own screen the list reads as before, without its screen.
    EXPECT_TRUE(GapsEditorFixture::titles(qobject_cast<InspectorMenu*>(f.view->field(u"From"_qs)))
                    .contains(u"ListBox  \u00B7  ListBox"_qs));
}
