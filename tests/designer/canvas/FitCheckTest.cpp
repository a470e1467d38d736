#include "designer/canvas/CanvasSupport.h"

#include "core/models/objects/KLabel.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSpacer.h"
#include "ai/PaperFactory.h"
#include "core/models/papers/KelvasterPaper.h"
#include "designer/canvas/DevicePicker.h"
#include "designer/canvas/FitResult.h"
#include "designer/kit/Theme.h"
#include "samples/AddressBookExample.h"
#include "samples/SampleProject.h"
#include "samples/VidozoExampleBuilder.h"
#include "store/StoreCore.h"
#include "support/StoreMarks.h"

#include <QHBoxLayout>
#include <QMenu>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// A spacer is exactly as high as it says, so a form of spacers has a height that can be counted.
void addSpacer(CanvasFixture& f, const QString& name, double height)
{
    auto spacer = std::make_shared<KSpacer>(name);
    spacer->height = height;
    f.screen->scrollForm->append(spacer);
}

TEST(FitCheck, UsableHeightTakesTheBarsAndTheHomeStripAway)
{
    struct Case
    {
        DeviceSize size;
        bool navigation;
        bool tabs;
        double usable;
    };
    const Case cases[] = {
        {DeviceSize::iPhone13, true, true, 673},    {DeviceSize::iPhoneSE1, true, true, 455},
        {DeviceSize::iPhoneSE1, false, false, 548}, {DeviceSize::iPhone16ProMax, false, false, 868},
        {DeviceSize::iPhone16, true, false, 720},
    };
    for (const auto& c : cases) {
        auto screen = KScreen::make(u"S"_qs, u"S"_qs);
        screen->showNavigationBar = c.navigation;
        screen->showTabBar = c.tabs;
        EXPECT_EQ(FitResult::usableHeightFor(*screen, c.size), c.usable) << rawText(c.size).toStdString();
    }
}

TEST(FitCheck, ATallFormOnTheSmallestAndTheLargestPhone)
{
    CanvasFixture f;
    f.screen->scrollForm->spacing = 14;
    const QStringList names = {u"Name"_qs,  u"Street"_qs, u"City"_qs,  u"Phone"_qs, u"Mail"_qs,  u"Notes"_qs,
                               u"Start"_qs, u"End"_qs,    u"Price"_qs, u"Tax"_qs,   u"Total"_qs, u"Save"_qs};
    for (const auto& name : names)
        addSpacer(f, name, 60);
    f.project->supportedDeviceSizes = {DeviceSize::iPhone16ProMax, DeviceSize::iPhoneSE1,
                                       DeviceSize::iPhone16ProMax};

    const auto results = FitResult::forProjectSizes(f.screen, *f.store);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].size, DeviceSize::iPhoneSE1);
    // 18 + 12 × 60 + 11 × 14 + 18
    EXPECT_EQ(results[0].contentHeight, 910);
    EXPECT_EQ(FitResult::report(results[0]),
              u"iPhone SE (1st gen): 406pt below the fold — End, Price, Tax, Total, Save");
    EXPECT_EQ(FitResult::report(results[1]), u"iPhone 16 Pro Max: 86pt below the fold — Save");
    EXPECT_EQ(FitResult::differingNames(results),
              (QStringList{u"End"_qs, u"Price"_qs, u"Tax"_qs, u"Total"_qs}));
    EXPECT_EQ(
        FitResult::summary(results),
        u"End, Price, Tax, Total are on the glass on the biggest size and a scroll away on the smallest.");
}

TEST(FitCheck, AFormTallerThanTheGlassWithNothingBelowTheFoldIsReportedAsOverflowing)
{
    CanvasFixture f;
    addSpacer(f, u"Map"_qs, 900);
    const FitResult result = FitResult::measure(f.screen, *f.store, DeviceSize::iPhoneSE1);
    EXPECT_EQ(result.belowTheFold, QStringList{});
    EXPECT_TRUE(result.overflows());
    EXPECT_EQ(FitResult::report(result), u"iPhone SE (1st gen): 432pt below the fold");
    EXPECT_EQ(FitResult::summary({result}),
              u"The same on every size — it scrolls, and it scrolls the same everywhere.");
}

