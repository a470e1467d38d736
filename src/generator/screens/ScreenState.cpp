/*
 * Writes the Swift struct that holds what a screen is showing, and the AppModel extension for
 * pickers that read their options from a table. screenState goes through the form's fields in
 * order: ownMembers writes the properties that suit the control's kind, then come the narrowed
 * rows and the enabled and visible flags. Buttons of the navigation bar get flags alone. Many
 * properties depend on what the analysis found steps to read or write and on whether the view
 * draws the control for real, so the same kind of control can have different members on different
 * screens. The small helpers at the end turn numbers, pins and row types into Swift source.
 */
#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"
#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KTimer.h"
#include "core/models/objects/KelvasterObjectFactory.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kv::swiftgen {

namespace {

const QString emptyLiteral = u"\"\""_qs;

// Whether a control keeps the rows a step narrowed it to.
bool keepsRows(const KelvasterObject& control)
{
    const ObjectKind kind = control.kind();
    // A list box isn't among these because ownMembers already gives it an array of rows of its
    // own.
    return kind == ObjectKind::chart || kind == ObjectKind::photoGrid || kind == ObjectKind::calendar ||
           kind == ObjectKind::model;
}

// Whether the control's view draws what its state keeps: a board bound to a table the schema lacks
// (for a chart or a photo grid, one without columns) is drawn as a placeholder that reads none of it.
bool viewReadsState(const SwiftGenerator& analysis, const KelvasterObject& control)
{
    const auto table = analysis.project.schema.table(boundTable(control));
    switch (control.kind()) {
    case ObjectKind::camera:
    case ObjectKind::canvas:
    case ObjectKind::gantt:
    case ObjectKind::calendar:
        return table.has_value();
    case ObjectKind::chart:
    case ObjectKind::photoGrid:
        return table && !table->columns.isEmpty();
    // Kinds not named above, such as maps and models, count as reading their state whether or not
    // their table exists.
    default:
        return true;
    }
}

// Writes computed properties, so the height follows the rows without a step having to update it.
void listScrollMembers(const SwiftGenerator& analysis, Code& code, const KListBox& list, const QString& n)
{
    const auto table = analysis.project.schema.table(list.boundTable);
    QString groups;
    // The group count joins the height only when the column index lies inside the table. With
    // three columns, 0 to 2 pass, while 3 or -1 leave the clause out; using such an index with
    // at() would be out of range.
    if (list.groupByColumn && table && *list.groupByColumn >= 0 &&
        *list.groupByColumn < table->columns.size()) {
        const QString column = table->columns.at(*list.groupByColumn).name;
        groups = u", groups: "_qs + n + u".grouped(by: { $0."_qs + analysis.columnProperty(table->name, column) +
                 u" }).count"_qs;
    }
    // The page height is cut to a whole number before it goes into the Swift text, so 240.5 is
    // written as 240.
    const QString page =
        wholeNumber(KListBox::rowAreaHeight(list.showsHeader, list.groupByColumn.has_value(), list.height));
    code.line(u"var "_qs + n + u"ScrollsItself: Bool { ListArea.scrollsItself("_qs + n + u".count) }"_qs);
    code.line(u"var "_qs + n + u"Area: CGFloat { ListArea.height(rows: "_qs + n + u".count"_qs + groups +
              u", page: "_qs + page + u") }"_qs);
    // A shown header adds 30 to the row area: an area of 200 makes a card of 230, and without the
    // header it stays 200.
    code.line(u"var "_qs + n + u"Card: CGFloat { "_qs + (list.showsHeader ? u"30"_qs : u"0"_qs) + u" + "_qs +
              n + u"Area }"_qs);
}

// What a tap on a heading of a list that sorts by its headings does: the order it leaves, and the
// rows sorted by the column under the heading as the preview sorts them. A table's rows give their
// cells to the sort themselves (ListSorting.swift); a list of designed rows reaches each column
// through one small closure, typed, so the compiler need not work the types out.
void listOrderMembers(const SwiftGenerator& analysis, Code& code, const KListBox& list, const QString& n)
{
    const auto table = analysis.project.schema.table(list.boundTable);
    // The pointer leads into the optional above, so the table has to stay in scope for this call;
    // null tells the list that it has no table.
    const QList<qint64> columns = list.columnIndexes(table ? &*table : nullptr);
    // Three lists kept in step, one entry per shown column. Columns 2 and 0 give the keys "2, 0",
    // two closures reading cells 2 and 0, and "nil, nil". Their order is the order of the
    // headings, because the heading argument is a position in this list and not a column number.
    QStringList keys, cells, numbers;
    for (const qint64 column : columns) {
        keys << QString::number(column);
        cells << u"{ ListOrder.cell($0, "_qs + QString::number(column) + u") }"_qs;
        numbers << u"nil"_qs;
    }
    code.line(u"/// The column "_qs + n + u" is sorted by, once a heading was tapped."_qs);
    code.line(u"var "_qs + n + u"Order: ListOrder?"_qs);
    code.line(u"/// A tap on a heading sorts by its column; a second tap on it, the other way."_qs);
    // Mutating, since it changes both the rows and the order kept in the struct.
    code.open(u"mutating func "_qs + n + u"Sort(heading position: Int) {"_qs);
    // Left without its closing bracket, so that each branch below can end the call with or without
    // the closures.
    const QString sort = u"ListOrder.sort(&"_qs + n + u", order: &"_qs + n + u"Order, heading: position, columns: ["_qs +
                         keys.join(u", "_qs) + u']';
    if (table) {
        code.line(sort + u")"_qs);
    } else {
        code.line(u"let cells: [([String]) -> String] = ["_qs + cells.join(u", "_qs) + u']');
        code.line(u"let numbers: [((String) -> Double?)?] = ["_qs + numbers.join(u", "_qs) + u']');
        code.line(sort + u", cells: cells, numbers: numbers)"_qs);
    }
    code.close(u"}"_qs);
}

// Writes the properties one control needs, named after its objectName plus a suffix. Code that
// emits steps or views has to use the same suffixes, so renaming one here breaks the Swift that
// refers to it.
void ownMembers(const SwiftGenerator& analysis, Code& code, const KelvasterObject& control)
{
    const QString n = analysis.objectName(control);
    // The argument follows the name directly: " = 3" sets the plain property, while "Selection:
    // Int?" makes a second one with that ending.
    const auto var = [&](const QString& rest) { code.line(u"var "_qs + n + rest); };
    // What only a step reads, and what the view reads where it draws more than a placeholder.
    const bool selected = analysis.stepSelectionReads.contains(control.id);
    // A selection read by a step is kept even where the view draws a placeholder, because the
    // step's code would otherwise name a property that doesn't exist.
    const bool read = selected || viewReadsState(analysis, control);
    switch (control.kind()) {
    case ObjectKind::textField:
    case ObjectKind::textArea: {
        const auto& field = static_cast<const KTextField&>(control);
        var(u" = "_qs + SwiftGenerator::literal(field.text));
        if (field.isRequired) {
            code.line(u"/// Set by a refused save; cleared as soon as it is typed into."_qs);
            var(u"Invalid = false"_qs);
        }
        break;
    }
    case ObjectKind::switchControl:
        var(static_cast<const KSwitch&>(control).value ? u" = true"_qs : u" = false"_qs);
        break;
    case ObjectKind::slider:
        // Where its designed value lies outside its range, the slider stands at the end it passed.
        var(u": Double = "_qs + doubleLiteral(static_cast<const KSlider&>(control).clampedValue()));
        break;
    case ObjectKind::picker: {
        const auto& picker = static_cast<const KPicker&>(control);
        const QString index = QString::number(picker.selectedIndex);
        // Here the struct keeps just the index. The options depend on the database, which the
        // struct doesn't hold, so databaseOptions writes them and the chosen text on AppModel.
        if (picker.takesOptionsFromTable()) {
            code.line(u"/// Its options come from "_qs + *picker.optionsTable + u"·"_qs +
                      *picker.optionsColumn + u"; see AppModel below."_qs);
            var(u" = "_qs + index);
            break;
        }
        QStringList options;
        for (const auto& option : picker.options)
            options.append(SwiftGenerator::literal(option));
        var(u" = "_qs + index);
        code.line(u"let "_qs + n + u"Options = ["_qs + options.join(u", "_qs) + u']');
        // The text is derived from the index and never stored, so the two can't disagree, and it
        // is left out when no step reads it.
        if (!analysis.stepReadsText(control)) break;
        code.open(u"var "_qs + n + u"Text: String {"_qs);
        // Swift stops the program on an index outside an array. With three options, -1 or 3 gives
        // empty text instead.
        code.line(n + u"Options.indices.contains("_qs + n + u") ? "_qs + n + u"Options["_qs + n + u"] : "_qs +
                  emptyLiteral);
        code.close(u"}"_qs);
        break;
    }
    case ObjectKind::datePicker:
        // The text of its day, as a cell holds it; none once filled from an empty cell.
        var(u" = "_qs + SwiftGenerator::literal(static_cast<const KDatePicker&>(control).valueText()));
        break;
    case ObjectKind::label:
        // A label that no step writes has no property here; its text is fixed and stands in the
        // view.
        if (analysis.writtenLabels.contains(control.id))
            var(u" = "_qs + SwiftGenerator::literal(static_cast<const KLabel&>(control).text));
        break;
    case ObjectKind::imageView:
        if (analysis.photoImageViews.contains(control.id))
            var(u"Photo = "_qs + SwiftGenerator::literal(static_cast<const KImageView&>(control).imageName));
        break;
    case ObjectKind::calendar:
        if (!read) break;
        var(u"Day = Date()"_qs);
        // The mode's raw text is lowered to match the spelling of a Swift enum case, so "Month"
        // would become CalendarMode.month.
        var(u"Mode = CalendarMode."_qs + rawText(static_cast<const KCalendar&>(control).mode).toLower());
        var(u"Selection: Int?"_qs);
        break;
    case ObjectKind::map: {
        const auto& map = static_cast<const KMap&>(control);
        var(u"Selection: Int?"_qs);
        var(u"Focus: MapFocusRequest? = nil"_qs);
        var(u"Tap = "_qs + emptyLiteral);
        var(u"Center = "_qs + emptyLiteral);
        // A map on a table the schema lacks is drawn from its own pins as well.
        if (!analysis.project.schema.table(map.boundTable)) {
            QStringList pins;
            // The pin's place in the designed list becomes its index in Swift, so reordering the
            // pins changes their indexes.
            for (qsizetype i = 0; i < map.pins.size(); ++i)
                pins.append(mapPinLiteral(i, map.pins.at(i)));
            var(u"Pins: [MapPin] = ["_qs + pins.join(u", "_qs) + u']');
        }
        break;
    }
    case ObjectKind::photoGrid:
        if (read) var(u"Selection: Int?"_qs);
        // Needed only where tiles are really drawn and the grid has a height of its own. This asks
        // viewReadsState again instead of using read, which is also true when nothing but a step
        // reads the selection.
        if (!control.fillsHeight && viewReadsState(analysis, control)) {
            code.line(u"/// The width the tiles are drawn at, so the grid knows whether"_qs);
            code.line(u"/// they already fit and can hand the drag back to the page."_qs);
            var(u"Width: CGFloat = 320"_qs);
        }
        break;
    case ObjectKind::model:
        code.addLines(modelStateFields(static_cast<const KModel&>(control), n));
        break;
    case ObjectKind::canvas:
    case ObjectKind::gantt:
        if (read) var(u"Selection: Int?"_qs);
        break;
    case ObjectKind::chart:
        // A chart's row is chosen by a step (every row in turn, a search that starts over), not by a touch.
        if (selected) var(u"Selection: Int?"_qs);
        break;
    case ObjectKind::camera:
        if (read) var(u"Selection: Int?"_qs);
        // A camera whose table is missing still gets this when the analysis lists it as scanned,
        // even though it may have no selection.
        if (viewReadsState(analysis, control) || analysis.scannedCameras.contains(control.id))
            var(u"Scanning = true"_qs);
        break;
    case ObjectKind::timer:
        var(static_cast<const KTimer&>(control).startsOnItsOwn ? u"Running = true"_qs
                                                               : u"Running = false"_qs);
        var(u"Elapsed: TimeInterval = 0"_qs);
        break;
    case ObjectKind::document: {
        const auto& document = static_cast<const KDocument&>(control);
        // A document whose source is neither a file nor the web starts with an empty address, so
        // the property exists for every document.
        const QString address = document.source == KDocument::Source::file  ? document.file
                                : document.source == KDocument::Source::web ? document.address
                                                                            : QString();
        var(u"Address = "_qs + SwiftGenerator::literal(address));
        var(u"Page = 1"_qs);
        var(u"Query = "_qs + emptyLiteral);
        var(u"Link = "_qs + emptyLiteral);
        break;
    }
    case ObjectKind::listBox: {
        const auto& list = static_cast<const KListBox&>(control);
        // The rows start empty whatever the list was designed with; the element type comes from
        // listRowType and must suit the sort written by listOrderMembers.
        var(u": ["_qs + listRowType(analysis, list) + u"] = []"_qs);
        var(u"Selection: Int?"_qs);
        // A list that fills the screen's height scrolls itself and has no height to work out.
        if (!list.fillsHeight) listScrollMembers(analysis, code, list, n);
        if (sortsByHeadings(list)) listOrderMembers(analysis, code, list, n);
        break;
    }
    // The remaining kinds hold nothing of their own, though screenState may still give them flags.
    default:
        break;
    }
}

// Both flags start as true and are written just for objects whose state the analysis found
// toggled; the others have no such property to refer to.
void flags(const SwiftGenerator& analysis, Code& code, const KelvasterObject& object)
{
    const QString n = analysis.objectName(object);
    if (analysis.toggledEnabled.contains(object.id)) code.line(u"var "_qs + n + u"Enabled = true"_qs);
    if (analysis.toggledVisible.contains(object.id)) code.line(u"var "_qs + n + u"Visible = true"_qs);
}

} // namespace

