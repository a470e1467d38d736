/*
 * Checks the small calculations that board controls make before anything is drawn: rows of tiles,
 * colour scales, model parts, map pins, document kinds and the filtering of areas and preferences.
 * Each test builds a control directly, sets the fields in question and compares a plain return
 * value, so no screen or project is involved. Most rules are laid out as tables whose rows hold
 * the ordinary case beside its edges. Filters return their results in the order of the project's
 * own list, not in the order chosen in the control.
 */
#include "core/models/objects/KApp.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/AppPreference.h"
#include "core/models/rich/ModelViewRequest.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kv;

namespace {

TEST(KPhotoGrid, TileRowsNeverDivideByLessThanOneColumn)
{
    struct Case
    {
        qint64 columns, tiles, shownColumns, rows;
    };
    // Rows are rounded up: 7 tiles in 3 columns need 3 rows, 6 tiles need 2. Column counts of zero
    // or less are treated as one, down to the smallest number the type can hold, so the division
    // stays defined. A negative tile count gives no rows.
    const Case cases[] = {
        {3, 7, 3, 3},  {3, 6, 3, 2},  {3, 0, 3, 0},
        {0, 5, 1, 5},  {-2, 5, 1, 5}, {std::numeric_limits<qint64>::min(), 2, 1, 2},
        {4, -1, 4, 0},
    };
    for (const Case& c : cases) {
        KPhotoGrid grid(u"G"_qs, std::nullopt, {}, {}, c.columns);
        EXPECT_EQ(grid.shownColumns(), c.shownColumns) << c.columns;
        EXPECT_EQ(grid.tileRows(c.tiles), c.rows) << c.columns << " " << c.tiles;
    }
}

TEST(KGantt, ColumnsCopyTheEightNames)
{
    // The first three names have defaults and the others start empty. The dependency column comes
    // sixth and the locked column eighth; every place takes a text, so the compiler would not
    // notice two of them swapped.
    KGantt gantt(u"Plan"_qs);
    gantt.afterColumn = u"Depends on"_qs;
    gantt.lockedColumn = u"Fixed"_qs;
    EXPECT_EQ(gantt.columns(), (GanttColumns{u"Title"_qs, u"Start"_qs, u"End"_qs, u""_qs, u""_qs,
                                             u"Depends on"_qs, u""_qs, u"Fixed"_qs}));
}

TEST(ColourScale, NeedsBothColoursAndBlanksCount)
{
    // The test is for emptiness, not for a valid colour: one colour alone gives no scale, while a
    // single blank passes as a colour.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"", "", false},       {"00FF00", "", false}, {"", "FF0000", false}, {"00FF00", "FF0000", true},
        {" ", "FF0000", true},
    };
    for (const auto& [low, high, expected] : cases) {
        KCanvas canvas(u"C"_qs);
        canvas.scaleLow = QString::fromUtf8(low);
        canvas.scaleHigh = QString::fromUtf8(high);
        EXPECT_EQ(canvas.hasScale(), expected) << low << "|" << high;
        // The same pair goes to a model, because both controls have to agree on when a scale
        // exists.
        KModel model(u"M"_qs);
        model.scaleLow = canvas.scaleLow;
        model.scaleHigh = canvas.scaleHigh;
        EXPECT_EQ(model.hasScale(), expected) << low << "|" << high;
    }
}

TEST(KModel, FilePartsStandInTheMiddleOfTheStage)
{
    struct Case
    {
        const char* name;
        // A bound table rules out the file part even when its name is empty; what counts is that
        // the optional holds something.
        std::optional<QString> boundTable;
        QString file;
        QString caption;
        // The name the single part should carry, or nothing when no part is expected. A caption
        // takes precedence over the control's name.
        std::optional<QString> partName;
    };
    const Case cases[] = {
        {"bound", u"Parts"_qs, u"engine.stl"_qs, {}, std::nullopt},
        {"bound to an empty name", u""_qs, u"engine.stl"_qs, {}, std::nullopt},
        {"no file", std::nullopt, {}, {}, std::nullopt},
        {"control name", std::nullopt, u"engine.stl"_qs, {}, u"Stage"_qs},
        {"caption", std::nullopt, u"engine.stl"_qs, u"Engine"_qs, u"Engine"_qs},
    };
    for (const Case& c : cases) {
        KModel model(u"Stage"_qs, c.boundTable, c.file);
        model.caption = c.caption;
        const QList<ModelPart> parts = model.fileParts();
        // Has to stop the test on a mismatch, since first() must not be called on an empty list.
        ASSERT_EQ(parts.size(), c.partName ? 1 : 0) << c.name;
        if (!c.partName) continue;
        const ModelPart& part = parts.first();
        EXPECT_EQ(part.index, 0);
        EXPECT_EQ(part.name, *c.partName) << c.name;
        EXPECT_EQ(part.file, c.file);
        // Compares position and size in one step: 500 on each axis and 700 in each direction. The
        // decimal literals make both arrays hold doubles, without which their types would differ.
        EXPECT_EQ((std::array{part.x, part.y, part.z, part.w, part.h, part.d}),
                  (std::array{500.0, 500.0, 500.0, 700.0, 700.0, 700.0}));
    }
}

