// The screen files of the exported app: the state struct, the view with its standard controls,
// list boxes, options read from tables and the functions of the screen's handlers.

#include "GeneratorSupport.h"

#include "generator/Code.h"
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KApp.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSettingsList.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTimer.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;
using namespace kv::swiftgen;

namespace {

// Builds a step aimed at one object: the callback writes the object's id into the rule, so a test
// can hand over the control it has just placed. The rule keeps the id, not the object.
ActionRulePtr targeting(ActionVerb verb, const KelvasterObject& target)
{
    // The object is captured by reference, which holds as long as step runs the callback before it
    // returns.
    return step(verb, [&target](ActionRule& made) { made.targetObjectID = target.id; });
}

// Steps compile to one marker line each, so the tests see where a handler's statements go.
ScreenOptions markedSteps()
{
    // The callback stands in for the real compiler of steps. A SetText step on ContactScreen
    // becomes "// SetText on ContactScreen", which is a comment in Swift too, so the tests can
    // tell the order and the place of the steps without depending on the Swift a verb produces.
    return {[](const ActionRule& made, const KScreen& screen) {
        return QStringList{u"// "_qs + rawText(made.verb) + u" on "_qs + screen.name};
    }};
}

} // namespace

// A screen is two files: what it shows with what its controls do, which runs without a screen, and
// the view that draws it.
TEST(ScreenFile, EmptyScreenIsHeaderStateAndView)
{
    // The name already ends in Screen. The view keeps it as OrdersScreen, while the state drops
    // the ending and becomes OrdersState.
    const auto orders = screen(u"OrdersScreen"_qs);
    const auto shop = project(u"Shop"_qs, {orders});
    const SwiftGenerator analysis(*shop);
    const QStringList state = linesOf(screenStateFile(analysis, *orders));
    ASSERT_GE(state.size(), 4);
    EXPECT_EQ(state.mid(0, 4), (QStringList{u"//"_qs, u"//  OrdersState.swift"_qs,
                                            u"//  Generated from the screen OrdersScreen."_qs, u"//"_qs}));
    EXPECT_TRUE(state.at(4).startsWith(u"// What this screen is showing (OrdersState) and the methods its"_qs))
        << state.at(4).toStdString();
    // The wording of the header comment is left open after its first words, so the comparison
    // starts again at the import. An index above 4 also rules out the -1 that indexOf gives when
    // the line is absent.
    const qsizetype stateImport = state.indexOf(u"import SwiftUI"_qs);
    ASSERT_GT(stateImport, 4);
    // The slice runs to the end of the file, so this also proves that a screen without controls or
    // handlers gets no extension after the empty struct.
    EXPECT_EQ(state.mid(stateImport), (QStringList{
                                          u"import SwiftUI"_qs,
                                          u""_qs,
                                          u"/// What OrdersScreen is showing right now."_qs,
                                          u"///"_qs,
                                          u"/// One property per control that holds something. Controls that only"_qs,
                                          u"/// display a fixed text are not here — their text is in the view."_qs,
                                          u"struct OrdersState: Equatable {"_qs,
                                          u"}"_qs,
                                      }));

    const QStringList lines = linesOf(screenFile(analysis, *orders));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{u"//"_qs, u"//  OrdersScreen.swift"_qs,
                                            u"//  Generated from the screen OrdersScreen."_qs, u"//"_qs}));
    EXPECT_TRUE(lines.at(4).startsWith(u"// The view that draws OrdersState."_qs)) << lines.at(4).toStdString();
    const qsizetype import = lines.indexOf(u"import SwiftUI"_qs);
    ASSERT_GT(import, 4);
    // The blank line before the import keeps the header comment apart from the code.
    EXPECT_EQ(lines.at(import - 1), QString());
    const QStringList expected = {
        u"import SwiftUI"_qs,
        u""_qs,
        u"struct OrdersScreen: View {"_qs,
        u"    @Environment(AppModel.self) private var model"_qs,
        u""_qs,
        u"    var body: some View {"_qs,
        u"        FormPage(spacing: 14) {"_qs,
        u"        }"_qs,
        u"        .formScreen(\"OrdersScreen\")"_qs,
        u"    }"_qs,
        u"}"_qs,
    };
    // Comparing everything from the import to the last line means that a stray modifier, a toolbar
    // or a task on an empty screen would fail here.
    EXPECT_EQ(lines.mid(import), expected);
    // linesOf yields no empty entry for the final line break, as the comparison above ends at the
    // brace, so the break has to be checked on the raw text.
    EXPECT_TRUE(screenFile(analysis, *orders).endsWith(u"}\n"_qs));
}

TEST(ScreenFile, ACarriageReturnInADesignTextIsEscaped)
{
    const auto home = screen(u"Home"_qs);
    // The text mixes a Windows line break with a lone carriage return, so both forms pass through
    // the escaping. A raw line break inside a one-line Swift string literal would not compile.
    place<KLabel>(home, u"Note"_qs, u"one\r\ntwo\rthree"_qs);
    const auto app = project(u"App"_qs, {home});
    const SwiftGenerator analysis(*app);
    const QString file = screenFile(analysis, *home);
    // This looks at the whole file, not just the literal: the character itself must not turn up in
    // a header or a comment either.
    EXPECT_FALSE(file.contains(u'\r'));
    // The doubled backslashes stand for one backslash in the generated file, so what is looked for
    // are the two characters \r, not a carriage return.
    EXPECT_TRUE(file.contains(u"\"one\\r\\ntwo\\rthree\""_qs)) << qPrintable(file);
}

// Dropping the ending Screen from a screen called just Screen would leave no name at all. The word
// is kept as the base instead, and the endings are added to it: ScreenScreen for the view and
// ScreenState for the state.
TEST(ScreenFile, ScreenNamedScreenKeepsItsWholeName)
{
    const auto only = screen(u"Screen"_qs);
    const auto shop = project(u"Shop"_qs, {only});
    const SwiftGenerator analysis(*shop);
    const QStringList lines = linesOf(screenFile(analysis, *only));
    EXPECT_EQ(lines.at(1), u"//  ScreenScreen.swift"_qs);
    EXPECT_TRUE(lines.contains(u"struct ScreenScreen: View {"_qs));
    const QStringList state = linesOf(screenStateFile(analysis, *only));
    EXPECT_EQ(state.at(1), u"//  ScreenState.swift"_qs);
    EXPECT_TRUE(state.contains(u"struct ScreenState: Equatable {"_qs));
}

