#include "generator/SwiftEmitters.h"
#include "generator/Templates.h"

#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"

namespace kv::swiftgen {

namespace {

QString trimSpacesAndTabs(const QString& text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && (text.at(start) == u' ' || text.at(start) == u'\t'))
        ++start;
    while (end > start && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\t'))
        --end;
    return text.mid(start, end - start);
}

// Whether some form field of some screen passes the test.
template <class Test> bool anyFormField(const KelvasterProject& project, Test test)
{
    for (const auto& screen : project.screens)
        for (const auto& field : screen->scrollForm->fields)
            if (test(*field)) return true;
    return false;
}

// The column types a bound list shows, for every schema table of its bound name.
template <class Test>
bool boundListShows(const KelvasterProject& project, const KelvasterObject& field, Test test)
{
    if (field.kind() != ObjectKind::listBox) return false;
    const auto& list = static_cast<const KListBox&>(field);
    if (!list.boundTable) return false;
    for (const auto& table : project.schema.tables)
        if (table.name == *list.boundTable && std::ranges::any_of(list.columnTypes(&table), test))
            return true;
    return false;
}

// A spliced template: its stored pieces with the values between them; none when not stored.
std::optional<QString> spliced(const QString& name, const QStringList& values)
{
    QString text = Templates::text(name + u".1"_qs);
    if (text.isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < values.size(); ++i)
        text += values.at(i) + Templates::text(name + u'.' + QString::number(i + 2));
    return text;
}

} // namespace

bool formHolds(const KelvasterProject& project, ObjectKind kind)
{
    return anyFormField(project, [kind](const KelvasterObject& field) { return field.kind() == kind; });
}

bool needsBulkRows(const SwiftGenerator& analysis)
{
    return std::ranges::any_of(analysis.project.schema.tables, [](const DatabaseTable& table) {
        const bool csvFile =
            table.source.kind == TableSource::Kind::file && table.source.fileName.toLower().endsWith(u".csv");
        return csvFile || table.sampleRows.size() > 2000;
    });
}

bool needsColumnValue(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    if (std::ranges::any_of(project.variables, [](const ProjectVariable& variable) {
            return variable.type != ColumnType::text;
        }))
        return true;
    const auto typed = [](ColumnType type) { return type != ColumnType::text; };
    return anyFormField(project, [&](const KelvasterObject& field) {
        const ObjectKind kind = field.kind();
        if (kind == ObjectKind::textField || kind == ObjectKind::textArea)
            return static_cast<const KTextField&>(field).type != ColumnType::text;
        if (kind == ObjectKind::label) return static_cast<const KLabel&>(field).type != ColumnType::text;
        return boundListShows(project, field, typed);
    });
}

bool needsListImage(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    if (!analysis.photoImageViews.isEmpty()) return true;
    if (formHolds(project, ObjectKind::camera)) return true;
    const auto image = [](ColumnType type) { return type == ColumnType::image; };
    return anyFormField(project, [&](const KelvasterObject& field) {
        return field.kind() == ObjectKind::photoGrid || boundListShows(project, field, image);
    });
}

QList<GeneratedFile> files(const SwiftGenerator& analysis, const LaterEmitters& later)
{
    const KelvasterProject& project = analysis.project;
    QList<GeneratedFile> result;
    const auto add = [&result](const QString& path, const QString& contents) {
        result.append({path, contents});
    };
    // A fixed template is written as it is stored; one that is not stored is left out.
    const auto fixed = [&add](const QString& name) {
        const QString text = Templates::text(name);
        if (!text.isEmpty()) add(name, text);
    };

    add(SwiftGenerator::upperCamel(project.name) + u"App.swift"_qs, appFile(analysis));
    add(u"AppModel.swift"_qs, appModelFile(analysis));
    add(u"Database.swift"_qs, databaseFile(analysis));
    if (later.screenFile)
        for (const auto& screen : project.screens)
            add(u"Screens/"_qs + SwiftGenerator::screenBase(screen->name) + u"Screen.swift"_qs,
                later.screenFile(*screen));
    if (!project.modules.isEmpty() && later.modulesFile) add(u"Modules.swift"_qs, later.modulesFile());
    if (anyFormField(project, [](const KelvasterObject& field) {
            return field.kind() == ObjectKind::listBox && static_cast<const KListBox&>(field).groupByColumn;
        }))
        fixed(u"RowGroup.swift"_qs);
    if (needsColumnValue(analysis)) {
        const QString currency = trimSpacesAndTabs(project.appSettings.currency).toUpper();
        if (const auto text = spliced(u"ColumnValue.swift"_qs, {currency}))
            add(u"ColumnValue.swift"_qs, *text);
    }
    if (!project.variables.isEmpty()) add(u"Variables.swift"_qs, variablesFile(analysis));
    if (formHolds(project, ObjectKind::datePicker)) fixed(u"PickerText.swift"_qs);
    if (!project.preferences.isEmpty()) add(u"Settings.swift"_qs, settingsFile(analysis));
    if (formHolds(project, ObjectKind::calendar)) fixed(u"CalendarBoard.swift"_qs);
    if (analysis.usesSystemAccess) fixed(u"SystemBridge.swift"_qs);
    if (!writeBackTables(analysis).isEmpty()) add(u"WriteBack.swift"_qs, writeBackFile(analysis));
    if (analysis.usesCalc) fixed(u"Calc.swift"_qs);
    if (analysis.usesPaper) fixed(u"Paper.swift"_qs);
    if (analysis.usesSheets && later.sheetFiles) result.append(later.sheetFiles());
    if (analysis.usesProgress) fixed(u"WorkNote.swift"_qs);
    if (analysis.usesCloud) {
        const QString container =
            SwiftGenerator::literal(project.appSettings.cloud.containerIdentifier(project.bundleIdentifier));
        if (const auto text = spliced(u"CloudStore.swift"_qs, {container}))
            add(u"CloudStore.swift"_qs, *text);
    }
    if (formHolds(project, ObjectKind::canvas)) fixed(u"CanvasBoard.swift"_qs);
    if (formHolds(project, ObjectKind::gantt)) fixed(u"GanttBoard.swift"_qs);
    if (formHolds(project, ObjectKind::camera)) fixed(u"CameraBoard.swift"_qs);
    if (later.usesDocuments && later.usesDocuments()) fixed(u"DocumentBoard.swift"_qs);
    if (formHolds(project, ObjectKind::model) && later.modelBoardFile)
        add(u"ModelBoard.swift"_qs, later.modelBoardFile());
    if (formHolds(project, ObjectKind::map) || analysis.usesLocation) fixed(u"LocationBoard.swift"_qs);
    if (analysis.usesReminders) fixed(u"Reminders.swift"_qs);
    if (analysis.usesNFC) fixed(u"TagReader.swift"_qs);
    if (project.appSettings.requiresUnlock) fixed(u"AppLock.swift"_qs);
    if (analysis.usesIntelligence) {
        const QString word = QStringList{u"skip"_qs, u"stop"_qs, u"simple"_qs}.at(
            qsizetype(project.appSettings.intelligenceFallback));
        if (const auto text = spliced(u"Intelligence.swift"_qs, {word})) add(u"Intelligence.swift"_qs, *text);
    }
    if (analysis.usesFeedback) fixed(u"Feedback.swift"_qs);
    if (clockCondition(analysis)) add(u"Clock.swift"_qs, clockFile());
    if (formHolds(project, ObjectKind::chart)) fixed(u"ChartValue.swift"_qs);
    if (usesAppObject(analysis)) add(u"AppEvents.swift"_qs, appEventsFile(analysis));
    if (needsListImage(analysis)) fixed(u"ListImage.swift"_qs);
    if (analysis.usesAreas) fixed(u"AreaHub.swift"_qs);
    if (needsBulkRows(analysis)) add(u"BulkRows.swift"_qs, bulkRowsFile());
    return result;
}

} // namespace kv::swiftgen
