#pragma once

#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/ModuleParameter.h"
#include "core/models/project/ModuleSchedule.h"

namespace kv {

// A named, reusable flow of steps with inputs, kept beside the screens. Shared by reference.
class KelvaModule
{
public:
    QUuid id;
    QString name;
    QString summary;
    QString icon = defaultIcon();
    QList<ModuleParameterPtr> parameters;
    QList<ActionRulePtr> steps;
    std::optional<QUuid> homeScreenID;
    ModuleSchedule schedule;

    explicit KelvaModule(QString name);
    // The icon of a module that has none chosen: "cube".
    static QString defaultIcon() { return u"cube"_qs; }
    static std::shared_ptr<KelvaModule> make(const QString& name)
    {
        return std::make_shared<KelvaModule>(name);
    }

    static std::shared_ptr<KelvaModule> decode(JsonReader& reader);
    QJsonObject encode() const;
};

using KelvaModulePtr = std::shared_ptr<KelvaModule>;

} // namespace kv