TEST(KModel, ScaledPartsNeedBothColours)
{
    // The values 0 and 10 are the ends of the range, so they should receive the pure low and high
    // colours with no mixing to calculate.
    ModelPart low;
    low.value = 0;
    ModelPart high;
    high.index = 1;
    high.value = 10;
    const QList<ModelPart> parts{low, high};

    KModel model(u"M"_qs);
    model.scaleHigh = u"FF0000"_qs;
    // With only the high colour set, the parts come back exactly as they went in.
    EXPECT_EQ(model.scaledParts(parts), parts);
    model.scaleLow = u"0000FF"_qs;
    const QList<ModelPart> shaded = model.scaledParts(parts);
    ASSERT_EQ(shaded.size(), 2);
    EXPECT_EQ(shaded[0].color, u"0000FF"_qs);
    EXPECT_EQ(shaded[1].color, u"FF0000"_qs);
}

TEST(ModelView, RawTextsAndPhrases)
{
    const std::tuple<ModelView, const char*, const char*> cases[] = {
        {ModelView::iso, "iso", "Iso"},
        {ModelView::top, "top", "From above"},
        {ModelView::front, "front", "From the front"},
        {ModelView::side, "side", "From the side"},
        {ModelView::selection, "selection", "On the selected part"},
    };
    for (const auto& [view, raw, words] : cases) {
        EXPECT_EQ(rawText(view), QString::fromUtf8(raw));
        EXPECT_EQ(phrase(view), QString::fromUtf8(words));
    }
    // Raw texts are matched with their capitals, so "Top" is not "top".
    EXPECT_FALSE(enumFromRaw<ModelView>(u"Top").has_value());
    // The second member takes part in equality, so asking for the same view again can be told
    // apart from the earlier request.
    EXPECT_NE((ModelViewRequest{ModelView::top, 1}), (ModelViewRequest{ModelView::top, 2}));
}

TEST(KMap, OwnPinsReadTheFixedCellLayout)
{
    KMap map(u"Map"_qs);
    // Cells are read by position: name, second text, latitude, longitude, address, colour. Missing
    // cells count as empty and cells beyond the sixth are ignored. A decimal comma and surrounding
    // blanks are accepted, so "48,137" and " 11.575 " become 48.137 and 11.575. The pair 0 and 0
    // gives no coordinate, just like a row that has none.
    map.pins = {
        {u"Home"_qs, u"Flat"_qs},
        {u"Office"_qs, u""_qs, u"48,137"_qs, u" 11.575 "_qs, u"Marienplatz 1"_qs, u"FF0000"_qs, u"extra"_qs},
        {u"Null Island"_qs, u""_qs, u"0"_qs, u"0"_qs},
    };
    // The leading number is the pin's row. A pin without a coordinate is kept in the list, not
    // dropped.
    const QList<MapPin> expected = {
        {0, std::nullopt, u""_qs, u"Home"_qs, u"Flat"_qs, u""_qs},
        {1, MapCoordinate{48.137, 11.575}, u"Marienplatz 1"_qs, u"Office"_qs, u""_qs, u"FF0000"_qs},
        {2, std::nullopt, u""_qs, u"Null Island"_qs, u""_qs, u""_qs},
    };
    EXPECT_EQ(map.ownPins(), expected);
    EXPECT_TRUE(KMap(u"Empty"_qs).ownPins().isEmpty());
}

TEST(KDocument, KindForAddress)
{
    using K = KDocument::Kind;
    const std::pair<const char*, K> cases[] = {
        {"Manual.PDF", K::pdf},
        {"https://example.com/files/report.pdf?download=1", K::pdf},
        {"https://example.com/about", K::html},
        {"http://example.com/page.htm", K::html},
        {"README", K::unknown},
        {"", K::unknown},
        {"notes.md", K::markdown},
        {"Slides.key", K::office},
        {"data.csv", K::text},
        {"photo.HEIC", K::image},
        {"archive.zip", K::unknown},
        {"ftp://example.com/x", K::unknown},
        {"file:///dev/zero#.txt", K::unknown},
        {"https://example.com/guide.pdf#page=3", K::pdf},
        {"https://example.com/x?name=a.txt#b.md", K::html},
    };
    // Comparing the raw texts lets a failure print the words for both kinds.
    for (const auto& [address, kind] : cases)
        EXPECT_EQ(rawText(KDocument::kindForAddress(QString::fromUtf8(address))), rawText(kind)) << address;
}

