// Table commands of the data sheet and the remote control: add, delete, rename, replace, build
// screens, reload rows from the source, and give a table a data file.
#include "store/ProjectStore.h"
#include "store/StoreCore.h"
#include "store/PropertyWrites.h"

#include "ai/ScreenFactory.h"
#include "core/authoring/TableProperties.h"
#include "core/models/objects/KListBox.h"
#include "core/values/JsonTextBounds.h"
#include "core/values/JsonWriter.h"
#include "core/values/TextRules.h"
#include "import/TableImport.h"
#include "import/TableImportJob.h"
#include "platform/PathSafety.h"
#include "storage/KeychainItem.h"
#include "storage/TableDataSource.h"
#include "store/ImportedFile.h"
#include "store/ProjectReferences.h"
#include "analysis/UsageSite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <atomic>

namespace kv {

namespace {

constexpr qint64 reloadLimit = 20000;

DatabaseColumn textColumn(const QString& name)
{
    DatabaseColumn column;
    column.name = name;
    column.type = ColumnType::text;
    column.scale = 2;
    return column;
}

} // namespace

QString StoreTableCommands::uniqueTableName(const QString& base) const
{
    const auto taken = [&](const QString& name) {
        const auto& tables = self().project()->schema.tables;
        return std::any_of(tables.begin(), tables.end(),
                           [&](const DatabaseTable& t) { return t.name == name; });
    };
    if (!taken(base)) return base;
    for (int n = 2;; ++n)
        if (const QString name = u"%1 %2"_qs.arg(base).arg(n); !taken(name)) return name;
}

DatabaseTable StoreTableCommands::addTable()
{
    DatabaseTable table;
    table.name = self().project()->schema.newTableName();
    table.columns = {textColumn(u"name"_qs), textColumn(u"value"_qs)};
    self().project()->schema.tables.append(table);
    core().markChangedBesideScreens();
    return table;
}

namespace {

// "A", "A and B", "A, B and C".
QString listedInWords(const QStringList& items)
{
    if (items.size() < 2) return items.join(QString());
    return QStringList(items.mid(0, items.size() - 1)).join(u", "_qs) + u" and "_qs + items.last();
}

} // namespace

void StoreTableCommands::deleteTable(const DatabaseTable& table)
{
    // What loses the table lies on the screens that mention it.
    const StoreChange unbinding = self().screensMentioning(table.name);
    for (const auto& gone : self().project()->schema.tables)
        if (gone.id == table.id && gone.source.kind == TableSource::Kind::file && !gone.source.fileName.isEmpty())
            core().importWork().dataFilesLetGo.insert(gone.source.fileName);
    self().project()->schema.tables.removeIf([&](const DatabaseTable& t) { return t.id == table.id; });
    // What loses its table is told, so nothing is unbound unseen; the undo step holds it all.
    const QStringList unbound = ProjectReferences::forgetTable(*self().project(), table.name);
    QStringList papers;
    for (const auto& paper : self().project()->papers)
        if (paper->tableName == table.name) papers.append(paper->name);
    QString told = u"Deleted the table "_qs + table.name;
    if (!unbound.isEmpty()) told += u" and unbound "_qs + listedInWords(unbound);
    qsizetype steps = 0;
    forEachStep(*self().project(), [&](ActionRule& step, const auto&) {
        if (step.targetTable == table.name) ++steps;
    });
    if (steps > 0)
        told += u"; "_qs + (steps == 1 ? u"1 step still names it"_qs : QString::number(steps) + u" steps still name it"_qs);
    if (!papers.isEmpty())
        told += u"; "_qs + listedInWords(papers) + (papers.size() == 1 ? u" prints"_qs : u" print"_qs) +
                u" nothing until given another table"_qs;
    if (!unbound.isEmpty() || !papers.isEmpty() || steps > 0) told += u". Undo brings "_qs + table.name + u" back with them"_qs;
    self().setStatusMessage(told + u'.', ProjectStore::StatusKind::success);
    core().markChange(unbinding);
}

std::optional<Prompter::Question> StoreTableCommands::tableDeletionQuestion(const DatabaseTable& table) const
{
    const auto sites = UsageSite::usesOfTable(*self().project(), table.name);
    if (sites.isEmpty()) return std::nullopt;
    // The places by name, each once: a screen, else where a step sits (a module, a paper).
    QStringList places;
    for (const auto& site : sites) {
        const QString place = site.screen ? *site.screen : site.location.section(u" · "_qs, 0, 0);
        if (!places.contains(place)) places.append(place);
    }
    const QString times = sites.size() == 1 ? u"once"_qs : QString::number(sites.size()) + u" times"_qs;
    return Prompter::Question{u"Delete the table "_qs + table.name + u'?',
                              listedInWords(places) + (places.size() == 1 ? u" uses"_qs : u" use"_qs) +
                                  u" it ("_qs + times + u"): their lists lose it and their steps name a table "_qs +
                                  u"that is gone. Undo brings it back with them."_qs,
                              {u"Cancel"_qs, u"Delete"_qs}};
}

bool StoreTableCommands::deleteTableAsking(const DatabaseTable& table)
{
    if (const auto question = tableDeletionQuestion(table))
        if (self().ask(*question) != 1) return false;
    deleteTable(table);
    return true;
}

bool StoreTableCommands::renameTable(const QString& oldName, const QString& newName)
{
    const QString name = trimSpacesAndTabs(newName);
    if (name.isEmpty() || name == oldName) return false;
    DatabaseTable* table = self().project()->schema.tableNamed(oldName);
    if (!table) return false;
    if (core().refusesName(name)) return false;
    for (const auto& other : self().project()->schema.tables)
        if (&other != table && oneName(other.name, name)) {
            self().setStatusMessage(u"There is already a table called "_qs + other.name + u'.');
            return false;
        }
    table->name = name;
    // Only the screens on which a field took the new name changed.
    QHash<QUuid, int> renamedOn = ProjectReferences::renameTable(*self().project(), oldName, name);
    StoreChange renamed = StoreChange::of(QSet<QUuid>(renamedOn.keyBegin(), renamedOn.keyEnd()));
    renamed.renamed = StoreRename{oldName, name};
    renamed.renamedFields = std::move(renamedOn);
    core().markChange(renamed);
    return true;
}

bool StoreTableCommands::updateTable(const DatabaseTable& table)
{
    if (auto refused = storedNamesRefusal(table)) {
        self().setStatusMessage(*refused, ProjectStore::StatusKind::warning);
        return false;
    }
    for (auto& t : self().project()->schema.tables)
        if (t.id == table.id) {
            if (t.source.kind == TableSource::Kind::file && !t.source.fileName.isEmpty() &&
                (table.source.kind != TableSource::Kind::file || table.source.fileName != t.source.fileName))
                core().importWork().dataFilesLetGo.insert(t.source.fileName);
            t = table;
            // A cell typed, pasted, read or sent by the remote control is kept as whole text.
            t.replaceLoneSurrogates();
            core().markChangedBesideScreens();
            return true;
        }
    return false;
}

std::optional<QString> StoreTableCommands::storedNamesRefusal(const DatabaseTable& table)
{
    if (auto refused = JsonTextBounds::nameRefusal(table.name)) return u"The table's name is too long. "_qs + *refused;
    for (const auto& column : table.columns)
        if (auto refused = JsonTextBounds::nameRefusal(column.name))
            return u"A column's name is too long. "_qs + *refused;
    return std::nullopt;
}

bool StoreTableCommands::setTableProperty(const QUuid& tableID, QStringView key, const PropertyValue& value,
                                          PropertyWriteMode mode)
{
    for (auto& table : self().project()->schema.tables)
        if (table.id == tableID)
            return PropertyWrites::write(self(), TableProperties::rows(), table, key, value,
                                         StoreEdit::ofProjectParts().writing(PropertyTarget::table, tableID, key.toString()),
                                         {.mode = mode, .missing = u"A table has no property “%1”."_qs});
    return false;
}

bool StoreTableCommands::setColumnProperty(const QUuid& tableID, const QUuid& columnID, QStringView key,
                                           const PropertyValue& value)
{
    for (auto& table : self().project()->schema.tables) {
        if (table.id != tableID) continue;
        for (qsizetype i = 0; i < table.columns.size(); ++i)
            if (table.columns[i].id == columnID) {
                TableColumn column{&table, i};
                return PropertyWrites::write(
                    self(), ColumnProperties::rows(), column, key, value,
                    StoreEdit::ofProjectParts().writing(PropertyTarget::column, columnID, key.toString()),
                    {.missing = u"A column has no property “%1”."_qs});
            }
    }
    return false;
}

KScreenPtr StoreTableCommands::buildScreens(const DatabaseTable& table)
{
    const auto made = ScreenFactory::make(table);
    // Names are made free against the project and against the new screens named before them.
    QSet<QString> taken;
    for (const auto& s : self().project()->screens)
        for (const auto& o : s->allObjects())
            taken.insert(o->name.normalized(QString::NormalizationForm_C));
    const auto freeName = [&](const QString& wanted) {
        QString name = wanted;
        for (int n = 2; taken.contains(name.normalized(QString::NormalizationForm_C)); ++n)
            name = wanted + QString::number(n);
        taken.insert(name.normalized(QString::NormalizationForm_C));
        return name;
    };
    for (const auto& screen : made.screens)
        for (const auto& object : screen->allObjects())
            object->name = freeName(object->name);
    self().project()->screens.append(made.screens);
    self().setCurrentScreenID(made.list->id);
    if (self().selectedObjectID() && !made.list->object(*self().selectedObjectID())) self().setSelectedObjectID(made.list->id);
    self().log().add(ActivityLog::Kind::success,
               u"Built %1 for %2"_qs.arg(countedNoun(made.screens.size(), u"screen", u"screens"), table.name));
    core().markChangedBesideScreens();
    return made.list;
}

namespace {

// The rows of reloadTableRows arriving on the main thread.
void finishTableReload(ProjectStore& store, const TableRowsAnswer& answer, const DatabaseTable& started,
                       const std::function<void(bool)>& completion)
{
    const auto done = [&](bool ok) {
        if (completion) completion(ok);
    };
    auto loading = store.loadingTableIDs();
    loading.remove(started.id);
    store.setLoadingTableIDs(loading);
    if (!answer) {
        store.setStatusMessage(started.name + u": "_qs + answer.error().description());
        return done(false);
    }
    // The rows go into the table as it is now: a name, columns or source changed while they were
    // loading stay as they were changed.
    auto current = std::find_if(store.project()->schema.tables.begin(), store.project()->schema.tables.end(),
                                [&](const DatabaseTable& t) { return t.id == started.id; });
    if (current == store.project()->schema.tables.end()) return done(false);
    DatabaseTable table = *current;
    table.sampleRows = answer->rows.mid(0, reloadLimit);
    table.source.knownRowCount = answer->total;
    table.source.lastLoaded = dateText(store.clock()->now());
    {
        // The rows and the lists bound to them are one change.
        const ProjectStore::ChangeBatch batch(store);
        store.updateTable(table);
        for (const auto& screen : store.project()->screens)
            for (const auto& field : screen->scrollForm->fields)
                if (field->kind() == ObjectKind::listBox) {
                    auto& list = static_cast<KListBox&>(*field);
                    if (list.boundTable == table.name) store.bindTable(list, table.name);
                }
    }
    const qint64 kept = table.sampleRows.size();
    const qint64 total = answer->total;
    const QString count =
        kept < total ? groupedCount(kept) + u" of "_qs + groupedCount(total) : groupedCount(total);
    store.setStatusMessage(u"Loaded "_qs + count + u" rows into "_qs + table.name, ProjectStore::StatusKind::success);
    done(true);
}

} // namespace

void StoreTableCommands::reloadTableRows(const DatabaseTable& table, std::function<void(bool)> completion)
{
    if (table.source.kind == TableSource::Kind::local) {
        self().setStatusMessage(table.name + u" is a local table — type its rows here."_qs);
        if (completion) completion(false);
        return;
    }
    auto loading = self().loadingTableIDs();
    loading.insert(table.id);
    self().setLoadingTableIDs(loading);
    QPointer<ProjectStore> alive(&self());
    loadTableRows(table, self().documentURL(), 0, reloadLimit,
                  [alive, table, completion = std::move(completion)](TableRowsAnswer answer) {
                      // A window closed meanwhile drops the answer.
                      if (alive) finishTableReload(*alive, answer, table, completion);
                  });
}

void StoreTableCommands::importDataFile(const DatabaseTable& table)
{
    if (!self().documentURL()) {
        self().setStatusMessage(u"Save the project first, then data files have somewhere to live."_qs);
        return;
    }
    FilePicker::Request request;
    request.mode = FilePicker::Request::Mode::openFile;
    request.prompt = u"Import"_qs;
    request.extensions = {u"csv"_qs, u"json"_qs, u"txt"_qs};
    request.kind = u"import"_qs;
    const auto picked = self().choose(request);
    if (!picked) return;
    const QString dataFolder = QDir(*self().documentURL()).filePath(u"data"_qs);
    // A data file another table reads stays; this table's own older file is replaced.
    const auto usedElsewhere = [&](const QString& existing) {
        const QString name = QFileInfo(existing).fileName();
        return std::any_of(self().project()->schema.tables.begin(), self().project()->schema.tables.end(),
                           [&](const DatabaseTable& t) {
                               return t.id != table.id && t.source.kind == TableSource::Kind::file &&
                                      t.source.fileName == name;
                           });
    };
    auto stored = ImportedFile::copyInto(*picked, dataFolder, usedElsewhere);
    if (!stored) {
        self().setStatusMessage(u"Could not import: "_qs + stored.error());
        return;
    }
    DatabaseTable changed = table;
    for (const auto& t : self().project()->schema.tables)
        if (t.id == table.id) changed = t;
    changed.source.kind = TableSource::Kind::file;
    changed.source.fileName = *stored;

    self().updateTable(changed);
    self().reloadTableRows(changed);
}

// Turning a data file into project tables: small tables live inside the project, big ones in a
// data file beside it with sample rows in the project. The reading and copying run away from the
// main thread (import/TableImportJob.h); the project changes only on the main thread, once, at the
// end, and the import waiting in the import sheet is the store's.

namespace {

using TableImport::keptWhole;

const QStringList importExtensions{u"csv"_qs,    u"tsv"_qs,     u"txt"_qs, u"json"_qs,
                                   u"sqlite"_qs, u"sqlite3"_qs, u"db"_qs,  u"xlsx"_qs};

bool sameNameIgnoringCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The base when nothing taken has it (letter case ignored), else the base followed directly by the
// first free number from 2.
QString freeName(const QString& base, const QStringList& taken)
{
    const auto isTaken = [&](const QString& name) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const QString& t) { return sameNameIgnoringCase(t, name); });
    };
    if (!isTaken(base)) return base;
    for (int n = 2;; ++n)
        if (const QString name = base + QString::number(n); !isTaken(name)) return name;
}

