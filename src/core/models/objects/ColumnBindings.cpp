/*
 * Hands out the addresses of an object's own members that hold a table name or column names, so
 * that a caller can read or rewrite them in place. Both functions switch on the object's kind and
 * cast to the matching class, and neither asks whether a table is bound at the moment. The
 * pointers aim into the object passed in, so they are good only while that object lives.
 */
#include "core/models/objects/ColumnBindings.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"

namespace kv {

std::optional<QString>* boundTableField(KelvasterObject& object)
{
    // static_cast checks nothing at run time, so each case must name the class that reports that
    // kind.
    switch (object.kind()) {
    case ObjectKind::listBox:
        return &static_cast<KListBox&>(object).boundTable;
    case ObjectKind::calendar:
        return &static_cast<KCalendar&>(object).boundTable;
    case ObjectKind::chart:
        return &static_cast<KChart&>(object).boundTable;
    case ObjectKind::photoGrid:
        return &static_cast<KPhotoGrid&>(object).boundTable;
    case ObjectKind::canvas:
        return &static_cast<KCanvas&>(object).boundTable;
    case ObjectKind::gantt:
        return &static_cast<KGantt&>(object).boundTable;
    case ObjectKind::camera:
        return &static_cast<KCamera&>(object).boundTable;
    case ObjectKind::document:
        return &static_cast<KDocument&>(object).boundTable;
    case ObjectKind::map:
        return &static_cast<KMap&>(object).boundTable;
    case ObjectKind::model:
        return &static_cast<KModel&>(object).boundTable;
    case ObjectKind::picker:
        // A picker's table sits in a member of another name, but it has the same type, so callers
        // treat it like the rest.
        return &static_cast<KPicker&>(object).optionsTable;
    default:
        // Null means that the kind has no field for a table; a kind that has one but is unbound
        // gives a pointer to an empty optional instead.
        return nullptr;
    }
}

QList<ColumnBinding> columnBindings(KelvasterObject& object)
{
    // List boxes, canvases, cameras, 3D models and pickers have a table field above but reach the
    // default here, so an empty list does not mean that there is no table.
    switch (object.kind()) {
    case ObjectKind::calendar: {
        auto& c = static_cast<KCalendar&>(object);
        // Bindings are listed whether or not a column is chosen: a calendar with an empty
        // endTimeColumn still gives all five.
        return {{u"date"_qs, &c.dateColumn},
                {u"time"_qs, &c.timeColumn},
                {u"end time"_qs, &c.endTimeColumn},
                {u"title"_qs, &c.titleColumn},
                {u"subtitle"_qs, &c.subtitleColumn}};
    }
    case ObjectKind::chart: {
        auto& c = static_cast<KChart&>(object);
        return {{u"label"_qs, &c.labelColumn}, {u"value"_qs, &c.valueColumn}};
    }
    case ObjectKind::photoGrid: {
        auto& g = static_cast<KPhotoGrid&>(object);
        return {{u"picture"_qs, &g.imageColumn}, {u"caption"_qs, &g.captionColumn}};
    }
    case ObjectKind::gantt: {
        auto& g = static_cast<KGantt&>(object);
        return {{u"title"_qs, &g.titleColumn},       {u"start"_qs, &g.startColumn},
                {u"end"_qs, &g.endColumn},           {u"group"_qs, &g.groupColumn},
                {u"progress"_qs, &g.progressColumn}, {u"bar it follows"_qs, &g.afterColumn},
                {u"colour"_qs, &g.colorColumn},      {u"lock"_qs, &g.lockedColumn}};
    }
    case ObjectKind::map: {
        auto& m = static_cast<KMap&>(object);
        return {{u"latitude"_qs, &m.latitudeColumn}, {u"longitude"_qs, &m.longitudeColumn},
                {u"address"_qs, &m.addressColumn},   {u"title"_qs, &m.titleColumn},
                {u"subtitle"_qs, &m.subtitleColumn}, {u"colour"_qs, &m.colorColumn}};
    }
    case ObjectKind::document:
        return {{u"document"_qs, &static_cast<KDocument&>(object).column}};
    default:
        return {};
    }
}

} // namespace kv
