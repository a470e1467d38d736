#pragma once

// What a person would see of a built project's structure, as text: tables with their rows,
// modules, preferences, capabilities, the app's own handlers and every screen's objects with
// their handlers and steps, every id replaced by the name it points at. Golden records of the
// built-in samples are compared against it.

#include "core/models/project/KelvasterProject.h"

#include <QSet>
#include <QString>

namespace kv::test {

QString projectStructure(const KelvasterProject& project);

// Every id the project holds (tables, columns, modules, parameters, objects, handlers, steps at
// every depth, preferences, capabilities). Handler ids are left out on request: the project folder
// gives handlers fresh ids on reading.
QSet<QUuid> allIds(const KelvasterProject& project, bool withHandlerIds = true);

// The golden record under tests/fixtures/samples/<name>; with KV_WRITE_GOLDEN set in the
// environment, the actual text is written there first.
QString goldenRecord(const QString& name, const QString& actual);

} // namespace kv::test