// One form carries a control of several kinds, and the steps aimed at them decide which extra
// properties the state gets. The state and the views are compared side by side because a view may
// name just those properties that the state declares: saveVisible in the button's view needs
// saveVisible in CustomerState.
TEST(ScreenFile, ControlsStateAndViewLines)
{
    const auto form = screen(u"Customer"_qs);
    const auto name = place<KTextField>(form, u"Name"_qs, u"Full name"_qs, u"Name"_qs, u"Ann"_qs);
    name->isRequired = true;
    const auto age = place<KTextField>(form, u"Age"_qs);
    // A type other than plain text changes the field's binding: it goes through ColumnValue, which
    // needs the type's name, the scale and the focus.
    age->type = ColumnType::integer;
    // A handler without steps is attached on purpose. The field's expected view below has no
    // onChange, so no call is made to a method that would do nothing.
    handle(*age, ActionTrigger::textChanged, {});
    // The choice is kept as an index, so the starting value 1 means High, the second option.
    const auto level = place<KPicker>(form, u"Level"_qs, QStringList{u"Low"_qs, u"High"_qs}, u"Level"_qs,
                                      KPicker::Style::segmented, 1);
    // The starting value true goes into the state as it is.
    const auto active = place<KSwitch>(form, u"Active"_qs, u"Active"_qs, true);
    const auto status = place<KLabel>(form, u"Status"_qs, u"Ready"_qs, KLabel::Style::quiet);
    const auto save = place<KButton>(form, u"Save"_qs, u"Save"_qs, ButtonStyle::tinted);
    // An empty tapped handler is treated like an unwired button, as the check on its second line
    // shows.
    const auto idle = place<KButton>(form, u"Idle"_qs, u"Idle"_qs, ButtonStyle::plain);
    handle(*idle, ActionTrigger::tapped, {});
    // The value 12.5 comes with the ends 10 and 5, which are in reverse. The state is expected to
    // start at 10.0 rather than 12.5, and the stepper's range to run from 10.0 to 11.0, because a
    // Swift range whose upper bound lies below its lower one stops the app.
    const auto dial = place<KSlider>(form, u"Dial"_qs, QString(), 12.5, 10, 5, KSlider::Style::stepper, 0.5);
    // The last step reads the picker's chosen text, which the state then keeps.
    handle(*save, ActionTrigger::tapped,
           {targeting(ActionVerb::setText, *status), targeting(ActionVerb::setVisible, *save),
            targeting(ActionVerb::setEnabled, *save),
            step(ActionVerb::showAlert, [&](ActionRule& r) { r.valueRef = ValueRef{.objectID = level->id}; })});
    // The switch is the target of its own handler. Being a target of setEnabled is what gives it
    // activeEnabled in the state and the disabled modifier in the view.
    handle(*active, ActionTrigger::valueChanged, {targeting(ActionVerb::setEnabled, *active)});
    const auto shop = project(u"Shop"_qs, {form});
    const SwiftGenerator analysis(*shop);

    // The properties follow the order in which the controls were placed. The extras come from use:
    // nameInvalid because the field is required, levelText because a step reads the picker,
    // saveEnabled and saveVisible because steps target the button, and status because a step sets
    // its text. Idle holds nothing and is targeted by nothing, so it leaves no line.
    EXPECT_EQ(screenState(analysis, *form),
              (QStringList{
                  u"/// What Customer is showing right now."_qs,
                  u"///"_qs,
                  u"/// One property per control that holds something. Controls that only"_qs,
                  u"/// display a fixed text are not here — their text is in the view."_qs,
                  u"struct CustomerState: Equatable {"_qs,
                  u"    var name = \"Ann\""_qs,
                  u"    /// Set by a refused save; cleared as soon as it is typed into."_qs,
                  u"    var nameInvalid = false"_qs,
                  u"    var age = \"\""_qs,
                  u"    var level = 1"_qs,
                  u"    let levelOptions = [\"Low\", \"High\"]"_qs,
                  u"    var levelText: String {"_qs,
                  u"        levelOptions.indices.contains(level) ? levelOptions[level] : \"\""_qs,
                  u"    }"_qs,
                  u"    var active = true"_qs,
                  u"    var activeEnabled = true"_qs,
                  u"    var status = \"Ready\""_qs,
                  u"    var saveEnabled = true"_qs,
                  u"    var saveVisible = true"_qs,
                  u"    var dial: Double = 10.0"_qs,
                  u"}"_qs,
              }));

    // The required field is outlined by nameInvalid, and the onChange clears that flag as soon as
    // the text changes. Without it a field refused once would stay marked while the user is
    // filling it in.
    EXPECT_EQ(
        controlView(analysis, *name, *form),
        (QStringList{
            u"FieldBox(caption: \"Name\", placeholder: \"Full name\", text: Bindable(model).customer.name, "
            u"invalid: model.customer.nameInvalid).onChange(of: model.customer.name) { model.customer.nameInvalid = false }"_qs,
        }));
    // A typed field converts between the stored and the typed form; a handler without steps is no call.
    EXPECT_EQ(
        controlView(analysis, *age, *form),
        (QStringList{
            u"FieldBox(caption: nil, placeholder: \"\", text: ColumnValue.binding(Bindable(model).customer.age, as: "
            u"\"integer\", scale: 2, editing: editing, key: \"age\"), keys: .numberPad, focus: $editing, key: \"age\")"_qs,
        }));
    // The caption is a Text of its own since the picker's label is hidden. Options are identified
    // and tagged by their offset, which matches the index in the state and keeps two options with
    // the same text apart.
    EXPECT_EQ(
        controlView(analysis, *level, *form),
        (QStringList{
            u"VStack(alignment: .leading, spacing: 8) {"_qs,
            u"    Text(\"Level\")"_qs,
            u"        .font(.caption).foregroundStyle(.secondary)"_qs,
            u"    Picker(\"\", selection: Bindable(model).customer.level) {"_qs,
            u"        ForEach(Array(model.customer.levelOptions.enumerated()), id: \\.offset) { index, option in"_qs,
            u"            Text(option).tag(index)"_qs,
            u"        }"_qs,
            u"    }"_qs,
            u"    .labelsHidden()"_qs,
            u"    .pickerStyle(.segmented)"_qs,
            u"}"_qs,
        }));
    // The handler is async while onChange takes a plain closure, so the call is wrapped in a Task
    // on the main actor.
    EXPECT_EQ(
        controlView(analysis, *active, *form),
        (QStringList{
            u"Toggle(\"Active\", isOn: Bindable(model).customer.active).onChange(of: model.customer.active) { "
            u"Task { @MainActor in await model.activeValueChanged() } }"_qs,
            u".disabled(!model.customer.activeEnabled)"_qs}));
    // The label reads its text from the state because a step can change it. The quiet style shows
    // as the 12 point size and the secondary colour.
    EXPECT_EQ(controlView(analysis, *status, *form),
              (QStringList{u"Text(model.customer.status).font(.system(size: 12.0, weight: .regular)).foregroundStyle(.secondary)"_qs}));
    // Hiding is done with an if around the button, so a hidden button takes no room in the form.
    // The disabled modifier stays inside the if, attached to the button. The button's closure can
    // await, so no Task is needed here.
    EXPECT_EQ(
        controlView(analysis, *save, *form),
        (QStringList{
            u"if model.customer.saveVisible {"_qs,
            u"    ActionButton(title: \"Save\", look: .tinted) { await model.saveTapped() }"_qs,
            u"    .disabled(!model.customer.saveEnabled)"_qs,
            u"}"_qs,
        }));
    // The size is asserted first because the next check reads the second line by index.
    const QStringList idleLines = controlView(analysis, *idle, *form);
    ASSERT_GE(idleLines.size(), 2);
    // The comment fills the closure of a button that has nothing to do, so a reader of the
    // exported app sees that the gap is deliberate.
    EXPECT_EQ(idleLines.at(1), u"    // nothing wired up"_qs);
    // The stepper's ends the wrong way round give one step of range above the minimum.
    EXPECT_EQ(
        controlView(analysis, *dial, *form),
        (QStringList{
            u"HStack {"_qs,
            u"    Text(\"\")"_qs,
            u"    Spacer(minLength: 8)"_qs,
            u"    Text(model.customer.dial == model.customer.dial.rounded() ? String(Int(model.customer.dial)) : String(format: \"%.1f\", model.customer.dial))"_qs,
            u"        .fontWeight(.medium).monospacedDigit()"_qs,
            u"    Stepper(\"\", value: Bindable(model).customer.dial, in: 10.0...11.0, step: 0.5)"_qs,
            u"        .labelsHidden()"_qs,
            u"}"_qs,
            u".frame(height: 40)"_qs,
        }));
    // The typed field binds its focus to editing, so the view that holds such a field has to
    // declare it, or the generated code would refer to an unknown name.
    const QStringList view = screenView(analysis, *form);
    EXPECT_TRUE(view.contains(u"    @FocusState private var editing: String?"_qs));
}

