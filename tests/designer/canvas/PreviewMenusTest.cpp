/*
 * Checks the preview menus, the banners and the canvas's bar through the real widgets, with
 * PreviewMenus' static calls acting on the store. Apart from the plain progress arithmetic, the
 * tests start from a CanvasFixture, whose store, project and runtime share one state: a choice
 * made through the store is read back from the runtime or the log, and a notice set on the runtime
 * is read back from the widgets. Switching to preview and staging events finish later, so those
 * tests wait with runUntil, while layout is measured after settle. Geometry is compared in the
 * coordinates of the well or the bar.
 */
#include "designer/canvas/CanvasSupport.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KApp.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "designer/canvas/DevicePicker.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/canvas/PreviewBanners.h"
#include "designer/canvas/PreviewMenus.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/SegmentedPicker.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

TEST(PreviewMenus, TheSituationMenuNamesEverySituationAndLogsTheChoice)
{
    CanvasFixture f;
    // The whole text is compared, so a situation added, reworded or reordered fails here until the
    // expected lines follow.
    EXPECT_EQ(PreviewMenus::situationHelp(), u"Try the design against data it was not drawn with:\n"
                                             u"As Designed — The rows from the Data sheet\n"
                                             u"Empty — No rows — what the first run looks like\n"
                                             u"One Row — A single row\n"
                                             u"500 Rows — 500 rows, to see it scroll\n"
                                             u"Slow Network — Fetches arrive after 4s\n"
                                             u"No Network — Every fetch fails");
    EXPECT_EQ(PreviewMenus::situationItem(DataSituation::empty),
              u"Empty   No rows — what the first run looks like");
    // The fixture's starting situation leaves the menu unlit; picking One Row below lights it and
    // puts its name on the label.
    EXPECT_FALSE(PreviewMenus::situationIsHighlighted(*f.store));
    PreviewMenus::chooseSituation(*f.store, DataSituation::one);
    EXPECT_EQ(f.runtime->situation(), DataSituation::one);
    EXPECT_TRUE(PreviewMenus::situationIsHighlighted(*f.store));
    EXPECT_EQ(PreviewMenus::situationLabel(*f.store), u"One Row");
    // Guards the first() below, which may not be called on an empty list. The choice has to be the
    // entry at the front of the log.
    ASSERT_FALSE(f.store->log().entries().isEmpty());
    EXPECT_EQ(f.store->log().entries().first().message, u"Data: One Row — A single row");
}

TEST(PreviewMenus, TheAppMenuMarksWhatIsWiredUp)
{
    CanvasFixture f;
    EXPECT_FALSE(PreviewMenus::appIsHighlighted(*f.store));
    EXPECT_EQ(PreviewMenus::appEventItem(*f.store, ActionTrigger::putAway), u"Put Away   — nothing wired up");
    // A handler made without steps still counts as nothing wired: the item keeps its suffix and
    // the menu stays unlit. Only the handler wired with a step, for cameBack below, changes both.
    f.project->app->setHandler(EventHandler::make(ActionTrigger::putAway));
    EXPECT_EQ(PreviewMenus::appEventItem(*f.store, ActionTrigger::putAway), u"Put Away   — nothing wired up");
    EXPECT_FALSE(PreviewMenus::appIsHighlighted(*f.store));
    CanvasFixture::wire(*f.project->app, ActionTrigger::cameBack, ActionVerb::showAlert);
    EXPECT_EQ(PreviewMenus::appEventItem(*f.store, ActionTrigger::cameBack), u"Came Back");
    EXPECT_TRUE(PreviewMenus::appIsHighlighted(*f.store));
    // Nine events are listed though only one has a step, so the list does not depend on what is
    // wired.
    EXPECT_EQ(PreviewMenus::appEvents(*f.store).size(), 9);

    // Staging an event from design mode plays the app first, then runs its handler.
    PreviewMenus::stageAppEvent(*f.store, ActionTrigger::cameBack);
    // The fixture is still in design mode when the event is staged, so the handler runs some time
    // after the call returns. Waiting for the performer to record the step also makes the mode
    // check below meaningful.
    ASSERT_TRUE(runUntil([&] { return f.performer->performed.contains(u"ShowAlert"_qs); }));
    EXPECT_EQ(f.store->mode(), DesignerMode::preview);
    // Searches the whole log rather than its first entry, because starting the play and running
    // the step may log messages of their own around the event's.
    const auto logged = [&](const QString& message) {
        for (const auto& entry : f.store->log().entries())
            if (entry.message == message) return true;
        return false;
    };
    EXPECT_TRUE(runUntil([&] { return logged(u"App · Came Back"_qs); }));

    // A staged low battery comes with the level the phone would report.
    PreviewMenus::stageAppEvent(*f.store, ActionTrigger::batteryLow);
    // An event with no handler is still logged, with the suffix. Stopping here on failure keeps
    // the battery level from being read before the event has been raised.
    ASSERT_TRUE(runUntil([&] { return logged(u"App · Battery Low — nothing wired up"_qs); }));
    EXPECT_EQ(f.runtime->appFacts().value(u"Battery"_qs), u"20");
}

