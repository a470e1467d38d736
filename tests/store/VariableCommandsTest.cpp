/*
 * Runs the store's editing commands for variables and preferences against small projects built by
 * hand. StoreFixture is given the same shared project the test holds, so a command's effect is
 * read straight from the project, its steps and its lists. The helpers at the top build the
 * entries and list their names. Refused or empty commands are told apart from real ones by the
 * store's revision, and undoCount shows how many undo steps a command left. The undo test reads
 * its result back through the store instead of through the objects it began with.
 */
#include "store/StoreSupport.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KSettingsList.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Sets name and scope and leaves the rest, the id included, to ProjectVariable's defaults. The
// tests pass these ids to the store and expect them to pick out one variable.
ProjectVariable variable(const QString& name, ProjectVariable::Scope scope = ProjectVariable::Scope::app())
{
    ProjectVariable v;
    v.name = name;
    v.scope = scope;
    return v;
}

// Keeps the project's own order, so a comparison with this list also checks that a command left
// the variables in place.
QStringList names(const KelvasterProject& project)
{
    QStringList out;
    for (const auto& v : project.variables)
        out.append(v.name);
    return out;
}

AppPreference preference(const QString& name, const QString& group)
{
    AppPreference p;
    p.id = QUuid::createUuid();
    p.name = name;
    p.group = group;
    return p;
}

} // namespace

TEST(VariableCommandsTest, NewNamesAreFreeAcrossEveryScope)
{
    // The taken names sit in app scope while the new variable goes to a screen, so a search
    // limited to the new variable's own scope would wrongly offer "Value" again. Counting up from
    // there, "Value2" is the first gap and "Value3" is not reached.
    auto project = ProjectStore::untitledProject();
    project->variables = {variable(u"Value"_qs), variable(u"Value3"_qs), variable(u"value"_qs)};
    StoreFixture f(project);
    f.store->addVariable(ProjectVariable::Scope::screen(project->screens.first()->id));
    // Taken after addVariable, because growing the list may move its elements and leave an earlier
    // reference dangling.
    const auto& added = project->variables.last();
    EXPECT_EQ(added.name, u"Value2"_qs);
    EXPECT_EQ(added.type, ColumnType::text);
    EXPECT_EQ(added.scale, 2);
    EXPECT_FALSE(added.isRemembered);
    EXPECT_EQ(added.scope, ProjectVariable::Scope::screen(project->screens.first()->id));
}

