/*
 * Carries out the commands that define a table or a module from JSON. Each finds its entry by
 * exact name or makes a new one, replaces the parts the command carries and leaves the others as
 * they were. The table command edits a copy and hands it to the store whole, while the module
 * command changes its module through one store call after another. Both look for refusals before
 * they change the project, and both hold a change batch while they do, so the order of checks,
 * batch and writes matters.
 */
#include "core/authoring/TableProperties.h"
#include "core/models/objects/KListBox.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteCommands.h"

namespace kv {

namespace {

// "web" → "Web", "cloud kit" → "Cloud Kit": each word's first letter upper case, the rest lower.
QString capitalised(const QString& text)
{
    QString result = text.toLower();
    bool startOfWord = true;
    for (auto& c : result) {
        if (c.isSpace()) {
            startOfWord = true;
        } else if (startOfWord) {
            // The first character that is not a space uses up the start of the word, letter or
            // not: "3d model" becomes "3d Model", because the 3 has no upper case and the d then
            // counts as inside the word.
            c = c.toUpper();
            startOfWord = false;
        }
    }
    return result;
}

// All or nothing: one value that is not a string gives none, so the caller leaves the stored map
// alone instead of writing half of it. An empty object gives an empty map, which is still written.
std::optional<QMap<QString, QString>> textMap(const QJsonValue& value)
{
    if (!value.isObject()) return std::nullopt;
    QMap<QString, QString> map;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString()) return std::nullopt;
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

// The source a script describes, written key by key through the table's rows as the data window
// writes them; a script's kind is read in any case ("web" is "Web").
void writeSource(ProjectStore& store, const QUuid& tableID, const QJsonObject& keys)
{
    const auto write = [&](QStringView key, const PropertyValue& value) {
        store.setTableProperty(tableID, key, value, PropertyWriteMode::remote);
    };
    // Only the kind is recased; the other values go to the store as the script spelled them. A key
    // the script leaves out writes nothing, so that part of the source stays.
    if (const auto kind = text(keys, u"kind"_qs)) write(u"kind", capitalised(*kind));
    if (const auto file = text(keys, u"file"_qs)) write(u"fileName", *file);
    if (const auto url = text(keys, u"url"_qs)) write(u"url", *url);
    if (const auto method = text(keys, u"method"_qs)) write(u"method", *method);
    if (const auto path = text(keys, u"recordsPath"_qs)) write(u"recordsPath", *path);
    if (const auto headers = textMap(keys.value(u"headers"_qs))) write(u"headers", TableProperties::mapValue(*headers));
    if (const auto fieldMap = textMap(keys.value(u"fieldMap"_qs)))
        write(u"fieldMap", TableProperties::mapValue(*fieldMap));
}

} // namespace

// None and an empty list mean different things to the caller: without a "rows" array the table
// keeps its sample rows, while [] clears them. A single bad cell refuses the whole list, so [["a",
// 1]] gives none. Rows may differ in length, as [["a", "b"], ["c"]] does; the table command fits
// each to the table.
std::optional<QList<QStringList>> remote::rowList(const QJsonValue& value)
{

    if (!value.isArray()) return std::nullopt;
    QList<QStringList> rows;
    for (const auto& row : value.toArray()) {
        if (!row.isArray()) return std::nullopt;
        QStringList cells;
        for (const auto& cell : row.toArray()) {
            if (!cell.isString()) return std::nullopt;
            cells.append(cell.toString());
        }
        rows.append(cells);
    }
    return rows;
}

QJsonObject RemoteControl::Commands::table(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    const auto name = text(command, u"name"_qs);
    if (!name) return errorAnswer(u"Missing table name"_qs);
    // The whole command is one undo step, however many of its parts change the project.
    const ProjectStore::ChangeBatch batch(store);
    const auto& tables = store.project()->schema.tables;
    const auto found =
        std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.name == *name; });
    // From here to updateTable the work is on a copy, so a refusal can return without having
    // touched the project.
    DatabaseTable table;
    if (found != tables.end())
        table = *found;
    else
        table.name = *name;
    // Settled while the list is still untouched: once addTable has run, the iterator can no longer
    // be relied on.
    const bool isNew = found == tables.end();

    // Columns come before csv and rows, so that those meet the table with its new columns. Every
    // column is made afresh from its name alone, so a column that is listed again does not keep
    // the type it had.
    if (const auto columns = textList(command, u"columns"_qs)) {
        table.columns.clear();
        for (const QString& column : *columns) {
            DatabaseColumn made;
            made.name = column;
            table.columns.append(made);
        }
    }
    if (const auto csv = text(command, u"csv"_qs)) table.pasteRows(*csv);
    if (const auto rows = remote::rowList(command.value(u"rows"_qs))) {
        // When a command has both csv and rows, the rows win: this drops the sample rows the csv
        // has just put in.
        table.sampleRows.clear();
        for (const auto& row : *rows)
            table.sampleRows.append(table.fitRow(row));
    }
    // A name a project file cannot keep is refused before anything changes.
    if (const auto refused = StoreTableCommands::storedNamesRefusal(table)) return errorAnswer(*refused);
    // A new table is added through the store and then given what the command describes; the
    // store keeps the table's identity either way.
    if (isNew) table.id = store.addTable().id;
    // Writes the whole copy, with the source it had when it was taken. The source keys must
    // therefore be written afterwards, or this call would put the older source back over them.
    store.updateTable(table);
    if (const QJsonValue source = command.value(u"source"_qs); source.isObject())
        writeSource(store, table.id, source.toObject());
    // The source keys went to the store's table and not to the copy, so the copy takes the source
    // back for the summary in the answer.
    for (const DatabaseTable& written : store.project()->schema.tables)
        if (written.id == table.id) table.source = written.source;

    // List boxes know their table by name, so each one bound to this name is bound again now that
    // the table has changed. That includes a box that already carried the name before the table
    // was made.
    for (const auto& screen : store.project()->screens)
        for (const auto& field : screen->scrollForm->fields)
            if (field->kind() == ObjectKind::listBox)
                if (auto& list = static_cast<KListBox&>(*field); list.boundTable == table.name)
                    store.bindTable(list, table.name);
    return okAnswer(QJsonObject{{u"name"_qs, table.name},
                                {u"columns"_qs, QJsonArray::fromStringList(table.columnNames())},
                                {u"rows"_qs, qint64(table.sampleRows.size())},
                                {u"source"_qs, table.source.summary()}});
}

