// The language verbs that the runtime's language routine does not cover (reading fields from a
// text, choosing an option, ordering by likeness, dictation and speech), the document verbs, and
// the papers a step makes.

#include "preview/PreviewStepPerformer.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/papers/KelvasterPaper.h"
#include "core/models/papers/PaperScope.h"
#include "core/models/project/Formula.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/records/FormColumns.h"
#include "core/models/records/RecordQueries.h"
#include "core/models/rich/CalendarModel.h"
#include "platform/AppDataFolders.h"
#include "platform/Clock.h"
#include "platform/LaterResult.h"
#include "platform/LongWork.h"
#include "preview/Intelligence.h"
#include "preview/LanguageRules.h"
#include "preview/PostTask.h"

#include <QDir>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QSaveFile>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <expected>

namespace kv {

namespace {

void notice(PreviewRuntime& rt, const QString& sentence)
{
    rt.setMessageField(PreviewRuntime::MessageField::notice, sentence);
}

void alert(PreviewRuntime& rt, const QString& sentence)
{
    rt.setMessageField(PreviewRuntime::MessageField::alert, sentence);
}

// Gives the language to hear or speak in. An option that is missing, empty or "device" means the
// system's own language, cut before the underscore, so "de_DE" becomes "de". The "C" locale names
// no language, so it becomes "en".
QString languageCode(const std::optional<QString>& option)
{
    if (option && !option->isEmpty() && *option != u"device") return *option;
    const QString code = QLocale::system().name().section(u'_', 0, 0);
    return code.isEmpty() || code == u"C" ? u"en"_qs : code;
}

// Keys and fields run in parallel: the value found under keys[i] goes into fields[i], and the loop
// ends with the shorter list. The map of texts is copied, changed and set back once, so the
// runtime takes all the values together.
void fillForm(PreviewRuntime& rt, const QList<std::shared_ptr<KTextField>>& fields, const QStringList& keys,
              const QHash<QString, QString>& values)
{
    auto texts = rt.textValues();
    for (qsizetype i = 0; i < fields.size() && i < keys.size(); ++i) {
        const QString value = values.value(keys.at(i));
        // A key without a value leaves its field as it stands, so text already typed there is not
        // wiped by a reading that found nothing.
        if (!value.isEmpty()) texts.insert(fields.at(i)->id, value);
    }
    rt.setTextValues(std::move(texts));
}

// Selects the first option equal to the text, ignoring case: with "Red" and "Blue", the text
// "blue" selects index 1. When none matches, only the setting "First option" moves the picker, to
// index 0; any other setting leaves the selection alone.
void choose(PreviewRuntime& rt, const KPicker& picker, const QStringList& options, const QString& text,
            const QString& whenNothingFits)
{
    for (qsizetype i = 0; i < options.size(); ++i)
        if (options.at(i).compare(text, Qt::CaseInsensitive) == 0) {
            rt.setIndexValue(i, picker);
            return;
        }
    if (whenNothingFits == u"First option" && !options.isEmpty()) rt.setIndexValue(0, picker);
}

// The parameters are taken by value because the coroutine goes on after the step has returned: its
// own copies keep the runtime, the service and the fields alive until the model has answered.
QCoro::Task<> extractWithModel(std::shared_ptr<PreviewRuntime> runtime, std::shared_ptr<Intelligence> service,
                               QString text, QStringList keys, QList<std::shared_ptr<KTextField>> fields)
{
    auto asking = service->extract(text, keys);
    const IntelligenceResult result = co_await asking;
    switch (result.kind) {
    case IntelligenceResult::Kind::fields:
        fillForm(*runtime, fields, keys, result.fields);
        break;
    case IntelligenceResult::Kind::simpleFields:
        fillForm(*runtime, fields, keys, result.fields);
        notice(*runtime, u"Extract ran the simple way."_qs);
        break;
    case IntelligenceResult::Kind::unavailable:
        notice(*runtime, result.text);
        break;
    // A plain answer carries no values by key, so there is nothing to fill in.
    case IntelligenceResult::Kind::answer:
        break;
    }
}

// Passes the model's answer to choose, which accepts it only if it equals one of the options. The
// options are those read when the step ran, so the index fits that list. Results of the two field
// kinds are ignored.
QCoro::Task<> classifyWithModel(std::shared_ptr<PreviewRuntime> runtime,
                                std::shared_ptr<Intelligence> service, QString text, QStringList options,
                                std::shared_ptr<KPicker> picker, QString option)
{
    auto asking = service->classify(text, options);
    const IntelligenceResult result = co_await asking;
    if (result.kind == IntelligenceResult::Kind::answer)
        choose(*runtime, *picker, options, result.text, option);
    else if (result.kind == IntelligenceResult::Kind::unavailable)
        notice(*runtime, result.text);
}

PaperSource::Row paperRow(const Record& record)
{
    PaperSource::Row row;
    row.reserve(record.size());
    for (auto cell = record.cbegin(); cell != record.cend(); ++cell)
        row.insert(cell.key(), cell.value());
    return row;
}

// The record a screen shows for a paper of its table: the row it was filled from, as the table holds
// it now, with the form's fields laid over it as they stand (called by their captions or names),
// each in the words a saved record holds (a switch "yes" or "no").
Record screenRecord(const PreviewRuntime& rt, const KelvasterPaper& paper, const KScreen& screen,
                    const KelvasterProject& project)
{
    // Without a table of that name or a form there is no record to speak of; the empty record
    // tells rowsToPrint that the screen has nothing to print.
    const auto table = project.schema.table(paper.tableName);
    if (!table || !screen.scrollForm) return {};
    Record record;
    // The record being edited counts only if it belongs to the paper's table; a screen editing a
    // row of another table starts from an empty record.
    const auto edited = rt.editingRecord().constFind(screen.id);
    if (edited != rt.editingRecord().constEnd() && edited->table == table->name) {
        for (auto it = edited->values.cbegin(); it != edited->values.cend(); ++it)
            record.insert(it.key(), it.value());
        const QList<Record> rows = rt.database().value(table->name);
        // The remembered values serve to find the row again, and the table's present version then
        // replaces them. If the row is not found, the remembered values stay as the base.
        if (const auto at = indexOfRecord(rows, record)) record = rows.at(*at);
    }
    const QStringList columns = table->columnNames();
    // Fields are laid over the row in form order, so when two of them lead to the same column the
    // later one wins. This also runs with no row underneath, so a form being filled in for the
    // first time can still give a record.
    for (const auto& field : screen.scrollForm->fields) {
        QString caption;
        QString value;
        switch (field->kind()) {
        case ObjectKind::textField:
        case ObjectKind::textArea:
            caption = static_cast<const KTextField&>(*field).caption;
            value = rt.textValue(static_cast<const KTextField&>(*field));
            break;
        case ObjectKind::picker:
            caption = static_cast<const KPicker&>(*field).caption;
            value = rt.currentValueText(*field);
            break;
        case ObjectKind::datePicker:
            caption = static_cast<const KDatePicker&>(*field).caption;
            value = rt.currentValueText(*field);
            break;
        case ObjectKind::switchControl:
            caption = static_cast<const KSwitch&>(*field).caption;
            value = rt.boolValue(static_cast<const KSwitch&>(*field)) ? u"yes"_qs : u"no"_qs;
            break;
        default:
            // Called by its name alone (a label named after its column).
            value = rt.currentValueText(*field);
            break;
        }
        // A field whose caption and name match no column is left out, so the record gains no cells
        // that the table does not have.
        if (const auto at = columnIndexForField(caption, field->name, columns)) record.insert(columns.at(*at), value);
    }
    return record;
}

// The rows a paper prints for its scope on a screen.
QList<Record> rowsToPrint(const PreviewRuntime& rt, const KelvasterPaper& paper, PaperScope scope,
                          const KScreen& screen, const KelvasterProject& project)
{
    const QList<Record> all = rt.database().value(paper.tableName);
    if (scope == PaperScope::wholeTable) return all;
    // The first control on the form bound to the paper's table, ignoring case, decides what is
    // shown and selected. Further controls on the same table are not looked at.
    KelvasterObjectPtr control;
    if (screen.scrollForm)
        for (const auto& field : screen.scrollForm->fields) {
            const auto bound = boundTable(*field);
            // Only the kinds that bind a table have a bound table.
            if (bound && bound->compare(paper.tableName, Qt::CaseInsensitive) == 0) {
                control = field;
                break;
            }
        }
    // With no list of the table on the screen, both remaining scopes come down to the one record
    // the form shows, or to no rows if that record is empty.
    if (!control) {
        const Record record = screenRecord(rt, paper, screen, project);
        return record.isEmpty() ? QList<Record>() : QList<Record>{record};
    }
    QList<Record> shown = all;
    // An entry here means the control's rows have been replaced, as the findSimilar step does;
    // without one the control stands for the whole table in its own order.
    if (const auto set = rt.listRows().constFind(control->id); set != rt.listRows().constEnd()) {
        shown.clear();
        for (const QStringList& row : *set) {
            // A displayed row is bare text with no link to its record, so it is traced back by its
            // first cell: the first record in table order holding that text in some cell is taken.
            // A row with no such record drops out.
            const QString first = row.isEmpty() ? QString() : row.first();
            for (const Record& record : all)
                if (std::ranges::any_of(record, [&](const QString& cell) { return cell == first; })) {
                    shown.append(record);
                    break;
                }
        }
    }
    if (scope == PaperScope::shown) return shown;
    // The selection is a position in the shown list, not in the table, so it is checked against
    // that list. With three rows shown, 2 is the last valid position, and 3, -1 or no selection
    // gives no rows.
    const auto selected = rt.selectedRows().constFind(control->id);
    if (selected == rt.selectedRows().constEnd() || *selected < 0 || *selected >= shown.size()) return {};
    return {shown.at(*selected)};
}

// A PDF the played app makes is a try: it goes with the tried papers, never into the project's
// assets, which the app is exported with. The name, or none when it could not be written.
std::optional<QString> writeMadePdf(const QByteArray& data, const QString& name)
{
    const auto folder = AppDataFolders::triedPapersFolder();
    if (!folder) return std::nullopt;
    // QSaveFile writes to a temporary file and puts it under the final name only on commit. A
    // failed open, short write or failed commit therefore leaves no half-written PDF under that
    // name.
    QSaveFile file(QDir(*folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return std::nullopt;
    // Only the bare file name is handed back, not the path, so whoever reads it has to look in the
    // tried papers folder.
    return name;
}

// The file a PDF went into, or the sentence that says why there is none.
using MadePdf = std::expected<QString, QString>;

// Two sentences keep the two stages apart for the person using the app: the painter gave no data,
// or the data did not reach the disk.
const QString unmadeSentence = u"That paper could not be made."_qs;
const QString unwrittenSentence = u"That paper could not be written."_qs;

// Paints a PDF and writes it among the tried papers on a worker thread: embedding its fonts and
// syncing the file take a frame's time and more. The painting reads only what it is handed.
QCoro::Task<MadePdf> madeOnAWorker(std::function<std::optional<QByteArray>()> paint, QString name)
{
    // The painter and the name are moved into the job, which then owns all it needs while it runs
    // on the other thread. Nothing is written when painting gives no data, and each failure comes
    // back as its sentence instead of an exception.
    const auto make = [paint = std::move(paint), name = std::move(name)]() -> MadePdf {
        const auto pdf = paint();
        if (!pdf) return std::unexpected(unmadeSentence);
        const auto file = writeMadePdf(*pdf, name);
        if (!file) return std::unexpected(unwrittenSentence);
        return *file;
    };
    auto making = QtConcurrent::run(longWork(), make);
    // The caller is suspended here rather than blocked, so its thread stays free while the PDF is
    // painted and written.
    co_return co_await resultInALaterTurn(std::move(making));
}

// Copies the whole tree of blocks. Copying a block alone would copy only the pointers to its
// children, leaving them shared with the project, so the children are replaced by copies of their
// own at each depth.
QList<PaperBlockPtr> detachedBlocks(const QList<PaperBlockPtr>& blocks)
{
    QList<PaperBlockPtr> copies;
    copies.reserve(blocks.size());
    for (const PaperBlockPtr& block : blocks) {
        auto copy = std::make_shared<PaperBlock>(*block);
        copy->children = detachedBlocks(block->children);
        copies.append(std::move(copy));
    }
    return copies;
}

// A copy of the paper that shares no block with the project's, which may be edited while it is
// painted.
KelvasterPaper detachedPaper(const KelvasterPaper& paper)
{
    // This copy still holds the project's block pointers; the next assignment is what cuts the
    // tie.
    KelvasterPaper copy = paper;
    copy.blocks = detachedBlocks(paper.blocks);
    return copy;
}

// What a paper reads of the running app, taken as it stands when the step runs: its tables, the
// screen's controls, the variables in sight and the preferences. The answers are those of the app
// at that moment, wherever the paper is painted.
PaperSource stillPaperSource(const PreviewRuntime& rt, const KScreen& screen, const KelvasterProject& project)
{
    PaperSource source;
    // The database is captured by value, so later changes in the app do not reach the paper. An
    // empty column name means no filter and gives the whole table; otherwise a row is kept only if
    // its cell equals the value exactly.
    source.rows = [database = rt.database()](const QString& table, const QString& column,
                                             const QString& value) {
        QList<PaperSource::Row> kept;
        for (const Record& row : database.value(table))
            if (column.isEmpty() || row.value(column) == value) kept.append(paperRow(row));
        return kept;
    };
    // The screen's controls with what each shows, then the variables in sight with their values,
    // each list in the order it is searched.
    QList<std::pair<QString, QString>> controls;
    if (screen.scrollForm)
        for (const auto& field : screen.scrollForm->fields)
            controls.append({field->name, rt.currentValueText(*field)});
    // The runtime may have no project loaded. Variables, preferences and schema then stay empty,
    // and a lookup can be answered by the screen's controls only.
    const auto played = rt.project();
    QList<std::pair<QString, QString>> variables;
    QList<AppPreference> preferences;
    DatabaseSchema schema;
    if (played) {
        const auto visible = ProjectVariable::visible(screen.id, std::nullopt, played->variables);
        // The visible variables are listed from last to first, and the lookup stops at its first
        // match. If two share a name, the one standing later in the visible list therefore
        // answers.
        for (qsizetype i = visible.size() - 1; i >= 0; --i) {
            // A variable not yet set while the app runs has no entry here and shows its initial
            // value.
            const auto held = rt.variableValues().constFind(visible.at(i).name);
            variables.append({visible.at(i).name,
                              held != rt.variableValues().constEnd() ? *held : visible.at(i).initialValue()});
        }
        preferences = played->preferences;
        schema = played->schema;
    }
    // Names are resolved in a fixed order, ignoring case: controls, then variables, then
    // preferences. A control named "Total" thus hides a variable named "total". No result means
    // the name is unknown, which differs from a known name with empty text.
    source.lookup = [controls, played = played != nullptr, variables, preferences,
                     preferenceValues = rt.preferenceValues()](const QString& name)
        -> std::optional<QString> {
        const auto same = [&](const QString& other) { return other.compare(name, Qt::CaseInsensitive) == 0; };
        for (const auto& [control, shown] : controls)
            if (same(control)) return shown;
        if (!played) return std::nullopt;
        for (const auto& [variable, value] : variables)
            if (same(variable)) return value;
        if (std::ranges::any_of(preferences, [&](const AppPreference& p) { return same(p.name); }))
            return preferenceValues.value(name);
        return std::nullopt;
    };
    source.type = [schema = std::move(schema)](const QString& table,
                                               const QString& column) -> std::optional<ColumnType> {
        const auto found = schema.table(table);
        if (!found) return std::nullopt;
        for (const DatabaseColumn& each : found->columns)
            if (each.name == column) return each.type;
        return std::nullopt;
    };
    source.currency = project.appSettings.currency;
    // A project that has no folder leaves the assets path unset.
    if (const auto folder = rt.projectURL()) source.assets = QDir(*folder).filePath(u"assets"_qs);
    // The clock is stopped at the moment of the step, so dates and times on the paper do not
    // depend on when the worker gets to them.
    source.clock = std::make_shared<FixedClock>(rt.clock()->now(), rt.clock()->timeZone());
    return source;
}

} // namespace

// Carries out one language step. False comes only from the "stop" fallbacks or from
// performLanguageStep; a step with nothing fitting to act on returns true and changes nothing.
bool PreviewStepPerformer::language(PreviewRuntime& rt, const StepRequest& request,
                                    const KelvasterObjectPtr& target)
{
    const ActionRule& step = *request.step;
    const KelvasterProject& project = *request.project;
    const QString text = rt.stepText(step, project, request.facts);
    const auto service = rt.intelligence();
    // Having a service is not enough: it can be present while its model is unavailable, and then
    // extract and classify take the project's fallback.
    const bool modelUsable = service && !service->modelUnavailableReason();
    const IntelligenceFallback fallback = project.appSettings.intelligenceFallback;

    // Verbs that answer into a control belong to the runtime's own routine and must leave here
    // first, since the switch below lets unknown verbs pass as done.
    if (answersIntoControl(step.verb)) {
        if (!target) return true;
        return rt.performLanguageStep(step, text, *target, request.project);
    }
    switch (step.verb) {
    case ActionVerb::extract: {
        // A source object that is not set, or that is no screen of the project, means the form of
        // the screen the step runs on.
        KScreenPtr form = step.sourceObjectID ? project.screen(step.sourceObjectID) : nullptr;
        if (!form) form = request.screen;
        QList<std::shared_ptr<KTextField>> fields;
        QStringList keys;
        if (form->scrollForm)
            for (const auto& field : form->scrollForm->fields)
                if (isTextEntry(field->kind())) {
                    const auto textField = std::static_pointer_cast<KTextField>(field);
                    fields.append(textField);
                    // The key tells the model or the rules what to look for, so the caption people
                    // see is preferred and the name is used only when there is none. Both lists
                    // grow together, which fillForm relies on.
                    keys.append(textField->caption.isEmpty() ? textField->name : textField->caption);
                }
        if (modelUsable) {
            // The step returns true without waiting for the model, so steps after it cannot count
            // on the fields being filled yet.
            postTask(&rt, [runtime = rt.shared_from_this(), service, text, keys, fields] {
                extractWithModel(runtime, service, text, keys, fields);
            });
            return true;
        }
        switch (fallback) {
        case IntelligenceFallback::stop:
            alert(rt, u"Extract needs Apple Intelligence, which this device does not have."_qs);
            return false;
        case IntelligenceFallback::simple:
            fillForm(rt, fields, keys, LanguageRules::extractByRules(text, keys));
            notice(rt, u"Extract ran the simple way \u2014 phone, e-mail, date and address only."_qs);
            return true;
        case IntelligenceFallback::skip:
            notice(rt, u"Extract skipped \u2014 the device's model is not available."_qs);
            return true;
        }
        return true;
    }
    case ActionVerb::classify: {
        if (!target || target->kind() != ObjectKind::picker) return true;
        const auto picker = std::static_pointer_cast<KPicker>(target);
        const QStringList options = rt.pickerOptions(*picker);
        // A missing option becomes empty text, which choose treats as "leave the picker alone".
        const QString whenNothingFits = step.option.value_or(QString());
        if (modelUsable) {
            postTask(&rt, [runtime = rt.shared_from_this(), service, text, options, picker, whenNothingFits] {
                classifyWithModel(runtime, service, text, options, picker, whenNothingFits);
            });
            return true;
        }
        switch (fallback) {
        case IntelligenceFallback::stop:
            alert(rt, u"Classify needs Apple Intelligence, which this device does not have."_qs);
            return false;
        case IntelligenceFallback::simple:
            // The simple way uses the same matching as the model's answer, so the setting for when
            // nothing fits works alike in both.
            choose(rt, *picker, options, LanguageRules::classifyByWords(text, options), whenNothingFits);
            notice(rt, u"Classify ran the simple way \u2014 by the words in the text."_qs);
            return true;
        case IntelligenceFallback::skip:
            notice(rt, u"Classify skipped \u2014 the device's model is not available."_qs);
            return true;
        }
        return true;
    }
    case ActionVerb::findSimilar: {
        if (!target) return true;
        switch (target->kind()) {
        case ObjectKind::listBox:
        case ObjectKind::chart:
        case ObjectKind::calendar:
        case ObjectKind::photoGrid:
        case ObjectKind::model:
            break;
        default:
            return true;
        }
        const auto table = project.schema.table(boundTable(*target));
        if (!boundTable(*target) || !table) return true;
        const QList<QStringList> rows = rt.rowsForControl(*target);
        // The first column is compared unless the step names another one that the table has. The
        // index comes from the schema's column order and is then used on the control's rows, so
        // those rows must hold their cells in that order.
        qsizetype column = 0;
        if (step.columnName && !table->columns.isEmpty()) {
            const QStringList names = table->columnNames();
            for (qsizetype i = 0; i < names.size(); ++i)
                if (names.at(i).compare(*step.columnName, Qt::CaseInsensitive) == 0) {
                    column = i;
                    break;
                }
        }
        // Each row gives exactly one candidate, empty if the row is too short, so positions in the
        // ranking are also positions in the rows.
        QStringList candidates;
        for (const QStringList& row : rows)
            candidates.append(column < row.size() ? row.at(column) : QString());
        const QList<qsizetype> order =
            service ? service->rank(text, candidates) : LanguageRules::orderBySharedWords(text, candidates);
        QList<QStringList> ordered;
        // The ranking is a list of positions: {2, 0} over three rows shows the third, then the
        // first, and leaves the second out. Positions outside the rows are skipped.
        for (qsizetype index : order)
            if (index >= 0 && index < rows.size()) ordered.append(rows.at(index));
        auto shown = rt.listRows();
        shown.insert(target->id, std::move(ordered));
        rt.setListRows(std::move(shown));
        auto selected = rt.selectedRows();
        // A selection is a position, which after reordering would point at a different row, so it
        // is dropped. The map is set back only if there was a selection to remove.
        if (selected.remove(target->id)) rt.setSelectedRows(std::move(selected));
        return true;
    }
    case ActionVerb::dictate: {
        if (!target || !isTextEntry(target->kind())) return true;
        if (!service) {
            notice(rt, u"Dictate needs a phone \u2014 this computer stages nothing here."_qs);
            return true;
        }
        QObject* context = &rt;
        // The callback holds only a weak link to the runtime, so listening does not keep a closed
        // preview alive. The control is remembered by its id, which is all that storing the text
        // needs.
        service->dictate(languageCode(step.option),
                         [weak = rt.weak_from_this(), id = target->id,
                          context = QPointer<QObject>(context)](IntelligenceResult heard) {
                             if (!context) return;
                             // The words are stored through the runtime's event loop, whichever
                             // thread the callback arrives on. The runtime may be gone by the time
                             // the queued call runs, so the weak pointer is locked again there.
                             QMetaObject::invokeMethod(
                                 context,
                                 [weak, id, heard] {
                                     const auto runtime = weak.lock();
                                     if (!runtime) return;
                                     if (heard.kind == IntelligenceResult::Kind::answer)
                                         runtime->storeTextValue(heard.text, id);
                                     else if (heard.kind == IntelligenceResult::Kind::unavailable)
                                         notice(*runtime, heard.text);
                                 },
                                 Qt::QueuedConnection);
                         });
        return true;
    }
    case ActionVerb::speak:
        if (!service) {
            notice(rt, u"Would read aloud: "_qs + text);
            return true;
        }
        service->speak(text, languageCode(step.option));
        return true;
    default:
        return true;
    }
}

// Turns a paper's name into a file name: each run of characters other than letters and digits
// becomes a single dash, and dashes at the ends are cut. "Price List (2024)" gives
// "price-list-2024", then a dash, eight random characters and ".pdf".
QString PreviewStepPerformer::paperFileName(const QString& name)
{
    QString out;
    for (const QChar c : name.toLower()) {
        if (c.isLetter() || c.isDigit())
            out += c;
        else if (!out.endsWith(u'-'))
            out += u'-';
    }
    while (out.startsWith(u'-'))
        out.remove(0, 1);
    while (out.endsWith(u'-'))
        out.chop(1);
    // A name made of punctuation alone has nothing left at this point, and the file still needs a
    // readable stem.
    if (out.isEmpty()) out = u"paper"_qs;
    // The random part keeps a paper made twice from replacing the earlier file, which a document
    // control may still be showing.
    return out + u"-"_qs + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower() + u".pdf"_qs;
}

// Runtime, request and target are taken by value because the references made from them below are
// used again after co_await. Every path returns true: a paper that cannot be made is reported as a
// notice and does not fail the step.
QCoro::Task<bool> PreviewStepPerformer::documents(Runtime runtime, StepRequest request,
                                                  KelvasterObjectPtr target)
{
    PreviewRuntime& rt = *runtime;
    const ActionRule& step = *request.step;
    const KelvasterProject& project = *request.project;
    if (!target) co_return true;
    const bool document = target->kind() == ObjectKind::document;
    const auto setAddress = [&](const QString& address) {
        auto addresses = rt.documentAddresses();
        addresses.insert(target->id, address);
        rt.setDocumentAddresses(std::move(addresses));
    };
    const auto setPage = [&](qint64 page) {
        auto pages = rt.documentPages();
        pages.insert(target->id, page);
        rt.setDocumentPages(std::move(pages));
    };

    switch (step.verb) {
    case ActionVerb::showDocument:
        if (!document) co_return true;
        setAddress(rt.stepText(step, project, request.facts));
        // A new address starts on page 1, since the page kept for the control belonged to the
        // document shown before.
        setPage(1);
        co_return true;
    case ActionVerb::goToPage: {
        if (!document) co_return true;
        // Fractions are cut off, so "3.9" goes to page 3, while 0 and negative numbers go to page
        // 1. Infinity and not-a-number are replaced before the conversion, because turning them
        // into a whole number is undefined.
        const double read = std::trunc(Formula::readNumber(rt.stepText(step, project, request.facts)));
        // Beyond any page a document can have; held so the whole number stays meaningful.
        const double held = std::isfinite(read) ? std::clamp(read, 1.0, 1e15) : 1.0;
        setPage(std::max<qint64>(1, qint64(held)));
        co_return true;
    }
    case ActionVerb::findInDocument: {
        if (!document) co_return true;
        auto queries = rt.documentQueries();
        queries.insert(target->id, rt.stepText(step, project, request.facts));
        rt.setDocumentQueries(std::move(queries));
        co_return true;
    }
    case ActionVerb::printDocument:
        if (document) notice(rt, u"Printed "_qs + target->name + u"."_qs);
        co_return true;
    case ActionVerb::makeDocument:
        break;
    default:
        co_return true;
    }

    // Both kinds of paper end here. A document control opens the file on its first page, any other
    // target receives the file name as its text, and the name is also kept as the step's result.
    // It runs only after success, so a failure leaves the target and the result as they were.
    const auto handOver = [&](const QString& file, const QString& sentence) {
        if (document) {
            setAddress(file);
            setPage(1);
        } else {
            rt.storeTextValue(file, target->id);
        }
        rt.setStepResult(step.id, file);
        notice(rt, sentence);
    };

    KelvasterPaperPtr paper;
    // Names are compared exactly. A step that names no paper, or one the project does not have,
    // goes on to make a paper of a screen instead.
    if (step.paperName && !step.paperName->isEmpty())
        for (const auto& candidate : project.papers)
            if (candidate->name == *step.paperName) {
                paper = candidate;
                break;
            }
    if (paper) {
        const PaperScope scope = paperScopeOfStep(step);
        const QList<Record> rows = rowsToPrint(rt, *paper, scope, *request.screen, project);
        // Checked before any work goes to the worker, so no empty PDF is made; the sentence
        // depends on whether one record or a list was asked for.
        if (rows.isEmpty()) {
            notice(rt, scope == PaperScope::record
                           ? u"This screen is not on a "_qs + paper->tableName +
                                 u" row \u2014 nothing to print."_qs
                           : u"There is nothing in "_qs + paper->tableName + u" to print."_qs);
            co_return true;
        }
        QList<PaperSource::Row> printed;
        printed.reserve(rows.size());
        for (const Record& row : rows)
            printed.append(paperRow(row));
        // All that the painter reads is copied here, before the worker starts: the painting
        // function, the blocks, the rows and the state of the app. The project can then change
        // during painting without altering this paper.
        auto making = madeOnAWorker(
            [paint = m_services.paintPaper, copy = detachedPaper(*paper), printed = std::move(printed),
             source = stillPaperSource(rt, *request.screen, project)] {
                return paint(copy, printed, source);
            },
            paperFileName(paper->name));
        const MadePdf file = co_await making;
        if (!file) {
            notice(rt, file.error());
            co_return true;
        }
        handOver(*file, rows.size() == 1
                            ? u"Made "_qs + *file + u"."_qs
                            : u"Made "_qs + *file + u" \u2014 "_qs + QString::number(rows.size()) +
                                  u" of them in one document."_qs);
        co_return true;
    }

    KScreenPtr screen = step.sourceObjectID ? project.screen(step.sourceObjectID) : nullptr;
    if (!screen) screen = request.screen;
    const QString title = screen->title.isEmpty() ? screen->name : screen->title;
    // Only the day matters here. Noon is used because midnight can be skipped where clocks change
    // at that hour.
    const QString subtitle = project.name + u" \u00B7 "_qs +
                             dayKey(QDateTime(rt.clock()->today(), QTime(12, 0), rt.clock()->timeZone()));
    // The screen's parts are gathered while the capture is built, on the calling side, so the
    // worker does not touch the running app.
    auto making = madeOnAWorker(
        [paint = m_services.paintScreen, title, subtitle, parts = rt.screenPaperParts(*screen, project)] {
            return paint(title, subtitle, parts);
        },
        paperFileName(title));
    const MadePdf file = co_await making;
    if (!file) {
        notice(rt, file.error());
        co_return true;
    }
    handOver(*file, u"Made "_qs + *file + u"."_qs);
    co_return true;
}

} // namespace kv
