#pragma once

// The Swift text of what steps read and ask: a step's value as a text or a number, a control's
// current value, a cell of a list's selected row, and a step's condition. Every function returns
// an expression and writes no lines; none of them fails, an expression that cannot be written is
// none.

#include "analysis/SwiftGenerator.h"
#include "core/models/records/FormColumns.h"
#include "generator/Code.h"
#include "generator/SwiftEmitters.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace kv {
class KCalendar;
class KDatePicker;
}

namespace kv::swiftgen {

// A number as a Swift Double literal, written as Swift describes a Double: 100 as "100.0".
QString doubleLiteral(double value);
// The Swift Boolean of whether a text turns a switch on: trimmed of blanks and lower-cased, it is one
// of the same yes-words the preview reads as on.
QString yesWordTest(const QString& text);
// The expression as the operand of a member or an operator: a path, a literal or a text already in
// parentheses as it stands, anything else (a joined text, a conditional) in parentheses.
QString operand(const QString& text);

// ---- Values ----

// The step's value as a String expression: a module input, a setting, an event fact, a variable,
// an earlier step's result, a property of a control, or the step's own text.
QString valueExpression(const SwiftGenerator& analysis, const ActionRule& step, const QStringList& inputs);
// The value expression, spliced into the step's text at every "{}" when the step has a reference.
QString valueText(const SwiftGenerator& analysis, const ActionRule& step, const QStringList& inputs);
// The same for a text shown to the person (an alert): a variable of an amount is written as every
// amount is shown, with the app's currency.
QString shownValueText(const SwiftGenerator& analysis, const ActionRule& step, const QStringList& inputs);
// A Double expression: the fallback without a reference, the value text read by Calc otherwise.
QString valueNumber(const SwiftGenerator& analysis, const ActionRule& step, const QStringList& inputs,
                    double fallback);
// What a value reference to the control's text or value reads while the app runs: the text it
// shows now (a label some step writes, a field as typed, a switch's state, a timer's hours), the
// empty text for a control that shows no text of its own.
QString shownText(const SwiftGenerator& analysis, const KelvasterObject& control);
// A control's current value as a String or Double expression; none for a control without one.
std::optional<QString> textExpression(const SwiftGenerator& analysis, const KelvasterObject& object);
std::optional<QString> numberExpression(const SwiftGenerator& analysis, const KelvasterObject& object);
// A column of the control's selected row, or a device fact of the app object.
std::optional<QString> cellExpression(const SwiftGenerator& analysis, const KelvasterObject& object,
                                      const QString& column);

// ---- Assignments ----

// The statements that put the text into the control, by its class; empty when it takes no text.
Code assignText(const SwiftGenerator& analysis, const QString& value, const KelvasterObject& object);
// The statement that sets a date picker back to its designed date, as Clear Form and Clear Text do.
QString datePickerReset(const KDatePicker& picker, const QString& path);
// The statement that puts a step's text into a date picker's control: the day (or time) the text
// holds, as a cell holds it; the control keeps what it had when the text holds none.
QString datePickerText(const KDatePicker& picker, const QString& value, const QString& path);
// A Double expression as the text a column of that type stores: fixed places for numeric columns.
QString columnText(const QString& number, const std::optional<DatabaseColumn>& column);
// What a name of a Calculate formula reads: an input of the module the step runs in, else a
// control of the screen's form, else the most local variable of that name, else 0.
// `inputs` and `module`: the inputs and the id of the module the formula's step runs in, whose
// names come first and whose variables are in sight.
QString formulaName(const SwiftGenerator& analysis, const QString& name, const KScreen& screen,
                    const QStringList& inputs = {}, const std::optional<QUuid>& module = std::nullopt);
// What sum(list, column) of a formula reads: the column of the rows a list of the form shows.
QString formulaSum(const SwiftGenerator& analysis, const QString& list, const QString& column,
                   const KScreen& screen);
// The statements of Add Row: a row made of the step's value and the form's text fields, added to
// the rows the target shows.
Code addRowCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                const QStringList& inputs);
// The screen whose contents a document step prints: the step's source screen, else the given one.
const KScreen& documentScreen(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen);
// The Swift literal of each text, in order.
QStringList literalList(const QStringList& texts);

// ---- Form values by column ----

// One form control that can give a table column its value: its caption and name, by which it is
// matched to a column, and a String expression of its current value.
struct Entry
{
    QString caption;
    QString name;
    QString expression;
    bool isText = false;
};
// The entry of a form control for a record (every control that holds a value) or for a calendar
// event (no sliders, no pictures); none for any other control or one without a path.
std::optional<Entry> recordEntry(const SwiftGenerator& analysis, const KelvasterObject& control,
                                 const KScreen& screen);
std::optional<Entry> calendarEntry(const SwiftGenerator& analysis, const KelvasterObject& control,
                                   const KScreen& screen);
// Column name to expression: each entry takes the column it names, then the entries that name none
// take the column at their own position when no entry took it.
QHash<QString, QString> entriesByColumn(const QList<Entry>& entries, const QStringList& columns);
// The columns of the table that a control of the screen's form fills, in column order.
QStringList recordColumns(const SwiftGenerator& analysis, const KScreen& screen, const QStringList& columns);
// "member: expression" per column of the table that a control of the screen's form fills, in
// column order; the row type's defaults stand for the others.
QStringList recordArguments(const SwiftGenerator& analysis, const KScreen& screen, const QString& table,
                            const QStringList& columns);