// A plain text field that fills a number column (by its caption, its name or its place) offers the
// number keys of that column's type, whether its screen saves into the table or is filled from it.
TEST(ScreenFile, AFieldOfANumberColumnOffersTheNumberKeys)
{
    // Builds the same form twice over, tied to the table either by a save or by being filled from
    // a row, and returns the generated lines with a keys argument, one entry for each of the three
    // fields.
    const auto keysOf = [](bool saved) {
        const auto home = screen(u"Home"_qs);
        const auto form = screen(u"Item"_qs);
        // The name Count matches no column, but the caption Qty does, so the caption is what leads
        // to the integer column.
        const auto quantity = place<KTextField>(form, u"Count"_qs, QString(), u"Qty"_qs);
        // Without a caption the name has to do: itemPrice is expected to find Price. Its place
        // would not lead there, since the second column is Qty and would give the number pad.
        const auto price = place<KTextField>(form, u"itemPrice"_qs);
        // The caption Note leads to a plain text column, so no keys argument is expected. By place
        // this third field would fall on Price and wrongly get the decimal pad.
        const auto note = place<KTextField>(form, u"Remark"_qs, QString(), u"Note"_qs);
        const auto save = place<KButton>(form, u"Save"_qs, u"Save"_qs);
        const auto list = place<KListBox>(home, u"Items"_qs, u"Items"_qs);
        // The table is named by the save itself in this branch. In the other one it is known from
        // the list that is bound to Items, and the step links that list to the form.
        if (saved)
            handle(*save, ActionTrigger::tapped,
                   {step(ActionVerb::updateRecord, [](ActionRule& r) { r.targetTable = u"Items"_qs; })});
        else
            handle(*list, ActionTrigger::rowSelected, {step(ActionVerb::fillFormFromRow, [&](ActionRule& r) {
                       // The list is the target of the step and the form its source. The form
                       // holds no step of its own in this case, so the table has to be found from
                       // the other screen.
                       r.targetObjectID = list->id;
                       r.sourceObjectID = form->id;
                   })});
        const auto shop = project(u"Shop"_qs, {home, form});
        // The columns stand in another order than the fields, which makes a match by place alone
        // give different keys from those expected.
        DatabaseTable items = table(u"Items"_qs, {u"Note"_qs, u"Qty"_qs, u"Price"_qs});
        // The types are set before the table is put into the schema, since the schema takes a
        // copy.
        items.columns[1].type = ColumnType::integer;
        items.columns[2].type = ColumnType::amount;
        shop->schema.tables = {items};
        // The generator is built last, when the handlers and the schema are in place.
        const SwiftGenerator analysis(*shop);
        QStringList keys;
        for (const auto& field : {quantity, price, note}) {
            const QStringList lines = controlView(analysis, *field, *form);
            // A field without keys leaves an empty string rather than no entry, so the results
            // stay lined up with the three fields. Should a view have more than one such line, the
            // bar between them would make the comparison fail.
            keys.append(lines.filter(u"keys: "_qs).join(u'|'));
        }
        return keys;
    };
    // Spells out the complete line, so the checks cover the binding as well as the keys. The
    // members are not the plain lower-case names: the screen Item is kept as itemScreen and the
    // field Count as countField.
    const auto field = [](const QString& caption, const QString& member, const QString& keys) {
        return u"FieldBox(caption: "_qs + caption + u", placeholder: \"\", text: Bindable(model).itemScreen."_qs + member +
               u", keys: "_qs + keys + u')';
    };
    // The null string for the note field equals the empty join, because Qt's comparison of strings
    // makes no difference between null and empty.
    const QStringList expected{field(u"\"Qty\""_qs, u"countField"_qs, u".numberPad"_qs),
                               field(u"nil"_qs, u"itemPrice"_qs, u".decimalPad"_qs), QString()};
    // The message tells which of the two ways failed, since both compare with the same list.
    EXPECT_EQ(keysOf(true), expected) << "saved into the table";
    EXPECT_EQ(keysOf(false), expected) << "filled from the table";
}

// Every column type a field can keep, in every look a field can have, and every style a button can
// have, wired or not, beside a navigation bar's symbol and title buttons: the shared views draw them
// all, and the export type-checks.
TEST(ScreenFile, EveryFieldTypeAndButtonStyleExportsThroughTheSharedViews)
{
    const auto form = screen(u"Form"_qs);
    // Walking the enum's cases instead of a written list means that a new column type is covered
    // as soon as allCases includes it, and the count further down grows with it.
    for (const ColumnType type : allCases<ColumnType>()) {
        // The raw text of the type goes into the name and the caption, which gives the fields
        // distinct names and so distinct properties in the state.
        const auto field = place<KTextField>(form, u"Field "_qs + rawText(type), QString(), rawText(type));
        field->type = type;
    }
    // These three add the looks that the loop leaves out: search, required and disabled. They are
    // the 3 in the count of field boxes.
    place<KTextField>(form, u"Finder"_qs, u"Search"_qs)->isSearch = true;
    place<KTextField>(form, u"Needed"_qs, QString(), u"Needed"_qs)->isRequired = true;
    place<KTextField>(form, u"Shut"_qs)->isEnabled = false;
    // Each style gets two buttons, one with a step and one without, because the closure of an
    // unwired button is generated differently.
    for (const ButtonStyle style : allCases<ButtonStyle>()) {
        const auto wired = place<KButton>(form, u"Go "_qs + rawText(style), u"Go"_qs);
        wired->style = style;
        handle(*wired, ActionTrigger::tapped, {step(ActionVerb::showAlert)});
        place<KButton>(form, u"Idle "_qs + rawText(style), u"Idle"_qs)->style = style;
    }
    const auto add = std::make_shared<KBarButton>(u"Add"_qs, u"Add"_qs);
    // With an icon the button is drawn as a symbol, and its title does not appear in the expected
    // call.
    add->icon = u"plus"_qs;
    handle(*add, ActionTrigger::tapped, {step(ActionVerb::showAlert)});
    const auto done = std::make_shared<KBarButton>(u"Done"_qs, u"Done"_qs);
    // An empty icon makes the generator fall back to the title.
    done->icon = u""_qs;
    form->navigationBar->rightButtons = {add, done};
    const auto shop = project(u"Shop"_qs, {form});
    const SwiftGenerator analysis(*shop);
    const QString view = screenView(analysis, *form).join(u'\n');
    // The count proves that no kind of field is drawn by a view outside FieldBox: one for each
    // column type plus the three placed singly. The cast matches the signed type that count
    // returns.
    EXPECT_EQ(view.count(u"FieldBox("_qs), qsizetype(allCases<ColumnType>().size()) + 3) << view.toStdString();
    // Two buttons for each style. The buttons of the navigation bar are not part of this count, as
    // the text BarButton( does not contain ActionButton(.
    EXPECT_EQ(view.count(u"ActionButton("_qs), qsizetype(2 * allCases<ButtonStyle>().size())) << view.toStdString();
    // The method's name is left out of the comparison. What matters is the symbol form and that
    // the call to the model is awaited.
    EXPECT_TRUE(view.contains(u"BarButton(icon: \"plus\") { await model."_qs)) << view.toStdString();
    EXPECT_TRUE(view.contains(u"BarButton(title: \"Done\") {"_qs)) << view.toStdString();
    // The checks above look at text alone. This one takes the whole project through the export,
    // and an empty list means that no fault was reported.
    EXPECT_EQ(exportFaultsOf(*shop), QStringList());
}

