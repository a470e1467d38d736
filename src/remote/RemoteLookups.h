#pragma once

// The remote control's own readers of command arguments and its lookups of what a command names:
// objects, screens, triggers, verbs, variables and the like. Free functions for the remote
// folder's files alone; RemoteControl's interface is the protocol and the commands.

#include "remote/RemoteControl.h"

namespace kv::remote {

// The answers of the protocol, for the free functions of the folder.
inline QJsonObject okAnswer(const QJsonValue& value)
{
    return RemoteControl::okAnswer(value);
}
inline QJsonObject errorAnswer(const QString& text)
{
    return RemoteControl::errorAnswer(text);
}

// --- Argument readers: a value of another JSON type counts as absent

std::optional<QString> text(const QJsonObject& command, const QString& key);
std::optional<qint64> integer(const QJsonObject& command, const QString& key);
std::optional<double> decimal(const QJsonObject& command, const QString& key);
std::optional<bool> flag(const QJsonObject& command, const QString& key);
std::optional<QStringList> textList(const QJsonObject& command, const QString& key);
QString commandWord(const QJsonObject& command);

// --- Lookups

KelvasterObjectPtr objectNamed(const QJsonValue& value, const ProjectStore& store);
std::optional<ActionTrigger> resolveTrigger(const QJsonValue& value, const KelvasterObject& object);
KScreenPtr screenNamed(const std::optional<QString>& name, const ProjectStore& store);
KScreenPtr screenExactlyNamed(const QList<KScreenPtr>& screens, const QString& name);
std::optional<ActionVerb> verbNamed(const QString& text);
std::optional<ActionCondition::Test> testNamed(const QString& text);
std::optional<ProjectVariable> variableNamed(const std::optional<QString>& name, const ProjectStore& store);
bool situationMatches(DataSituation situation, const QString& text);
ActionRulePtr pickHolder(std::optional<qint64> index, const QList<ActionRulePtr>& candidates);
// The value a step reads from the source: its property, and the command's "column".
ValueRef valueSource(const KelvasterObject& source, ValueRef::Property property, const QJsonObject& arguments);
// The condition of a command: on the variable when one is named (then no subject), else on the
// subject, with the command's "value" and "column".
ActionCondition conditionFrom(const std::optional<ProjectVariable>& variable, const KelvasterObjectPtr& subject,
                              ActionCondition::Test test, const QJsonObject& arguments);
// The same put on a step that is not stored yet.
void setCondition(ActionRule& step, const std::optional<ProjectVariable>& variable,
                  const KelvasterObjectPtr& subject, ActionCondition::Test test,
                  const QJsonObject& arguments);
ModuleParameterPtr moduleInput(const QJsonValue& value);

// --- Name lookups: the first match in list order

KScreenPtr screenLooselyNamed(const QList<KScreenPtr>& screens, const QString& name);
// `lowered` is lower-cased by the caller; an empty text takes the first paper.
KelvasterPaperPtr paperNamed(const QList<KelvasterPaperPtr>& papers, const QString& lowered);
QList<ActionTrigger> appEvents();
std::optional<ActionTrigger> appEventNamed(const QString& text);
std::optional<ProjectStore::SidebarTab> sidebarTabNamed(const QString& lowered);
std::optional<DataSituation> situationNamed(const QString& text);
QStringList candidatesNamed(const QStringList& candidates, const QStringList& requested);
QStringList errorLines(const QStringList& lines);

// --- Values of a property setting: a value of another JSON type counts as absent

std::optional<QString> textValue(const std::optional<QJsonValue>& value);
std::optional<bool> boolValue(const std::optional<QJsonValue>& value);
std::optional<double> numberValue(const std::optional<QJsonValue>& value);
std::optional<QStringList> textListValue(const std::optional<QJsonValue>& value);

} // namespace kv::remote

namespace kv {
// Every file of the remote folder reads these unqualified.
using namespace remote;
} // namespace kv
