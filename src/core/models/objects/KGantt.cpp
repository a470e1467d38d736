/*
 * Holds the settings of a time line, hands its column names to the code that reads the bars, and
 * stores everything as JSON. Decoding lays the stored keys over the header's defaults, and
 * encoding writes them back under the same names. A new column has to be added in columns(),
 * decode and encodeFields alike.
 */
#include "core/models/objects/KGantt.h"

namespace kv {

KGantt::KGantt(QString name, std::optional<QString> boundTable)
    : KelvasterObject(std::move(name)), boundTable(std::move(boundTable))
{
}

GanttColumns KGantt::columns() const
{
    // Filled by position: the order must follow the fields of GanttColumns. All eight values are
    // texts, so two swapped names could still compile and feed the wrong column to the bars.
    return GanttColumns{titleColumn,    startColumn, endColumn,   groupColumn,
                        progressColumn, afterColumn, colorColumn, lockedColumn};
}

std::shared_ptr<KGantt> KGantt::decode(JsonReader& r)
{
    auto gantt = std::make_shared<KGantt>(QString());
    gantt->boundTable = r.optString(u"boundTable");
    gantt->titleColumn = r.string(u"titleColumn", gantt->titleColumn);
    gantt->startColumn = r.string(u"startColumn", gantt->startColumn);
    gantt->endColumn = r.string(u"endColumn", gantt->endColumn);
    // From here on the columns are optional and have no fallback name: empty means none, while
    // title, start and end fall back to "Title", "Start" and "End".
    gantt->groupColumn = r.string(u"groupColumn");
    gantt->progressColumn = r.string(u"progressColumn");
    gantt->afterColumn = r.string(u"afterColumn");
    gantt->colorColumn = r.string(u"colorColumn");
    gantt->lockedColumn = r.string(u"lockedColumn");
    gantt->scale = r.enumeration(u"scale", gantt->scale);
    gantt->caption = r.string(u"caption");
    gantt->height = r.number(u"height", gantt->height);
    gantt->isDraggable = r.boolean(u"isDraggable", gantt->isDraggable);
    gantt->showsToday = r.boolean(u"showsToday", gantt->showsToday);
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
