#pragma once

// What the gaps of a step offer and show, decided from the project alone: the controls and
// screens a picker lists, the titles of its entries, the columns of the step's table, the
// variables in sight, the explanations under a paper step, the hint under a formula and the
// sources a value can be wired to. The step editor shows these; the remote control and the
// tests ask the same rules.

#include "core/models/behaviour/StepOwner.h"
#include "core/models/behaviour/ValueRef.h"
#include "core/models/behaviour/VerbSlots.h"
#include "core/models/project/ProjectVariable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kv {

class ActionRule;
class KelvasterObject;
class KelvasterProject;
class KScreen;
using KScreenPtr = std::shared_ptr<KScreen>;
using KelvasterObjectPtr = std::shared_ptr<KelvasterObject>;

// One entry a wire menu offers: the section it stands in, its title (and the submenu it sits in,
// for the cells of a selected row) and the value reference choosing it stores.
struct WireChoice
{
    QString section;
    QString submenu; // empty: directly in the section
    QString title;
    QString symbol;        // empty: none
    QString leadingSymbol; // empty: none
    ValueRef ref;
};

// The line under a formula: help, an error, or the formula in words.
struct FormulaHint
{
    QString text;
    bool isError = false;
};

class GapRules
{
public:
    // The fields of the screen's form in form order; none without a screen.
    static QList<KelvasterObjectPtr> formFields(const KScreenPtr& screen);
    // The form fields a control gap offers: those whose kind the slot accepts, in form order.
    static QList<KelvasterObjectPtr> offeredControls(const VerbSlot& slot, const KScreenPtr& screen);
    // The same; a slot that reaches across screens also offers the controls of the project's other
    // screens that it accepts, after this screen's, screen by screen in project order.
    static QList<KelvasterObjectPtr> offeredControls(const VerbSlot& slot, const KScreenPtr& screen,
                                                     const KelvasterProject& project);
    // How an offered control reads in the menu: its objectLabel, and for one on another screen
    // "  ·  on " and that screen's name.
    static QString offeredLabel(const KelvasterObjectPtr& object, const KScreenPtr& screen,
                                const KelvasterProject& project);
    // The entry a control gap offers for leaving the step without a control, when the step does
    // its work without one: a Delete Record deletes the record its screen was filled from, and a
    // Calculate of a module without a screen keeps its result in a variable.
    static std::optional<QString> withoutControlTitle(const VerbSlot& slot, const ActionRule& step,
                                                      bool hasScreen = true);
    // "Choose a control", or "Nothing matching on this screen" when nothing is offered; where the
    // step has no screen at all (a module played by whichever screen calls it), it says so.
    static QString controlPlaceholder(bool anyOffered, bool hasScreen = true);
    // What the control gap asks for where the screen lacks the control that serves the step best:
    // a PDF is shown by a Document control, which a Make a PDF step offers only once there is one.
    // None where the screen has such a control or the gap asks for nothing more.
    static std::optional<QString> controlNeed(const VerbSlot& slot, const ActionRule& step,
                                              const QList<KelvasterObjectPtr>& offered);
    // The control's name, "  ·  " and its kind's name; "—" when no object has the id.
    static QString objectLabel(const std::optional<QUuid>& id, const QList<KelvasterObjectPtr>& objects);
    // The name of the project's screen with that id; "—" when none has it.
    static QString screenTitle(const KelvasterProject& project, const QUuid& id);

    // The columns of the table the step names; none without a table of that exact name.
    static QStringList tableColumns(const KelvasterProject& project, const std::optional<QString>& table);
    static QString columnPlaceholder(bool anyColumn);
    // The columns of the table bound to the object; none when unbound or the table is missing.
    static QStringList boundTableColumns(const KelvasterProject& project, const KelvasterObject& object);
    // The columns of the table bound to the step's target control, wherever it is.
    static QStringList likenessColumns(const KelvasterProject& project, const ActionRule& step);

    // What the option menu shows as chosen: the step's option, or the menu's default while it has none.
    static QString optionSelection(const ActionRule& step, OptionMenu menu);
    // The title of one text of an option menu.
    static QString optionTitle(OptionMenu menu, const QString& text);
    // The name of a language code of the translate and dictate steps; the code itself when unknown.
    static QString languageName(const QString& code);
    static QString modelViewTitle(const QString& view);

    // The variables a step of the screen may name: the app's, then the screen's, then those of the
    // module the step belongs to, when it belongs to one.
    static QList<ProjectVariable> visibleVariables(const KelvasterProject& project, const KScreenPtr& screen,
                                                   const std::optional<QUuid>& module = std::nullopt);
    // The module whose steps the owner is; none for a handler's.
    static std::optional<QUuid> ownerModule(const StepOwner& owner);
    static QString variableScopeSymbol(const ProjectVariable& variable);

    // The printing scope the step's option stands for, old texts read as today's.
    static QString paperScopeTitle(const ActionRule& step);
    // Whether the screen shows the table of the paper the step prints, as a list or a form.
    static bool showsPaperTable(const KelvasterProject& project, const ActionRule& step, const KScreenPtr& screen);
    static QStringList paperScopes(bool showsTable);
    static QString paperScopeNote(const ActionRule& step);
    // Why only the whole table is offered; empty when the screen shows the table or no paper is named.
    static QString paperTableNote(const KelvasterProject& project, const ActionRule& step,
                                  const KScreenPtr& screen);

    // Why a value cannot stand in a gap; none when it can. The step editor warns with the sentence
    // and keeps the last good value; the remote control answers with it and changes nothing.
    // A distance below nothing cannot be watched or searched.
    static std::optional<QString> radiusRefusal(double metres);
    // A typed coordinate must read as a latitude and a longitude; an empty text is no coordinate yet.
    static std::optional<QString> coordinateRefusal(const QString& typed);
    // The refusal of the step's value of `field` by the gap shown for the step that checks it (a
    // radius row for the number, a coordinate field for the place); none when no shown gap checks
    // the field or the value stands.
    static std::optional<QString> fieldRefusal(const ActionRule& step, StepField field,
                                               const KelvasterProject& project);
    // Whether the slot is the place field that takes a coordinate.
    static bool readsCoordinate(const VerbSlot& slot);

    // "none yet", "1 arm", "<n> arms": the arms of a Depending On step.
    static QString casesText(const ActionRule& step);

    // The offered names of the screen's form and the line under the step's formula.
    static QStringList formulaNames(const KScreenPtr& screen);
    // The line under the formula; a name may stand for a field of the screen, a variable in sight
    // or an input of the step's module.
    static FormulaHint formulaHint(const ActionRule& step, const KScreenPtr& screen,
                                   const KelvasterProject* project = nullptr,
                                   const std::optional<QUuid>& module = std::nullopt);

    // The one line a wired value shows.
    static QString wiredValueText(const KelvasterProject& project, const ValueRef& ref);
    // What becomes of the step's typed text while its value is wired: with "{}" in it the text is
    // shown around the value, else it is set aside until the wire is cut. Empty while the step is
    // not wired or has no text.
    static QString wiredTextNote(const ActionRule& step);
    static QString propertyWord(ValueRef::Property property);
    // Every source the wire menu offers, section by section. `editingModule` is the module open in
    // the module editor.
    static QList<WireChoice> wireChoices(const KelvasterProject& project, const StepOwner& owner,
                                         const std::optional<QUuid>& editingModule, const KScreenPtr& screen);
};

} // namespace kv
