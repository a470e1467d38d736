/*
 * Carries the title, tint and buttons of a navigation bar between memory and JSON. Each side has
 * its own list of buttons, which are decoded and encoded by the button class itself.
 */
#include "core/models/objects/KNavigationBar.h"

namespace kv {

KNavigationBar::KNavigationBar(QString name, QString title)
    : KelvasterObject(std::move(name)), title(std::move(title))
{
}

std::shared_ptr<KNavigationBar> KNavigationBar::decode(JsonReader& r)
{
    auto bar = std::make_shared<KNavigationBar>(QString(), r.requiredString(u"title"));
    bar->tintColor = r.string(u"tintColor", bar->tintColor);
    bar->leftButtons = r.objectList(u"leftButtons", KBarButton::decode);
    bar->rightButtons = r.objectList(u"rightButtons", KBarButton::decode);
    bar->showsBackButton = r.boolean(u"showsBackButton", bar->showsBackButton);
    bar->decodeBase(r);
    return bar;
}

void KNavigationBar::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"title", title);
    w.set(u"tintColor", tintColor);
    // Each pointer is dereferenced without a check, so neither list may hold a null button when
    // the bar is saved.
    const auto encodeButton = [](JsonWriter& bw, const std::shared_ptr<KBarButton>& b) { b->encodeFields(bw); };
    w.setObjectList(u"leftButtons", leftButtons, encodeButton);
    w.setObjectList(u"rightButtons", rightButtons, encodeButton);
    w.set(u"showsBackButton", showsBackButton);
}

} // namespace kv
