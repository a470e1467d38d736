/*
 * Holds a timer's settings, formats elapsed seconds as text and carries the settings to and from
 * JSON. No ticking happens here; elapsedText is static and works only on the seconds it is given.
 */
#include "core/models/objects/KTimer.h"

#include <cmath>

namespace kv {

KTimer::KTimer(QString name) : KelvasterObject(std::move(name)) {}

KTimer::KTimer(QString name, double interval) : KelvasterObject(std::move(name)), interval(interval) {}

KTimer::KTimer(QString name, double interval, Face face, bool startsOnItsOwn)
    : KelvasterObject(std::move(name)), interval(interval), startsOnItsOwn(startsOnItsOwn), face(face)
{
}

QString KTimer::elapsedText(double seconds)
{
    // Converting a value that does not fit 64 bits is undefined, so such values never reach the cast.
    const bool fits = std::isfinite(seconds) && seconds < 9223372036854775808.0;
    // The bound above is 2 to the power 63 and strict, because the largest qint64 has no exact
    // double and would round up to it. Fractions are cut, not rounded: 59.9 counts as 59.
    const qint64 whole = fits && seconds > 0 ? static_cast<qint64>(std::trunc(seconds)) : 0;
    const auto two = [](qint64 n) { return u"%1"_qs.arg(n, 2, 10, QLatin1Char('0')); };
    // 75 seconds give "1:15" and 3599 give "59:59"; the minutes are not padded here.
    if (whole < 3600) return QString::number(whole / 60) + u':' + two(whole % 60);
    // The operators run left to right: 3725 % 3600 is 125, and 125 / 60 is 2, so 3725 gives
    // "1:02:05".
    return QString::number(whole / 3600) + u':' + two(whole % 3600 / 60) + u':' + two(whole % 60);
}

std::shared_ptr<KTimer> KTimer::decode(JsonReader& r)
{
    auto timer = std::make_shared<KTimer>(QString());
    timer->interval = r.number(u"interval", timer->interval);
    timer->startsOnItsOwn = r.boolean(u"startsOnItsOwn", timer->startsOnItsOwn);
    timer->face = r.enumeration(u"face", timer->face);
    timer->size = r.number(u"size", timer->size);
    timer->caption = r.string(u"caption");
    timer->decodeBase(r);
    return timer;
}

void KTimer::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"interval", interval);
    w.set(u"startsOnItsOwn", startsOnItsOwn);
    w.set(u"face", face);
    w.set(u"size", size);
    w.set(u"caption", caption);
}

} // namespace kv
