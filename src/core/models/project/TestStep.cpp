#include "core/models/project/TestStep.h"

#include "core/values/JsonWriter.h"

namespace kv {

bool isExpectation(TestStep::Kind kind)
{
    return enumRow(kind).raw.starts_with(u"expect");
}

QString TestStep::sentence() const
{
    const QString q = u'\u201C' + text + u'\u201D';
    const QString n = QString::number(count.value_or(0));
    const QString rows = (count && *count == 1) ? QStringLiteral(" row") : QStringLiteral(" rows");
    switch (kind) {
    case Kind::open:
        return QStringLiteral("Open ") + target;
    case Kind::tap:
        if (count) return QStringLiteral("Tap row ") + n + QStringLiteral(" of ") + target;
        return QStringLiteral("Tap ") + target;
    case Kind::type:
        return QStringLiteral("Type ") + q + QStringLiteral(" into ") + target;
    case Kind::pick:
        return QStringLiteral("Pick ") + q + QStringLiteral(" in ") + target;
    case Kind::toggle:
        return QStringLiteral("Turn ") + target +
               (text == u"off" ? QStringLiteral(" off") : QStringLiteral(" on"));
    case Kind::selectRow:
        if (count) return QStringLiteral("Select row ") + n + QStringLiteral(" of ") + target;
        return QStringLiteral("Select the row of ") + target + QStringLiteral(" holding ") + q;
    case Kind::back:
        return QStringLiteral("Go back");
    case Kind::dismiss:
        return QStringLiteral("Close the sheet");
    case Kind::confirm:
        return QStringLiteral("Answer yes");
    case Kind::expectText:
        return QStringLiteral("Expect ") + target + QStringLiteral(" to read ") + q;
    case Kind::expectRowContains:
        return QStringLiteral("Expect ") + target + QStringLiteral(" to have a row with ") + q;
    case Kind::expectRowMissing:
        return QStringLiteral("Expect no row with ") + q + QStringLiteral(" in ") + target;
    case Kind::expectRowCount:
        return QStringLiteral("Expect ") + target + QStringLiteral(" to have ") + n + rows;
    case Kind::expectScreen:
        return QStringLiteral("Expect to be on ") + target;
    case Kind::expectAlert:
        if (text.isEmpty()) return QStringLiteral("Expect an alert");
        return QStringLiteral("Expect an alert mentioning ") + q;
    case Kind::expectNoAlert:
        return QStringLiteral("Expect no alert");
    case Kind::expectVisible:
        return QStringLiteral("Expect ") + target + QStringLiteral(" to be visible");
    case Kind::expectHidden:
        return QStringLiteral("Expect ") + target + QStringLiteral(" to be hidden");
    case Kind::expectEnabled:
        return QStringLiteral("Expect ") + target + QStringLiteral(" to be enabled");
    case Kind::expectDisabled:
        return QStringLiteral("Expect ") + target + QStringLiteral(" to be disabled");
    case Kind::expectTableCount:
        return QStringLiteral("Expect the table ") + target + QStringLiteral(" to hold ") + n + rows;
    case Kind::expectTableContains:
        return QStringLiteral("Expect the table ") + target + QStringLiteral(" to hold a row with ") + q;
    case Kind::expectEmpty:
        return QStringLiteral("Expect ") + target + QStringLiteral(" to be empty");
    }
    return QString();
}

TestStep TestStep::decode(JsonReader& reader)
{
    TestStep step;
    step.id = reader.requiredUuid(u"id");
    step.kind = reader.requiredEnum(u"kind", Kind::open);
    step.target = reader.requiredString(u"target");
    step.text = reader.requiredString(u"text");
    step.count = reader.optInteger(u"count");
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
    return writer.take();
}

size_t qHash(const TestStep& step, size_t seed)
{
    return qHashMulti(seed, step.id, rawText(step.kind), step.target, step.text, step.count.has_value(),
                      step.count.value_or(0));
}

} // namespace kv
