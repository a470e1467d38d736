#pragma once

// The small value types a project window's store hands out: where a flow or a step is, what is
// being dragged, one state of the project for undo, and the store's small enumerations. ProjectStore
// names each of them as its own nested type (ProjectStore::FlowTarget, ProjectStore::Starter and so
// on).

#include "core/models/behaviour/ActionTrigger.h"
#include "core/models/behaviour/ActionVerb.h"
#include "core/models/behaviour/StepChain.h"
#include "core/models/behaviour/StepOwner.h"
#include "core/models/objects/ObjectKind.h"
#include "core/models/project/AppCapability.h"
#include "store/PiecedText.h"
#include "store/StoreEdit.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <expected>
#include <memory>
#include <optional>
#include <variant>

namespace kv {

enum class StoreSidebarTab { inspector, palette };
// What a new project starts out as; the raw value is also its title.
enum class StoreStarter { empty, form, listAndDetail, tabApp };
enum class StoreActiveSheet { app, newProject, settings, classes };

// A property's value as the property tables take it (core/authoring/PropertyTable.h), named here
// so that the command families' headers need not include the tables.
using PropertyValue = std::variant<bool, double, QString, QStringList, QDate>;

class ActionRule;
using ActionRulePtr = std::shared_ptr<ActionRule>;
class JsonReader;
struct JsonError;

// One object's handler for one trigger in one project window: what a wiring-board window shows.
struct StoreFlowTarget
{
    QUuid sessionID;
    QUuid objectID;
    ActionTrigger trigger = ActionTrigger::tapped;

    // The object's id in upper case, a hyphen and the trigger's persisted name.
    QString id() const;
    bool operator==(const StoreFlowTarget&) const = default;

    QJsonObject encode() const;
    static StoreFlowTarget decode(JsonReader& reader);
    static std::expected<StoreFlowTarget, JsonError> fromJSON(const QByteArray& bytes);
};

// Where a step list lies inside its owner (core/models/behaviour/StepChain.h).
using StoreStepChain = StepChain;

// A step together with the owner whose lists hold it: the wiring board's handle on a step.
struct StoreOwnedStep
{
    ActionRulePtr step;
    StepOwner owner;
};

// Steps that wait for the person to declare the phone capability they need.
struct StorePermissionAsk
{
    QUuid id = QUuid::createUuid();
    AppCapability::Kind kind = AppCapability::Kind::camera;
    QList<ActionRulePtr> rules;
    StepOwner owner;
    StoreStepChain chain;
    ActionRulePtr after;
};

// What is being dragged inside a project window, as one plain text.
struct StoreDragPayload
{
    struct Kind
    {
        ObjectKind kind;
        bool operator==(const Kind&) const = default;
    };
    struct Object
    {
        QUuid id;
        bool operator==(const Object&) const = default;
    };
    struct Verb
    {
        ActionVerb verb;
        bool operator==(const Verb&) const = default;
    };
    struct Module
    {
        QUuid id;
        bool operator==(const Module&) const = default;
    };
    struct Screen
    {
        QString name;
        bool operator==(const Screen&) const = default;
    };

    std::variant<Kind, Object, Verb, Module, Screen> value;

    QString text() const;
    static std::optional<StoreDragPayload> fromString(QStringView text);
    bool operator==(const StoreDragPayload&) const = default;
};

// A name replaced, field by field, wherever the fields held it: a table renamed.
struct StoreRename
{
    QString from;
    QString to;
    bool operator==(const StoreRename&) const = default;
};

// What a change touched: the project's own parts beside its screens (its settings, tables,
// modules, variables, areas, papers, tests and the list of its screens) always count as touched;
// of the screens, the ones named, or every one. A screen new to the project is written whatever is
// named.
struct StoreChange
{
    bool everyScreen = true;
    QSet<QUuid> screens; // when not every screen
    // What the change was, for the views: what the command said it changed, within the above.
    StoreEdit edit;
    // When the change was a rename alone: the names, and how many fields took the new name on each
    // screen named above. A screen whose kept bytes hold the old name as a JSON string just that
    // many times takes the new name in those places instead of being written afresh.
    std::optional<StoreRename> renamed;
    QHash<QUuid, int> renamedFields;
    // Whether the change may have left the project as it was (a property written with the value it
    // had): then it is no change at all, neither an undo step nor a revision nor an unsaved mark.
    bool mayLeaveAsItWas = false;

