/*
 * Pins down what FlowGapFinder::gap answers for a step: the text of the first thing still missing,
 * or std::nullopt when nothing is. The first test runs a table of hand-built steps, which fixes
 * both the wording and the order in which gaps are looked for. The second walks the rows of
 * EnumTable<ActionVerb> and compares the verbs that lack a target with a list kept by hand. Both
 * build steps with gapStep and ask through GapFinderProject, which looks from the first of its two
 * screens.
 */
#include "core/authoring/FlowGapFinder.h"
#include "core/models/behaviour/ActionCondition.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/KelvasterProject.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kv;

namespace {

// Two screens; an app-wide variable Total and one of the second screen, Other.
struct GapFinderProject
{
    KelvasterProjectPtr project;
    KScreenPtr first;
    KScreenPtr second;

    GapFinderProject()
    {
        KelvasterProject::Parts parts;
        // The screens are made before the project because their ids are needed for the start
        // screen and, further down, for the scope of Other.
        first = KScreen::make(u"First"_qs, u"First"_qs);
        second = KScreen::make(u"Second"_qs, u"Second"_qs);
        parts.screens << first << second;
        parts.startScreenID = first->id;
        project = KelvasterProject::make(u"Gaps"_qs, u"com.example.gaps"_qs, parts);
        project->variables << ProjectVariable{.name = u"Total"_qs}
                           << ProjectVariable{.name = u"Other"_qs, .scope = ProjectVariable::Scope::screen(second->id)};
    }

    // The step is judged from the first screen, so Total is in sight and Other, which belongs to
    // the second, is not.
    std::optional<QString> gap(const ActionRule& step) const { return FlowGapFinder::gap(step, *project, first->id); }
};

// Makes a fresh step of the verb and lets fill change it afterwards, so what fill sets wins over
// what make put there. Without fill the step stays bare, which is how the cases with nothing
// chosen are built. The check is needed because calling an empty std::function throws.
ActionRulePtr gapStep(ActionVerb verb, const std::function<void(ActionRule&)>& fill = {})
{
    auto step = ActionRule::make(verb);
    if (fill) fill(*step);
    return step;
}

} // namespace

