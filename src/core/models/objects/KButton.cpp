/*
 * Builds a button and moves it to and from saved data, where the caption is required and the style
 * is not.
 */
#include "core/models/objects/KButton.h"

namespace kv {

KButton::KButton(QString name, QString caption) : KelvasterObject(std::move(name)), caption(std::move(caption)) {}

KButton::KButton(QString name, QString caption, ButtonStyle style)
    : KelvasterObject(std::move(name)), caption(std::move(caption)), style(style)
{
}

std::shared_ptr<KButton> KButton::decode(JsonReader& r)
{
    auto button = std::make_shared<KButton>(QString(), r.requiredString(u"caption"));
    // The style the constructor left, filled, is the fallback here.
    button->style = r.enumeration(u"style", button->style);
    button->decodeBase(r);
    return button;
}

void KButton::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"caption", caption);
    w.set(u"style", style);
}

} // namespace kv
