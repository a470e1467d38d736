// Table commands of the data sheet and the remote control: add, delete, rename, replace, build
// screens, reload rows from the source, and give a table a data file.
#include "store/ProjectStore.h"
#include "store/ProjectStorePrivate.h"

#include "ai/ScreenFactory.h"
#include "core/models/objects/KListBox.h"
#include "core/values/JsonWriter.h"
#include "core/values/TextRules.h"
#include "storage/KeychainItem.h"
#include "store/ImportedFile.h"
#include "store/ProjectReferences.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

namespace {

// The most rows one reload asks for, and also the most it keeps in the table.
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

// Counts up from 2 until a name is free: with "Orders" and "Orders 2" taken, "Orders" gives
// "Orders 3". Names are compared exactly, letter case included.
QString StoreTableCommands::uniqueTableName(const QString& base) const
{
    const auto taken = [&](const QString& name) {
        const auto& tables = self().d->project->schema.tables;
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
    table.name = self().d->project->schema.newTableName();
    table.columns = {textColumn(u"name"_qs), textColumn(u"value"_qs)};
    self().d->project->schema.tables.append(table);
    self().markChangedBesideScreens();
    // The caller gets a copy; later edits to it reach the project only through updateTable, which
    // matches by id.
    return table;
}

namespace {

// "A", "A and B", "A, B and C".
QString listedInWords(const QStringList& items)
{
    // An empty list gives an empty string and a single item gives itself, without any "and".
    if (items.size() < 2) return items.join(QString());
    return QStringList(items.mid(0, items.size() - 1)).join(u", "_qs) + u" and "_qs + items.last();
}

} // namespace

// Removes the table by id but follows its uses by name. The screens are collected first, because
// forgetTable unbinds what mentions the table and they could not be found by that name afterwards.
void StoreTableCommands::deleteTable(const DatabaseTable& table)
{
    // What loses the table lies on the screens that mention it.
    const StoreChange unbinding = self().screensMentioning(table.name);
    self().d->project->schema.tables.removeIf([&](const DatabaseTable& t) { return t.id == table.id; });
    // What loses its table is told, so nothing is unbound unseen; the undo step holds it all.
    const QStringList unbound = ProjectReferences::forgetTable(*self().d->project, table.name);
    QStringList papers;
    // Papers and steps that still carry the name after forgetTable are only counted and reported
    // here, not altered.
    for (const auto& paper : self().d->project->papers)
        if (paper->tableName == table.name) papers.append(paper->name);
    QString told = u"Deleted the table "_qs + table.name;
    if (!unbound.isEmpty()) told += u" and unbound "_qs + listedInWords(unbound);
    qsizetype steps = 0;
    forEachStep(*self().d->project, [&](ActionRule& step, const auto&) {
        if (step.targetTable == table.name) ++steps;
    });
    if (steps > 0)
        told += u"; "_qs + (steps == 1 ? u"1 step still names it"_qs : QString::number(steps) + u" steps still name it"_qs);
    if (!papers.isEmpty())
        told += u"; "_qs + listedInWords(papers) + (papers.size() == 1 ? u" prints"_qs : u" print"_qs) +
                u" nothing until given another table"_qs;
    // The sentence about Undo appears only when something besides the table was affected. One
    // unbound item A and two steps give "Deleted the table Orders and unbound A; 2 steps still
    // name it. Undo brings Orders back with them."
    if (!unbound.isEmpty() || !papers.isEmpty() || steps > 0) told += u". Undo brings "_qs + table.name + u" back with them"_qs;
    self().setStatusMessage(told + u'.');
    self().markChange(unbinding);
}

// Returns false, with nothing changed, for a blank or unchanged name, an unknown table or a clash
// with another table. Only the clash sets a status message.
bool StoreTableCommands::renameTable(const QString& oldName, const QString& newName)
{
    const QString name = trimSpacesAndTabs(newName);
    if (name.isEmpty() || name == oldName) return false;
    // This points into the project's own list, so no table may be added or removed before the name
    // is written through it.
    DatabaseTable* table = self().d->project->schema.tableNamed(oldName);
    if (!table) return false;
    for (const auto& other : self().d->project->schema.tables)
        if (&other != table && oneName(other.name, name)) {
            self().setStatusMessage(u"There is already a table called "_qs + other.name + u'.');
            return false;
        }
    // What follows the name lies on the screens that mention it.
    const StoreChange renamed = self().screensMentioning(oldName);
    table->name = name;
    ProjectReferences::renameTable(*self().d->project, oldName, name);
    self().markChange(renamed);
    return true;
}

// Overwrites the whole table that has the same id, so callers should start from the current one or
// they undo changes made since their copy. An id no longer in the project changes and marks
// nothing. A new name isn't carried to the references here; renameTable does that.
void StoreTableCommands::updateTable(const DatabaseTable& table)
{
    for (auto& t : self().d->project->schema.tables)
        if (t.id == table.id) {
            t = table;
            self().markChangedBesideScreens();
            return;
        }
}

KScreenPtr StoreTableCommands::buildScreens(const DatabaseTable& table)
{
    const auto made = ScreenFactory::make(table);
    // Names are made free against the project and against the new screens named before them.
    QSet<QString> taken;
    // Names are stored in composed form (NFC), so an accented letter counts as the same whether it
    // is one character or a letter plus a combining mark.
    for (const auto& s : self().d->project->screens)
        for (const auto& o : s->allObjects())
            taken.insert(o->name.normalized(QString::NormalizationForm_C));
    const auto freeName = [&](const QString& wanted) {
        QString name = wanted;
        for (int n = 2; taken.contains(name.normalized(QString::NormalizationForm_C)); ++n)
            name = wanted + QString::number(n);
        // Each name is reserved as soon as it is given out. If "List" exists already, two new
        // objects wanting "List" become "List2" and "List3".
        taken.insert(name.normalized(QString::NormalizationForm_C));
        return name;
    };
    for (const auto& screen : made.screens)
        for (const auto& object : screen->allObjects())
            object->name = freeName(object->name);
    self().d->project->screens.append(made.screens);
    self().setCurrentScreenID(made.list->id);
    // Keeps the primary selection on the screen now shown: an object that isn't on the new list
    // screen is replaced by that screen.
    if (self().d->selection.selectedObjectID && !made.list->object(*self().d->selection.selectedObjectID)) self().setSelectedObjectID(made.list->id);
    self().d->log->add(ActivityLog::Kind::success,
               u"Built %1 screens for %2"_qs.arg(made.screens.size()).arg(table.name));
    self().markChangedBesideScreens();
    return made.list;
}

// Starts loading and leaves the rest to finishTableReload, which also calls the completion. A
// local table has no source to read, so it reports false at once. The completion may be empty.
void StoreTableCommands::reloadTableRows(const DatabaseTable& table, std::function<void(bool)> completion)
{
    if (table.source.kind == TableSource::Kind::local) {
        self().setStatusMessage(table.name + u" is a local table — type its rows here."_qs);
        if (completion) completion(false);
        return;
    }
    // The set is copied, changed and handed back through the setter rather than altered in place;
    // finishTableReload takes the id out again the same way.
    auto loading = self().d->loadingTableIDs;
    loading.insert(table.id);
    self().setLoadingTableIDs(loading);
    QPointer<ProjectStore> alive(&self());
    loadTableRows(table, self().d->documentURL, 0, reloadLimit,
                  [alive, table, completion = std::move(completion)](TableRowsAnswer answer) {
                      // A window closed meanwhile drops the answer.
                      if (alive) alive->finishTableReload(answer, table, completion);
                  });
}

void StoreTableCommands::finishTableReload(const std::expected<BulkRows::Page, DataSourceError>& answer,
                                     const DatabaseTable& started, std::function<void(bool)> completion)
{
    const auto done = [&](bool ok) {
        if (completion) completion(ok);
    };
    // The loading mark goes before the answer is looked at, so it is cleared after a failure or a
    // deleted table as well.
    auto loading = self().d->loadingTableIDs;
    loading.remove(started.id);
    self().setLoadingTableIDs(loading);
    if (!answer) {
        self().setStatusMessage(started.name + u": "_qs + answer.error().description());
        return done(false);
    }
    // The rows go into the table as it is now: a name, columns or source changed while they were
    // loading stay as they were changed.
    auto current = std::find_if(self().d->project->schema.tables.begin(), self().d->project->schema.tables.end(),
                                [&](const DatabaseTable& t) { return t.id == started.id; });
    // The table was deleted while its rows were loading, so the rows are dropped and the
    // completion hears false.
    if (current == self().d->project->schema.tables.end()) return done(false);
    DatabaseTable table = *current;
    // The rows are cut to the limit but the source's full count is kept: with 50000 rows at the
    // source, 20000 are stored and knownRowCount is 50000.
    table.sampleRows = answer->rows.mid(0, reloadLimit);
    table.source.knownRowCount = answer->total;
    table.source.lastLoaded = dateText(self().d->services.clock->now());
    {
        // The rows and the lists bound to them are one change.
        const ProjectStore::ChangeBatch batch(self());
        // The table is stored before the lists are bound again, so that binding finds the new rows
        // in the project.
        self().updateTable(table);
        for (const auto& screen : self().d->project->screens)
            for (const auto& field : screen->scrollForm->fields)
                if (field->kind() == ObjectKind::listBox) {
                    // The kind check above is what makes this cast valid.
                    auto& list = static_cast<KListBox&>(*field);
                    if (list.boundTable == table.name) self().bindTable(list, table.name);
                }
    }
    const qint64 kept = table.sampleRows.size();
    const qint64 total = answer->total;
    // Both numbers appear only when rows were left out, as in 20000 of 50000; otherwise the total
    // stands alone.
    const QString count =
        kept < total ? groupedCount(kept) + u" of "_qs + groupedCount(total) : groupedCount(total);
    self().setStatusMessage(u"Loaded "_qs + count + u" rows into "_qs + table.name);
    done(true);
}

// Copies a picked file into the project's data folder, points the table at it and starts a reload.
// Without a project folder there is no place for the copy, so it stops before asking for a file. A
// cancelled picker or a failed copy leaves the table as it was.
void StoreTableCommands::importDataFile(const DatabaseTable& table)
{
    if (!self().d->documentURL) {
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
    const QString dataFolder = QDir(*self().d->documentURL).filePath(u"data"_qs);
    // A data file another table reads stays; this table's own older file is replaced.
    const auto usedElsewhere = [&](const QString& existing) {
        // Tables store a bare file name, so the path's folder is dropped before comparing. The
        // table's own id is left out, so its present file doesn't count as used elsewhere.
        const QString name = QFileInfo(existing).fileName();
        return std::any_of(self().d->project->schema.tables.begin(), self().d->project->schema.tables.end(),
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
    // The project's current version of the table is preferred to the caller's copy, since
    // updateTable replaces everything in it.
    for (const auto& t : self().d->project->schema.tables)
        if (t.id == table.id) changed = t;
    changed.source.kind = TableSource::Kind::file;
    changed.source.fileName = *stored;
    // The source must be stored before the reload: finishTableReload builds on the project's
    // table, and reloadTableRows turns away a table whose kind is still local.
    self().updateTable(changed);
    self().reloadTableRows(changed);
}

} // namespace kv
