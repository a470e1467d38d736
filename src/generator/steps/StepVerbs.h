#pragma once

// The verb groups of the step compiler. Each writes the statements of the verbs it knows and
// answers whether the verb was one of them.

#include "generator/steps/StepEmitters.h"

#include "core/models/papers/PaperScope.h"

namespace kv {
class KelvasterPaper;
class KMap;
} // namespace kv

namespace kv::swiftgen {

// Set Text, Set Value, Clear Text, Toggle, Copy Value, Set Setting.
bool controlVerbCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                     const QStringList& inputs, Code& code);
// Alerts, enabling and showing, the pasteboard, web addresses, sharing a text, haptics, sounds,
// web requests, timers and the time.
bool feedbackVerbCode(const SwiftGenerator& analysis, const ActionRule& step, const QStringList& inputs,
                      Code& code);

// Camera, documents, location and maps, reminders, NFC tags, the calendar, contacts, photos and
// the 3D model; and sharing a picture of a canvas or Gantt chart.
bool deviceVerbCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                    const QStringList& inputs, Code& code);
// The on-device language services, dictation and speech.
bool intelligenceVerbCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen,
                          const QStringList& inputs, Code& code);

// ---- Maps and 3D models ----

// The place an object stands for: a text field's or label's text, a map's selected pin, the
// selected row of another bound control; none for any other object.
std::optional<QString> placeExpression(const SwiftGenerator& analysis, const KelvasterObject& object);
// The statements that add a pin at the coordinate "place" to the map at the path, into its table
// when it has one, else into its own pins; the new pin is selected.
Code addPinLines(const SwiftGenerator& analysis, const KMap& map, const QString& path, const QString& title,
                 const QString& address);
Code addPinStep(const SwiftGenerator& analysis, const ActionRule& step, const KMap& map, const QString& path,
                const QStringList& inputs);
// Remove Pins, Zoom Map, Search Places, Follow Me and Watch Radius; empty for any target but a map.
Code mapStep(const SwiftGenerator& analysis, const ActionRule& step, const KelvasterObject& target,
             const QStringList& inputs);
// The seven 3D model verbs; empty for any target but a model.
Code modelStepCode(const SwiftGenerator& analysis, const ActionRule& step, const KelvasterObject& target,
                   const QStringList& inputs);

// ---- Printing ----

// Make Document: a designed paper of that name, else the form of the step's screen (or of the
// screen the step names) as a PDF into the target.
bool printVerbCode(const SwiftGenerator& analysis, const ActionRule& step, const KScreen& screen, Code& code);
// The statements that print the paper over the records of the scope the step names and store the
// PDF; the target, when given, receives the file's name.
Code paperStepCode(const SwiftGenerator& analysis, const ActionRule& step, const KelvasterPaper& paper,
                   const KScreen& screen, const KelvasterObject* target);
// "let records" of the scope: the whole table, the rows or the selected row of a control of the
// screen that shows the paper's table, else the one record the screen's form describes.
void paperRecords(const SwiftGenerator& analysis, PaperScope scope, const KelvasterPaper& paper,
                  const KScreen& screen, Code& code);
void formRecord(const SwiftGenerator& analysis, const KelvasterPaper& paper, const KScreen& screen,
                Code& code);
// "let chips": the named values a paper prints besides its rows, by name, the first source winning:
// the screen's controls, then the project's variables, then its settings.
void paperChips(const SwiftGenerator& analysis, const KScreen& screen, Code& code);

} // namespace kv::swiftgen
