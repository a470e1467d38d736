#include "designer/canvas/CanvasSupport.h"

#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/AppPreference.h"
#include "core/values/CellText.h"
#include "designer/boards/GanttBoardView.h"
#include "designer/boards/ShapeBoardView.h"
#include "designer/boards/ShapeGeometry.h"
#include "core/models/objects/KPicker.h"
#include "designer/canvas/ControlValues.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/canvas/PickerPopup.h"
#include "designer/canvas/RichBoardControls.h"
#include "generator/SwiftEmitters.h"
#include "support/FocusMarks.h"

#include <QApplication>
#include <QLineEdit>
#include <QFontMetricsF>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

QCoro::Task<> markRan(bool* ran)
{
    *ran = true;
    co_return;
}


TEST(CanvasPreview, APullOfMoreThanFortyPointsOverAListAsksItToRefreshOnRelease)
{
    Played p;
    auto list = std::static_pointer_cast<KListBox>(p.f.add(ObjectKind::listBox));
    list->rows = {{u"Tea"_qs}, {u"Cake"_qs}};
    CanvasFixture::wire(*list, ActionTrigger::pulledToRefresh, ActionVerb::showAlert);
    p.start();
    const auto part = p.hit(CanvasHit::Action::listScroll, list);
    ASSERT_TRUE(part);
    const double scale = p.stage().scale();
    const auto send = [&](QEvent::Type type, const QPointF& at, Qt::MouseButton button,
                          Qt::MouseButtons held) {
        QMouseEvent event(type, at, p.stage().mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&p.stage(), &event);
    };
    const auto pull = [&](double points) {
        const QPointF from = part->rect.topLeft() + QPointF(40, 10);
        const QPointF to = from + QPointF(0, points * scale);
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(p.stage().viewState().pullOf(list->id), points);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(p.stage().viewState().pullOf(list->id), 0);
    };
    pull(40);
    settle();
    EXPECT_TRUE(p.f.runtime->trace().isEmpty());
    pull(40.5);
    ASSERT_TRUE(runUntil([&] { return !p.f.runtime->trace().isEmpty(); }));
    settle();
    EXPECT_EQ(p.tracedOwners(), QStringList{list->name});
    // The pull was no tap: no row was chosen.
    EXPECT_FALSE(p.f.runtime->selectedRows().contains(list->id));
}

TEST(CanvasPreview, ATappedButtonRunsItsHandler)
{
    Played p;
    auto button = p.f.add(ObjectKind::button);
    CanvasFixture::wire(*button, ActionTrigger::tapped, ActionVerb::showAlert);
    p.start();
    p.tap(CanvasHit::Action::button, button);
    ASSERT_TRUE(runUntil([&] { return !p.f.runtime->trace().isEmpty(); }));
    EXPECT_EQ(p.tracedOwners(), QStringList{button->name});
    EXPECT_EQ(p.f.performer->performed, QStringList{u"ShowAlert"_qs});
}

// While an alert is up the screen behind it takes no touch, as on the phone: a button, a switch and
// a field do nothing until the alert's OK is pressed; two alerts raised one after the other come up
// one after the other.
TEST(CanvasPreview, AnAlertUpBlocksTheScreenBehindItUntilEachAlertIsAnswered)
{
    Played p;
    auto button = p.f.add(ObjectKind::button);
    CanvasFixture::wire(*button, ActionTrigger::tapped, ActionVerb::playSound);
    auto toggle = std::static_pointer_cast<KSwitch>(p.f.add(ObjectKind::switchControl));
    auto field = p.f.add(ObjectKind::textField);
    p.start();
    const auto covered = p.hit(CanvasHit::Action::button, button);
    const auto toggled = p.hit(CanvasHit::Action::switchToggle, toggle);
    const auto typed = p.hit(CanvasHit::Action::textField, field);
    ASSERT_TRUE(covered && toggled && typed);
    p.f.runtime->raiseAlert(u"First"_qs);
    p.f.runtime->raiseAlert(u"Second"_qs);
    p.stage().refresh();
    for (const auto& place : {*covered, *toggled, *typed}) p.stage().clickAt(place.rect.center());
    settle();
    EXPECT_TRUE(p.f.performer->performed.isEmpty()) << "the button behind the alert ran";
    EXPECT_FALSE(p.f.runtime->boolValues().contains(toggle->id)) << "the switch behind the alert turned";
    EXPECT_EQ(p.stage().lineEditor(), nullptr) << "the field behind the alert took the keys";
    const auto ok = [&] {
        p.stage().refresh();
        for (const auto& h : p.stage().hits())
            if (h.action == CanvasHit::Action::alertOK) return std::optional(h);
        return std::optional<CanvasHit>();
    };
    ASSERT_TRUE(ok());
    p.stage().clickAt(ok()->rect.center());
    EXPECT_EQ(p.f.runtime->alertMessage(), u"Second"_qs);
    p.stage().clickAt(ok()->rect.center());
    EXPECT_FALSE(p.f.runtime->alertMessage());
    p.stage().refresh();
    p.stage().clickAt(covered->rect.center());
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed.contains(u"PlaySound"_qs); }));
}

