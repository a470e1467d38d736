/*
 * Builds, as one string, a Swift program that plays steps against a project's generated app model.
 * A fixed head opens the class Play and leaves it open; the lines written from the project add
 * root, appeared, disappeared, perform and snapshot and close it; a fixed tail adds the loop that
 * reads the steps. In that loop a step goes through perform, then settle, then snapshot, so the
 * answer is taken after the tasks the step started have been awaited. The names come from the
 * SwiftGenerator passed in, and they must match those in the model the driver is compiled against.
 */
#include "ExportedModelDriver.h"

#include "analysis/SwiftGenerator.h"
#include "generator/SwiftEmitters.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"

namespace kv::test {

namespace {

using swiftgen::handlerCall;

QString literal(const QString& text)
{
    return SwiftGenerator::literal(text);
}

// Case labels and answer keys spell an id in upper case without braces. Swift compares the strings
// exactly, so a step that names its target in lower case, or with braces, falls through to the
// default and is answered as a failure.
QString idLiteral(const QUuid& id)
{
    return literal(id.toString(QUuid::WithoutBraces).toUpper());
}

// The fixed part: the clock, the JSON answer, the tasks the views start and the screens they draw.
const QString head = uR"swift(import Foundation
import Glibc
import SwiftUI
@testable import KvExportedModel

// The wall clock stands still at the preview's moment: Foundation reads it through clock_gettime,
// which this program answers itself for the real-time clock and hands on for every other.
typealias ClockRead = @convention(c) (clockid_t, UnsafeMutablePointer<timespec>?) -> Int32
let systemClock: ClockRead = unsafeBitCast(dlsym(UnsafeMutableRawPointer(bitPattern: -1), "clock_gettime"),
                                           to: ClockRead.self)
@_cdecl("clock_gettime")
public func harnessClock(_ clock: clockid_t, _ time: UnsafeMutablePointer<timespec>?) -> Int32 {
    if clock == CLOCK_REALTIME, let time {
        time.pointee = timespec(tv_sec: {{now}}, tv_nsec: 0)
        return 0
    }
    return systemClock(clock, time)
}

func json(_ value: Any) -> String {
    let data = try! JSONSerialization.data(withJSONObject: value, options: [.sortedKeys, .withoutEscapingSlashes])
    return String(decoding: data, as: UTF8.self)
}

func number(_ value: Double) -> String {
    value == value.rounded() && abs(value) < 1e15 ? String(Int(value)) : String(value)
}

@MainActor
final class Play {
    var model = AppModel()
{{gates}}    /// The tasks the views started for the step, awaited before the step is answered.
    var running: [Task<Void, Never>] = []
    /// The screen at the top of the stack and the sheet, as the views last drew them.
    var shownStack: Route? = nil
    var shownDepth = 0
    var shownSheet: Route? = nil
    var failure: String? = nil

    /// A view's `Task { await … }`.
    func spawn(_ work: @escaping @MainActor () async -> Void) {
        running.append(Task { @MainActor in await work() })
    }

    func closeSheet() {
        guard model.modal != nil else { return }
        model.modal = nil
        if let gone = shownSheet { disappeared(gone) }
        shownSheet = nil
        shownStack = nil
    }

    func fresh() {
        // A fresh install: nothing saved in Documents, no settings kept.
        let documents = FileManager.default.urls(for: .documentDirectory, in: .userDomainMask)[0]
        for item in (try? FileManager.default.contentsOfDirectory(at: documents, includingPropertiesForKeys: nil)) ?? [] {
            try? FileManager.default.removeItem(at: item)
        }
        for key in UserDefaults.standard.dictionaryRepresentation().keys {
            UserDefaults.standard.removeObject(forKey: key)
        }
        model = AppModel()
{{freshGates}}        running = []
        shownStack = nil
        shownDepth = 0
        shownSheet = nil
    }

