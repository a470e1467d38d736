#include "AnalysisSupport.h"

namespace kv::analysistest {

KScreenPtr screen(const QString& name)
{
    return KScreen::make(name, name);
}

ActionRulePtr step(ActionVerb verb, const std::function<void(ActionRule&)>& setup)
{
    auto made = ActionRule::make(verb);
    if (setup) setup(*made);
    return made;
}

void handle(KelvasterObject& object, ActionTrigger trigger, QList<ActionRulePtr> steps)
{
    object.handlers.append(EventHandler::make(trigger, std::move(steps)));
}

DatabaseTable table(const QString& name, const QStringList& columns, TableSource::Kind kind)
{
    DatabaseTable made;
    made.name = name;
    for (const auto& column : columns) {
        DatabaseColumn added;
        added.name = column;
        made.columns.append(added);
    }
    made.source.kind = kind;
    return made;
}

QStringList texts(const QList<ExportProblem>& problems)
{
    QStringList result;
    for (const auto& problem : problems)
        result.append(problem.text());
    return result;
}

QStringList exportTexts(const KelvasterProject& project)
{
    const SwiftGenerator analysis(project);
    return texts(exportProblems(project, analysis));
}

} // namespace kv::analysistest
