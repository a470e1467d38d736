/*
 * Drives the Run menu against a project store and checks what a person meets there: entries,
 * symbols, label, dot, tooltip and keyboard ring. MenuFixture builds a store on fake device
 * tooling and a menu on that store. A typical test gives the fixture its devices, refreshes them,
 * calls entries() to rebuild the menu and read it as text, then triggers an action found with
 * entry(). Outcomes are read from the store's status message, log and live run, or from the fake
 * itself, and work that finishes later is awaited with eventuallyEq. Two tests go through a whole
 * DesignerToolbar on a plain store instead.
 */
#include "designer/shell/RunMenu.h"
#include "designer/kit/Theme.h"
#include "designer/shell/DesignerToolbar.h"
#include "devices/DeviceRunner.h"
#include "devices/LiveRun.h"
#include "support/Eventually.h"
#include "support/FakeDeviceTooling.h"
#include "support/FocusMarks.h"
#include "support/QStringPrinting.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;

namespace {

RunDevice simulator(const QString& name, const QString& runtime, bool ready)
{
    // The prefix keeps ids apart when a simulator and a phone share a name: "iPhone 16" becomes
    // SIM-iPhone 16 here and PHONE-iPhone 16 in phone().
    return {u"SIM-"_qs + name, name, runtime, ready, RunDevice::Kind::simulator};
}

RunDevice phone(const QString& name, bool ready)
{
    return {u"PHONE-"_qs + name, name, u"iOS 18.1"_qs, ready, RunDevice::Kind::device};
}

// The menu as a person reads it: "# " before a section title, "---" for a divider, a disabled
// entry in brackets.
QStringList entries(RunMenu& menu)
{
    // Rebuilding first makes the lines match the store as it is now. Tests also call entries()
    // just for this, before they look up an action.
    menu.rebuild();
    QStringList lines;
    for (QAction* action : menu.menu()->actions()) {
        if (action->isSeparator())
            lines.append(action->text().isEmpty() ? u"---"_qs : u"# "_qs + action->text());
        else
            lines.append(action->isEnabled() ? action->text() : u"("_qs + action->text() + u")"_qs);
    }
    return lines;
}

// Finds an action by its exact text without rebuilding, so entries() has to run first. Disabled
// entries match as well, and of two equal texts the first wins. Tests trigger the result directly,
// so the text must be on the menu.
QAction* entry(RunMenu& menu, const QString& text)
{
    for (QAction* action : menu.menu()->actions())
        if (action->text() == text) return action;
    return nullptr;
}

struct MenuFixture
{
    QTemporaryDir temporary;
    // Both old values are read by member initialisers, which run before the constructor body
    // overwrites the variables.
    QByteArray previous = qgetenv("TMPDIR");
    QByteArray previousData = qgetenv("XDG_DATA_HOME");
    // The fixture keeps its own share of the fake after the store has received one, so a test can
    // change the fake's answers in the middle of a run and read what was delivered.
    std::shared_ptr<FakeDeviceTooling> tooling = std::make_shared<FakeDeviceTooling>();
    std::unique_ptr<ProjectStore> store;
    // Declared after the store, so it is destroyed first: the menu was built on a reference to
    // that store.
    std::unique_ptr<RunMenu> menu;

    explicit MenuFixture(QList<RunDevice> simulators = {}, QList<RunDevice> phones = {})
    {
        // Both variables are redirected before the store is made, so whatever it looks up from
        // them while being built lands in the temporary directory.
        qputenv("TMPDIR", temporary.path().toUtf8());
        qputenv("XDG_DATA_HOME", temporary.filePath(u"data"_qs).toUtf8());
        tooling->simulators = std::move(simulators);
        tooling->phones = std::move(phones);
        ProjectStore::Services services;
        services.deviceTooling = tooling;
        store = std::make_unique<ProjectStore>(std::move(services));
        menu = std::make_unique<RunMenu>(*store);
    }
    ~MenuFixture()
    {
        qputenv("TMPDIR", previous);
        qputenv("XDG_DATA_HOME", previousData);
    }
};

} // namespace