// A table name as a data file name: characters that cannot stand in one path component become "_".
QString dataFileStem(const QString& tableName)
{
    QString stem = tableName;
    for (QChar& c : stem)
        if (c == u'/' || c == u'\\' || c.unicode() == 0 || c.category() == QChar::Other_Control) c = u'_';
    if (stem.trimmed().isEmpty() || stem.startsWith(u'.')) stem.prepend(u"Imported");
    return stem;
}

// Tells the store's work how far an import has come, while the store is there.
TableImport::WorkTold workOf(const QPointer<ProjectStore>& store)
{
    return {QPointer<QObject>(store.data()), [store](qint64 done, qint64 total) {
                if (!store || !store->work()) return;
                if (total < 0) return store->setWorkDone(done);
                WorkProgress work = *store->work();
                work.done = done;
                work.total = total;
                store->setWork(work);
            }};
}

// Copies the chosen tables away from the main thread, then brings them into the project, once.
QCoro::Task<> importTask(QPointer<ProjectStore> store, TableImport::ImportJob job,
                         std::function<void(QStringList)> completion)
{
    const QString url = job.url;
    const TableImport::ImportOutcome outcome = co_await TableImport::runImport(std::move(job), workOf(store));
    if (!store) {
        // The window closed meanwhile: nothing arrives, but nobody is left waiting.
        if (completion) completion({});
        co_return;
    }
    store->applyImport(outcome.tables, url, outcome.failures, outcome.lineBreaks, completion);
}

