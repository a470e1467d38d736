// The export checks of the verbs whose needs reach past their own target: the arms of Depending On,
// the question of If … Otherwise, loops, variables and settings, formulas, look-ups, sums,
// deleting records and making PDFs.

#include "analysis/ExportProblem.h"

#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/papers/PaperScope.h"
#include "core/models/project/Formula.h"

#include <QSet>

namespace kv {

namespace {

using V = ActionVerb;

void add(QList<ExportProblem>& problems, const QString& location, QString reason)
{
    problems.append(ExportProblem::make(location, std::move(reason)));
}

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
    if (arms.isEmpty()) add(problems, location, QStringLiteral("Depending On has no arms."));
    if (ExportProblem::allArmsEmpty(arms))
        add(problems, location, QStringLiteral("Depending On has nothing under any of its arms."));
    QSet<QString> values;
    for (const auto& arm : arms)
        values.insert(arm->stringValue.toLower());
    if (values.size() < arms.size())
        add(problems, location, QStringLiteral("Depending On has two arms with the same value."));
}

void forEachRowChecks(const ActionRule& step, const SwiftGenerator& analysis, QList<ExportProblem>& problems,
                      const QString& location)
{
    std::optional<QString> table;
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
        add(problems, location, QStringLiteral("For Each Row has no list or table to walk."));
        walksSomething = false;
    }
    if (walksSomething && !ExportProblem::tableNamed(table, analysis))
        add(problems, location,
            QStringLiteral("For Each Row walks ") + shownName +
                QStringLiteral(", which is not bound to a table."));
    if (step.thenSteps.isEmpty())
        add(problems, location, QStringLiteral("For Each Row has no steps under it."));
}

void setVariableChecks(const ActionRule& step, const KScreen* screen, const SwiftGenerator& analysis,
                       QList<ExportProblem>& problems, const QString& location)
{
    const QString name = step.columnName.value_or(QString());
    if (name.isEmpty()) {
        add(problems, location, QStringLiteral("Remember In has no variable to put the value in."));
        return;
    }
    // A module's own variables are not in sight here: a module step sees only the app's.
    const auto visible = ProjectVariable::visible(screen ? std::optional(screen->id) : std::nullopt,
                                                  std::nullopt, analysis.project.variables);
    const bool found = std::ranges::any_of(visible, [&](const ProjectVariable& variable) {
        return variable.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!found)
        add(problems, location,
            QStringLiteral("There is no variable called ") + name +
                (screen ? ExportProblem::scopeSuffix(*screen) : QString()) + u'.');
}

void calculateChecks(const ActionRule& step, const KScreen* screen, QList<ExportProblem>& problems,
                     const QString& location)
{
    const Formula formula(step.stringValue);
    if (formula.error) {
        add(problems, location, QStringLiteral("Calculate: ") + *formula.error);
        return;
    }
    if (!screen || !formula.root) return;
    const QList<KelvasterObjectPtr> fields =
        screen->scrollForm ? screen->scrollForm->fields : QList<KelvasterObjectPtr>();
    QStringList names;
    Formula::collectReferences(*formula.root, names);
    for (const auto& name : names)
        if (!Formula::resolveReference(name, fields))
            add(problems, location,
                QStringLiteral("Calculate refers to “") + name + QStringLiteral("”, and nothing on ") +
                    screen->name + QStringLiteral(" is called that."));
    QList<std::pair<QString, QString>> sums;
    Formula::collectSums(*formula.root, sums);
    for (const auto& [list, column] : sums) {
        const auto object = Formula::resolveReference(list, fields);
        if (!object || object->kind() != ObjectKind::listBox)
            add(problems, location,
                QStringLiteral("Calculate adds up “") + list + QStringLiteral("”, and no list box on ") +
                    screen->name + QStringLiteral(" is called that."));
    }
}

void missingColumn(const DatabaseTable& table, const QString& column, const QString& lead,
                   QList<ExportProblem>& problems, const QString& location)
{
    if (table.columnNames().contains(column)) return;
    add(problems, location,
        lead + QStringLiteral(" names the column “") + column + QStringLiteral("”, which ") + table.name +
            QStringLiteral(" does not have."));
}

void makeDocumentChecks(const ActionRule& step, const KScreen* screen, const SwiftGenerator& analysis,
                        QList<ExportProblem>& problems, const QString& location)
{
    if (!step.targetObjectID)
        add(problems, location, QStringLiteral("Make a PDF has nowhere to put the file it writes."));
    if (!step.paperName || step.paperName->isEmpty()) return;
    const QString& paperName = *step.paperName;
    KelvasterPaperPtr paper;
    for (const auto& candidate : analysis.project.papers)
        if (candidate->name == paperName) {
            paper = candidate;
            break;
        }
    if (!paper) {
        add(problems, location,
            QStringLiteral("Make a PDF names the sheet “") + paperName +
                QStringLiteral("”, and there is none."));
        return;
    }
    if (paperScopeOfStep(step) == PaperScope::wholeTable || !screen) return;
    if (!screenShowsTable(paper->tableName, analysis.project.schema.tables, *screen))
        add(problems, location,
            QStringLiteral("Make a PDF prints “") + paperName + QStringLiteral("” over the rows of ") +
                paper->tableName +
                QStringLiteral(
                    ", and this screen shows none of them. Put a list on it, or print every row."));
}

} // namespace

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

