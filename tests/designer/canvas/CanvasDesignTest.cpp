#include "designer/canvas/CanvasSupport.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/EventHandler.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "designer/canvas/DragChip.h"
#include "designer/canvas/PaletteView.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "support/PlatformDoubleClick.h"
#include "support/StoreMarks.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

struct Canvas
{
    CanvasFixture f;
    std::unique_ptr<PhoneCanvasView> view;

    void show()
    {
        view = std::make_unique<PhoneCanvasView>(*f.store);
        view->resize(600, 1000);
        view->show();
        settle();
        stage().refresh();
    }
    PhoneStage& stage() { return *view->stage(); }
    // The first point, down the middle of the phone, that lies over the drop spot of the index.
    QPointF spotPoint(qint64 index)
    {
        stage().refresh();
        const QRectF frame = stage().frameRect();
        for (double y = frame.top(); y < frame.bottom(); y += 1) {
            const QPointF point(frame.center().x(), y);
            if (stage().dropSpotAt(point) == index) return point;
        }
        ADD_FAILURE() << "no drop spot " << index;
        return {};
    }
    QStringList fieldNames() const
    {
        QStringList names;
        for (const auto& field : f.screen->scrollForm->fields)
            names.append(field->name);
        return names;
    }
};

TEST(CanvasDesign, ALabelDraggedFromThePaletteLandsThroughTheStoreAndUndoRemovesIt)
{
    Canvas c;
    c.f.add(ObjectKind::button);
    c.f.add(ObjectKind::switchControl);
    c.f.add(ObjectKind::slider);
    StoreCore::of(*c.f.store).resetHistory(); // the project as it was opened
    c.f.store->setSidebarTab(ProjectStore::SidebarTab::palette);
    c.show();
    PaletteView palette(*c.f.store);
    PaletteRow* label = palette.row(u"Label"_qs);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->dragText(), u"kelvaster.kind:Label");

    EXPECT_TRUE(c.stage().dropText(label->dragText(), c.spotPoint(0)));
    EXPECT_EQ(c.stage().dropIndex(), std::nullopt);
    ASSERT_TRUE(runUntil([&] { return c.f.screen->scrollForm->fields.size() == 4; }));
    EXPECT_EQ(c.fieldNames(), (QStringList{u"Label1"_qs, u"Button1"_qs, u"Switch1"_qs, u"Slider1"_qs}));
    EXPECT_EQ(c.f.store->selectedObjectID(), c.f.screen->scrollForm->fields.first()->id);
    EXPECT_EQ(c.f.store->sidebarTab(), ProjectStore::SidebarTab::inspector);

    c.f.store->undo();
    const auto screen = c.f.store->currentScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->scrollForm->fields.size(), 3);
}

// The bars' rows of the palette are dragged onto the phone as the controls are: a tab bar let go
// over the form gives the screen its tab bar, then its next tab; a bar button goes on the
// navigation bar. Each is one undo step.
TEST(CanvasDesign, TheBarsDraggedFromThePaletteLandOnTheScreen)
{
    Canvas c;
    c.f.add(ObjectKind::button);
    StoreCore::of(*c.f.store).resetHistory();
    c.f.store->setSidebarTab(ProjectStore::SidebarTab::palette);
    c.show();
    PaletteView palette(*c.f.store);
    PaletteRow* tabBar = palette.row(rawText(ObjectKind::tabBar));
    ASSERT_TRUE(tabBar);
    ASSERT_FALSE(tabBar->dragText().isEmpty()) << "the row can be dragged";
    EXPECT_TRUE(c.stage().dropText(tabBar->dragText(), c.spotPoint(0)));
    ASSERT_TRUE(runUntil([&] { return c.f.screen->tabBar != nullptr; }));
    const qsizetype tabs = c.f.screen->tabBar->items.size();
    // The palette makes its rows again as the screen changes; the tab bar's row now adds a tab.
    tabBar = palette.row(rawText(ObjectKind::tabBar));
    ASSERT_TRUE(tabBar);
    EXPECT_EQ(tabBar->item().subtitle, u"Add tab"_qs);
    EXPECT_TRUE(c.stage().dropText(tabBar->dragText(), c.spotPoint(0)));
    ASSERT_TRUE(runUntil([&] { return c.f.screen->tabBar->items.size() == tabs + 1; }));
    PaletteRow* barButton = palette.row(rawText(ObjectKind::navigationBar));
    ASSERT_TRUE(barButton);
    EXPECT_TRUE(c.stage().dropText(barButton->dragText(), c.spotPoint(0)));
    ASSERT_TRUE(runUntil([&] { return c.f.screen->navigationBar->rightButtons.size() == 1; }));
    EXPECT_EQ(c.f.screen->scrollForm->fields.size(), 1) << "no control was added to the form";
    c.f.store->undo();
    EXPECT_TRUE(c.f.store->currentScreen()->navigationBar->rightButtons.isEmpty());
}