QCoro::Task<bool> answered(bool value)
{
    co_return value;
}

// Reads the file on a worker and hands the reading to the store on the main thread; a reading
// stopped meanwhile is dropped there.
QCoro::Task<bool> readingTask(QPointer<ProjectStore> store, QString url, std::shared_ptr<std::atomic<bool>> stop)
{
    const auto reading = co_await TableImport::readOnWorker(url, stop, workOf(store));
    if (!store) co_return false;
    co_return store->finishReading(url, stop, reading);
}

// Whether the candidate's columns are the table's, in any order and letter case.
bool sameColumns(const TableImport::Candidate& candidate, const DatabaseTable& table)
{
    if (candidate.columns.size() != table.columns.size() || table.columns.isEmpty()) return false;
    return std::ranges::all_of(candidate.columns, [&](const TableImport::Column& column) {
        return std::ranges::any_of(table.columns,
                                   [&](const DatabaseColumn& own) { return oneName(own.name, column.name); });
    });
}

QString rowText(const DatabaseTable& table)
{
    const qint64 kept = table.sampleRows.size();
    const qint64 known = table.source.knownRowCount;
    return kept < known ? groupedCount(kept) + u" of "_qs + groupedCount(known) : groupedCount(kept);
}

} // namespace

void StoreTableCommands::chooseImportFile(const std::optional<QString>& into)
{
    FilePicker::Request request;
    request.mode = FilePicker::Request::Mode::openFile;
    request.prompt = u"Look Inside"_qs;
    request.kind = u"import"_qs;
    request.message = u"A CSV, a tab-separated file, JSON, a SQLite database or an Excel workbook."_qs;
    request.extensions = importExtensions;
    if (auto picked = self().choose(request)) {
        QCoro::Task<bool> reading = self().prepareImport(*picked, into);
        Q_UNUSED(reading);
    }
}