// Each change of a field's text reaches the play at once in the stored form of its type, and fires
// its Text Changes once, while the editor keeps the draft as typed (a half-typed "1," can be
// finished). Return in a text area, which Qt reports twice, is one change.
TEST(CanvasPreview, TypingStoresEachChangeInItsTypesFormAndFiresOnceWhileTheDraftStays)
{
    Played p;
    auto field = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textField));
    field->type = ColumnType::decimal;
    CanvasFixture::wire(*field, ActionTrigger::editingEnded, ActionVerb::showAlert);
    CanvasFixture::wire(*field, ActionTrigger::textChanged, ActionVerb::playSound);
    p.start();
    p.tap(CanvasHit::Action::textField, field);
    QLineEdit* editor = p.stage().lineEditor();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, u"3"_qs);
    EXPECT_EQ(editor->text(), u"3");
    EXPECT_EQ(p.f.runtime->textValues().value(field->id), canonicalText(ColumnType::decimal, u"3", 2).value());
    QTest::keyClicks(editor, u","_qs);
    EXPECT_EQ(editor->text(), u"3,") << "the draft stays as typed";
    QTest::keyClicks(editor, u"5"_qs);
    EXPECT_EQ(editor->text(), u"3,5");
    EXPECT_EQ(p.f.runtime->textValues().value(field->id), canonicalText(ColumnType::decimal, u"3,5", 2).value());
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed.count(u"PlaySound"_qs) == 3; }));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed.contains(u"ShowAlert"_qs); }));
    settle();
    EXPECT_EQ(p.f.performer->performed.count(u"PlaySound"_qs), 3) << "Return is no change of the text";

    auto area = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textArea));
    CanvasFixture::wire(*area, ActionTrigger::textChanged, ActionVerb::playHaptic);
    p.stage().refresh();
    p.tap(CanvasHit::Action::textArea, area);
    QPlainTextEdit* lines = p.stage().areaEditor();
    ASSERT_TRUE(lines);
    QTest::keyClicks(lines, u"a"_qs);
    QTest::keyClick(lines, Qt::Key_Return);
    // An empty line: Qt reports this line break twice.
    QTest::keyClick(lines, Qt::Key_Return);
    QTest::keyClicks(lines, u"b"_qs);
    settle();
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed.count(u"PlayHaptic"_qs) >= 4; }));
    settle();
    EXPECT_EQ(p.f.performer->performed.count(u"PlayHaptic"_qs), 4) << "one firing per change";
    EXPECT_EQ(p.f.runtime->textValues().value(area->id), u"a\n\nb");
}

// The stage goes (its window closing, its project closing) while a field still has the keyboard:
// what was typed is kept in the play, and a change of the play while Qt takes the stage's children
// down (an editor's last word on losing the focus) reaches nothing of the stage that is gone.
TEST(CanvasPreview, TakingTheStageDownWhileAFieldIsTypedIntoKeepsWhatWasTyped)
{
    struct LastWord final : QObject
    {
        std::function<void()> said;
        ~LastWord() override { said(); }
    };
    Played p;
    auto field = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textField));
    field->type = ColumnType::decimal;
    field->scale = 2;
    auto other = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textField));
    auto sheet = std::make_shared<KScreen>(u"ScreenNewOrder"_qs, u"New Order"_qs,
                                           std::make_shared<KNavigationBar>(u"NavigationBarNew"_qs, u"New"_qs),
                                           std::make_shared<KScrollForm>(u"ScrollFormNew"_qs));
    p.f.project->screens.append(sheet);
    p.start();
    p.tap(CanvasHit::Action::textField, field);
    QLineEdit* editor = p.stage().lineEditor();
    ASSERT_TRUE(editor);
    editor->setFocus();
    QTest::keyClicks(editor, u"3"_qs);
    auto* last = new LastWord;
    last->said = [&] {
        p.f.runtime->setTextValue(u"late"_qs, *other);
        p.f.runtime->setModalScreenID(sheet->id);
    };
    // Made after the editor, so Qt takes it down after the editor too.
    last->setParent(&p.stage());
    delete &p.stage();
    settle();
    EXPECT_EQ(p.f.runtime->textValues().value(field->id), u"3.00");
    EXPECT_EQ(p.f.runtime->textValues().value(other->id), u"late");
}

// The text being typed is drawn once, by the editor laid over the field: the picture under the
// editor holds the field's ground alone. A step that empties the field, or a sheet that goes
// away with the field on it, takes the editor away, and what the step left stays.
TEST(CanvasPreview, TypedTextIsDrawnOnceAndTheEditorGoesWithItsField)
{
    Played p;
    auto field = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textField));
    field->type = ColumnType::integer;
    auto sheet = std::make_shared<KScreen>(u"ScreenNewOrder"_qs, u"New Order"_qs,
                                           std::make_shared<KNavigationBar>(u"NavigationBarNew"_qs, u"New"_qs),
                                           std::make_shared<KScrollForm>(u"ScrollFormNew"_qs));
    auto amount = std::make_shared<KTextField>(u"TextFieldAmount"_qs, u"Amount"_qs);
    sheet->scrollForm->fields = {amount};
    p.f.project->screens.append(sheet);
    p.start();

    p.tap(CanvasHit::Action::textField, field);
    QLineEdit* editor = p.stage().lineEditor();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, u"880"_qs);
    EXPECT_EQ(p.f.runtime->textValues().value(field->id), u"880"_qs);
    const QImage drawn = wholePicture(p.stage(), true);
    const QRect under = editor->geometry();
    QSet<QRgb> colours;
    for (int y = under.top(); y <= under.bottom(); ++y)
        for (int x = under.left(); x <= under.right(); ++x)
            colours.insert(drawn.pixel(x, y));
    EXPECT_EQ(colours.size(), 1) << "the drawing under the editor holds more than the field's ground";

    // A step empties the field while its editor is open: the editor goes, the field stays empty.
    p.f.runtime->setTextValue(QString(), *field);
    settle();
    EXPECT_EQ(p.stage().lineEditor(), nullptr);
    EXPECT_EQ(p.f.runtime->textValues().value(field->id), QString());

    // A field of a sheet: the sheet closes, and its editor with it.
    p.f.runtime->setModalScreenID(sheet->id);
    settle();
    p.tap(CanvasHit::Action::textField, amount);
    editor = p.stage().lineEditor();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, u"12"_qs);
    p.f.runtime->setModalScreenID(std::nullopt);
    settle();
    EXPECT_EQ(p.stage().lineEditor(), nullptr);
    EXPECT_EQ(p.f.runtime->textValues().value(amount->id), u"12"_qs);
}

