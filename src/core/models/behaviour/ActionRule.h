#pragma once

#include "core/models/behaviour/ActionCondition.h"
#include "core/models/behaviour/ActionVerb.h"
#include "core/models/behaviour/ModuleArgument.h"
#include "core/models/behaviour/StepField.h"
#include "core/models/behaviour/ValueRef.h"
#include "core/models/behaviour/WirePosition.h"

#include <QList>
#include <QMap>

#include <memory>

namespace kv {

class JsonWriter;
class ActionRule;
using ActionRulePtr = std::shared_ptr<ActionRule>;

// One step: a verb with the objects, tables, texts, numbers and nested steps it works on.
// Steps name objects, areas and modules by id and tables, columns, variables and preferences by
// name; a step never holds another model object. Shared by reference; copied only by copy().
class ActionRule
{
public:
    QUuid id;
    ActionVerb verb = ActionVerb::openScreen;
    std::optional<QUuid> targetObjectID;
    std::optional<QUuid> sourceObjectID;
    std::optional<QString> targetTable;
    QString stringValue;
    bool boolValue = true;
    double numberValue = 0;
    ActionConditionPtr condition;
    std::optional<ValueRef> valueRef;
    std::optional<WirePosition> position;
    std::optional<QString> columnName;
    std::optional<QString> resultColumn;
    std::optional<QString> targetPreference;
    QList<ActionRulePtr> thenSteps;
    QList<ActionRulePtr> elseSteps;
    std::optional<QString> place;
    bool confirms = false;
    std::optional<QUuid> areaID;
    std::optional<QString> option;
    std::optional<QString> paperName;
    std::optional<QUuid> moduleID;
    QMap<QString, ModuleArgument> arguments;

    // A new step of a verb with a fresh id and every other field at its starting value.
    explicit ActionRule(ActionVerb verb);
    static ActionRulePtr make(ActionVerb verb) { return std::make_shared<ActionRule>(verb); }

    // A deep copy with a fresh id at every depth; the condition is copied, never shared.
    ActionRulePtr copy() const;

    // The field by its name in the per-verb tables, for code that fills a field a table names:
    // the optional identifier (targetObjectID, sourceObjectID, areaID, moduleID) or optional text
    // (targetTable, columnName, resultColumn, targetPreference, place, option, paperName); null
    // for a field of another type.
    std::optional<QUuid>* idField(StepField field);
    std::optional<QString>* optionalTextField(StepField field);
    const std::optional<QString>* optionalTextField(StepField field) const
    {
        return const_cast<ActionRule*>(this)->optionalTextField(field);
    }

    static ActionRulePtr decode(JsonReader& reader);
    QJsonObject encode() const;
    void encodeFields(JsonWriter& writer) const;

    static QJsonArray encodeList(const QList<ActionRulePtr>& steps);
    // The steps under the key, then the values of `after` as they are.
    static void writeList(JsonWriter& writer, QStringView key, const QList<ActionRulePtr>& steps,
                          const QJsonArray& after = {});
    static QList<ActionRulePtr> decodeList(JsonReader& reader, QStringView key);
};

// The step with that id in a step list, searched depth first (each step, then its then-steps,
// then its else-steps); none when absent.
ActionRulePtr findStep(const QList<ActionRulePtr>& steps, const QUuid& id);

} // namespace kv