TEST(PreviewMenus, TheMenusShowOnlyInPreviewAndTheBannersFollowTheRuntime)
{
    CanvasFixture f;
    PhoneCanvasView view(*f.store);
    view.resize(700, 900);
    view.show();
    settle();
    // isHidden() reads the menu's own state; isVisible(), used for the banners, also needs every
    // ancestor to be shown, which is why the view is shown first.
    EXPECT_TRUE(view.situationMenu()->isHidden());
    EXPECT_TRUE(view.appMenu()->isHidden());
    f.store->setMode(DesignerMode::preview);
    EXPECT_FALSE(view.situationMenu()->isHidden());
    EXPECT_FALSE(view.appMenu()->isHidden());

    f.runtime->setNotice(u"Copied"_qs);
    f.runtime->setProgress(WorkProgress{u"Loading"_qs, 3, 10});
    settle();
    ASSERT_TRUE(view.banners()->noticeBanner()->isVisible());
    ASSERT_TRUE(view.banners()->progressBanner()->isVisible());
    const int bottom = view.well()->height();
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the true lower edge.
    // With both banners up the notice rests 16 above the well's floor and the progress 68, which
    // is 52 higher.
    EXPECT_EQ(view.banners()->noticeBanner()->geometry().bottom() + 1, bottom - 16);
    EXPECT_EQ(view.banners()->progressBanner()->geometry().bottom() + 1, bottom - 68);
    view.banners()->noticeClose()->click();
    EXPECT_FALSE(f.runtime->notice());
    EXPECT_FALSE(view.banners()->noticeBanner()->isVisible());
    // With the notice gone the progress drops from 68 to 16. Nothing settles between the click and
    // these checks, so closing has to clear the runtime, hide the banner and lay out the other one
    // at once.
    EXPECT_EQ(view.banners()->progressBanner()->geometry().bottom() + 1, bottom - 16);
}