TEST(CanvasPreview, SwitchesFlipWhenEnabledAndListRowsFireTheirEvent)
{
    Played p;
    auto on = std::static_pointer_cast<KSwitch>(p.f.add(ObjectKind::switchControl));
    auto off = std::static_pointer_cast<KSwitch>(p.f.add(ObjectKind::switchControl));
    off->isEnabled = false;
    auto list = std::static_pointer_cast<KListBox>(p.f.add(ObjectKind::listBox));
    list->rows = {{u"Ada"_qs, u"1"_qs}, {u"Bob"_qs, u"2"_qs}, {u"Cy"_qs, u"3"_qs}};
    CanvasFixture::wire(*on, ActionTrigger::valueChanged, ActionVerb::showAlert);
    CanvasFixture::wire(*list, ActionTrigger::rowSelected, ActionVerb::setText);
    p.start();

    p.tap(CanvasHit::Action::switchToggle, on);
    EXPECT_EQ(p.f.runtime->boolValues().value(on->id), true);
    p.tap(CanvasHit::Action::switchToggle, off);
    EXPECT_FALSE(p.f.runtime->boolValues().contains(off->id));
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed == QStringList{u"ShowAlert"_qs}; }));

    p.tap(CanvasHit::Action::listRow, list, 2);
    EXPECT_EQ(p.f.runtime->selectedRows().value(list->id), 2);
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed.size() == 2; }));
    EXPECT_EQ(p.f.performer->performed.last(), u"SetText");
}

// The options of a played picker read at the phone's zoom: twice as large at 200 % as at 100 %.
TEST(CanvasPreview, APickersListGrowsWithThePhonesZoom)
{
    const auto rowAt = [](double zoom) {
        Played p;
        auto picker = std::static_pointer_cast<KPicker>(p.f.add(ObjectKind::picker));
        picker->options = {u"Open"_qs, u"Done"_qs};
        picker->style = KPicker::Style::menu;
        p.start(zoom);
        p.tap(CanvasHit::Action::menuPicker, picker);
        auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
        if (!list) return 0.0;
        const double height = QFontMetricsF(list->font()).height();
        list->close();
        settle();
        return height / p.stage().scale();
    };
    const double atOne = rowAt(1.0);
    const double atTwo = rowAt(2.0);
    ASSERT_GT(atOne, 0.0) << "a list opens";
    // Measured in the phone's points, the text is the same size at either zoom.
    EXPECT_NEAR(atTwo, atOne, atOne * 0.15);
}

