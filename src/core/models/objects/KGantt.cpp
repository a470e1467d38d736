#include "core/models/objects/KGantt.h"

namespace kv {

KGantt::KGantt(QString name, std::optional<QString> boundTable)
    : KelvasterObject(std::move(name)), boundTable(std::move(boundTable))
{
}

GanttColumns KGantt::columns() const
{
    return GanttColumns{titleColumn,    startColumn, endColumn,   groupColumn,
                        progressColumn, afterColumn, colorColumn, lockedColumn};
}

std::shared_ptr<KGantt> KGantt::decode(JsonReader& r)
{
    auto gantt = std::make_shared<KGantt>(QString());
    gantt->boundTable = r.optString(u"boundTable");
    gantt->titleColumn = r.string(u"titleColumn", u"Title"_qs);
    gantt->startColumn = r.string(u"startColumn", u"Start"_qs);
    gantt->endColumn = r.string(u"endColumn", u"End"_qs);
    gantt->groupColumn = r.string(u"groupColumn");
    gantt->progressColumn = r.string(u"progressColumn");
    gantt->afterColumn = r.string(u"afterColumn");
    gantt->colorColumn = r.string(u"colorColumn");
    gantt->lockedColumn = r.string(u"lockedColumn");
    gantt->scale = r.enumeration(u"scale", Scale::days);
    gantt->caption = r.string(u"caption");
    gantt->height = r.number(u"height", 360);
    gantt->isDraggable = r.boolean(u"isDraggable", true);
    gantt->showsToday = r.boolean(u"showsToday", true);
    gantt->decodeBase(r);
    return gantt;
}

void KGantt::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.setIfPresent(u"boundTable", boundTable);
    w.set(u"titleColumn", titleColumn);
    w.set(u"startColumn", startColumn);
    w.set(u"endColumn", endColumn);
    w.set(u"groupColumn", groupColumn);
    w.set(u"progressColumn", progressColumn);
    w.set(u"afterColumn", afterColumn);
    w.set(u"colorColumn", colorColumn);
    w.set(u"lockedColumn", lockedColumn);
    w.set(u"scale", scale);
    w.set(u"caption", caption);
    w.set(u"height", height);
    w.set(u"isDraggable", isDraggable);
    w.set(u"showsToday", showsToday);
}

} // namespace kv