// A phone that fills the well has its tab bar where the banners rest: the notice then rests above
// the bar, every tab takes its tap, and a press on the notice itself is the phone's.
TEST(PreviewMenus, TheNoticeLeavesThePhonesTabBarFreeAndTakesNoTouchOfThePhone)
{
    CanvasFixture f;
    QList<std::shared_ptr<KTabItem>> items;
    for (const QString& name : {u"Contacts"_qs, u"Leads"_qs}) {
        auto screen = KScreen::make(name, name);
        auto item = std::make_shared<KTabItem>(u"Tab"_qs + name, name);
        item->linkedScreenID = screen->id;
        items.append(item);
        f.project->screens.append(screen);
    }
    f.screen->showTabBar = true;
    f.screen->tabBar = std::make_shared<KTabBar>(u"Tabs"_qs, 0, items);
    // All screens share one tab bar object, so the same two tabs stay on show whichever screen a
    // tap leads to.
    for (const auto& screen : f.project->screens) {
        screen->showTabBar = true;
        screen->tabBar = f.screen->tabBar;
    }
    PhoneCanvasView view(*f.store);
    view.resize(420, 640);
    view.show();
    bool started = false;
    auto switching = f.store->switchMode(DesignerMode::preview).then([&] { started = true; });
    ASSERT_TRUE(runUntil([&] { return started; }));
    settle();
    f.runtime->setNotice(u"Leads: the host jsonplaceholder.typicode.com was not found."_qs);
    settle();
    QWidget* notice = view.banners()->noticeBanner();
    ASSERT_TRUE(notice->isVisible());
    EXPECT_TRUE(view.well()->rect().contains(notice->geometry())) << "a notice wider than the well is cut off";

    PhoneStage& stage = *view.stage();
    stage.refresh();
    QList<CanvasHit> tabs;
    for (const auto& hit : stage.hits())
        if (hit.action == CanvasHit::Action::tab) tabs << hit;
    ASSERT_EQ(tabs.size(), 2);
    for (const auto& tab : tabs) {
        // Hit rectangles are in the stage's coordinates and the notice's geometry is in the
        // well's, so the tab is mapped before the two are compared.
        const QRect inWell(stage.mapTo(view.well(), tab.rect.topLeft().toPoint()), tab.rect.size().toSize());
        EXPECT_FALSE(notice->geometry().intersects(inWell)) << "the notice covers tab " << tab.index;
    }
    // A person's tap lands on whatever is on top there.
    const QPoint leads = stage.mapTo(view.well(), tabs[1].rect.center().toPoint());
    // childAt() returns the topmost child at the point. Clicking that widget, rather than the
    // stage directly, makes the test fail if a banner lies over the tab. Tab 1 is Leads, hence the
    // shownTab value awaited below.
    QWidget* top = view.well()->childAt(leads);
    ASSERT_TRUE(top);
    QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFrom(view.well(), leads));
    ASSERT_TRUE(runUntil([&] { return f.runtime->shownTab(*f.screen->tabBar) == 1; }));

    // Set again so that the next check does not depend on the first notice outlasting the change
    // of tab.
    f.runtime->setNotice(u"Leads: the host jsonplaceholder.typicode.com was not found."_qs);
    settle();
    ASSERT_TRUE(notice->isVisible());
    // Counts the presses delivered to the stage and returns false, so the stage still handles
    // them. It is declared after the view and so destroyed first; Qt drops a destroyed filter by
    // itself.
    struct Presses final : QObject
    {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress) ++count;
            return false;
        }
    } presses;
    stage.installEventFilter(&presses);
    const QPoint body = notice->rect().center();
    // childAt() is null where no child covers the point, and then the notice itself takes the
    // click. The click goes to the banner's side, so a count of 1 means the press was passed on to
    // the stage.
    QWidget* under = notice->childAt(body) ? notice->childAt(body) : notice;
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(notice, body));
    EXPECT_EQ(presses.count, 1) << "the press on the notice did not reach the phone";
    view.banners()->noticeClose()->click();
    EXPECT_FALSE(f.runtime->notice());
}

TEST(PreviewMenus, ProgressCountsAndFractions)
{
    struct Case
    {
        qint64 done;
        qint64 total;
        double fraction;
        QString count;
    };
    // A total of 0 means the size is unknown: the fraction is 0 and the count stands alone, or is
    // empty when nothing is done. 5 of 4 would be 1.25, so the fraction stops at 1 and the text
    // drops the total it has passed. -1 of 10 stops at 0 but keeps its text. 1500 of 3000 gives
    // 0.5, with grouped digits.
    const Case cases[] = {
        {3, 0, 0, u"3"_qs},
        {5, 4, 1, u"5"_qs},
        {-1, 10, 0, u"-1 of 10"_qs},
        {0, 0, 0, QString()},
        {1500, 3000, 0.5, u"1,500 of 3,000"_qs},
    };
    for (const auto& c : cases) {
        const WorkProgress progress{u"Work"_qs, c.done, c.total};
        // Exact comparison is fine here, since 0, 0.5 and 1 have exact double values.
        EXPECT_EQ(PreviewBanners::fraction(progress), c.fraction) << c.done << "/" << c.total;
        EXPECT_EQ(PreviewBanners::countText(progress), c.count) << c.done << "/" << c.total;
    }
}

