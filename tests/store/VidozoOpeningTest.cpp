/*
 * Opens the Vidozo example through the store and follows the request from question to outcome. The
 * progress text doubles as the sign that a build runs: while it is set, a further request is
 * dropped, and without it progress reports are ignored. A build finishes later than the call that
 * starts it, so the tests spin until the callback has been heard before they look at the project,
 * the log or the status message.
 */
#include "store/StoreSupport.h"
#include "support/StoreMarks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace kv;
using namespace kv::test;

TEST(VidozoOpeningTest, DecliningTheQuestionLeavesEverything)
{
    StoreFixture f;
    auto& store = *f.store;
    kv::test::markChanged(store);
    f.prompter->answers = {2}; // Cancel
    // Empty until the callback runs, which tells an answer of false apart from no answer at all.
    std::optional<bool> heard;
    store.openVidozo(true, true, [&](bool opened) { heard = opened; });
    EXPECT_EQ(heard, false);
    ASSERT_EQ(f.prompter->asked.size(), 1);
    EXPECT_TRUE(f.prompter->asked.first().informativeText.startsWith(u"Opening Vidozo will discard"_qs));
    EXPECT_EQ(store.vidozoProgress(), std::nullopt);
    EXPECT_TRUE(store.hasUnsavedChanges());
}

TEST(VidozoOpeningTest, ARequestWhileOneRunsIsIgnored)
{
    StoreFixture f;
    auto& store = *f.store;
    // Setting the text is enough to stand for a running build. The second request then gets no
    // callback, no log entry and no folder on disk.
    store.setVidozoProgress(u"Customers — 12 %"_qs);
    const auto entries = logMessages(store);
    bool heard = false;
    store.openVidozo(true, false, [&](bool) { heard = true; });
    EXPECT_FALSE(heard);
    EXPECT_EQ(logMessages(store), entries);
    EXPECT_EQ(store.vidozoProgress(), u"Customers — 12 %"_qs);
    EXPECT_FALSE(QDir(f.path(u"Samples/Vidozo.kelvaster"_qs)).exists());
}

TEST(VidozoOpeningTest, ProgressIsShownAsWholePercentagesOnlyWhileABuildRuns)
{
    StoreFixture f;
    auto& store = *f.store;
    ProjectStore::vidozoProgressReport(&store, u"Invoices"_qs, 0.479);
    // Gives a report that is handed on later the time to arrive; checked at once, the progress
    // would be empty either way.
    ASSERT_TRUE(settled());
    EXPECT_EQ(store.vidozoProgress(), std::nullopt) << "no build runs";
    store.setVidozoProgress(u"Building Vidozo…"_qs);
    ProjectStore::vidozoProgressReport(&store, u"Invoices"_qs, 0.479);
    // The share is cut to a whole percentage, so 0.479 reads 47 and not 48.
    EXPECT_TRUE(spinUntil([&] { return store.vidozoProgress() == u"Invoices — 47 %"_qs; }));
}

TEST(VidozoOpeningTest, TheBuiltExampleIsTakenInSaved)
{
    StoreFixture f;
    auto& store = *f.store;
    QStringList shown;
    // Records each change in order, with "-" for cleared progress, so that passing texts can be
    // checked after the build is over.
    QObject::connect(&store, &ProjectStore::vidozoProgressChanged,
                     [&] { shown.append(store.vidozoProgress().value_or(u"-"_qs)); });
    std::optional<bool> heard;
    store.openVidozo(true, false, [&](bool opened) { heard = opened; });
    // Set before openVidozo returns, so a second request straight afterwards already finds a build
    // running.
    EXPECT_EQ(store.vidozoProgress(), u"Building Vidozo…"_qs);
    EXPECT_EQ(logMessages(store).first(),
              u"Building Vidozo — this writes a few hundred megabytes the first time"_qs);
    ASSERT_TRUE(spinUntil([&] { return heard.has_value(); }));
    EXPECT_EQ(heard, true);

    EXPECT_EQ(store.vidozoProgress(), std::nullopt);
    EXPECT_EQ(shown.first(), u"Building Vidozo…"_qs);
    EXPECT_TRUE(shown.contains(u"Building the app — 0 %"_qs));
    EXPECT_TRUE(shown.contains(u"Done — 100 %"_qs));
    EXPECT_EQ(shown.last(), u"-"_qs);

    // Fetched after the callback, because opening the example gives the store another project than
    // the one it started with.
    const auto& project = *store.project();
    EXPECT_EQ(project.name, u"Vidozo"_qs);
    EXPECT_EQ(store.documentURL(), QDir(f.path(u"Samples"_qs)).filePath(u"Vidozo.kelvaster"_qs));
    EXPECT_EQ(store.currentScreenID(), project.startScreenID.value());
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(store.undoCount(), 0);
    // The log has its newest entry first: this line now stands where the building notice stood.
    EXPECT_EQ(logMessages(store).first(),
              u"Opened Vidozo — %1 screens, 29 tables, 10 areas"_qs.arg(project.screens.size()));
}

TEST(VidozoOpeningTest, AFailedBuildIsReported)
{
    StoreFixture f;
    auto& store = *f.store;
    // A plain file takes the name of the folder the example is written to, so the build cannot
    // create its folder and fails.
    QFile blocker(f.path(u"Samples"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString name = store.project()->name;
    std::optional<bool> heard;
    store.openVidozo(true, false, [&](bool opened) { heard = opened; });
    ASSERT_TRUE(spinUntil([&] { return heard.has_value(); }));
    // True even though the build failed: the callback gives false when the question is declined,
    // as in the first test, and a failure is told through the status message and the log.
    EXPECT_EQ(heard, true);
    EXPECT_EQ(store.vidozoProgress(), std::nullopt);
    ASSERT_TRUE(store.statusMessage());
    EXPECT_TRUE(store.statusMessage()->startsWith(u"Could not build Vidozo: "_qs));
    // The prefix "Could not build Vidozo: " is 24 characters long, so mid(24) leaves the bare
    // reason, which the log repeats behind its own shorter prefix.
    EXPECT_EQ(logMessages(store).first(), u"Vidozo: "_qs + store.statusMessage()->mid(24));
    EXPECT_EQ(store.project()->name, name);
}
