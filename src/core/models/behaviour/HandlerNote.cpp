/*
 * Converts notes to and from JSON, hashes them and words their date for display.
 */
#include "core/models/behaviour/HandlerNote.h"

#include "core/values/JsonWriter.h"

#include <QLocale>

namespace kv {

QString HandlerNote::dateLine() const
{
    // A fixed locale keeps month names English whatever the system language; being static, it is
    // built once.
    static const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    // The stored moment is shown in the machine's own time zone, so one note can read differently
    // elsewhere.
    return british.toString(date.toLocalTime(), u"d MMM yyyy, HH:mm"_qs) +
           (spoken ? u" (spoken)"_qs : u" (typed)"_qs);
}

HandlerNote HandlerNote::decode(JsonReader& r)
{
    HandlerNote note;
    note.id = r.requiredUuid(u"id");
    note.text = r.requiredString(u"text");
    note.date = r.requiredDate(u"date");
    note.spoken = r.requiredBool(u"spoken");
    note.result = r.requiredString(u"result");
    return note;
}

QJsonObject HandlerNote::encode() const
{
    JsonWriter w;
    w.set(u"id", id);
    w.set(u"text", text);
    w.set(u"date", date);
    w.set(u"spoken", spoken);
    w.set(u"result", result);
    return w.take();
}

size_t qHash(const HandlerNote& note, size_t seed)
{
    // Takes in the same five fields that the defaulted == compares, so equal notes hash alike; a
    // new field belongs in both.
    return qHashMulti(seed, note.id, note.text, note.date, note.spoken, note.result);
}

} // namespace kv
