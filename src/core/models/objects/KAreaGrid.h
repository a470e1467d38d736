#pragma once

#include "core/models/objects/KelvasterObject.h"

#include <QList>
#include <QUuid>

namespace kv {

class AppArea;

// The hub of areas: the project's areas as cards or rows to pick from.
class KAreaGrid : public KelvasterObject
{
public:
    KV_OBJECT_KIND(areaGrid)

    enum class Style { cards, rows };

    QList<QUuid> areaIDs; // empty: every area of the project
    Style style = Style::cards;
    qint64 columns = 2; // at least 1
    bool showsSubtitle = true;

    explicit KAreaGrid(QString name, QList<QUuid> areaIDs = {});
    KAreaGrid(QString name, QList<QUuid> areaIDs, Style style);

    // The areas the grid shows, in the project's order.
    QList<std::shared_ptr<AppArea>> shownAreas(const QList<std::shared_ptr<AppArea>>& areas) const;

    static std::shared_ptr<KAreaGrid> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

template <> struct EnumTable<KAreaGrid::Style>
{
    static constexpr auto rows = std::to_array<EnumRow<KAreaGrid::Style>>({
        {KAreaGrid::Style::cards, u"Cards"},
        {KAreaGrid::Style::rows, u"Rows"},
    });
};
static_assert(tableIsInDeclarationOrder<KAreaGrid::Style>());

} // namespace kv
