/*
 * Supplies the property rows of the area grid, and an empty table for the settings list. Each
 * table is built on the first call and shared by reference afterwards. The column count begins as
 * a plain whole-number row and is then narrowed to a range before it is copied into the list.
 */
#include "core/authoring/ObjectPropertyRows.h"

#include "core/models/objects/KAreaGrid.h"

namespace kv::prow {

const QList<ObjectProperty>& areaGridProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty across = wholeNumberRow<KAreaGrid>(u"columns"_qs, u"Across"_qs, &KAreaGrid::columns);
        // One to four cards side by side, whoever writes: a grid read from a file has one at least.
        static constexpr qint64 fewest = 1;
        static constexpr qint64 most = 4;
        across.minimum = fewest;
        across.maximum = most;
        // A whole number out of range is pulled in, not refused: 9 is stored as 4 and 0 as 1. Any
        // other value returns its error before the grid is touched.
        across.write = [](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> Written {
            const auto whole = propertyWholeNumber(value);
            if (!whole) return std::unexpected(whole.error());
            propertyObject<KAreaGrid>(o).columns = std::clamp(*whole, fewest, most);
            return {};
        };
        across.writeAsGiven = nullptr;
        across.offeredAlone = [](const KelvasterObject& o) {
            return propertyObject<KAreaGrid>(o).style == KAreaGrid::Style::cards;
        };
        return QList<ObjectProperty>{
            choiceRow<KAreaGrid>(u"style"_qs, u"Style"_qs, &KAreaGrid::style, enumChoices<KAreaGrid::Style>()),
            across,
            flagRow<KAreaGrid>(u"showsSubtitle"_qs, u"Subtitle"_qs, u"Show the line under the name"_qs,
                               &KAreaGrid::showsSubtitle),
        };
    }();
    return rows;
}

// Empty, but still a static, since the caller keeps a reference that has to outlive the call.
const QList<ObjectProperty>& settingsListProperties()
{
    static const QList<ObjectProperty> rows;
    return rows;
}

} // namespace kv::prow
