/*
 * Tells which device capability a single step needs, and lists the verb titles of a run of steps.
 */
#include "core/authoring/VerbTexts.h"

#include "core/models/rich/MapOptions.h"

namespace kv {

std::optional<AppCapability::Kind> neededCapability(const ActionRule& step)
{
    switch (step.verb) {
    case ActionVerb::centerMap:
        if (step.option && *step.option == u"My location") return AppCapability::Kind::location;
        return std::nullopt;
    case ActionVerb::addPin:
        if (mentionsMyLocation(step.stringValue)) return AppCapability::Kind::location;
        return std::nullopt;
    default:
        // Only centerMap and addPin are judged by the step's own fields; the other verbs go to the
        // overload that takes just the verb.
        return neededCapability(step.verb);
    }
}

} // namespace kv

namespace kv {

QStringList stepVerbTitles(const QList<ActionRulePtr>& steps)
{
    QStringList titles;
    for (const ActionRulePtr& step : steps) titles.append(title(step->verb));
    return titles;
}

} // namespace kv
