// How an app test finds what it names and reads what the app shows: a screen by its name or
// title, a control by its name or the words it shows, reached on whichever screen holds it, and the
// text and rows a control shows in the play.
#include "preview/AppTestRunner.h"
#include "preview/AppTestRunnerPrivate.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/ProjectWalk.h"

namespace kv {

using apptest::bringUp;
using apptest::holds;
using apptest::same;
using apptest::withoutBlanks;

namespace {

// Stands for two cases that shownScreenName does not tell apart: nothing on show, and a screen on
// show that the project does not hold.
const QString noScreenName = u"no screen"_qs;

} // namespace

// ---- Finding things ----------------------------------------------------------------------------------

std::shared_ptr<KScreen> AppTestRunner::screenNamed(const KelvasterProject& project, const QString& name)
{
    const QString wanted = trimSpacesAndTabs(name);
    // Each pass runs over all screens before the next begins, so a name match on the last screen
    // beats a title match on the first. Within a pass the first screen in project order wins.
    for (const auto& screen : project.screens)
        if (same(screen->name, wanted)) return screen;
    for (const auto& screen : project.screens)
        if (same(screen->title, wanted)) return screen;
    // Lets a test leave out the prefix of a screen's name: “Order List” becomes “ScreenOrderList”.
    // Only the wanted words lose their blanks; the screen's name is compared as it stands.
    const QString prefixed = u"Screen"_qs + withoutBlanks(wanted);
    for (const auto& screen : project.screens)
        if (same(screen->name, prefixed)) return screen;
    return nullptr;
}

// Reads the words from the design, not from the play, so a label is found by its designed text
// even when the running app shows another. Empty for kinds not listed here.
QString AppTestRunner::visibleLabel(const KelvasterObject& object)
{
    switch (object.kind()) {
    case ObjectKind::button:
        return static_cast<const KButton&>(object).caption;
    case ObjectKind::barButton:
        return static_cast<const KBarButton&>(object).caption;
    case ObjectKind::textField:
    case ObjectKind::textArea: {
        const auto& field = static_cast<const KTextField&>(object);
        // A field with a caption is never known by its placeholder; the placeholder counts only
        // when the caption is empty.
        return field.caption.isEmpty() ? field.placeholder : field.caption;
    }
    case ObjectKind::label:
        return static_cast<const KLabel&>(object).text;
    case ObjectKind::switchControl:
        return static_cast<const KSwitch&>(object).caption;
    case ObjectKind::picker:
        return static_cast<const KPicker&>(object).caption;
    case ObjectKind::tabItem:
        return static_cast<const KTabItem&>(object).caption;
    default:
        return QString();
    }
}

// Tries four matches from strictest to loosest: the name, the visible label, the end of the name,
// a part of the label. A looser match is tried only after the stricter one has failed for every
// candidate.
KelvasterObjectPtr AppTestRunner::controlNamed(const KScreen& screen, const QString& name)
{
    const QString wanted = trimSpacesAndTabs(name);
    // Every string ends with the empty string, so without this an empty name would match the first
    // candidate in the third pass.
    if (wanted.isEmpty()) return nullptr;
    QList<KelvasterObjectPtr> candidates;
    for (const auto& object : screen.allObjects()) {
        const ObjectKind kind = object->kind();
        // Dropped before any pass, so that not even an exact name returns the screen itself, its
        // scroll form or its navigation bar.
        if (kind == ObjectKind::screen || kind == ObjectKind::scrollForm || kind == ObjectKind::navigationBar)
            continue;
        candidates.append(object);
    }
    for (const auto& object : candidates)
        if (same(object->name, wanted)) return object;
    for (const auto& object : candidates)
        if (same(visibleLabel(*object), wanted)) return object;
    // “Order List” becomes “orderlist” and so finds “ListBoxOrderList”. Both sides are put in
    // lower case because endsWith tells cases apart by default.
    const QString ending = withoutBlanks(wanted).toLower();
    for (const auto& object : candidates)
        if (object->name.toLower().endsWith(ending)) return object;
    // The loosest match comes last: “Save” finds a button that reads “Save order” only when no
    // name or whole label fitted.
    for (const auto& object : candidates) {
        const QString label = visibleLabel(*object);
        if (!label.isEmpty() && holds(label, wanted)) return object;
    }
    return nullptr;
}

// Decided for the project as a whole: one step that presents the screen as a modal is enough, even
// if other steps open it in another way.
bool AppTestRunner::isShownAsSheet(const KelvasterProject& project, const KScreen& screen)
{
    const auto presents = [&](const QList<ActionRulePtr>& steps) {
        return std::ranges::any_of(steps, [&](const ActionRulePtr& step) {
            return step->verb == ActionVerb::presentModal && step->targetObjectID == screen.id;
        });
    };
    if (walkScreenHandlers(project.screens, [&](const KScreenPtr&, const KelvasterObjectPtr&, const EventHandlerPtr& handler) { return presents(handler->steps); }))
        return true;
    // The walk above is given only the screens, so the steps of modules need this loop of their
    // own.
    for (const auto& module : project.modules)
        if (presents(module->steps)) return true;
    return false;
}

QString AppTestRunner::shownScreenName(const PreviewRuntime& runtime, const KelvasterProject& project)
{
    const auto current = runtime.currentScreenID();
    if (!current) return noScreenName;
    for (const auto& screen : project.screens)
        if (screen->id == *current) return screen->name;
    return noScreenName;
}

QCoro::Task<std::optional<AppTestRunner::Reached>>
AppTestRunner::reachControlNamed(QString name, std::shared_ptr<PreviewRuntime> runtime,
                                 std::shared_ptr<KelvasterProject> project)
{
    const auto current = runtime->currentScreenID();
    // Two loops put the screen on show first and keep the others in project order: with B on show,
    // A, B, C are searched as B, A, C. With nothing on show the first loop adds none and the
    // second adds all.
    QList<std::shared_ptr<KScreen>> order;
    for (const auto& screen : project->screens)
        if (current && screen->id == *current) order.append(screen);
    for (const auto& screen : project->screens)
        if (!current || screen->id != *current) order.append(screen);
    for (const auto& screen : order) {
        const auto control = controlNamed(*screen, name);
        if (!control) continue;
        // The control is found before any screen is opened, so a name that fits nothing leaves the
        // app where it was.
        if (!current || screen->id != *current) {
            auto opening = bringUp(runtime, project, screen);
            co_await opening;
        }
        co_return Reached{control, screen};
    }
    co_return std::nullopt;
}

// ---- What the app shows -------------------------------------------------------------------------------

QString AppTestRunner::shownText(const PreviewRuntime& runtime, const KelvasterObject& control)
{
    switch (control.kind()) {
    case ObjectKind::textField:
    case ObjectKind::textArea:
        return runtime.textValue(static_cast<const KTextField&>(control));
    case ObjectKind::label:
        return runtime.labelText(static_cast<const KLabel&>(control));
    case ObjectKind::picker: {
        const auto& picker = static_cast<const KPicker&>(control);
        const QStringList options = runtime.pickerOptions(picker);
        // A choice made in the play wins; until there is one, the designed index counts.
        const qint64 index = runtime.indexValues().value(picker.id, picker.selectedIndex);
        // The options come from the runtime and may be fewer than the index expects: index 3 of
        // three options, or -1, reads as empty text.
        return index >= 0 && index < options.size() ? options.at(index) : QString();
    }
    case ObjectKind::switchControl:
        return runtime.boolValue(static_cast<const KSwitch&>(control)) ? u"on"_qs : u"off"_qs;
    case ObjectKind::datePicker: {
        // As with the picker, the text set in the play comes before the designed value.
        const auto shown = runtime.pickerText().constFind(control.id);
        return shown != runtime.pickerText().constEnd()
                   ? *shown
                   : static_cast<const KDatePicker&>(control).valueText();
    }
    default:
        return QString();
    }
}

// None means that the control is of a kind that shows no rows, which differs from an empty list.
std::optional<QList<QStringList>> AppTestRunner::shownRows(const PreviewRuntime& runtime,
                                                           const KelvasterObject& control)
{
    switch (control.kind()) {
    case ObjectKind::listBox:
        return runtime.rows(static_cast<const KListBox&>(control));
    case ObjectKind::photoGrid:
    case ObjectKind::calendar:
    case ObjectKind::canvas:
    case ObjectKind::gantt:
        return runtime.rowsForBoundControl(control, boundTable(control));
    case ObjectKind::map:
        return runtime.mapPinRows(static_cast<const KMap&>(control));
    default:
        return std::nullopt;
    }
}

// One cell has to hold the whole text: “Ann Lee” is not found in a row with the cells “Ann” and
// “Lee”.
bool AppTestRunner::rowHolds(const QStringList& row, const QString& text)
{
    return std::ranges::any_of(row, [&](const QString& cell) { return holds(cell, text); });
}

QString AppTestRunner::rowsSummary(const QList<QStringList>& rows)
{
    if (rows.isEmpty()) return u"nothing"_qs;
    QStringList firsts;
    // At most four rows are named. Five rows that begin with Ann, Bob, Cid, Dee and Eve give “Ann,
    // Bob, Cid, Dee, …”; exactly four give no ellipsis.
    for (qsizetype i = 0; i < std::min<qsizetype>(rows.size(), 4); ++i) {
        QString first;
        // A row is named by its first cell that is not empty. A row of empty cells still adds an
        // empty entry, so it keeps its place between the commas.
        for (const QString& cell : rows.at(i))
            if (!cell.isEmpty()) {
                first = cell;
                break;
            }
        firsts.append(first);
    }
    QString summary = firsts.join(u", "_qs);
    if (rows.size() > 4) summary += u", \u2026"_qs;
    return summary;
}

} // namespace kv
