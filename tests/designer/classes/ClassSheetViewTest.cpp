/*
 * Checks the class sheet, a searchable list of object kinds with a page for the picked one. The
 * static functions that build sections, search results and count lines are compared with the
 * trigger and verb tables without showing a window. The tests on layout and on Escape show the
 * view, pick kinds or press keys, and then read the widgets. Each test builds what it needs, so no
 * state passes between them.
 */
#include "designer/classes/ClassSheetView.h"

#include "core/authoring/StepsByKind.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;

TEST(ClassSheetViewTest, OpensOnTheListBoxAndLeavesOutKindsThatDoNothing)
{
    ClassSheetView view;
    EXPECT_EQ(view.picked(), ObjectKind::listBox);
    EXPECT_FALSE(view.shownKinds().contains(ObjectKind::divider));
    EXPECT_TRUE(view.shownKinds().contains(ObjectKind::listBox));
    const auto sections = ClassSheetView::sections(ObjectKind::listBox);
    // Both sections are read by index below, so a shorter list has to stop the test here.
    ASSERT_GE(sections.size(), 2);
    EXPECT_EQ(sections[0].heading, u"What it is"_qs);
    EXPECT_EQ(sections[1].heading, u"What it fires"_qs);
    EXPECT_EQ(sections[1].rows.size(), offeredTriggers(ObjectKind::listBox).size());
}

TEST(ClassSheetViewTest, SearchTrimsAndIgnoresCaseAndKeepsThePickedKind)
{
    const auto plain = ClassSheetView::listedKinds(u"map"_qs);
    // Without this, two empty results would make the comparison below pass.
    EXPECT_FALSE(plain.isEmpty());
    EXPECT_EQ(ClassSheetView::listedKinds(u"  MAP\t"_qs), plain);
    ClassSheetView view;
    view.setQuery(u"no kind is called this"_qs);
    EXPECT_TRUE(view.shownKinds().isEmpty());
    // The pick stays on the list box even though the search has emptied the list it was picked
    // from.
    EXPECT_EQ(view.picked(), ObjectKind::listBox);
}

TEST(ClassSheetViewTest, AStepTitleListsEveryKindWhereTheStepCanBeUsed)
{
    const QString wanted = title(ActionVerb::showAlert);
    // Dropping the first and last characters means only a search inside the title can match: a
    // title of 10 characters is searched by its middle 8.
    const auto kinds = ClassSheetView::listedKinds(wanted.mid(1, wanted.size() - 2));
    for (const auto kind : allCases<ObjectKind>()) {
        // Kinds with neither triggers nor suited verbs are skipped, since the sheet leaves them
        // out whatever is typed.
        if (offeredTriggers(kind).isEmpty() && suitedVerbs(kind).isEmpty()) continue;
        // This checks one direction only: a kind that matches the words for another reason may be
        // listed as well.
        if (otherVerbs(kind).contains(ActionVerb::showAlert)) {
            EXPECT_TRUE(kinds.contains(kind)) << rawText(kind).toStdString();
        }
    }
}

TEST(ClassSheetViewTest, CountLinesSaySingularForOne)
{
    for (const auto kind : allCases<ObjectKind>()) {
        const auto events = offeredTriggers(kind).size();
        const QString line = ClassSheetView::countLine(kind);
        // The separator is part of the expected start, so one event must read "1 event · " while
        // none reads "0 events · " and two read "2 events · ".
        EXPECT_TRUE(
            line.startsWith(QString::number(events) + (events == 1 ? u" event · "_qs : u" events · "_qs)))
            << line.toStdString();
    }
    EXPECT_TRUE(ClassSheetView::headerLine(ObjectKind::button).startsWith(u"KButton · "_qs));
}

// At the size it opens with, every text of the list and of each kind's page is written whole in its
// width: nothing reaches past the right edge, so no sideways scrolling is needed.
TEST(ClassSheetViewTest, EveryTextFitsItsWidthWithoutSidewaysScrolling)
{
    ClassSheetView view;
    view.show();
    const auto check = [&](ObjectKind kind) {
        for (auto* scroll : view.findChildren<QScrollArea*>()) {
            const int viewport = scroll->viewport()->width();
            for (auto* label : scroll->widget()->findChildren<QLabel*>()) {
                // Wrapped texts take the lines they need; a symbol sits in its own square.
                if (!label->isVisibleTo(scroll->widget()) || label->wordWrap() || label->text().size() <= 2) continue;
                // A label may sit several widgets deep, so its place is mapped to the scrolled
                // content before it is held against the viewport's width.
                const QRect placed(label->mapTo(scroll->widget(), QPoint(0, 0)), label->size());
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
                    << label->text().toStdString() << " on " << rawText(kind).toStdString();
                EXPECT_LE(placed.right(), viewport) << label->text().toStdString();
            }
        }
    };
    for (const auto kind : view.shownKinds()) {
        view.pick(kind);
        // Widgets let go with deleteLater stay children until their DeferredDelete events are
        // delivered, which processEvents alone does not do here. Delivering them first keeps
        // labels of the previous page out of the search.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        check(kind);
    }
}

// A window beside the project window: Escape closes it, also from its search field, which takes no
// Escape for itself.
TEST(ClassSheetViewTest, EscapeClosesTheWindowFromWhereTheKeyboardIs)
{
    ClassSheetView view;
    view.show();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // With no widget holding the focus the key goes to the window itself, so the test never sends
    // a key to null.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &view;
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
}