TEST(CanvasDesign, AKindLetGoAnywhereOverThePhoneIsAddedAtTheNearestPlace)
{
    Canvas c;
    c.f.add(ObjectKind::button);
    c.show();
    const QRectF frame = c.stage().frameRect();
    // The phone's top edge and its bottom edge lie over no drop spot.
    const QPointF top(frame.center().x(), frame.top() + 2);
    const QPointF bottom(frame.center().x(), frame.bottom() - 2);
    ASSERT_EQ(c.stage().dropSpotAt(top), std::nullopt);
    ASSERT_EQ(c.stage().dropSpotAt(bottom), std::nullopt);

    EXPECT_TRUE(c.stage().dropText(u"kelvaster.kind:Label"_qs, bottom));
    ASSERT_TRUE(runUntil([&] { return c.f.screen->scrollForm->fields.size() == 2; }));
    EXPECT_TRUE(c.stage().dropText(u"kelvaster.kind:Switch"_qs, top));
    ASSERT_TRUE(runUntil([&] { return c.f.screen->scrollForm->fields.size() == 3; }));
    EXPECT_EQ(c.fieldNames(), (QStringList{u"Switch1"_qs, u"Button1"_qs, u"Label1"_qs}));
}

TEST(CanvasDesign, ADoubleClickInThePaletteAddsOnceAndOneUndoTakesItBack)
{
    Canvas c;
    c.f.add(ObjectKind::label);
    StoreCore::of(*c.f.store).resetHistory();
    PaletteView palette(*c.f.store);
    palette.resize(260, 900);
    // The palette shows fresh rows after the first click has added.
    doubleClickAsDelivered([&] { return palette.row(u"Chart"_qs); });
    EXPECT_EQ(c.fieldNames(), (QStringList{u"Label1"_qs, u"Chart1"_qs}));
    c.f.store->undo();
    EXPECT_EQ(c.f.store->currentScreen()->scrollForm->fields.size(), 1);
}

// On a form fuller than the phone a control added from the palette (a click, a double click or
// "+") goes to the end of the form, out of sight: the canvas scrolls it into sight, selected.
TEST(CanvasDesign, AControlAddedToAFullFormIsScrolledIntoSightSelected)
{
    Canvas c;
    for (int i = 0; i < 14; ++i) c.f.add(ObjectKind::textArea);
    c.show();
    PaletteView palette(*c.f.store);
    palette.resize(260, 900);
    palette.show();
    PaletteRow* calendar = palette.row(u"Calendar"_qs);
    ASSERT_TRUE(calendar);
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->rect().center());
    ASSERT_TRUE(runUntil([&] { return c.f.screen->scrollForm->fields.size() == 15; }));
    const auto added = c.f.screen->scrollForm->fields.last();
    ASSERT_EQ(added->kind(), ObjectKind::calendar);
    EXPECT_EQ(c.f.store->selectedObjectID(), added->id);
    settle();
    c.stage().refresh();
    // Its place on the canvas, where a click selects it, lies over the phone's form.
    std::optional<QRectF> place;
    for (const CanvasHit& hit : c.stage().hits())
        if (hit.object == added && hit.action == CanvasHit::Action::select) place = hit.rect;
    ASSERT_TRUE(place.has_value()) << "the calendar is drawn nowhere";
    const QRectF frame = c.stage().frameRect();
    EXPECT_GT(place->bottom(), frame.top());
    EXPECT_LT(place->top(), frame.bottom());
}