    static StoreChange everything() { return {}; }
    static StoreChange of(QSet<QUuid> screens)
    {
        StoreEdit edit = StoreEdit::ofProjectParts(screens);
        return {false, std::move(screens), std::move(edit)};
    }
    // The change a command describes: the screens it names, or every screen when it may have
    // changed anything.
    static StoreChange described(const StoreEdit& edit);
    // A change of both.
    StoreChange& operator+=(const StoreChange& other);
    bool operator==(const StoreChange&) const = default;
};

// One state of the project for undo: the archive of the project with the current screen and the
// selected object as JSON, in parts, the tables' rows kept beside it. Each screen's, module's,
// paper's, table's and test's part is the text it has in the whole archive; a part that did not change
// shares its bytes with the states before, and rows are values that copy on write, so the states
// of a big project cost little more than what changed between them.
struct StoreSnapshot
{
    // A screen's share of the archive's JSON: the screen and the handlers of its objects. A screen
    // a rename changed shares the stretches between the new names with its text before.
    struct Screen
    {
        QUuid id;
        PiecedText screen;
        PiecedText handlers; // empty when none of its objects has a handler
        bool operator==(const Screen&) const = default;
    };
    QByteArray archive;             // the archive's JSON without its screens, modules, papers, tables and tests
    QList<Screen> screens;          // in the project's order
    QList<QByteArray> modules;      // each module's share of the JSON, in the project's order
    QList<QByteArray> papers;       // each paper's share
    QList<QByteArray> tables;       // each table's share without its rows; none while `archive` holds them
    QList<QByteArray> tests;        // each app test's share, in the project's order
    QByteArray appHandlers;         // the app object's handlers as they stand in the whole JSON
    QList<QList<QStringList>> rows; // each table's rows, in the schema's order
    // The rename that made this state from the one recorded before it, when a rename did: Undo
    // and Redo between the two make it or take it back on the screens as they stand, where their
    // bytes show that it gives the other state's, instead of reading those screens anew.
    std::optional<StoreRename> renamed;
    // The screen shown and the object selected, which `archive` holds as well: a state written with
    // the same two compares with this one by its bytes alone.
    QUuid shownScreenID;
    std::optional<QUuid> selectedObjectID;
    bool operator==(const StoreSnapshot&) const = default;

    // Whether both hold the same project with the same screen shown and object selected, however
    // they were made (the rename that made either aside): parts shared by both are not looked at.
    bool sameStateAs(const StoreSnapshot& other) const;

    // The whole archive's JSON, byte for byte what writing the project in one piece gives.
    QByteArray bytes() const;
    // The same without the screens and their handlers, as ProjectArchive::restText() gives it.
    QByteArray restText() const;
};

size_t qHash(const StoreFlowTarget& target, size_t seed = 0);

template <> struct EnumTable<StoreStarter>
{
    static constexpr auto rows = std::to_array<EnumRow<StoreStarter>>({
        {StoreStarter::empty, u"Empty"},
        {StoreStarter::form, u"Form"},
        {StoreStarter::listAndDetail, u"List and Detail"},
        {StoreStarter::tabApp, u"Tab App"},
    });
};
static_assert(tableIsInDeclarationOrder<StoreStarter>());

template <> struct EnumTable<StoreSidebarTab>
{
    static constexpr auto rows = std::to_array<EnumRow<StoreSidebarTab>>({
        {StoreSidebarTab::inspector, u"Inspector"},
        {StoreSidebarTab::palette, u"Palette"},
    });
};
static_assert(tableIsInDeclarationOrder<StoreSidebarTab>());

template <> struct EnumTable<StoreActiveSheet>
{
    static constexpr auto rows = std::to_array<EnumRow<StoreActiveSheet>>({
        {StoreActiveSheet::app, u"app"},
        {StoreActiveSheet::newProject, u"newProject"},
        {StoreActiveSheet::settings, u"settings"},
        {StoreActiveSheet::classes, u"classes"},
    });
};
static_assert(tableIsInDeclarationOrder<StoreActiveSheet>());

} // namespace kv