    /// Lets every task the step started run to its end, and each screen that came on show run what
    /// its view runs when it appears, until nothing more happens.
    func settle() async {
        for _ in 0..<40 {
            while !running.isEmpty {
                let task = running.removeFirst()
                await task.value
            }
            for _ in 0..<20 { await Task.yield() }
{{progress}}{{pickers}}            let top = model.path.last ?? root()
            let depth = model.path.count
            let sheet = model.modal
            if top == shownStack && depth == shownDepth && sheet == shownSheet && running.isEmpty { return }
            if sheet != shownSheet {
                if let gone = shownSheet { disappeared(gone) }
                shownSheet = sheet
                if let sheet { appeared(sheet) }
            }
            if top != shownStack || depth != shownDepth {
                if let gone = shownStack { disappeared(gone) }
                shownStack = top
                shownDepth = depth
                appeared(top)
            }
        }
        failure = "the app did not come to rest"
    }
)swift"_qs;

// A line must be a JSON array of exactly four strings: kind, target, text and index. Anything else
// is answered with an error and the loop goes on, so there is still one answer for the line. An
// index that is not a whole number counts as 0. The failure is cleared before perform, so one
// step's error does not reach the next answer. The flush is needed because output to a pipe is
// buffered, and a reader waiting for the answer would otherwise hang.
const QString tail = uR"swift(
@MainActor
func main() async {
    let play = Play()
    while let line = readLine() {
        guard let data = line.data(using: .utf8),
              let command = (try? JSONSerialization.jsonObject(with: data)) as? [String], command.count == 4 else {
            print(json(["error": "unreadable step: " + line]))
            continue
        }
        play.failure = nil
        await play.perform(command[0], command[1], command[2], Int(command[3]) ?? 0)
        await play.settle()
        if let failure = play.failure {
            print(json(["error": failure]))
        } else {
            print(play.snapshot())
        }
        fflush(stdout)
    }
}

await main()
)swift"_qs;

// The buttons' gates, where the app has buttons (and so ActionButton.swift).
const QString gates = uR"swift(    /// Each button's gate, as each ActionButton and BarButton keeps its own.
    var gates: [String: TapGate] = [:]

    func gate(_ key: String) -> TapGate {
        if let gate = gates[key] { return gate }
        let gate = TapGate()
        gates[key] = gate
        return gate
    }

    /// A tap of a button: through its gate, which lets a tap go while the last one runs.
    func tap(_ key: String, _ action: @escaping @MainActor () async -> Void) {
        if let task = gate(key).tap(action) { running.append(task) }
    }
)swift"_qs;

// Work the app shows a bar for (a sort of a table on disk) runs off the main actor: the step is over
// once the bar is gone.
const QString progress = uR"swift(            var waited = 0
            while model.progress != nil && waited < 60_000 {
                try? await Task.sleep(nanoseconds: 1_000_000)
                waited += 1
            }
)swift"_qs;

// The phone's pickers, as the preview stages them: the contact picker gives the preview's staged
// contact, and the photo picker is closed without a photo, as the preview picks none.
const QString pickers = uR"swift(            if model.showContactPicker {
                model.showContactPicker = false
                model.contactHandler?(["firstName": "Ada", "lastName": "Zoruri", "name": "Ada Zoruri",
                                       "organization": "Zoruri Workshop Ltd", "phone": "+44 20 7946 0958",
                                       "email": "ada@zoruri.example"])
                continue
            }
            if model.showPhotoPicker {
                model.showPhotoPicker = false
                continue
            }
)swift"_qs;

// One `case` of a switch over the controls, its statements each a line.
struct Case
{
    QUuid id;
    // Swift statements without indentation, which switchOver adds. Swift rejects a case with no
    // statement, so an empty list has to be given a `break` before it gets there.
    QStringList lines;
};