TEST(FitCheck, EdgesOfTheFoldAndOfEmptyForms)
{
    CanvasFixture f;
    EXPECT_EQ(FitResult::measure(f.screen, *f.store, DeviceSize::iPhone13).contentHeight, 36);
    EXPECT_EQ(FitResult::summary({}), u"Everything is on the glass on every size.");
    f.screen->showNavigationBar = false;
    f.screen->scrollForm->spacing = 0;
    // iPhone SE (1st gen) without bars leaves 548 points: a top at 548 is on the glass, at 549 not.
    addSpacer(f, u"Top"_qs, 530);
    addSpacer(f, u"Edge"_qs, 10);
    EXPECT_EQ(FitResult::measure(f.screen, *f.store, DeviceSize::iPhoneSE1).belowTheFold, QStringList{});
    std::static_pointer_cast<KSpacer>(f.screen->scrollForm->fields.first())->height = 531;
    EXPECT_EQ(FitResult::measure(f.screen, *f.store, DeviceSize::iPhoneSE1).belowTheFold,
              QStringList{u"Edge"_qs});
}

TEST(FitCheck, ALabelsTextBeyondWhatAPhoneShowsCostsNothingMore)
{
    // The same label with 100,000, 200,000 and 400,000 characters: the check measures what a phone
    // can show of it, so the answer (and the layout work behind it) stays the same.
    QList<FitResult> measured;
    for (const int times : {1, 2, 4}) {
        CanvasFixture f;
        auto label = std::make_shared<KLabel>(u"Story"_qs, QString(u"word "_qs).repeated(20000 * times));
        f.screen->scrollForm->append(label);
        addSpacer(f, u"After"_qs, 40);
        measured.append(FitResult::measure(f.screen, *f.store, DeviceSize::iPhoneSE1));
    }
    EXPECT_EQ(measured[0], measured[1]);
    EXPECT_EQ(measured[1], measured[2]);
    // What is shown of it is still far taller than the glass, so the verdict is the true one.
    EXPECT_GT(measured[0].contentHeight, 10 * measured[0].usableHeight);
    EXPECT_EQ(measured[0].belowTheFold, QStringList{u"After"_qs});
}

TEST(FitCheck, TheDevicePickerMarksOverflowingPhones)
{
    CanvasFixture f;
    addSpacer(f, u"Map"_qs, 900);
    f.project->supportedDeviceSizes = {DeviceSize::iPhoneSE1, DeviceSize::iPhone16ProMax};
    DevicePicker picker(*f.store, true);
    EXPECT_EQ(picker.projectHeader(), u"This project — fits every phone");
    picker.refreshNow();
    EXPECT_EQ(picker.overflowing().size(), 2);
    EXPECT_EQ(picker.projectHeader(), u"This project — 2 phones overflow");
    EXPECT_EQ(picker.rowTitle(DeviceSize::iPhoneSE1), u"iPhone SE (1st gen)   320 × 568 pt   · 432pt over");
    EXPECT_EQ(picker.labelText(), u"16  ·  393 × 852 pt");
    EXPECT_EQ(DevicePicker::otherSizes(*f.store).size(), 9);
    EXPECT_EQ(picker.refreshKey(),
              f.screen->id.toString(QUuid::WithoutBraces) + u"-"_qs + QString::number(f.store->revision()));

    picker.choose(DeviceSize::iPhone13);
    EXPECT_EQ(f.store->deviceSize(), DeviceSize::iPhone13);
    EXPECT_EQ(f.project->supportedDeviceSizes,
              (QList<DeviceSize>{DeviceSize::iPhoneSE1, DeviceSize::iPhone13, DeviceSize::iPhone16ProMax}));
}

