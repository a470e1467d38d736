#pragma once

// What the remote control's answers are made of: lists, views of the project and of the preview,
// list entries, verdicts, and the work several commands share (setting a property, reading a
// step's arguments, a sentence's steps, the build check, the buttons of a dialog). Free functions
// for the remote folder's files alone.

#include "core/authoring/StepProperties.h"
#include "devices/PhoneReport.h"
#include "remote/RemoteLookups.h"

namespace kv::remote {

// --- Lists for answers

QStringList tableSummaries(const QList<DatabaseTable>& tables);
QStringList problemLines(const QList<ExportProblem>& problems);
QStringList situationNames();
QStringList triggerNames(const QList<ActionTrigger>& triggers);
// The names of the project's screens, in project order.
QJsonArray nameList(const KelvasterProject& project);
QJsonArray folderList(const QList<std::pair<QString, QList<KScreenPtr>>>& groups);
QJsonArray numberedSteps(const QList<NarratedStep>& steps);
// The titles of a dialog's buttons, as the person reads them.
QStringList buttonTitles(const QList<QAbstractButton*>& buttons);
// The names of tables, or the captions of an area's tabs.
QJsonArray titleList(const QList<DatabaseTable>& tables);
QJsonArray titleList(const QList<AreaTab>& tabs);
QJsonArray paperFields(const QList<PaperToApp::Field>& fields);
QStringList areaNames(const QList<AppAreaPtr>& areas);
std::optional<AppTest> testWithSentence(const QList<AppTest>& tests, const QString& text);
// Splits "402x874" or "402 × 874" at every x and ×, dropping empty pieces.
QStringList splitSize(const QString& text);

// --- Views for answers

QJsonObject stateView(const ProjectStore& store);
QJsonObject screenView(const KScreen& screen, const ProjectStore& store);
QJsonObject objectView(const KelvasterObject& object, const ProjectStore& store);
QJsonObject propertiesView(const KelvasterObject& object, const KelvasterProject& project);
QJsonArray readout(const KelvasterObject& object, ActionTrigger trigger, const ProjectStore& store);
QJsonObject previewView(const ProjectStore& store);
QJsonObject listsView(const ProjectStore& store);

// --- List entries

QJsonArray variableList(const ProjectStore& store);
QJsonObject variableEntry(const ProjectVariable& variable, const ProjectStore& store);
QJsonObject moduleEntry(const KelvaModule& module, const ProjectStore& store);
QJsonObject areaEntry(const AppArea& area, const ProjectStore& store);
QJsonObject paperEntry(const KelvasterPaper& paper, const ProjectStore& store);
QJsonObject fitEntry(const FitResult& fit);
QJsonObject reportEntry(const PhoneReport& report);
QJsonArray reportList(const QList<PhoneReport>& reports);

// --- Setting a property

// `refusal` (when given) receives the sentence of a value that cannot be read for the property.
RemoteControl::Setting setProperty(const QString& property, const std::optional<QJsonValue>& value,
                                   KelvasterObject& object, ProjectStore& store, QString* refusal = nullptr);
QStringList padRow(const QStringList& row, const KListBox& list);

// --- Command bodies

// The fields a flow command gives its new step: "target" (an object, else a table), "source",
// "table", "text", "bool", "number", "option", "column" and "place".
StepArguments stepArguments(const QJsonObject& command, const ProjectStore& store);
// Rows from an array of arrays of texts; none for any other value.
std::optional<QList<QStringList>> rowList(const QJsonValue& value);

// --- Playing the preview: the answers after an awaited play

QJsonObject modeAnswer(const ProjectStore& store);
QJsonObject areaAnswer(const AppArea& area, const ProjectStore& store);
QJsonObject walkAnswer(qint64 length, const KScreen& screen, const ProjectStore& store);
QJsonObject appEventAnswer(ActionTrigger trigger, const ProjectStore& store);
QJsonObject tryAnswer(const KelvasterObject& object, ActionTrigger trigger, const ProjectStore& store);
// The name of the screen the preview shows; empty when none.
QString screenOnShow(const ProjectStore& store);

// --- App tests as answers

QJsonObject testVerdict(const AppTest& test, const ProjectStore& store);
QJsonArray testVerdicts(const QList<AppTest>& tests, const ProjectStore& store);
QJsonArray deviceList(const QList<RunDevice>& devices);
// A table an import made, as the project now holds it; a name the project lacks gives an
// empty summary of that name.
QJsonObject importedTableSummary(const QString& name, const ProjectStore& store);

// --- Export and the build check

// Builds the exported project with xcodebuild for any simulator, unsigned; blocks its thread.
ProcessRunner::Result buildCheck(DeviceTooling& tooling, const QString& projectURL, const QString& scheme);
// The first error lines of a build's output, file names relative to the exported folder.
QStringList buildErrors(const ProcessRunner::Result& built, const QString& folder);

// --- Sentences and scripts

// Finds the object, its event and the sentence of a "say", then hands them to sayCommand.
QJsonObject sayArguments(const QJsonObject& command, ProjectStore& store);
// Turns the sentence into steps at the end of the object's flow for the trigger, declares a
// capability they need, and keeps the sentence as a note on the flow.
QJsonObject sayCommand(const QString& sentence, const KelvasterObjectPtr& object, ActionTrigger trigger,
                       const KScreenPtr& screen, ProjectStore& store);

// --- Dialogs

// Every button with a title in the view's tree: the view first, then its children in order,
// depth first.
void collectButtons(QWidget* view, QList<QAbstractButton*>& buttons);
// A PNG picture of the window as it is shown, at its full pixel size; none when the window is
// not on screen or the picture is degenerate.
std::optional<QByteArray> snapshotWindow(QWidget* window);
// Presses a button of the dialog a person left open.
QJsonObject alertCommand(const QJsonObject& command);
// The fields an entry of a module command's steps gives its step: "target" (an object), "table",
// "text", "bool", "number", "wire" (an input of the module) and "module" (by name).
StepArguments moduleStepArguments(const QJsonObject& entry, const ProjectStore& store);

} // namespace kv::remote