QCoro::Task<bool> StoreTableCommands::prepareImport(QString url, std::optional<QString> into)
{
    const QString fileName = QFileInfo(url).fileName();
    if (core().importWork().importStop) {
        const QString sentence = u"Rows are still being copied — wait for them, or stop them, before reading "_qs +
                                 fileName + u'.';
        self().setStatusMessage(sentence);
        self().log().add(ActivityLog::Kind::info, u"Import: "_qs + sentence);
        return answered(false);
    }
    // A newer file takes the place of one still being read.
    if (core().importWork().readStop) core().importWork().readStop->store(true);
    auto stop = std::make_shared<std::atomic<bool>>(false);
    core().importWork().readStop = stop;
    core().importWork().readingFile = fileName;
    core().importWork().intoTable = std::move(into);
    self().setWork(WorkProgress{u"Reading "_qs + fileName, 0, 0});
    return readingTask(QPointer<ProjectStore>(&self()), std::move(url), std::move(stop));
}

bool StoreTableCommands::finishReading(const QString& url, const std::shared_ptr<std::atomic<bool>>& stop,
                                       const TableImport::Result<TableImport::Reading>& reading)
{
    if (core().importWork().readStop != stop || stop->load()) return false;
    core().importWork().readStop.reset();
    self().setWork(std::nullopt);
    if (!reading) {
        const QString sentence = reading.error().sentence();
        self().setStatusMessage(sentence);
        self().log().add(ActivityLog::Kind::info, u"Import: "_qs + sentence);
        return false;
    }
    PendingImport pending;
    pending.url = url;
    pending.reading = *reading;
    // Proposed names are free among the project's tables and among the names proposed before them;
    // the table of a file of one table whose columns are those of the chosen table is proposed
    // under that table's name, ticked: importing it refreshes that table.
    QStringList taken = self().project()->schema.tableNames();
    std::optional<DatabaseTable> into = self().project()->schema.table(core().importWork().intoTable);
    if (reading->candidates.size() != 1) into.reset();
    for (const auto& candidate : reading->candidates) {
        if (into && sameColumns(candidate, *into)) {
            pending.names.insert(candidate.name, into->name);
            pending.chosen.insert(candidate.name);
            into.reset();
            continue;
        }
        const QString proposed = freeName(candidate.name, taken);
        pending.names.insert(candidate.name, proposed);
        taken.append(proposed);
    }
    if (reading->candidates.size() == 1) pending.chosen.insert(reading->candidates.first().name);
    self().setPendingImport(pending);
    return true;
}