// The type of the column each text field or area of the screen's form fills in the table the
// screen is filled from, else in the first table a record step of the screen writes, by the
// field's id; a field that fills no column is left out. Asked once for all the screen's fields.
QHash<QUuid, ColumnType> formColumnTypes(const SwiftGenerator& analysis, const KScreen& screen);
// The form's values for the columns a calendar event is made of.
QHash<QString, QString> calendarFormValues(const SwiftGenerator& analysis, const KScreen& screen,
                                           const QStringList& columns);
// The value for the column, an empty text literal when there is none.
QString expressionForColumn(const QString& column, const QHash<QString, QString>& values);

// ---- Record steps ----

// Save Record (append) or Update Record of a record built from the form. An update writes the form's
// columns into the record being edited or the one with the same key, keeping the columns the form
// does not show; without either it appends the record as a new one.
Code saveRecordCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                    bool isUpdate);
// Delete Record: the record the screen is editing, or the row selected in the step's list box.
Code deleteRecordCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen);

// Fill Form From Row: the row selected in a bound control copied into the form screen's controls,
// which then edits that record.
// The lines that put a row (the Swift value named `row`) into the form of a screen, each control
// taking the column it names, and make it the record the screen edits when the screen is filled
// from the table.
QStringList formFillLines(const SwiftGenerator& analysis, const DatabaseTable& table, const QStringList& headings,
                          const KScreen& formScreen, const QString& row);
Code fillFormCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen);
// The state's method a Clear Form step of the screen calls, in an extension of the state; none when
// no such step is written for the screen.
QStringList formClearing(const SwiftGenerator& analysis, const KScreen& screen);
// The app model's methods that fill the form from a row, one a table whose Fill Form steps all copy
// the same cells into the same fields; none for a table whose steps fill it each in their own way.
QStringList formFillers(const SwiftGenerator& analysis, const KScreen& form);

// ---- Tables as text ----

// The event key each column of the calendar's table takes, in the order they were given.
QList<std::pair<QString, QString>> calendarEventKeys(const KCalendar& calendar);
// "member: event[key] ?? \"\"" per column of the table, an empty text for a column with no key.
QStringList eventRowArguments(const SwiftGenerator& analysis, const QStringList& columns,
                              const QList<std::pair<QString, QString>>& keys, const QString& table);
// "row.member" per column of the table.
QStringList rowCells(const SwiftGenerator& analysis, const QStringList& columns, const QString& table);
// The first rows of the table as lines of text; none without a table.
std::optional<QString> rowsForModel(const SwiftGenerator& analysis, const std::optional<QString>& table);

// ---- Conditions ----

// The condition as one Swift Boolean expression, a variable it names found as from the step; none
// when it names nothing it can ask.
// `inputs`: the inputs of the module the condition's step runs in, which it may look at.
std::optional<QString> conditionExpression(const SwiftGenerator& analysis, const ActionCondition& condition,
                                           const QStringList& inputs = {},
                                           const std::optional<QUuid>& stepID = std::nullopt);

// ---- Steps ----

// The statements of one step, nested steps included, at depth 0 of a buffer of their own: the
// flow verbs (if, depending on, for each row) are written here, every other step by stepCode
// inside its condition. `screen` is the screen the steps act for; `inputs` the names of the
// module's inputs, empty in a handler.
// With `parts`, a nested list the name table splits is written as calls of part methods, which go
// into `parts`.
Code stepLines(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
               const QStringList& inputs, StepParts* parts = nullptr);
// The statements of a handler's list of steps, in order; with `parts`, split as stepLines says.
QStringList stepListLines(const SwiftGenerator& analysis, const QList<ActionRulePtr>& steps, const KScreen& screen,
                          const QStringList& inputs, StepParts* parts = nullptr);
// The statements of one ordinary step; empty for a step whose references do not resolve.
Code stepCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
              const QStringList& inputs);
// Writes the statements of the step's verb into code, by the verb group that knows the verb;
// whether one knew it. Every verb but those without statements of their own has such a group.
bool verbStatements(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                    const QStringList& inputs, Code& code);
// The verbs stepCode writes nothing for: the flow verbs, which stepLines writes around the steps
// they hold, and an arm of Depending On, which its Choose writes.
const QList<ActionVerb>& verbsWithoutStatements();

// ---- Look-ups of steps ----

KScreenPtr stepScreen(const SwiftGenerator& analysis, const std::optional<QUuid>& id);
KelvaModulePtr stepModule(const SwiftGenerator& analysis, const std::optional<QUuid>& id);
// The rows a bound control shows, named from inside the app model (a member of its screen's
// state, or its table); none for a control without a table or on no screen.
std::optional<QString> shownRows(const SwiftGenerator& analysis, const KelvasterObject& control);
// The member that holds the rows a control shows: the list box's own, "<path>Rows" for the others.
QString rowsMember(const KelvasterObject& control, const QString& path);
// The first of the screens that holds the object.
KScreenPtr screenHolding(const QList<KScreenPtr>& screens, const KelvasterObject& object);
// What the lists bound to the table show after a record step changed it: each list on every screen
// shows the table again, with nothing selected.
QStringList refreshedLists(const SwiftGenerator& analysis, const QString& tableName);
// "name: value" per parameter of a module call, each a text; `inputs` are the calling module's own.
QStringList moduleCallArguments(const SwiftGenerator& analysis, const QList<ModuleParameterPtr>& parameters,
                                const ActionRule& step, const QStringList& inputs);
QString moduleArgument(const SwiftGenerator& analysis, const ModuleParameter& parameter, const ActionRule& step,
                       const QStringList& inputs);

// ---- Modules ----

// The text of "Modules.swift": one asynchronous method of the app model per module.
QString modulesFile(const SwiftGenerator& analysis);

} // namespace kv::swiftgen