bool ExportProblem::isDependingOnArm(const ActionRule& step, const SwiftGenerator& analysis)
{
    return analysis.stepIndex().arms.contains(&step);
}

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
    return QStringLiteral(" in scope on ") + screen.name;
}

void ExportProblem::flowStepProblems(const ActionRule& step, const QString& location, const KScreen* screen,
                                     const SwiftGenerator& analysis, QList<ExportProblem>& problems)
{
    switch (step.verb) {
    case V::choose:
        chooseChecks(step, problems, location);
        break;
    case V::whenValue:
        if (!isDependingOnArm(step, analysis))
            add(problems, location,
                QStringLiteral(
                    "When It Is stands on its own — an arm only means something inside a Depending On."));
        break;
    case V::branch:
        if (!step.condition || !analysis.hasConditionTest(*step.condition))
            add(problems, location, QStringLiteral("If … Otherwise has no question to ask."));
        if (step.thenSteps.isEmpty() && step.elseSteps.isEmpty())
            add(problems, location, QStringLiteral("If … Otherwise has nothing under either way."));
        break;
    case V::forEachRow:
        forEachRowChecks(step, analysis, problems, location);
        break;
    case V::setVariable:
        setVariableChecks(step, screen, analysis, problems, location);
        break;
    case V::setSetting:
        if (!step.targetPreference || !preferenceNamed(step.targetPreference, analysis))
            add(problems, location, QStringLiteral("SetSetting has no app setting to write."));
        break;
    case V::calculate:
        calculateChecks(step, screen, problems, location);
        break;
    case V::lookupValue:
        if (const DatabaseTable* table = tableNamed(step.targetTable, analysis)) {
            missingColumn(*table, step.columnName.value_or(QString()), QStringLiteral("LookupValue"),
                          problems, location);
            missingColumn(*table, step.resultColumn.value_or(QString()), QStringLiteral("LookupValue"),
                          problems, location);
        }
        break;
    case V::addUp:
        if (const DatabaseTable* table = tableNamed(step.targetTable, analysis)) {
            if (!step.resultColumn)
                add(problems, location, QStringLiteral("Add Up has no column to add up."));
            for (const auto& column : {step.columnName, step.resultColumn})
                if (column) missingColumn(*table, *column, QStringLiteral("Add Up"), problems, location);
        }
        break;
    case V::deleteRecord:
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
