#pragma once

// The edits of a map's own pins, each a row of texts in the order title, subtitle, latitude,
// longitude, address, colour. A place is typed as an address or as "latitude, longitude"; a
// coordinate is kept with five decimals and clears the address. An edit of a pin that is no
// longer there changes nothing and says so with false.

#include <QString>

namespace kv {

class KMap;

namespace MapPinEdits {

// The title of the pin at the position; empty for a pin without texts.
QString title(const KMap& map, qsizetype index);
// The address when there is one, else "latitude, longitude" when either is there, else empty.
QString place(const KMap& map, qsizetype index);
bool setTitle(KMap& map, qsizetype index, const QString& title);
bool setPlace(KMap& map, qsizetype index, const QString& place);
bool remove(KMap& map, qsizetype index);
// Appends "Pin <count + 1>" with five empty texts.
void add(KMap& map);

} // namespace MapPinEdits

} // namespace kv
