/*
 * Checks which project's tables a data window shows as sessions open and close, and how its target
 * is saved and compared. The stores are owned by the test, and the sessions get only raw pointers
 * to them under random ids. The window is declared last, so it is destroyed before the stores and
 * sessions it works with.
 */
#include "DataFixtures.h"

#include "designer/data/DataWindow.h"
#include "designer/data/TableListColumn.h"
#include "designer/sessions/ProjectSessions.h"
#include "support/Eventually.h"
#include "support/StoreMarks.h"

#include <QLabel>
#include <QListView>

using namespace kv;
using namespace kv::test;

namespace {

// Gives the caller a store with no document folder, whose project has one table with a single
// "name" column and no file behind it.
std::unique_ptr<ProjectStore> shopStore(const QString& name, const QString& table)
{
    auto project = KelvasterProject::make(name, u"com.example.shop"_qs);
    project->schema.tables = {dataTable(table, {dataColumn(u"name"_qs)})};
    return std::make_unique<ProjectStore>(project, std::nullopt);
}

} // namespace

TEST(DataWindowTest, ShowsItsProjectWindowsTablesThenTheFrontsThenNoProject)
{
    ProjectSessions sessions;
    auto shop = shopStore(u"Shop"_qs, u"Contacts"_qs);
    auto club = shopStore(u"Club"_qs, u"Members"_qs);
    const QUuid shopID = QUuid::createUuid();
    const QUuid clubID = QUuid::createUuid();
    sessions.registerStore(shop.get(), shopID);
    sessions.registerStore(club.get(), clubID);
    // Club is in front while the window targets Shop, so the Shop title below shows that the
    // target wins over the front project.
    sessions.setFrontID(clubID);

    DataWindow window(DataWindow::Target{shopID}, sessions, std::make_shared<MemoryCredentialStore>());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), u"Data — Shop"_qs);
    ASSERT_NE(window.sheet(), nullptr);
    EXPECT_EQ(window.sheet()->selectedTable()->name, u"Contacts"_qs);
    EXPECT_FALSE(window.noProjectLabel()->isVisible());
    // The title follows the project's name.
    shop->project()->name = u"Shop & Co"_qs;
    // The name was written straight into the project, past the store, so the change has to be
    // announced before the title is read.
    kv::test::markChanged(*shop);
    EXPECT_EQ(window.windowTitle(), u"Data — Shop & Co"_qs);

    // Its project window closes: the front project's tables show.
    sessions.close(shopID);
    ASSERT_NE(window.sheet(), nullptr);
    EXPECT_EQ(&window.sheet()->store(), club.get());
    EXPECT_EQ(window.windowTitle(), u"Data — Club"_qs);
    // The front project's first table is chosen once the switch has settled.
    EXPECT_TRUE(test::eventuallyEq(
        [&] { return window.sheet()->selectedTable().value_or(DatabaseTable{}).name; }, u"Members"_qs));

    // Club was the last registered store, so there is nothing left to fall back on and the sheet
    // goes away.
    sessions.close(clubID);
    EXPECT_EQ(window.sheet(), nullptr);
    EXPECT_TRUE(window.noProjectLabel()->isVisible());
    EXPECT_EQ(window.noProjectLabel()->text(), u"No project is open."_qs);
    EXPECT_GE(window.minimumSizeHint().width(), 720);
}

TEST(DataWindowTest, TheTargetRoundTripsThroughJsonAndComparesBySession)
{
    const QUuid id = QUuid::createUuid();
    const DataWindow::Target target{id};
    const QJsonObject json = target.encode();
    EXPECT_EQ(json.keys(), QStringList{u"sessionID"_qs});
    EXPECT_EQ(DataWindow::Target::decode(json).value(), target);
    // A wrong key, text that is no UUID and a number must each decode to nothing, not to a target
    // with a null id.
    EXPECT_FALSE(DataWindow::Target::decode(QJsonObject{{u"session"_qs, id.toString()}}));
    EXPECT_FALSE(DataWindow::Target::decode(QJsonObject{{u"sessionID"_qs, u"not a uuid"_qs}}));
    EXPECT_FALSE(DataWindow::Target::decode(QJsonObject{{u"sessionID"_qs, 3}}));
    // Equal targets must hash alike, or hashed lookups would miss them.
    EXPECT_EQ(qHash(DataWindow::Target{id}), qHash(target));
    EXPECT_FALSE(DataWindow::Target{QUuid::createUuid()} == target);
}
