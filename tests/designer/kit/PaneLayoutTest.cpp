/*
 * Checks that pane sizes survive in settings and that drag handles turn pointer offsets into
 * proposed sizes. PaneLayout is tested against a temporary settings file, reopened for each look
 * at what was stored. ResizeHandle is driven by direct calls, without mouse events, and reads and
 * changes local variables through callbacks, which clamp with PaneLayout's ranges where a limit
 * matters.
 */
#include "designer/kit/PaneLayout.h"
#include "designer/kit/ResizeHandle.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Each call to make() opens a new QSettings on the same file, so a value read through it must have
// been stored, not just remembered by the layout. The folder goes away with this object, so it
// must outlive them.
struct Settings
{
    QTemporaryDir folder;
    std::shared_ptr<QSettings> make() const
    {
        return std::make_shared<QSettings>(folder.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    }
};

} // namespace

TEST(PaneLayoutTest, ReadsClampedSizesAndWritesNothingWhileReading)
{
    struct Case
    {
        // An empty QVariant means the key is never written, which is how a first start is set up.
        QVariant navigator, sidebar, bottom;
        double wantNavigator, wantSidebar, wantBottom;
    };
    // In the second row 100 is raised to 224, 900 is lowered to 520, and the text “tall” is no
    // number, so the height is the 220 used when nothing is stored.
    const Case cases[] = {
        {{}, {}, {}, 224, 304, 220},
        {100.0, 900.0, u"tall"_qs, 224, 520, 220},
        {900.0, 400.0, 300.0, 420, 400, 300},
        // The console may be lower than it starts, down to its title and question box.
        {{}, {}, 150.0, 224, 304, 150},
        {{}, {}, 40.0, 224, 304, 120},
    };
    for (const auto& c : cases) {
        Settings settings;
        {
            // The writer closes at the end of this block, before the layout reads.
            auto stored = settings.make();
            if (c.navigator.isValid()) stored->setValue(u"PaneLayout.navigator"_qs, c.navigator);
            if (c.sidebar.isValid()) stored->setValue(u"PaneLayout.sidebar"_qs, c.sidebar);
            if (c.bottom.isValid()) stored->setValue(u"PaneLayout.bottom"_qs, c.bottom);
        }
        PaneLayout layout(settings.make());
        EXPECT_EQ(layout.navigatorWidth(), c.wantNavigator);
        EXPECT_EQ(layout.sidebarWidth(), c.wantSidebar);
        EXPECT_EQ(layout.bottomHeight(), c.wantBottom);
        // An out-of-range value stays on disk until the size is next set.
        if (c.navigator.isValid())
            EXPECT_EQ(settings.make()->value(u"PaneLayout.navigator"_qs).toDouble(), c.navigator.toDouble());
        else
            EXPECT_FALSE(settings.make()->contains(u"PaneLayout.navigator"_qs));
    }
}

TEST(PaneLayoutTest, SettersWriteEveryTimeAndTellOnlyOfChanges)
{
    Settings settings;
    PaneLayout layout(settings.make());
    QSignalSpy changed(&layout, &PaneLayout::navigatorWidthChanged);
    // 224 is already the width, so no signal comes, yet the value is written.
    layout.setNavigatorWidth(224);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(settings.make()->value(u"PaneLayout.navigator"_qs).toDouble(), 224);
    layout.setNavigatorWidth(300);
    EXPECT_EQ(changed.count(), 1);
    layout.setBottomHeight(600);
    EXPECT_EQ(settings.make()->value(u"PaneLayout.bottom"_qs).toDouble(), 600);
    // A window built afterwards starts from the stored sizes.
    PaneLayout later(settings.make());
    EXPECT_EQ(later.navigatorWidth(), 300);
    EXPECT_EQ(later.bottomHeight(), 600);
}

TEST(PaneLayoutTest, HandleProposesFromTheSizeAtTheDragStart)
{
    double width = 224;
    QList<double> proposals;
    // Records the raw proposal before clamping, so the list shows what the handle asked for and
    // width shows what was accepted.
    auto clampInto = [&](double proposed) {
        proposals << proposed;
        width = PaneLayout::navigatorRange.clamped(proposed);
    };
    ResizeHandle navigator(
        ResizeHandle::Axis::vertical, [&] { return width; }, false, clampInto, [&] { width = 224; });
    // The proposals are 224 - 50 = 174, 224 - 30 = 194 and 224 + 20 = 244.
    navigator.dragChanged(-50);
    navigator.dragChanged(-30);
    navigator.dragChanged(20);
    EXPECT_EQ(proposals, (QList<double>{174, 194, 244}));
    EXPECT_EQ(width, 244);
    navigator.dragEnded();
    EXPECT_FALSE(navigator.isDragging());

    // Inverted handles grow the other way: the sidebar to the left, the bottom panel upwards.
    double sidebar = 304;
    ResizeHandle side(
        ResizeHandle::Axis::vertical, [&] { return sidebar; }, true,
        [&](double proposed) { sidebar = PaneLayout::sidebarRange.clamped(proposed); }, {});
    // Inverted, 40 proposes 304 - 40 = 264, which is clamped back to 304, while -40 proposes 344.
    side.dragChanged(40);
    EXPECT_EQ(sidebar, 304);
    side.dragChanged(-40);
    EXPECT_EQ(sidebar, 344);
    double bottom = 220;
    ResizeHandle under(
        ResizeHandle::Axis::horizontal, [&] { return bottom; }, true,
        [&](double proposed) { bottom = proposed; }, {});
    under.dragChanged(-100);
    EXPECT_EQ(bottom, 320);

    // Runs the handle's last callback, which takes width from 244 back to 224.
    navigator.reset();
    EXPECT_EQ(width, 224);
    EXPECT_EQ(navigator.toolTip(), u"Drag to resize · double-click to reset"_qs);
}
