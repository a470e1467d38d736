#pragma once

#include "core/models/objects/KelvasterObject.h"

#include <optional>

namespace kv {

// A bar or line chart of a table: one column labels the bars or points, another gives their values.
class KChart : public KelvasterObject
{
public:
    KV_OBJECT_KIND(chart)

    enum class Style { bar, line };

    std::optional<QString> boundTable;
    QString labelColumn;
    QString valueColumn;
    Style style = Style::bar;
    QString caption;
    double height = 220;
    QString tint = u"0A6CFF"_qs; // RRGGBB

    explicit KChart(QString name, std::optional<QString> boundTable = std::nullopt, QString labelColumn = {},
                    QString valueColumn = {}, Style style = Style::bar);

    // The value of a cell: its digits, points and a leading minus read as a C-locale number; 0 when
    // they do not make one.
    static double numberFromText(QStringView text);

    static std::shared_ptr<KChart> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

template <> struct EnumTable<KChart::Style>
{
    static constexpr auto rows = std::to_array<EnumRow<KChart::Style>>({
        {KChart::Style::bar, u"Bars"},
        {KChart::Style::line, u"Line"},
    });
};
static_assert(tableIsInDeclarationOrder<KChart::Style>());

} // namespace kv