TEST(RunMenuTest, WithoutDevicesTheMenuSaysSoAndRefreshesOnceWhenFirstShown)
{
    ProjectStore store;
    DesignerToolbar toolbar(store, {});
    RunMenu& menu = *toolbar.runMenu();
    const QStringList empty = {u"(No phones found)"_qs,
                               u"---"_qs,
                               u"# Reports from the phone"_qs,
                               u"(No phone is running the player)"_qs,
                               u"---"_qs,
                               u"# Live — every change goes to the phone"_qs,
                               u"(Run this project on a phone first)"_qs,
                               u"---"_qs,
                               u"Refresh Devices"_qs};
    EXPECT_EQ(entries(menu), empty);
    // Building the toolbar and rebuilding the menu do not ask for devices by themselves: there is
    // no message until the toolbar is shown.
    EXPECT_FALSE(store.devices().lastMessage());

    toolbar.show();
    // The refresh started by showing the toolbar answers later, so the message is awaited. It has
    // to arrive before the entries are compared again, or the second comparison would prove
    // nothing about a failed refresh.
    ASSERT_TRUE(test::eventuallyEq([&] { return store.devices().lastMessage(); },
                                   std::optional(u"Could not reach the simulator tooling."_qs)));
    EXPECT_EQ(entries(menu), empty);
    EXPECT_EQ(menu.labelText(), u"Run"_qs);
    EXPECT_EQ(menu.toolTip(), u"Run this project on a phone"_qs);
    EXPECT_FALSE(menu.dotColour());
}

// Refresh Devices, asked for, says what it found: on Linux no phone and no simulator, and why.
TEST(RunMenuTest, RefreshDevicesSaysWhatItFound)
{
    {
        // The inner scope destroys this fixture before the next one is built, so the second saves
        // the restored environment and not this one's temporary paths.
        MenuFixture f;
        entries(*f.menu);
        entry(*f.menu, u"Refresh Devices"_qs)->trigger();
        EXPECT_EQ(f.store->statusMessage(), u"No phones or simulators found: running on a phone needs a Mac with "
                                            u"Xcode. Export takes the project there."_qs);
    }
    MenuFixture f({simulator(u"iPhone 16"_qs, u"iOS 18.1"_qs, true)}, {phone(u"Ada's iPhone"_qs, false)});
    entries(*f.menu);
    entry(*f.menu, u"Refresh Devices"_qs)->trigger();
    // The count adds both groups whether or not a device is ready: one ready simulator and one
    // phone that is not make 2.
    EXPECT_EQ(f.store->statusMessage(), u"Found 2 phones and simulators."_qs);
}

TEST(RunMenuTest, DevicesAreListedByGroupWithTheirSymbolsAndTheCanvasSizeMarked)
{
    // The phone and one simulator share a name on purpose: the canvas size mark must go to the
    // simulator alone, while the connected phone keeps its plain name.
    MenuFixture f({simulator(u"iPhone 16"_qs, u"iOS 18.2"_qs, false),
                   simulator(u"iPhone 15"_qs, u"iOS 17.5"_qs, false)},
                  {phone(u"iPhone 16"_qs, false)});
    f.store->devices().refreshDevices();
    EXPECT_EQ(entries(*f.menu),
              (QStringList{u"# Connected"_qs, u"iPhone 16"_qs, u"# iOS 18.2"_qs,
                           u"iPhone 16  ·  canvas size"_qs, u"# iOS 17.5"_qs, u"iPhone 15"_qs, u"---"_qs,
                           u"# Reports from the phone"_qs, u"(No phone is running the player)"_qs, u"---"_qs,
                           u"# Live — every change goes to the phone"_qs,
                           u"(Run this project on a phone first)"_qs, u"---"_qs, u"Refresh Devices"_qs}));
    const QColor secondary = Theme::colour(Theme::Colour::inkSecondary, f.menu.get());
    // Positions count the section titles too: 0 is "Connected", 1 the phone, 2 "iOS 18.2", 3 its
    // simulator, 4 "iOS 17.5" and 5 the last simulator. None of the three devices is ready, hence
    // the secondary ink for all of them.
    const QList<std::pair<int, QString>> symbols = {
        {1, u"iphone.radiowaves.left.and.right"_qs}, {3, u"iphone.gen3"_qs}, {5, u"iphone.gen3"_qs}};
    for (const auto& [index, symbol] : symbols) {
        QAction* action = f.menu->menu()->actions().at(index);
        EXPECT_EQ(action->property("systemImage").toString(), symbol) << index;
        EXPECT_EQ(action->property("symbolColour").value<QColor>(), secondary) << index;
    }
}