// A picker of 215 countries opens one column that scrolls, below the picker and inside the screen,
// with the chosen country marked; a click takes the country and fires the picker's event.
TEST(CanvasPreview, ALongPickerOpensAListThatScrollsNotAMenuOfColumns)
{
    Played p;
    QStringList countries;
    for (int i = 1; i <= 215; ++i) countries.append(u"Country "_qs + QString::number(i));
    auto picker = std::static_pointer_cast<KPicker>(p.f.add(ObjectKind::picker));
    picker->options = countries;
    picker->style = KPicker::Style::menu;
    picker->selectedIndex = 3;
    CanvasFixture::wire(*picker, ActionTrigger::valueChanged, ActionVerb::showAlert);
    p.start();
    const auto place = p.hit(CanvasHit::Action::menuPicker, picker);
    ASSERT_TRUE(place);
    p.tap(CanvasHit::Action::menuPicker, picker);
    auto* list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
    ASSERT_NE(list, nullptr) << "a list, not a menu";
    ASSERT_EQ(list->count(), 215);
    EXPECT_EQ(list->currentRow(), 3);
    EXPECT_EQ(list->item(214)->text(), u"Country 215"_qs);
    // One column: every row starts at the same left edge, and the list scrolls for the rest.
    EXPECT_EQ(list->visualItemRect(list->item(0)).left(), list->visualItemRect(list->item(214)).left());
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    const int row = list->sizeHintForRow(0);
    EXPECT_LE(list->height(), PickerPopup::visibleRows * row + 2 * list->frameWidth());
    const QRect screen = list->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(list->geometry())) << "inside the screen";
    const QPoint pickerBottom = p.stage().mapToGlobal(place->rect.bottomLeft().toPoint());
    EXPECT_GE(list->geometry().top(), pickerBottom.y()) << "below the picker";
    // Every country reads whole.
    EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));

    list->scrollToItem(list->item(199));
    const QRect chosen = list->visualItemRect(list->item(199));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, chosen.center());
    ASSERT_TRUE(runUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(p.f.runtime->indexValues().value(picker->id), 199);
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed == QStringList{u"ShowAlert"_qs}; }));

    // By keyboard: Down and Return take the next country; Escape leaves the choice as it was.
    p.tap(CanvasHit::Action::menuPicker, picker);
    list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentRow(), 199);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(p.f.runtime->indexValues().value(picker->id), 200);
    p.tap(CanvasHit::Action::menuPicker, picker);
    list = qobject_cast<QListWidget*>(QApplication::activePopupWidget());
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Escape);
    ASSERT_TRUE(runUntil([&] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(p.f.runtime->indexValues().value(picker->id), 200);
}

TEST(CanvasPreview, ASliderWithAnEmptyRangeStaysAtItsMinimum)
{
    KSlider slider(u"Level"_qs);
    slider.minimum = 5;
    slider.maximum = 5;
    EXPECT_EQ(ControlValues::fraction(slider, 5), 0);
    EXPECT_LE(ControlValues::valueAt(slider, 1) - 5, 0.0001);
    EXPECT_GE(ControlValues::valueAt(slider, 1), 5);

    Played p;
    auto level = std::static_pointer_cast<KSlider>(p.f.add(ObjectKind::slider));
    level->minimum = 0;
    level->maximum = 10;
    p.start();
    const auto track = p.hit(CanvasHit::Action::slider, level);
    ASSERT_TRUE(track);
    p.stage().dragSliderTo(*track, QPointF(track->track.right(), track->track.center().y()));
    EXPECT_EQ(p.f.runtime->numberValues().value(level->id), 10);
}

TEST(CanvasPreview, TheConfirmationCardCancelsWithoutRunningAndTheAlertCloses)
{
    Played p;
    p.start();
    bool ran = false;
    p.f.runtime->setPendingConfirmation(
        PendingConfirmation{u"Delete it?"_qs, u"Delete"_qs, true, [&ran] { return markRan(&ran); }});
    p.f.runtime->setAlertMessage(u"Saved"_qs);
    p.stage().refresh();
    const auto find = [&](CanvasHit::Action action) -> std::optional<CanvasHit> {
        p.stage().refresh();
        for (const auto& h : p.stage().hits())
            if (h.action == action) return h;
        return std::nullopt;
    };
    EXPECT_FALSE(find(CanvasHit::Action::alertOK));
    ASSERT_TRUE(find(CanvasHit::Action::cardCancel));
    p.stage().clickAt(find(CanvasHit::Action::cardCancel)->rect.center());
    settle();
    EXPECT_FALSE(p.f.runtime->pendingConfirmation());
    EXPECT_FALSE(ran);
    ASSERT_TRUE(find(CanvasHit::Action::alertOK));
    p.stage().clickAt(find(CanvasHit::Action::alertOK)->rect.center());
    EXPECT_FALSE(p.f.runtime->alertMessage());
}

// One tab bar on the start screen, its tabs leading to three screens of their own without a bar: the
// play comes up at the first tab, not at the empty start screen with the designer's hint; the app's
// bar stays on every tab, lit at the tab on show, and leads back.
TEST(CanvasPreview, TheAppsTabBarStaysOnEveryTabAndLightsTheTabOnShow)
{
    Played p;
    QList<KScreenPtr> tabs;
    QList<std::shared_ptr<KTabItem>> items;
    for (const QString& name : {u"Members"_qs, u"Events"_qs, u"Fees"_qs}) {
        auto screen = KScreen::make(name, name);
        screen->showTabBar = false;
        auto item = std::make_shared<KTabItem>(u"Tab"_qs + name, name);
        item->linkedScreenID = screen->id;
        items.append(item);
        tabs.append(screen);
        p.f.project->screens.append(screen);
    }
    p.f.screen->showTabBar = true;
    p.f.screen->tabBar = std::make_shared<KTabBar>(u"Tabs"_qs, 0, items);
    const auto bar = p.f.screen->tabBar;
    p.start();
    const auto texts = [&] {
        p.stage().refresh();
        QStringList out;
        for (const PaintedText& text : p.stage().paintedTexts()) out.append(text.text);
        return out;
    };
    EXPECT_EQ(p.f.runtime->currentScreenID(), tabs[0]->id);
    EXPECT_TRUE(swiftgen::appModelFile(SwiftGenerator(*p.f.project)).contains(u"var selectedTab: Route = .members\n"_qs))
        << "the exported app comes up at the same tab";
    EXPECT_FALSE(texts().contains(u"Drag controls in from the palette"_qs));
    for (const QString& caption : {u"Members"_qs, u"Events"_qs, u"Fees"_qs}) EXPECT_TRUE(texts().contains(caption));
    EXPECT_EQ(p.f.runtime->shownTab(*bar), 0);

    p.tap(CanvasHit::Action::tab, bar, 1);
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->currentScreenID() == tabs[1]->id; }));
    EXPECT_TRUE(p.hit(CanvasHit::Action::tab, bar, 0)) << "the bar stays on the tab's screen";
    EXPECT_EQ(p.f.runtime->shownTab(*bar), 1);
    p.tap(CanvasHit::Action::tab, bar, 0);
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->currentScreenID() == tabs[0]->id; }));
    EXPECT_EQ(p.f.runtime->shownTab(*bar), 0);
}