// A sheet's edit changes nothing a screen shows: the marks stay and no new measuring is waited for,
// while an edit of the screen puts the marks away until the screen has been measured again.
TEST(FitCheck, TheDevicePickerKeepsItsMarksThroughASheetsEdits)
{
    CanvasFixture f;
    addSpacer(f, u"Map"_qs, 900);
    f.project->supportedDeviceSizes = {DeviceSize::iPhoneSE1, DeviceSize::iPhone16ProMax};
    StoreCore::of(*f.store).resetHistory(); // the project as set up above is where the commands below start
    const auto paper = f.store->addPaper(PaperFactory::Purpose::letter, std::nullopt);
    ASSERT_TRUE(paper);
    DevicePicker picker(*f.store, true);
    picker.refreshNow();
    ASSERT_EQ(picker.overflowing().size(), 2);
    for (const QString& name : {u"Invoice 2"_qs, u"Invoice 3"_qs})
        ASSERT_TRUE(StoreCore::of(*f.store).editPaper(paper, [&](KelvasterPaper& edited) { edited.name = name; }));
    EXPECT_EQ(picker.overflowing().size(), 2);

    const auto spacer = f.screen->scrollForm->fields.first();
    for (const QString& name : {u"Map2"_qs, u"Map3"_qs})
        ASSERT_TRUE(f.store->renameObject(spacer, name));
    EXPECT_TRUE(picker.overflowing().isEmpty()) << "the screen changed while its measuring waited";
    picker.refreshNow();
    EXPECT_EQ(picker.overflowing().size(), 2);
}

// The picker keeps what it drew of the screen's controls: after a control's edit it draws that
// control alone again, after an edit of the project's own parts every control, and what it finds is
// always what measuring the screen afresh finds.
TEST(FitCheck, TheDevicePickerMeasuresAgainOnlyTheControlsAnEditTouched)
{
    CanvasFixture f;
    auto label = std::make_shared<KLabel>(u"Story"_qs, u"Once"_qs);
    f.screen->scrollForm->append(label);
    addSpacer(f, u"Gap"_qs, 200);
    addSpacer(f, u"After"_qs, 40);
    const auto gap = f.screen->scrollForm->fields.at(1);
    f.project->supportedDeviceSizes = {DeviceSize::iPhoneSE1, DeviceSize::iPhone16ProMax};
    StoreCore::of(*f.store).resetHistory(); // the project as set up above is where the commands below start
    DevicePicker picker(*f.store, true);
    const auto fresh = [&] { return FitResult::forProjectSizes(f.store->currentScreen(), *f.store); };
    picker.refreshNow();
    EXPECT_EQ(picker.measures().measuredCount(), 6) << "three controls on two phones";
    EXPECT_EQ(picker.fit(), fresh());

    ASSERT_TRUE(f.store->setObjectProperty(label, u"text", QString(u"word "_qs).repeated(400)));
    picker.refreshNow();
    EXPECT_EQ(picker.measures().measuredCount(), 8);
    EXPECT_EQ(picker.fit(), fresh());
    EXPECT_EQ(picker.overflowing().size(), 2) << "the long story pushed the form past the glass";

    ASSERT_TRUE(f.store->setObjectProperty(label, u"text", u"Once"_qs));
    ASSERT_TRUE(f.store->setObjectProperty(gap, u"height", 900.0));
    picker.refreshNow();
    EXPECT_EQ(picker.measures().measuredCount(), 12);
    EXPECT_EQ(picker.fit(), fresh());

    StoreCore::of(*f.store).editSettings([](KelvasterProject& project) { project.name = u"Other"_qs; });
    picker.refreshNow();
    EXPECT_EQ(picker.measures().measuredCount(), 18);
    EXPECT_EQ(picker.fit(), fresh());

    f.store->undo();
    f.store->undo();
    picker.refreshNow();
    EXPECT_EQ(picker.measures().measuredCount(), 24);
    EXPECT_EQ(picker.fit(), fresh());
}

// What the picker in a bar shows a person: the menu's first header as it opens, and whether the red
// mark is drawn in the room the bar gives it.
struct PickerShown
{
    QString header;
    bool marked = false;
};

