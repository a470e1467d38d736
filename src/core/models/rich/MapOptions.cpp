#include "core/models/rich/MapOptions.h"

#include "core/values/RichCells.h"

namespace kv {

QString distanceAsReadText(double kilometres)
{
    if (kilometres < 1) return QString::number(RichCells::roundedInteger(kilometres * 1000)) + u" m"_qs;
    return QString::asprintf("%.1f km", kilometres);
}

QString distanceText(DistanceUnit unit, double kilometres)
{
    switch (unit) {
    case DistanceUnit::asRead:
        return distanceAsReadText(kilometres);
    case DistanceUnit::metres:
        return QString::number(RichCells::roundedInteger(kilometres * 1000));
    case DistanceUnit::kilometres:
        return QString::asprintf("%.2f", kilometres);
    }
    return {};
}

} // namespace kv
