#include "designer/inspector/MapRows.h"

#include "core/models/objects/KMap.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/rich/MapPin.h"
#include "designer/ChromeButton.h"
#include "designer/Theme.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kv::MapRows {

QString locationCaption(const KelvasterProject& project, const KMap& map)
{
    QString caption = u"Where the phone is"_qs;
    if (map.showsUserLocation && !project.hasCapability(AppCapability::Kind::location))
        caption += u" — asks for the location"_qs;
    return caption;
}

QString bannerText(const KelvasterProject& project, const KMap& map)
{
    const auto table = project.schema.table(map.boundTable);
    if (!table) return u"The map keeps its own pins. A table makes every row a pin instead."_qs;
    if (!hasPlaceColumns(table->columnNames(), map.pinColumns())) return table->name + u" has no place columns."_qs;
    return {};
}

QWidget* banner(ProjectStore& store, const KelvasterObjectPtr& map, QWidget* parent)
{
    const auto& shown = static_cast<const KMap&>(*map);
    const QString text = bannerText(*store.project(), shown);
    if (text.isEmpty()) return nullptr;
    const auto table = store.project()->schema.table(shown.boundTable);
    const QString tableName = table ? table->name : QString();
    const std::weak_ptr<KelvasterObject> held = map;
    auto* box = new QWidget(parent);
    box->setObjectName(u"mapBanner"_qs);
    // Text above its button: the sidebar is too narrow for both side by side.
    auto* row = new QVBoxLayout(box);
    row->setContentsMargins(12, 4, 12, 0);
    row->setSpacing(6);
    auto* sentence = Theme::label(text, Theme::Font::note, Theme::Colour::inkTertiary, box);
    sentence->setObjectName(u"bannerText"_qs);
    sentence->setWordWrap(true);
    row->addWidget(sentence);
    auto* repair = new ChromeButton(
        table ? u"Add the place columns"_qs : u"Make a Places table"_qs, u"plus"_qs, false,
        [&store, held, tableName] {
            const auto object = held.lock();
            if (!object) return;
            if (tableName.isEmpty())
                store.makePlacesTable(static_cast<KMap&>(*object));
            else
                store.addPlaceColumns(tableName);
        },
        box);
    repair->setObjectName(u"bannerRepair"_qs);
    row->addWidget(repair, 0, Qt::AlignLeft);
    return box;
}

QString signature(const KelvasterProject& project, const KMap& map)
{
    return bannerText(project, map) + u'|' + QString::number(map.pins.size()) + u'|' +
           locationCaption(project, map);
}

} // namespace kv::MapRows
