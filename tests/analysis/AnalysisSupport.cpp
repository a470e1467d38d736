/*
 * Turns export problems into plain strings for the tests to compare, building the SwiftGenerator
 * that the project's checks read.
 */
#include "AnalysisSupport.h"

namespace kv::analysistest {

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
