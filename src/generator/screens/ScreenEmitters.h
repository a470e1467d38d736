#pragma once

// The emitters of one screen's Swift file: its state struct, the options its pickers read from the
// database, its view with every control, and the functions of its handlers on AppModel. Each
// emitter writes its lines at depth 0 of a buffer of its own; the caller adds them at its depth.
// None of them fails: designs the export checks refuse never reach them.

#include "analysis/SwiftGenerator.h"
#include "generator/SwiftEmitters.h"

#include "core/models/project/AppPreference.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kv {

class KImageView;
class KListBox;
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
};

// ---- The file and its pieces ----

QString screenFile(const SwiftGenerator& analysis, const KScreen& screen, const ScreenOptions& options = {});
// The file list's screen emitter over one analysis.
std::function<QString(const KScreen&)> screenFileEmitter(const SwiftGenerator& analysis,
                                                         ScreenOptions options = {});
// The screen whose file carries the app's own event functions; none without screens.
KScreenPtr startScreen(const KelvasterProject& project);
// Whether an Extract step of some handler fills this screen.
bool extractFills(const SwiftGenerator& analysis, const KScreen& screen);

// The structured answer an Extract step asks the on-device model for, and its type's name.
QStringList extractionFormType(const SwiftGenerator& analysis, const KScreen& screen);
QString extractionTypeName(const KScreen& screen);
QStringList screenState(const SwiftGenerator& analysis, const KScreen& screen);
QString listRowType(const SwiftGenerator& analysis, const KListBox& list);
QString mapPinLiteral(qsizetype position, const QStringList& pin);
QStringList databaseOptions(const SwiftGenerator& analysis, const KScreen& screen);
QStringList screenView(const SwiftGenerator& analysis, const KScreen& screen);
QStringList toolbarItems(const SwiftGenerator& analysis, const KScreen& screen);
QStringList screenBehaviour(const SwiftGenerator& analysis, const KScreen& screen,
                            const ScreenOptions& options = {});
QStringList appBehaviour(const SwiftGenerator& analysis, const ScreenOptions& options = {});

// ---- Controls ----

QStringList controlView(const SwiftGenerator& analysis, const KelvasterObject& control,
                        const KScreen& screen);
QString fieldBackground(const SwiftGenerator& analysis, const KTextField& field, const KScreen& screen);
QStringList listBoxView(const SwiftGenerator& analysis, const KListBox& list, const KScreen& screen);
QStringList settingsListBlock(const SwiftGenerator& analysis, const KSettingsList& list);
QStringList settingsRow(const AppPreference& preference);
// "<red>, green: <green>, blue: <blue>" of a hex colour, for a Color(red: …) literal.
QString colorComponents(const QString& colour);
void imageViewBody(const KImageView& image, Code& code, const QString& frameLine, bool circle);
void imageFinish(const KImageView& image, Code& code, bool circle);

// ---- Handlers ----

// The method name of an object's handler: the object's lowerCamel name and the trigger's raw name.
QString handlerName(const KelvasterObject& object, ActionTrigger trigger);
// "model.<method>(<argument>)" for the object's first handler of the trigger; none when it has
// no such handler or its handler has no steps.
std::optional<QString> handlerCall(const KelvasterObject& object, ActionTrigger trigger,
                                   const QString& argument = {});
QStringList handlerFunction(const KelvasterObject& object, const EventHandler& handler, const KScreen& screen,
                            const ScreenOptions& options = {});
QStringList handlerNotes(const EventHandler& handler);
QStringList screenTask(const KScreen& screen);
QStringList requireFunction(const KScreen& screen, const QList<const KTextField*>& required);

// ---- Small shared texts ----

// The screen's state path on the app model: "model.<screen>" or, without the prefix, "<screen>".
QString statePath(const KScreen& screen, bool withModel = true);
// A whole number of a design value, fraction cut off; 0 for no number, clamped to the whole range.
QString wholeNumber(double value);
// A Swift Double literal: "50.0", "12.5".
QString doubleLiteral(double value);

} // namespace swiftgen
} // namespace kv
