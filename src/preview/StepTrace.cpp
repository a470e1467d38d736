/*
 * Compares and hashes trace records and turns them into JSON and back. The four functions go over
 * the same eight fields, so a new field has to be added to each of them, and decode and encode
 * must keep the same key names.
 */
#include "preview/StepTrace.h"

#include "core/values/JsonWriter.h"
#include "core/values/TextRules.h"

#include <QHash>

namespace kv {

bool StepTrace::operator==(const StepTrace& other) const
{
    return id == other.id && sameText(owner, other.owner) && sameText(screen, other.screen) &&
           sameText(verb, other.verb) && sameText(text, other.text) && outcome == other.outcome &&
           depth == other.depth && stepID == other.stepID;
}

StepTrace StepTrace::decode(JsonReader& reader)
{
    StepTrace out;
    out.id = reader.requiredInteger(u"id");
    out.owner = reader.requiredString(u"owner");
    out.screen = reader.requiredString(u"screen");
    out.verb = reader.requiredString(u"verb");
    out.text = reader.requiredString(u"text");
    out.outcome = reader.requiredEnum(u"outcome", Outcome::ran);
    out.depth = reader.requiredInteger(u"depth");
    out.stepID = reader.optUuid(u"stepID");
    return out;
}

QJsonObject StepTrace::encode() const
{
    JsonWriter w;
    w.set(u"id", id);
    w.set(u"owner", owner);
    w.set(u"screen", screen);
    w.set(u"verb", verb);
    w.set(u"text", text);
    w.set(u"outcome", outcome);
    w.set(u"depth", depth);
    w.setIfPresent(u"stepID", stepID);
    return w.take();
}

// Must stay in step with operator==: a field hashed here but not compared there would let equal
// records land in different buckets.
size_t qHash(const StepTrace& record, size_t seed)
{
    // Texts are hashed in one composition so that records equal as text hash equally.
    seed = qHashMulti(seed, record.id, nfc(record.owner), nfc(record.screen), nfc(record.verb),
                      nfc(record.text), rawText(record.outcome), record.depth, record.stepID.has_value());
    // The id is mixed in only when there is one; has_value() above already went into the seed
    // either way.
    if (record.stepID) seed = qHashMulti(seed, *record.stepID);
    return seed;
}

} // namespace kv
