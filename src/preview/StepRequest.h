#pragma once

// What a run of steps hands on with each step it does not carry out itself.

#include "core/models/behaviour/ActionRule.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace kv {

class KScreen;
class KelvasterProject;

// The facts of the event a run belongs to, keyed "event:" + fact name; inside a called module its
// inputs under their parameter names.
using EventFacts = QHash<QString, QString>;

// Which run a step belongs to. Results that arrive later (a place looked up, a tag read) are filed
// under this step, never under whatever step happens to run when they come; a result whose play has
// since been restarted is dropped.
struct RunContext
{
    QUuid stepID;
    quint64 play = 0;

    bool operator==(const RunContext&) const = default;
};

struct StepRequest
{
    ActionRulePtr step;
    std::shared_ptr<KScreen> screen;
    std::shared_ptr<KelvasterProject> project;
    std::optional<qint64> eventValue;
    EventFacts facts;
    RunContext run;
};

} // namespace kv