bool StoreTableCommands::isReadingImport() const
{
    return core().importWork().readStop != nullptr;
}

void StoreTableCommands::importChosenTables(const PendingImport& pending,
                                      std::function<void(QStringList)> completion)
{
    const auto notStarted = [&] {
        if (completion) completion({});
    };
    TableImport::ImportJob job;
    job.url = pending.url;
    job.reading = pending.reading;
    for (const auto& candidate : pending.reading.candidates)
        if (pending.chosen.contains(candidate.name)) job.candidates.append(candidate);
    if (job.candidates.isEmpty()) return notStarted();
    for (const auto& candidate : std::as_const(job.candidates))
        if (candidate.total > keptWhole && !self().documentURL()) {
            // Its rows live in a data file beside the project, which has no folder yet.
            self().setStatusMessage(u"Save the project first, then data files have somewhere to live."_qs);
            return notStarted();
        }

    // Two tables of one import never share a name, nor two data files a file.
    QStringList batchNames;
    QStringList usedFiles;
    for (const auto& candidate : std::as_const(job.candidates)) {
        const QString wanted = pending.names.value(candidate.name, candidate.name);
        const QString name = freeName(wanted, batchNames);
        batchNames.append(name);
        job.tableNames.append(name);
        QString file;
        if (candidate.total > keptWhole) {
            // A data file that another table reads stays that table's.
            QStringList taken = usedFiles;
            for (const auto& t : self().project()->schema.tables)
                if (t.source.kind == TableSource::Kind::file && !sameNameIgnoringCase(t.name, name))
                    taken.append(t.source.fileName);
            const QString stem = dataFileStem(name);
            file = stem + u".csv"_qs;
            for (int n = 2; taken.contains(file, Qt::CaseInsensitive); ++n)
                file = u"%1 %2.csv"_qs.arg(stem).arg(n);
            usedFiles.append(file);
        }
        job.fileNames.append(file);
    }
    qint64 total = 0;
    for (const auto& candidate : std::as_const(job.candidates))
        total += candidate.total;
    self().setWork(WorkProgress{u"Reading "_qs + pending.reading.fileName, 0, total});
    if (self().documentURL()) job.dataFolder = QDir(*self().documentURL()).filePath(u"data"_qs);
    job.dataFolderExisted = job.dataFolder.isEmpty() || QFileInfo(job.dataFolder).isDir();
    job.stop = std::make_shared<std::atomic<bool>>(false);
    core().importWork().importStop = job.stop;
    QCoro::Task<> task = importTask(QPointer<ProjectStore>(&self()), std::move(job), std::move(completion));
    Q_UNUSED(task);
}