TEST(CanvasDesign, DropsOfStepsScreensAndForeignTextChangeNoForm)
{
    Canvas c;
    c.f.add(ObjectKind::label);
    c.show();
    struct Case
    {
        QString text;
        std::optional<QString> status;
    };
    const Case cases[] = {
        {u"kelvaster.verb:OpenScreen"_qs, u"Drop actions onto the Wire board."_qs},
        {u"kelvaster.screen:Orders"_qs, std::nullopt},
        {u"a line of text from another program"_qs, std::nullopt},
        {u"kelvaster.kind:Timer"_qs, std::nullopt},
    };
    for (const auto& drop : cases) {
        SCOPED_TRACE(drop.text.toStdString());
        c.f.store->setStatusMessage(std::nullopt);
        const qint64 revision = c.f.store->revision();
        EXPECT_TRUE(c.stage().dropText(drop.text, c.spotPoint(1)));
        settle();
        EXPECT_EQ(c.f.store->statusMessage(), drop.status);
        EXPECT_EQ(c.f.store->revision(), revision);
        EXPECT_EQ(c.fieldNames(), QStringList{u"Label1"_qs});
    }
    // Off the form nothing is accepted.
    EXPECT_FALSE(c.stage().dropText(u"kelvaster.kind:Label"_qs, QPointF(2, 2)));
}

TEST(CanvasDesign, AFieldDraggedBelowTheLastMovesThereAndIsSelected)
{
    Canvas c;
    auto first = c.f.add(ObjectKind::label);
    c.f.add(ObjectKind::button);
    c.f.add(ObjectKind::switchControl);
    c.show();
    const QString text = ProjectStore::DragPayload{ProjectStore::DragPayload::Object{first->id}}.text();
    EXPECT_TRUE(c.stage().dropText(text, c.spotPoint(3)));
    ASSERT_TRUE(runUntil([&] { return c.f.screen->scrollForm->fields.last() == first; }));
    EXPECT_EQ(c.fieldNames(), (QStringList{u"Button1"_qs, u"Switch1"_qs, u"Label1"_qs}));
    EXPECT_EQ(c.f.store->selectedObjectID(), first->id);
}

// While a control is dragged on the phone the project is untouched: the drag carries the control's
// id and the move is one command when it is let go. Undo pressed meanwhile (Qt keeps the keys from
// the windows during a drag, so only the menu or a remote can) takes back the step before; the drop
// then moves the control as the project now has it, as one undo step, and a control that undo took
// away is not brought back.
TEST(CanvasDesign, UndoDuringAControlDragLeavesOneStepForTheMoveAndAConsistentProject)
{
    Canvas c;
    auto first = c.f.add(ObjectKind::label);
    c.f.add(ObjectKind::button);
    c.f.add(ObjectKind::switchControl);
    StoreCore::of(*c.f.store).resetHistory();
    c.show();
    const auto names = [&] {
        QStringList list;
        for (const auto& field : c.f.store->currentScreen()->scrollForm->fields)
            list.append(field->name);
        return list;
    };
    c.f.store->drop({ProjectStore::DragPayload::Kind{ObjectKind::slider}}, 3);
    ASSERT_EQ(names(), (QStringList{u"Label1"_qs, u"Button1"_qs, u"Switch1"_qs, u"Slider1"_qs}));
    const QUuid sliderID = c.f.store->currentScreen()->scrollForm->fields.last()->id;
    const qsizetype steps = c.f.store->undoStack().size();

    // The label is picked up, undo takes the slider back, and the label is let go below the switch.
    const auto payload = [](const QUuid& id) {
        return ProjectStore::DragPayload{ProjectStore::DragPayload::Object{id}}.text();
    };
    const QString dragged = payload(first->id);
    c.f.store->undo();
    ASSERT_EQ(names(), (QStringList{u"Label1"_qs, u"Button1"_qs, u"Switch1"_qs}));
    EXPECT_TRUE(c.stage().dropText(dragged, c.spotPoint(3)));
    ASSERT_TRUE(runUntil([&] { return names().last() == u"Label1"_qs; }));
    EXPECT_EQ(names(), (QStringList{u"Button1"_qs, u"Switch1"_qs, u"Label1"_qs}));
    EXPECT_EQ(c.f.store->undoStack().size(), steps);
    EXPECT_TRUE(c.f.store->redoStack().isEmpty());
    EXPECT_EQ(c.f.store->selectedObjectID(), first->id);

    // The slider undo took away, dropped from a drag begun before, stays away and adds no step.
    EXPECT_TRUE(c.stage().dropText(payload(sliderID), c.spotPoint(0)));
    settle();
    EXPECT_EQ(names(), (QStringList{u"Button1"_qs, u"Switch1"_qs, u"Label1"_qs}));
    EXPECT_EQ(c.f.store->undoStack().size(), steps);

    // One undo takes the move back to the project as it was opened.
    c.f.store->undo();
    EXPECT_EQ(names(), (QStringList{u"Label1"_qs, u"Button1"_qs, u"Switch1"_qs}));
    EXPECT_TRUE(c.f.store->undoStack().isEmpty());
}