TEST(RunMenuTest, AReadyPhoneCanBeFetchedFromAndGoneLiveOn)
{
    MenuFixture f({}, {phone(u"Ana's iPhone"_qs, true)});
    f.store->devices().refreshDevices();
    QStringList lines = entries(*f.menu);
    EXPECT_TRUE(lines.contains(u"Fetch from Ana's iPhone"_qs));
    EXPECT_TRUE(lines.contains(u"Go Live on Ana's iPhone"_qs));
    // Position 1 is the phone itself, just below the "Connected" title. Being ready swaps the
    // phone symbol for a filled circle in the success colour.
    EXPECT_EQ(f.menu->menu()->actions().at(1)->property("systemImage").toString(), u"circle.fill"_qs);
    EXPECT_EQ(f.menu->menu()->actions().at(1)->property("symbolColour").value<QColor>(), Theme::success());

    entry(*f.menu, u"Go Live on Ana's iPhone"_qs)->trigger();
    EXPECT_TRUE(f.store->live().isActive());
    // The lines are a copy taken earlier, so they are read again to see Go Live replaced by Stop
    // Live.
    lines = entries(*f.menu);
    EXPECT_TRUE(lines.contains(u"Stop Live"_qs));
    EXPECT_FALSE(lines.contains(u"Go Live on Ana's iPhone"_qs));
    EXPECT_EQ(f.menu->labelText(), u"Live"_qs);
    EXPECT_EQ(f.menu->dotColour(), Theme::success());
    EXPECT_EQ(f.menu->toolTip(), u"Live on Ana's iPhone"_qs);

    // A push the phone does not take turns the dot orange.
    f.tooling->pushAnswer = std::nullopt;
    // The test edits nothing in the project here. It waits for the live run to push by itself and
    // meet the fake's empty answer.
    ASSERT_TRUE(test::eventuallyEq([&] { return f.store->live().lastError(); },
                                   std::optional(u"The phone did not take the project."_qs)));
    EXPECT_EQ(f.menu->dotColour(), RunMenu::warningOrange());

    entry(*f.menu, u"Stop Live"_qs)->trigger();
    EXPECT_FALSE(f.store->live().isActive());
    EXPECT_EQ(f.menu->labelText(), u"Run"_qs);
    EXPECT_EQ(f.menu->toolTip(), u"Run this project on a phone"_qs);
}

TEST(RunMenuTest, WhileARunIsUnderWayTheMenuIsDisabledAndShowsItsProgress)
{
    MenuFixture f({simulator(u"iPhone 16"_qs, u"iOS 18.2"_qs, true)});
    // The delivery waits until the test has seen the run under way.
    QSemaphore delivery;
    f.tooling->deliveryGate = &delivery;
    f.store->devices().refreshDevices();
    entries(*f.menu);
    entry(*f.menu, u"iPhone 16  ·  canvas size"_qs)->trigger();
    // Both values are compared as one pair, so a moment with the right label but the wrong enabled
    // state does not count.
    const auto shown = [&] { return std::pair{f.menu->isEnabled(), f.menu->labelText()}; };
    // The result is kept and asserted only after the release. An ASSERT here would leave the test
    // at once on failure, with the delivery still waiting on a semaphore that is about to be
    // destroyed.
    const auto delivering = test::eventuallyEq(shown, std::pair{false, u"Packing the project…"_qs});
    delivery.release();
    ASSERT_TRUE(delivering);
    ASSERT_TRUE(test::eventuallyEq(shown, std::pair{true, u"Run"_qs}));
    EXPECT_EQ(f.tooling->delivered.size(), 1);
    EXPECT_EQ(f.store->statusMessage(), u"Running on the simulator."_qs);
}