PickerShown shownBy(DevicePicker& picker)
{
    PickerShown shown;
    emit picker.menu()->aboutToShow();
    for (QAction* action : picker.menu()->actions())
        if (action->isSeparator() && !action->text().isEmpty()) {
            shown.header = action->text();
            break;
        }
    picker.parentWidget()->layout()->activate();
    const QImage picture = picker.grab().toImage();
    const QColor red = Theme::failure();
    for (int y = 0; y < picture.height() && !shown.marked; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor seen = picture.pixelColor(x, y);
            if (std::abs(seen.red() - red.red()) < 12 && std::abs(seen.green() - red.green()) < 12 &&
                std::abs(seen.blue() - red.blue()) < 12) {
                shown.marked = true;
                break;
            }
        }
    return shown;
}

// Every screen of the three samples on every phone: after the canvas goes to a screen, by the
// navigator's way or by an undo, the picker's menu and its mark say what checking that screen
// afresh says, without a phone being picked again and without a wait.
TEST(FitCheck, ThePickersMenuAndMarkFollowTheScreenShownOnEveryPhone)
{
    const std::pair<const char*, std::function<KelvasterProjectPtr()>> samples[] = {
        {"contacts demo", [] { return SampleProject::build(QDate(2026, 3, 2)); }},
        {"address book", [] { return AddressBookExample::build(QDate(2026, 3, 2)); }},
        {"trading example", [] { return VidozoExample::build(true); }},
    };
    for (const auto& [name, build] : samples) {
        SCOPED_TRACE(name);
        CanvasFixture f;
        const auto project = build();
        project->supportedDeviceSizes.clear();
        for (const auto& row : EnumTable<DeviceSize>::rows)
            project->supportedDeviceSizes.append(row.value);
        StoreCore::of(*f.store).setProject(project);
        StoreCore::of(*f.store).resetHistory();
        QWidget bar;
        auto* line = new QHBoxLayout(&bar);
        auto* picker = new DevicePicker(*f.store, true, &bar);
        line->addWidget(picker);
        line->addStretch(1);
        bar.resize(700, 30);
        bar.show();

        const auto expectFresh = [&](const KScreenPtr& screen, const char* how) {
            SCOPED_TRACE(how);
            const auto fresh = FitResult::forProjectSizes(screen, *f.store);
            qsizetype over = 0;
            for (const auto& result : fresh)
                over += result.overflows() ? 1 : 0;
            const PickerShown shown = shownBy(*picker);
            EXPECT_EQ(shown.header, over == 0 ? u"This project — fits every phone"_qs
                                              : u"This project — %1 phone%2 overflow"_qs.arg(over).arg(
                                                    over == 1 ? QString() : u"s"_qs))
                << qPrintable(screen->name);
            EXPECT_EQ(shown.marked, over > 0) << qPrintable(screen->name);
        };
        KScreenPtr fitting;
        KScreenPtr overflowing;
        for (const auto& screen : project->screens) {
            f.store->setCurrentScreenID(screen->id);
            expectFresh(screen, "gone to");
            const bool over = std::ranges::any_of(FitResult::forProjectSizes(screen, *f.store),
                                                  [](const FitResult& r) { return r.overflows(); });
            KScreenPtr& kept = over ? overflowing : fitting;
            if (!kept) kept = screen;
        }
        // An undo takes the canvas back to the screen it undid, whichever the canvas showed.
        for (const auto& [from, to] : {std::pair{fitting, overflowing}, std::pair{overflowing, fitting}}) {
            if (!from || !to || from->scrollForm->fields.isEmpty()) continue;
            f.store->setCurrentScreenID(from->id);
            f.clock->advance(2000);
            ASSERT_TRUE(f.store->renameObject(from->scrollForm->fields.first(),
                                              from->scrollForm->fields.first()->name + u"X"_qs));
            f.store->setCurrentScreenID(to->id);
            expectFresh(to, "before the undo");
            f.store->undo();
            ASSERT_EQ(f.store->currentScreenID(), from->id);
            expectFresh(from, "after the undo");
        }
    }
}

} // namespace
} // namespace kv::test
