#pragma once

#include "core/models/objects/KelvasterObject.h"
#include "core/values/ColumnType.h"

#include <QStringList>

#include <optional>

namespace kv {

struct DatabaseTable;

// A table-like list: column headings over rows of cell texts, its own or a bound table's, optionally
// grouped under section titles and sorted by a tapped heading.
class KListBox : public KelvasterObject
{
public:
    KV_OBJECT_KIND(listBox)

    struct GroupedRow
    {
        qint64 index = 0; // position in the rows that were grouped
        QStringList values;

        // The index, "|", then the values joined with the unit separator.
        QString id() const;
        bool operator==(const GroupedRow&) const = default;
    };

    struct RowGroup
    {
        QString title; // empty for the one group of an ungrouped list
        QList<GroupedRow> rows;

        QString id() const { return title; }
        bool operator==(const RowGroup&) const = default;
    };

    QStringList columnHeadings{u"Column 1"_qs, u"Column 2"_qs};
    std::optional<QString> boundTable;
    QList<QStringList> rows;
    double height = 200;
    bool showsHeader = true;
    QList<double> columnWidths; // weights, not points
    std::optional<qint64> groupByColumn;
    bool sortsOnHeaderTap = true;

    explicit KListBox(QString name, std::optional<QString> boundTable = std::nullopt);

    // At least one column is always shown.
    qsizetype shownColumnCount() const;

    // The rows under their group titles, titles in the order first met.
    QList<RowGroup> rowGroups(const QList<QStringList>& shownRows) const;
    // The share of the width of each shown column; equal shares when the weights give none.
    QList<double> columnFractions() const;
    // For each heading, the position of the table column of that name (letter case ignored), else
    // the heading's own position.
    QList<qint64> columnIndexes(const DatabaseTable* table) const;
    QList<ColumnType> columnTypes(const DatabaseTable* table) const;
    QList<qint64> columnScales(const DatabaseTable* table) const;
    // The row padded with empty cells to the shown column count; never cut.
    QStringList paddedRow(const QStringList& row) const;

    // The height of the list body: whole rows of 44 points, plus a group title when grouped.
    static double rowAreaHeight(bool showsHeader, bool grouped, double height);
    // A stable sort by one column: numbers by value for numeric types (cells without a number
    // last), otherwise texts in the order a file browser shows them.
    static QList<QStringList> sortedRows(const QList<QStringList>& rows, qint64 column, bool ascending,
                                         ColumnType type);

    static std::shared_ptr<KListBox> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

} // namespace kv
