/*
 * Builds, once on first use, the rows through which a photo grid is edited, mostly from shared row
 * builders given the member each row edits, and supplies the footer text on the Picture and
 * Caption rows.
 */
#include "core/authoring/ObjectPropertyRows.h"

#include "core/models/objects/KPhotoGrid.h"

namespace kv::prow {

const QList<ObjectProperty>& photoGridProperties()
{
    static const QList<ObjectProperty> rows = [] {
        // Only write is replaced below; the row keeps the key, label, reading and other settings
        // the shared builder gave it.
        ObjectProperty columns = wholeNumberRow<KPhotoGrid>(u"columns"_qs, u"Columns"_qs, &KPhotoGrid::columns);
        // At least one tile side by side.
        columns.write = [](KelvasterProject&, KelvasterObject& o, const PropertyValue& value) -> Written {
            const auto whole = propertyWholeNumber(value);
            if (!whole) return std::unexpected(whole.error());
            // A value that is too small is raised, not refused: 0 or -3 is stored as 1, while 4
            // stays 4. A value that gives no whole number has already returned its error, with the
            // grid untouched.
            propertyObject<KPhotoGrid>(o).columns = std::max<qint64>(*whole, 1);
            return {};
        };
        return QList<ObjectProperty>{
            boundTableRow<KPhotoGrid>(&KPhotoGrid::boundTable, u"None"_qs),
            columnMenuRow<KPhotoGrid>(u"imageColumn"_qs, u"Picture"_qs, &KPhotoGrid::imageColumn,
                                      &KPhotoGrid::boundTable, u"—"_qs),
            columnMenuRow<KPhotoGrid>(u"captionColumn"_qs, u"Caption"_qs, &KPhotoGrid::captionColumn,
                                      &KPhotoGrid::boundTable, u"None"_qs),
            checkedOnItsScreen(textRow<KPhotoGrid>(u"caption"_qs, u"Header"_qs, &KPhotoGrid::caption)),
            columns,
            fillRow<KPhotoGrid>(u"Take the rest of the screen"_qs),
            heightRow<KPhotoGrid>(&KPhotoGrid::height),
        };
    }();
    return rows;
}

QString photoGridFooter()
{
    return u"The Picture column holds an image name — an SF Symbol like person.circle, or an imported file. "
           u"Caption is the label under each tile."_qs;
}

} // namespace kv::prow