void StoreTableCommands::applyImport(const QList<ImportedTable>& imported, const QString& url,
                               const QStringList& failures, const QMap<QString, qint64>& lineBreaks,
                               const std::function<void(QStringList)>& completion)
{
    self().setWork(std::nullopt);
    const QString fileName = QFileInfo(url).fileName();
    const bool stopped = core().importWork().importStop && core().importWork().importStop->load();
    core().importWork().importStop.reset();
    if (stopped) {
        const QString sentence = u"Import stopped — nothing of "_qs + fileName + u" was kept."_qs;
        self().log().add(ActivityLog::Kind::info, sentence);
        self().setStatusMessage(sentence);
        if (completion) completion({});
        return;
    }
    QStringList names;
    QStringList refusals = failures;
    for (const auto& item : imported) {
        DatabaseTable table = item.table;
        table.replaceLoneSurrogates();
        // A name a project file cannot keep (a database's table may have any) is refused like an
        // unreadable table, rather than saved into a file that would not open.
        if (auto refused = storedNamesRefusal(table)) {
            refusals.append(table.name.left(80) + u": "_qs + *refused);
            continue;
        }
        auto& tables = self().project()->schema.tables;
        auto existing = std::find_if(tables.begin(), tables.end(), [&](const DatabaseTable& t) {
            return sameNameIgnoringCase(t.name, table.name);
        });
        if (existing != tables.end()) {
            DatabaseTable refreshed = table;
            refreshed.name = existing->name;
            for (auto& column : refreshed.columns)
                for (const auto& old : existing->columns)
                    if (sameNameIgnoringCase(old.name, column.name)) {
                        column.name = old.name;
                        column.type = old.type;
                        column.scale = old.scale;
                        if (column.pointsAt.isEmpty()) column.pointsAt = old.pointsAt;
                        break;
                    }
            self().log().add(ActivityLog::Kind::info,
                       u"Refreshed "_qs + existing->name + u" from "_qs + fileName + u" — "_qs +
                           rowText(refreshed) +
                           u" rows. The columns keep the types this project gave them."_qs);
            if (existing->source.kind == TableSource::Kind::file && existing->source.fileName != refreshed.source.fileName)
                core().importWork().dataFilesLetGo.insert(existing->source.fileName);
            *existing = refreshed;
        } else {
            tables.append(table);
            const QString rows = rowText(table);
            QString line = u"Imported %1 — %2, %3 %4"_qs.arg(table.name,
                                                            countedNoun(table.columns.size(), u"column", u"columns"),
                                                            rows, rows == u"1"_qs ? u"row"_qs : u"rows"_qs);
            if (table.source.kind == TableSource::Kind::file) line += u" in data/"_qs + table.source.fileName;
            self().log().add(ActivityLog::Kind::info, line);
        }
        // Rows the data file could not take are said as such, never passed off as the whole.
        if (item.written > 0 && item.written < item.total)
            self().log().add(ActivityLog::Kind::info, table.name + u": first "_qs + groupedCount(item.written) +
                                                    u" of "_qs + groupedCount(item.total) +
                                                    u" rows kept."_qs);
        names.append(table.name);
    }
    if (!names.isEmpty()) core().markChanged();
    for (const QString& failure : refusals)
        self().log().add(ActivityLog::Kind::info, u"Import refused "_qs + failure);
    for (auto it = lineBreaks.begin(); it != lineBreaks.end(); ++it)
        self().log().add(ActivityLog::Kind::info,
                   it.key() + u": "_qs + QString::number(it.value()) + u" value"_qs +
                       (it.value() == 1 ? QString() : u"s"_qs) +
                       u" had a line break in it, and it is a space now — a row here ends at the next "
                       "newline, which is what lets a file this size be read on a phone."_qs);
    // The reason a table was refused stands in the sentence the person reads, not only in the log.
    QString told = names.isEmpty() ? u"Nothing was imported."_qs : u"Imported "_qs + names.join(u", "_qs) + u'.';
    for (const QString& failure : refusals)
        told += u" Refused "_qs + failure + (failure.endsWith(u'.') ? QString() : u"."_qs);
    self().setStatusMessage(told, names.isEmpty() || !refusals.isEmpty() ? ProjectStore::StatusKind::warning : ProjectStore::StatusKind::success);
    if (completion) completion(names);
}

