// What the analysis of a project records for the generated code: the controls steps write to, and
// which optional parts the exported app needs.

#include "AnalysisSupport.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KSlider.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::analysistest;

namespace {

// Each test starts from the project returned here and edits its tables, variables, modules or app
// object in place. Edits have to come before a SwiftGenerator is constructed, since the tests read
// its results straight after construction.
KelvasterProjectPtr projectOf(const QList<KScreenPtr>& screens)
{
    KelvasterProject::Parts parts;
    parts.screens = screens;
    return KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, std::move(parts));
}

} // namespace

// The baseline for the other tests: with no screens, nothing is recorded and no optional part is
// needed. The project's own app object does not show up in objectsByID either.
TEST(SwiftAnalysis, EmptyProjectNeedsNothing)
{
    const auto empty = projectOf({});
    const SwiftGenerator analysis(*empty);
    EXPECT_TRUE(analysis.objectsByID.isEmpty());
    EXPECT_TRUE(analysis.writtenLabels.isEmpty());
    EXPECT_TRUE(analysis.photoImageViews.isEmpty());
    // The list is kept by hand, so a new flag is covered here only once it is added.
    for (const bool flag : {analysis.usesSystemAccess, analysis.usesFeedback, analysis.usesIntelligence,
                            analysis.usesCalc, analysis.usesPaper, analysis.usesSheets, analysis.usesProgress,
                            analysis.usesCloud, analysis.reachesTheClock, analysis.usesLocation,
                            analysis.usesReminders, analysis.usesNFC, analysis.usesAreas})
        EXPECT_FALSE(flag);
}

TEST(SwiftAnalysis, VerbsRecordTargetsAndFlags)
{
    const auto home = screen(u"Home"_qs);
    const auto slider = place<KSlider>(home, u"Amount"_qs);
    const auto photo = place<KImageView>(home, u"Photo"_qs);
    // An id that belongs to no object in the project. It still ends up in toggledEnabled, so the
    // analysis records targets without checking that they exist.
    const QUuid nowhere = QUuid::createUuid();
    handle(*home, ActionTrigger::tapped,
           {step(ActionVerb::setText, [&](ActionRule& s) { s.targetObjectID = slider->id; }),
            step(ActionVerb::lookupValue, [&](ActionRule& s) { s.targetObjectID = photo->id; }),
            step(ActionVerb::setEnabled, [&](ActionRule& s) { s.targetObjectID = nowhere; }),
            // Nested in an else-branch counts like a top-level step.
            step(ActionVerb::branch, [&](ActionRule& s) {
                // These two steps appear nowhere else in the handler, so toggledVisible and
                // usesNFC can be filled only by descending into the else-branch.
                s.elseSteps = {
                    step(ActionVerb::setVisible, [&](ActionRule& n) { n.targetObjectID = photo->id; }),
                    step(ActionVerb::readTag)};
            })});
    const auto shop = projectOf({home});
    const SwiftGenerator analysis(*shop);
    // The slider comes from setText and the photo from lookupValue. The targets of setEnabled and
    // setVisible go into their own sets, which is why nowhere is missing here.
    EXPECT_EQ(analysis.writtenLabels, (QSet<QUuid>{slider->id, photo->id}));
    // Both controls are written to, but only the one that is an image view is listed.
    EXPECT_EQ(analysis.photoImageViews, (QSet<QUuid>{photo->id}));
    EXPECT_EQ(analysis.toggledEnabled, (QSet<QUuid>{nowhere}));
    EXPECT_EQ(analysis.toggledVisible, (QSet<QUuid>{photo->id}));
    EXPECT_TRUE(analysis.usesCalc);
    EXPECT_TRUE(analysis.usesNFC);
    EXPECT_FALSE(analysis.usesLocation);
}