// A bar on each screen: Members, then Events, then Members again lights Members, not the Events
// the first bar was left by.
TEST(CanvasPreview, ComingBackByAnotherScreensBarLightsTheTabOnShow)
{
    Played p;
    auto events = KScreen::make(u"Events"_qs, u"Events"_qs);
    p.f.project->screens.append(events);
    const auto barOn = [&](const KScreenPtr& owner) {
        auto toMembers = std::make_shared<KTabItem>(u"Members"_qs + owner->name, u"Members"_qs);
        toMembers->linkedScreenID = p.f.screen->id;
        auto toEvents = std::make_shared<KTabItem>(u"Events"_qs + owner->name, u"Events"_qs);
        toEvents->linkedScreenID = events->id;
        owner->showTabBar = true;
        owner->tabBar = std::make_shared<KTabBar>(u"Bar"_qs + owner->name, 0, QList<std::shared_ptr<KTabItem>>{toMembers, toEvents});
    };
    barOn(p.f.screen);
    barOn(events);
    p.start();
    p.tap(CanvasHit::Action::tab, p.f.screen->tabBar, 1);
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->currentScreenID() == events->id; }));
    p.tap(CanvasHit::Action::tab, p.f.screen->tabBar, 0);
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->currentScreenID() == p.f.screen->id; }));
    EXPECT_EQ(p.f.runtime->shownTab(*p.f.screen->tabBar), 0) << "Members is lit";
    EXPECT_EQ(p.f.runtime->tabSelection().value(p.f.screen->tabBar->id), 0);
}

TEST(CanvasPreview, TabsAreasAndSettingsActThroughTheRuntime)
{
    Played p;
    auto other = KScreen::make(u"Invoices"_qs, u"Invoices"_qs);
    p.f.project->screens.append(other);
    p.f.store->addTabBar();
    p.f.store->addTabItem();
    auto bar = p.f.screen->tabBar;
    ASSERT_TRUE(bar);
    ASSERT_GE(bar->items.size(), 2);
    CanvasFixture::wire(*bar, ActionTrigger::tabSelected, ActionVerb::setText);
    AreaTab tab = AreaTab::fresh();
    tab.screenID = other->id;
    auto area = std::make_shared<AppArea>(QUuid::createUuid(), u"Sales"_qs, QString(), u"cart"_qs,
                                          u"FF9500"_qs, QList<AreaTab>{tab}, QString());
    p.f.project->areas = {area};
    auto grid = p.f.add(ObjectKind::areaGrid);
    AppPreference sound;
    sound.name = u"sound"_qs;
    sound.kind = AppPreference::Kind::toggle;
    p.f.project->preferences = {sound};
    auto settings = p.f.add(ObjectKind::settingsList);
    p.start();

    p.tap(CanvasHit::Action::tab, bar, 1);
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->tabSelection().value(bar->id) == 1; }));
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed.contains(u"SetText"_qs); }));

    std::optional<CanvasHit> toggle;
    p.stage().refresh();
    for (const auto& h : p.stage().hits())
        if (h.action == CanvasHit::Action::settingsToggle && h.object == settings) toggle = h;
    ASSERT_TRUE(toggle);
    p.stage().clickAt(toggle->rect.center());
    EXPECT_EQ(p.f.runtime->preferenceValues().value(u"sound"_qs), u"yes");
    p.stage().clickAt(toggle->rect.center());
    EXPECT_EQ(p.f.runtime->preferenceValues().value(u"sound"_qs), u"no");

    p.tap(CanvasHit::Action::areaCard, grid, 0);
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->currentAreaID() == area->id; }));
    p.stage().refresh();
    EXPECT_FALSE(p.hit(CanvasHit::Action::areaCard, grid, 0));
    std::optional<CanvasHit> exit;
    for (const auto& h : p.stage().hits())
        if (h.action == CanvasHit::Action::areaExit) exit = h;
    ASSERT_TRUE(exit);
    p.stage().clickAt(exit->rect.center());
    ASSERT_TRUE(runUntil([&] { return !p.f.runtime->currentAreaID(); }));
}

TEST(CanvasPreview, AModalRisesAndSinksAndAnAreaGrowsOutOfItsCardEndingOnTheStillPicture)
{
    Played p;
    auto sheet = KScreen::make(u"Sheet"_qs, u"Sheet"_qs);
    auto invoices = KScreen::make(u"Invoices"_qs, u"Invoices"_qs);
    p.f.project->screens.append(sheet);
    p.f.project->screens.append(invoices);
    AreaTab tab = AreaTab::fresh();
    tab.screenID = invoices->id;
    auto area = std::make_shared<AppArea>(QUuid::createUuid(), u"Sales"_qs, QString(), u"cart"_qs,
                                          u"FF9500"_qs, QList<AreaTab>{tab}, QString());
    p.f.project->areas = {area};
    auto grid = p.f.add(ObjectKind::areaGrid);
    p.start();
    Moving moving;
    StartedAnimations started({p.stage().modalSlide(), p.stage().dive()});
    p.stage().refresh();

    p.f.runtime->setModalScreenID(sheet->id);
    p.f.runtime->setModalScreenID(std::nullopt);
    EXPECT_EQ(started.started, (QList<QAbstractAnimation*>{p.stage().modalSlide(), p.stage().modalSlide()}));
    p.stage().finishAnimations();
    EXPECT_TRUE(wholePicture(p.stage()) == wholePicture(p.stage(), true));

    started.started.clear();
    p.tap(CanvasHit::Action::areaCard, grid, 0);
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->currentAreaID() == area->id; }));
    EXPECT_EQ(started.started, QList<QAbstractAnimation*>{p.stage().dive()});
    p.stage().finishAnimations();
    EXPECT_FALSE(p.stage().isAnimating());
    EXPECT_TRUE(wholePicture(p.stage()) == wholePicture(p.stage(), true));
}