// A list pulled down shows its spinner until the handler has run: the refresh awaits it rather than
// starting it as a task of its own, which returned at once.
TEST(ScreenFile, APulledListAwaitsItsHandler)
{
    const auto orders = screen(u"Orders"_qs);
    const auto list = place<KListBox>(orders, u"Order List"_qs, u"Orders"_qs);
    // A handler with a step is needed here, as it is what gives the list something to await.
    handle(*list, ActionTrigger::pulledToRefresh, {step(ActionVerb::loadRecords)});
    const auto shop = project(u"Shop"_qs, {orders});
    shop->schema.tables.append(kv::generatortest::table(u"Orders"_qs, {u"Customer"_qs}));
    const SwiftGenerator analysis(*shop);
    const QStringList lines = listBoxView(analysis, *list, *orders);
    const QStringList refreshing = lines.filter(u".refreshable"_qs);
    // The size is asserted before the line is read, since first on an empty list is not allowed.
    // Exactly one match also rules out a second refresh modifier.
    ASSERT_EQ(refreshing.size(), 1) << lines.join(u'\n').toStdString();
    // SwiftUI keeps the spinner up until the closure of refreshable returns, so the await has to
    // stand directly in it. A Task around the call would return straight away.
    EXPECT_EQ(refreshing.first().trimmed(), u".refreshable { await model.orderListPulledToRefresh() }"_qs);
}

TEST(ScreenFile, ListBoxBoundToATable)
{
    const auto orders = screen(u"Orders"_qs);
    const auto list = place<KListBox>(orders, u"Order List"_qs, u"Orders"_qs);
    // The fourth heading maps to no column of the table and gets no cell.
    list->columnHeadings = {u"Customer"_qs, u"Total"_qs, u"Status"_qs, u"Extra"_qs};
    // The design height enters the state as the page of the list's area: 300 becomes 246, which is
    // 54 less. The card's height is then worked out as 30 plus the area.
    list->height = 300;
    // The index counts from zero, so 2 is Status, and the rows are grouped by the status property.
    list->groupByColumn = 2;
    const auto shop = project(u"Shop"_qs, {orders});
    // The helper is called by its full name because the local variable is also called table and
    // hides it, even within its own initialiser.
    DatabaseTable table = kv::generatortest::table(u"Orders"_qs, {u"Customer"_qs, u"Total"_qs, u"Status"_qs});
    // The type shows in the cell: an amount is formatted by ColumnValue and set to the trailing
    // side, while text columns are passed on as they are.
    table.columns[1].type = ColumnType::amount;
    shop->schema.tables.append(table);
    // The handler makes the row's action longer: besides keeping the selection it starts a task
    // for orderListRowSelected.
    handle(*list, ActionTrigger::rowSelected, {step(ActionVerb::openScreen)});
    const SwiftGenerator analysis(*shop);

    // The table Orders gives the row type Order. The selection is optional because no row is
    // chosen at first, and the heights are computed from the rows so that they follow the data.
    const QStringList state = screenState(analysis, *orders);
    EXPECT_TRUE(holdsRun(
        state,
        {
            u"    var orderList: [Order] = []"_qs,
            u"    var orderListSelection: Int?"_qs,
            u"    var orderListScrollsItself: Bool { ListArea.scrollsItself(orderList.count) }"_qs,
            u"    var orderListArea: CGFloat { ListArea.height(rows: orderList.count, groups: orderList.grouped(by: { $0.status }).count, page: 246) }"_qs,
            u"    var orderListCard: CGFloat { 30 + orderListArea }"_qs,
        }))
        << state.join(u'\n').toStdString();

    // The rows are handed over as groups, and the heading closure puts a dash where the group's
    // title is empty, so that rows without a status still stand under a visible heading.
    const QStringList view = listBoxView(analysis, *list, *orders);
    EXPECT_TRUE(view.contains(u"    GroupedRowsList(groups: model.orders.orderList.grouped(by: { $0.status }), heading: "
                              u"{ (title: String) -> String in title.isEmpty ? \"—\" : title }, row: orderListRow)"_qs))
        << view.join(u'\n').toStdString();
    // A row is drawn by a function of the screen's view of its own, its cells by the table's view.
    EXPECT_EQ(listBoxRow(analysis, *list, *orders), (QStringList{
                                                         u"ListRow {"_qs,
                                                         u"    model.orders.orderListSelection = index"_qs,
                                                         u"    Task { @MainActor in await model.orderListRowSelected(index) }"_qs,
                                                         u"} cells: {"_qs,
                                                         u"    OrderCells(row: row)"_qs,
                                                         u"}"_qs,
                                                     }));
    // The function takes the index along with the row: the index is what the selection keeps and
    // what the handler receives, while the row feeds the cells.
    EXPECT_TRUE(holdsRun(linesOf(screenFile(analysis, *orders)),
                         {u"    private func orderListRow(_ index: Int, _ row: Order) -> some View {"_qs,
                          u"        ListRow {"_qs}));
    // Three headings found their column and give three cells in the order of the headings. The
    // body ends right after the third, which shows that Extra was left out.
    EXPECT_TRUE(holdsRun(linesOf(listCellsFile(analysis)), {u"struct OrderCells: View {"_qs, u"    let row: Order"_qs, u""_qs,
                                                            u"    var body: some View {"_qs,
                                                            u"        ListCell(row.customer)"_qs,
                                                            u"        ListCell(ColumnValue.show(row.total, as: \"amount\", scale: 2), trailing: true)"_qs,
                                                            u"        ListCell(row.status)"_qs, u"    }"_qs, u"}"_qs}));
    // The area and the card read the properties checked in the state above, so a change to one of
    // those names has to be made in both places.
    EXPECT_TRUE(holdsRun(view, {u"    .listArea(model.orders.orderListArea, scrollsItself: model.orders.orderListScrollsItself)"_qs,
                                u"}"_qs, u".listCard(height: model.orders.orderListCard)"_qs}));

    // Bound to a table the schema lacks: plain text cells of [String] rows, never grouped.
    const auto loose = place<KListBox>(orders, u"Loose"_qs, u"Nowhere"_qs);
    // Grouping is asked for but has to be ignored, since a row of plain texts has no column
    // property to group by.
    loose->groupByColumn = 0;
    // This list is placed after the generator was built, and its row type is still worked out from
    // the list that is passed in.
    EXPECT_EQ(listRowType(analysis, *loose), u"[String]"_qs);
    const QStringList looseView = listBoxView(analysis, *loose, *orders);
    // Its designed rows are told apart by their places.
    EXPECT_TRUE(looseView.contains(u"    RowsList(rows: model.orders.loose, id: { index, _ in index }, row: looseRow)"_qs))
        << looseView.join(u'\n').toStdString();
    // Without a handler the tap just keeps the selection and the row fits on one line. The cells
    // are drawn by index because the number of texts in a row is not fixed by a table.
    EXPECT_EQ(listBoxRow(analysis, *loose, *orders),
              QStringList{u"ListRow(tap: { model.orders.looseSelection = index }) { ForEach(row.indices, id: \\.self) { column in ListCell(row[column]) } }"_qs});
    EXPECT_FALSE(looseView.join(u'\n').contains(u"header:"_qs));
}

