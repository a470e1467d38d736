#pragma once

// The step a person gets on picking a verb for an object: filled in with what the object and its
// screen make obvious. Beside it the small step queries the picker, the narration and the flow
// findings share: the built-in sounds, whether a For Each Row walks the whole table, and which
// table a loading step waits for.

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kv {

class KelvasterProject;

// A new step for the verb, added on the object; `screen` is the screen the object is on, or null.
// Of the project only its tables, its screens and its app object are read.
ActionRulePtr freshStep(ActionVerb verb, const KelvasterObject& object, const KScreenPtr& screen,
                        const KelvasterProject& project);

// The first column of the first table with exactly that name; none without such a table or columns.
std::optional<QString> firstColumnName(const QString& tableName, const KelvasterProject& project);

// The phone's system sound a Play Sound step plays by its name (exact); "Tap"'s for any other name.
int systemSoundID(const QString& name);
QStringList systemSoundNames();

// The two scopes of a For Each Row step.
inline constexpr std::u16string_view rowsItShows = u"The rows it shows";
inline constexpr std::u16string_view everyRowInTable = u"Every row in the table";

// Whether a For Each Row step walks every row of the list's table rather than the rows shown.
bool walksWholeTable(const ActionRule& step);

// For a Load Records or Sort step: the table it works on when that table's rows come from outside
// the project (a file, the web, the cloud), so they arrive after the flow has moved on.
std::optional<QString> fetchedTable(const ActionRule& step, const KelvasterProject& project);

} // namespace kv
