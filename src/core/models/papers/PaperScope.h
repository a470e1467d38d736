#pragma once

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "core/values/DatabaseTable.h"
#include "core/values/EnumTable.h"

namespace kv {

// Over which rows of its table a printed paper runs. A step keeps the choice as the phrase in its
// option text.
enum class PaperScope { record, shown, wholeTable };

template <> struct EnumTable<PaperScope>
{
    static constexpr auto rows = std::to_array<EnumRow<PaperScope>>({
        {PaperScope::record, u"The record on this screen"},
        {PaperScope::shown, u"The rows the list has found"},
        {PaperScope::wholeTable, u"Every row in the table"},
    });
};
static_assert(tableIsInDeclarationOrder<PaperScope>());

// The scope the step's option names. Older steps wrote "The selected row" and "The rows the list
// shows"; anything unknown prints the one record.
PaperScope paperScopeOfStep(const ActionRule& step);

// Whether the screen shows rows of the table: an object bound to it (letter case ignored), or at
// least two form fields captioned like its columns.
bool screenShowsTable(const QString& tableName, const QList<DatabaseTable>& tables, const KScreen& screen);

// How many input fields of the screen's form are captioned like a column of the table (found by
// its exact name); captions compared without regard to case.
int formFieldsMatchingTable(const QString& tableName, const QList<DatabaseTable>& tables,
                            const KScreen& screen);

} // namespace kv
