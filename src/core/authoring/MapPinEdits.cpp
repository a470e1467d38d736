/*
 * Reads and edits a map's pins, whose rows may hold fewer than six texts. Reading takes a missing
 * text as empty and leaves the row as it is, while the setters first pad the row to six so that
 * they can write to fixed positions.
 */
#include "core/authoring/MapPinEdits.h"

#include "core/models/objects/KMap.h"
#include "core/models/rich/MapPin.h"

namespace kv::MapPinEdits {

namespace {

QString mapPinCell(const QStringList& pin, qsizetype at)
{
    return at < pin.size() ? pin[at] : QString();
}

// The result points into map.pins, so use it before pins are added or removed. Null means the
// index is out of range.
QStringList* mapPinAt(KMap& map, qsizetype index)
{
    if (index < 0 || index >= map.pins.size()) return nullptr;
    QStringList& pin = map.pins[index];
    while (pin.size() < 6)
        pin.append(QString());
    return &pin;
}

} // namespace

QString title(const KMap& map, qsizetype index)
{
    return index >= 0 && index < map.pins.size() ? mapPinCell(map.pins[index], 0) : QString();
}

QString place(const KMap& map, qsizetype index)
{
    if (index < 0 || index >= map.pins.size()) return {};
    const QStringList& pin = map.pins[index];
    if (pin.size() >= 5 && !pin[4].isEmpty()) return pin[4];
    const QString latitude = mapPinCell(pin, 2);
    const QString longitude = mapPinCell(pin, 3);
    // One half is enough, and the comma stays: a lone latitude of 48.13 reads "48.13, ".
    if (!latitude.isEmpty() || !longitude.isEmpty()) return latitude + u", "_qs + longitude;
    return {};
}

bool setTitle(KMap& map, qsizetype index, const QString& title)
{
    QStringList* pin = mapPinAt(map, index);
    if (!pin) return false;
    (*pin)[0] = title;
    return true;
}

bool setPlace(KMap& map, qsizetype index, const QString& place)
{
    QStringList* pin = mapPinAt(map, index);
    if (!pin) return false;
    // Coordinate and address replace each other. A leftover address would hide the new coordinate
    // in place(), and a leftover coordinate would show again once the address is emptied.
    if (const auto coordinate = MapPin::coordinateFromText(place)) {
        (*pin)[2] = QString::asprintf("%.5f", coordinate->latitude);
        (*pin)[3] = QString::asprintf("%.5f", coordinate->longitude);
        (*pin)[4].clear();
    } else {
        (*pin)[2].clear();
        (*pin)[3].clear();
        (*pin)[4] = place;
    }
    return true;
}

bool remove(KMap& map, qsizetype index)
{
    if (index < 0 || index >= map.pins.size()) return false;
    map.pins.removeAt(index);
    return true;
}

void add(KMap& map)
{
    map.pins.append({u"Pin "_qs + QString::number(map.pins.size() + 1), QString(), QString(), QString(),
                     QString(), QString()});
}

} // namespace kv::MapPinEdits
