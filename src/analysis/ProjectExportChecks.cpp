// The checks a whole project must pass before it is exported, in the order the person reads them.

#include "analysis/ExportNameClashes.h"
#include "analysis/ExportProblem.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/values/TextRules.h"

#include <QSet>

namespace kv {

namespace {

using V = ActionVerb;

// The most sample rows of one table the exported app carries in its code.
constexpr qsizetype rowsCarried = 2000;

void add(QList<ExportProblem>& problems, const QString& location, QString reason)
{
    problems.append(ExportProblem::make(location, std::move(reason)));
}

QString modulePlace(const KelvaModule& module)
{
    return QStringLiteral("Modules ▸ ") + module.name;
}

QString tablePlace(const QString& name)
{
    return QStringLiteral("Data ▸ ") + name;
}

bool isBlankText(const QString& text)
{
    return std::ranges::all_of(text, isBlank);
}

// What a bundle identifier may hold: the letters A to Z, digits, full stops and hyphens.
bool isBundleCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
           c == u'-';
}

bool hasColumn(const DatabaseTable& table, const QString& name, Qt::CaseSensitivity sensitivity)
{
    return std::ranges::any_of(table.columns, [&](const DatabaseColumn& column) {
        return column.name.compare(name, sensitivity) == 0;
    });
}

// The first object with the id on any screen, screens and their objects in order.
KelvasterObjectPtr objectOnScreens(const KelvasterProject& project, const QUuid& id)
{
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects())
            if (object->id == id) return object;
    return nullptr;
}

void scheduledModuleChecks(const KelvasterProject& project, QList<ExportProblem>& problems)
{
    for (const auto& module : project.modules) {
        if (module->schedule.kind == ModuleSchedule::Kind::never || module->parameters.isEmpty()) continue;
        QStringList names;
        for (const auto& parameter : module->parameters)
            names.append(parameter->name);
        add(problems, modulePlace(*module),
            module->name + QStringLiteral(" runs on a schedule and takes ") +
                names.join(QStringLiteral(", ")) +
                QStringLiteral(
                    " — the clock has nothing to pass in. Take the inputs off, or take the schedule "
                    "off and call it from a flow."));
    }

    for (const auto& module : project.modules) {
        if (module->schedule.kind == ModuleSchedule::Kind::never) continue;
        QSet<QUuid> loaded;
        for (const auto& step : flattenSteps(module->steps)) {
            if (step->verb == V::loadRecords && step->targetObjectID) loaded.insert(*step->targetObjectID);
            std::optional<QUuid> read;
            if (step->verb == V::forEachRow)
                read = step->targetObjectID;
            else if (step->valueRef && step->valueRef->property == ValueRef::Property::cell)
                read = step->valueRef->objectID;
            else
                continue;
            if (!read || loaded.contains(*read)) continue;
            const KelvasterObjectPtr object = objectOnScreens(project, *read);
            if (!object) continue;
            const auto bound = boundTable(*object);
            if (!bound) continue;
            loaded.insert(*read);
            add(problems, modulePlace(*module),
                module->name + QStringLiteral(" runs on its own, with no screen open, and ") +
                    title(step->verb) + QStringLiteral(" reads the rows of ") + object->name +
                    QStringLiteral(" — a list has rows only because something put them there. Put a Load "
                                   "Records of ") +
                    *bound + QStringLiteral(" into ") + object->name + QStringLiteral(" first."));
        }
    }

    for (const auto& module : project.modules)
        for (const auto& step : flattenSteps(module->steps))
            if (step->valueRef && step->valueRef->eventFact)
                add(problems, modulePlace(*module),
                    title(step->verb) +
                        QStringLiteral(" reads what an event gave, which a module does not have. "
                                       "Give ") +
                        module->name + QStringLiteral(" an input and pass it in."));
}