// A chart's bars are read by the one rule the exported app's bars take: digits and points, a
// leading minus, everything else dropped; a text that is no number is nought.
TEST(CanvasPreview, AChartReadsItsValuesAsTheExportedAppDoes)
{
    CanvasFixture f;
    DatabaseTable prices;
    prices.name = u"Prices"_qs;
    DatabaseColumn item, price;
    item.name = u"Item"_qs;
    price.name = u"Price"_qs;
    prices.columns = {item, price};
    prices.sampleRows = {{u"Tea"_qs, u"€ 1,50"_qs}, {u"Rice"_qs, u"12 kg"_qs}, {u"Debt"_qs, u"-3.5"_qs},
                         {u"Odd"_qs, u"1.2.3"_qs},  {u"Gift"_qs}};
    f.project->schema.tables = {prices};
    auto chart = std::static_pointer_cast<KChart>(f.add(ObjectKind::chart));
    chart->boundTable = u"Prices"_qs;
    chart->valueColumn = u"Price"_qs;
    const auto points = ControlValues::chartPoints(*chart, {f.store.get(), f.screen, 0});
    ASSERT_EQ(points.size(), 5);
    EXPECT_EQ(points[0], (ChartPoint{0, u"Tea"_qs, 150}));
    EXPECT_EQ(points[1].value, 12);
    EXPECT_EQ(points[2].value, -3.5);
    EXPECT_EQ(points[3].value, 0);
    EXPECT_EQ(points[4].value, 0);
}

// A chart whose height names no column counts the rows of each name of its Bars column: members per
// level, one bar per level in the order the levels first come.
TEST(CanvasPreview, AChartWithoutAHeightColumnCountsTheRowsOfEachBar)
{
    CanvasFixture f;
    DatabaseTable members;
    members.name = u"Members"_qs;
    for (const QString& name : {u"Name"_qs, u"Level"_qs, u"Fee"_qs}) {
        DatabaseColumn column;
        column.name = name;
        members.columns.append(column);
    }
    members.sampleRows = {{u"Ann"_qs, u"Gold"_qs, u"30"_qs},
                          {u"Bob"_qs, u"Silver"_qs, u"20"_qs},
                          {u"Cy"_qs, u"Gold"_qs, u"30"_qs},
                          {u"Di"_qs, u"Bronze"_qs, u"10"_qs},
                          {u"Ed"_qs, u"Gold"_qs, u"30"_qs}};
    f.project->schema.tables = {members};
    auto chart = std::static_pointer_cast<KChart>(f.add(ObjectKind::chart));
    chart->boundTable = u"Members"_qs;
    chart->labelColumn = u"Level"_qs;
    EXPECT_EQ(ControlValues::chartPoints(*chart, {f.store.get(), f.screen, 0}),
              (QList<ChartPoint>{{0, u"Gold"_qs, 3}, {1, u"Silver"_qs, 1}, {2, u"Bronze"_qs, 1}}));
}

TEST(CanvasPreview, DraggedShapesAndBarsAreWrittenBackThroughTheRuntime)
{
    Played p;
    const auto column = [](const QString& name) {
        DatabaseColumn made;
        made.name = name;
        return made;
    };
    DatabaseTable shapes;
    shapes.name = u"Shapes"_qs;
    shapes.columns = {column(u"Kind"_qs), column(u"X"_qs), column(u"Y"_qs), column(u"W"_qs),
                      column(u"H"_qs),    column(u"Fill"_qs), column(u"Draggable"_qs)};
    shapes.sampleRows = {{u"rect"_qs, u"100"_qs, u"100"_qs, u"300"_qs, u"200"_qs, u"FF9500"_qs, u"yes"_qs}};
    DatabaseTable plan;
    plan.name = u"Plan"_qs;
    plan.columns = {column(u"Title"_qs), column(u"Start"_qs), column(u"End"_qs)};
    plan.sampleRows = {{u"Build"_qs, u"2026-03-02"_qs, u"2026-03-05"_qs}};
    p.f.project->schema.tables = {shapes, plan};
    auto canvas = std::static_pointer_cast<KCanvas>(p.f.add(ObjectKind::canvas));
    canvas->boundTable = u"Shapes"_qs;
    auto gantt = std::static_pointer_cast<KGantt>(p.f.add(ObjectKind::gantt));
    gantt->boundTable = u"Plan"_qs;
    p.start();

    const auto drag = [&](const CanvasHit& hit, QPointF by) {
        const QPoint from = hit.rect.center().toPoint();
        const QPoint to = (hit.rect.center() + by).toPoint();
        QTest::mousePress(&p.stage(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&p.stage(), (from + to) / 2);
        QTest::mouseMove(&p.stage(), to);
        QTest::mouseRelease(&p.stage(), Qt::LeftButton, {}, to);
    };
    // The boards take the pointer themselves; a point of a board lies at its place on the stage.
    const auto boardHit = [&](const KelvasterObjectPtr& object) -> std::optional<CanvasHit> {
        p.stage().refresh();
        for (const auto& h : p.stage().hits())
            if (h.action == CanvasHit::Action::liveBoard && h.object == object) return h;
        return std::nullopt;
    };
    const auto shapeHit = boardHit(canvas);
    ASSERT_TRUE(shapeHit);
    auto* shapeBoard = qobject_cast<CanvasBoardView*>(p.stage().viewState().boards->find(canvas->id));
    ASSERT_TRUE(shapeBoard);
    const QRectF board = shapeBoard->zoomedBoard();
    const QRectF shapeOnStage(shapeHit->rect.topLeft() +
                                  CanvasGeometry::rect(QRectF(100, 100, 300, 200), board).topLeft() * p.stage().scale(),
                              CanvasGeometry::rect(QRectF(100, 100, 300, 200), board).size() * p.stage().scale());
    // 100 board units to the right: a tenth of the board's width.
    const int pixels = qRound(board.width() / 10 * p.stage().scale());
    const double moved = std::round(pixels / p.stage().scale() * 1000 / board.width());
    EXPECT_NEAR(moved, 100, 1);
    drag(CanvasHit{.rect = shapeOnStage}, QPointF(pixels, 0));
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->canvasShapes(*canvas).value(0).x == 100 + moved; }));
    EXPECT_EQ(p.f.runtime->canvasShapes(*canvas).value(0).y, 100);

    const auto ganttHit = boardHit(gantt);
    ASSERT_TRUE(ganttHit);
    auto* chart = qobject_cast<GanttBoardView*>(p.stage().viewState().boards->find(gantt->id));
    ASSERT_TRUE(chart);
    const auto tasks = chart->inputs().tasks;
    const auto bar = GanttGrid::bar(tasks[0], GanttGrid::laneTops(chart->layout().lanes), chart->range().start,
                                    chart->dayWidth());
    ASSERT_TRUE(bar);
    // The bar's body, away from its end handle.
    const QPointF body = chart->viewPoint(QPointF(bar->left() + chart->dayWidth() / 2, bar->center().y()));
    drag(CanvasHit{.rect = QRectF(ganttHit->rect.topLeft() + body * p.stage().scale(), QSizeF(0, 0))},
         QPointF(chart->dayWidth() * 2 * p.stage().scale(), 0));
    ASSERT_TRUE(runUntil([&] {
        const auto tasks = p.f.runtime->ganttTasks(*gantt);
        return !tasks.isEmpty() && tasks[0].start && tasks[0].start->date() == QDate(2026, 3, 4);
    }));
    EXPECT_EQ(p.f.runtime->ganttTasks(*gantt)[0].end->date(), QDate(2026, 3, 7));
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

