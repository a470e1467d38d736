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
                    QString valueColumn = {});
    KChart(QString name, std::optional<QString> boundTable, QString labelColumn, QString valueColumn, Style style);

    // The value of a cell: its digits, points and a leading minus read as a C-locale number; 0 when
    // they do not make one.
    static double numberFromText(QStringView text);

    // Whether the bars count rows rather than add up a column: no column is named for their height.
    bool countsRows() const { return valueColumn.isEmpty(); }
    // The title of that choice in the Height by menu.
    static QString countTitle() { return QStringLiteral("Number of rows"); }
    // One bar per name of the Bars column, in the order the names first come, each as high as the
    // rows that carry it.
    static QList<std::pair<QString, qint64>> rowCounts(const QStringList& labels);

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