// Web pages and Markdown link to pages beside them; those and plain text show as text on the board,
// the other kinds in their own viewers.
TEST(KDocument, PagesThatLinkAndPlainTextShowAsText)
{
    using K = KDocument::Kind;
    for (const K kind : {K::html, K::markdown}) {
        EXPECT_TRUE(KDocument::linksToPages(kind)) << rawText(kind).toStdString();
        EXPECT_TRUE(KDocument::showsAsText(kind)) << rawText(kind).toStdString();
    }
    EXPECT_FALSE(KDocument::linksToPages(K::text));
    EXPECT_TRUE(KDocument::showsAsText(K::text));
    for (const K kind : {K::pdf, K::image, K::office, K::unknown}) {
        EXPECT_FALSE(KDocument::linksToPages(kind)) << rawText(kind).toStdString();
        EXPECT_FALSE(KDocument::showsAsText(kind)) << rawText(kind).toStdString();
    }
}

std::shared_ptr<AppArea> area(const char* name)
{
    return std::make_shared<AppArea>(QUuid::createUuid(), QString::fromUtf8(name), QString(), u"square"_qs,
                                     u"0A6CFF"_qs, QList<AreaTab>{}, QString());
}

TEST(KAreaGrid, ShownAreasKeepTheProjectOrder)
{
    const QList<std::shared_ptr<AppArea>> areas{area("First"), area("Second"), area("Third")};
    const QUuid stranger = QUuid::createUuid();
    struct Case
    {
        const char* name;
        QList<QUuid> ids;
        // Shared pointers compare by address, so the very same area objects must come back, not
        // equal copies.
        QList<std::shared_ptr<AppArea>> shown;
    };
    // No ids means every area. Ids that match nothing are a different case and give an empty list,
    // without falling back to all. The order of the ids and repeats among them have no effect on
    // the result.
    const Case cases[] = {
        {"every area", {}, areas},
        {"third and first", {areas[2]->id, areas[0]->id}, {areas[0], areas[2]}},
        {"listed twice", {areas[1]->id, areas[1]->id}, {areas[1]}},
        {"unknown ids only", {stranger}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KAreaGrid(u"Hub"_qs, c.ids).shownAreas(areas), c.shown) << c.name;
}

AppPreference preference(const char* name, const char* group)
{
    AppPreference p;
    p.name = QString::fromUtf8(name);
    p.group = QString::fromUtf8(group);
    return p;
}

TEST(KSettingsList, SectionsShowTheListedGroupsExactly)
{
    const QList<AppPreference> preferences{preference("a", "General"), preference("b", "Sound"),
                                           preference("c", "General"), preference("d", "general")};
    // Flattens each section to a text such as "General:a,c", so that groups, members and their
    // order are compared at once and a failure is easy to read.
    const auto names = [](const QList<std::pair<QString, QList<AppPreference>>>& sections) {
        QStringList out;
        for (const auto& [group, members] : sections) {
            QStringList memberNames;
            for (const AppPreference& p : members)
                memberNames.append(p.name);
            out.append(group + u':' + memberNames.join(u','));
        }
        return out;
    };
    // An empty list of groups shows all of them. Listing Sound before General still gives General
    // first, because the preferences decide the order. Groups are matched exactly: "GENERAL" finds
    // neither "General" nor "general", and a group nobody uses adds no empty section.
    const std::pair<QStringList, QStringList> cases[] = {
        {{}, {u"General:a,c"_qs, u"Sound:b"_qs, u"general:d"_qs}},
        {{u"General"_qs}, {u"General:a,c"_qs}},
        {{u"Sound"_qs, u"General"_qs}, {u"General:a,c"_qs, u"Sound:b"_qs}},
        {{u"Display"_qs}, {}},
        {{u"GENERAL"_qs}, {}},
    };
    for (const auto& [groups, expected] : cases)
        EXPECT_EQ(names(KSettingsList(u"Settings"_qs, groups).sections(preferences)), expected)
            << groups.join(u',').toStdString();
}

TEST(KApp, FactNamesInDeclarationOrder)
{
    // The order is part of the check, because lists compare element by element.
    EXPECT_EQ(KApp::factNames(),
              (QStringList{u"Dark"_qs, u"Sideways"_qs, u"Online"_qs, u"Battery"_qs, u"Screen"_qs}));
    EXPECT_EQ(enumFromRaw<KApp::Fact>(u"Battery"), KApp::Fact::battery);
    EXPECT_FALSE(enumFromRaw<KApp::Fact>(u"battery").has_value());
    EXPECT_EQ(KApp(u"App"_qs).offeredTriggers().size(), 9);
}

} // namespace
