#pragma once

#include "core/models/objects/KelvasterObject.h"
#include "core/models/rich/GanttColumns.h"

#include <optional>

namespace kv {

// One bar per table row on a time line.
class KGantt : public KelvasterObject
{
public:
    KV_OBJECT_KIND(gantt)

    enum class Scale { days, weeks, months };

    std::optional<QString> boundTable;
    QString titleColumn = u"Title"_qs;
    QString startColumn = u"Start"_qs;
    QString endColumn = u"End"_qs;
    QString groupColumn;    // empty for none
    QString progressColumn; // empty for none
    QString afterColumn;    // names the bar this bar follows; empty for none
    QString colorColumn;    // empty for none
    QString lockedColumn;   // empty for none
    Scale scale = Scale::days;
    QString caption;
    double height = 360;
    bool isDraggable = true;
    bool showsToday = true;

    explicit KGantt(QString name, std::optional<QString> boundTable = std::nullopt);

    // The eight column names the board reads the bars with, copied unchanged.
    GanttColumns columns() const;

    static std::shared_ptr<KGantt> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

template <> struct EnumTable<KGantt::Scale>
{
    static constexpr auto rows = std::to_array<EnumRow<KGantt::Scale>>({
        {KGantt::Scale::days, u"Days"},
        {KGantt::Scale::weeks, u"Weeks"},
        {KGantt::Scale::months, u"Months"},
    });
};
static_assert(tableIsInDeclarationOrder<KGantt::Scale>());

} // namespace kv