// Code inside an AppModel extension reaches the state by its bare name, and code outside goes
// through model. A route of "orders" gives "orders" or "model.orders".
QString statePath(const SwiftGenerator& analysis, const KScreen& screen, bool withModel)
{
    const QString name = analysis.route(screen);
    return withModel ? u"model."_qs + name : name;
}

// Cuts toward zero, so 12.9 gives 12 and -12.9 gives -12. NaN becomes 0.
QString wholeNumber(double value)
{
    if (std::isnan(value)) return u"0"_qs;
    // Converting a double beyond the range of qint64 is undefined in C++, so large values,
    // infinity included, are set to the limit before the cast. The bound lies a little below the
    // real maximum of about 9.22e18, so values between the two also end at the maximum.
    if (value >= 9.0e18) return QString::number(std::numeric_limits<qint64>::max());
    if (value <= -9.0e18) return QString::number(std::numeric_limits<qint64>::min());
    return QString::number(qint64(std::trunc(value)));
}

// Without a table in the schema each row is an array of strings, which is what the closures in
// listOrderMembers take.
QString listRowType(const SwiftGenerator& analysis, const KListBox& list)
{
    const auto table = analysis.project.schema.table(list.boundTable);
    return table ? analysis.rowType(table->name) : u"[String]"_qs;
}

