/*
 * Checks the sheet's text helpers, what clicking its cards does to the store and its callbacks,
 * and the ink a card's text is drawn in. Each widget test builds a ProjectStore on StoreSeams over
 * a temporary folder, gives the sheet that store, its callbacks and a ProjectSessions, then finds
 * a card by its title. A placeholder store takes the choice into itself. Any other store keeps its
 * project, and the choice leaves as a launch in the sessions or as a window identifier.
 */
#include "designer/NewProjectSheet.h"

#include "ShellDoubles.h"
#include "designer/Theme.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;

TEST(NewProjectSheetTest, ChosenNameTrimsBlanksAndFallsBack)
{
    // Trimming leaves nothing here, so the default name stands in.
    EXPECT_EQ(NewProjectSheet::chosenName(u"   "_qs), u"My App"_qs);
    // The tab goes like the spaces do, while the blank between the words stays.
    EXPECT_EQ(NewProjectSheet::chosenName(u"  Field Log\t"_qs), u"Field Log"_qs);
}

TEST(NewProjectSheetTest, RecentCardShortensOnlyALeadingHomeFolder)
{
    EXPECT_EQ(NewProjectSheet::recentTitle(u"/Users/designer/Documents/Orders.kelvaster"_qs), u"Orders"_qs);
    EXPECT_EQ(NewProjectSheet::recentDetail(u"/Users/designer/Documents/Orders.kelvaster"_qs,
                                            u"/Users/designer"_qs),
              u"What you had open last — ~/Documents"_qs);
    // The home folder's text further on is another path, and a longer name is another folder.
    EXPECT_EQ(
        NewProjectSheet::recentDetail(u"/backup/Users/designer/Orders.kelvaster"_qs, u"/Users/designer"_qs),
        u"What you had open last — /backup/Users/designer"_qs);
    EXPECT_EQ(NewProjectSheet::recentDetail(u"/Users/designer2/Orders.kelvaster"_qs, u"/Users/designer"_qs),
              u"What you had open last — /Users/designer2"_qs);
    // A file directly in the home folder leaves a bare tilde, with no slash after it.
    EXPECT_EQ(NewProjectSheet::recentDetail(u"/Users/designer/Orders.kelvaster"_qs, u"/Users/designer"_qs),
              u"What you had open last — ~"_qs);
}

TEST(NewProjectSheetTest, APlaceholderTakesTheChoiceItself)
{
    // Declared first so that it is destroyed last: the settings file of the seams lies in it.
    QTemporaryDir folder;
    test::StoreSeams seams(folder.path());
    ProjectStore store(seams.services());
    store.setIsPlaceholder(true);
    store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
    ProjectSessions sessions;
    QList<QUuid> opened;
    NewProjectSheet sheet(store, {[&](QUuid id) { opened << id; }, {}}, sessions);
    // Only the first title is compared, so cards further on can change without breaking this.
    EXPECT_EQ(sheet.cardTitles().mid(0, 1), QStringList{u"Open…"_qs}); // no recent project yet
    sheet.setName(u"  Field Log\t"_qs);
    sheet.card(u"Empty"_qs)->click();
    EXPECT_FALSE(store.isPlaceholder());
    EXPECT_EQ(store.activeSheet(), std::nullopt);
    EXPECT_EQ(store.project()->name, u"Field Log"_qs);
    // The identifier comes from the trimmed name: "Field Log" is put in lower case and loses its
    // blank, giving "fieldlog".
    EXPECT_EQ(store.project()->bundleIdentifier, u"com.example.fieldlog"_qs);
    EXPECT_EQ(store.log().entries().first().message, u"New project: Field Log — Empty"_qs);
    // No session was handed out, as the choice stayed in this window.
    EXPECT_TRUE(opened.isEmpty());
}

TEST(NewProjectSheetTest, ACancelledOpenPanelLeavesThePlaceholderOnTheSheet)
{
    QTemporaryDir folder;
    test::StoreSeams seams(folder.path());
    ProjectStore store(seams.services());
    store.setIsPlaceholder(true);
    ProjectSessions sessions;
    NewProjectSheet sheet(store, {}, sessions);
    // The picker has no scripted answer, so it returns nullopt, which stands for a cancelled
    // panel.
    sheet.card(u"Open…"_qs)->click();
    // Shows that the panel was really asked, so the unchanged state below is not that of a dead
    // card.
    EXPECT_EQ(seams.picker->asked, 1);
    EXPECT_TRUE(store.isPlaceholder());
    EXPECT_EQ(store.activeSheet(), ProjectStore::ActiveSheet::newProject);
}

TEST(NewProjectSheetTest, AWindowWithAProjectOpensANewWindowForEveryChoice)
{
    QTemporaryDir folder;
    test::StoreSeams seams(folder.path());
    ProjectStore store(seams.services());
    store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
    ProjectSessions sessions;
    QList<QUuid> opened;
    QStringList windows;
    NewProjectSheet sheet(store, {[&](QUuid id) { opened << id; }, [&](QString id) { windows << id; }},
                          sessions);
    const auto before = store.project();
    sheet.card(u"Tab App"_qs)->click();
    // Stops the test here on failure, since first() below needs an entry.
    ASSERT_EQ(opened.size(), 1);
    // No name was typed, so the launch carries the fallback "My App".
    EXPECT_EQ(
        sessions.pending().value(opened.first()),
        (ProjectSessions::Launch{ProjectSessions::Launch::Starter{ProjectStarter::tabApp, u"My App"_qs}}));
    EXPECT_EQ(store.project(), before);
    EXPECT_EQ(store.activeSheet(), std::nullopt);

    // The first choice cleared the sheet, so it is set again to see the second one clear it too.
    store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
    sheet.card(u"Design with AI"_qs)->click();
    EXPECT_EQ(windows, QStringList{u"ai-design"_qs});
    EXPECT_EQ(store.activeSheet(), std::nullopt);
}

TEST(NewProjectSheetTest, CardTextsAreDrawnInTheirOwnInk)
{
    QTemporaryDir folder;
    test::StoreSeams seams(folder.path());
    ProjectStore store(seams.services());
    ProjectSessions sessions;
    NewProjectSheet sheet(store, {[](QUuid) {}, {}}, sessions);
    sheet.show();
    auto* detail = sheet.card(u"Open…"_qs)->findChild<QLabel*>(u"detail"_qs);
    ASSERT_NE(detail, nullptr);
    // The darkest pixel of the detail is its text: tertiary ink, not the buttons' black.
    const QImage drawn = detail->grab().toImage();
    // One above the highest grey value, 255, so the first pixel is taken even if it is white.
    int darkest = 256;
    QColor ink;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (const QColor pixel = drawn.pixelColor(x, y); qGray(pixel.rgb()) < darkest) {
                darkest = qGray(pixel.rgb());
                ink = pixel;
            }
    // Smoothed edges blend towards the background, so the darkest pixel is the pure ink as long as
    // the text is darker than what lies behind it.
    EXPECT_EQ(Theme::hexText(ink), Theme::hexText(Theme::colour(Theme::Colour::inkTertiary, false)));
}
