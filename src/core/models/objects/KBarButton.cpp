/*
 * Builds a bar button and moves it to and from saved data, where the caption is required and the
 * icon may be missing.
 */
#include "core/models/objects/KBarButton.h"

namespace kv {

KBarButton::KBarButton(QString name, QString caption)
    : KelvasterObject(std::move(name)), caption(std::move(caption))
{
}

std::shared_ptr<KBarButton> KBarButton::decode(JsonReader& r)
{
    auto button = std::make_shared<KBarButton>(QString(), r.requiredString(u"caption"));
    button->icon = r.optString(u"icon");
    // The starting style is handed in as the fallback.
    button->style = r.enumeration(u"style", button->style);
    button->decodeBase(r);
    return button;
}

void KBarButton::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"caption", caption);
    w.setIfPresent(u"icon", icon);
    w.set(u"style", style);
}

} // namespace kv
