#pragma once

// A table of the designed app: typed columns, where its rows come from, and the sample rows
// the designer shows and edits (each a list of cell texts in column order).

#include "core/values/DatabaseColumn.h"
#include "core/values/JsonReader.h"
#include "core/values/JsonWriter.h"
#include "core/values/TableSource.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace kv {

struct DatabaseTable
{
    QUuid id = QUuid::createUuid();
    QString name;
    QList<DatabaseColumn> columns;
    TableSource source;
    QList<QStringList> sampleRows;

    bool operator==(const DatabaseTable&) const = default;

    QStringList columnNames() const;

    // The one sentence that says what is wrong with the write-back of the table's source;
    // none when nothing is.
    std::optional<QString> writeBackProblem() const;

    // The row cut or padded with empty texts to the table's width (one cell without columns).
    QStringList fitRow(const QStringList& row) const;

    // Replaces the sample rows with delimited text (typically copied from a spreadsheet): a
    // header line matching the column names is skipped, a table without columns takes its
    // columns from the first line, text columns get the type their values suggest, and cells
    // are stored in their column's form where they fit. Text without lines changes nothing.
    void pasteRows(QStringView text);

    // Every cell made whole text: a surrogate without its other half becomes U+FFFD, as no file
    // the app carries could hold it. Whether any cell changed.
    bool replaceLoneSurrogates();

    static DatabaseTable decode(JsonReader& reader);
    QJsonObject encode() const;
    void encodeFields(JsonWriter& writer) const;
};

size_t qHash(const DatabaseTable& table, size_t seed = 0);

// A table whose cells are whole text, made so where it is built (`replaceLoneSurrogates`): a worker
// builds it of a table of many thousand rows, which the window's thread then need not look through
// again when the table goes into the project.
class WholeTextTable
{
public:
    WholeTextTable() = default;
    explicit WholeTextTable(DatabaseTable table) : m_table(std::move(table)) { m_table.replaceLoneSurrogates(); }
    const DatabaseTable& table() const { return m_table; }

private:
    DatabaseTable m_table;
};

} // namespace kv
