#pragma once

// A table import as the store holds it: the file read and waiting in the import sheet, and the
// result of importing one of its candidates. ProjectStore names them ProjectStore::PendingImport
// and ProjectStore::ImportedTable.

#include "core/values/DatabaseTable.h"
#include "import/TableImport.h"

#include <QMap>
#include <QSet>
#include <QUuid>

namespace kv {

// A table import waiting in the import sheet.
struct StorePendingImport
{
    QUuid id = QUuid::createUuid();
    QString url;
    TableImport::Reading reading;
    QSet<QString> chosen;
    QMap<QString, QString> names; // candidate name → the table name it gets
};

// The result of importing one candidate, made away from the main thread.
struct StoreImportedTable
{
    DatabaseTable table;
    qint64 total = 0;   // rows the candidate holds in the file
    qint64 written = 0; // rows written to a data file; 0 for a table kept in the project
};

} // namespace kv
