#pragma once

#include "core/models/objects/KApp.h"
#include "core/models/objects/KScreen.h"
#include "core/models/papers/KelvasterPaper.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/AppCapability.h"
#include "core/models/project/AppPreference.h"
#include "core/models/project/AppSettings.h"
#include "core/models/project/AppTest.h"
#include "core/models/project/DeviceSize.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/ProjectVariable.h"
#include "core/values/DatabaseSchema.h"
#include "core/values/TextRules.h"

#include <QSet>

namespace kv {

class KAreaGrid;
using AppAreaPtr = std::shared_ptr<AppArea>;

// The root of a design: every screen, table, module, variable, setting, area, paper and test of the
// designed app hangs from it. Shared by reference; the queries read it and change nothing.
class KelvasterProject
{
public:
    // The fields a project starts with besides its name and bundle identifier; anything left
    // unset takes its default.
    struct Parts
    {
        std::optional<AppSettings> appSettings;
        std::optional<QList<DeviceSize>> supportedDeviceSizes;
        QList<KScreenPtr> screens;
        QList<KelvaModulePtr> modules;
        DatabaseSchema schema;
        QList<AppPreference> preferences;
        QList<ProjectVariable> variables;
        QList<AppCapability> capabilities;
        std::optional<QUuid> startScreenID;
        QList<AppAreaPtr> areas;
        QStringList screenFolders;
        QList<KelvasterPaperPtr> papers;
        QList<AppTest> tests;
    };

    QString name;
    QString bundleIdentifier;
    AppSettings appSettings;
    QList<DeviceSize> supportedDeviceSizes;
    QList<KScreenPtr> screens;
    QList<KelvaModulePtr> modules;
    DatabaseSchema schema;
    QList<AppPreference> preferences;
    QList<ProjectVariable> variables;
    QList<AppCapability> capabilities;
    std::optional<QUuid> startScreenID;
    QList<AppAreaPtr> areas;
    QStringList screenFolders;
    std::shared_ptr<KApp> app;
    QList<KelvasterPaperPtr> papers;
    QList<AppTest> tests;

    KelvasterProject(QString name, QString bundleIdentifier, Parts parts = {});
    static std::shared_ptr<KelvasterProject> make(const QString& name, const QString& bundleIdentifier,
                                                  Parts parts = {})
    {
        return std::make_shared<KelvasterProject>(name, bundleIdentifier, std::move(parts));
    }

    static QList<DeviceSize> defaultDeviceSizes();

    // Look-ups by id: the first match in list order; none for none or no match.
    KScreenPtr screen(const std::optional<QUuid>& id) const;
    AppAreaPtr area(const std::optional<QUuid>& id) const;
    KelvaModulePtr module(const std::optional<QUuid>& id) const;
    KelvaModulePtr moduleWithID(const std::optional<QUuid>& id) const { return module(id); }
    // The app object, or the first object of the screens (in their walk order) with that id.
    KelvasterObjectPtr object(const QUuid& id) const;
    // The screen holding the object; for the app object, the start screen (else the first screen).
    KScreenPtr screenContaining(const QUuid& id) const;

    // Look-ups by name.
    std::optional<AppPreference> preference(const std::optional<QString>& name) const; // letter case ignored
    AppAreaPtr areaNamed(const QString& name) const;                                   // letter case ignored
    KelvaModulePtr moduleNamed(const QString& name) const;                             // exact

    bool hasCapability(AppCapability::Kind kind) const;
    // Every area grid of the screens' forms, as (screen, grid) pairs.
    QList<std::pair<KScreenPtr, std::shared_ptr<KAreaGrid>>> areaGrids() const;

    // The screen in whose context a module's steps are read: its home screen, else the first
    // screen, else a fresh empty screen that is not added to the project.
    KScreenPtr moduleContext(const KelvaModule& module) const;
    // The screen whose handler (or whose module with that home screen) opens the screen.
    KScreenPtr screenOpening(const KScreen& screen) const;
    // Screens grouped by folder for the navigator: ("", screens without a listed folder) first when
    // there are any, then every listed folder in order, even an empty one.
    QList<std::pair<QString, QList<KScreenPtr>>> screenGroups() const;

    // Free names.
    QString uniqueObjectName(const QString& wanted) const;
    QString newObjectName(ObjectKind kind) const;
    QString uniqueModuleName(const QString& wanted) const;
    QString uniqueAreaName(const QString& wanted) const;

    // Whether the module is the target or calls it, directly or through other modules, at any depth
    // of its steps.
    bool moduleReaches(const KelvaModule& module, const QUuid& target, QSet<QUuid> visited = {}) const;

private:
    QSet<QString> objectNames() const;
};

using KelvasterProjectPtr = std::shared_ptr<KelvasterProject>;

// Every step of a list, nested ones included, in pre-order (then-steps before else-steps).
void flattenSteps(const QList<ActionRulePtr>& steps, QList<ActionRulePtr>& into);
QList<ActionRulePtr> flattenSteps(const QList<ActionRulePtr>& steps);
// The condition of every step of a list that has one, nested steps included, in pre-order.
void collectConditions(const QList<ActionRulePtr>& steps, QList<ActionConditionPtr>& into);

} // namespace kv
