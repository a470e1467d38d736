/*
 * Turns a test step into an English sentence, into JSON and back, and into a hash. The kind drives
 * all of it: it picks the sentence's wording and which of target, text and count appear there, and
 * its stored name also decides whether the step counts as an expectation. The encoder and decoder
 * share their keys, so they have to change together.
 */
#include "core/models/project/TestStep.h"

#include "core/values/JsonWriter.h"

namespace kv {

bool isExpectation(TestStep::Kind kind)
{
    // The answer comes from the stored name in the enum table: "expectRowCount" gives true,
    // "tapArea" false. A new expectation whose name lacks this prefix would be taken for an
    // action.
    return enumRow(kind).raw.starts_with(u"expect");
}

QString TestStep::sentence() const
{
    const QString q = u'\u201C' + text + u'\u201D';
    // A missing count is worded as 0, so expectRowCount without one reads "to have 0 rows".
    const QString n = QString::number(count.value_or(0));
    // Only a count of exactly 1 takes the singular; 0 and a missing count take the plural.
    const QString rows = (count && *count == 1) ? u" row"_qs : u" rows"_qs;
    switch (kind) {
    case Kind::open:
        return u"Open "_qs + target;
    case Kind::tap:
        if (count) return u"Tap row "_qs + n + u" of "_qs + target;
        return u"Tap "_qs + target;
    case Kind::type:
        return u"Type "_qs + q + u" into "_qs + target;
    case Kind::pick:
        return u"Pick "_qs + q + u" in "_qs + target;
    case Kind::toggle:
        // Only the exact text "off" reads as off; any other text, the empty one included, reads as
        // on.
        return u"Turn "_qs + target + (text == u"off" ? u" off"_qs : u" on"_qs);
    case Kind::selectRow:
        // A row number takes precedence over the text: with count 2 the sentence names row 2 and
        // leaves the text out.
        if (count) return u"Select row "_qs + n + u" of "_qs + target;
        return u"Select the row of "_qs + target + u" holding "_qs + q;
    case Kind::back:
        return u"Go back"_qs;
    case Kind::dismiss:
        return u"Close the sheet"_qs;
    case Kind::confirm:
        return u"Answer yes"_qs;
    case Kind::expectText:
        return u"Expect "_qs + target + u" to contain "_qs + q;
    case Kind::expectRowContains:
        return u"Expect "_qs + target + u" to have a row with "_qs + q;
    case Kind::expectRowMissing:
        return u"Expect no row with "_qs + q + u" in "_qs + target;
    case Kind::expectRowCount:
        return u"Expect "_qs + target + u" to have "_qs + n + rows;
    case Kind::expectScreen:
        return u"Expect to be on "_qs + target;
    case Kind::expectAlert:
        if (text.isEmpty()) return u"Expect an alert"_qs;
        return u"Expect an alert mentioning "_qs + q;
    case Kind::expectNoAlert:
        return u"Expect no alert"_qs;
    case Kind::expectVisible:
        return u"Expect "_qs + target + u" to be visible"_qs;
    case Kind::expectHidden:
        return u"Expect "_qs + target + u" to be hidden"_qs;
    case Kind::expectEnabled:
        return u"Expect "_qs + target + u" to be enabled"_qs;
    case Kind::expectDisabled:
        return u"Expect "_qs + target + u" to be disabled"_qs;
    case Kind::expectTableCount:
        return u"Expect the table "_qs + target + u" to hold "_qs + n + rows;
    case Kind::expectTableContains:
        return u"Expect the table "_qs + target + u" to hold a row with "_qs + q;
    case Kind::expectEmpty:
        return u"Expect "_qs + target + u" to be empty"_qs;
    case Kind::expectWholeText:
        return u"Expect "_qs + target + u" to read "_qs + q;
    case Kind::tapArea:
        return u"Tap the tile "_qs + q + u" of "_qs + target;
    case Kind::putAway:
        return u"Put the app away"_qs;
    case Kind::bringBack:
        return u"Bring the app back"_qs;
    case Kind::expectNotice:
        if (text.isEmpty()) return u"Expect a notice"_qs;
        return u"Expect a notice mentioning "_qs + q;
    case Kind::expectScreenText:
        if (target.isEmpty()) return u"Expect the screen to show "_qs + q;
        return u"Expect the screen "_qs + target + u" to show "_qs + q;
    }
    // Reached only if kind holds a value outside the enum. Leaving out a default label lets
    // compilers warn about a new kind that has no sentence.
    return QString();
}

TestStep TestStep::decode(JsonReader& reader)
{
    TestStep step;
    step.id = reader.requiredUuid(u"id");
    // This spelling has no row in the enum table, so it has to be caught before requiredEnum looks
    // the kind up. Encoding the step again writes "expectText".
    if (reader.string(u"kind") == u"expectTextContains")
        step.kind = Kind::expectText;
    else
        step.kind = reader.requiredEnum(u"kind", Kind::open);
    step.target = reader.requiredString(u"target");
    step.text = reader.requiredString(u"text");
    step.count = reader.optInteger(u"count");
    step.named = reader.string(u"named");
    return step;
}

QJsonObject TestStep::encode() const
{
    JsonWriter writer;
    writer.set(u"id", id);
    writer.set(u"kind", kind);
    writer.set(u"target", target);
    writer.set(u"text", text);
    writer.setIfPresent(u"count", count);
    // Left out when empty, since decode does not require the key.
    if (!named.isEmpty()) writer.set(u"named", named);
    return writer.take();
}

size_t qHash(const TestStep& step, size_t seed)
{
    // Hashing the presence of the count keeps a step without a count apart from one with a count
    // of 0, as equality does.
    return qHashMulti(seed, step.id, rawText(step.kind), step.target, step.text, step.count.has_value(),
                      step.count.value_or(0), step.named);
}

} // namespace kv
