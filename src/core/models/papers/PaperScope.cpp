/*
 * Works out which rows a paper step covers and whether a screen shows rows of a given table. The
 * scope comes from the phrase stored in the step's option. The screen test tries objects bound to
 * the table first and only then counts form fields whose captions match its columns.
 */
#include "core/models/papers/PaperScope.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"

#include <QSet>

namespace kv {

PaperScope paperScopeOfStep(const ActionRule& step)
{
    if (!step.option) return PaperScope::record;
    // The two older phrases are not in the enum table, so they must be matched before the lookup,
    // which would otherwise turn the second into record.
    if (*step.option == u"The selected row") return PaperScope::record;
    if (*step.option == u"The rows the list shows") return PaperScope::shown;
    return enumFromRaw<PaperScope>(*step.option).value_or(PaperScope::record);
}

bool screenShowsTable(const QString& tableName, const QList<DatabaseTable>& tables, const KScreen& screen)
{
    if (tableName.isEmpty()) return false;
    for (const auto& object : screen.allObjects()) {
        const auto bound = boundTable(*object);
        if (bound && bound->compare(tableName, Qt::CaseInsensitive) == 0) return true;
    }
    // One matching caption is not enough; two fields, say "Name" and "City", are.
    return formFieldsMatchingTable(tableName, tables, screen) > 1;
}

int formFieldsMatchingTable(const QString& tableName, const QList<DatabaseTable>& tables,
                            const KScreen& screen)
{
    const auto table = std::find_if(tables.begin(), tables.end(), [&](const DatabaseTable& candidate) {
        // Letter case counts here, unlike for bound objects: "orders" does not find a table named
        // "Orders".
        return candidate.name == tableName;
    });
    if (table == tables.end() || !screen.scrollForm) return 0;
    QSet<QString> columns;
    for (const auto& column : table->columnNames())
        columns.insert(column.toLower());

    int count = 0;
    for (const auto& field : screen.scrollForm->fields) {
        QString caption;
        if (const auto* text = dynamic_cast<const KTextField*>(field.get()))
            caption = text->caption;
        else if (const auto* date = dynamic_cast<const KDatePicker*>(field.get()))
            caption = date->caption;
        else if (const auto* toggle = dynamic_cast<const KSwitch*>(field.get()))
            caption = toggle->caption;
        else if (const auto* picker = dynamic_cast<const KPicker*>(field.get()))
            caption = picker->caption;
        // A field of another type leaves the caption empty and is not counted. Both sides are
        // lowercased, so "CITY" matches a column "City".
        if (!caption.isEmpty() && columns.contains(caption.toLower())) ++count;
    }
    return count;
}

} // namespace kv