// Lists of one table that show the same columns draw their rows by one view of the cells, on
// whichever screen they stand; a list of other columns has a view of its own, named by them.
TEST(ScreenFile, ListsOfATableShowingTheSameColumnsShareOneViewOfTheirCells)
{
    const auto orders = screen(u"Orders"_qs);
    const auto customer = screen(u"Customer"_qs);
    const auto all = place<KListBox>(orders, u"All"_qs, u"Orders"_qs);
    const auto theirs = place<KListBox>(customer, u"Theirs"_qs, u"Orders"_qs);
    const auto states = place<KListBox>(customer, u"States"_qs, u"Orders"_qs);
    // The two lists stand on different screens but get the same headings, and it is the shown
    // columns, not the list or the screen, that decide which view of the cells is used.
    all->columnHeadings = theirs->columnHeadings = {u"Customer"_qs, u"Total"_qs};
    states->columnHeadings = {u"Status"_qs};
    const auto shop = project(u"Shop"_qs, {orders, customer});
    // The columns keep the type the helper gives them. The expected cell is therefore a bare
    // row.total, without the formatting that the amount column gets in the test before.
    shop->schema.tables.append(kv::generatortest::table(u"Orders"_qs, {u"Customer"_qs, u"Total"_qs, u"Status"_qs}));
    const SwiftGenerator analysis(*shop);

    // The view's name joins the row type and the shown columns: Order, Customer and Total give
    // OrderCustomerTotalCells. A list that shows the whole table, as in the test before, uses the
    // short name OrderCells.
    EXPECT_EQ(listBoxRow(analysis, *all, *orders),
              QStringList{u"ListRow(tap: { model.orders.allSelection = index }) { OrderCustomerTotalCells(row: row) }"_qs});
    EXPECT_EQ(listBoxRow(analysis, *theirs, *customer),
              QStringList{u"ListRow(tap: { model.customer.theirsSelection = index }) { OrderCustomerTotalCells(row: row) }"_qs});
    // The same table with another column leads to a second view, although the list stands on the
    // same screen as Theirs.
    EXPECT_EQ(listBoxRow(analysis, *states, *customer),
              QStringList{u"ListRow(tap: { model.customer.statesSelection = index }) { OrderStatusCells(row: row) }"_qs});
    const QStringList cells = linesOf(listCellsFile(analysis));
    // Three lists give two structs. A second OrderCustomerTotalCells would be a redeclaration in
    // Swift and keep the exported app from compiling.
    EXPECT_EQ(cells.filter(u"struct "_qs),
              (QStringList{u"struct OrderCustomerTotalCells: View {"_qs, u"struct OrderStatusCells: View {"_qs}));
    EXPECT_TRUE(holdsRun(cells, {u"    var body: some View {"_qs, u"        ListCell(row.customer)"_qs,
                                 u"        ListCell(row.total)"_qs, u"    }"_qs}))
        << cells.join(u'\n').toStdString();
    EXPECT_TRUE(holdsRun(cells, {u"    var body: some View {"_qs, u"        ListCell(row.status)"_qs, u"    }"_qs}));
}

TEST(ScreenFile, HandlerWithConfirmationAndRequiredFields)
{
    // The ending Screen is dropped for the state's property and the check's name, which gives
    // contact and requireContact, while the opening handler keeps the full name in
    // contactScreenOpening.
    const auto form = screen(u"ContactScreen"_qs);
    // The caption Full name is what the alert lists for this field. The text area below has no
    // caption and is listed by its name, Phone.
    const auto name = place<KTextField>(form, u"Name"_qs, QString(), u"Full name"_qs);
    name->isRequired = true;
    const auto phone = place<KTextArea>(form, u"Phone"_qs);
    phone->isRequired = true;
    const auto remove = place<KButton>(form, u"Remove"_qs, u"Remove"_qs);
    // Just the second step asks for confirmation, yet the question has to come before both. If
    // SetText ran ahead of it, a refused question would leave the screen half changed.
    handle(*remove, ActionTrigger::tapped,
           {step(ActionVerb::setText),
            step(ActionVerb::deleteRecord, [](ActionRule& made) { made.confirms = true; })});
    // An opening handler is called from the view's task rather than by a control, which the last
    // part of the test looks at.
    handle(*form, ActionTrigger::opening, {step(ActionVerb::setText)});
    // The required fields are checked for a save.
    const auto keep = place<KButton>(form, u"Keep"_qs, u"Keep"_qs);
    handle(*keep, ActionTrigger::tapped, {step(ActionVerb::saveRecord)});
    const auto shop = project(u"Shop"_qs, {form});
    const SwiftGenerator analysis(*shop);

    // The marker lines show which of the two generated methods the steps land in.
    const QStringList function = handlerFunction(analysis, *remove, *remove->handlers.first(), *form, markedSteps());
    // An index above 0 means that the line was found and that the explanatory comment stands
    // before it.
    const qsizetype head = function.indexOf(u"/// Remove · Tapped — asks first"_qs);
    ASSERT_GT(head, 0);
    EXPECT_TRUE(
        function.first().startsWith(u"// Asks before doing anything. The work is in the method below,"_qs));
    // The first method puts up the question and returns, and the work waits in the Confirmed
    // method. The step has no text of its own, so the words come from the verb: a delete is marked
    // destructive. The closure holds the model weakly because the model itself keeps the
    // confirmation, and a strong capture would make the two hold each other.
    EXPECT_EQ(function.mid(head),
              (QStringList{
                  u"/// Remove · Tapped — asks first"_qs,
                  u"func removeTapped() async {"_qs,
                  u"    confirmation = Confirmation("_qs,
                  u"        message: \"Delete this record?\","_qs,
                  u"        title: \"Delete\","_qs,
                  u"        isDestructive: true,"_qs,
                  u"        run: { [weak self] in await self?.removeTappedConfirmed() })"_qs,
                  u"}"_qs,
                  u""_qs,
                  u"/// What happens once the question is answered."_qs,
                  u"func removeTappedConfirmed() async {"_qs,
                  u"    // SetText on ContactScreen"_qs,
                  u"    // DeleteRecord on ContactScreen"_qs,
                  u"}"_qs,
              }));

    // Collects the screen's methods in one extension: the check of the required fields first, then
    // the handlers.
    const QStringList behaviour = screenBehaviour(analysis, *form, markedSteps());
    const QStringList start = {
        u"// MARK: - What ContactScreen does"_qs,
        u""_qs,
        u"extension AppModel {"_qs,
        u"    /// True when every required field on ContactScreen has something in it."_qs,
        u"    ///"_qs,
    };
    EXPECT_EQ(behaviour.mid(0, start.size()), start);
    // Both fields are checked before the method returns, so the alert can name them together: two
    // empty fields give "Please fill in Full name, Phone." The flags are set again on each run,
    // which clears a field that has been filled since. Text made of spaces counts as empty because
    // it is trimmed first.
    EXPECT_TRUE(holdsRun(
        behaviour,
        {
            u"    func requireContact() -> Bool {"_qs,
            u"        var missing: [String] = []"_qs,
            u"        contact.nameInvalid = contact.name.trimmingCharacters(in: .whitespaces).isEmpty"_qs,
            u"        if contact.nameInvalid { missing.append(\"Full name\") }"_qs,
            u"        contact.phoneInvalid = contact.phone.trimmingCharacters(in: .whitespaces).isEmpty"_qs,
            u"        if contact.phoneInvalid { missing.append(\"Phone\") }"_qs,
            u"        guard missing.isEmpty else {"_qs,
            u"            alert = \"Please fill in \" + missing.joined(separator: \", \") + \".\""_qs,
            u"            return false"_qs,
            u"        }"_qs,
            u"        return true"_qs,
            u"    }"_qs,
            u""_qs,
            u"    /// ContactScreen · Opening"_qs,
            u"    func contactScreenOpening() async {"_qs,
            u"        // SetText on ContactScreen"_qs,
            u"    }"_qs,
            u""_qs,
        }))
        << behaviour.join(u'\n').toStdString();
    // The last line has to be the brace that closes the extension, with no blank line or loose
    // code after it.
    EXPECT_EQ(behaviour.last(), u"}"_qs);
    // The task modifier can await the handler and is cancelled by SwiftUI when the view goes away.
    EXPECT_TRUE(holdsRun(
        screenView(analysis, *form),
        {u"        .task {"_qs, u"            await model.contactScreenOpening()"_qs, u"        }"_qs}));
    // A required text area has no red outline and no change line of its own.
    EXPECT_FALSE(controlView(analysis, *phone, *form).join(u'\n').contains(u"Invalid"_qs));
}