// Header names under which a web service expects a key, a token or a password.
bool looksLikeCredential(const QString& headerName)
{
    static const QStringList fragments = {
        QStringLiteral("auth"),       QStringLiteral("token"),       QStringLiteral("apikey"),
        QStringLiteral("api-key"),    QStringLiteral("secret"),      QStringLiteral("password"),
        QStringLiteral("passwd"),     QStringLiteral("cookie"),      QStringLiteral("session"),
        QStringLiteral("access-key"), QStringLiteral("private-key"), QStringLiteral("subscription-key"),
    };
    QString name = headerName.toLower();
    name.replace(u'_', u'-');
    return std::ranges::any_of(fragments, [&](const QString& fragment) { return name.contains(fragment); });
}

void tableChecks(const KelvasterProject& project, QList<ExportProblem>& problems)
{
    for (const auto& table : project.schema.tables)
        if (const auto problem = table.writeBackProblem()) add(problems, tablePlace(table.name), *problem);

    for (const auto& table : project.schema.tables) {
        if (table.source.kind != TableSource::Kind::cloud) continue;
        const QString place = tablePlace(table.name);
        if (!project.appSettings.cloud.isOn)
            add(problems, place,
                table.name + QStringLiteral(" keeps its rows in iCloud, and App ▸ Cloud is off."));
        const QString& key = table.source.keyColumn;
        if (!key.isEmpty() && !hasColumn(table, key, Qt::CaseInsensitive))
            add(problems, place,
                table.name + QStringLiteral(" is known by the column ") + key +
                    QStringLiteral(", which the table does not have."));
        else if (key.isEmpty())
            add(problems, place,
                table.name + QStringLiteral(" is in iCloud and names no key column — a row could be written "
                                            "and never changed again."));
    }

    for (const auto& table : project.schema.tables) {
        const QString place = tablePlace(table.name);
        // The headers are written into the generated loader and write-back for anyone to read.
        const bool headersInCode = table.source.kind == TableSource::Kind::web ||
                                   table.source.writeBack.to != WriteBack::Destination::none;
        if (headersInCode) {
            for (auto header = table.source.headers.cbegin(); header != table.source.headers.cend(); ++header)
                if (!header.value().isEmpty() && looksLikeCredential(header.key()))
                    add(problems, place,
                        table.name + QStringLiteral(" sends the header “") + header.key() +
                            QStringLiteral(
                                "”, which looks like a key or a password: the exported app would "
                                "carry its value in its code for anyone to read. Take it out of the "
                                "table's headers."));
        }
        // A kept table's rows are its data; the app would start without the ones past the cap.
        if (table.source.kind == TableSource::Kind::local && table.sampleRows.size() > rowsCarried)
            add(problems, place,
                table.name + QStringLiteral(" keeps ") + QLocale().toString(table.sampleRows.size()) +
                    QStringLiteral(" rows in the design, and the exported app carries at most ") +
                    QLocale().toString(rowsCarried) +
                    QStringLiteral(" — the rest would be left out. Keep its rows in a CSV file instead."));
    }
}

void frameworkCheck(const KelvasterProject& project, QList<ExportProblem>& problems)
{
    static const QStringList frameworks = {
        QStringLiteral("SwiftUI"),  QStringLiteral("Foundation"),   QStringLiteral("UIKit"),
        QStringLiteral("Combine"),  QStringLiteral("Observation"),  QStringLiteral("Charts"),
        QStringLiteral("Contacts"), QStringLiteral("ContactsUI"),   QStringLiteral("EventKit"),
        QStringLiteral("Photos"),   QStringLiteral("PhotosUI"),     QStringLiteral("AudioToolbox"),
        QStringLiteral("MapKit"),   QStringLiteral("AVFoundation"),
    };
    if (frameworks.contains(SwiftGenerator::upperCamel(project.name)))
        add(problems, project.name,
            QStringLiteral("The app name “") + project.name +
                QStringLiteral(
                    "” clashes with a system framework the code imports. Rename it in App Settings."));
}

