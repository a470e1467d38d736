// The export checks of the verbs whose needs reach past their own target: the arms of Depending On,
// the question of If … Otherwise, loops, variables and settings, formulas, look-ups, sums,
// deleting records and making PDFs.

#include "analysis/ExportProblem.h"

#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/papers/PaperScope.h"
#include "core/models/project/Formula.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/ModuleParameter.h"

#include <QSet>

namespace kv {

namespace {

using V = ActionVerb;

// Takes only the direct children that are When It Is steps. Other steps lying straight under the
// Depending On are left out, and arms nested deeper belong to their own Depending On.
QList<ActionRulePtr> armsOf(const ActionRule& step)
{
    QList<ActionRulePtr> arms;
    for (const auto& nested : step.thenSteps)
        if (nested->verb == V::whenValue) arms.append(nested);
    return arms;
}

void chooseChecks(const ActionRule& step, QList<ExportProblem>& problems, const QString& location)
{
    const QList<ActionRulePtr> arms = armsOf(step);
    if (arms.isEmpty()) ExportProblem::add(problems, location, u"Depending On has no arms."_qs);
    // allArmsEmpty is true for an empty list, so a Depending On with no arms gets this problem as
    // well as the one before it.
    if (ExportProblem::allArmsEmpty(arms))
        ExportProblem::add(problems, location, u"Depending On has nothing under any of its arms."_qs);
    // Lower-casing makes arms that differ in letter case collide. The values "Yes", "yes" and "No"
    // leave a set of 2 against 3 arms, so the problem is added, once however many arms repeat.
    QSet<QString> values;
    for (const auto& arm : arms)
        values.insert(arm->stringValue.toLower());
    if (values.size() < arms.size())
        ExportProblem::add(problems, location, u"Depending On has two arms with the same value."_qs);
}

// A control found for the step comes first and gives its bound table, with the step's own table as
// the fallback. The step's table stands alone when no control is found.
void forEachRowChecks(const ActionRule& step, const SwiftGenerator& analysis, QList<ExportProblem>& problems,
                      const QString& location)
{
    std::optional<QString> table;
    // The name the designer sees in the message: the control's when there is one, even if the
    // table came from the step, otherwise the table's.
    QString shownName;
    bool walksSomething = true;
    if (const KelvasterObjectPtr target = analysis.object(step.targetObjectID)) {
        shownName = target->name;
        table = boundTable(*target);
        if (!table) table = step.targetTable;
    } else if (step.targetTable) {
        table = step.targetTable;
        shownName = *step.targetTable;
    } else {
        ExportProblem::add(problems, location, u"For Each Row has no list or table to walk."_qs);
        // Keeps the next check from adding a second problem about a table when there was nothing
        // to walk in the first place.
        walksSomething = false;
    }
    // One test covers two cases: a control with no table at all, and a table name that the project
    // does not have.
    if (walksSomething && !ExportProblem::tableNamed(table, analysis))
        ExportProblem::add(problems, location,
            u"For Each Row walks "_qs + shownName + u", which is not bound to a table."_qs);
    if (step.thenSteps.isEmpty()) ExportProblem::add(problems, location, u"For Each Row has no steps under it."_qs);
}

void setVariableChecks(const ActionRule& step, const KScreen* screen, const SwiftGenerator& analysis,
                       QList<ExportProblem>& problems, const QString& location)
{
    // A missing name and an empty one are treated alike, and both end the check here, since there
    // is nothing to look up.
    const QString name = step.columnName.value_or(QString());
    if (name.isEmpty()) {
        ExportProblem::add(problems, location, u"Remember In has no variable to put the value in."_qs);
        return;
    }
    // A module's step sees the app's variables and the module's own, as it does where it plays.
    const std::optional<QUuid> module = analysis.stepPlaces.value(step.id).module;
    // With a screen the lookup is narrowed to what that screen sees. A module step has no screen,
    // so its module's id decides what else is visible.
    const auto visible = ProjectVariable::visible(screen ? std::optional(screen->id) : std::nullopt, module,
                                                  analysis.project.variables);
    const bool found = std::ranges::any_of(visible, [&](const ProjectVariable& variable) {
        return variable.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    // The message names the screen only when there is one: "There is no variable called total in
    // scope on Home." for a handler's step, and the same without the scope for a module's.
    if (!found)
        ExportProblem::add(problems, location,
            u"There is no variable called "_qs + name +
                (screen ? ExportProblem::scopeSuffix(*screen) : QString()) + u'.');
}

// A formula's names are looked up as the preview reads them where the step plays (Formula::meaningOf):
// a handler's on its screen; a module's on each screen that calls it, with its inputs and its own
// variables, and with no form at all when it is played nowhere.
void calculateChecks(const ActionRule& step, const KScreen* screen, const SwiftGenerator& analysis,
                     QList<ExportProblem>& problems, const QString& location)
{
    const Formula formula(step.stringValue);
    // A formula that cannot be read has no usable tree, so its error is the one problem reported
    // and no names are looked up.
    if (formula.error) {
        ExportProblem::add(problems, location, u"Calculate: "_qs + *formula.error);
        return;
    }
    if (!formula.root) return;
    const std::optional<QUuid> moduleID = analysis.stepPlaces.value(step.id).module;
    const KelvaModulePtr module = moduleID ? analysis.project.module(moduleID) : nullptr;
    QStringList inputs;
    if (module)
        for (const auto& parameter : module->parameters) inputs.append(parameter->name);
    // The screens whose fields the names are tried against: one for a handler's step, and for a
    // module's step those that moduleScopes gives.
    QList<const KScreen*> places;
    if (screen) places.append(screen);
    else if (module)
        for (const auto& scope : analysis.moduleScopes(*module)) places.append(scope.get());
    // Past this line an empty list of places implies a module, which the message below relies on
    // when it names the module instead of a screen.
    if (places.isEmpty() && !module) return;
    // A null place stands for a module that is played nowhere. The loop then still runs once, so
    // names that are neither inputs, variables nor settings are found.
    if (places.isEmpty()) places.append(nullptr);
    QStringList names;
    Formula::collectReferences(*formula.root, names);
    // A name used twice in the formula is reported once for a place. A module played on two
    // screens that both lack the name still gives two problems, one naming each screen.
    names.removeDuplicates();
    QList<std::pair<QString, QString>> sums;
    Formula::collectSums(*formula.root, sums);
    for (const KScreen* place : places) {
        // A null place, or a screen without a scroll form, offers no fields, so names can then be
        // met only by inputs, variables and preferences.
        const QList<KelvasterObjectPtr> fields =
            place && place->scrollForm ? place->scrollForm->fields : QList<KelvasterObjectPtr>();
        const QString where = place ? place->name : u"Module "_qs + module->name;
        const std::optional<QUuid> placeID = place ? std::optional(place->id) : std::nullopt;
        for (const auto& name : names)
            if (!Formula::meaningOf(name, inputs, fields, placeID, moduleID, analysis.project.variables,
                                    analysis.project.preferences)
                     .found())
                ExportProblem::add(problems, location,
                    u"Calculate refers to “"_qs + name + u"”, and nothing on "_qs + where + u" is called that."_qs);
        for (const auto& [list, column] : sums) {
            // The list in a sum has to be a list box among the form's fields. A name that resolves
            // to another kind of control is reported in the same words as one that resolves to
            // nothing.
            const auto object = Formula::resolveReference(list, fields);
            if (!object || object->kind() != ObjectKind::listBox)
                ExportProblem::add(problems, location,
                    u"Calculate adds up “"_qs + list + u"”, and no list box on "_qs + where + u" is called that."_qs);
        }
    }
}

// Column names are compared exactly, letter case included. `lead` is the verb's name as it opens
// the sentence.
void missingColumn(const DatabaseTable& table, const QString& column, const QString& lead,
                   QList<ExportProblem>& problems, const QString& location)
{
    if (table.columnNames().contains(column)) return;
    ExportProblem::add(problems, location,
        lead + u" names the column “"_qs + column + u"”, which "_qs + table.name + u" does not have."_qs);
}

void makeDocumentChecks(const ActionRule& step, const KScreen* screen, const SwiftGenerator& analysis,
                        QList<ExportProblem>& problems, const QString& location)
{
    // Does not end the check: a step without a target can also get a problem about its sheet.
    if (!step.targetObjectID)
        ExportProblem::add(problems, location, u"Make a PDF has nowhere to put the file it writes."_qs);
    // The remaining checks are about a named sheet, so a step that names none is done here.
    if (!step.paperName || step.paperName->isEmpty()) return;
    const QString& paperName = *step.paperName;
    KelvasterPaperPtr paper;
    for (const auto& candidate : analysis.project.papers)
        if (candidate->name == paperName) {
            paper = candidate;
            break;
        }
    if (!paper) {
        ExportProblem::add(problems, location, u"Make a PDF names the sheet “"_qs + paperName + u"”, and there is none."_qs);
        return;
    }
    // Printing the whole table needs no list on the screen, and a module's step has no screen to
    // look at, so neither goes on to the last check.
    if (paperScopeOfStep(step) == PaperScope::wholeTable || !screen) return;
    if (!screenShowsTable(paper->tableName, analysis.project.schema.tables, *screen))
        ExportProblem::add(problems, location,
            u"Make a PDF prints “"_qs + paperName + u"” over the rows of "_qs + paper->tableName +
                u", and this screen shows none of them. Put a list on it, or print every row."_qs);
}

} // namespace

// Searches depth first and compares addresses, so an equal copy of the step is not found. A match
// needs a Depending On as the direct parent, while the search itself goes down both the then and
// the otherwise steps of whatever it meets.
bool ExportProblem::holdsArm(const QList<ActionRulePtr>& steps, const ActionRule& step)
{
    for (const auto& candidate : steps) {
        if (candidate->verb == V::choose &&
            std::ranges::any_of(candidate->thenSteps,
                                [&](const ActionRulePtr& arm) { return arm.get() == &step; }))
            return true;
        if (holdsArm(candidate->thenSteps, step) || holdsArm(candidate->elseSteps, step)) return true;
    }
    return false;
}

// The index holds the addresses of the arms, so `step` must be the very object the analysis was
// made over, not a copy.
bool ExportProblem::isDependingOnArm(const ActionRule& step, const SwiftGenerator& analysis)
{
    return analysis.stepIndex().arms.contains(&step);
}

// True for an empty list as well; chooseChecks meets that case.
bool ExportProblem::allArmsEmpty(const QList<ActionRulePtr>& arms)
{
    return std::ranges::all_of(arms, [](const ActionRulePtr& arm) { return arm->thenSteps.isEmpty(); });
}

bool ExportProblem::formIsFilled(const KScreen& screen, const SwiftGenerator& analysis)
{
    return analysis.stepIndex().filledForms.contains(screen.id);
}

std::optional<AppPreference> ExportProblem::preferenceNamed(const std::optional<QString>& name,
                                                            const SwiftGenerator& analysis)
{
    return analysis.project.preference(name);
}

QString ExportProblem::scopeSuffix(const KScreen& screen)
{
    return u" in scope on "_qs + screen.name;
}

// Dispatches on the verb and appends to `problems` without clearing it. A verb with no case here
// adds nothing.
void ExportProblem::flowStepProblems(const ActionRule& step, const QString& location, const KScreen* screen,
                                     const SwiftGenerator& analysis, QList<ExportProblem>& problems)
{
    switch (step.verb) {
    case V::choose:
        chooseChecks(step, problems, location);
        break;
    case V::whenValue:
        if (!isDependingOnArm(step, analysis))
            ExportProblem::add(problems, location,
                u"When It Is stands on its own — an arm only means something inside a Depending On."_qs);
        break;
    case V::branch:
        // A condition may be present and still test nothing, so both are asked; the order matters
        // because the condition is dereferenced second.
        if (!step.condition || !analysis.hasConditionTest(*step.condition))
            ExportProblem::add(problems, location, u"If … Otherwise has no question to ask."_qs);
        // Steps under either one of the two ways are enough.
        if (step.thenSteps.isEmpty() && step.elseSteps.isEmpty())
            ExportProblem::add(problems, location, u"If … Otherwise has nothing under either way."_qs);
        break;
    case V::forEachRow:
        forEachRowChecks(step, analysis, problems, location);
        break;
    case V::setVariable:
        setVariableChecks(step, screen, analysis, problems, location);
        break;
    case V::setSetting:
        if (!step.targetPreference || !preferenceNamed(step.targetPreference, analysis))
            ExportProblem::add(problems, location, u"SetSetting has no app setting to write."_qs);
        break;
    case V::calculate:
        calculateChecks(step, screen, analysis, problems, location);
        break;
    case V::lookupValue:
        // Columns can be checked only against a table that exists, so an unknown table adds
        // nothing in this case.
        if (const DatabaseTable* table = tableNamed(step.targetTable, analysis)) {
            // An unset column is passed on as an empty name and is reported like any other name
            // the table lacks.
            missingColumn(*table, step.columnName.value_or(QString()), u"LookupValue"_qs, problems, location);
            missingColumn(*table, step.resultColumn.value_or(QString()), u"LookupValue"_qs, problems,
                          location);
        }
        break;
    case V::addUp:
        if (const DatabaseTable* table = tableNamed(step.targetTable, analysis)) {
            // The column to add up is required, while `columnName` may stay unset. Whichever of
            // the two are set must exist in the table.
            if (!step.resultColumn) ExportProblem::add(problems, location, u"Add Up has no column to add up."_qs);
            for (const auto& column : {step.columnName, step.resultColumn})
                if (column) missingColumn(*table, *column, u"Add Up"_qs, problems, location);
        }
        break;
    case V::deleteRecord:
        // On a screen whose form is filled from a row, a delete without a target is accepted as it
        // stands. A module's step has no screen, so it goes on to need a row source.
        if (!step.targetObjectID && screen && formIsFilled(*screen, analysis)) break;
        requireRowSource(step, analysis, problems, location);
        break;
    case V::makeDocument:
        makeDocumentChecks(step, screen, analysis, problems, location);
        break;
    default:
        break;
    }
}

} // namespace kv