TEST(ScreenFile, ConfirmationWordsFollowTheVerbAndTheParameter)
{
    const auto home = screen(u"Home"_qs);
    const auto list = place<KListBox>(home, u"Items"_qs);
    const auto shop = project(u"Shop"_qs, {home});
    const SwiftGenerator analysis(*shop);
    // One row of the table: a trigger, a verb and a text go in, and certain lines have to come
    // out.
    struct Case
    {
        // Decides the parameter of the method: a row's index, a Bool for turned, or none.
        ActionTrigger trigger;
        // Decides the title and whether the question is marked destructive.
        ActionVerb verb;
        // The question to ask. An empty text leaves the wording to the generator.
        QString text;
        // Lines that must be present, with their indentation. Their order and their neighbours are
        // not checked.
        QStringList expected;
    };
    // The first case has its own text and a deleting verb, the second has no text and a harmless
    // verb. In both, the parameter has to be passed on to the Confirmed method, since that one
    // runs later and could not know the row or the direction otherwise.
    const QList<Case> cases = {
        {ActionTrigger::rowSelected,
         ActionVerb::deleteSelectedRow,
         u"Gone for good?"_qs,
         {u"func itemsRowSelected(_ index: Int) async {"_qs, u"        message: \"Gone for good?\","_qs,
          u"        title: \"Delete\","_qs, u"        isDestructive: true,"_qs,
          u"        run: { [weak self] in await self?.itemsRowSelectedConfirmed(index) })"_qs}},
        {ActionTrigger::turned,
         ActionVerb::setText,
         QString(),
         {u"func itemsTurned(_ sideways: Bool) async {"_qs, u"        message: \"Are you sure?\","_qs,
          u"        title: \"Continue\","_qs, u"        isDestructive: false,"_qs,
          u"        run: { [weak self] in await self?.itemsTurnedConfirmed(sideways) })"_qs}},
    };
    for (const Case& c : cases) {
        // The step asks for confirmation and carries the case's text, so the trigger, the verb and
        // the text are what sets the cases apart.
        const auto handler = EventHandler::make(c.trigger, {step(c.verb, [&c](ActionRule& made) {
                                                    made.confirms = true;
                                                    made.stringValue = c.text;
                                                })});
        // The handler is not attached to the list. The list is passed in for its name, which gives
        // itemsRowSelected and itemsTurned.
        const QStringList lines = handlerFunction(analysis, *list, *handler, *home);
        for (const QString& line : c.expected)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    }
    // The counterpart without confirmation: a single method, with no question and no Confirmed
    // method. No step compiler is passed in, so the step leaves no line and the body is empty.
    const auto plain = EventHandler::make(ActionTrigger::pulledToRefresh, {step(ActionVerb::setText)});
    EXPECT_EQ(
        handlerFunction(analysis, *list, *plain, *home),
        (QStringList{u"/// Items · PulledToRefresh"_qs, u"func itemsPulledToRefresh() async {"_qs, u"}"_qs}));
}

TEST(ScreenFile, OptionsReadFromTheDatabase)
{
    const auto order = screen(u"Order"_qs);
    const auto status = place<KPicker>(order, u"Status"_qs);
    // Both the table and the column have to be named for the options to be read from the database.
    // Their names are turned into Swift properties: Orders becomes orders and Order State becomes
    // orderState.
    status->optionsTable = u"Orders"_qs;
    status->optionsColumn = u"Order State"_qs;
    // The starting index is written to the state unchecked, as the number of options is not known
    // before the app runs. The computed text therefore tests the index: with two values, index 2
    // gives an empty text instead of a crash.
    status->selectedIndex = 2;
    // This picker names a table but no column, so it falls back to its fixed options and gets no
    // computed property in the model.
    const auto half = place<KPicker>(order, u"Half"_qs, QStringList{u"A"_qs});
    half->optionsTable = u"Orders"_qs;
    half->optionsColumn = u""_qs;
    // A step reads the chosen status, which the model then keeps.
    handle(*order, ActionTrigger::opening,
           {step(ActionVerb::showAlert, [&](ActionRule& r) { r.valueRef = ValueRef{.objectID = status->id}; })});
    const auto shop = project(u"Shop"_qs, {order});
    const SwiftGenerator analysis(*shop);
    // The filter drops empty values and keeps a value the first time it is inserted into the set,
    // so Open, an empty value, Open and Paid would give Open and Paid. The options are stored in a
    // local first, so the bounds test and the lookup use the same list.
    EXPECT_EQ(
        databaseOptions(analysis, *order),
        (QStringList{
            u"// MARK: - Options read from the database"_qs,
            u""_qs,
            u"extension AppModel {"_qs,
            u"    /// Status: one entry per value of Orders·Order State, in order of first appearance."_qs,
            u"    var orderStatusOptions: [String] {"_qs,
            u"        var seen = Set<String>()"_qs,
            u"        return database.orders.map(\\.orderState).filter { !$0.isEmpty && seen.insert($0).inserted }"_qs,
            u"    }"_qs,
            u"    var orderStatusText: String {"_qs,
            u"        let options = orderStatusOptions"_qs,
            u"        return options.indices.contains(order.status) ? options[order.status] : \"\""_qs,
            u"    }"_qs,
            u"}"_qs,
        }));
    // The state keeps the chosen index but no options for status, since a struct of values has no
    // access to the database. For half the options are a constant in the state itself.
    const QStringList state = screenState(analysis, *order);
    EXPECT_TRUE(holdsRun(state, {u"    /// Its options come from Orders·Order State; see AppModel below."_qs,
                                 u"    var status = 2"_qs, u"    var half = 0"_qs,
                                 u"    let halfOptions = [\"A\"]"_qs}));
    // The extension goes into the state's file, after the struct and a blank line, which is what
    // the note "see AppModel below" relies on.
    const QString file = screenStateFile(analysis, *order);
    EXPECT_TRUE(file.contains(u"}\n\n// MARK: - Options read from the database\n"_qs));
    // A screen without such pickers gives no lines at all, not even the heading, so its file does
    // not end in an empty extension.
    EXPECT_EQ(databaseOptions(analysis, *screen(u"Bare"_qs)), QStringList());
}

