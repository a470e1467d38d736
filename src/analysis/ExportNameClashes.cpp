#include "analysis/ExportNameClashes.h"

namespace kv {

namespace {

// The first holder of each name; a later holder of the same name is a clash.
class Names
{
public:
    explicit Names(QList<ExportProblem>& problems) : problems(problems) {}

    void take(const QString& name, const QString& location)
    {
        if (!holders.contains(name)) {
            holders.insert(name);
            return;
        }
        problems.append(ExportProblem::make(location, u"Would generate the same name as "_qs + name +
                                                          u". Rename one of them."_qs));
    }

private:
    QList<ExportProblem>& problems;
    QSet<QString> holders;
};

} // namespace

QList<ExportProblem> nameClashes(const KelvasterProject& project)
{
    QList<ExportProblem> problems;
    Names tables(problems);
    for (const auto& table : project.schema.tables) tables.take(table.name, u"Data ▸ "_qs + table.name);
    for (const auto& module : project.modules) {
        Names inputs(problems);
        for (const auto& parameter : module->parameters)
            inputs.take(parameter->name, u"Modules ▸ "_qs + module->name + u" ▸ "_qs + parameter->name);
    }
    return problems;
}

} // namespace kv
