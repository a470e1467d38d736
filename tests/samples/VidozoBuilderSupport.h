#pragma once

// What the builder tests of the trading-business example read of a built project: screens by name,
// a form's field names, and handlers as one line of text per step, every id replaced by the name of
// the object it points at.

#include "core/models/project/KelvasterProject.h"

#include <QStringList>

namespace kv::test {

// The small example, built once per test program; the tests only read it.
const KelvasterProject& vidozoExample();

KScreenPtr screenNamed(const KelvasterProject& project, const QString& name);
QStringList fieldNames(const KScreen& screen);
// The name of the object an id points at anywhere in the project: "-" for none, "?" for an id no
// object has.
QString nameOf(const KelvasterProject& project, const std::optional<QUuid>& id);
// A step as "verb target table 'string' column result", then its value reference, condition,
// option, paper, source object and nested steps where it has them.
QString stepText(const KelvasterProject& project, const ActionRule& step);
QStringList stepTexts(const KelvasterProject& project, const QList<ActionRulePtr>& steps);
// The steps of the object's handler for the trigger; empty without one.
QStringList steps(const KelvasterProject& project, const KelvasterObject& object, ActionTrigger trigger);

} // namespace kv::test
