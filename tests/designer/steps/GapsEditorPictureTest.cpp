/*
 * Fills the gaps of one step at a time through its view, then checks both what the step stores and
 * what the view paints. Each block builds its own GapsEditorFixture for a verb, edits by menu
 * pick, click or key press, and reads back the step, the shown text or a picture. Colours are
 * judged by counting near pixels inside one label's rectangle, so the layout has to settle before
 * that rectangle is measured. The PDF test looks at the fit of the whole window instead.
 */
#include "designer/steps/GapsEditorSupport.h"

#include "core/models/behaviour/ActionRule.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/steps/ConditionEditor.h"
#include "support/Eventually.h"
#include "support/WidgetFit.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// How many pixels of the rectangle are near the colour.
int gapsPixelsNear(const QImage& image, const QRect& rect, const QColor& colour)
{
    int count = 0;
    // QRect's bottom and right are the last row and column inside it, hence <=. An empty rectangle
    // gives no pass and a count of 0.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Smoothed glyph edges blend with the background, so each channel may be up to 39 off.
            // For the accent (61, 139, 255) that takes red 22 to 100, green 100 to 178 and blue
            // 216 to 255.
            if (std::abs(pixel.red() - colour.red()) < 40 && std::abs(pixel.green() - colour.green()) < 40 &&
                std::abs(pixel.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}

// Saves the view's picture under the name when KV_GAPS_PICTURES names a folder, to look at.
void keepGapsPicture(const GapsEditorFixture& f, const QString& name)
{
    const QString folder = qEnvironmentVariable("KV_GAPS_PICTURES");
    // An unset variable reads as empty too, so an ordinary run writes no files.
    if (folder.isEmpty()) return;
    // Saving an image does not create its folder; mkpath makes missing parents and is content when
    // the folder exists.
    QDir().mkpath(folder);
    EXPECT_TRUE(test::settled());
    f.view->grab().save(QDir(folder).filePath(name + u".png"_qs));
}

} // namespace

// A wired value is written in the accent; a formula that names nothing on the screen in red.
TEST(GapsEditorPictureTest, WiredValuesAreDrawnInTheAccentAndFormulaErrorsInRed)
{
    GapsEditorFixture route(ActionVerb::openDirections);
    // The title must match to the letter, two spaces on either side of the dot included. The
    // result is not looked at here, so a missing entry shows up in the check of targetObjectID
    // below.
    GapsEditorFixture::choose(qobject_cast<InspectorMenu*>(route.view->field(u"To"_qs)), u"Map  \u00B7  Map"_qs);
    route.tick();
    GapsEditorFixture::choose(qobject_cast<InspectorMenu*>(route.view->field(u"By"_qs)), u"Walking"_qs);
    QTest::mouseClick(route.view->conditionEditor()->onlyIfButton(), Qt::LeftButton);
    EXPECT_EQ(route.step()->targetObjectID, route.named(u"Map"_qs)->id);
    EXPECT_EQ(route.step()->option, u"Walking"_qs);
    EXPECT_EQ(qobject_cast<InspectorMenu*>(route.view->field(u"By"_qs))->shownText(), u"Walking"_qs);
    EXPECT_TRUE(route.step()->condition);
    // isVisibleTo asks about the widgets between the stack and the view, so the answer does not
    // hang on the window itself.
    EXPECT_TRUE(route.view->conditionEditor()->stack()->isVisibleTo(route.view));
    keepGapsPicture(route, u"map-route"_qs);

    GapsEditorFixture alert(ActionVerb::showAlert);
    QWidget* gap = alert.view->field(u"Text"_qs);
    QMenu* menu = gap->findChild<QToolButton*>(u"wireMenu"_qs)->menu();
    // The menu is never popped up, so the signal it would send on opening is sent by hand before
    // its entries are read.
    emit menu->aboutToShow();
    for (QAction* action : menu->actions())
        if (action->data().toString() == u"Slider.Value"_qs) action->trigger();
    auto* wired = gap->findChild<QLabel*>(u"wiredValue"_qs);
    ASSERT_EQ(wired->text(), u"Slider.Value"_qs);
    ASSERT_TRUE(test::settled()); // the layout of the changed row
    const QImage picture = alert.view->grab().toImage();
    // The picture starts at the view's own corner, so the label's origin is mapped into the view
    // first.
    const QRect wiredRect(wired->mapTo(alert.view, QPoint(0, 0)), wired->size());
    // More than 5 pixels proves that strokes in the accent are there without tying the test to one
    // font's exact shapes.
    EXPECT_GT(gapsPixelsNear(picture, wiredRect, QColor(0x3D, 0x8B, 0xFF)), 5);

    GapsEditorFixture calculate(ActionVerb::calculate);
    GapsEditorFixture::choose(qobject_cast<InspectorMenu*>(calculate.view->field(u"Into"_qs)),
                              u"Label  \u00B7  Label"_qs);
    calculate.tick();
    // Price is a column of the fixture's table, but no control, setting or variable there has that
    // name, so the hint is an error.
    QTest::keyClicks(calculate.view->field(u"Formula"_qs)->findChild<InspectorTextField*>()->edit(),
                     u"Price * 2"_qs);
    ASSERT_TRUE(test::settled()); // the layout of the changed row
    auto* hint = calculate.view->field(u"Formula"_qs)->findChild<QLabel*>(u"formulaHint"_qs);
    const QImage formula = calculate.view->grab().toImage();
    const QRect hintRect(hint->mapTo(calculate.view, QPoint(0, 0)), hint->size());
    // Near pure red means red of at least 216 with green and blue below 40, which grey or black
    // text does not reach.
    EXPECT_GT(gapsPixelsNear(formula, hintRect, QColor(Qt::red)), 5);
    keepGapsPicture(calculate, u"calculate"_qs);

    GapsEditorFixture open(ActionVerb::openScreen);
    auto* screen = qobject_cast<InspectorMenu*>(open.view->field(u"Screen"_qs));
    GapsEditorFixture::choose(screen, u"Detail"_qs);
    EXPECT_EQ(open.step()->targetObjectID, open.detail->id);
    EXPECT_EQ(screen->shownText(), u"Detail"_qs);
    keepGapsPicture(open, u"open-screen"_qs);

    GapsEditorFixture save(ActionVerb::saveRecord);
    // The Screen gap is itself the menu, while here the menu is a child of the gap and has to be
    // searched for.
    auto* table = save.view->field(u"Table"_qs)->findChild<InspectorMenu*>();
    GapsEditorFixture::choose(table, u"Orders"_qs);
    EXPECT_EQ(save.step()->targetTable, u"Orders"_qs);
    EXPECT_EQ(table->shownText(), u"Orders"_qs);
    keepGapsPicture(save, u"save-record"_qs);

    GapsEditorFixture choose(ActionVerb::choose);
    QTest::keyClicks(choose.view->field(u"Look at"_qs)->findChild<InspectorTextField*>()->edit(), u"Size"_qs);
    choose.tick();
    QTest::mouseClick(choose.view->field(u"Cases"_qs)->findChild<QAbstractButton*>(), Qt::LeftButton);
    choose.tick();
    // The button is looked up again, so no pointer is carried over the change the first click
    // made. Two clicks give the two arms counted below.
    QTest::mouseClick(choose.view->field(u"Cases"_qs)->findChild<QAbstractButton*>(), Qt::LeftButton);
    EXPECT_EQ(choose.step()->stringValue, u"Size"_qs);
    EXPECT_EQ(choose.step()->thenSteps.size(), 2);
    EXPECT_EQ(choose.view->field(u"Cases"_qs)->findChild<QLabel*>(u"caseCount"_qs)->text(), u"2 arms"_qs);
    keepGapsPicture(choose, u"choose-cases"_qs);
}

// "Make a PDF Of" in the inspector's width: its notes (what one sheet goes over, why the other
// scopes are not offered) wrap inside the window and are read whole.
TEST(GapsEditorPictureTest, TheNotesOfMakingAPdfWrapInsideTheInspector)
{
    GapsEditorFixture f(ActionVerb::makeDocument);
    f.window->show();
    ASSERT_TRUE(test::settled());
    InspectorMenu* paper = nullptr;
    // The paper menu is known by its content, not by a field name. If none lists Invoice, paper
    // stays null and the test stops at the next check.
    for (auto* menu : f.window->findChildren<InspectorMenu*>())
        if (GapsEditorFixture::titles(menu).contains(u"Invoice"_qs)) paper = menu;
    ASSERT_NE(paper, nullptr);
    ASSERT_TRUE(GapsEditorFixture::choose(paper, u"Invoice"_qs));
    ASSERT_TRUE(test::settled());
    auto* scope = f.window->findChild<QLabel*>(u"paperScopeNote"_qs);
    ASSERT_NE(scope, nullptr);
    // Unlike isVisibleTo, this also needs the window and each parent in between to be shown.
    ASSERT_TRUE(scope->isVisible());
    EXPECT_EQ(scope->text(), u"One sheet, over the record in front of you"_qs);
    // The faults are joined into text and compared with nothing, so a failing run prints what does
    // not fit.
    EXPECT_EQ(test::lines(test::WidgetFit{}.faults(*f.window)), "");
}