TEST(ScreenFile, ViewFrameFollowsTheDesign)
{
    const auto home = screen(u"Home"_qs);
    const auto tabbed = screen(u"Tabbed"_qs);
    tabbed->showTabBar = true;
    // The spacing is cut to a whole number, not rounded: 12.7 becomes 12.
    home->scrollForm->spacing = 12.7;
    home->navigationBar->showsBackButton = false;
    const auto list = place<KListBox>(home, u"Items"_qs);
    // Filling the height shows in three places that belong together: the form is told to fill, the
    // list's view gets an unlimited height, and its card is drawn with filling instead of a fixed
    // height.
    list->fillsHeight = true;
    // Created with the defaults, this timer is started when the screen appears.
    const auto ticking = place<KTimer>(home, u"Ticking"_qs);
    // The last argument keeps this timer from starting by itself, so it is left out of onAppear.
    // It still has to be stopped on leaving, because a step could have started it in the meantime.
    const auto waiting = place<KTimer>(home, u"Waiting"_qs, 1, KTimer::Face::hidden, false);
    const auto done = std::make_shared<KBarButton>(u"Done"_qs, u"Done"_qs);
    // With the icon emptied the button is drawn by its title, and having no handler it gets the
    // comment for an unwired one.
    done->icon = u""_qs;
    home->navigationBar->rightButtons.append(done);
    const auto shop = project(u"Shop"_qs, {home, tabbed});
    shop->appSettings.animation = ScreenAnimation::fade;
    ProjectVariable own;
    own.name = u"Count"_qs;
    // The variable belongs to this screen by its id, which is why leaving the screen has to clear
    // it.
    own.scope = ProjectVariable::Scope::screen(home->id);
    shop->variables.append(own);
    const SwiftGenerator analysis(*shop);
    // The checks below compare pieces of this one view, so they also cover the order of the
    // modifiers within each piece.
    const QStringList view = screenView(analysis, *home);
    // The body is the form, which stacks each control's view, with the screen's own modifiers after it.
    // A screen pushed from a tab keeps the tab bar, as the preview shows it, whether or not it was
    // designed with one of its own.
    EXPECT_TRUE(holdsRun(view,
                         {
                             u"    var body: some View {"_qs,
                             u"        FormPage(spacing: 12, fillsHeight: true) {"_qs,
                             u"            itemsView"_qs,
                             u"                .frame(maxHeight: .infinity)"_qs,
                             u"            Color.clear.frame(height: 0)"_qs,
                             u"            Color.clear.frame(height: 0)"_qs,
                             u"        }"_qs,
                             u"        .animation(.easeInOut(duration: 0.22), value: model.home)"_qs,
                             u"        .formScreen(\"Home\")"_qs,
                             u"        // No back button on this screen, by request."_qs,
                         }))
        << view.join(u'\n').toStdString();
    // Each timer stops when the screen goes, so that none runs on behind another screen. The
    // variables are cleared by a modifier of their own, apart from the timers, and the properties
    // for the larger controls follow the body.
    EXPECT_TRUE(holdsRun(view,
                         {
                             u"        .navigationBarBackButtonHidden(true)"_qs,
                             u"        .toolbar {"_qs,
                             u"            ToolbarItemGroup(placement: .topBarTrailing) {"_qs,
                             u"                BarButton(title: \"Done\") {"_qs,
                             u"                    // nothing wired up"_qs,
                             u"                }"_qs,
                             u"            }"_qs,
                             u"        }"_qs,
                             u"        .onDisappear { model.variables.clearHome() }"_qs,
                             u"        .onAppear {"_qs,
                             u"            model.home.tickingRunning = true"_qs,
                             u"        }"_qs,
                             u"        .onDisappear {"_qs,
                             u"            model.home.tickingRunning = false"_qs,
                             u"            model.home.waitingRunning = false"_qs,
                             u"        }"_qs,
                             u"    }"_qs,
                             u""_qs,
                             u"    @ViewBuilder private var itemsView: some View {"_qs,
                         }))
        << view.join(u'\n').toStdString();
    // The number is a smallest height for the design to start from, not a limit, as the frame
    // around the list lets it grow.
    EXPECT_TRUE(holdsRun(view, {u"        .listCard(filling: 200)"_qs, u"    }"_qs}));
    // A control drawn by one line stands in the form and has no property of its own.
    EXPECT_FALSE(view.join(u'\n').contains(u"waitingView"_qs));
    EXPECT_FALSE(view.join(u'\n').contains(u"tickingView"_qs));
    EXPECT_FALSE(view.join(u'\n').contains(u".toolbar(.hidden"_qs));
    // The tabbed screen does not clear another screen's variables.
    const QString other = screenView(analysis, *tabbed).join(u'\n');
    // The screen with a tab bar of its own is held to the same rule as the one without: neither
    // hides the bar.
    EXPECT_FALSE(other.contains(u".toolbar(.hidden"_qs));
    EXPECT_FALSE(other.contains(u"clearHome"_qs));
    (void)ticking;
    (void)waiting;
}

TEST(ScreenFile, AppFunctionsGoIntoTheStartScreenFile)
{
    const auto first = screen(u"First"_qs);
    const auto second = screen(u"Second"_qs);
    const auto shop = project(u"Shop"_qs, {first, second});
    handle(*shop->app, ActionTrigger::launched, {step(ActionVerb::setText)});
    handle(*shop->app, ActionTrigger::networkChanged, {step(ActionVerb::setText)});
    // The handler has no steps, so it gets no method: the expected extension ends after
    // NetworkChanged.
    handle(*shop->app, ActionTrigger::putAway, {});
    const SwiftGenerator analysis(*shop);
    const QString mark = u"// MARK: - What the app does"_qs;
    // The app's handlers belong to no screen, so they are written into one screen's file. Putting
    // them into both would declare the methods twice.
    EXPECT_TRUE(screenStateFile(analysis, *first).contains(mark));
    EXPECT_FALSE(screenStateFile(analysis, *second).contains(mark));
    // The steps are compiled for the start screen, hence "on First" in the markers. The network
    // handler gets a Bool parameter, while launched has none.
    EXPECT_EQ(appBehaviour(analysis, markedSteps()),
              (QStringList{
                  mark,
                  u""_qs,
                  u"extension AppModel {"_qs,
                  u"    /// App · Launched"_qs,
                  u"    func appLaunched() async {"_qs,
                  u"        // SetText on First"_qs,
                  u"    }"_qs,
                  u""_qs,
                  u"    /// App · NetworkChanged"_qs,
                  u"    func appNetworkChanged(_ online: Bool) async {"_qs,
                  u"        // SetText on First"_qs,
                  u"    }"_qs,
                  u"}"_qs,
              }));
    // A new generator is built after the change, so that the check does not depend on when the
    // start screen is looked up.
    shop->startScreenID = second->id;
    const SwiftGenerator moved(*shop);
    EXPECT_FALSE(screenStateFile(moved, *first).contains(mark));
    EXPECT_TRUE(screenStateFile(moved, *second).contains(mark));
    // A fresh id belongs to no screen. The app's functions are then left out of both files rather
    // than given to the first screen.
    shop->startScreenID = QUuid::createUuid();
    const SwiftGenerator nowhere(*shop);
    EXPECT_FALSE(screenStateFile(nowhere, *first).contains(mark));
    EXPECT_FALSE(screenStateFile(nowhere, *second).contains(mark));
}

TEST(ScreenFile, ImportsFollowChartsAndExtraction)
{
    // Here Screen stands at the front of the name and is dropped as well: the struct is called
    // OrdersExtraction.
    const auto a = screen(u"ScreenOrders"_qs);
    // The caption becomes the guide's description. The text area has no caption, so its name Notes
    // is used instead.
    place<KTextField>(a, u"Customer"_qs, QString(), u"Customer name"_qs);
    place<KTextArea>(a, u"Notes"_qs);
    const auto go = place<KButton>(a, u"Go"_qs, u"Go"_qs);
    // One extract stands among the steps and one inside a branch, so the screen has both a plain
    // and a nested use.
    handle(*go, ActionTrigger::tapped,
           {step(ActionVerb::extract), step(ActionVerb::branch, [](ActionRule& made) {
                made.thenSteps = {ActionRule::make(ActionVerb::extract)};
            })});
    // A screen of the same project that extracts nothing, to show that the import is decided for
    // each screen.
    const auto b = screen(u"Plain"_qs);
    const auto shop = project(u"Shop"_qs, {a, b});
    const SwiftGenerator analysis(*shop);
    // The flag concerns the whole project, so it is true although one of the two screens makes no
    // use of the model.
    ASSERT_TRUE(analysis.usesIntelligence);
    const QStringList lines = linesOf(screenStateFile(analysis, *a));
    // The struct stands before the state and has one optional property for each field, since a
    // text need not contain a value for all of them.
    EXPECT_TRUE(
        holdsRun(lines, {u"import SwiftUI"_qs, u"import FoundationModels"_qs, u""_qs,
                         u"/// What `Extract` fills on ScreenOrders: the form's own fields, as the"_qs,
                         u"/// shape the model has to fill. Generated from the screen, never written."_qs,
                         u"@Generable"_qs, u"struct OrdersExtraction {"_qs,
                         u"    @Guide(description: \"Customer name\")"_qs, u"    var customer: String?"_qs,
                         u"    @Guide(description: \"Notes\")"_qs, u"    var notes: String?"_qs, u"}"_qs,
                         u""_qs, u"/// What ScreenOrders is showing right now."_qs}));
    EXPECT_FALSE(screenStateFile(analysis, *b).contains(u"FoundationModels"_qs));
    // The view draws the form, not the form type the model fills.
    EXPECT_FALSE(screenFile(analysis, *a).contains(u"FoundationModels"_qs));
}

