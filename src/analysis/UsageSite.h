#pragma once

// Where a table, a column, a preference, a variable, a module or a screen of the design is used:
// by steps (where they sit and what they do with it) and by the controls bound to it.

#include "core/models/behaviour/StepOwner.h"
#include "core/models/project/KelvasterProject.h"

#include <QList>
#include <QString>
#include <QUuid>

namespace kv {

struct UsageSite
{
    QUuid id; // fresh for every site made
    QString location;
    QString detail;
    // Where a click on the site leads: a screen by name, and on it an object by name; none for a
    // site of no screen (a module, a paper, an area).
    std::optional<QString> screen;
    std::optional<QString> object;

    static UsageSite make(QString location, QString detail);
    // A site on a screen: "Screen · Object", leading to the object there.
    static UsageSite on(const KScreen& screen, const KelvasterObject& object, QString detail);

    bool operator==(const UsageSite&) const = default;

    // One step with the place it sits in; built only to feed the queries.
    struct StepSite
    {
        QString placeName;   // the screen's name, or "Module " and the module's name
        QString objectName;  // the handler's object, or the module's name again
        QString triggerName; // the trigger's title; empty for a module step
        ActionRulePtr step;  // shared with the project
        KScreenPtr screen;   // the screen the handler's object stands on; null for a module

        // "Orders · Save · Tapped", "Module Sync · Sync".
        QString location() const;
    };

    // Every step of the modules and of the handlers of the screens' objects, nested ones
    // included: a use inside a branch or a loop is a use all the same.
    static QList<StepSite> stepSites(const KelvasterProject& project);

    static QList<UsageSite> usesOfTable(const KelvasterProject& project, const QString& tableName);
    static QList<UsageSite> usesOfColumn(const KelvasterProject& project, const QString& columnName,
                                         const QString& tableName);
    static QList<UsageSite> usesOfPreference(const KelvasterProject& project, const QString& preferenceName);
    // Steps that remember a value in the variable, read it or ask about it.
    static QList<UsageSite> usesOfVariable(const KelvasterProject& project, const QString& variableName);
    // Steps that call the module.
    static QList<UsageSite> usesOfModule(const KelvasterProject& project, const QUuid& moduleID);
    // The flows that call the module, wherever in them the call stands (at the top, in a For Each
    // Row, under either way of an If, in an arm of Depending On, nested), each once: the other
    // modules, then the handlers of the screens' objects, then the app's own handlers, each in
    // project order. They are the flows the export checks find calling nothing once it is gone; a
    // module calling itself is not among them, as its steps go with it.
    static QList<StepOwner> flowsCallingModule(const KelvasterProject& project, const QUuid& moduleID);
    // Steps that lead to or fill the screen, then the start, the tab items and the area tabs
    // that show it.
    static QList<UsageSite> usesOfScreen(const KelvasterProject& project, const QUuid& screenID);
};

} // namespace kv