// Writes the inner switch of one kind of step, over the target's id. With no cases at all it still
// gives a valid switch that holds just the default, so a project without sliders, say, still
// compiles.
QStringList switchOver(const QString& what, const QList<Case>& cases)
{
    QStringList lines{u"        switch target {"_qs};
    for (const Case& c : cases) {
        lines << u"        case "_qs + idLiteral(c.id) + u':';
        for (const QString& line : c.lines) lines << u"            "_qs + line;
    }
    // A Swift switch over strings must have a default. Here it turns an unknown target into an
    // answer: a tap on an id X that has no case sets the failure "no button X", which the main
    // loop prints in place of the snapshot.
    lines << u"        default: failure = \"no "_qs + what + u" \" + target"_qs;
    lines << u"        }"_qs;
    return lines;
}

// A view's `Task { await model.… }` for the handler, when it has steps.
std::optional<QString> spawned(const SwiftGenerator& analysis, const KelvasterObject& object, ActionTrigger trigger,
                               const QString& argument = {})
{
    // The argument is Swift source, not a value: callers pass the word `index`, which names the
    // parameter of perform that is in scope where the statement lands.
    const auto call = handlerCall(analysis, object, trigger, argument);
    if (!call) return std::nullopt;
    // Goes through Play's spawn and not a bare Task, because spawn puts the task in `running`,
    // where settle finds and awaits it. A task started in another way could still be working when
    // the snapshot is taken.
    return u"spawn { [model] in await "_qs + *call + u" }"_qs;
}

// What a value of the control looks like in the answer, by its kind; none for a control that holds
// nothing the person sees change.
struct Shown
{
    // The control's id as idLiteral spells it, but unquoted. A suffix such as "#selection" or
    // "#enabled" keeps a control's further values apart from its main one.
    QString key;
    // Swift source that must yield a String, since snapshot stores it in a [String: String]. That
    // is why switches, sliders and pickers are converted below, while text areas are taken as they
    // are.
    QString expression;
};

QList<Shown> shownValues(const SwiftGenerator& analysis, const KScreen& screen, const KelvasterObject& control)
{
    const QString id = control.id.toString(QUuid::WithoutBraces).toUpper();
    // The Swift path of the control's state. Companion properties are reached by adding a word to
    // it: Selection, Enabled and Visible here, Invalid and Sort in the steps.
    const QString v = swiftgen::statePath(analysis, screen) + u'.' + analysis.objectName(control);
    QList<Shown> shown;
    switch (control.kind()) {
    case ObjectKind::textField:
    case ObjectKind::textArea: {
        // A field of a number, an amount or a date as its column stores what it holds.
        const auto& field = static_cast<const KTextField&>(control);
        // Text areas share the cast to KTextField, but their column type is not consulted; they
        // are shown as plain text, just as the `type` step writes them.
        if (control.kind() == ObjectKind::textField && field.type != ColumnType::text)
            shown.append({id, u"ColumnValue.store("_qs + v + u", as: "_qs + literal(rawText(field.type)) + u", scale: "_qs +
                                  QString::number(field.scale) + u')'});
        else
            shown.append({id, v});
        break;
    }
    case ObjectKind::switchControl:
        // The same word "on" that the `toggle` step takes as its text, so a test can compare what
        // it sent with what it reads.
        shown.append({id, v + u" ? \"on\" : \"off\""_qs});
        break;
    case ObjectKind::slider:
        // The head's number() drops the fraction of a whole value, so 3.0 reads "3" while 2.5
        // reads "2.5".
        shown.append({id, u"number("_qs + v + u')'});
        break;
    case ObjectKind::picker:
        shown.append({id, u"String("_qs + v + u')'});
        break;
    case ObjectKind::datePicker:
        shown.append({id, v});
        break;
    case ObjectKind::label:
        // A label counts as a value when it is among the generator's writtenLabels; other labels
        // add no entry to the answer.
        if (analysis.writtenLabels.contains(control.id)) shown.append({id, v});
        break;
    case ObjectKind::listBox: {
        const auto& list = static_cast<const KListBox&>(control);
        const auto table = analysis.project.schema.table(list.boundTable);
        // The closure body that maps one row. When the bound table is not in the schema, the row
        // itself is passed on; otherwise it is replaced below by an array of the row's columns in
        // schema order, such as `[$0.a, $0.b]` for columns a and b.
        QString cells = u"$0"_qs;
        if (table) {
            QStringList each;
            for (const auto& column : table->columns)
                each << u"$0."_qs + analysis.columnProperty(table->name, column.name);
            cells = u'[' + each.join(u", "_qs) + u']';
        }
        shown.append({id, u"json("_qs + v + u".map { "_qs + cells + u" })"_qs});
        // The selected row is optional in the model. No selection reads as an empty string, and
        // row 0 reads as "0", so the two stay distinct.
        shown.append({id + u"#selection"_qs, v + u"Selection.map { String($0) } ?? \"\""_qs});
        break;
    }
    default:
        break;
    }
    // Entries for the enabled and visible flags are written just for controls the generator lists
    // as toggled. They apply to any kind of control, including kinds the switch above gives no
    // value.
    if (analysis.toggledEnabled.contains(control.id))
        shown.append({id + u"#enabled"_qs, v + u"Enabled ? \"yes\" : \"no\""_qs});
    if (analysis.toggledVisible.contains(control.id))
        shown.append({id + u"#visible"_qs, v + u"Visible ? \"yes\" : \"no\""_qs});
    return shown;
}

} // namespace

