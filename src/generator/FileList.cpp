#include "generator/SwiftEmitters.h"
#include "generator/Templates.h"

#include "core/values/TextRules.h"

#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"

namespace kv::swiftgen {

namespace {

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

// The stored text of a template the list names; a name outside the list is a slip of this file.
QString stored(const QString& name)
{
    Q_ASSERT_X(templateNames().contains(name), "swiftgen::files", qPrintable(name));
    return Templates::text(name);
}

// A spliced template: its stored pieces with the values between them; none when a piece is not
// stored.
std::optional<QString> spliced(const QString& name, const QStringList& values)
{
    QString text = stored(name + u".1"_qs);
    if (text.isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString piece = stored(name + u'.' + QString::number(i + 2));
        if (piece.isEmpty()) return std::nullopt;
        text += values.at(i) + piece;
    }
    return text;
}

} // namespace

const QStringList& templateNames()
{
    static const QStringList names{
        u"AppLock.swift"_qs,        u"AreaHub.swift"_qs,        u"BulkRows.swift.1"_qs,
        u"BulkRows.swift.2"_qs,     u"BulkRows.swift.3"_qs,     u"Calc.swift"_qs,
        u"CalendarBoard.swift"_qs,  u"CameraBoard.swift"_qs,    u"CanvasBoard.swift"_qs,
        u"ChartValue.swift"_qs,     u"Clock.swift"_qs,          u"CloudStore.swift.1"_qs,
        u"CloudStore.swift.2"_qs,   u"ColumnValue.swift.1"_qs,  u"ColumnValue.swift.2"_qs,
        u"DocumentBoard.swift"_qs,  u"Feedback.swift"_qs,       u"GanttBoard.swift"_qs,
        u"Intelligence.swift.1"_qs, u"Intelligence.swift.2"_qs, u"ListImage.swift"_qs,
        u"LocationBoard.swift"_qs,  u"Paper.swift"_qs,          u"PickerText.swift"_qs,
        u"Reminders.swift"_qs,      u"RowGroup.swift"_qs,       u"SystemBridge.swift"_qs,
        u"TagReader.swift"_qs,      u"WorkNote.swift"_qs,
    };
    return names;
}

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
    // The print sheets spell their cells and take the currency through it.
    if (analysis.usesSheets) return true;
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
    return fileList(analysis, later).files;
}

FileList fileList(const SwiftGenerator& analysis, const LaterEmitters& later)
{
    const KelvasterProject& project = analysis.project;
    FileList list;
    QList<GeneratedFile>& result = list.files;
    const auto add = [&result](const QString& path, const QString& contents) {
        result.append({path, contents});
    };
    // A fixed template is written as it is stored; one that is not stored is noted as missing.
    const auto fixed = [&add, &list](const QString& name) {
        const QString text = stored(name);
        if (text.isEmpty())
            list.missingTemplates.append(name);
        else
            add(name, text);
    };
    const auto addSpliced = [&add, &list](const QString& name, const QStringList& values) {
        if (const auto text = spliced(name, values))
            add(name, *text);
        else
            list.missingTemplates.append(name);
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
        addSpliced(u"ColumnValue.swift"_qs, {currency});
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
        addSpliced(u"CloudStore.swift"_qs, {container});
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
        addSpliced(u"Intelligence.swift"_qs, {word});
    }
    if (analysis.usesFeedback) fixed(u"Feedback.swift"_qs);
    if (clockCondition(analysis)) add(u"Clock.swift"_qs, clockFile());
    if (formHolds(project, ObjectKind::chart)) fixed(u"ChartValue.swift"_qs);
    if (usesAppObject(analysis)) add(u"AppEvents.swift"_qs, appEventsFile(analysis));
    if (needsListImage(analysis)) fixed(u"ListImage.swift"_qs);
    if (analysis.usesAreas) fixed(u"AreaHub.swift"_qs);
    if (needsBulkRows(analysis)) add(u"BulkRows.swift"_qs, bulkRowsFile());
    return list;
}

} // namespace kv::swiftgen