// In preview the bar also holds the two menus; at the canvas's width beside a 1280-wide window's
// navigator and inspector, every zoom step ("200%" among them) and both modes stay whole in the bar,
// the menus giving up their words first.
TEST(PreviewMenus, TheZoomStripAndTheModesStayWholeBesideTheMenus)
{
    CanvasFixture f;
    PhoneCanvasView view(*f.store);
    view.show();
    f.store->setMode(DesignerMode::preview);
    for (const int width : {1000, 760, 700, 660}) {
        view.resize(width, 700);
        settle();
        QWidget* bar = view.zoomPicker()->parentWidget();
        for (SegmentedPicker* picker : {view.zoomPicker(), view.modePicker()}) {
            // right() is the last column inside the picker, so the furthest it may reach is the
            // bar's width less 1.
            EXPECT_LE(picker->geometry().right(), bar->width() - 1) << width;
            for (const PaintedText& text : picker->paintedTexts()) {
                EXPECT_LE(text.room.right(), picker->width()) << text.text.toStdString() << " at " << width;
                // Measures each label in the font it was painted with; one wider than its room
                // would be cut or shortened.
                EXPECT_LE(QFontMetricsF(text.font).horizontalAdvance(text.text), text.room.width())
                    << text.text.toStdString() << " at " << width;
            }
        }
        if (width == 1000) {
            EXPECT_FALSE(view.situationMenu()->isCompact()) << "room for the words";
        }
        // A menu that has given up its word must still say it, at the start of its tooltip.
        if (view.situationMenu()->isCompact()) {
            EXPECT_TRUE(view.situationMenu()->toolTip().startsWith(view.situationMenu()->word())) << width;
        }
    }
}

// As the bar narrows its parts give way (the menus' words, then the phone's name, then the zoom strip
// for a zoom menu) and every part shown stays whole inside the bar, down to the bar's least width;
// the canvas's own least width is that one in every arrangement and mode, so whatever the bar
// shows never moves what lies beside the canvas.
TEST(PreviewMenus, TheBarsPartsGiveWayWithoutChangingTheCanvasesLeastWidth)
{
    CanvasFixture f;
    PhoneCanvasView view(*f.store);
    view.show();
    const int least = view.leastBarWidth();
    const int canvasLeast = view.minimumSizeHint().width();
    EXPECT_EQ(canvasLeast, least);
    for (const DesignerMode mode : {DesignerMode::design, DesignerMode::preview}) {
        f.store->setMode(mode);
        // Runs from ample room down to the floor itself, with one width just above it. The second
        // mode starts again at 1200, so the bar also has to recover from its narrowest
        // arrangement.
        for (const int width : {1200, 700, 520, least + 30, least}) {
            view.resize(width, 700);
            settle();
            const std::string at = std::to_string(width) + (mode == DesignerMode::preview ? " in preview" : "");
            QWidget* bar = view.modePicker()->parentWidget();
            // Everything below is judged at this width, so the bar must really have taken it.
            ASSERT_EQ(bar->width(), width) << at;
            // Two booleans that differ: exactly one of the zoom strip and the zoom menu is on
            // show.
            EXPECT_NE(view.zoomPicker()->isVisible(), view.zoomMenu()->isVisible()) << "one zoom at " << at;
            // Direct children only, because a nested widget's geometry is relative to its own
            // parent and could not be compared with the bar's rectangle.
            for (QWidget* part : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // Hidden parts have no place to check, and the screen's label is exempt because it
                // is allowed to shrink.
                if (!part->isVisible() || part == view.screenLabel()) continue;
                SCOPED_TRACE(std::string(part->metaObject()->className()) + " at " + at);
                EXPECT_TRUE(bar->rect().contains(part->geometry()));
                // A picker may be squeezed as far as its minimum size hint, while the other parts
                // need their full size hint to count as whole.
                const bool picker = qobject_cast<SegmentedPicker*>(part) != nullptr;
                EXPECT_GE(part->width(), picker ? part->minimumSizeHint().width() : part->sizeHint().width());
            }
            if (width >= 1200) {
                EXPECT_TRUE(view.zoomPicker()->isVisible()) << at;
                EXPECT_FALSE(view.devicePicker()->isCompact()) << at;
            }
            // Checked after every resize in both modes: a least width that followed the current
            // arrangement would differ between 1200 and the floor.
            EXPECT_EQ(view.minimumSizeHint().width(), canvasLeast) << at;
        }
    }
}

} // namespace
} // namespace kv::test
