/*
 * Builds a camera and carries its settings to and from JSON. Decoding starts from a nameless
 * object that already holds the header's defaults, reads its own keys over them and then hands the
 * reader to decodeBase; encoding writes the base's fields first and its own after them. Both sides
 * use the same key names, so a setting added to one must be added to the other or it is lost
 * between saving and loading.
 */
#include "core/models/objects/KCamera.h"

namespace kv {

KCamera::KCamera(QString name, std::optional<QString> boundTable)
    : KelvasterObject(std::move(name)), boundTable(std::move(boundTable))
{
}

std::shared_ptr<KCamera> KCamera::decode(JsonReader& r)
{
    auto camera = std::make_shared<KCamera>(QString());
    camera->boundTable = r.optString(u"boundTable");
    camera->caption = r.string(u"caption");
    camera->height = r.number(u"height", camera->height);
    // Only an absent list gives the standard detectors; an empty one stays empty.
    if (r.has(u"looksFor")) camera->looksFor = r.enumList<Detector>(u"looksFor");
    camera->modelFile = r.string(u"modelFile");
    camera->oncePerValue = r.boolean(u"oncePerValue", camera->oncePerValue);
    camera->keepsFrames = r.boolean(u"keepsFrames", camera->keepsFrames);
    camera->highlight = r.enumeration(u"highlight", camera->highlight);
    camera->minimumConfidence = r.number(u"minimumConfidence", camera->minimumConfidence);
    camera->usesFrontCamera = r.boolean(u"usesFrontCamera", camera->usesFrontCamera);
    camera->torch = r.boolean(u"torch", camera->torch);
    camera->decodeBase(r);
    return camera;
}

void KCamera::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.setIfPresent(u"boundTable", boundTable);
    w.set(u"caption", caption);
    w.set(u"height", height);
    // Set without a condition, even when empty: with the key left out, decode would bring back
    // barcodes and text.
    w.set(u"looksFor", looksFor);
    w.set(u"modelFile", modelFile);
    w.set(u"oncePerValue", oncePerValue);
    w.set(u"keepsFrames", keepsFrames);
    w.set(u"highlight", highlight);
    w.set(u"minimumConfidence", minimumConfidence);
    w.set(u"usesFrontCamera", usesFrontCamera);
    w.set(u"torch", torch);
}

} // namespace kv
