#pragma once

// What is allowed but seldom meant in the flows of one screen: a button that does nothing, a
// list that nothing loads, a field that is never saved, a sheet that keeps its last record, a
// screen nothing leads to, a step that needs an undeclared capability or has nothing to point
// at, steps that run before a late answer arrives, and a module called from another screen whose
// steps still act on controls of its home screen. Findings inform; they block nothing.

#include "core/models/project/KelvasterProject.h"
#include "core/values/EnumTable.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace kv {

struct Finding
{
    enum class Kind { dead, unsaved, unreachable, unloaded, uncleared, capability, missing, elsewhere };

    Kind kind = Kind::dead;
    QString text; // the whole sentence, full stop included
    QString objectName;
    QString screenName;

    // The identity in lists: kind, object and screen; two findings of one kind about one object
    // share it.
    QString id() const;

    bool operator==(const Finding&) const = default;

    // Every finding of the screen, or only those about `target` (the screen itself or one of its
    // objects, by identity) when one is given. Only reads the project.
    static QList<Finding> findings(const KScreen& screen, const KelvasterProject& project,
                                   const KelvasterObject* target = nullptr);
    // The findings about a module's own steps: what they need of the app, what they lack, what runs
    // before a late answer. Told about the module by its name; no screen.
    static QList<Finding> findings(const KelvaModule& module, const KelvasterProject& project);
};

size_t qHash(const Finding& finding, size_t seed = 0);

template <> struct EnumTable<Finding::Kind>
{
    static constexpr auto rows = std::to_array<EnumRow<Finding::Kind>>({
        {Finding::Kind::dead, u"dead"},
        {Finding::Kind::unsaved, u"unsaved"},
        {Finding::Kind::unreachable, u"unreachable"},
        {Finding::Kind::unloaded, u"unloaded"},
        {Finding::Kind::uncleared, u"uncleared"},
        {Finding::Kind::capability, u"capability"},
        {Finding::Kind::missing, u"missing"},
        {Finding::Kind::elsewhere, u"elsewhere"},
    });
};
static_assert(tableIsInDeclarationOrder<Finding::Kind>());

} // namespace kv
