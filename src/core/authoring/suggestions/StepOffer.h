#pragma once

// One ready-made suggestion for a step list: a single step or a short run of steps that belong
// together, with the words the picker shows and the maker of the steps.

#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/ActionVerbGroup.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>

namespace kv {

struct StepOffer
{
    // Fresh on every build; it tells offers apart within one shown list only.
    QUuid id;
    QString title;
    QString why;
    QString symbol;
    ActionVerbGroup group = ActionVerbGroup::feedback;
    // Builds new steps with fresh ids on every call and changes nothing. The values it captured
    // (objects, a copy of a table, the project) must outlive the offer: offers are shown and
    // dropped within one redraw.
    std::function<QList<ActionRulePtr>()> make;

    static StepOffer build(QString title, QString why, QString symbol, ActionVerbGroup group,
                           std::function<QList<ActionRulePtr>()> make)
    {
        return StepOffer{QUuid::createUuid(), std::move(title), std::move(why), std::move(symbol), group,
                         std::move(make)};
    }
};

} // namespace kv
