#include "core/authoring/ObjectPropertyRows.h"

#include "core/models/objects/KAreaGrid.h"

namespace kv::prow {

const QList<ObjectProperty>& areaGridProperties()
{
    static const QList<ObjectProperty> rows = [] {
        ObjectProperty across = wholeNumberRow<KAreaGrid>(u"columns"_qs, u"Across"_qs, &KAreaGrid::columns);
        // One to four cards side by side.
        across.write = [](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> Written {
            const auto whole = propertyWholeNumber(value);
            if (!whole) return std::unexpected(whole.error());
            propertyObject<KAreaGrid>(o).columns = std::clamp<qint64>(*whole, 1, 4);
            return {};
        };
        across.offeredAlone = [](const KelvasterObject& o) {
            return propertyObject<KAreaGrid>(o).style == KAreaGrid::Style::cards;
        };
        return QList<ObjectProperty>{
            checkedOnItsScreen(
                choiceRow<KAreaGrid>(u"style"_qs, u"Style"_qs, &KAreaGrid::style, enumChoices<KAreaGrid::Style>())),
            across,
            flagRow<KAreaGrid>(u"showsSubtitle"_qs, u"Subtitle"_qs, u"Show the line under the name"_qs,
                               &KAreaGrid::showsSubtitle),
        };
    }();
    return rows;
}

const QList<ObjectProperty>& settingsListProperties()
{
    static const QList<ObjectProperty> rows;
    return rows;
}

} // namespace kv::prow
