#pragma once

// Everything in a project that names a table, a column or a screen, reached in one place so that
// a rename or a removal follows every reference: the steps of every step list at every depth (the
// app object's handlers included, through the walks of ProjectWalk.h) and the bindings of
// controls and areas.

#include "core/models/project/ProjectWalk.h"

namespace kv::ProjectReferences {

// A table got a new name: steps, control bindings, picker option tables, area badges and
// columns that point at the table follow it. Gives how many fields took the new name on each
// screen that any did on.
QHash<QUuid, int> renameTable(KelvasterProject& project, const QString& oldName, const QString& newName);
// The same on one screen alone (its objects' bindings and their steps at every depth), giving how
// many fields took the new name; and how many of those fields hold `name` now.
int renameTableOn(const KScreen& screen, const QString& oldName, const QString& newName);
int tableNamesOn(const KScreen& screen, const QString& name);

// A variable got a new name: value references (of steps and of module call arguments), Set
// Variable steps and conditions that name it follow it, in every step list at every depth.
void renameVariable(KelvasterProject& project, const QString& oldName, const QString& newName);

// A table is gone: controls, pickers and areas bound to it lose their binding. Gives what lost
// it, in the person's words ("OrderList on Home", "the badge of the area Sales").
QStringList forgetTable(KelvasterProject& project, const QString& name);

// A column of a table got a new name: the columns of steps working on that table (the one they
// match on and the one they take), conditions and values reading a cell of a control bound to it,
// and the column fields of those controls follow it. Gives, for each screen on which any field
// took the new name, how many did; -1 where a list's heading that named the column in other
// letters took it.
QHash<QUuid, int> renameColumn(KelvasterProject& project, const QString& tableName, const QString& oldName,
                               const QString& newName);

// A screen is gone (already removed from the project's screens): every step aimed at it loses
// its target, tab items, area tabs and module home screens lose it, and the references to the
// removed screen variables are forgotten wherever the variable's name led to one of them, seen
// from where the step runs. `before` holds the project's variables as they were before the
// screen's own were removed.
void forgetScreen(KelvasterProject& project, const QUuid& screenID, const QList<ProjectVariable>& before);

} // namespace kv::ProjectReferences
