/*
 * Sets up a project and answers questions about it: what an id or name refers to, which names are
 * still free, which screen opens another, whether one module calls its way to another. The lookups
 * walk the project's lists in order and give the first match, or null or none. The naming methods
 * share one numbering helper and differ in what they count as taken. The recursive functions at
 * the end lay nested steps out flat, which the search through module calls relies on.
 */
#include "core/models/project/KelvasterProject.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/project/ProjectWalk.h"

namespace kv {

QList<DeviceSize> KelvasterProject::defaultDeviceSizes()
{
    return {DeviceSize::iPhone13, DeviceSize::iPhone16, DeviceSize::iPhone16Pro, DeviceSize::iPhone16ProMax};
}

// A list of device sizes that was given is kept even when it is empty; the defaults step in just
// for an absent one.
KelvasterProject::KelvasterProject(QString name, QString bundleIdentifier, Parts parts)
    : name(std::move(name)), bundleIdentifier(std::move(bundleIdentifier)),
      appSettings(parts.appSettings.value_or(AppSettings())),
      supportedDeviceSizes(parts.supportedDeviceSizes.value_or(defaultDeviceSizes())),
      screens(std::move(parts.screens)), modules(std::move(parts.modules)), schema(std::move(parts.schema)),
      preferences(std::move(parts.preferences)), variables(std::move(parts.variables)),
      capabilities(std::move(parts.capabilities)), startScreenID(parts.startScreenID),
      areas(std::move(parts.areas)), screenFolders(std::move(parts.screenFolders)),
      app(std::make_shared<KApp>(u"App"_qs)), papers(std::move(parts.papers)), tests(std::move(parts.tests))
{
    // The app object is no control: the designer's object list does not show it.
    app->isVisible = false;
    // Reads the member list, since parts.screens has been moved from by now. A start id that was
    // given is not checked against the screens.
    if (!startScreenID && !screens.isEmpty()) startScreenID = screens.first()->id;
}

KScreenPtr KelvasterProject::screen(const std::optional<QUuid>& id) const
{
    if (!id) return nullptr;
    for (const auto& s : screens)
        if (s->id == *id) return s;
    return nullptr;
}

AppAreaPtr KelvasterProject::area(const std::optional<QUuid>& id) const
{
    if (!id) return nullptr;
    for (const auto& a : areas)
        if (a->id == *id) return a;
    return nullptr;
}

KelvaModulePtr KelvasterProject::module(const std::optional<QUuid>& id) const
{
    if (!id) return nullptr;
    for (const auto& m : modules)
        if (m->id == *id) return m;
    return nullptr;
}

KelvasterObjectPtr KelvasterProject::object(const QUuid& id) const
{
    // The app object belongs to the project rather than to a screen, so it is compared before the
    // screens are searched.
    if (app->id == id) return app;
    for (const auto& s : screens)
        if (auto found = s->object(id)) return found;
    return nullptr;
}

KScreenPtr KelvasterProject::screenContaining(const QUuid& id) const
{
    // The start screen answers for the app object; when the start id finds nothing the first
    // screen does, and a project without screens gives null.
    if (app->id == id) {
        if (auto start = screen(startScreenID)) return start;
        return screens.isEmpty() ? nullptr : screens.first();
    }
    for (const auto& s : screens)
        if (s->object(id)) return s;
    return nullptr;
}

// Hands back a copy, so changing the result leaves the project's own setting as it was.
std::optional<AppPreference> KelvasterProject::preference(const std::optional<QString>& wanted) const
{
    if (!wanted) return std::nullopt;
    for (const auto& p : preferences)
        if (p.name.compare(*wanted, Qt::CaseInsensitive) == 0) return p;
    return std::nullopt;
}

AppAreaPtr KelvasterProject::areaNamed(const QString& wanted) const
{
    for (const auto& a : areas)
        if (a->name.compare(wanted, Qt::CaseInsensitive) == 0) return a;
    return nullptr;
}

KelvaModulePtr KelvasterProject::moduleNamed(const QString& wanted) const
{
    for (const auto& m : modules)
        if (sameText(m->name, wanted)) return m;
    return nullptr;
}

bool KelvasterProject::hasCapability(AppCapability::Kind kind) const
{
    return std::any_of(capabilities.begin(), capabilities.end(),
                       [kind](const AppCapability& c) { return c.kind == kind; });
}

QList<std::pair<KScreenPtr, std::shared_ptr<KAreaGrid>>> KelvasterProject::areaGrids() const
{
    // One pair per grid, so a screen with two grids appears twice. The kind test is what makes the
    // static cast valid.
    QList<std::pair<KScreenPtr, std::shared_ptr<KAreaGrid>>> grids;
    for (const auto& s : screens)
        for (const auto& field : s->scrollForm->fields)
            if (field->kind() == ObjectKind::areaGrid)
                grids.append({s, std::static_pointer_cast<KAreaGrid>(field)});
    return grids;
}

KScreenPtr KelvasterProject::moduleContext(const KelvaModule& m) const
{
    if (auto home = screen(m.homeScreenID)) return home;
    if (!screens.isEmpty()) return screens.first();
    // This screen is not put into the project: changes to it are lost once the caller lets go of
    // it.
    return KScreen::make(u"Screen"_qs, QString());
}

KScreenPtr KelvasterProject::screenOpening(const KScreen& target) const
{
    const auto opens = [&](const ActionRulePtr& step) {
        return step->verb == ActionVerb::openScreen && step->targetObjectID == target.id;
    };
    KScreenPtr opener;
    if (walkScreenHandlers(screens, [&](const KScreenPtr& s, const KelvasterObjectPtr&, const EventHandlerPtr& h) {
            // Noted before the test, so that a walk stopped by a match leaves the matching
            // handler's screen here. After a walk without a match it is merely the last one
            // visited, hence the return only inside the if.
            opener = s;
            return std::any_of(h->steps.begin(), h->steps.end(), opens);
        }))
        return opener;
    for (const auto& m : modules) {
        if (!std::any_of(m->steps.begin(), m->steps.end(), opens)) continue;
        // A module whose home screen cannot be found does not end the search; a later module may
        // still give one.
        if (auto home = screen(m->homeScreenID)) return home;
    }
    return nullptr;
}

QList<std::pair<QString, QList<KScreenPtr>>> KelvasterProject::screenGroups() const
{
    const QSet<QString> listed(screenFolders.begin(), screenFolders.end());
    QList<KScreenPtr> loose;
    QHash<QString, QList<KScreenPtr>> byFolder;
    for (const auto& s : screens) {
        // A folder text that screenFolders does not list counts as no folder, so that the screen
        // still shows up in a group.
        if (!s->folder.isEmpty() && listed.contains(s->folder))
            byFolder[s->folder].append(s);
        else
            loose.append(s);
    }
    QList<std::pair<QString, QList<KScreenPtr>>> groups;
    if (!loose.isEmpty()) groups.append({QString(), loose});
    // Follows the order of screenFolders, and value gives an empty list for a folder without
    // screens. With folders A and B, screen 1 in B and screen 2 in none, the groups are ("", [2]),
    // (A, []), (B, [1]).
    for (const auto& folder : screenFolders)
        groups.append({folder, byFolder.value(folder)});
    return groups;
}

QSet<QString> KelvasterProject::objectNames() const
{
    // Names are kept in composed form, so an é typed as one code point or as e with an accent is
    // the same name. Whoever looks a name up in the set must normalize it likewise.
    QSet<QString> names;
    for (const auto& s : screens)
        for (const auto& o : s->allObjects())
            names.insert(o->name.normalized(QString::NormalizationForm_C));
    return names;
}

// The wanted name when free, else the name followed directly by the first free number from `first`.
template <class Taken> static QString freeName(const QString& wanted, int first, bool tryPlain, Taken taken)
{
    if (tryPlain && !taken(wanted)) return wanted;
    // The number goes behind the whole wanted text, digits included: when "Button2" is taken, the
    // first try from 2 is "Button22".
    for (qint64 n = first;; ++n) {
        const QString candidate = wanted + QString::number(n);
        if (!taken(candidate)) return candidate;
    }
}

QString KelvasterProject::uniqueObjectName(const QString& wanted) const
{
    // Gathered once, so that the tries do not walk the screens again. The result is not reserved:
    // a second call before the object is added gives the same name.
    const QSet<QString> names = objectNames();
    return freeName(wanted, 2, true, [&](const QString& n) {
        return names.contains(n.normalized(QString::NormalizationForm_C));
    });
}

QString KelvasterProject::newObjectName(ObjectKind kind) const
{
    const QSet<QString> names = objectNames();
    // The bare kind text is never handed out, and gaps are filled: if that text is "Button" and
    // Button1 and Button3 are in use, the result is Button2.
    return freeName(rawText(kind), 1, false, [&](const QString& n) {
        return names.contains(n.normalized(QString::NormalizationForm_C));
    });
}

QString KelvasterProject::uniqueModuleName(const QString& wanted) const
{
    return freeName(wanted, 2, true, [&](const QString& n) {
        return std::any_of(modules.begin(), modules.end(),
                           [&](const KelvaModulePtr& m) { return sameText(m->name, n); });
    });
}

QString KelvasterProject::uniqueAreaName(const QString& wanted) const
{
    return freeName(wanted, 2, true, [&](const QString& n) {
        return std::any_of(areas.begin(), areas.end(),
                           [&](const AppAreaPtr& a) { return sameText(a->name, n); });
    });
}

bool KelvasterProject::moduleReaches(const KelvaModule& from, const QUuid& target, QSet<QUuid> visited) const
{
    // A module reaches itself even without a call.
    if (from.id == target) return true;
    // Keeps circular calls from recursing forever: if A calls B and B calls A, the search for C
    // skips A the second time and ends with false. The set is passed by value, so what one branch
    // visits does not show up in its siblings.
    visited.insert(from.id);
    // Calls nested inside branches and loops count as calls too.
    for (const auto& step : flattenSteps(from.steps)) {
        if (step->verb != ActionVerb::callModule || !step->moduleID) continue;
        auto callee = module(step->moduleID);
        if (callee && !visited.contains(callee->id) && moduleReaches(*callee, target, visited)) return true;
    }
    return false;
}

void flattenSteps(const QList<ActionRulePtr>& steps, QList<ActionRulePtr>& into)
{
    // Each step comes before its branches: an if with a in thenSteps and b in elseSteps, followed
    // by c, gives if, a, b, c. Results are appended, so into must be a different list from steps.
    for (const auto& step : steps) {
        into.append(step);
        flattenSteps(step->thenSteps, into);
        flattenSteps(step->elseSteps, into);
    }
}

QList<ActionRulePtr> flattenSteps(const QList<ActionRulePtr>& steps)
{
    QList<ActionRulePtr> all;
    flattenSteps(steps, all);
    return all;
}

void collectConditions(const QList<ActionRulePtr>& steps, QList<ActionConditionPtr>& into)
{
    for (const auto& step : steps) {
        if (step->condition) into.append(step->condition);
        // The branches are searched even when the step itself has no condition.
        collectConditions(step->thenSteps, into);
        collectConditions(step->elseSteps, into);
    }
}

} // namespace kv