void StoreTableCommands::cancelImport()
{
    if (core().importWork().importStop) core().importWork().importStop->store(true);
    if (const auto reading = core().importWork().readStop) {
        reading->store(true);
        core().importWork().readStop.reset();
        self().setWork(std::nullopt);
        const QString sentence = u"Import stopped — nothing of "_qs + core().importWork().readingFile + u" was read."_qs;
        self().log().add(ActivityLog::Kind::info, sentence);
        self().setStatusMessage(sentence);
    }
}

bool StoreTableCommands::isImporting() const
{
    return core().importWork().importStop != nullptr;
}

// Where the rows of a table kept in a data file are read from, for the views that page through them.

std::optional<QString> StoreTableCommands::tableDataFile(const DatabaseTable& table) const
{
    if (table.source.kind != TableSource::Kind::file || table.source.fileName.isEmpty()) return std::nullopt;
    const auto folder = self().dataFolder();
    if (!folder) return std::nullopt;
    // The name comes from the project: it must stay inside the data folder.
    const auto path = PathSafety::resolveInside(*folder, table.source.fileName, u"The data file"_qs);
    if (!path) return std::nullopt;
    const QFileInfo info(*path);
    if (!info.isFile() || info.suffix().compare(u"json"_qs, Qt::CaseInsensitive) == 0) return std::nullopt;
    return *path;
}

} // namespace kv