TEST(RunMenuTest, FetchingLogsThatReportsAreComingAndThenWhatCame)
{
    MenuFixture f({simulator(u"iPhone 15"_qs, u"iOS 18.2"_qs, true)});
    f.store->devices().refreshDevices();
    entries(*f.menu);
    entry(*f.menu, u"Fetch from iPhone 15"_qs)->trigger();
    ASSERT_EQ(f.store->log().entries().size(), 1);
    // The log puts its newest entry first: this message is first while it is alone, and the later
    // result takes its place at the front.
    EXPECT_EQ(f.store->log().entries().first().message, u"Fetching reports from iPhone 15…"_qs);
    EXPECT_TRUE(test::eventuallyEq(
        [&] { return f.store->log().entries().first().message; },
        u"Nothing reported from iPhone 15. Hold two fingers on the player to write one."_qs));
    // The result is added beside the opening message and does not replace it.
    EXPECT_EQ(f.store->log().entries().size(), 2);
}

TEST(RunMenuTest, TheLabelKeepsClearOfTheChevronAndTheMenuShowsItsSectionTitlesWhole)
{
    ProjectStore store;
    DesignerToolbar toolbar(store, {});
    toolbar.show();
    RunMenu& menu = *toolbar.runMenu();
    // The label's last letter ends before the chevron the button draws at its right edge.
    QLabel* label = nullptr;
    for (auto* shown : menu.findChildren<QLabel*>())
        if (shown->text() == u"Run"_qs) label = shown;
    ASSERT_NE(label, nullptr);
    // The width the current style reserves for a button's menu arrow, asked for this widget so
    // that the check holds under different styles.
    const int chevron = menu.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, &menu);
    const int textEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
    // At least 4 pixels stay free. With a button 90 wide and a chevron of 12, the text may end at
    // 74 at the latest.
    EXPECT_LE(textEnd + 4, menu.width() - chevron) << textEnd << " of " << menu.width();

    menu.rebuild();
    // Titles are measured in bold, which usually runs wider than the menu's regular font, so the
    // menu must have room for the bold form.
    QFont bold = menu.menu()->font();
    bold.setBold(true);
    // The menu has not been opened, so it is sized by hand before its width is read.
    menu.menu()->adjustSize();
    for (QAction* action : menu.menu()->actions()) {
        // Section titles are separators that carry text. Ordinary entries and bare dividers are
        // skipped.
        if (!action->isSeparator() || action->text().isEmpty()) continue;
        EXPECT_LE(QFontMetrics(bold).horizontalAdvance(action->text()) + 16, menu.menu()->width())
                << action->text().toStdString();
    }
}

// Run marks the keyboard with the accent ring every other button of the toolbar draws, not the
// platform's thin dark box: Tab brings it, the ring goes with it.
TEST(RunMenuTest, TheKeyboardsMarkIsTheAccentRing)
{
    MenuFixture f;
    // Declared after the fixture, so the window and the menu it adopts are destroyed while the
    // store still exists.
    QWidget window;
    auto* before = new QLineEdit(&window);
    RunMenu* menu = f.menu.release(); // the window holds it now
    menu->setParent(&window);
    menu->move(0, 40);
    window.resize(200, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    // Keyboard focus needs an active window; without one the focus checks below would mean
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::OtherFocusReason);
    // Renders the button afresh at each call and looks for accent colour in its top three rows of
    // pixels, so the same check serves before and after the focus moves.
    const auto edge = [&] {
        const QImage picture = menu->grab().toImage();
        // The top edge of the button: the symbol and its title, accent too, stand well below it.
        return test::accentPixels(picture, QRect(0, 0, picture.width(), 3));
    };
    // With the focus in the line edit the edge must hold no accent at all, which makes the later
    // count a sign of the ring.
    EXPECT_EQ(edge(), 0);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(menu->hasFocus());
    // A ring runs along the whole edge, so more than half the width is asked for: over 40 pixels
    // on a button 80 wide. A few stray pixels would not pass.
    EXPECT_GT(edge(), menu->width() / 2);
}
