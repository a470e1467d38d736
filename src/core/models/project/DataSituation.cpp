/*
 * Describes a preview situation and reshapes a table's rows to suit it; the network situations
 * leave the rows alone.
 */
#include "core/models/project/DataSituation.h"

namespace kv {

QString situationDetail(DataSituation situation)
{
    const auto& row = enumRow(situation);
    const QString detail = staticText(row.detail);
    // A number of 0 marks a description without "%1".
    return row.number ? detail.arg(row.number) : detail;
}

QList<QStringList> situationRows(DataSituation situation, const QList<QStringList>& rows,
                                 const QStringList& columnNames)
{
    switch (situation) {
    case DataSituation::designed:
    case DataSituation::slowNetwork:
    case DataSituation::failingNetwork:
        return rows;
    case DataSituation::empty:
        return {};
    case DataSituation::one:
        return rows.size() >= 2 ? rows.first(1) : rows;
    case DataSituation::many:
        break;
    }

    QList<QStringList> source = rows;
    // The placeholder row also keeps the modulo below from dividing by zero.
    if (source.isEmpty()) {
        QStringList placeholder;
        for (const QString& name : columnNames)
            placeholder.append(name + u" value"_qs);
        source.append(placeholder);
    }
    QList<QStringList> out;
    out.reserve(kManyRowsCount);
    for (int i = 0; i < kManyRowsCount; ++i) {
        // The rows repeat in turn under a running number: with rows A and B, the third is "3. A".
        // A row without cells gets the number as its only cell.
        QStringList row = source[i % source.size()];
        const QString number = QString::number(i + 1);
        if (row.isEmpty())
            row.append(number);
        else
            row[0] = number + u". "_qs + row[0];
        out.append(row);
    }
    return out;
}

} // namespace kv
