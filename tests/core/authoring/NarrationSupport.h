#pragma once

#include "core/models/project/KelvasterProject.h"

#include <QHash>

#include <functional>

namespace kv::narrationtest {

// A small shop: an Orders screen with one control of each kind the sentences name, an empty
// Details screen, a Greet module with two parameters and one area.
struct Shop
{
    KelvasterProjectPtr project;
    KScreenPtr orders;
    KScreenPtr details;
    KelvaModulePtr greet;
    AppAreaPtr stores;
    QHash<QString, KelvasterObjectPtr> objects; // by name

    Shop();
    QUuid id(const QString& name) const { return objects.value(name)->id; }
};

ActionRulePtr step(ActionVerb verb);
// A fresh step of the verb, then set up by the caller.
ActionRulePtr made(ActionVerb verb, const std::function<void(ActionRule&)>& setup = {});

} // namespace kv::narrationtest
