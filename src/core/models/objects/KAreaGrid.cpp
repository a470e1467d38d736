/*
 * Keeps which areas a hub shows and how, saves and loads those settings, and picks the areas out
 * of the project's list.
 */
#include "core/models/objects/KAreaGrid.h"

#include "core/models/project/AppArea.h"

#include <QSet>

#include <algorithm>

namespace kv {

KAreaGrid::KAreaGrid(QString name, QList<QUuid> areaIDs) : KelvasterObject(std::move(name)), areaIDs(std::move(areaIDs))
{
}

KAreaGrid::KAreaGrid(QString name, QList<QUuid> areaIDs, Style style)
    : KelvasterObject(std::move(name)), areaIDs(std::move(areaIDs)), style(style)
{
}

QList<std::shared_ptr<AppArea>> KAreaGrid::shownAreas(const QList<std::shared_ptr<AppArea>>& areas) const
{
    // The list goes back as it came, null entries included; the filtering below drops those.
    if (areaIDs.isEmpty()) return areas;
    const QSet<QUuid> wanted(areaIDs.begin(), areaIDs.end());
    QList<std::shared_ptr<AppArea>> shown;
    // Walking the project's areas rather than areaIDs gives the project's order, and an identifier
    // that is repeated or matches no area adds nothing.
    for (const auto& area : areas)
        if (area && wanted.contains(area->id)) shown.append(area);
    return shown;
}

std::shared_ptr<KAreaGrid> KAreaGrid::decode(JsonReader& r)
{
    auto grid = std::make_shared<KAreaGrid>(QString());
    grid->areaIDs = r.uuidList(u"areaIDs");
    grid->style = r.enumeration(u"style", grid->style);
    // Keeps the count at 1 or more after loading: a stored 0 or -3 becomes 1.
    grid->columns = std::max<qint64>(r.integer(u"columns", grid->columns), 1);
    grid->showsSubtitle = r.boolean(u"showsSubtitle", grid->showsSubtitle);
    grid->decodeBase(r);
    return grid;
}

void KAreaGrid::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"areaIDs", areaIDs);
    w.set(u"style", style);
    w.set(u"columns", columns);
    w.set(u"showsSubtitle", showsSubtitle);
}

} // namespace kv