// Every row gets a project of its own with one screen and one step, so a flag that is set can come
// only from that step. The rows expecting false pin down steps that need a part only when a
// further field is filled in.
TEST(SwiftAnalysis, FlagsOfSingleSteps)
{
    struct Case
    {
        const char* what;
        ActionRulePtr rule;
        // A pointer to member lets each row choose which flag of the analysis to read.
        bool SwiftGenerator::*flag;
        bool expected;
    };
    const auto target = QUuid::createUuid();
    const Case cases[] = {
        {"Calculate without a target", step(ActionVerb::calculate), &SwiftGenerator::usesCalc, true},
        {"Make Document unnamed", step(ActionVerb::makeDocument), &SwiftGenerator::usesPaper, true},
        {"Make Document unnamed", step(ActionVerb::makeDocument), &SwiftGenerator::usesSheets, false},
        {"Put the time in", step(ActionVerb::putTheTimeIn), &SwiftGenerator::reachesTheClock, true},
        {"Use Location", step(ActionVerb::useLocation), &SwiftGenerator::usesLocation, true},
        {"Zoom Map", step(ActionVerb::zoomMap), &SwiftGenerator::usesLocation, true},
        {"Centre Map", step(ActionVerb::centerMap), &SwiftGenerator::usesLocation, true},
        {"Cancel Reminders", step(ActionVerb::cancelReminders), &SwiftGenerator::usesReminders, true},
        {"Speak", step(ActionVerb::speak), &SwiftGenerator::usesIntelligence, true},
        {"Play Sound", step(ActionVerb::playSound), &SwiftGenerator::usesFeedback, true},
        {"Load Calendar", step(ActionVerb::loadCalendar), &SwiftGenerator::usesSystemAccess, true},
        {"Explode without a value", step(ActionVerb::explodeModel), &SwiftGenerator::usesCalc, false},
        {"Explode with a value",
         step(ActionVerb::explodeModel,
              [&](ActionRule& s) {
                  // A default ValueRef is enough to need the calculation part; compared with the
                  // row above, its contents do not matter, and the target is an id no object has.
                  s.valueRef = ValueRef{};
                  s.targetObjectID = target;
              }),
         &SwiftGenerator::usesCalc, true},
    };
    for (const auto& c : cases) {
        const auto home = screen(u"Home"_qs);
        handle(*home, ActionTrigger::tapped, {c.rule});
        const auto shop = projectOf({home});
        EXPECT_EQ(SwiftGenerator(*shop).*c.flag, c.expected) << c.what;
    }
}

// The verbs of places are one list, read by the analysis and by the exporter's step writer: each of
// them carries the location board, and no other verb does.
TEST(SwiftAnalysis, EveryVerbOfPlacesAndOnlyThoseCarriesTheLocationBoard)
{
    using V = ActionVerb;
    // Keep this in the order of allCases: marked is collected in that order and QList equality
    // compares position by position, so a new verb of places has to be inserted at its matching
    // spot.
    const QList<V> places{V::useLocation, V::openDirections, V::centerMap,    V::distanceTo,
                          V::addPin,      V::removePins,     V::zoomMap,      V::searchPlaces,
                          V::followMe,    V::watchRadius,    V::lookUpPlace};
    QList<V> marked;
    for (const V verb : allCases<V>())
        if (reachesPlaces(verb)) marked << verb;
    EXPECT_EQ(marked, places);
    // Each verb stands alone in a step with no fields filled in, so the flag has to follow from
    // the verb itself. Comparing with contains fails both for a verb of places that is missed and
    // for another verb that sets the flag.
    for (const V verb : allCases<V>()) {
        const auto home = screen(u"Home"_qs);
        handle(*home, ActionTrigger::tapped, {step(verb)});
        const auto shop = projectOf({home});
        EXPECT_EQ(SwiftGenerator(*shop).usesLocation, places.contains(verb)) << rawText(verb).toStdString();
    }
}