TEST(VariableCommandsTest, RenamingRewritesEveryReferenceAtAnyDepth)
{
    NestedFixture n;
    // This local copy keeps the name "Total" whatever the store does to the variable in the
    // project.
    auto total = variable(u"Total"_qs);
    n.project->variables.append(total);
    n.project->variables.append(variable(u"Other"_qs, ProjectVariable::Scope::screen(n.detail->id)));
    auto sets = ActionRule::make(ActionVerb::setVariable);
    sets->columnName = u"Total"_qs;
    // The reference has to hold a value before the next line can write a name through it.
    sets->valueRef = ValueRef{};
    sets->valueRef->variableName = u"Total"_qs;
    sets->condition = std::make_shared<ActionCondition>(std::nullopt, ActionCondition::Test::isNotEmpty,
                                                        QString(), std::nullopt, u"Total"_qs);
    auto nestedSet = ActionRule::make(ActionVerb::setVariable);
    nestedSet->columnName = u"Total"_qs;
    auto branch = ActionRule::make(ActionVerb::branch);
    branch->thenSteps = {nestedSet};
    // Deeper still: a loop inside the otherwise list of a Choose, reading the variable, and a module
    // call passing it on.
    auto deepRead = ActionRule::make(ActionVerb::setText);
    deepRead->valueRef = ValueRef{};
    deepRead->valueRef->variableName = u"Total"_qs;
    deepRead->condition = std::make_shared<ActionCondition>(std::nullopt, ActionCondition::Test::isNotEmpty,
                                                            QString(), std::nullopt, u"Total"_qs);
    auto call = ActionRule::make(ActionVerb::callModule);
    // Indexing creates the "Amount" argument on first use; the argument's own name is not a
    // variable name and must outlast the rename as the key read back below.
    call->arguments[u"Amount"_qs].valueRef = ValueRef{};
    call->arguments[u"Amount"_qs].valueRef->variableName = u"Total"_qs;
    auto loop = ActionRule::make(ActionVerb::forEachRow);
    loop->thenSteps = {deepRead, call};
    auto choose = ActionRule::make(ActionVerb::choose);
    choose->elseSteps = {loop};
    branch->elseSteps = {choose};
    // A different variable's name and a Set Text whose column happens to read the same stay.
    auto otherColumn = ActionRule::make(ActionVerb::setText);
    otherColumn->columnName = u"Total"_qs;
    // Appending to the loop after it was hung into the Choose still reaches the tree, since the
    // lists hold shared pointers to the same step objects.
    loop->thenSteps.append(otherColumn);
    // Hangs on the app's own handler and on no screen, so a rename that walked the screens alone
    // would miss it.
    auto appSet = ActionRule::make(ActionVerb::setVariable);
    appSet->columnName = u"Total"_qs;
    n.button->handler(ActionTrigger::tapped)->steps.append({sets, branch});
    n.project->app->setHandler(EventHandler::make(ActionTrigger::ended, {appSet}));
    StoreFixture f(n.project);
    f.wait(5000);
    const qint64 revision = f.store->revision();

    // Both names are trimmed before they are judged: this one becomes "Other", which a screen
    // variable holds although the renamed one belongs to the app, and the next becomes the present
    // name. Neither may move the revision.
    f.store->renameVariable(total, u"  Other "_qs); // taken in another scope
    f.store->renameVariable(total, u"\tTotal "_qs); // unchanged
    EXPECT_EQ(f.store->revision(), revision);

    f.store->renameVariable(total, u" Sum\t"_qs);
    // The fixture's project brings one variable of its own, which mid(1) skips; "Sum" stands where
    // "Total" stood.
    EXPECT_EQ(names(*n.project).mid(1), (QStringList{u"Sum"_qs, u"Other"_qs}));
    EXPECT_EQ(sets->columnName, u"Sum"_qs);
    EXPECT_EQ(sets->valueRef->variableName, u"Sum"_qs);
    EXPECT_EQ(sets->condition->variableName, u"Sum"_qs);
    EXPECT_EQ(nestedSet->columnName, u"Sum"_qs);
    EXPECT_EQ(deepRead->valueRef->variableName, u"Sum"_qs);
    EXPECT_EQ(deepRead->condition->variableName, u"Sum"_qs);
    EXPECT_EQ(call->arguments[u"Amount"_qs].valueRef->variableName, u"Sum"_qs);
    EXPECT_EQ(otherColumn->columnName, u"Total"_qs);
    EXPECT_EQ(appSet->columnName, u"Sum"_qs);
    // One rename raises the revision by two yet leaves one undo step, so the revision must not be
    // read as a count of undo steps.
    EXPECT_EQ(f.store->revision(), revision + 2);
    EXPECT_EQ(f.store->undoCount(), 1) << "the whole rename is one undo step";

    // Named by the stored variable itself, which the rename changes under the caller's hands.
    f.store->renameVariable(std::as_const(n.project->variables).at(1), u"Total"_qs);
    EXPECT_EQ(names(*n.project).mid(1), (QStringList{u"Total"_qs, u"Other"_qs}));
    EXPECT_EQ(sets->columnName, u"Total"_qs);
    EXPECT_EQ(sets->condition->variableName, u"Total"_qs);
    EXPECT_EQ(nestedSet->columnName, u"Total"_qs);
    EXPECT_EQ(deepRead->valueRef->variableName, u"Total"_qs);
}

TEST(VariableCommandsTest, OneUndoTakesANestedRenameBack)
{
    NestedFixture n;
    auto total = variable(u"Total"_qs);
    n.project->variables.append(total);
    auto nestedSet = ActionRule::make(ActionVerb::setVariable);
    nestedSet->columnName = u"Total"_qs;
    auto branch = ActionRule::make(ActionVerb::branch);
    branch->thenSteps = {nestedSet};
    n.button->handler(ActionTrigger::tapped)->steps.append(branch);
    StoreFixture f(n.project);
    f.wait(5000);

    f.store->renameVariable(total, u"Sum"_qs);
    ASSERT_EQ(nestedSet->columnName, u"Sum"_qs);
    ASSERT_EQ(f.store->undoCount(), 1);
    f.store->undo();
    const auto& project = *f.store->project();
    EXPECT_EQ(names(project).last(), u"Total"_qs);
    // Looks the step up again by id in the project the store now holds. Reading nestedSet instead
    // would rely on undo restoring the very same objects, which this test does not assume.
    const auto restored = findStep(project.object(n.button->id)->handler(ActionTrigger::tapped)->steps, nestedSet->id);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->columnName, u"Total"_qs);
}

