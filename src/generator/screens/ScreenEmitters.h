#pragma once

// The emitters of one screen's Swift file: its state struct, the options its pickers read from the
// database, its view with every control, and the functions of its handlers on AppModel. Each
// emitter writes its lines at depth 0 of a buffer of its own; the caller adds them at its depth.
// None of them fails: designs the export checks refuse never reach them.

#include "analysis/SwiftGenerator.h"
#include "generator/SwiftEmitters.h"

#include "core/models/project/AppPreference.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

namespace kv {

class KCalendar;
class KCamera;
class KCanvas;
class KChart;
class KDocument;
class KGantt;
class KImageView;
class KListBox;
class KMap;
class KModel;
class KPhotoGrid;
class KSettingsList;
class KTextField;
struct Code;

namespace swiftgen {

// What the screen emitters ask of the step compiler. Without it every step of a handler compiles
// to nothing, so a handler becomes a method with an empty body.
struct ScreenOptions
{
    // The statements of one top-level step of a handler of the screen, at depth 0.
    std::function<QStringList(const ActionRule& step, const KScreen& screen)> stepLines;
    // The statements of a handler's whole list of steps, at depth 0, its long lists split into the
    // part methods it puts into `parts`. When set, it is asked instead of stepLines.
    std::function<QStringList(const QList<ActionRulePtr>& steps, const KScreen& screen, StepParts& parts)>
        stepListLines;
    // The value of a column of a control's selected row (a device fact for the app object), as
    // code inside the app model writes it; none when the control has no such value.
    std::function<std::optional<QString>(const KelvasterObject& source, const QString& column)>
        cellExpression;
};

// ---- The file and its pieces ----

// A screen is written as two files: its view (Screens/<Base>Screen.swift), which only draws, and
// what it shows with the methods its controls call (Screens/<Base>State.swift), which the app model
// holds and which runs without the view.
QString screenFile(const SwiftGenerator& analysis, const KScreen& screen, const ScreenOptions& options = {});
QString screenStateFile(const SwiftGenerator& analysis, const KScreen& screen, const ScreenOptions& options = {});
// The options under which the file list writes the screen files: every step compiled by the step
// compiler. The analysis must outlive them.
ScreenOptions compiledSteps(const SwiftGenerator& analysis);
// The screen whose file carries the app's own event functions; none without screens.
KScreenPtr startScreen(const KelvasterProject& project);
// Whether an Extract step fills this screen, which then has a form type for it.
bool extractFills(const SwiftGenerator& analysis, const KScreen& screen);

// The structured answer an Extract step asks the on-device model for, and its type's name.
QStringList extractionFormType(const SwiftGenerator& analysis, const KScreen& screen);
QStringList screenState(const SwiftGenerator& analysis, const KScreen& screen);
// The same written into `code` at its depth, as the screen's files place it.
void screenState(Code& code, const SwiftGenerator& analysis, const KScreen& screen);
QString listRowType(const SwiftGenerator& analysis, const KListBox& list);
QString mapPinLiteral(qsizetype position, const QStringList& pin);
QStringList databaseOptions(const SwiftGenerator& analysis, const KScreen& screen);
QStringList screenView(const SwiftGenerator& analysis, const KScreen& screen,
                       const ScreenOptions& options = {});
void screenView(Code& code, const SwiftGenerator& analysis, const KScreen& screen, const ScreenOptions& options);
QStringList toolbarItems(const SwiftGenerator& analysis, const KScreen& screen);
QStringList screenBehaviour(const SwiftGenerator& analysis, const KScreen& screen,
                            const ScreenOptions& options = {});
// The same written into `code` at its depth, after an empty line when `spaced`; false, and nothing
// written, when the screen does nothing.
bool screenBehaviour(Code& code, const SwiftGenerator& analysis, const KScreen& screen, const ScreenOptions& options,
                     bool spaced);
QStringList appBehaviour(const SwiftGenerator& analysis, const ScreenOptions& options = {});

// ---- Controls ----

QStringList controlView(const SwiftGenerator& analysis, const KelvasterObject& control, const KScreen& screen,
                        const ScreenOptions& options = {});
// The same, given the types of the columns the screen's form fields fill as formColumnTypes gives
// them: the screen's view asks for them once for all its controls.
QStringList controlView(const SwiftGenerator& analysis, const KelvasterObject& control, const KScreen& screen,
                        const ScreenOptions& options, const QHash<QUuid, ColumnType>& formTypes);
QString fieldBackground(const SwiftGenerator& analysis, const KTextField& field, const KScreen& screen);
QStringList listBoxView(const SwiftGenerator& analysis, const KListBox& list, const KScreen& screen);
// The body of the screen view's function that draws one row of the list, given its index and row.
QStringList listBoxRow(const SwiftGenerator& analysis, const KListBox& list, const KScreen& screen);
// ListCells.swift: the views of the cells of table rows, one a table and the columns shown, which
// every list showing them draws its rows by; empty when no list shows a table.
QString listCellsFile(const SwiftGenerator& analysis);
// ListSorting.swift: each table's rows as the lists that sort by their headings read their cells;
// empty when no such list shows a table.
QString listSortingFile(const SwiftGenerator& analysis);
// Whether a tap on a heading of the list sorts it: its headings are shown and it sorts by them.
bool sortsByHeadings(const KListBox& list);
// A run of fields that the screen making a record of a table and the screen showing one both draw
// alike, drawn by one view for both: where it stands in this screen's form and the call that draws
// it here, and the view's members and lines.
struct SharedFields
{
    QString table;
    QString view;
    QString showing; // the screens' names
    QString making;
    qsizetype first = 0;
    qsizetype count = 0;
    QString call;
    QStringList members;
    QStringList lines;
};
// The screen's run; none when it shares no three fields so with the other screen of its table.
std::optional<SharedFields> sharedFields(const SwiftGenerator& analysis, const KScreen& screen);
// FormFields.swift: the views of the runs, one a table; empty when no screens share a run.
QString formFieldsFile(const SwiftGenerator& analysis);
QStringList settingsListBlock(const SwiftGenerator& analysis, const KSettingsList& list);
// The lines of each section of the settings list, each drawn by a property of the screen's view.
QList<QStringList> settingsSections(const SwiftGenerator& analysis, const KSettingsList& list);
// ... and of each of its rows, one a preference, in the sections' order, each a property of its own.
QList<QStringList> settingsRows(const SwiftGenerator& analysis, const KSettingsList& list);
QStringList settingsRow(const SwiftGenerator& analysis, const AppPreference& preference);
// "<red>, green: <green>, blue: <blue>" of a hex colour, for a Color(red: …) literal.
QString colorComponents(const QString& colour);
void imageViewBody(const KImageView& image, Code& code, const QString& frameLine, bool circle);
void imageFinish(const KImageView& image, Code& code, bool circle);

// ---- Bound rows and the frame of the rich controls ----

// The rows a table-bound control shows, behind the path prefix ("model." in view code, empty in
// code inside the app model); none for a control without a table.
std::optional<QString> rowsExpression(const SwiftGenerator& analysis, const KelvasterObject& control,
                                      const KScreen& screen, const QString& prefix);
// The whole bound table; none for a control without a table.
std::optional<QString> tableExpression(const SwiftGenerator& analysis, const KelvasterObject& control,
                                       const QString& prefix);
// The first of the texts equal to the text, letter case ignored, as the list holds it.
std::optional<QString> findIgnoringCase(const QString& text, const QStringList& texts);
// What a control bound to no existing table shows instead.
QStringList tablePlaceholder(double height);
// The height of a rich control: its designed height, or at least that when it fills the height.
QString heightFrame(const KelvasterObject& control, double height);
// "Task { @MainActor in await <call> }" for the control's handler of the trigger; none without steps.
std::optional<QString> runLine(const SwiftGenerator& analysis, const KelvasterObject& control, ActionTrigger trigger,
                               const QString& argument = {});
// Whether this screen is the first of the project whose form holds a control of the kind bound to
// the table, so that the table's row extension stands in its file alone.
bool firstToBind(const KelvasterProject& project, const KScreen& screen, ObjectKind kind,
                 const QString& table);
// The existing tables of the screen's controls of the kind whose row extension this file carries.
QList<DatabaseTable> recordTables(const SwiftGenerator& analysis, const KScreen& screen, ObjectKind kind);
// "var <member>: [String: String]" from every column name of the table to the row's cell.
void recordDictionary(Code& code, const SwiftGenerator& analysis, const DatabaseTable& table,
                      const QString& member);

// The row extensions of the screen's controls of the kind: "// MARK: - <table><mark>" and the
// dictionary member under its doc comment.
QStringList recordExtensions(const SwiftGenerator& analysis, const KScreen& screen, ObjectKind kind,
                             const QString& mark, const QString& comment, const QString& member);
// A caption over a rich control: opens the stack and writes the caption; false for no caption.
bool openCaptionGroup(Code& code, const QString& caption);

QStringList chartView(const SwiftGenerator& analysis, const KChart& chart, const KScreen& screen);
QStringList photoGridView(const SwiftGenerator& analysis, const KPhotoGrid& grid, const KScreen& screen);
QStringList calendarView(const SwiftGenerator& analysis, const KCalendar& calendar, const KScreen& screen);

QStringList cameraView(const SwiftGenerator& analysis, const KCamera& camera, const KScreen& screen);
QStringList cameraRecordExtension(const SwiftGenerator& analysis, const KScreen& screen);
// The recognition model files the cameras name, each once, for the exporter to copy.
QStringList cameraModelFiles(const KelvasterProject& project);

// A canvas as a live board, or as an inert picture for an image step.
QStringList canvasView(const SwiftGenerator& analysis, const KCanvas& canvas, const KScreen& screen,
                       const QString& prefix, bool picture);
QStringList canvasRecordExtension(const SwiftGenerator& analysis, const KScreen& screen);

QStringList documentView(const SwiftGenerator& analysis, const KDocument& document, const KScreen& screen,
                         const ScreenOptions& options = {});
// Whether the exported app needs the document board: a document control or a Share File step.
bool usesDocuments(const KelvasterProject& project);

QStringList ganttView(const SwiftGenerator& analysis, const KGantt& gantt, const KScreen& screen,
                      const QString& prefix, bool picture);
QStringList ganttHeights(const SwiftGenerator& analysis, const KScreen& screen);
QStringList ganttRecordExtension(const SwiftGenerator& analysis, const KScreen& screen);
QString ganttHeightName(const SwiftGenerator& analysis, const KGantt& gantt, bool withModel);

// The row members a map reads its pins from.
struct PinColumns
{
    std::optional<QString> latitude;
    std::optional<QString> longitude;
    std::optional<QString> address;
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::optional<QString> colour;
};
std::optional<QString> existingTableName(const SwiftGenerator& analysis, const std::optional<QString>& table);
std::optional<QString> pinColumn(const SwiftGenerator& analysis, const QString& configured,
                                 const QString& fallback, const QStringList& columnNames,
                                 const QString& table);
PinColumns pinColumns(const SwiftGenerator& analysis, const QString& table, const KMap* map);
// Whether some step makes the map follow the phone or watch a radius.
bool mapWatchesLocation(const SwiftGenerator& analysis, const KMap& map);
QStringList mapView(const SwiftGenerator& analysis, const KMap& map, const KScreen& screen);

// The six members a 3D model keeps in its screen's state.
QStringList modelStateFields(const KModel& model, const QString& stem);
// The parts a model shows: its table's rows, else its own file.
QString modelParts(const SwiftGenerator& analysis, const KModel& model, const QString& prefix);
// " ?? <list>Selection" of a control of the model's screen that shows the same table; else empty.
QString modelSelectionFallback(const SwiftGenerator& analysis, const KModel& model);
// The file Place In Space opens: the selected part's file, else the model's own.
QString modelSpaceFile(const SwiftGenerator& analysis, const KModel& model);
QStringList modelControlView(const SwiftGenerator& analysis, const KModel& model, const KScreen& screen);
QStringList modelRecordExtensions(const SwiftGenerator& analysis, const KScreen& screen);
// The text of ModelBoard.swift with the phone's triangle budget in place; empty when this build
// does not carry the board.
QString modelBoardFile();

// A screen as the parts of a document: one Paper.Part expression per field that shows something,
// for code inside the app model. The text expression gives a picker's, date picker's or slider's
// value as text.
QStringList
screenDocumentParts(const SwiftGenerator& analysis, const KScreen& screen,
                    const std::function<std::optional<QString>(const KelvasterObject&)>& textExpression);

// ---- Handlers ----

// "model.<method>(<argument>)" for the object's first handler of the trigger; none when it has
// no such handler or its handler has no steps.
std::optional<QString> handlerCall(const SwiftGenerator& analysis, const KelvasterObject& object, ActionTrigger trigger,
                                   const QString& argument = {});
QStringList handlerFunction(const SwiftGenerator& analysis, const KelvasterObject& object, const EventHandler& handler, const KScreen& screen,
                            const ScreenOptions& options = {});
// The same written into `code` at its depth.
void handlerFunction(Code& code, const SwiftGenerator& analysis, const KelvasterObject& object,
                     const EventHandler& handler, const KScreen& screen, const ScreenOptions& options);
QStringList handlerNotes(const EventHandler& handler);
QStringList screenTask(const SwiftGenerator& analysis, const KScreen& screen);
QStringList requireFunction(const SwiftGenerator& analysis, const KScreen& screen, const QList<const KTextField*>& required);

// ---- Small shared texts ----

// The screen's state path on the app model: "model.<screen>" or, without the prefix, "<screen>".
QString statePath(const SwiftGenerator& analysis, const KScreen& screen, bool withModel = true);
// A whole number of a design value, fraction cut off; 0 for no number, clamped to the whole range.
QString wholeNumber(double value);
QString boolLiteral(bool value);
// A Swift Double literal: "50.0", "12.5".

} // namespace swiftgen
} // namespace kv
