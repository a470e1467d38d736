/*
 * Builds the choice lists that let a property name a table of the project's schema, or a column of
 * one of its tables.
 */
#include "core/authoring/ObjectPropertyRows.h"

#include "core/models/project/KelvasterProject.h"

namespace kv::prow {

QList<PropertyChoice> tableChoices(const KelvasterProject& project, const QString& emptyTitle)
{
    QList<PropertyChoice> choices{{QString(), emptyTitle, QString()}};
    for (const QString& name : project.schema.tableNames())
        choices.append({name, name, QString()});
    return choices;
}

QList<PropertyChoice> columnChoices(const KelvasterProject& project, const std::optional<QString>& table,
                                    const std::optional<QString>& emptyTitle)
{
    // An absent emptyTitle means no blank choice. A table that the schema does not find adds no
    // columns, so the result may be empty.
    QList<PropertyChoice> choices;
    if (emptyTitle) choices.append({QString(), *emptyTitle, QString()});
    if (const auto bound = project.schema.table(table))
        for (const QString& name : bound->columnNames())
            choices.append({name, name, QString()});
    return choices;
}

} // namespace kv::prow
