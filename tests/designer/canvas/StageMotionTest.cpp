// What moves over the phone: another screen or the other mode fades the content across, a modal
// screen rises and sinks, and an area grows out of the card it was entered from; each ends on the
// picture the still phone draws.

#include "designer/canvas/CanvasSupport.h"

#include "core/models/objects/KScreen.h"
#include "core/models/project/AppArea.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneStage.h"
#include "designer/canvas/StageMotion.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Each picture is compared with one drawn with true as the second argument, which serves as the
// reference: equal before any change and after the animation ends, different while the fade is
// under way.
TEST(StageMotion, AnotherScreenOrModeFadesTheContentInAndEndsOnTheStillPicture)
{
    CanvasFixture f;
    f.add(ObjectKind::label);
    auto second = KScreen::make(u"Invoices"_qs, u"Invoices"_qs);
    f.project->screens.append(second);
    PhoneStage stage(*f.store);
    stage.resize(520, 1000);
    Moving moving;
    const StageMotion& motion = stage.motion();
    StartedAnimations started({motion.fade(), motion.modalSlide(), motion.dive()});
    const QImage first = wholePicture(stage);
    EXPECT_TRUE(first == wholePicture(stage, true));
    EXPECT_TRUE(started.started.isEmpty());
    // The cases run in this order on one stage. The second case starts on the screen the first one
    // left, so only the mode differs there.
    const QList<std::pair<const char*, std::function<void()>>> changes = {
        {"another screen", [&] { f.store->setCurrentScreenID(second->id); }},
        {"the other mode, same screen", [&] { f.store->setMode(DesignerMode::preview); }},
    };
    QImage before = first;
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        started.started.clear();
        change();
        // The fade starts from the old content, which still covers the glass.
        const QImage starting = wholePicture(stage);
        // The list must match exactly: one start of the fade, and none of the modal slide or the
        // dive, which are recorded too.
        EXPECT_EQ(started.started, QList<QAbstractAnimation*>{motion.fade()});
        EXPECT_FALSE(starting == wholePicture(stage, true));
        // Ending the animation by hand keeps the comparison below independent of how much time has
        // passed.
        stage.finishAnimations();
        EXPECT_FALSE(stage.isAnimating());
        before = wholePicture(stage);
        EXPECT_TRUE(before == wholePicture(stage, true));
    }
}

TEST(StageMotion, AModalRisesAndSinksAndAnAreaGrowsOutOfItsCardEndingOnTheStillPicture)
{
    Played p;
    auto sheet = KScreen::make(u"Sheet"_qs, u"Sheet"_qs);
    auto invoices = KScreen::make(u"Invoices"_qs, u"Invoices"_qs);
    p.f.project->screens.append(sheet);
    p.f.project->screens.append(invoices);
    AreaTab tab = AreaTab::fresh();
    // The area's only tab leads to Invoices, so tapping the card has a screen to open.
    tab.screenID = invoices->id;
    auto area = std::make_shared<AppArea>(QUuid::createUuid(), u"Sales"_qs, QString(), u"cart"_qs,
                                          u"FF9500"_qs, QList<AreaTab>{tab}, QString());
    p.f.project->areas = {area};
    auto grid = p.f.add(ObjectKind::areaGrid);
    p.start();
    Moving moving;
    const StageMotion& motion = p.stage().motion();
    StartedAnimations started({motion.modalSlide(), motion.dive()});
    p.stage().refresh();

    // No event loop runs between the two calls, so the sheet is sent down right after it was sent
    // up. Both directions use the same animation, which is why it is listed twice.
    p.f.runtime->setModalScreenID(sheet->id);
    p.f.runtime->setModalScreenID(std::nullopt);
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(started.started, (QList<QAbstractAnimation*>{motion.modalSlide(), motion.modalSlide()}));
    p.stage().finishAnimations();
    EXPECT_TRUE(wholePicture(p.stage()) == wholePicture(p.stage(), true));

    started.started.clear();
    p.tap(CanvasHit::Action::areaCard, grid, 0);
    // Entering the area may take turns of the event loop, so the test waits for the runtime to
    // name it before looking at the animations.
    ASSERT_TRUE(runUntil([&] { return p.f.runtime->currentAreaID() == area->id; }));
    EXPECT_EQ(started.started, QList<QAbstractAnimation*>{motion.dive()});
    p.stage().finishAnimations();
    EXPECT_FALSE(p.stage().isAnimating());
    EXPECT_TRUE(wholePicture(p.stage()) == wholePicture(p.stage(), true));
}

} // namespace
} // namespace kv::test