TEST(ScreenFile, SettingsListImagesAndColours)
{
    // The result is the middle of a Color call, to be written after "red: ". Each pair of digits
    // is divided by 255: 3D is 61 and gives 0.239, 8B is 139 and gives 0.545, FF gives 1.000.
    EXPECT_EQ(colorComponents(u"#3D8BFF"_qs), u"0.239, green: 0.545, blue: 1.000"_qs);
    EXPECT_EQ(colorComponents(u"3D8BFF"_qs), u"0.239, green: 0.545, blue: 1.000"_qs);
    // Text that is not a hex colour gives black, and so does a null string, so the generated call
    // is still valid Swift.
    EXPECT_EQ(colorComponents(u"nothex"_qs), u"0.000, green: 0.000, blue: 0.000"_qs);
    EXPECT_EQ(colorComponents(QString()), u"0.000, green: 0.000, blue: 0.000"_qs);

    const auto home = screen(u"Home"_qs);
    // The last dot starts a file extension here, in capitals too. It is cut off, while the dot
    // before it is part of the name: photo.final.
    const auto logo = place<KImageView>(home, u"Logo"_qs, u"photo.final.JPG"_qs, 80.0, ImageShape::circle);
    // Without a background colour the view gets no background modifier, unlike the star below.
    logo->backgroundColor = QString();
    // The name has dots as well, but crop.circle is no image extension, so nothing is cut and the
    // image is drawn as a system symbol.
    const auto star = place<KImageView>(home, u"Star"_qs, u"person.crop.circle"_qs, 100.0, ImageShape::none);
    const auto settings = place<KSettingsList>(home, u"Prefs"_qs);
    const auto shop = project(u"Shop"_qs, {home});
    AppPreference sync;
    // No title is set, so the row shows the name Auto Sync. The second preference has a title,
    // Text size, which takes the name's place in the row while the property is still called size.
    sync.name = u"Auto Sync"_qs;
    sync.group = u"Sync"_qs;
    // The switch is stored as the text yes or no, so the row needs a binding that translates
    // between that text and a Bool.
    sync.kind = AppPreference::Kind::toggle;
    AppPreference size;
    size.name = u"Size"_qs;
    size.title = u"Text size"_qs;
    size.group = u"Sync"_qs;
    // A choice is stored as the text of the option, not as an index, which is why the rows are
    // tagged with the same text they show.
    size.kind = AppPreference::Kind::choice;
    size.options = {u"Small"_qs, u"Large"_qs};
    // The footnote becomes a second view below the row, within the same property.
    size.footnote = u"Applies at once."_qs;
    shop->preferences = {sync, size};
    const SwiftGenerator analysis(*shop);

    // The circle is centred and cropped to a square of 80, while the star, which has no shape, is
    // placed at the leading edge.
    EXPECT_EQ(controlView(analysis, *logo, *home),
              (QStringList{u"Image(\"photo.final\")"_qs, u"    .resizable().scaledToFill()"_qs,
                           u"    .frame(width: 80, height: 80)"_qs, u"    .clipped()"_qs,
                           u"    .clipShape(Circle())"_qs,
                           u"    .frame(maxWidth: .infinity, alignment: .center)"_qs}));
    // The symbol's size follows from the height: 100 gives a font of 42.
    EXPECT_EQ(
        controlView(analysis, *star, *home),
        (QStringList{u"Image(systemName: \"person.crop.circle\")"_qs, u"    .font(.system(size: 42))"_qs,
                     u"    .foregroundStyle(Color(red: 0.541, green: 0.541, blue: 0.557))"_qs,
                     u"    .frame(maxWidth: .infinity).frame(height: 100)"_qs,
                     u"    .background(Color(red: 0.914, green: 0.914, blue: 0.922))"_qs,
                     u"    .frame(maxWidth: .infinity, alignment: .leading)"_qs}));
    // The list stacks its sections, each drawn by a property of the screen's view.
    EXPECT_EQ(controlView(analysis, *settings, *home),
              (QStringList{u"VStack(spacing: 0) {"_qs, u"    prefsSyncSection"_qs, u"}"_qs}));
    // The section's property has to be declared in the view, as the list refers to it by name.
    EXPECT_TRUE(holdsRun(screenView(analysis, *home), {u"    @ViewBuilder private var prefsSyncSection: some View {"_qs,
                                                       u"        Text(\"SYNC\")"_qs}));
    // Both preferences share the group Sync, so there is one section. Its title is written in
    // capitals, and the rows are named after the list and the preference.
    EXPECT_EQ(
        settingsSections(analysis, *settings),
        (QList<QStringList>{{
            u"Text(\"SYNC\")"_qs,
            u"    .font(.system(size: 12, weight: .medium))"_qs,
            u"    .foregroundStyle(.secondary)"_qs,
            u"    .frame(maxWidth: .infinity, alignment: .leading)"_qs,
            u"    .padding(.horizontal, 12)"_qs,
            u"    .frame(height: 34, alignment: .bottom)"_qs,
            u"VStack(spacing: 0) {"_qs,
            u"    prefsAutoSyncSetting"_qs,
            u"    prefsSizeSetting"_qs,
            u"}"_qs,
            u".background(Color(.secondarySystemGroupedBackground))"_qs,
            u".clipShape(RoundedRectangle(cornerRadius: 10, style: .continuous))"_qs,
        }}));
    // Each row is a property of its own.
    EXPECT_EQ(
        settingsRows(analysis, *settings),
        (QList<QStringList>{
            {
                u"HStack {"_qs,
                u"    Text(\"Auto Sync\").font(.system(size: 17))"_qs,
                u"    Spacer(minLength: 8)"_qs,
                u"    Toggle(\"\", isOn: Binding<Bool>("_qs,
                u"        get: { () -> Bool in Settings.isOn(model.preferences.autoSync) },"_qs,
                u"        set: { (on: Bool) in model.preferences.autoSync = on ? \"yes\" : \"no\" }))"_qs,
                u"        .labelsHidden()"_qs,
                u"}"_qs,
                u".padding(.horizontal, 12).frame(height: 44)"_qs,
            },
            {
                u"HStack {"_qs,
                u"    Text(\"Text size\").font(.system(size: 17))"_qs,
                u"    Spacer(minLength: 8)"_qs,
                u"    Picker(\"\", selection: Binding<String>(get: { () -> String in model.preferences.size }, set: { (text: String) in model.preferences.size = text })) {"_qs,
                u"            Text(\"Small\").tag(\"Small\")"_qs,
                u"            Text(\"Large\").tag(\"Large\")"_qs,
                u"    }"_qs,
                u"    .labelsHidden().pickerStyle(.menu)"_qs,
                u"}"_qs,
                u".padding(.horizontal, 12).frame(height: 44)"_qs,
                u"Text(\"Applies at once.\")"_qs,
                u"    .font(.system(size: 12)).foregroundStyle(.secondary)"_qs,
                u"    .frame(maxWidth: .infinity, alignment: .leading)"_qs,
                u"    .padding(.horizontal, 12)"_qs,
                u"    .frame(height: 18, alignment: .top)"_qs,
            },
        }));
    // Naming groups limits the list to them. No preference belongs to Other, so the list gives no
    // lines at all instead of an empty stack. The generator is the same one as before, so the
    // groups are read when the view is made.
    settings->groups = {u"Other"_qs};
    EXPECT_EQ(controlView(analysis, *settings, *home), QStringList());
}