void screenTypeCheck(const KelvasterProject& project, const SwiftGenerator& analysis,
                     QList<ExportProblem>& problems)
{
    QHash<QString, QString> screenByBase;
    for (const auto& screen : project.screens) {
        const QString base = analysis.screenBaseByID.value(screen->id, screen->name);
        const auto earlier = screenByBase.constFind(base);
        if (earlier != screenByBase.cend())
            add(problems, screen->name,
                QStringLiteral("Would generate the same type as ") + *earlier +
                    QStringLiteral(". Rename one of them."));
        screenByBase.insert(base, screen->name);
    }
}

void boundControlChecks(const KelvasterProject& project, const KScreen& screen,
                        const SwiftGenerator& analysis, QList<ExportProblem>& problems)
{
    const auto place = [&](const KelvasterObject& object) {
        return screen.name + QStringLiteral(" · ") + object.name;
    };
    const auto tableOf = [&](const KelvasterObject& object) {
        return ExportProblem::tableNamed(boundTable(object), analysis);
    };
    const QList<KelvasterObjectPtr> fields =
        screen.scrollForm ? screen.scrollForm->fields : QList<KelvasterObjectPtr>();

    for (const auto& field : fields)
        if (field->kind() == ObjectKind::calendar && !tableOf(*field))
            add(problems, place(*field),
                QStringLiteral("The calendar is not bound to a table, so it has nothing to place."));

    for (const auto& field : fields)
        if (field->kind() == ObjectKind::photoGrid && !tableOf(*field))
            add(problems, place(*field),
                QStringLiteral("The photo grid is not bound to a table, so it has no pictures to show."));

    for (const auto& field : fields) {
        if (field->kind() != ObjectKind::gantt) continue;
        const auto& gantt = static_cast<const KGantt&>(*field);
        const DatabaseTable* table = tableOf(gantt);
        if (!table) {
            add(problems, place(gantt),
                QStringLiteral("The Gantt chart is not bound to a table, so it has no bars to draw."));
            continue;
        }
        const std::pair<const char16_t*, const QString*> columns[] = {
            {u"title", &gantt.titleColumn}, {u"start", &gantt.startColumn}, {u"end", &gantt.endColumn}};
        for (const auto& [word, column] : columns)
            if (!hasColumn(*table, *column, Qt::CaseInsensitive))
                add(problems, place(gantt),
                    QStringLiteral("The Gantt chart's ") + QString::fromUtf16(word) +
                        QStringLiteral(" column “") + *column + QStringLiteral("” is not in ") + table->name +
                        u'.');
    }

    for (const auto& field : fields) {
        if (field->kind() != ObjectKind::canvas) continue;
        const auto& canvas = static_cast<const KCanvas&>(*field);
        const DatabaseTable* table = tableOf(canvas);
        if (!table) {
            add(problems, place(canvas),
                QStringLiteral("The canvas is not bound to a table, so it has nothing to draw."));
            continue;
        }
        for (const auto* name : {u"Kind", u"X", u"Y"})
            if (!hasColumn(*table, QString::fromUtf16(name), Qt::CaseInsensitive))
                add(problems, place(canvas),
                    QStringLiteral("The canvas reads a “") + QString::fromUtf16(name) +
                        QStringLiteral("” column, and ") + table->name + QStringLiteral(" has none."));
        if (canvas.isDrawable && !hasColumn(*table, QStringLiteral("points"), Qt::CaseInsensitive))
            add(problems, place(canvas),
                QStringLiteral("The canvas lets a finger draw, and a stroke needs a “Points” column in ") +
                    table->name + u'.');
    }

    for (const auto& field : fields) {
        if (field->kind() != ObjectKind::picker) continue;
        const auto& picker = static_cast<const KPicker&>(*field);
        if (!picker.takesOptionsFromTable()) continue;
        const DatabaseTable* table = ExportProblem::tableNamed(picker.optionsTable, analysis);
        if (!table)
            add(problems, place(picker),
                QStringLiteral("The picker takes its options from the table “") + *picker.optionsTable +
                    QStringLiteral("”, which does not exist."));
        else if (!table->columnNames().contains(*picker.optionsColumn))
            add(problems, place(picker),
                QStringLiteral("The picker takes its options from ") + table->name + u'·' +
                    *picker.optionsColumn + QStringLiteral(", and that column does not exist."));
    }

    for (const auto& field : fields) {
        if (field->kind() != ObjectKind::areaGrid) continue;
        const auto& hub = static_cast<const KAreaGrid&>(*field);
        const auto shown = hub.shownAreas(project.areas);
        if (shown.isEmpty())
            add(problems, place(hub),
                project.areas.isEmpty()
                    ? QStringLiteral(
                          "There are no areas yet, so the hub has nothing to show. Add them under App ▸ "
                          "Areas.")
                    : QStringLiteral("None of the areas this hub was told to show still exist."));
        for (const auto& area : shown)
            if (!project.screen(area->firstScreenID()))
                add(problems, place(hub) + QStringLiteral(" · ") + area->name,
                    QStringLiteral("The ") + area->name +
                        QStringLiteral(" area has no tab pointing at a screen, so there is nowhere to go."));
    }
}

