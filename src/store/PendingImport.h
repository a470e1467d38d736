#pragma once

// A table import as the store holds it: the file read and waiting in the import sheet. ProjectStore
// names it ProjectStore::PendingImport, and the result of importing one of its candidates
// (import/TableImportJob.h) ProjectStore::ImportedTable.

#include "core/values/DatabaseTable.h"
#include "import/TableImport.h"
#include "import/TableImportJob.h"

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

} // namespace kv