TEST(CanvasDesign, ClicksSelectControlsTheScreenAndToggleWithCommand)
{
    Canvas c;
    auto label = c.f.add(ObjectKind::label);
    auto button = c.f.add(ObjectKind::button);
    c.show();
    c.stage().clickAt(c.stage().fieldRect(button->id)->center());
    EXPECT_EQ(c.f.store->selectedObjectID(), button->id);
    c.stage().clickAt(c.stage().fieldRect(label->id)->center(), Qt::ControlModifier);
    EXPECT_EQ(c.f.store->selectionIDs(), (QSet<QUuid>{label->id, button->id}));
    // Empty form and the well around the phone both select the screen.
    const QRectF below = *c.stage().fieldRect(button->id);
    c.stage().clickAt(QPointF(below.center().x(), below.bottom() + 100));
    EXPECT_EQ(c.f.store->selectedObjectID(), c.f.screen->id);
    c.f.store->select(label);
    c.stage().clickAt(QPointF(2, 2));
    EXPECT_EQ(c.f.store->selectedObjectID(), c.f.screen->id);

    c.f.store->setMode(DesignerMode::preview);
    c.f.store->select(label);
    c.stage().refresh();
    c.stage().clickAt(QPointF(2, 2));
    c.stage().clickAt(c.stage().fieldRect(button->id)->center());
    EXPECT_EQ(c.f.store->selectedObjectID(), label->id);
}

// The flow badges the stage shows, by object name, with their tooltips.
QMap<QString, QString> flowBadges(PhoneStage& stage)
{
    stage.refresh();
    QMap<QString, QString> badges;
    for (const CanvasHit& hit : stage.hits())
        if (hit.action == CanvasHit::Action::flowBadge) badges.insert(hit.object->name, hit.text);
    return badges;
}

TEST(CanvasDesign, ObjectsThatAnswerEventsCarryAFlowBadgeWhileDesigning)
{
    Canvas c;
    c.f.add(ObjectKind::label);
    auto button = c.f.add(ObjectKind::button);
    auto field = c.f.add(ObjectKind::textField);
    c.f.add(ObjectKind::spacer);
    c.f.add(ObjectKind::divider);
    auto list = c.f.add(ObjectKind::listBox);
    list->setHandler(EventHandler::make(ActionTrigger::rowSelected)); // a handler without steps
    c.show();
    const QString b = button->name, t = field->name, l = list->name;
    EXPECT_EQ(flowBadges(c.stage()), (QMap<QString, QString>{{b, u"Give "_qs + b + u" something to do"_qs},
                                                             {t, u"Give "_qs + t + u" something to do"_qs},
                                                             {l, u"Give "_qs + l + u" something to do"_qs}}));
    const QRectF buttonRect = *c.stage().fieldRect(button->id);
    const auto badgeOf = [&](const QString& name) {
        for (const CanvasHit& hit : c.stage().hits())
            if (hit.action == CanvasHit::Action::flowBadge && hit.object->name == name) return hit.rect;
        return QRectF();
    };
    // Astride the top trailing corner: 16 points round, 6 of them beyond each edge.
    const double scale = c.stage().scale();
    const QRectF badge = badgeOf(b);
    EXPECT_NEAR(badge.right(), buttonRect.right() + 6 * scale, 0.01);
    EXPECT_NEAR(badge.top(), buttonRect.top() - 6 * scale, 0.01);
    EXPECT_NEAR(badge.width(), 16 * scale, 0.01);
    // Hollow: the panel's white inside the ring; solid: the accent blue.
    const auto ringInside = [&](const QImage& image) {
        return image.pixel((badge.topLeft() + QPointF(3, 8) * scale).toPoint());
    };
    QImage image = c.stage().grab().toImage();
    EXPECT_GT(qRed(ringInside(image)), 0xE0);
    CanvasFixture::wire(*button, ActionTrigger::tapped);
    kv::test::markChanged(*c.f.store);
    EXPECT_EQ(flowBadges(c.stage()).value(b), u"What "_qs + b + u" does"_qs);
    image = c.stage().grab().toImage();
    EXPECT_LT(qRed(ringInside(image)), 0x80);
    EXPECT_GT(qBlue(ringInside(image)), 0xE0);

    c.f.store->setMode(DesignerMode::preview);
    EXPECT_TRUE(flowBadges(c.stage()).isEmpty());
}

