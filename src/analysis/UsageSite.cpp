#include "analysis/UsageSite.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/project/ProjectWalk.h"

namespace kv {

namespace {

QString place(const KScreen& screen, const KelvasterObject& object)
{
    return screen.name + u" · "_qs + object.name;
}

template <class Wanted>
void addStepUses(QList<UsageSite>& sites, const KelvasterProject& project, Wanted wanted)
{
    for (const auto& site : UsageSite::stepSites(project))
        if (const auto detail = wanted(*site.step)) sites.append(UsageSite::make(site.location(), *detail));
}

} // namespace

UsageSite UsageSite::make(QString location, QString detail)
{
    return UsageSite{QUuid::createUuid(), std::move(location), std::move(detail)};
}

QString UsageSite::StepSite::location() const
{
    QString text = placeName + u" · "_qs + objectName;
    if (!triggerName.isEmpty()) text += u" · "_qs + triggerName;
    return text;
}

QList<UsageSite::StepSite> UsageSite::stepSites(const KelvasterProject& project)
{
    QList<StepSite> sites;
    for (const auto& module : project.modules)
        for (const auto& step : flattenSteps(module->steps))
            sites.append(StepSite{u"Module "_qs + module->name, module->name, QString(), step});
    walkScreenHandlers(project.screens, [&](const KScreenPtr& screen, const KelvasterObjectPtr& object,
                                            const EventHandlerPtr& handler) {
        for (const auto& step : flattenSteps(handler->steps))
            sites.append(StepSite{screen->name, object->name, rawText(handler->trigger), step});
    });
    return sites;
}

QList<UsageSite> UsageSite::usesOfTable(const KelvasterProject& project, const QString& tableName)
{
    QList<UsageSite> sites;
    addStepUses(sites, project, [&](const ActionRule& step) -> std::optional<QString> {
        if (step.targetTable != tableName) return std::nullopt;
        return rawText(step.verb);
    });
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects()) {
            if (object->kind() == ObjectKind::listBox &&
                static_cast<const KListBox&>(*object).boundTable == tableName)
                sites.append(make(place(*screen, *object), u"list is bound to it"_qs));
            else if (object->kind() == ObjectKind::calendar &&
                     static_cast<const KCalendar&>(*object).boundTable == tableName)
                sites.append(make(place(*screen, *object), u"calendar is bound to it"_qs));
        }
    return sites;
}

QList<UsageSite> UsageSite::usesOfColumn(const KelvasterProject& project, const QString& columnName,
                                         const QString& tableName)
{
    QList<UsageSite> sites;
    addStepUses(sites, project, [&](const ActionRule& step) -> std::optional<QString> {
        if (step.targetTable != tableName || step.columnName != columnName) return std::nullopt;
        return rawText(step.verb);
    });
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects()) {
            if (object->kind() != ObjectKind::calendar) continue;
            const auto& calendar = static_cast<const KCalendar&>(*object);
            if (calendar.boundTable != tableName) continue;
            const std::pair<const char16_t*, const QString*> reads[] = {
                {u"date", &calendar.dateColumn},
                {u"time", &calendar.timeColumn},
                {u"title", &calendar.titleColumn},
                {u"subtitle", &calendar.subtitleColumn}};
            for (const auto& [word, column] : reads)
                if (*column == columnName)
                    sites.append(make(place(*screen, calendar),
                                      u"calendar reads it as the "_qs + QString::fromUtf16(word)));
        }
    return sites;
}

QList<UsageSite> UsageSite::usesOfPreference(const KelvasterProject& project, const QString& preferenceName)
{
    QList<UsageSite> sites;
    addStepUses(sites, project, [&](const ActionRule& step) -> std::optional<QString> {
        if (!step.valueRef || step.valueRef->preferenceName != preferenceName) return std::nullopt;
        return rawText(step.verb) + u" reads it"_qs;
    });
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects()) {
            if (object->kind() != ObjectKind::settingsList) continue;
            const auto sections = static_cast<const KSettingsList&>(*object).sections(project.preferences);
            const bool shown = std::ranges::any_of(sections, [&](const auto& section) {
                return std::ranges::any_of(section.second,
                                           [&](const AppPreference& p) { return p.name == preferenceName; });
            });
            if (shown) sites.append(make(place(*screen, *object), u"shown here"_qs));
        }
    return sites;
}

QList<UsageSite> UsageSite::usesOfVariable(const KelvasterProject& project, const QString& variableName)
{
    QList<UsageSite> sites;
    addStepUses(sites, project, [&](const ActionRule& step) -> std::optional<QString> {
        const QString verb = rawText(step.verb);
        if (step.verb == ActionVerb::setVariable && step.columnName == variableName) return verb;
        if (step.valueRef && step.valueRef->variableName == variableName) return verb + u" reads it"_qs;
        if (step.condition && step.condition->variableName == variableName)
            return verb + u" asks about it"_qs;
        return std::nullopt;
    });
    return sites;
}

QList<UsageSite> UsageSite::usesOfModule(const KelvasterProject& project, const QUuid& moduleID)
{
    QList<UsageSite> sites;
    addStepUses(sites, project, [&](const ActionRule& step) -> std::optional<QString> {
        if (step.verb != ActionVerb::callModule || step.moduleID != moduleID) return std::nullopt;
        return rawText(step.verb);
    });
    return sites;
}

QList<UsageSite> UsageSite::usesOfScreen(const KelvasterProject& project, const QUuid& screenID)
{
    QList<UsageSite> sites;
    const KScreenPtr target = project.screen(screenID);
    addStepUses(sites, project, [&](const ActionRule& step) -> std::optional<QString> {
        if (step.targetObjectID != screenID && step.sourceObjectID != screenID) return std::nullopt;
        return rawText(step.verb);
    });
    if (target && project.startScreenID == screenID)
        sites.append(make(project.name, u"the app starts here"_qs));
    for (const auto& screen : project.screens)
        if (screen->tabBar)
            for (const auto& item : screen->tabBar->items)
                if (item->linkedScreenID == screenID)
                    sites.append(make(place(*screen, *item), u"tab shows it"_qs));
    for (const auto& area : project.areas)
        for (const auto& tab : area->tabs)
            if (tab.screenID == screenID)
                sites.append(
                    make(u"App ▸ Areas ▸ "_qs + area->name + u" · "_qs + tab.caption, u"tab shows it"_qs));
    return sites;
}

} // namespace kv