TEST(VariableCommandsTest, FieldsScalesAndRememberingByScope)
{
    auto project = ProjectStore::untitledProject();
    const auto app = variable(u"A"_qs);
    const auto module = variable(u"M"_qs, ProjectVariable::Scope::module(QUuid::createUuid()));
    project->variables = {app, module};
    StoreFixture f(project);
    auto& store = *f.store;
    const qint64 revision = store.revision();

    // A module's variable cannot be remembered: the flag stays false, but the command still counts
    // as a change. The app variable below accepts the same call.
    store.setVariableRemembered(module.id, true);
    EXPECT_FALSE(project->variables[1].isRemembered);
    EXPECT_EQ(store.revision(), revision + 1) << "still a change";
    store.setVariableRemembered(app.id, true);
    store.setVariableType(app.id, ColumnType::amount);
    EXPECT_TRUE(project->variables[0].isRemembered);
    EXPECT_EQ(project->variables[0].type, ColumnType::amount);

    // Fractions are cut off, not rounded, and the result is held between 0 and 6: 2.9 gives 2 and
    // 0.7 gives 0, where rounding would give 3 and 1, while 9 stops at 6 and -2 at 0.
    const QList<std::pair<double, qint64>> scales = {{9, 6}, {-2, 0}, {2.9, 2}, {-0.5, 0}, {0.7, 0}};
    for (const auto& [given, kept] : scales) {
        store.setVariableScale(app.id, given);
        EXPECT_EQ(project->variables[0].scale, kept) << given;
    }
    // A whole number meets the same upper limit as the doubles above.
    store.setVariableScale(app.id, qint64(9));
    EXPECT_EQ(project->variables[0].scale, 6);

    const qint64 before = store.revision();
    // An unknown id behaves differently by command: setting a start value leaves the revision
    // alone, while removing raises it by one with nothing removed.
    store.setVariableStartValue(QUuid::createUuid(), u"x"_qs);
    EXPECT_EQ(store.revision(), before) << "no variable, no change";
    store.removeVariable(QUuid::createUuid());
    EXPECT_EQ(store.revision(), before + 1) << "removing marks even then";
    store.removeVariable(app.id);
    EXPECT_EQ(names(*project), QStringList{u"M"_qs});
}

// --- The app's own settings page

TEST(PreferenceCommandsTest, NewGroupsAndSettingsTakeFreeNamesAndTheirPlace)
{
    auto project = ProjectStore::untitledProject();
    // The groups are interleaved on purpose. Group B's last entry is "x" at index 3, so the new
    // setting lands at index 4 and pushes "y" of group C back. "setting3" does not block
    // "Setting3", so the search for a free name minds case.
    project->preferences = {preference(u"Setting"_qs, u"A"_qs), preference(u"Setting2"_qs, u"B"_qs),
                            preference(u"setting3"_qs, u"A"_qs), preference(u"x"_qs, u"B"_qs),
                            preference(u"y"_qs, u"C"_qs)};
    StoreFixture f(project);
    const auto added = f.store->addPreference(u"B"_qs);
    EXPECT_EQ(added.name, u"Setting3"_qs);
    EXPECT_EQ(project->preferences[4].id, added.id) << "after the last preference of its group";
    EXPECT_EQ(added.kind, AppPreference::Kind::toggle);

    // Groups are known by the names their preferences carry, so changing two entries is enough to
    // occupy "New Group" and "New Group 2". The new group likewise arrives as a preference at the
    // end of the list.
    project->preferences[0].group = u"New Group"_qs;
    project->preferences[1].group = u"New Group 2"_qs;
    EXPECT_EQ(f.store->addPreferenceGroup(), u"New Group 3"_qs);
    EXPECT_EQ(project->preferences.last().group, u"New Group 3"_qs);
}

