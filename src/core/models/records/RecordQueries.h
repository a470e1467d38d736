#pragma once

// Searches over a table's records, a picker's choices and a tab bar's items that the steps of the
// running app need: which records match a value, where a record stands, what a record holds under a
// name, and the list rows a list shows for records. Each takes values, answers a value and changes
// nothing; a search that finds nothing answers none, never -1.

#include "core/models/records/Record.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace kv {

class KelvasterObject;
class KScreen;
class KTabItem;

// The records whose cell in the column equals the value, letter case ignored (a missing cell is
// the empty text).
QList<Record> recordsWhereCellEquals(const QList<Record>& records, const QString& column,
                                     const QString& value);
// The records whose cell contains the text, letter case ignored; an empty text matches nothing.
QList<Record> recordsWhereCellContains(const QList<Record>& records, const QString& column,
                                       const QString& text);
// The record's text under the name, letter case ignored; the empty text when it holds none.
QString recordValueIgnoringCase(const Record& record, const QString& name);
// The first row equal to the record: the same columns with the same texts, case counting.
std::optional<qsizetype> indexOfRecord(const QList<Record>& rows, const Record& record);
// The first row that holds the texts of a record as a list or form shows it: every column of either
// with the same text, case counting, a column the one lacks counting as empty. A record saved from a
// form that had only some of the columns is found again from the row the list showed for it.
std::optional<qsizetype> indexOfShownRecord(const QList<Record>& rows, const Record& shown);
// The same, where several rows hold exactly what is shown: the one that many identical rows come
// before (the row tapped among its twins), else the last of them.
std::optional<qsizetype> indexOfShownRecord(const QList<Record>& rows, const Record& shown, qsizetype occurrence);

// The first record holding the column with exactly the value; a record without the column never
// matches, not even the empty value.
std::optional<qsizetype> indexOfRecordWithCell(const QList<Record>& records, const QString& column,
                                               const QString& value);
// The first record whose cell equals the value, letter case ignored.
std::optional<Record> firstRecordWhereCellEquals(const QList<Record>& records, const QString& column,
                                                 const QString& value);
// None when no column is named; otherwise the records whose cell equals the value.
std::optional<QList<Record>> recordsWhereCellEqualsIfColumn(const std::optional<QString>& column,
                                                            const QList<Record>& records,
                                                            const QString& value);
// One number per record, read leniently from its cell (0 for a blank or unreadable cell).
QList<double> columnNumbers(const QList<Record>& records, const QString& column);
// One list row per record, its cells in the columns' order, padded for a list box target.
QList<QStringList> listRowsForRecords(const QList<Record>& records, const QStringList& columns,
                                      const KelvasterObject& target);
// The first text equal to the value, letter case ignored.
std::optional<qsizetype> indexOfTextIgnoringCase(const QStringList& texts, const QString& value);
// The first item that opens the screen.
std::optional<qsizetype> tabIndexForScreen(const QList<std::shared_ptr<KTabItem>>& items,
                                           const KScreen& screen);

} // namespace kv
