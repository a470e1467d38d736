/*
 * Tests that the symbol catalogue keeps its groups, names and search rules, and that the browser
 * and the field let a person pick from it. Neither widget is handed a name to keep: each reads it
 * through one callback and writes it through another, so the tests hold a local string and look at
 * it after a pick. The field opens a browser of its own, which a pick closes again.
 */
#include "designer/kit/SymbolBrowser.h"
#include "designer/kit/SymbolLibrary.h"

#include "designer/kit/ChromeButton.h"
#include "support/QStringPrinting.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace kv {
namespace {

QStringList symbolGroupNames(const QList<SymbolLibrary::Group>& groups)
{
    QStringList names;
    for (const auto& group : groups) names.append(group.name);
    return names;
}

TEST(SymbolLibrary, HoldsNinetyEightNamesInSevenGroups)
{
    const QStringList seven{u"Common"_qs, u"Navigation"_qs, u"People"_qs, u"Content"_qs,
                            u"Data"_qs,   u"Status"_qs,     u"Commerce"_qs};
    EXPECT_EQ(symbolGroupNames(SymbolLibrary::groups()), seven);
    EXPECT_EQ(SymbolLibrary::allSymbols().size(), 98);
    QStringList once = SymbolLibrary::allSymbols();
    // removeDuplicates changes the list it is called on and returns how many entries it dropped,
    // hence the copy; 0 means that no name stands in two groups.
    EXPECT_EQ(once.removeDuplicates(), 0);
    // Spaces and tabs alone count as no search: the seven groups come back under their own names,
    // not as one group of results.
    EXPECT_EQ(symbolGroupNames(SymbolLibrary::matching(u" \t "_qs)), seven);
}

TEST(SymbolLibrary, SearchFindsNamesInLibraryOrder)
{
    struct Case
    {
        QString text;
        QStringList found;
    };
    // Spaces around the text and its case do not matter, and it may stand anywhere in a name:
    // "box" finds archivebox as well as truck.box.
    const Case cases[] = {
        {u"  ARROW "_qs,
         {u"square.and.arrow.up"_qs, u"square.and.arrow.down"_qs, u"arrow.clockwise"_qs, u"arrow.left"_qs,
          u"arrow.right"_qs, u"arrow.up"_qs, u"arrow.down"_qs, u"arrow.uturn.backward"_qs}},
        {u"circle"_qs,
         {u"info.circle"_qs, u"questionmark.circle"_qs, u"person.crop.circle"_qs, u"play.circle"_qs,
          u"checkmark.circle"_qs, u"xmark.circle"_qs}},
        {u"box"_qs, {u"archivebox"_qs, u"shippingbox"_qs, u"truck.box"_qs}},
    };
    for (const auto& c : cases) {
        const auto groups = SymbolLibrary::matching(c.text);
        ASSERT_EQ(groups.size(), 1) << c.text.toStdString();
        EXPECT_EQ(groups.first().name, u"Results"_qs);
        EXPECT_EQ(groups.first().symbols, c.found) << c.text.toStdString();
    }
    // Three ways to find nothing: a space inside the text does not stand for a dot, a newline at
    // the end is not trimmed as a space is, and a group's own name is not searched.
    for (const auto& none : {u"arrow up"_qs, u"arrow\n"_qs, u"Data"_qs})
        EXPECT_TRUE(SymbolLibrary::matching(none).isEmpty()) << none.toStdString();
}

TEST(SymbolBrowser, PickingACellStoresTheNameAndCloses)
{
    QString name = u"star"_qs;
    int closed = 0;
    // The closing callback only counts, so the browser lives on here and can be searched again
    // after the pick.
    SymbolBrowser browser([&] { return name; }, [&](const QString& picked) { name = picked; }, [&] { ++closed; });
    browser.show();
    EXPECT_EQ(browser.size(), QSize(300, 320));
    EXPECT_EQ(browser.groupTitles().size(), 7);
    ASSERT_NE(browser.cell(u"star"_qs), nullptr);
    EXPECT_TRUE(browser.cell(u"star"_qs)->isSelectedSymbol());
    EXPECT_FALSE(browser.cell(u"heart"_qs)->isSelectedSymbol());

    QTest::keyClicks(browser.searchField(), u"heart"_qs);
    EXPECT_EQ(browser.groupTitles(), QStringList{u"Results"_qs});
    auto* heart = browser.cell(u"heart.fill"_qs);
    ASSERT_NE(heart, nullptr);
    QTest::mouseClick(heart, Qt::LeftButton);
    EXPECT_EQ(name, u"heart.fill"_qs);
    EXPECT_EQ(closed, 1);

    browser.searchField()->setText(u" zzz "_qs);
    EXPECT_TRUE(browser.cells().isEmpty());
    // The message quotes the text as it was typed, with its spaces.
    EXPECT_EQ(browser.emptyMessage(), u"No symbols match “ zzz ”"_qs);
}

TEST(SymbolField, ShowsTheNameOpensTheBrowserAndClears)
{
    QString name;
    SymbolField field([&] { return name; }, [&](const QString& picked) { name = picked; }, true);
    // isVisible is false for any widget whose window is not shown, so without this the checks that
    // the x button is hidden would prove nothing.
    field.show();
    QApplication::setActiveWindow(&field);
    EXPECT_EQ(field.shownSymbol(), u"questionmark"_qs);
    EXPECT_EQ(field.shownName(), u"Choose…"_qs);
    EXPECT_FALSE(field.clearButton()->isVisible());

    QTest::mouseClick(field.chip(), Qt::LeftButton);
    ASSERT_TRUE(field.isBrowsing());
    auto* cart = field.browser()->cell(u"cart"_qs);
    ASSERT_NE(cart, nullptr);
    QTest::mouseClick(cart, Qt::LeftButton);
    EXPECT_EQ(name, u"cart"_qs);
    EXPECT_FALSE(field.isBrowsing());
    EXPECT_EQ(field.shownName(), u"cart"_qs);
    EXPECT_TRUE(field.clearButton()->isVisible());
    QTest::mouseClick(field.clearButton(), Qt::LeftButton);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_FALSE(field.clearButton()->isVisible());

    // Without leave to empty it there is never an x button.
    QString fixed = u"  "_qs;
    // Two spaces are a name like any other, shown as they are and not as "Choose…", so it is the
    // last argument that keeps the button away here, not an empty name.
    SymbolField strict([&] { return fixed; }, [&](const QString& picked) { fixed = picked; }, false);
    strict.show();
    EXPECT_EQ(strict.shownName(), u"  "_qs);
    EXPECT_FALSE(strict.clearButton()->isVisible());
}

} // namespace
} // namespace kv
