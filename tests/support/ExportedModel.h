#pragma once

// The exported app model run on Linux beside the preview. The files an export ships that do not draw
// (the app model, the routes, the database, the variables and settings, every screen's state with
// the methods its controls call, the modules and the fixed helpers) are compiled as they are, with
// the interface modules of tests/swift-sdk built to run (cmake/SwiftInterfaces.cmake), into one
// program with a driver of this harness's own. The driver does to the model what the views do to it
// when a person touches a control (each written from the generator's own name table), and answers
// after every step with what the app then holds: the stored rows, the alerts in order, the screens
// stacked and the sheet, and every control's value on every screen.
//
// The preview plays the same steps, and the two must agree after every one. The steps are derived,
// never written by hand: every app test of the project, its sentences played as the test runner plays
// them, and a walk that brings up every screen and fires every event of every control with a typical
// value, tapping a button twice in a row as a person can.

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

namespace kv {
class KelvasterProject;
}

namespace kv::test {

// One thing a person does to the running app, the same on both sides.
struct ModelStep
{
    enum class Kind {
        open,      // brings the screen up as a test does: pushed, or as the sheet it is shown as
        tap,       // a button, a bar button or a tab
        doubleTap, // the same tapped twice before the app has done anything with the first
        type,      // the text typed into a field, whole
        submit,    // the return key in a field
        toggle,    // a switch turned on ("on") or off
        pick,      // a picker's option, by its position
        slide,     // a slider moved to the number
        date,      // a date picker set to the day or time given as the designer writes it
        row,       // a list's row tapped, by its position
        heading,   // a list's heading tapped, by its position
        refresh,   // a list pulled down
        back,      // the back button, or a sheet closed
        confirm,   // the question of a flow answered yes
        alertSeen, // the alert on show read and closed
    };
    Kind kind = Kind::open;
    QUuid target; // the screen or control
    QString text;
    qint64 index = 0;
    // What the step is, in words, for a disagreement's sentence.
    QString said;
};

// What playing the scripts found.
struct ModelComparison
{
    // Why the comparison could not run (no compiler: the sentence that says so), else empty.
    QString skipped;
    // The faults: the model program did not build or run, or a step after which the two disagree
    // (the script, the step, and what differs), each script stopping at its first.
    QStringList faults;
    // How many scripts and steps were played on both sides, so that a caller sees the comparison ran.
    qsizetype scripts = 0;
    qsizetype steps = 0;
    // What the exported model held after each script's last step, by the script's name, as the
    // driver answers (the stored rows under "tables", the alerts, "stack", "sheet", and every
    // control's value under "values" by its id): for a test that asks more than agreement.
    QHash<QString, QJsonObject> endedWith;
};

// Which scripts are played: the derived ones (every app test and the walk) and the extra ones, or the
// extra ones alone.
enum class ModelScripts { derivedAndExtra, extraOnly };

// A script: its name and its steps, played from a fresh start of both sides.
struct ModelScript
{
    QString name;
    QList<ModelStep> steps;
    // App tests are made into steps as they play (a control is reached on the screen on show first),
    // so a test's script holds its sentence's steps instead.
    std::optional<qsizetype> appTest;
};

// The walk over every screen and control of the project: one script a screen.
QList<ModelScript> walkScripts(const KelvasterProject& project);

// Builds the model of the export in the folder (as ProjectExporter wrote it from the project) and plays
// the project's app tests and the walk on it and in the preview. The project folder, when the
// project has one, holds the data files the preview reads. Extra scripts are played after them.
ModelComparison compareExportedModel(std::shared_ptr<KelvasterProject> project, const QString& exportFolder,
                                     const std::optional<QString>& projectFolder = std::nullopt,
                                     const QList<ModelScript>& extra = {},
                                     ModelScripts which = ModelScripts::derivedAndExtra);

// The faults of that comparison, the skip included as no fault (the sentence is printed): for the
// tests that export an app and hold its model to the preview beside their own checks.
QStringList exportedModelFaults(std::shared_ptr<KelvasterProject> project, const QString& exportFolder,
                                const std::optional<QString>& projectFolder = std::nullopt);

} // namespace kv::test