// Whether the stage's picture holds the accent's ring round the rectangle.
bool stageRingsAround(PhoneStage& stage, const QRectF& rect)
{
    return test::accentPixels(stage.grab().toImage(), rect.adjusted(-4, -4, 4, 4).toAlignedRect(),
                              rect.adjusted(1, 1, -1, -1).toAlignedRect()) > 0;
}

} // namespace

// A field opened by a click holds the keyboard as one reached by Tab does: Tab goes on to the place
// after it, not to the phone's first place.
TEST(CanvasPreview, TabFromAClickedFieldGoesToThePlaceAfterIt)
{
    QWidget window; // before the canvas, which goes first
    Played p;
    auto button = p.f.add(ObjectKind::button);
    auto first = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textField));
    auto second = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textField));
    ASSERT_NE(playBelowAField(window, p.f, p.view), nullptr);
    p.tap(CanvasHit::Action::textField, first);
    settle();
    ASSERT_NE(p.stage().lineEditor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), p.stage().lineEditor());
    QTest::keyClicks(QApplication::focusWidget(), u"Anna"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    ASSERT_TRUE(p.stage().keyPlace().has_value());
    EXPECT_EQ(p.stage().keyPlace()->object, second);
    EXPECT_EQ(p.f.runtime->textValues().value(first->id), u"Anna"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    settle();
    ASSERT_TRUE(p.stage().keyPlace().has_value());
    EXPECT_EQ(p.stage().keyPlace()->object, first);
    (void)button;
}

// In the preview Tab reaches the phone's places in reading order: a field opens to the keys as
// Tab reaches it and what is typed reaches the play, Return taps a button, Space flips a switch,
// and past the last place Tab goes on through the window.
TEST(CanvasPreview, TabWorksThePhonesFieldsButtonsAndSwitchesByKeys)
{
    QWidget window; // before the canvas, which goes first
    Played p;
    auto field = std::static_pointer_cast<KTextField>(p.f.add(ObjectKind::textField));
    CanvasFixture::wire(*field, ActionTrigger::textChanged, ActionVerb::playSound);
    auto button = p.f.add(ObjectKind::button);
    CanvasFixture::wire(*button, ActionTrigger::tapped, ActionVerb::showAlert);
    auto toggle = std::static_pointer_cast<KSwitch>(p.f.add(ObjectKind::switchControl));
    QLineEdit* before = playBelowAField(window, p.f, p.view);
    ASSERT_NE(before, nullptr);
    p.stage().refresh();
    const auto places = p.stage().keyPlaces();
    ASSERT_GE(places.size(), 3);
    const auto tab = [](bool forward = true) {
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab);
        settle();
    };

    before->setFocus();
    for (int i = 0; i < 20 && !p.stage().keyPlace(); ++i) tab();
    ASSERT_TRUE(p.stage().keyPlace().has_value());
    EXPECT_EQ(p.stage().keyPlace()->object, field);
    ASSERT_NE(p.stage().lineEditor(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), p.stage().lineEditor());
    QTest::keyClicks(QApplication::focusWidget(), u"Hello"_qs);
    EXPECT_EQ(p.f.runtime->textValues().value(field->id), u"Hello"_qs);

    tab();
    ASSERT_TRUE(p.stage().keyPlace().has_value());
    EXPECT_EQ(p.stage().keyPlace()->object, button);
    EXPECT_EQ(p.stage().lineEditor(), nullptr);
    EXPECT_EQ(p.f.runtime->textValues().value(field->id), u"Hello"_qs) << "leaving the field keeps its text";
    EXPECT_TRUE(stageRingsAround(p.stage(), p.stage().keyPlace()->rect));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return p.f.performer->performed.contains(u"ShowAlert"_qs); }));
    settle();
    // An alert's OK is all the keys reach while it is up, marked as it comes; Space closes it.
    p.f.runtime->setAlertMessage(u"Saved"_qs);
    settle();
    p.stage().refresh();
    ASSERT_TRUE(p.stage().keyPlace().has_value());
    EXPECT_EQ(p.stage().keyPlace()->action, CanvasHit::Action::alertOK);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    EXPECT_FALSE(p.f.runtime->alertMessage().has_value());

    // On to the switch, which Space flips.
    p.stage().refresh();
    for (int i = 0; i < 10 && !(p.stage().keyPlace() && p.stage().keyPlace()->object == toggle); ++i) tab();
    ASSERT_TRUE(p.stage().keyPlace() && p.stage().keyPlace()->object == toggle);
    const bool was = ControlValues::switchState(*toggle, {p.f.store.get(), p.f.screen, p.f.store->revision()});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    EXPECT_NE(ControlValues::switchState(*toggle, {p.f.store.get(), p.f.screen, p.f.store->revision()}), was);

    // Back over the places, then past the first and out of the phone.
    tab(false);
    EXPECT_EQ(p.stage().keyPlace()->object, button);
    for (int i = 0; i < 10 && p.stage().keyPlace(); ++i) tab(false);
    EXPECT_FALSE(p.stage().keyPlace().has_value());
    EXPECT_FALSE(p.stage().hasFocus());
    EXPECT_EQ(p.stage().lineEditor(), nullptr);
}

} // namespace kv::test