TEST(PreferenceCommandsTest, RenamingGroupsAndSettings)
{
    auto project = ProjectStore::untitledProject();
    project->preferences = {preference(u"Sound"_qs, u"General"_qs), preference(u"Units"_qs, u"Other"_qs)};
    auto list = std::make_shared<KSettingsList>(u"SettingsMain"_qs, QStringList{u"Other"_qs, u"General"_qs});
    project->screens.first()->scrollForm->fields = {list};
    auto reads = ActionRule::make(ActionVerb::setText);
    reads->valueRef = ValueRef{};
    reads->valueRef->preferenceName = u"Sound"_qs;
    reads->targetPreference = u"Sound"_qs;
    list->setHandler(EventHandler::make(ActionTrigger::tapped, {reads}));
    StoreFixture f(project);
    auto& store = *f.store;

    // The new name is trimmed and may match an existing group, which merges the two. The settings
    // list keeps both its entries, now equal, and does not drop the duplicate.
    store.renamePreferenceGroup(u"General"_qs, u" Other "_qs);
    EXPECT_EQ(project->preferences[0].group, u"Other"_qs);
    EXPECT_EQ(list->groups, (QStringList{u"Other"_qs, u"Other"_qs}));
    // A blank name is accepted and becomes the empty group. Both preferences follow, since the
    // merge above put both in "Other".
    store.renamePreferenceGroup(u"Other"_qs, u"   "_qs);
    EXPECT_EQ(project->preferences[1].group, QString());
    EXPECT_EQ(list->groups, (QStringList{QString(), QString()}));

    // Renaming compares without regard to case: "SOUND" is refused as the setting's own name and
    // "units" as another's. This is stricter than the search for a free name when adding.
    EXPECT_FALSE(store.renamePreference(u"Sound"_qs, u"SOUND"_qs));
    EXPECT_FALSE(store.renamePreference(u"Sound"_qs, u"units"_qs));
    EXPECT_TRUE(store.renamePreference(u"Sound"_qs, u" Volume "_qs));
    EXPECT_EQ(project->preferences[0].name, u"Volume"_qs);
    EXPECT_EQ(reads->valueRef->preferenceName, u"Volume"_qs);
    // On this Set Text step the rename follows the value being read and leaves targetPreference as
    // it was.
    EXPECT_EQ(reads->targetPreference, u"Sound"_qs);
}

TEST(PreferenceCommandsTest, ARenamedSettingIsFollowedByNestedStepsAndTheAppsHandlers)
{
    auto project = ProjectStore::untitledProject();
    project->preferences = {preference(u"Sound"_qs, u"General"_qs)};
    // Makes a new step on each call, so the nested one and the launch one are separate objects and
    // each has to be reached by the rename.
    const auto reading = [] {
        auto step = ActionRule::make(ActionVerb::setText);
        step->valueRef = ValueRef{};
        step->valueRef->preferenceName = u"Sound"_qs;
        return step;
    };
    auto nested = reading();
    auto branch = ActionRule::make(ActionVerb::branch);
    branch->thenSteps = {nested};
    auto button = std::make_shared<KButton>(u"ButtonGo"_qs, u"Go"_qs);
    button->setHandler(EventHandler::make(ActionTrigger::tapped, {branch}));
    project->screens.first()->scrollForm->fields = {button};
    auto atLaunch = reading();
    project->app->setHandler(EventHandler::make(ActionTrigger::launched, {atLaunch}));
    StoreFixture f(project);

    ASSERT_TRUE(f.store->renamePreference(u"Sound"_qs, u"Volume"_qs));
    EXPECT_EQ(nested->valueRef->preferenceName, u"Volume"_qs);
    EXPECT_EQ(atLaunch->valueRef->preferenceName, u"Volume"_qs);
}

TEST(PreferenceCommandsTest, MovingAndRemoving)
{
    auto project = ProjectStore::untitledProject();
    const auto a = preference(u"a"_qs, {}), b = preference(u"b"_qs, {}), c = preference(u"c"_qs, {});
    project->preferences = {a, b, c};
    StoreFixture f(project);
    auto& store = *f.store;
    const qint64 revision = store.revision();
    // Moves past either end are dropped without a change to the revision.
    store.movePreference(a.id, -1);
    store.movePreference(c.id, 1);
    EXPECT_EQ(store.revision(), revision);
    // The two entries trade places: a, b, c becomes c, b, a. Shifting the others along would give
    // b, c, a and put b first.
    store.movePreference(a.id, 2);
    EXPECT_EQ(project->preferences[0].id, c.id);
    EXPECT_EQ(project->preferences[2].id, a.id);
    store.removePreference(QUuid::createUuid());
    // The move and the removal of an unknown id together add two, so removing counts as a change
    // here too, even with nothing to remove.
    EXPECT_EQ(store.revision(), revision + 2);
}