TEST(CanvasDesign, AClickOnTheFlowBadgeOpensTheShownTriggerOnTheWiringBoard)
{
    Canvas c;
    c.f.add(ObjectKind::label);
    auto field = c.f.add(ObjectKind::textField);
    c.show();
    const auto clickBadge = [&] {
        c.stage().refresh();
        for (const CanvasHit& hit : c.stage().hits())
            if (hit.action == CanvasHit::Action::flowBadge) return c.stage().clickAt(hit.rect.center());
        ADD_FAILURE() << "no badge";
    };
    const struct
    {
        ActionTrigger selected, opened;
    } cases[] = {{ActionTrigger::editingEnded, ActionTrigger::editingEnded},
                 {ActionTrigger::tapped, ActionTrigger::textChanged}};
    for (const auto& [selected, opened] : cases) {
        c.f.store->select(c.f.screen);
        c.f.store->setSelectedTrigger(selected);
        clickBadge();
        EXPECT_EQ(c.f.store->selectedObjectID(), field->id);
        EXPECT_EQ(c.f.store->selectedTrigger(), opened);
        ASSERT_TRUE(c.f.store->flowTarget().has_value());
        EXPECT_EQ(c.f.store->flowTarget()->objectID, field->id);
        EXPECT_EQ(c.f.store->flowTarget()->trigger, opened);
    }
}

TEST(CanvasDesign, TheBackButtonGoesBackOnlyInPreview)
{
    Canvas c;
    auto detail = KScreen::make(u"Detail"_qs, u"Detail"_qs);
    c.f.project->screens.append(detail);
    auto open = c.f.add(ObjectKind::button);
    auto step = ActionRule::make(ActionVerb::openScreen);
    step->targetObjectID = detail->id;
    open->setHandler(EventHandler::make(ActionTrigger::tapped, {step}));
    c.f.store->setCurrentScreenID(detail->id);
    // A stack left over from an earlier play.
    c.f.runtime->setNavigationStack({c.f.screen->id, detail->id});
    c.show();
    const auto back = [&]() -> std::optional<CanvasHit> {
        c.stage().refresh();
        for (const auto& hit : c.stage().hits())
            if (hit.action == CanvasHit::Action::back) return hit;
        return std::nullopt;
    };
    // Resting the pointer on it says why it is there, in both modes.
    const auto help = [&] {
        const QPoint at = back()->rect.center().toPoint();
        QHelpEvent event(QEvent::ToolTip, at, c.stage().mapToGlobal(at));
        QApplication::sendEvent(&c.stage(), &event);
        return QToolTip::text();
    };
    const QString why = u"iOS draws this because another screen opens this one."_qs;
    ASSERT_TRUE(back());
    EXPECT_EQ(help(), why);
    c.stage().clickAt(back()->rect.center());
    settle();
    EXPECT_EQ(c.f.runtime->navigationStack().size(), 2);

    c.f.store->setMode(DesignerMode::preview);
    ASSERT_TRUE(back());
    QToolTip::hideText();
    EXPECT_EQ(help(), why);
    c.stage().clickAt(back()->rect.center());
    ASSERT_TRUE(runUntil([&] { return c.f.runtime->navigationStack().size() == 1; }));
    EXPECT_EQ(c.f.runtime->navigationStack(), QList<QUuid>{c.f.screen->id});
}