// The same module goes into both projects and its step names no slider. The only difference is a
// screen holding one, so the need depends on the project as a whole and not on the step alone.
TEST(SwiftAnalysis, SaveRecordNeedsCalcOnlyBesideASlider)
{
    const auto first = screen(u"First"_qs);
    place<KSlider>(first, u"Amount"_qs);
    auto module = KelvaModule::make(u"Save"_qs);
    module->steps = {step(ActionVerb::saveRecord)};

    auto withScreens = projectOf({first});
    withScreens->modules = {module};
    EXPECT_TRUE(SwiftGenerator(*withScreens).usesCalc);

    auto without = projectOf({});
    without->modules = {module};
    EXPECT_FALSE(SwiftGenerator(*without).usesCalc);
}

// The app's own handlers are written like any screen's, so what their steps use is written too: a
// share of the app's Launched needs the feedback file as much as one of a button.
TEST(SwiftAnalysis, AppObjectStepsCountLikeAnyOthers)
{
    const auto shop = projectOf({screen(u"Home"_qs)});
    // Declaring a variable does not by itself need the calculation part, as the first usesCalc
    // check shows; the condition added below, which compares Total with 3, does.
    ProjectVariable total;
    total.name = u"Total"_qs;
    shop->variables = {total};
    handle(*shop->app, ActionTrigger::launched, {step(ActionVerb::share)});
    EXPECT_TRUE(SwiftGenerator(*shop).usesFeedback);
    EXPECT_FALSE(SwiftGenerator(*shop).usesCalc);
    handle(*shop->app, ActionTrigger::cameBack, {step(ActionVerb::showAlert, [](ActionRule& s) {
        s.condition = std::make_shared<ActionCondition>(std::nullopt, ActionCondition::Test::isGreater,
                                                        u"3"_qs, std::nullopt, u"Total"_qs);
    })});
    EXPECT_TRUE(SwiftGenerator(*shop).usesCalc);
}

// Each flag depends on two things. The first half of the test supplies one of them and expects
// false, the second adds the other and expects true.
TEST(SwiftAnalysis, SheetsCloudProgressAndAreasNeedTheirWholeCondition)
{
    const auto home = screen(u"Home"_qs);
    const auto list = place<KListBox>(home, u"Orders"_qs, u"Orders"_qs);
    handle(*home, ActionTrigger::tapped,
           {step(ActionVerb::makeDocument, [](ActionRule& s) { s.paperName = u"Invoice"_qs; }),
            step(ActionVerb::sortList, [&](ActionRule& s) { s.targetObjectID = list->id; })});
    const auto shop = projectOf({home});
    shop->schema.tables = {table(u"Orders"_qs, {u"Name"_qs}, TableSource::Kind::web),
                           table(u"Stock"_qs, {u"Item"_qs}, TableSource::Kind::cloud)};
    shop->areas = {AppArea::fresh(u"Sales"_qs, {})};

    SwiftGenerator analysis(*shop);
    EXPECT_TRUE(analysis.usesPaper);
    EXPECT_FALSE(analysis.usesSheets);   // no paper in the project
    EXPECT_FALSE(analysis.usesProgress); // a web table is not sorted on disk
    EXPECT_FALSE(analysis.usesCloud);    // iCloud is off
    EXPECT_FALSE(analysis.usesAreas);    // no area grid

    // The step asks for Invoice and this paper is called Other, yet usesSheets turns true: a paper
    // has to exist, but its name need not match.
    shop->papers = {std::make_shared<KelvasterPaper>(u"Other"_qs, u"Orders"_qs, PaperLook::modern)};
    // Index 0 is Orders, the table the sorted list was placed with. Moving it from web to file is
    // what makes the sort need progress.
    shop->schema.tables[0].source.kind = TableSource::Kind::file;
    shop->appSettings.cloud.isOn = true;
    // The project shares the screen pointer, so a grid placed on home after projectOf is still
    // seen by the next analysis.
    place<KAreaGrid>(home, u"Hub"_qs);
    // A new generator is built because the first one analysed the project before these edits.
    const SwiftGenerator second(*shop);
    EXPECT_TRUE(second.usesSheets);
    EXPECT_TRUE(second.usesProgress);
    EXPECT_TRUE(second.usesCloud);
    EXPECT_TRUE(second.usesAreas);
}

