#include "generator/SwiftEmitters.h"
#include "generator/Templates.h"
#include "generator/export/SheetFiles.h"
#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"

#include "core/values/TextRules.h"

#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/rich/MapOptions.h"

#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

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
QString storedTemplate(const QString& name)
{
    Q_ASSERT_X(templateNames().contains(name), "swiftgen::files", qPrintable(name));
    return Templates::text(name);
}

// The words for where the phone is as the items of a Swift array, the designer's own list.
QString myLocationLiterals()
{
    QStringList literals;
    for (const QString& word : myLocationWords())
        literals << SwiftGenerator::literal(word);
    return literals.join(u", "_qs);
}

} // namespace

std::optional<QString> splicedTemplate(const QString& name, const QList<SplicePoint>& values)
{
    return filledTemplate(name, {values, {}, {}});
}

std::optional<QString> filledTemplate(const QString& name, const TemplateFill& fill)
{
    const QString stored = storedTemplate(name);
    if (stored.isEmpty()) return std::nullopt;
    return filledText(stored, fill);
}

std::optional<QString> filledText(const QString& stored, const TemplateFill& fill)
{
    static const QRegularExpression point(u"\\{\\{([A-Za-z]+)\\}\\}"_qs,
                                          QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression marker(u"^ *\\{\\{([#^/])([A-Za-z]+)\\}\\}$"_qs,
                                           QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression anyMarker(u"\\{\\{[#^/][A-Za-z]+\\}\\}"_qs,
                                              QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression alone(u"^( *)\\{\\{([A-Za-z]+)\\}\\}$"_qs,
                                          QRegularExpression::UseUnicodePropertiesOption);
    // The stored lines, and the written ones, joined back at the end: a file's final line feed
    // stays as the empty last line.
    const QList<QStringView> lines = QStringView(stored).split(u'\n');
    QStringList written;
    written.reserve(lines.size());
    QSet<QString> used;
    // The parts open around the line, by name, with whether each is written.
    QList<std::pair<QString, bool>> open;
    bool writing = true;
    for (const QStringView line : lines) {
        if (const QRegularExpressionMatch match = marker.match(line); match.hasMatch()) {
            const QString name = match.captured(2);
            if (match.captured(1) == u"/") {
                if (open.isEmpty() || open.last().first != name) return std::nullopt;
                open.removeLast();
            } else {
                const auto part = std::ranges::find(fill.parts, name, &SplicePart::name);
                if (part == fill.parts.end()) return std::nullopt;
                open.append({name, part->kept == (match.captured(1) == u"#")});
                used.insert(name);
            }
            writing = std::ranges::all_of(open, &std::pair<QString, bool>::second);
            continue;
        }
        if (anyMarker.match(line).hasMatch()) return std::nullopt;
        if (const QRegularExpressionMatch match = alone.match(line); match.hasMatch()) {
            const QString name = match.captured(2);
            const auto block = std::ranges::find(fill.blocks, name, &SpliceBlock::name);
            if (block != fill.blocks.end()) {
                used.insert(name);
                if (!writing) continue;
                const QString indentation = match.captured(1);
                for (const QString& blockLine : block->lines)
                    written.append(blockLine.isEmpty() ? QString() : indentation + blockLine);
                continue;
            }
        }
        QString filled;
        qsizetype from = 0;
        for (auto it = point.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QString wanted = match.captured(1);
            if (std::ranges::find(fill.blocks, wanted, &SpliceBlock::name) != fill.blocks.end())
                return std::nullopt;
            const auto value = std::ranges::find(fill.values, wanted, &SplicePoint::name);
            if (value == fill.values.end()) return std::nullopt;
            filled += line.sliced(from, match.capturedStart() - from);
            filled += value->value;
            from = match.capturedEnd();
            used.insert(wanted);
        }
        filled += line.sliced(from);
        if (writing) written.append(filled);
    }
    if (!open.isEmpty()) return std::nullopt;
    for (const SplicePoint& value : fill.values)
        if (!used.contains(value.name)) return std::nullopt;
    for (const SpliceBlock& block : fill.blocks)
        if (!used.contains(block.name)) return std::nullopt;
    for (const SplicePart& part : fill.parts)
        if (!used.contains(part.name)) return std::nullopt;
    return written.join(u'\n');
}

const QStringList& templateNames()
{
    static const QStringList names{
        u"ActionButton.swift"_qs,  u"App.swift"_qs,           u"AppEvents.swift"_qs,
        u"AppLock.swift"_qs,       u"AppModel.swift"_qs,      u"AreaHub.swift"_qs,
        u"BulkRows.swift"_qs,      u"Calc.swift"_qs,          u"CalendarBoard.swift"_qs,
        u"CameraBoard.swift"_qs,   u"CanvasBoard.swift"_qs,   u"ChartValue.swift"_qs,
        u"Clock.swift"_qs,         u"CloudStore.swift"_qs,    u"ColumnValue.swift"_qs,
        u"DayText.swift"_qs,       u"DocumentBoard.swift"_qs, u"Feedback.swift"_qs,
        u"FieldBox.swift"_qs,      u"FormPage.swift"_qs,      u"GanttBoard.swift"_qs,    u"HexColour.swift"_qs,
        u"Intelligence.swift"_qs,  u"ListImage.swift"_qs,     u"ListOrder.swift"_qs,
        u"LocationBoard.swift"_qs, u"ModelBoard.swift"_qs,    u"Paper.swift"_qs,
        u"PickerText.swift"_qs,    u"Reminders.swift"_qs,     u"Routes.swift"_qs,
        u"RowGroup.swift"_qs,      u"RowsList.swift"_qs,      u"Settings.swift"_qs,
        u"SheetData.swift"_qs,     u"Sheets.swift"_qs,        u"SystemBridge.swift"_qs,
        u"TagReader.swift"_qs,     u"Tracked.swift"_qs,       u"Variables.swift"_qs,
        u"WorkNote.swift"_qs,      u"WriteBack.swift"_qs,
    };
    return names;
}

bool formHolds(const KelvasterProject& project, ObjectKind kind)
{
    return anyFormField(project, [kind](const KelvasterObject& field) { return field.kind() == kind; });
}

bool isBigCsvTable(const DatabaseTable& table)
{
    return table.source.kind == TableSource::Kind::file && table.source.fileName.toLower().endsWith(u".csv");
}

bool needsBulkRows(const SwiftGenerator& analysis)
{
    // A table of a file keeps the person's changes to it in the reader's Changes, whatever the file.
    return std::ranges::any_of(analysis.project.schema.tables, [](const DatabaseTable& table) {
        return isBigCsvTable(table) || table.source.keepsChangesApart();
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
        if (isTextEntry(kind)) return static_cast<const KTextField&>(field).type != ColumnType::text;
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

QList<GeneratedFile> files(const SwiftGenerator& analysis)
{
    return fileList(analysis).files;
}

ScreenOptions compiledSteps(const SwiftGenerator& analysis)
{
    ScreenOptions options;
    options.stepLines = [&analysis](const ActionRule& step, const KScreen& screen) {
        return stepLines(analysis, step, screen, {}).lines;
    };
    options.stepListLines = [&analysis](const QList<ActionRulePtr>& steps, const KScreen& screen, StepParts& parts) {
        return stepListLines(analysis, steps, screen, {}, &parts);
    };
    options.cellExpression = [&analysis](const KelvasterObject& source, const QString& column) {
        return cellExpression(analysis, source, column);
    };
    return options;
}

namespace {

// The screens' files, in the screens' order. Each is made apart from the others and the analysis
// is only read meanwhile (what it makes once is made under its lock), so a project of many screens
// shares them out among a few threads; the files are the same whichever thread made them.
// A screen's two files: its view, and what it shows with the methods its controls call.
struct ScreenTexts
{
    QString view;
    QString state;
};

std::vector<ScreenTexts> screenFiles(const SwiftGenerator& analysis, const ScreenOptions& options)
{
    const QList<KScreenPtr>& screens = analysis.project.screens;
    std::vector<ScreenTexts> texts(std::size_t(screens.size()));
    std::atomic<qsizetype> next = 0;
    const auto work = [&] {
        for (qsizetype i = next++; i < screens.size(); i = next++)
            texts[std::size_t(i)] = {screenFile(analysis, *screens.at(i), options),
                                     screenStateFile(analysis, *screens.at(i), options)};
    };
    // A thread for each sixteen screens beyond the first sixteen, eight at most, as many as the
    // processors this process may run on (a process held to one core gains nothing by more).
    const qsizetype wanted = std::min<qsizetype>({screens.size() / 16, 8, qsizetype(QThread::idealThreadCount())});
    {
        std::vector<std::jthread> helpers;
        for (qsizetype t = 1; t < wanted; ++t) helpers.emplace_back(work);
        work();
    }
    return texts;
}

} // namespace

FileList fileList(const SwiftGenerator& analysis)
{
    const KelvasterProject& project = analysis.project;
    FileList list;
    QList<GeneratedFile>& result = list.files;
    const auto add = [&result](const QString& path, const QString& contents) {
        result.append({path, contents});
    };
    // A fixed template is written as it is stored; one that is not stored is noted as missing.
    const auto fixed = [&add, &list](const QString& name) {
        const QString text = storedTemplate(name);
        if (text.isEmpty())
            list.missingTemplates.append(name);
        else
            add(name, text);
    };
    const auto addSpliced = [&add, &list](const QString& name, const QList<SplicePoint>& values) {
        if (const auto text = splicedTemplate(name, values))
            add(name, *text);
        else
            list.missingTemplates.append(name);
    };

    // A template spliced by an emitter of its own, which gives no text when the template is missing.
    const auto addMade = [&add, &list](const QString& name, const QString& text) {
        if (text.isEmpty())
            list.missingTemplates.append(name);
        else
            add(name, text);
    };

    // The app's entry is stored as App.swift and written under the app's own name.
    if (const QString app = appFile(analysis); app.isEmpty())
        list.missingTemplates.append(u"App.swift"_qs);
    else
        add(analysis.appTypeName + u".swift"_qs, app);
    list.views.append(analysis.appTypeName + u".swift"_qs);
    addMade(u"Routes.swift"_qs, routesFile(analysis));
    addMade(u"AppModel.swift"_qs, appModelFile(analysis));
    // The wrapper the app model and the holders watch their values through.
    fixed(u"Tracked.swift"_qs);
    add(u"Database.swift"_qs, databaseFile(analysis));
    if (auto rows = startingRowsFile(analysis)) add(startingRowsPath(), *rows);
    const ScreenOptions screens = compiledSteps(analysis);
    const std::vector<ScreenTexts> screenTexts = screenFiles(analysis, screens);
    for (qsizetype i = 0; i < project.screens.size(); ++i) {
        const QString base = u"Screens/"_qs + analysis.screenBaseOf(*project.screens.at(i));
        const ScreenTexts& texts = screenTexts.at(std::size_t(i));
        add(base + u"Screen.swift"_qs, texts.view);
        list.views.append(base + u"Screen.swift"_qs);
        add(base + u"State.swift"_qs, texts.state);
    }
    // The page every screen's form stands on, which only draws.
    if (!project.screens.isEmpty()) {
        fixed(u"FormPage.swift"_qs);
        list.views.append(u"FormPage.swift"_qs);
    }
    if (const QString fields = formFieldsFile(analysis); !fields.isEmpty()) {
        add(u"FormFields.swift"_qs, fields);
        list.views.append(u"FormFields.swift"_qs);
    }
    if (!project.modules.isEmpty()) add(u"Modules.swift"_qs, modulesFile(analysis));
    if (anyFormField(project, [](const KelvasterObject& field) {
            return field.kind() == ObjectKind::listBox && static_cast<const KListBox&>(field).groupByColumn;
        }))
        fixed(u"RowGroup.swift"_qs);
    // A list's headings, and the sorting a tap on one of them does.
    if (anyFormField(project, [](const KelvasterObject& field) {
            return field.kind() == ObjectKind::listBox && static_cast<const KListBox&>(field).showsHeader;
        }))
        fixed(u"ListOrder.swift"_qs);
    if (needsColumnValue(analysis)) {
        const QString currency = trimSpacesAndTabs(project.appSettings.currency).toUpper();
        addSpliced(u"ColumnValue.swift"_qs, {{u"currency"_qs, SwiftGenerator::literal(currency)}});
    }
    if (!project.variables.isEmpty()) addMade(u"Variables.swift"_qs, variablesFile(analysis));
    if (formHolds(project, ObjectKind::datePicker)) fixed(u"PickerText.swift"_qs);
    if (formHolds(project, ObjectKind::textField)) fixed(u"FieldBox.swift"_qs);
    if (formHolds(project, ObjectKind::button) || std::ranges::any_of(project.screens, [](const KScreenPtr& screen) {
            return !screen->navigationBar->leftButtons.isEmpty() || !screen->navigationBar->rightButtons.isEmpty();
        }))
        fixed(u"ActionButton.swift"_qs);
    if (formHolds(project, ObjectKind::listBox)) fixed(u"RowsList.swift"_qs);
    if (const QString sorting = listSortingFile(analysis); !sorting.isEmpty()) add(u"ListSorting.swift"_qs, sorting);
    if (const QString cells = listCellsFile(analysis); !cells.isEmpty()) {
        add(u"ListCells.swift"_qs, cells);
        list.views.append(u"ListCells.swift"_qs);
    }
    if (!project.preferences.isEmpty()) addMade(u"Settings.swift"_qs, settingsFile(analysis));
    if (formHolds(project, ObjectKind::calendar)) fixed(u"CalendarBoard.swift"_qs);
    if (analysis.usesSystemAccess) fixed(u"SystemBridge.swift"_qs);
    if (!writeBackTables(analysis).isEmpty()) addMade(u"WriteBack.swift"_qs, writeBackFile(analysis));
    if (analysis.usesCalc) fixed(u"Calc.swift"_qs);
    if (analysis.usesPaper) fixed(u"Paper.swift"_qs);
    if (analysis.usesSheets) result.append(sheetFiles(analysis));
    if (analysis.usesProgress) fixed(u"WorkNote.swift"_qs);
    if (analysis.usesCloud) {
        const QString container =
            SwiftGenerator::literal(project.appSettings.cloud.containerIdentifier(project.bundleIdentifier));
        addSpliced(u"CloudStore.swift"_qs, {{u"container"_qs, container}});
    }
    // The boards read a yes in a cell with the words a switch takes.
    const QList<SplicePoint> yesWords{{u"isYes"_qs, yesWordTest(u"text"_qs)}};
    if (formHolds(project, ObjectKind::canvas)) addSpliced(u"CanvasBoard.swift"_qs, yesWords);
    if (formHolds(project, ObjectKind::gantt)) addSpliced(u"GanttBoard.swift"_qs, yesWords);
    if (formHolds(project, ObjectKind::camera)) fixed(u"CameraBoard.swift"_qs);
    if (usesDocuments(project)) fixed(u"DocumentBoard.swift"_qs);
    if (formHolds(project, ObjectKind::model)) addMade(u"ModelBoard.swift"_qs, modelBoardFile());
    if (formHolds(project, ObjectKind::map) || analysis.usesLocation)
        addSpliced(u"LocationBoard.swift"_qs, {{u"myLocationWords"_qs, myLocationLiterals()}});
    if (analysis.usesReminders) fixed(u"Reminders.swift"_qs);
    if (analysis.usesNFC) fixed(u"TagReader.swift"_qs);
    if (project.appSettings.requiresUnlock) fixed(u"AppLock.swift"_qs);
    if (analysis.usesIntelligence) {
        const QString word = QStringList{u"skip"_qs, u"stop"_qs, u"simple"_qs}.at(
            qsizetype(project.appSettings.intelligenceFallback));
        addSpliced(u"Intelligence.swift"_qs, {{u"fallback"_qs, word}});
    }
    if (analysis.usesFeedback) fixed(u"Feedback.swift"_qs);
    if (clockCondition(analysis)) add(u"Clock.swift"_qs, clockFile());
    if (formHolds(project, ObjectKind::chart)) fixed(u"ChartValue.swift"_qs);
    if (usesAppObject(analysis)) addMade(u"AppEvents.swift"_qs, appEventsFile(analysis));
    if (needsListImage(analysis)) fixed(u"ListImage.swift"_qs);
    if (analysis.usesAreas) fixed(u"AreaHub.swift"_qs);
    // What the boards share: the colour a cell names, and the day.
    if (formHolds(project, ObjectKind::canvas) || formHolds(project, ObjectKind::gantt) ||
        formHolds(project, ObjectKind::model) || formHolds(project, ObjectKind::map) || analysis.usesLocation)
        fixed(u"HexColour.swift"_qs);
    if (formHolds(project, ObjectKind::calendar) || formHolds(project, ObjectKind::gantt)) fixed(u"DayText.swift"_qs);
    if (needsBulkRows(analysis)) addMade(u"BulkRows.swift"_qs, bulkRowsFile());
    return list;
}

} // namespace kv::swiftgen
