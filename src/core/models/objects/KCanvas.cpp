/*
 * Builds a drawing board and moves its settings between the object and JSON, with the same keys in
 * both directions.
 */
#include "core/models/objects/KCanvas.h"

namespace kv {

KCanvas::KCanvas(QString name, std::optional<QString> boundTable)
    : KelvasterObject(std::move(name)), boundTable(std::move(boundTable))
{
}

std::shared_ptr<KCanvas> KCanvas::decode(JsonReader& r)
{
    auto canvas = std::make_shared<KCanvas>(QString());
    canvas->boundTable = r.optString(u"boundTable");
    canvas->caption = r.string(u"caption");
    // The current value goes in as the fallback, so a board without this key keeps the header's
    // 340.
    canvas->height = r.number(u"height", canvas->height);
    canvas->keepsAspect = r.boolean(u"keepsAspect", canvas->keepsAspect);
    canvas->background = r.string(u"background");
    canvas->isDrawable = r.boolean(u"isDrawable", canvas->isDrawable);
    canvas->penColor = r.string(u"penColor", canvas->penColor);
    canvas->penWidth = r.number(u"penWidth", canvas->penWidth);
    // Read without a fallback, unlike the pen colour: empty stands for no shading, and hasScale
    // asks for both ends, so a board with just one of them is not shaded.
    canvas->scaleLow = r.string(u"scaleLow");
    canvas->scaleHigh = r.string(u"scaleHigh");
    canvas->decodeBase(r);
    return canvas;
}

void KCanvas::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.setIfPresent(u"boundTable", boundTable);
    w.set(u"caption", caption);
    w.set(u"height", height);
    w.set(u"keepsAspect", keepsAspect);
    w.set(u"background", background);
    w.set(u"isDrawable", isDrawable);
    w.set(u"penColor", penColor);
    w.set(u"penWidth", penWidth);
    w.set(u"scaleLow", scaleLow);
    w.set(u"scaleHigh", scaleHigh);
}

} // namespace kv
