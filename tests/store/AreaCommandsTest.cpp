/*
 * Checks the store commands that add, move and remove areas and their tabs. Each test builds a
 * fresh store over two screens, runs commands and reads the result from the live project. The
 * choices depend on what is in use at that moment: a name, tint or screen is free as soon as
 * nothing holds it.
 */
#include "store/StoreSupport.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "support/QStringPrinting.h"
#include "support/StoreMarks.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

KelvasterProjectPtr areaCommandsProject()
{
    KelvasterProject::Parts parts;
    for (const auto& name : {u"Quotes"_qs, u"Orders"_qs})
        parts.screens << KScreen::make(name, name + u" title"_qs);
    return KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
}

} // namespace

TEST(AreaCommandsTest, NewAreasTakeTheFirstFreeNameAndTint)
{
    StoreFixture f(areaCommandsProject());
    auto& project = *f.store->project();
    QStringList names;
    QStringList tints;
    // Nine areas against eight preset tints: indexes 0 to 7 use them up, and index 8 wraps round
    // to the first.
    for (int i = 0; i < 9; ++i) {
        const auto area = f.store->addArea();
        names << area->name;
        tints << area->tint;
    }
    EXPECT_EQ(names.mid(0, 3), (QStringList{u"Area"_qs, u"Area2"_qs, u"Area3"_qs}));
    EXPECT_EQ(tints.mid(0, 2), (QStringList{u"3D8BFF"_qs, u"0EA5A4"_qs}));
    EXPECT_EQ(tints[8], u"3D8BFF"_qs) << "with every preset in use, the one at 8 mod 8";
    // Renaming the first area frees "Area", since "area" differs in case.
    project.areas[0]->name = u"area"_qs;
    EXPECT_EQ(f.store->addArea()->name, u"Area"_qs) << "names compare exactly";
}

TEST(AreaCommandsTest, RemovingAnAreaStripsItFromTheHubsAndMovingStaysInsideTheList)
{
    StoreFixture f(areaCommandsProject());
    auto& project = *f.store->project();
    const QUuid a = f.store->addArea()->id;
    const QUuid b = f.store->addArea()->id;
    // One area is listed twice, so removing it must strip both entries and leave only the other.
    auto grid = std::make_shared<KAreaGrid>(u"Hub"_qs, QList<QUuid>{b, a, b});
    project.screens[1]->scrollForm->append(grid);
    kv::test::markChanged(*f.store, *grid);

    // Read after the grid is marked as changed, so only the two moves could alter it.
    const auto revision = f.store->revision();
    f.store->moveArea(0, -1);
    f.store->moveArea(1, 1);
    EXPECT_EQ(f.store->revision(), revision) << "nothing moves past either end";
    f.store->moveArea(1, -1);
    EXPECT_EQ(project.areas[0]->id, b);

    f.store->removeArea(b);
    ASSERT_EQ(project.areas.size(), 1);
    EXPECT_EQ(grid->areaIDs, QList<QUuid>{a});
}

TEST(AreaCommandsTest, NewTabsLinkTheScreensNoTabShowsYet)
{
    StoreFixture f(areaCommandsProject());
    auto& project = *f.store->project();
    const auto area = f.store->addArea();
    // Two screens for three tabs, so the last tab finds none left and gets the plain caption and
    // no link.
    for (int i = 0; i < 3; ++i)
        f.store->addAreaTab(area->id);
    ASSERT_EQ(area->tabs.size(), 3);
    EXPECT_EQ(area->tabs[0].caption, u"Quotes title"_qs);
    EXPECT_EQ(area->tabs[0].screenID, project.screens[0]->id);
    EXPECT_EQ(area->tabs[1].screenID, project.screens[1]->id);
    EXPECT_EQ(area->tabs[2].caption, u"Tab"_qs);
    EXPECT_EQ(area->tabs[2].icon, u"square"_qs);
    EXPECT_FALSE(area->tabs[2].screenID.has_value());

    f.store->removeAreaTab(area->id, 0);
    // An index past the end changes nothing; two tabs remain.
    f.store->removeAreaTab(area->id, 7);
    ASSERT_EQ(area->tabs.size(), 2);
    f.store->addAreaTab(area->id);
    EXPECT_EQ(area->tabs[2].screenID, project.screens[0]->id) << "the screen freed by the removed tab";
}
