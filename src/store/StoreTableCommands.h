#pragma once

// Tables: add, delete, rename, replace, build screens, reload rows, and importing tables from files.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "platform/Prompter.h"
#include "store/StoreCommandFamily.h"

#include <qcoro/qcorotask.h>

#include <atomic>

namespace kv {

namespace TableImport { // import/TableImport.h
struct Failure;
struct Reading;
}

class StoreTableCommands : public StoreCommandFamily<StoreTableCommands>
{
public:
    DatabaseTable addTable();
    void deleteTable(const DatabaseTable& table);
    // The question to ask before deleting a table that something uses ("Delete the table Orders?",
    // naming where it is used, Cancel first); none for a table used nowhere.
    std::optional<Prompter::Question> tableDeletionQuestion(const DatabaseTable& table) const;
    // Deletes the table once the person agrees, when it is used; false when they did not.
    bool deleteTableAsking(const DatabaseTable& table);
    bool renameTable(const QString& oldName, const QString& newName);
    // Replaces the table of the same id with this one; false, with the reason on the status line,
    // for a table or column name a project file cannot keep (storedNamesRefusal), or no such table.
    bool updateTable(const DatabaseTable& table);
    static std::optional<QString> storedNamesRefusal(const DatabaseTable& table);
    // Sets a property of the table, or of one of its columns, through its row (TableProperties.h):
    // one command, one undo step. False, with the reason on the status line, for a table or column
    // the project lacks, a key the table has no row for, or a value the row refuses.
    bool setTableProperty(const QUuid& tableID, QStringView key, const PropertyValue& value,
                          PropertyWriteMode mode = PropertyWriteMode::field);
    bool setColumnProperty(const QUuid& tableID, const QUuid& columnID, QStringView key, const PropertyValue& value);
    KScreenPtr buildScreens(const DatabaseTable& table);
    void reloadTableRows(const DatabaseTable& table, std::function<void(bool)> completion = {});
    void importDataFile(const DatabaseTable& table);
    QString uniqueTableName(const QString& base) const;

    // Table import

    // `into`: the table chosen when the file was asked for; a file of one table whose columns are
    // that table's is proposed under its name, ticked, so that importing it refreshes the table.
    void chooseImportFile(const std::optional<QString>& into = std::nullopt);
    // Reads the file into a pending import on a worker, so that the window answers meanwhile: the
    // store's work says "Reading <file>" until the reading is back, and cancelImport stops it. False
    // when it could not be read, was stopped or was replaced by a newer file, with the reason on the
    // status line and an earlier pending import left as it was. A file dropped while another is read
    // takes its place; one dropped while rows are copied is refused.
    QCoro::Task<bool> prepareImport(QString url, std::optional<QString> into = std::nullopt);
    // The reading of prepareImport arriving on the main thread; nothing when its flag is no longer
    // the one under way (stopped or replaced).
    bool finishReading(const QString& url, const std::shared_ptr<std::atomic<bool>>& stop,
                       const std::expected<TableImport::Reading, TableImport::Failure>& reading);
    bool isReadingImport() const;
    // The completion hears the names of the tables that arrived, empty when none did; it is called
    // in every case, also when the import does not start or the window closed meanwhile.
    void importChosenTables(const PendingImport& pending, std::function<void(QStringList)> completion = {});

    void applyImport(const QList<ImportedTable>& tables, const QString& url, const QStringList& failures,
                     const QMap<QString, qint64>& lineBreaks,
                     const std::function<void(QStringList)>& completion);
    // Stops the copy importChosenTables started: it ends at its next batch of rows, every data file
    // it was writing is removed, the project stays as it was and the status line says so. Stops a
    // reading of prepareImport at once: the window forgets it, and the worker ends at its next look
    // at the flag. Nothing while no import runs.
    void cancelImport();
    bool isImporting() const;
    // The delimited data file a table's rows are read from, inside the project's data folder; none
    // for a table of another kind, a JSON file, a project never saved or a file that is not there.
    std::optional<QString> tableDataFile(const DatabaseTable& table) const;
};

} // namespace kv