TEST(CanvasDesign, ThePaletteListsItsGroupsAndAddsByClick)
{
    Canvas c;
    const auto label = c.f.add(ObjectKind::label);
    PaletteView palette(*c.f.store);
    EXPECT_EQ(palette.groupTitles(), (QStringList{u"Screen"_qs, u"Layout"_qs, u"Controls"_qs, u"Data"_qs,
                                                  u"Actions"_qs, u"Modules"_qs}));
    struct Case
    {
        QString title;
        QString dragText;
        std::optional<QString> subtitle;
    };
    const Case cases[] = {
        {u"Screen"_qs, QString(), u"New"_qs},
        {u"TabBar"_qs, u"kelvaster.kind:TabBar"_qs, u"Add bar"_qs},
        {u"TextField"_qs, u"kelvaster.kind:TextField"_qs, std::nullopt},
        {u"Timer"_qs, QString(), u"Clock"_qs},
        {u"Areas"_qs, u"kelvaster.kind:Areas"_qs, u"App"_qs},
        {u"Open Screen"_qs, u"kelvaster.verb:OpenScreen"_qs, u"Navigation"_qs},
        {u"Fill Form from Selected Row"_qs, u"kelvaster.verb:FillFormFromRow"_qs, u"Data"_qs},
        {u"New Module"_qs, QString(), u"build once"_qs},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.title.toStdString());
        auto* found = palette.row(row.title);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->dragText(), row.dragText);
        EXPECT_EQ(found->item().subtitle, row.subtitle);
    }
    EXPECT_FALSE(palette.row(u"Model"_qs));

    c.f.store->select(label);
    palette.row(u"Switch"_qs)->click();
    EXPECT_EQ(c.fieldNames(), (QStringList{u"Label1"_qs, u"Switch1"_qs}));
    // The new control alone is selected.
    const auto added = c.f.screen->scrollForm->fields.last();
    EXPECT_EQ(c.f.store->selectedObjectID(), added->id);
    EXPECT_EQ(c.f.store->selectionIDs(), QSet<QUuid>{added->id});
    EXPECT_FALSE(c.f.store->isSelected(*label));

    c.f.store->select(nullptr);
    palette.row(u"Show Alert"_qs)->click();
    EXPECT_EQ(c.f.store->statusMessage(), u"Select an object with an event first.");

    auto button = c.f.add(ObjectKind::button);
    c.f.store->select(button);
    palette.row(u"Show Alert"_qs)->click();
    ASSERT_TRUE(button->handler(ActionTrigger::tapped));
    ASSERT_EQ(button->handler(ActionTrigger::tapped)->steps.size(), 1);
    EXPECT_EQ(button->handler(ActionTrigger::tapped)->steps.first()->verb, ActionVerb::showAlert);
    EXPECT_EQ(c.f.store->selectedTrigger(), ActionTrigger::tapped);
}

TEST(CanvasDesign, AClickOnARowThatRemakesThePaletteAddsOnceAndThePaletteShowsIt)
{
    // Each of these clicks changes what the palette lists, so the palette is made anew under the
    // pointer of the click.
    struct Case
    {
        QString row;
        QString shownAfter; // a row the palette lists once it has followed the change
    };
    const Case cases[] = {
        {u"New Module"_qs, u"Module2"_qs},
        {u"Screen"_qs, u"Screen"_qs},
        {u"TabBar"_qs, u"TabBar"_qs},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.row.toStdString());
        Canvas c;
        c.f.add(ObjectKind::label);
        StoreCore::of(*c.f.store).resetHistory(); // the project as it was opened
        c.f.store->addModule(u"Module"_qs);
        c.f.store->setWantsModuleWindow(false);
        const qsizetype screens = c.f.project->screens.size();
        PaletteView palette(*c.f.store);
        palette.resize(260, 1400);
        palette.show();
        ASSERT_TRUE(settled());
        PaletteRow* clicked = palette.row(row.row);
        ASSERT_TRUE(clicked);
        QTest::mouseClick(clicked, Qt::LeftButton, Qt::NoModifier, clicked->rect().center());
        ASSERT_TRUE(settled());
        if (row.row == u"New Module") {
            QStringList names;
            for (const auto& module : c.f.project->modules)
                names << module->name;
            EXPECT_EQ(names, (QStringList{u"Module"_qs, u"Module2"_qs}));
            EXPECT_TRUE(c.f.store->wantsModuleWindow());
        } else if (row.row == u"Screen") {
            EXPECT_EQ(c.f.project->screens.size(), screens + 1);
        } else {
            ASSERT_TRUE(c.f.store->currentScreen());
            EXPECT_TRUE(c.f.store->currentScreen()->tabBar);
            EXPECT_EQ(palette.row(u"TabBar"_qs)->item().subtitle, u"Add tab"_qs);
        }
        EXPECT_TRUE(palette.row(row.shownAfter));
    }
}