// A pin's cells are stored as title, subtitle, latitude, longitude, address and colour, while
// MapPin takes them in another order. A pin with fewer cells is fine: value() gives an empty
// string past the end, where at() would fail.
QString mapPinLiteral(qsizetype position, const QStringList& pin)
{
    const auto text = [&pin](qsizetype i) { return SwiftGenerator::literal(pin.value(i)); };
    return u"MapPin(index: "_qs + QString::number(position) + u", latitude: "_qs + text(2) +
           u", longitude: "_qs + text(3) + u", address: "_qs + text(4) + u", title: "_qs + text(0) +
           u", subtitle: "_qs + text(1) + u", color: "_qs + text(5) + u')';
}

QStringList screenState(const SwiftGenerator& analysis, const KScreen& screen)
{
    Code code;
    screenState(code, analysis, screen);
    return code.lines;
}

// Appends to code that may already hold other blocks; the overload above starts from an empty one.
// The struct is declared Equatable, so each property written into it must have an Equatable type.
void screenState(Code& code, const SwiftGenerator& analysis, const KScreen& screen)
{
    code.line(u"/// What "_qs + screen.name + u" is showing right now."_qs);
    code.line(u"///"_qs);
    code.line(u"/// One property per control that holds something. Controls that only"_qs);
    code.line(u"/// display a fixed text are not here — their text is in the view."_qs);
    code.open(u"struct "_qs + analysis.screenBaseOf(screen) + u"State: Equatable {"_qs);
    // Absent on screens for which the analysis finds no source table, so code that names
    // editingRecord must depend on the same test.
    if (const auto table = analysis.formFillSource(screen)) {
        code.line(u"/// The record this screen was filled from, as it was then."_qs);
        code.line(u"/// Update and Delete here mean this record and no other."_qs);
        code.line(u"var editingRecord: "_qs + analysis.rowType(*table) + u'?');
    }
    for (const auto& field : screen.scrollForm->fields) {
        ownMembers(analysis, code, *field);
        // A model draws its table's rows themselves; the other boards draw what a step narrowed.
        const bool rowsRead = analysis.stepRowReads.contains(field->id) ||
                              (field->kind() != ObjectKind::model && viewReadsState(analysis, *field));
        // Three conditions together: the table exists, the kind can be narrowed, and a step or the
        // view reads the rows. The optional keeps two cases apart: nil is no narrowing, while an
        // empty array is a narrowing that matched nothing.
        if (const auto table = analysis.project.schema.table(boundTable(*field));
            table && keepsRows(*field) && rowsRead) {
            code.line(u"/// The rows a step narrowed this to; nil is the whole table."_qs);
            code.line(u"var "_qs + analysis.objectName(*field) + u"Rows: ["_qs +
                      analysis.rowType(table->name) + u"]?"_qs);
        }
        flags(analysis, code, *field);
    }
    // Bar buttons aren't among the form's fields, so they need a pass of their own, and they hold
    // no value beyond the flags.
    for (const auto& buttons : {screen.navigationBar->leftButtons, screen.navigationBar->rightButtons})
        for (const auto& button : buttons)
            flags(analysis, code, *button);
    code.close(u"}"_qs);
}

