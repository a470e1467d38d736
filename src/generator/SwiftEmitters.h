#pragma once

// The generator's operations: each writes one generated file of the exported app, or the lines
// another file places, from the analysis of the project. They only read the analysis and the
// project it holds, and none of them fails.

#include "analysis/SwiftGenerator.h"
#include "generator/GeneratedFile.h"

#include "core/models/objects/KApp.h"
#include "core/values/WriteBack.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kv {

class KAreaGrid;
struct Code;
class KTabItem;

namespace swiftgen {

// The methods a handler's long step lists are split into as its statements are written: what the
// handler takes and passes on, and the lines of every part method made so far, each followed by an
// empty line. The handler's emitter places them after the handler.
struct StepParts
{
    QString title;     // the handler's "<object> · <trigger>", which each part's comment names
    QString parameter; // the handler's parameter list: "()" or "(_ index: Int)"
    QString argument;  // the names it passes on to a part; empty for none
    QStringList methods;
    // The parts' names by their first steps: the handlers' (SwiftGenerator::stepParts) when none.
    const QHash<const ActionRule*, QString>* names = nullptr;
    // The depth the methods are written at: the handler's own, so that its emitter places them as
    // they are rather than indenting every line of them again.
    qint64 depth = 0;
};

// ---- The file list ----

// Every source file of the exported app in its fixed order, with the fixed templates the app
// needs that this build does not carry (such an app would not build, so the exporter refuses it).
struct FileList
{
    QList<GeneratedFile> files;
    QStringList missingTemplates;
    // The files that only draw (the app's entry with its root view, and each screen's view): every
    // other file is the app model and what it uses, which runs without a screen.
    QStringList views;
};
FileList fileList(const SwiftGenerator& analysis);
// The files alone.
QList<GeneratedFile> files(const SwiftGenerator& analysis);
// Every stored template the file list may write, as it is or filled, by the name it is stored under.
const QStringList& templateNames();
// A value for the splice point "{{name}}" of a stored template.
struct SplicePoint
{
    QString name;
    QString value;
};
// A stored template with a value at each of its splice points; none when the template is not
// stored, holds a point no value is given for, or lacks a point a value is given for.
std::optional<QString> splicedTemplate(const QString& name, const QList<SplicePoint>& values);
// Lines for the splice point "{{name}}" that stands alone on its line: each takes the point's
// indentation (an empty one stays empty), and no lines take the point's line away.
struct SpliceBlock
{
    QString name;
    QStringList lines;
};
// Whether the part between the lines "{{#name}}" and "{{/name}}" is written; the part between
// "{{^name}}" and "{{/name}}" is written when it is not. A part may stand in another, and a name may
// mark several parts.
struct SplicePart
{
    QString name;
    bool kept = false;
};
// Everything a template is filled with: the C++ decides what varies, the template holds the rest.
struct TemplateFill
{
    QList<SplicePoint> values;
    QList<SpliceBlock> blocks;
    QList<SplicePart> parts;
};
// The stored template filled: none when it is not stored, names a point or part nothing is given
// for, lacks a name something is given for (also where a part left out holds it, so every name is
// checked whichever parts a design keeps), has a block point inside a line or a part marker not
// alone on its line, or leaves a part open or closes one never opened.
std::optional<QString> filledTemplate(const QString& name, const TemplateFill& fill);
// The same for a text given, not stored: what the filler does, seen apart from the stored files.
std::optional<QString> filledText(const QString& stored, const TemplateFill& fill);
bool needsBulkRows(const SwiftGenerator& analysis);
// A table whose rows the app reads from a CSV file it ships, through the bulk-row reader.
bool isBigCsvTable(const DatabaseTable& table);
bool needsColumnValue(const SwiftGenerator& analysis);
bool needsListImage(const SwiftGenerator& analysis);
// Whether some screen's form holds a control of exactly that kind.
bool formHolds(const KelvasterProject& project, ObjectKind kind);

// ---- App entry and root view ----

QString appFile(const SwiftGenerator& analysis);
// The screens as routes, the areas, and the confirmation a flow waits on: what the model names of
// where the app can be, apart from the views.
QString routesFile(const SwiftGenerator& analysis);
// The root view's stacks: the tab view with a stack for each tab, else the one stack.
QStringList rootNavigation(const SwiftGenerator& analysis);
// The screen whose tab bar the app's tab view shows: the first that shows a tab bar with items, when
// the app starts at that screen or at one of its tabs, as the preview starts; none otherwise.
KScreenPtr tabHolder(const KelvasterProject& project);
// The screen a tab item shows: its linked screen, else the project's first screen.
KScreenPtr tabScreen(const KelvasterProject& project, const KTabItem& item);

// ---- App events ----

bool usesAppObject(const SwiftGenerator& analysis);
bool stepsMentionApp(const QList<ActionRulePtr>& steps, const QUuid& appID);
bool stepMentionsApp(const ActionRule& step, const QUuid& appID);
// Whether anything the app does asks the app object for the fact (a condition on it, a value taken
// from it, a document whose address it holds): the app model keeps a fact only where it is asked.
bool readsAppFact(const KelvasterProject& project, KApp::Fact fact);
QStringList appEventModifiers(const SwiftGenerator& analysis);
// Whether the root view watches the colour scheme: a step asks whether the app is dark, or the app
// has a handler of its appearance's changes.
bool watchesColourScheme(const SwiftGenerator& analysis);
QString appEventsFile(const SwiftGenerator& analysis);

// ---- Clock ----

// A scheduled module, a step that puts the time somewhere, or a timer on a form.
bool clockCondition(const SwiftGenerator& analysis);
QString clockFile();
QStringList clockTicked(const SwiftGenerator& analysis);

// ---- App model, areas, variables and settings ----

QString appModelFile(const SwiftGenerator& analysis);
QStringList areaEnumLines(const SwiftGenerator& analysis);
// The cases of the switch that draws an area from the inside, and the functions they call: each
// group's, and each area's tab bar. The stack of one tab, the choice of a tab and the switch itself
// stand once in the app's template, so that an area's own function is a list of calls.
QStringList areaViewCases(const SwiftGenerator& analysis);
QStringList areaViewFunctions(const SwiftGenerator& analysis);
QStringList areaHubLines(const SwiftGenerator& analysis, const KAreaGrid& grid, const KScreen& screen);
QString colourLiteral(const QString& colour);
// One stored value of an observed class: its name, its type and its declaration's lines.
struct HeldValue
{
    QString name;
    QString type;
    QStringList lines;
    qsizetype holder = 0; // the holder it goes in when the class has holders
    // With holders, what the forwarding value does after each change made through it (the lines
    // declare no observer then: an observer on a holder's value made every change in place a copy
    // of the whole value).
    QString afterChange;
};

// Writes the stored values of the observed class `type` in it, or, when it has holders, a property
// for each holder. What to place after the class is returned: with holders, an extension with a value
// forwarding to its holder for each value, and the holders' classes.
QStringList heldValues(Code& code, const QString& type, const SwiftGenerator::Holders& holders,
                       const QList<HeldValue>& values, bool onMainActor);

QString variablesFile(const SwiftGenerator& analysis);
QString settingsFile(const SwiftGenerator& analysis);

// ---- Data layer ----

// The most rows of one table the exported app holds in memory at once (about 20 MB at a
// kilobyte a row).
inline constexpr int rowsHeld = 20000;
QString bulkRowsFile();
QString databaseFile(const SwiftGenerator& analysis);
// The file the app reads its tables' starting rows from, in its bundle: the name Swift asks the
// bundle for, with its extension, and the file's path among the sources.
inline constexpr QStringView startingRowsName = u"StartingRows";
inline constexpr QStringView startingRowsExtension = u"json";
inline QString startingRowsPath()
{
    return startingRowsName.toString() + u'.' + startingRowsExtension.toString();
}
// Whether the table has rows the app starts with: the rows of the design, every one of them.
bool hasStartingRows(const DatabaseTable& table);
// That file: one key per table that has starting rows, its table property, holding its rows in
// order, each an object of the row type's property names and the cell texts; none when no table
// has starting rows, and then the app reads no such file.
std::optional<QString> startingRowsFile(const SwiftGenerator& analysis);
QStringList documentsStoreLines();
// A view property: the lines it draws, with the model bound where they bind to it.
void viewProperty(Code& code, const QString& declaration, const QStringList& lines);
// Whether the lines bind to the model, so the view property that draws them binds it first.
bool bindsModel(const QStringList& lines);
// The static reader of the starting rows file, at the depth of the class body.
QStringList startingRowsLines();
QStringList loaderLines(const SwiftGenerator& analysis, const DatabaseTable& table);
QStringList dotPathLines();
QList<DatabaseTable> writeBackTables(const SwiftGenerator& analysis);
QString writeBackFile(const SwiftGenerator& analysis);
// The line a step appends after changing a record of a table that writes back; none when the
// table is unknown, does not write back, or its write-back settings are faulty.
std::optional<QString> writeBackCall(const SwiftGenerator& analysis, WriteBack::Change change,
                                     const QString& tableName, const QString& record);
// One "key": "value" text per entry of the map, in the map's order.
QStringList dictionaryEntries(const QMap<QString, QString>& map);

} // namespace swiftgen
} // namespace kv