TEST(CanvasDesign, TheDragChipNamesTheControlOrItsKind)
{
    EXPECT_EQ(DragChip::title(ObjectKind::textField, std::nullopt), u"TextField");
    EXPECT_EQ(DragChip::title(ObjectKind::textField, u"Email"_qs), u"Email");
    const QPixmap chip = DragChip::forKind(ObjectKind::label, std::nullopt, 1);
    ASSERT_FALSE(chip.isNull());
    const QImage image = chip.toImage();
    const QRgb middle = image.pixel(2 + 8, image.height() / 2);
    EXPECT_EQ(QColor(middle).name(), u"#3d8bff");
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// A tab bar with tabs is selected on the canvas: a click on the tab already selected selects its
// bar, and the next click the tab again.
TEST(CanvasDesign, ASecondClickOnASelectedTabSelectsItsBar)
{
    Canvas c;
    const auto bar = c.f.addTwoTabs();
    ASSERT_NE(bar, nullptr);
    c.show();
    const auto second = bar->items[1];
    c.stage().refresh();
    // The tab's own place, not its flow badge in a corner of it.
    std::optional<QRectF> tab;
    for (const CanvasHit& hit : c.stage().hits())
        if (hit.object == second && hit.action == CanvasHit::Action::select) tab = hit.rect;
    ASSERT_TRUE(tab.has_value());
    c.f.store->select(c.f.screen);
    const QList<QUuid> expected{second->id, bar->id, second->id};
    for (const QUuid& id : expected) {
        c.stage().clickAt(tab->center());
        EXPECT_EQ(c.f.store->selectedObjectID(), id);
    }
    // Another tab is selected at once, whatever is selected.
    c.stage().clickAt(tab->center());
    ASSERT_EQ(c.f.store->selectedObjectID(), bar->id);
    std::optional<QRectF> first;
    for (const CanvasHit& hit : c.stage().hits())
        if (hit.object == bar->items[0] && hit.action == CanvasHit::Action::select) first = hit.rect;
    ASSERT_TRUE(first.has_value());
    c.stage().clickAt(first->center());
    EXPECT_EQ(c.f.store->selectedObjectID(), bar->items[0]->id);
}

// A tab is picked by its symbol and caption; a click on the bar beside them, between two tabs or
// above them, selects the bar itself at the first click.
TEST(CanvasDesign, AClickOnTheTabBarBesideItsTabsSelectsTheBar)
{
    Canvas c;
    const auto bar = c.f.addTwoTabs();
    ASSERT_NE(bar, nullptr);
    c.show();
    c.stage().refresh();
    std::optional<QRectF> barRect;
    QList<QRectF> tabs;
    for (const CanvasHit& hit : c.stage().hits()) {
        if (hit.action != CanvasHit::Action::select) continue;
        if (hit.object == bar) barRect = hit.rect;
        for (const auto& item : bar->items)
            if (hit.object == item) tabs << hit.rect;
    }
    ASSERT_TRUE(barRect.has_value());
    ASSERT_EQ(tabs.size(), bar->items.size());
    const QList<QPointF> beside{{(tabs[0].right() + tabs[1].left()) / 2, barRect->center().y()},
                                {tabs[0].center().x(), barRect->top() + 1.5}};
    for (const QPointF& at : beside) {
        ASSERT_FALSE(tabs[0].contains(at) || tabs[1].contains(at));
        c.f.store->select(c.f.screen);
        c.stage().clickAt(at);
        EXPECT_EQ(c.f.store->selectedObjectID(), bar->id);
    }
    c.stage().clickAt(tabs[1].center());
    EXPECT_EQ(c.f.store->selectedObjectID(), bar->items[1]->id);
}

} // namespace
} // namespace kv::test