// Writes one computed list of options per picker bound to a table column, and nothing when the
// screen has none. Being computed, the lists follow the table as its records change.
QStringList databaseOptions(const SwiftGenerator& analysis, const KScreen& screen)
{
    QList<const KPicker*> pickers;
    for (const auto& field : screen.scrollForm->fields)
        if (field->kind() == ObjectKind::picker)
            if (const auto* picker = static_cast<const KPicker*>(field.get());
                picker->takesOptionsFromTable())
                pickers.append(picker);
    if (pickers.isEmpty()) return {};
    Code code;
    code.line(u"// MARK: - Options read from the database"_qs);
    code.line({});
    code.open(u"extension AppModel {"_qs);
    for (qsizetype i = 0; i < pickers.size(); ++i) {
        const KPicker& picker = *pickers.at(i);
        if (i > 0) code.line({});
        const QString options = analysis.optionsProperty(picker, screen, false);
        // Without the model prefix, because this code stands inside AppModel itself.
        const QString path = statePath(analysis, screen, false) + u'.' + analysis.objectName(picker);
        code.line(u"/// "_qs + picker.name + u": one entry per value of "_qs + *picker.optionsTable +
                  u"·"_qs + *picker.optionsColumn + u", in order of first appearance."_qs);
        code.open(u"var "_qs + options + u": [String] {"_qs);
        code.line(u"var seen = Set<String>()"_qs);
        // insert reports inserted only the first time a value is seen, so filter drops repeats and
        // keeps the order. The values B, empty, A, B give B, A. The emptiness test comes first, so
        // empty text never enters the set.
        code.line(u"return database."_qs + analysis.tableProperty(*picker.optionsTable) + u".map(\\."_qs +
                  analysis.columnProperty(*picker.optionsTable, *picker.optionsColumn) +
                  u").filter { !$0.isEmpty && seen.insert($0).inserted }"_qs);
        code.close(u"}"_qs);
        // Its chosen text, for a step that reads it.
        if (!analysis.stepReadsText(picker)) continue;
        // The options are read once into a local, so the bounds check and the lookup use the same
        // array and the table is gone through once. The stored index can outlast its option when
        // records are deleted: index 2 with two options left gives empty text.
        code.open(u"var "_qs + analysis.textProperty(picker, screen, false) + u": String {"_qs);
        code.line(u"let options = "_qs + options);
        code.line(u"return options.indices.contains("_qs + path + u") ? options["_qs + path + u"] : "_qs +
                  emptyLiteral);
        code.close(u"}"_qs);
    }
    code.close(u"}"_qs);
    return code.lines;
}

} // namespace kv::swiftgen
