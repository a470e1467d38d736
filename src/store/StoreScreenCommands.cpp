// Screens: the current one, a new one, a copy with its own handlers, and the flow shown for an object.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"

#include "core/values/JsonWriter.h"
#include "store/StepCopies.h"

#include <algorithm>

namespace kv {

KScreenPtr StoreScreenCommands::currentScreen() const
{
    if (auto screen = self().project()->screen(self().currentScreenID())) return screen;
    return self().project()->screens.isEmpty() ? nullptr : self().project()->screens.first();
}

KScreenPtr StoreScreenCommands::addScreen()
{
    // The name the navigator shows and the title the phone shows carry one number: the first from
    // the number of screens on whose name is free and whose title no screen has.
    const KelvasterProject& project = *self().project();
    qsizetype n = project.screens.size() + 1;
    const auto taken = [&](qsizetype number) {
        const QString name = u"Screen%1"_qs.arg(number);
        return project.uniqueObjectName(name) != name ||
               std::ranges::any_of(project.screens, [&](const KScreenPtr& screen) {
                   return screen->title == u"Screen %1"_qs.arg(number);
               });
    };
    while (taken(n)) ++n;
    const QString title = u"Screen %1"_qs.arg(n);
    auto bar = std::make_shared<KNavigationBar>(u"NavigationBar%1"_qs.arg(n), title);
    auto form = std::make_shared<KScrollForm>(u"ScrollForm%1"_qs.arg(n));
    auto screen = std::make_shared<KScreen>(u"Screen%1"_qs.arg(n), title, bar, form);
    self().project()->screens.append(screen);
    self().setCurrentScreenID(screen->id);
    self().select(screen);
    core().markChangedBesideScreens();
    return screen;
}

KScreenPtr StoreScreenCommands::duplicateScreen(const KScreenPtr& source)
{
    const auto failed = [&] {
        self().setStatusMessage(u"Could not duplicate %1."_qs.arg(source->name));
        return nullptr;
    };
    const QByteArray bytes = jsonFileBytes(source->encode());
    auto decoded = JsonReader::decodeBytes(bytes, KScreen::decode);
    if (!decoded || !*decoded) return failed();
    auto copy = *decoded;

    // The copy carries the handlers of the source's objects, as the clipboard carries a control's:
    // fresh handler and step ids at every depth. Both walks meet the objects in the same order.
    const auto sourceObjects = source->allObjects();
    const auto copyObjects = copy->allObjects();
    if (sourceObjects.size() != copyObjects.size()) return failed();
    StepCopies copies;
    for (qsizetype i = 0; i < sourceObjects.size(); ++i)
        for (const auto& handler : sourceObjects[i]->handlers)
            copyObjects[i]->setHandler(EventHandler::make(handler->trigger, copies.copy(handler->steps)));
    copies.finish();
    copy->renewObjectIDs();

    copy->name = self().project()->uniqueObjectName(source->name);
    copy->title = source->title;
    copy->tabBar.reset();
    const qsizetype at = self().project()->screens.indexOf(source);
    if (at < 0)
        self().project()->screens.append(copy);
    else
        self().project()->screens.insert(at + 1, copy);
    // The copy's controls are new objects and need names of their own: kept, they would give the
    // exported app two handlers of one name (ButtonSave · Tapped on both screens). Each keeps its
    // original's name with a number after it (TextFieldName2), which says what it is, where the
    // name a new object gets (TextField1) said nothing.
    for (const auto& object : copy->allObjects())
        if (object != copy) object->name = self().project()->uniqueObjectName(object->name);
    self().setCurrentScreenID(copy->id);
    if (self().selectedObjectID()) self().setSelectedObjectID(copy->id);
    core().markChanged();
    return copy;
}

std::optional<ActionTrigger> StoreScreenCommands::shownTrigger(const KelvasterObject& object) const
{
    const auto offered = object.offeredTriggers();
    if (self().selectedTrigger() && offered.contains(*self().selectedTrigger())) return self().selectedTrigger();
    if (offered.isEmpty()) return std::nullopt;
    return offered.first();
}

void StoreScreenCommands::showFlow(const KelvasterObjectPtr& object, std::optional<ActionTrigger> trigger)
{
    self().select(object);
    if (!object) return;
    if (!trigger) trigger = self().shownTrigger(*object);
    if (!trigger) return;
    self().setSelectedTrigger(trigger);
    self().setFlowTarget(FlowTarget{QUuid::createUuid(), object->id, *trigger});
}

} // namespace kv