void objectChecks(const KScreen& screen, const SwiftGenerator& analysis, QList<ExportProblem>& problems)
{
    QHash<QString, QString> objectByProperty;
    for (const auto& object : screen.allObjects()) {
        if (object.get() == &screen) continue;
        const QString property = SwiftGenerator::lowerCamel(object->name);
        const auto earlier = objectByProperty.constFind(property);
        if (earlier != objectByProperty.cend())
            add(problems, screen.name + QStringLiteral(" · ") + object->name,
                QStringLiteral("Would generate the same name as ") + *earlier +
                    QStringLiteral(". Rename one of them."));
        objectByProperty.insert(property, object->name);
        problems.append(ExportProblem::objectStepProblems(*object, screen, analysis));
    }
}

} // namespace

QList<ExportProblem> exportProblems(const KelvasterProject& project, const SwiftGenerator& analysis)
{
    QList<ExportProblem> problems;
    if (project.screens.isEmpty()) add(problems, project.name, QStringLiteral("The app has no screens."));

    if (isBlankText(project.bundleIdentifier))
        add(problems, project.name, QStringLiteral("No bundle identifier. Set one in App Settings."));
    else if (!std::ranges::all_of(project.bundleIdentifier, isBundleCharacter))
        // The phone refuses to install an app whose identifier holds anything else.
        add(problems, project.name,
            QStringLiteral("The bundle identifier “") + project.bundleIdentifier +
                QStringLiteral(
                    "” may hold only the letters A to Z, digits, full stops and hyphens. Change it in "
                    "App Settings."));

    scheduledModuleChecks(project, problems);
    tableChecks(project, problems);

    if (const auto problem = project.appSettings.cloud.containerProblem(project.bundleIdentifier))
        add(problems, QStringLiteral("App ▸ Cloud"), *problem);

    frameworkCheck(project, problems);
    screenTypeCheck(project, analysis, problems);
    problems.append(nameClashes(project, analysis));

    for (const auto& screen : project.screens) {
        boundControlChecks(project, *screen, analysis, problems);
        objectChecks(*screen, analysis, problems);
    }

    for (const auto& module : project.modules) {
        qint64 number = 0;
        for (const auto& step : module->steps)
            problems.append(ExportProblem::stepProblems(*step,
                                                        QStringLiteral("Module ") + module->name +
                                                            QStringLiteral(", step ") +
                                                            QString::number(++number),
                                                        nullptr, analysis));
    }
    return problems;
}

} // namespace kv