// Names that differ only in case lead to the same property name, so the second gets a number. Two
// tables of one name are not merged: the later one replaces the earlier.
TEST(SwiftAnalysis, ColumnsOfOneTableAreNumberedAndALaterTableWins)
{
    const auto shop = projectOf({});
    shop->schema.tables = {table(u"Stock"_qs, {u"Count"_qs, u"count"_qs}), table(u"Stock"_qs, {u"Name"_qs})};
    const SwiftGenerator analysis(*shop);
    // One entry means only Name from the second table is left; keeping the first table would give
    // 2 and merging both would give 3.
    EXPECT_EQ(analysis.columnProperties.value(u"Stock"_qs).size(), 1);
    shop->schema.tables.removeLast();
    const SwiftGenerator first(*shop);
    // Count comes first and keeps the plain countField; count would collide with it and becomes
    // countField2. The lookup itself tells the two spellings apart.
    EXPECT_EQ(first.columnProperty(u"Stock"_qs, u"Count"_qs), u"countField"_qs);
    EXPECT_EQ(first.columnProperty(u"Stock"_qs, u"count"_qs), u"countField2"_qs);
}

// A fill step names its screen in sourceObjectID. In a screen's handlers a step without one stands
// for the screen it sits on; a module has no such screen, so there the id is required.
TEST(SwiftAnalysis, FormFillSourceReadsScreensDeeplyAndModulesAtTheTop)
{
    const auto home = screen(u"Home"_qs);
    const auto detail = screen(u"Detail"_qs);
    const auto list = place<KListBox>(home, u"Orders"_qs, u"Orders"_qs);
    const auto fill = [&](std::optional<QUuid> screenID) {
        return step(ActionVerb::fillFormFromRow, [&](ActionRule& s) {
            s.targetObjectID = list->id;
            s.sourceObjectID = screenID;
        });
    };
    const auto shop = projectOf({home, detail});
    auto module = KelvaModule::make(u"Open"_qs);
    // A module step without a screen, and one nested in a branch, never count.
    module->steps = {fill(std::nullopt),
                     step(ActionVerb::branch, [&](ActionRule& s) { s.thenSteps = {fill(detail->id)}; })};
    shop->modules = {module};
    const SwiftGenerator moduleOnly(*shop);
    EXPECT_EQ(moduleOnly.formFillSource(*detail), std::nullopt);
    EXPECT_EQ(moduleOnly.formFillSource(*home), std::nullopt);

    // The same step that was ignored inside the branch counts once it stands at the top level of
    // the module.
    module->steps.append(fill(detail->id));
    EXPECT_EQ(SwiftGenerator(*shop).formFillSource(*detail), u"Orders"_qs);

    // Emptying the module leaves the handler below as the only possible source.
    module->steps.clear();
    // The handler belongs to the list rather than the screen, and the fill sits in an else-branch
    // without a screen id. It still counts for home, where the list was placed, and not for
    // detail.
    handle(*list, ActionTrigger::rowSelected,
           {step(ActionVerb::branch, [&](ActionRule& s) { s.elseSteps = {fill(std::nullopt)}; })});
    const SwiftGenerator fromHandler(*shop);
    EXPECT_EQ(fromHandler.formFillSource(*home), u"Orders"_qs);
    EXPECT_EQ(fromHandler.formFillSource(*detail), std::nullopt);
}

// The lower-case paper comes first, so a search that ignored case would return it instead of the
// second. A spelling that matches neither gives null rather than the nearest paper.
TEST(SwiftAnalysis, PaperNamedIsExact)
{
    const QList<KelvasterPaperPtr> papers = {
        std::make_shared<KelvasterPaper>(u"invoice"_qs, u"Orders"_qs, PaperLook::modern),
        std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Orders"_qs, PaperLook::classic)};
    EXPECT_EQ(KelvasterPaper::named(papers, u"Invoice"_qs), papers.at(1));
    EXPECT_EQ(KelvasterPaper::named(papers, u"INVOICE"_qs), nullptr);
}
