#pragma once

// The table schema of the trading-business example: twenty tables whose rows live in the
// generated data files, six kept in the project (five with sample rows) and three rate tables.

#include "core/values/DatabaseTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace kv::VidozoExample {

// The 29 tables in schema order; `small` sizes the known row counts of the file tables.
QList<DatabaseTable> tables(bool small);

// A table read from `fileName` in the data folder, knowing the row count of its name.
DatabaseTable fileTable(const QString& name, const QString& fileName,
                        const QList<std::pair<QString, ColumnType>>& columns, bool small);

// A table kept in the project with its sample rows; every column has scale 2 and points nowhere.
DatabaseTable localTable(const QString& name, const QList<std::pair<QString, ColumnType>>& columns,
                         QList<QStringList> rows = {});

// The rate tables, the same rows on every call.
DatabaseTable travelRates();
DatabaseTable foreignRates();
DatabaseTable payrollRates();

// The parts of the pump shown as a 3D model.
struct PartRecord
{
    QString name;
    QString shape;
    double x = 0, y = 0, z = 0, w = 0, h = 0, d = 0;
    QString colour;
    double value = 0;
};
QStringList partRow(const PartRecord& part);
QList<QStringList> partRows();

// The shapes of the warehouse hall plan; cells are set by column name.
void setHallCell(const QString& column, const QString& value, QStringList& row);
QList<QStringList> hallPlanRows();

QList<QStringList> messageRows();
QList<QStringList> revenueRows();
QList<QStringList> letterRows();

// The shortest text that reads back as the same number, whole numbers with ".0" ("500.0").
QString decimalText(double value);

} // namespace kv::VidozoExample
