// File ▸ Rebuild Sample Project while the design plays: the preview plays the rebuilt sample from
// its start, with its tables, not what was left of the play before.

#include "app/AppWindowsFixture.h"
#include "app/MenuSupport.h"

#include "core/models/objects/KChart.h"
#include "core/models/project/ProjectWalk.h"
#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/ControlValues.h"
#include "designer/canvas/PhoneStage.h"
#include "preview/PreviewRuntime.h"
#include "support/Eventually.h"
#include "support/QStringPrinting.h"

#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

using namespace kv;

namespace {

QStringList shownTexts(PhoneStage& stage)
{
    // Refreshed first, so that the texts belong to the state of the play at this moment.
    stage.refresh();
    QStringList texts;
    for (const auto& text : stage.paintedTexts())
        texts << text.text;
    return texts;
}

} // namespace

TEST(SampleRebuild, RebuildingWhilePlayingPlaysTheRebuiltSampleFromItsStart)
{
    test::AppWindowsFixture f;
    ProjectWindow* window = f.openEmptyProject(u"Club"_qs);
    ASSERT_TRUE(window);
    ProjectStore& store = window->store();
    QAction* rebuild = test::menuAction(window, u"Re&build Sample Project"_qs);
    ASSERT_TRUE(rebuild);
    // The answers go to the seams made last, which belong to the window just opened. There are two
    // because the rebuild is triggered twice.
    f.seams.last()->prompter->answers = {1, 1}; // "Discard", whenever asked
    rebuild->trigger();
    test::AppWindowsFixture::settle();
    ASSERT_GT(store.project()->screens.size(), 1);
    // Kept for comparison: after the second rebuild the store must hold a different project.
    const auto sample = store.project();

    bool playing = false;
    // The switch finishes later, so the runtime is fetched only once the continuation has run.
    auto switching = store.switchMode(DesignerMode::preview).then([&] { playing = true; });
    ASSERT_TRUE(test::eventually([&] { return playing; }));
    PhoneStage* stage = window->findChild<PhoneStage*>();
    ASSERT_TRUE(stage);
    const auto runtime = store.playRuntime();
    ASSERT_TRUE(runtime);

    window->resize(1400, 1000);
    window->show();
    test::AppWindowsFixture::settle();

    // On to another screen: the played app has one to go back to.
    std::optional<CanvasHit> button;
    ASSERT_TRUE(test::eventually([&] {
        stage->refresh();
        // The loop does not stop at a match, so the last button among the hits is the one clicked.
        // The hit is copied because the stage is refreshed again later.
        for (const auto& hit : stage->hits())
            if (hit.object && hit.object->kind() == ObjectKind::button) button = hit;
        return button.has_value();
    }));
    stage->clickAt(button->rect.center());
    ASSERT_TRUE(test::eventually([&] { return runtime->navigationStack().size() == 2; }));
    // The back button, which names the screen it goes back to.
    const auto backShown = [&] {
        stage->refresh();
        return std::ranges::any_of(stage->hits(), [](const CanvasHit& hit) { return hit.action == CanvasHit::Action::back; });
    };
    // Seeing the back button here gives its absence after the rebuild a meaning.
    ASSERT_TRUE(test::eventually(backShown)) << shownTexts(*stage).join(u" | "_qs).toStdString();

    rebuild->trigger();
    // The runtime fetched before the rebuild is kept and takes over the new project, so the wait
    // is for both to hold the same one.
    ASSERT_TRUE(test::eventually([&] { return runtime->project() == store.project(); }));
    test::AppWindowsFixture::settle();
    ASSERT_NE(store.project(), sample);
    const QUuid start = *store.project()->startScreenID;
    // The stack held two screens before; a single entry, the new project's start screen, shows
    // that the old navigation was dropped.
    EXPECT_EQ(runtime->navigationStack(), QList<QUuid>{start});
    EXPECT_EQ(store.mode(), DesignerMode::preview);
    const QStringList shown = shownTexts(*stage);
    EXPECT_FALSE(backShown()) << shown.join(u" | "_qs).toStdString();
    EXPECT_FALSE(shown.contains(u"No rows yet"_qs)) << shown.join(u" | "_qs).toStdString();

    qsizetype charts = 0;
    for (const auto& screen : store.project()->screens)
        for (const auto& object : screen->allObjects())
            if (const auto* chart = dynamic_cast<const KChart*>(object.get())) {
                ++charts;
                // Points are worked out for the chart's own screen at the store's current
                // revision, so they reflect the rebuilt data.
                const CanvasContext context{&store, screen, store.revision()};
                EXPECT_FALSE(ControlValues::chartPoints(*chart, context).isEmpty()) << chart->name.toStdString();
            }
    // Without this count, a sample with no charts would pass the loop unchecked.
    EXPECT_EQ(charts, 2);
}
