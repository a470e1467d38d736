/*
 * Builds a screen from its bars and form, walks its objects, renews their ids and carries the
 * whole tree to and from JSON. Both lookups and renewObjectIDs go through allObjects, so an object
 * left out of that walk can neither be found nor be given a new id. The code dereferences
 * navigationBar and scrollForm without a test, so neither may be null; tabBar may be, and is
 * tested wherever it is used.
 */
#include "core/models/objects/KScreen.h"

namespace kv {

KScreen::KScreen(QString name, QString title, std::shared_ptr<KNavigationBar> navigationBar,
                 std::shared_ptr<KScrollForm> scrollForm)
    : KelvasterObject(std::move(name)), title(std::move(title)), navigationBar(std::move(navigationBar)),
      scrollForm(std::move(scrollForm))
{
}

std::shared_ptr<KScreen> KScreen::make(const QString& name, const QString& title)
{
    return std::make_shared<KScreen>(name, title,
                                     std::make_shared<KNavigationBar>(u"NavigationBar"_qs, title),
                                     std::make_shared<KScrollForm>(u"ScrollForm"_qs));
}

QList<KelvasterObjectPtr> KScreen::allObjects() const
{
    QList<KelvasterObjectPtr> all;
    all.reserve(4 + scrollForm->fields.size() + navigationBar->leftButtons.size() +
                navigationBar->rightButtons.size() + (tabBar ? tabBar->items.size() + 1 : 0));
    // shared_from_this needs a screen that a shared_ptr already owns, as make and decode provide;
    // on a plain local screen it throws. The cast drops const, so callers can change the objects
    // even through a const screen.
    all.append(std::const_pointer_cast<KelvasterObject>(shared_from_this()));
    all.append(navigationBar);
    // Read, not changed: a list walked through its non-const face would be made its own (an empty
    // one allocated) at every call.
    for (const auto& b : std::as_const(navigationBar->leftButtons))
        all.append(b);
    for (const auto& b : std::as_const(navigationBar->rightButtons))
        all.append(b);
    all.append(scrollForm);
    all.append(scrollForm->fields);
    if (tabBar) {
        all.append(tabBar);
        for (const auto& item : std::as_const(tabBar->items))
            all.append(item);
    }
    return all;
}

KelvasterObjectPtr KScreen::object(const QUuid& objectID) const
{
    // The walk is built anew for each lookup, so a caller with many ids to find does better to
    // take allObjects once.
    for (const auto& o : allObjects())
        if (o->id == objectID) return o;
    return nullptr;
}

KelvasterObjectPtr KScreen::object(const QString& objectName) const
{
    // Names are not forced to be unique here: the first match in walk order wins, so the screen
    // itself comes before a field of the same name.
    for (const auto& o : allObjects())
        if (o->name == objectName) return o;
    return nullptr;
}

static void renewReferences(const QList<ActionRulePtr>& steps, const QHash<QUuid, QUuid>& renewed)
{
    // An id that is absent from the map belongs to no object of this screen and is left untouched.
    const auto renew = [&](std::optional<QUuid>& id) {
        if (id && renewed.contains(*id)) id = renewed.value(*id);
    };
    for (const auto& step : steps) {
        renew(step->targetObjectID);
        renew(step->sourceObjectID);
        if (step->condition) renew(step->condition->subjectObjectID);
        if (step->valueRef) renew(step->valueRef->objectID);
        // Steps nest through their branches to any depth, so each branch is walked with the same
        // map.
        renewReferences(step->thenSteps, renewed);
        renewReferences(step->elseSteps, renewed);
    }
}

void KScreen::renewObjectIDs()
{
    const auto objects = allObjects();
    // The map has to be complete before any step is rewritten: a bar button's step may point at a
    // field, which comes later in the walk. Should two objects share an old id, the later one
    // replaces the earlier in the map and gets the references.
    QHash<QUuid, QUuid> renewed;
    for (const auto& o : objects) {
        const QUuid fresh = QUuid::createUuid();
        renewed.insert(o->id, fresh);
        o->id = fresh;
    }
    for (const auto& o : objects)
        for (const auto& h : std::as_const(o->handlers))
            renewReferences(h->steps, renewed);
}

std::shared_ptr<KScreen> KScreen::decode(JsonReader& r)
{
    const QString title = r.requiredString(u"title");
    auto navigationBar = r.requiredObject(u"navigationBar", KNavigationBar::decode);
    auto tabBar = r.optObject(u"tabBar", KTabBar::decode);
    auto scrollForm = r.requiredObject(u"scrollForm", KScrollForm::decode);
    const QString folder = r.string(u"folder");
    // The required parts are optionals that are dereferenced just below, so this test has to come
    // first.
    if (!r.ok() || !navigationBar || !scrollForm) return nullptr;
    auto screen = std::make_shared<KScreen>(QString(), title, *navigationBar, *scrollForm);
    screen->showNavigationBar = r.boolean(u"showNavigationBar", screen->showNavigationBar);
    screen->showTabBar = r.boolean(u"showTabBar", screen->showTabBar);
    // A missing tab bar becomes a null pointer, which the rest of the class reads as "no tab bar".
    screen->tabBar = tabBar.value_or(nullptr);
    screen->folder = folder;
    screen->decodeBase(r);
    return screen;
}

void KScreen::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"title", title);
    w.set(u"showNavigationBar", showNavigationBar);
    w.set(u"showTabBar", showTabBar);
    w.setObject(u"navigationBar", [this](JsonWriter& bar) { navigationBar->encodeFields(bar); });
    // Written whenever there is a bar, whatever showTabBar says, so hiding the bar does not lose
    // its items on saving.
    if (tabBar) w.setObject(u"tabBar", [this](JsonWriter& bar) { tabBar->encodeFields(bar); });
    w.setObject(u"scrollForm", [this](JsonWriter& form) { scrollForm->encodeFields(form); });
    if (!folder.isEmpty()) w.set(u"folder", folder);
}

} // namespace kv