QString exportedModelDriver(const SwiftGenerator& analysis, const QDateTime& now)
{
    const KelvasterProject& project = analysis.project;
    // A working copy, so the shared head keeps its placeholders for the next project. All five
    // placeholders must be replaced before the text is returned, since what is left in braces is
    // not valid Swift.
    QString text = head;
    // Whole seconds since the epoch: a moment at 12:00:00.750 becomes 12:00:00, as the head also
    // sets tv_nsec to 0.
    text.replace(u"{{now}}"_qs, QString::number(now.toSecsSinceEpoch()));
    // Play's tap and gate methods come with the `gates` text, and the button cases written below
    // call tap(). This test must therefore hold whenever such a case can be written, which is why
    // the navigation bars' buttons count as well as those on the forms.
    const bool buttons = swiftgen::formHolds(project, ObjectKind::button) ||
                         std::ranges::any_of(project.screens, [](const KScreenPtr& screen) {
                             return !screen->navigationBar->leftButtons.isEmpty() ||
                                    !screen->navigationBar->rightButtons.isEmpty();
                         });
    // In the head these placeholders stand at the start of a line that goes on with other code,
    // and their texts end in a line break. An empty replacement thus leaves no blank line behind.
    // The pickers' text holds `continue`, so its place must stay inside the loop of settle.
    text.replace(u"{{gates}}"_qs, buttons ? gates : QString());
    text.replace(u"{{pickers}}"_qs, analysis.usesSystemAccess ? pickers : QString());
    text.replace(u"{{progress}}"_qs, analysis.usesProgress ? progress : QString());
    text.replace(u"{{freshGates}}"_qs, buttons ? u"        gates = [:]\n"_qs : QString());
    QStringList lines;

    // The screen at the bottom of the stack, as the root view draws it.
    KScreenPtr start = project.screen(project.startScreenID);
    // A start id that matches no screen falls back to the first screen. `start` stays null when
    // the project has no screens.
    if (!start && !project.screens.isEmpty()) start = project.screens.first();
    lines << u"    func root() -> Route {"_qs;
    // Written ahead of the plain return, so at run time an area with a tab wins, and the tab bar
    // or start screen is reached when there is no current area or it has no tab.
    if (analysis.usesAreas)
        lines << u"        if let area = model.currentArea, let tab = model.areaTab ?? area.tabs.first?.route { return tab }"_qs;
    // A tab bar takes precedence over the start screen. With neither, the body is a fatalError,
    // which lets the function compile without a Route to return.
    if (swiftgen::tabHolder(project))
        lines << u"        return model.selectedTab"_qs;
    else if (start)
        lines << u"        return ."_qs + analysis.route(*start);
    else
        lines << u"        fatalError(\"the app has no screen\")"_qs;
    lines << u"    }"_qs << QString();

    // What a screen's view runs when it appears (its task) and when it goes (its onDisappear).
    lines << u"    func appeared(_ route: Route) {"_qs << u"        switch route {"_qs;
    for (const auto& screen : project.screens) {
        QStringList task = swiftgen::screenTask(analysis, *screen);
        // The first and last lines of the task are dropped below, as the spawn block takes their
        // place. Fewer than three lines therefore leave nothing to run: 2 lines give an empty
        // middle, while 4 lines give the second and third.
        if (task.size() < 3) continue;
        lines << u"        case ."_qs + analysis.route(*screen) + u':';
        lines << u"            spawn { [model] in"_qs;
        for (const QString& call : task.mid(1, task.size() - 2)) lines << u"            "_qs + call.trimmed();
        lines << u"            }"_qs;
    }
    lines << u"        default: break"_qs << u"        }"_qs << u"    }"_qs << QString();
    lines << u"    func disappeared(_ route: Route) {"_qs << u"        switch route {"_qs;
    for (const auto& screen : project.screens) {
        // True when at least one project variable is scoped to this screen, so there is something
        // to clear when it goes.
        const bool keeps = std::ranges::any_of(project.variables, [&](const ProjectVariable& variable) {
            return variable.scope == ProjectVariable::Scope::screen(screen->id);
        });
        const auto disappears = handlerCall(analysis, *screen, ActionTrigger::disappears);
        // A screen with neither variables of its own nor a handler gets no case and ends in
        // `default: break`.
        if (!keeps && !disappears) continue;
        const QString clear = u"model.variables."_qs + analysis.clearFunction(*screen) + u"()"_qs;
        lines << u"        case ."_qs + analysis.route(*screen) + u':';
        // The handler and the clearing share one task, in this order, so the handler still finds
        // the screen's variables while it runs. Clearing beside the task could wipe them before it
        // starts. Without a handler the clearing is called directly.
        if (disappears)
            lines << u"            spawn { [model] in await "_qs + *disappears + (keeps ? u"; "_qs + clear : QString()) + u" }"_qs;
        else
            lines << u"            "_qs + clear;
    }
    lines << u"        default: break"_qs << u"        }"_qs << u"    }"_qs << QString();

    // One list for each kind of step that names a target. They are filled together in a single
    // pass over the screens and written out by section() afterwards, because the cases of one kind
    // must sit in one Swift switch.
    QList<Case> opens, taps, types, submits, toggles, picks, slides, dates, rows, headings, refreshes;
    const KScreenPtr holder = swiftgen::tabHolder(project);
    for (const auto& screen : project.screens) {
        const QString route = analysis.route(*screen);
        // As the test runner brings a screen up: as a sheet, or pushed with the sheet on show closed,
        // which goes, and the screen under it does not show again before the push.
        opens.append({screen->id, {u"if "_qs + literal(u"sheet"_qs) + u" == text { model.modal = ."_qs + route +
                                       u" } else { closeSheet(); model.path.append(."_qs + route + u") }"_qs}});
        const QString state = swiftgen::statePath(analysis, *screen);
        for (const auto& control : screen->allObjects()) {
            const QString v = state + u'.' + analysis.objectName(*control);
            const QString key = control->id.toString(QUuid::WithoutBraces).toUpper();
            switch (control->kind()) {
            case ObjectKind::button:
            case ObjectKind::barButton:
                // The target's id doubles as the gate's key, so each button has a gate of its own.
                // A button without a handler still gets a case, and a tap on it is accepted
                // without effect.
                if (const auto call = handlerCall(analysis, *control, ActionTrigger::tapped))
                    taps.append({control->id, {u"tap(target) { [model] in await "_qs + *call + u" }"_qs}});
                else
                    taps.append({control->id, {}});
                break;
            case ObjectKind::tabItem: {
                const auto& item = static_cast<const KTabItem&>(*control);
                // An item that is not in the tab bar of the holding screen gets no case at all, so
                // tapping it is answered with a failure, unlike a button without a handler.
                if (!holder || !holder->tabBar->items.contains(
                                   std::static_pointer_cast<KTabItem>(control)))
                    break;
                const KScreenPtr shown = swiftgen::tabScreen(project, item);
                taps.append({control->id,
                             {u"spawn { [model] in await model.chooseTab(."_qs + analysis.route(*shown) + u") }"_qs}});
                break;
            }
            case ObjectKind::textField:
            case ObjectKind::textArea: {
                const auto& field = static_cast<const KTextField&>(*control);
                // Kept so that the value can be compared after it is set: the change handler runs
                // when the value differs, not merely because a step was taken.
                QStringList statements{u"let before = "_qs + v};
                // A typed field is set through the binding, so the text is converted by its column
                // type and scale. mid(6) cuts the leading "model." from the path, and
                // `self.model.` is written in its place: "model.home.amount" becomes
                // "self.model.home.amount". The closures given to Binding escape, and Swift asks
                // for an explicit self there. A state path that began otherwise would be cut in
                // the wrong place.
                if (control->kind() == ObjectKind::textField && field.type != ColumnType::text)
                    statements << u"ColumnValue.binding(Binding(get: { self.model."_qs + v.mid(6) +
                                      u" }, set: { self.model."_qs + v.mid(6) + u" = $0 }), as: "_qs +
                                      literal(rawText(field.type)) + u", scale: "_qs + QString::number(field.scale) +
                                      u", editing: "_qs + literal(analysis.objectName(field)) + u", key: "_qs +
                                      literal(analysis.objectName(field)) + u").wrappedValue = text"_qs;
                else
                    statements << v + u" = text"_qs;
                // What follows a real change, in order: a required field loses its Invalid mark at
                // once, then the textChanged handler is spawned. Typing the text the field already
                // holds does neither.
                QStringList changed;
                if (field.isRequired) changed << v + u"Invalid = false"_qs;
                if (const auto call = spawned(analysis, field, ActionTrigger::textChanged)) changed << *call;
                if (!changed.isEmpty()) {
                    statements << u"if "_qs + v + u" != before {"_qs;
                    for (const QString& line : changed) statements << u"    "_qs + line;
                    statements << u"}"_qs;
                }
                types.append({control->id, statements});
                // Ending the edit is a step of its own, so the `type` step does not run the
                // editingEnded handler.
                QStringList submit;
                if (const auto call = spawned(analysis, field, ActionTrigger::editingEnded)) submit << *call;
                submits.append({control->id, submit});
                break;
            }
            case ObjectKind::switchControl:
            case ObjectKind::slider:
            case ObjectKind::picker:
            case ObjectKind::datePicker: {
                // A switch goes on for the text "on" and off for any other. A slider keeps its
                // value when the text is not a number. A picker takes the step's index and ignores
                // the text. For a date picker the mode word serves twice, as the binding's mode
                // and as the name of the PickerText function that reads the text.
                QString set;
                if (control->kind() == ObjectKind::switchControl) set = v + u" = text == \"on\""_qs;
                else if (control->kind() == ObjectKind::slider) set = v + u" = Double(text) ?? "_qs + v;
                else if (control->kind() == ObjectKind::picker) set = v + u" = index"_qs;
                else
                    // A date picked on the picker, through the binding its view draws it with.
                    set = u"PickerText.binding(Binding(get: { self.model."_qs + v.mid(6) + u" }, set: { self.model."_qs +
                          v.mid(6) + u" = $0 }), mode: "_qs +
                          literal(static_cast<const KDatePicker&>(*control).modeWord()) +
                          u").wrappedValue = PickerText."_qs + static_cast<const KDatePicker&>(*control).modeWord() +
                          u"(from: text, or: Date())"_qs;
                QStringList statements{u"let before = "_qs + v, set};
                if (const auto call = spawned(analysis, *control, ActionTrigger::valueChanged))
                    statements << u"if "_qs + v + u" != before { "_qs + *call + u" }"_qs;
                // Must agree with the section() calls below: a control put in the wrong list would
                // be answered as an unknown target of its own kind of step.
                QList<Case>& into = control->kind() == ObjectKind::switchControl ? toggles
                                    : control->kind() == ObjectKind::slider      ? slides
                                    : control->kind() == ObjectKind::picker      ? picks
                                                                                 : dates;
                into.append({control->id, statements});
                break;
            }
            case ObjectKind::listBox: {
                const auto& list = static_cast<const KListBox&>(*control);
                // The selection is set before the handler is spawned, so the handler sees the new
                // row. There is no comparison with the old one, so choosing the same row again
                // runs the handler again.
                QStringList select{v + u"Selection = index"_qs};
                if (const auto call = spawned(analysis, list, ActionTrigger::rowSelected, u"index"_qs)) select << *call;
                rows.append({control->id, select});
                QStringList heading;
                // Sorting comes first and the headerTapped handler after it. A list with neither
                // gets an empty body, filled with `break` below.
                if (swiftgen::sortsByHeadings(list)) heading << v + u"Sort(heading: index)"_qs;
                if (const auto call = spawned(analysis, list, ActionTrigger::headerTapped, u"index"_qs)) heading << *call;
                headings.append({control->id, heading});
                QStringList refresh;
                // Awaited inside perform and not spawned, so the refresh has ended before settle
                // begins.
                if (const auto call = handlerCall(analysis, list, ActionTrigger::pulledToRefresh))
                    refresh << u"await "_qs + *call;
                refreshes.append({control->id, refresh});
                break;
            }
            case ObjectKind::photoGrid: {
                // A tile is a button that picks its row, as a list's row is.
                QStringList select{v + u"Selection = index"_qs};
                // Grids share the `row` step with lists, but shownValues writes no selection for
                // them, so the effect shows in the answer through what the handler does.
                if (const auto call = spawned(analysis, *control, ActionTrigger::rowSelected, u"index"_qs)) select << *call;
                rows.append({control->id, select});
                break;
            }
            default:
                break;
            }
        }
    }
    // A control with nothing to run still takes the step.
    for (QList<Case>* cases : {&taps, &submits, &headings, &refreshes})
        for (Case& c : *cases)
            if (c.lines.isEmpty()) c.lines << u"break"_qs;

    lines << u"    func perform(_ kind: String, _ target: String, _ text: String, _ index: Int) async {"_qs;
    lines << u"        switch kind {"_qs;
    // The app starts: the root view draws the start screen, whose task runs, and then its own.
    lines << u"        case \"start\":"_qs << u"            fresh()"_qs << u"            shownStack = root()"_qs
          << u"            appeared(root())"_qs;
    // The start case sets shownStack itself and fresh() leaves shownDepth at 0. With an empty
    // path, settle then finds the root already shown and does not run its appearance a second
    // time.
    if (project.app)
        if (const auto launched = spawned(analysis, *project.app, ActionTrigger::launched))
            lines << u"            "_qs + *launched;
    // Wraps one inner switch in a case of the outer one, four spaces deeper. `kind` is the word a
    // step sends, and `what` is the noun in the failure message.
    const auto section = [&](const QString& kind, const QString& what, const QList<Case>& cases) {
        lines << u"        case \""_qs + kind + u"\":"_qs;
        for (const QString& line : switchOver(what, cases)) lines << u"    "_qs + line;
    };
    section(u"open"_qs, u"screen"_qs, opens);
    section(u"tap"_qs, u"button"_qs, taps);
    // The two taps follow each other without a settle between them, so the first one's task can
    // still be under way when the second reaches the gate.
    lines << u"        case \"doubleTap\":"_qs << u"            await perform(\"tap\", target, text, index)"_qs
          << u"            await perform(\"tap\", target, text, index)"_qs;
    section(u"type"_qs, u"field"_qs, types);
    section(u"submit"_qs, u"field"_qs, submits);
    section(u"toggle"_qs, u"switch"_qs, toggles);
    section(u"pick"_qs, u"picker"_qs, picks);
    section(u"slide"_qs, u"slider"_qs, slides);
    section(u"date"_qs, u"date picker"_qs, dates);
    section(u"row"_qs, u"list"_qs, rows);
    section(u"heading"_qs, u"list"_qs, headings);
    section(u"refresh"_qs, u"list"_qs, refreshes);
    // Going back closes a sheet before it pops a screen, and does nothing at the root. It changes
    // the model alone; settle sees the difference and runs what the departed screen does on
    // leaving. A confirmation is cleared before it runs, so that one asked for by its own action
    // is not wiped. `snapshot` changes nothing and just asks for an answer.
    lines << u"        case \"back\":"_qs
          << u"            if model.modal != nil { model.modal = nil } else if !model.path.isEmpty { model.path.removeLast() }"_qs
          << u"        case \"confirm\":"_qs
          << u"            if let pending = model.confirmation { model.confirmation = nil; await pending.run() }"_qs
          << u"        case \"alertSeen\":"_qs << u"            model.alert = nil"_qs
          << u"        case \"snapshot\":"_qs << u"            break"_qs
          << u"        default:"_qs << u"            failure = \"no such step: \" + kind"_qs << u"        }"_qs
          << u"    }"_qs << QString();

    // The answer: what the app holds.
    lines << u"    func snapshot() -> String {"_qs;
    // The tables in the project's order: a Swift dictionary would take two names of one letters,
    // composed and not, for one key.
    lines << u"        var tables: [[[String]]] = []"_qs;
    // Gives tables, then rows, then cells, the cells in the order of the schema's columns. The
    // answer carries no table or column names, so a reader has to go by the same schema.
    for (const DatabaseTable& table : project.schema.tables) {
        QStringList cells;
        for (const auto& column : table.columns) cells << u"$0."_qs + analysis.columnProperty(table.name, column.name);
        lines << u"        tables.append(model.database."_qs + analysis.tableProperty(table.name) + u".map { ["_qs +
                     cells.join(u", "_qs) + u"] })"_qs;
    }
    // One flat dictionary for the controls of all screens, whether or not they are on show. The
    // keys are control ids, so the screen need not be part of them.
    lines << u"        var values: [String: String] = [:]"_qs;
    for (const auto& screen : project.screens)
        for (const auto& control : screen->allObjects())
            for (const Shown& shown : shownValues(analysis, *screen, *control))
                lines << u"        values["_qs + literal(shown.key) + u"] = "_qs +
                             shown.expression;
    // Bottom first, with the root included: an app at rest on its first screen has a stack of one
    // entry.
    lines << u"        let stack = [root().rawValue] + model.path.map { $0.rawValue }"_qs;
    lines << u"        return json([\"tables\": tables, \"alerts\": model.alerts, \"stack\": stack,"_qs;
    // A closed sheet is given as an empty string, so the key is present in every snapshot. json()
    // sorts the keys, so equal states give equal lines.
    lines << u"                     \"sheet\": model.modal?.rawValue ?? \"\", \"values\": values])"_qs;
    // The first brace ends snapshot, the second ends the class Play that the head opened.
    lines << u"    }"_qs << u"}"_qs;
    return text + lines.join(u'\n') + u'\n' + tail;
}

} // namespace kv::test