TEST(FlowGapFinder, ContainersAndVariablesTellTheirFirstGap)
{
    const GapFinderProject p;
    const QUuid target = QUuid::createUuid();
    // Each call makes a new child step, so no two containers in the table share one.
    const auto body = [] { return QList<ActionRulePtr>{ActionRule::make(ActionVerb::showAlert)}; };
    // Builds one arm of a choose step, filled or empty. Capturing withBody by reference is fine
    // here, as gapStep runs the inner function before arm returns.
    const auto arm = [&](bool withBody) {
        return gapStep(ActionVerb::whenValue, [&](ActionRule& s) { if (withBody) s.thenSteps = body(); });
    };
    // A default condition with nothing chosen in it is enough for a branch to have its question:
    // the cases below go on to report the two ways instead.
    const auto condition = std::make_shared<ActionCondition>();
    const auto module = KelvaModule::make(u"Kept"_qs);
    // The module has to be in the project, since a call is judged by looking up its id: an id the
    // project does not know reads the same as none at all. The const on p covers the pointer, not
    // the project behind it, so this still compiles.
    p.project->modules << module;

    // Where a step lacks several things, the case fixes which one is told first: a loop asks for
    // its rows before its body, calculate for its target before its formula, a look-up for its
    // table before its target. Near misses are here too: an alert inside a choose is not an arm,
    // one filled arm or one filled way is enough, and a formula of two blanks is not missing but
    // wrong. Variable names match in any case, so total finds Total.
    const struct
    {
        const char* what;
        ActionRulePtr step;
        // std::nullopt stands for a step without a gap; otherwise the whole text has to match.
        std::optional<QString> expected;
    } cases[] = {
        {"loop with neither target nor table", gapStep(ActionVerb::forEachRow), u"no rows yet"_qs},
        {"loop with a target but no body",
         gapStep(ActionVerb::forEachRow, [&](ActionRule& s) { s.targetObjectID = target; }),
         u"nothing to do for each row"_qs},
        {"loop with an empty table name", gapStep(ActionVerb::forEachRow, [&](ActionRule& s) { s.targetTable = QString(); }),
         u"no rows yet"_qs},
        {"complete loop",
         gapStep(ActionVerb::forEachRow, [&](ActionRule& s) { s.targetTable = u"Orders"_qs; s.thenSteps = body(); }),
         std::nullopt},
        {"choose with only other steps", gapStep(ActionVerb::choose, [&](ActionRule& s) { s.thenSteps = body(); }),
         u"no arms yet"_qs},
        {"choose with empty arms", gapStep(ActionVerb::choose, [&](ActionRule& s) { s.thenSteps = {arm(false), arm(false)}; }),
         u"every arm is empty"_qs},
        {"choose with one arm filled", gapStep(ActionVerb::choose, [&](ActionRule& s) { s.thenSteps = {arm(false), arm(true)}; }),
         std::nullopt},
        {"empty arm", arm(false), u"nothing under it yet"_qs},
        {"branch without question", gapStep(ActionVerb::branch), u"no question yet"_qs},
        {"branch with both ways empty", gapStep(ActionVerb::branch, [&](ActionRule& s) { s.condition = condition; }),
         u"both ways are empty"_qs},
        {"branch with only a no way",
         gapStep(ActionVerb::branch, [&](ActionRule& s) { s.condition = condition; s.elseSteps = body(); }), std::nullopt},
        {"module call of a deleted module",
         gapStep(ActionVerb::callModule, [&](ActionRule& s) { s.moduleID = QUuid::createUuid(); }), u"no module yet"_qs},
        {"module call without module", gapStep(ActionVerb::callModule), u"no module yet"_qs},
        {"module call of a kept module", gapStep(ActionVerb::callModule, [&](ActionRule& s) { s.moduleID = module->id; }),
         std::nullopt},
        {"variable without name", gapStep(ActionVerb::setVariable), u"no variable yet"_qs},
        {"variable named in another case", gapStep(ActionVerb::setVariable, [&](ActionRule& s) { s.columnName = u"total"_qs; }),
         std::nullopt},
        {"variable of another screen", gapStep(ActionVerb::setVariable, [&](ActionRule& s) { s.columnName = u"other"_qs; }),
         u"no variable called other"_qs},
        {"calculate without target or formula", gapStep(ActionVerb::calculate), u"nothing to point at"_qs},
        {"calculate with an empty formula",
         gapStep(ActionVerb::calculate, [&](ActionRule& s) { s.targetObjectID = target; }), u"no formula yet"_qs},
        {"calculate with blanks only",
         gapStep(ActionVerb::calculate, [&](ActionRule& s) { s.targetObjectID = target; s.stringValue = u"  "_qs; }),
         u"the formula does not add up"_qs},
        {"calculate complete",
         gapStep(ActionVerb::calculate, [&](ActionRule& s) { s.targetObjectID = target; s.stringValue = u"1 + 2"_qs; }),
         std::nullopt},
        {"look-up without table or target", gapStep(ActionVerb::lookupValue), u"no table yet"_qs},
        {"open screen without screen", gapStep(ActionVerb::openScreen), u"no screen yet"_qs},
        {"open area without area", gapStep(ActionVerb::openArea), u"no area yet"_qs},
        {"setting without preference", gapStep(ActionVerb::setSetting), u"no setting yet"_qs},
        {"alert has nothing to check", gapStep(ActionVerb::showAlert), std::nullopt},
        {"delete record without a table", gapStep(ActionVerb::deleteRecord), u"no table yet"_qs},
        {"delete record of the record the screen shows",
         gapStep(ActionVerb::deleteRecord, [&](ActionRule& s) { s.targetTable = u"Parts"_qs; }), std::nullopt},
        {"load records without a list",
         gapStep(ActionVerb::loadRecords, [&](ActionRule& s) { s.targetTable = u"Parts"_qs; }), u"nothing to point at"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(p.gap(*c.step), c.expected) << c.what;
}

// Works in both directions: a verb that starts to ask for a target without being listed fails, and
// so does a listed verb that stops asking.
TEST(FlowGapFinder, ExactlyTheVerbsOfAPointingFormLackATarget)
{
    const GapFinderProject p;
    // A new verb that needs a target has to be added here. Verbs that name their gap differently
    // stay out, such as openArea with "no area yet", and so does deleteRecord, which is complete
    // once it has a table.
    const QList<ActionVerb> pointing = {
        ActionVerb::openScreen, ActionVerb::presentModal, ActionVerb::goToTab, ActionVerb::addRow,
        ActionVerb::loadRecords, ActionVerb::loadRelated, ActionVerb::filterList,
        ActionVerb::fillFormFromRow, ActionVerb::sortList, ActionVerb::lookupValue, ActionVerb::addUp,
        ActionVerb::calculate, ActionVerb::setEnabled, ActionVerb::setVisible, ActionVerb::setText,
        ActionVerb::setValue, ActionVerb::clearText, ActionVerb::toggleValue, ActionVerb::copyValue,
        ActionVerb::shareImage, ActionVerb::takePhoto, ActionVerb::startScanning, ActionVerb::stopScanning,
        ActionVerb::clearCaptures, ActionVerb::startTimer, ActionVerb::stopTimer, ActionVerb::resetTimer,
        ActionVerb::putTheTimeIn, ActionVerb::showDocument, ActionVerb::goToPage, ActionVerb::findInDocument,
        ActionVerb::printDocument, ActionVerb::makeDocument, ActionVerb::useLocation, ActionVerb::openDirections,
        ActionVerb::centerMap, ActionVerb::distanceTo, ActionVerb::scheduleReminder, ActionVerb::readTag,
        ActionVerb::addPin, ActionVerb::removePins, ActionVerb::zoomMap, ActionVerb::setModelView,
        ActionVerb::explodeModel, ActionVerb::showOnlyPart, ActionVerb::showAllParts, ActionVerb::colorPart,
        ActionVerb::placeInSpace, ActionVerb::showModel, ActionVerb::shareFile, ActionVerb::searchPlaces,
        ActionVerb::followMe, ActionVerb::watchRadius, ActionVerb::lookUpPlace, ActionVerb::translate,
        ActionVerb::summarize, ActionVerb::rewrite, ActionVerb::classify, ActionVerb::ask,
        ActionVerb::sentiment, ActionVerb::detectLanguage, ActionVerb::findSimilar, ActionVerb::dictate,
        ActionVerb::fetchURL, ActionVerb::pickPhoto, ActionVerb::addToCalendar, ActionVerb::loadCalendar};
    for (const auto& row : EnumTable<ActionVerb>::rows) {
        // A table is asked for before the target; give every step its table so the target decides.
        auto step = gapStep(row.value, [](ActionRule& s) { s.targetTable = u"Orders"_qs; });
        const auto found = p.gap(*step);
        // openScreen words its missing target as a missing screen, so both texts count. A step
        // without a gap compares unequal to either text and gives false.
        const bool lacksTarget = found == u"nothing to point at"_qs || found == u"no screen yet"_qs;
        EXPECT_EQ(lacksTarget, pointing.contains(row.value)) << rawText(row.value).toStdString();
    }
}