QJsonObject RemoteControl::Commands::module(RemoteControl&, const QJsonObject& command, ProjectStore& store)
{
    const auto name = text(command, u"name"_qs);
    if (!name) return errorAnswer(u"Missing module name"_qs);
    KelvaModulePtr module;
    for (const auto& candidate : store.project()->modules)
        if (candidate->name == *name) {
            module = candidate;
            break;
        }
    // A step whose gaps would refuse a value refuses the command before anything changes, as the
    // step command does; the store's fillStep asks the same rules again.
    for (const auto& entry : command.value(u"steps"_qs).toArray()) {
        // The arguments are tried on a throwaway rule of the same verb, so nothing needs to be
        // added to find out whether they fit. Entries with an unknown verb are passed over here as
        // they are in the loop that adds the steps.
        const auto verbText = text(entry.toObject(), u"verb"_qs);
        const auto verb = verbText ? verbNamed(*verbText) : std::nullopt;
        if (!verb) continue;
        if (const auto refused =
                moduleStepArguments(entry.toObject(), store).refusal(*ActionRule::make(*verb), *store.project()))
            return errorAnswer(*refused);
    }
    // The whole command is one undo step, however many of its parts change the module.
    const ProjectStore::ChangeBatch batch(store);
    // Made only after all the steps have passed, so a refused command does not leave an empty
    // module behind.
    if (!module) module = store.addModule(*name);
    store.setEditingModuleID(module->id);

    const auto summary = text(command, u"summary"_qs);
    const auto icon = text(command, u"icon"_qs);
    const QJsonValue inputs = command.value(u"inputs"_qs);
    const QJsonValue steps = command.value(u"steps"_qs);
    const QJsonArray entries = steps.toArray();
    // An empty array passes this test, so "steps": [] clears the module's steps. A missing key, or
    // one entry that is not an object, keeps the existing steps.
    const bool replacesSteps =
        steps.isArray() &&
        std::all_of(entries.begin(), entries.end(), [](const QJsonValue& entry) { return entry.isObject(); });
    // A script's summary and icon are stored as it wrote them, an empty icon too.
    if (summary) store.setModuleProperty(module->id, u"summary", *summary, PropertyWriteMode::remote);
    if (icon) store.setModuleProperty(module->id, u"icon", *icon, PropertyWriteMode::remote);
    if (inputs.isArray()) {
        // The array replaces the inputs as a whole. An entry that cannot be read as an input is
        // dropped without an error, and an empty array leaves the module with none.
        QList<ModuleParameterPtr> parameters;
        for (const auto& entry : inputs.toArray())
            if (auto input = moduleInput(entry)) parameters.append(input);
        store.setModuleInputs(module->id, parameters);
    }
    if (replacesSteps) {
        store.clearModuleSteps(module->id);
        const auto owner = StepOwner::module(module->id);
        for (const auto& entry : entries) {
            const auto verbText = text(entry.toObject(), u"verb"_qs);
            const auto verb = verbText ? verbNamed(*verbText) : std::nullopt;
            // An unknown verb is skipped without an error, so the step count in the answer can be
            // lower than the number of entries sent: of three entries with one unknown verb, at
            // most two become steps.
            if (!verb) continue;
            if (const auto step = store.addStep(*verb, owner))
                store.fillStep(owner, step->id, moduleStepArguments(entry.toObject(), store));
        }
    }
    QStringList inputNames;
    for (const auto& parameter : module->parameters)
        inputNames.append(parameter->name);
    return okAnswer(QJsonObject{{u"name"_qs, module->name},
                                {u"inputs"_qs, QJsonArray::fromStringList(inputNames)},
                                {u"steps"_qs, qint64(module->steps.size())}});
}

StepArguments remote::moduleStepArguments(const QJsonObject& entry, const ProjectStore& store)
{
    StepArguments arguments;
    // A name that matches no object leaves the target unset, just as if the key were missing.
    if (const auto target = text(entry, u"target"_qs))
        if (const auto object = objectNamed(*target, store)) arguments.targetObjectID = object->id;
    arguments.targetTable = text(entry, u"table"_qs);
    arguments.stringValue = text(entry, u"text"_qs);
    if (const QJsonValue value = entry.value(u"bool"_qs); value.isBool()) arguments.boolValue = value.toBool();
    arguments.numberValue = decimal(entry, u"number"_qs);
    if (const auto wire = text(entry, u"wire"_qs)) arguments.valueRef = ValueRef::parameter(*wire);
    if (const auto name = text(entry, u"module"_qs)) {
        // Set, but holding no id, until a module matches. This keeps three cases apart: no
        // "module" key leaves the argument unset, an unknown name leaves it set and empty, and a
        // known name fills in the id.
        arguments.moduleID = std::optional<QUuid>();
        for (const auto& module : store.project()->modules)
            if (module->name == *name) {
                arguments.moduleID = module->id;
                break;
            }
    }
    return arguments;
}

} // namespace kv