namespace kv::test {

// An alert that comes up while the phone has the keyboard is marked at once on its OK, which Return
// presses; once it is gone the mark is back on the button that brought it.
TEST(CanvasPreview, AnAlertTakesTheKeyboardsMarkAsItComesAndGivesItBack)
{
    QWidget window;
    Played p;
    auto button = p.f.add(ObjectKind::button);
    ASSERT_NE(playBelowAField(window, p.f, p.view), nullptr);
    p.stage().setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(p.stage().keyPlace().has_value());
    ASSERT_EQ(p.stage().keyPlace()->object, button);

    p.f.runtime->setAlertMessage(u"Saved"_qs);
    settle();
    p.stage().refresh();
    ASSERT_TRUE(p.stage().keyPlace().has_value()) << "the alert came up unmarked";
    EXPECT_EQ(p.stage().keyPlace()->action, CanvasHit::Action::alertOK);
    EXPECT_TRUE(stageRingsAround(p.stage(), p.stage().keyPlace()->rect));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(p.f.runtime->alertMessage().has_value());
    p.stage().refresh();
    ASSERT_TRUE(p.stage().keyPlace().has_value());
    EXPECT_EQ(p.stage().keyPlace()->object, button);
}

// On a phone zoomed past its canvas, every place Tab comes to is scrolled into sight.
TEST(CanvasPreview, TabKeepsTheMarkInSightOnAZoomedPhone)
{
    QWidget window;
    Played p;
    QList<KelvasterObjectPtr> buttons;
    for (int i = 0; i < 12; ++i) buttons << p.f.add(ObjectKind::button);
    p.f.store->setZoom(2.0);
    ASSERT_NE(playBelowAField(window, p.f, p.view), nullptr);
    PhoneStage& stage = p.stage();
    QScrollArea* scroll = nullptr;
    for (QWidget* up = stage.parentWidget(); up && !scroll; up = up->parentWidget())
        scroll = qobject_cast<QScrollArea*>(up);
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(stage.height(), scroll->viewport()->height()) << "the phone fits its canvas: nothing to scroll";
    stage.setFocus(Qt::TabFocusReason);
    settle();
    // All of the place is in sight, or as much of it from its start as the canvas holds.
    const auto inSight = [&](const CanvasHit& place) -> ::testing::AssertionResult {
        const QRect shown(stage.mapTo(scroll->viewport(), place.rect.topLeft().toPoint()), place.rect.size().toSize());
        const QRect seen = scroll->viewport()->rect();
        const QRect part = shown.intersected(seen);
        if (shown.left() >= seen.left() && shown.top() >= seen.top() &&
            part.width() >= std::min(shown.width(), seen.width()) - 8 &&
            part.height() >= std::min(shown.height(), seen.height()) - 8)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "it lies at " << shown.x() << "," << shown.y() << " of a canvas "
                                             << seen.width() << "×" << seen.height();
    };
    int reached = 0;
    for (int i = 0; i < 20 && stage.hasFocus(); ++i) {
        const auto place = stage.keyPlace();
        if (!place) break;
        EXPECT_TRUE(inSight(*place)) << "place " << i;
        ++reached;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    }
    EXPECT_GE(reached, int(buttons.size()));

    // From the last button, far down the phone, an alert that comes up brings its OK into sight.
    stage.setFocus(Qt::BacktabFocusReason);
    settle();
    ASSERT_TRUE(stage.keyPlace() && stage.keyPlace()->object == buttons.last());
    p.f.runtime->setAlertMessage(u"Saved"_qs);
    settle();
    stage.refresh();
    settle();
    ASSERT_TRUE(stage.keyPlace().has_value());
    EXPECT_EQ(stage.keyPlace()->action, CanvasHit::Action::alertOK);
    EXPECT_TRUE(inSight(*stage.keyPlace()));
    // Answered, it gives the mark back to the button, in sight again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    stage.refresh();
    settle();
    ASSERT_TRUE(stage.keyPlace() && stage.keyPlace()->object == buttons.last());
    EXPECT_TRUE(inSight(*stage.keyPlace()));
}

} // namespace kv::test
