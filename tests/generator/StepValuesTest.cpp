// How steps' values and conditions become Swift expressions.

#include "GeneratorSupport.h"

#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KApp.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/ModuleParameter.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;
using Check = ActionCondition::Test;

namespace {

// A screen Orders with a text field, a switch, a list of orders, a chart, two labels and a time
// picker; a variable Total; a module input Customer.
struct ValuesShop
{
    // Members are initialised in the order they are declared, so the screen has to come before the
    // controls placed on it, and the project, which takes the screen, after them.
    KScreenPtr orders = screen(u"Orders"_qs);
    std::shared_ptr<KTextField> amount = place<KTextField>(orders, u"Amount"_qs);
    std::shared_ptr<KSwitch> urgent = place<KSwitch>(orders, u"Urgent"_qs, u"Urgent"_qs);
    // The last argument ties the list to the table Orders. The list's own name decides the Swift
    // members: "Order list" becomes orderList for its rows and orderListSelection for its chosen
    // row.
    std::shared_ptr<KListBox> list = place<KListBox>(orders, u"Order list"_qs, u"Orders"_qs);
    std::shared_ptr<KChart> chart = place<KChart>(orders, u"Sales"_qs, u"Orders"_qs);
    std::shared_ptr<KLabel> fixed = place<KLabel>(orders, u"Heading"_qs, u"Open orders"_qs);
    std::shared_ptr<KDatePicker> time = place<KDatePicker>(orders, u"Due"_qs, u"Due"_qs, QDateTime(),
                                                           KDatePicker::Mode::time);
    KelvasterProjectPtr shop = project(u"Shop"_qs, {orders});

    // The table gives cell references a column to find, and the variable shares the name Total
    // with one of its columns. The tests of that variable expect variables.total, so a mix-up of
    // the two would show.
    ValuesShop()
    {
        shop->schema.tables.append(table(u"Orders"_qs, {u"Status"_qs, u"Total"_qs}));
        ProjectVariable total;
        total.name = u"Total"_qs;
        shop->variables.append(total);
    }
};

// Returns a loose step that sits in no handler, carrying both a fixed text and, if given, a
// reference. The tests pass "own" as the text, so a result of "own" means the reference was passed
// over, while an empty literal means it was taken and gave nothing.
ActionRule valued(const QString& text, std::optional<ValueRef> ref = std::nullopt)
{
    ActionRule step(ActionVerb::setText);
    step.stringValue = text;
    step.valueRef = std::move(ref);
    return step;
}

} // namespace

// A whole number gains ".0", so that Swift infers a Double and not an Int from the literal: 100
// becomes 100.0.
TEST(StepValues, DoubleLiteralsReadAsSwiftWritesThem)
{
    EXPECT_EQ(swiftgen::doubleLiteral(100), u"100.0"_qs);
    EXPECT_EQ(swiftgen::doubleLiteral(2.5), u"2.5"_qs);
    EXPECT_EQ(swiftgen::doubleLiteral(-3), u"-3.0"_qs);
    EXPECT_EQ(swiftgen::doubleLiteral(1234.5), u"1234.5"_qs);
    EXPECT_EQ(swiftgen::doubleLiteral(0), u"0.0"_qs);
    // The exponent form gets no ".0" added, as Swift already reads 1e+20 as a floating-point
    // literal.
    EXPECT_EQ(swiftgen::doubleLiteral(1e20), u"1e+20"_qs);
}

// What an event gave reads where the handler's method has it: the tapped row in a list's Row Selected,
// the fact an event turned in that event's handler; in any other handler, and outside one, it is the
// empty text, as the preview reads a fact its event did not give.
TEST(StepValues, AnEventsFactIsReadOnlyWhereItsEventGivesIt)
{
    // Row and Dark are each tried under the event that gives them and under one that does not, so
    // the same fact must change its expression with the handler alone.
    const struct
    {
        const char* fact;
        ActionTrigger trigger; // on the list for a row, on the app for the rest
        QString swift;
    } cases[] = {
        {"Row", ActionTrigger::rowSelected, u"String(index)"_qs},
        {"Row", ActionTrigger::tapped, u"\"\""_qs},
        {"Dark", ActionTrigger::appearanceChanged, u"(dark ? \"yes\" : \"no\")"_qs},
        {"Dark", ActionTrigger::networkChanged, u"\"\""_qs},
        {"Online", ActionTrigger::networkChanged, u"(online ? \"yes\" : \"no\")"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fact) + " in " + rawText(c.trigger).toStdString());
        // Each case gets a new shop, so a handler from an earlier case can't supply the event.
        ValuesShop s;
        s.shop->app = std::make_shared<KApp>(u"Shop"_qs);
        // The step is shared: the one nested in the branch below is also the one passed to
        // valueExpression. A copy outside the handler would have no event to read. Nesting it in
        // thenSteps also checks that the event is found from inside a branch, not just for a
        // handler's top steps.
        auto reading = std::make_shared<ActionRule>(valued(u"own"_qs, ValueRef{.eventFact = QString::fromLatin1(c.fact)}));
        handle(c.trigger == ActionTrigger::rowSelected || c.trigger == ActionTrigger::tapped ? static_cast<KelvasterObject&>(*s.list)
                                                                                              : *s.shop->app,
               c.trigger, {step(ActionVerb::branch, [&](ActionRule& r) { r.thenSteps = {reading}; })});
        // The generator is built after the handler is in place. A fact from the wrong event gives
        // the empty literal and not the step's own text "own".
        EXPECT_EQ(swiftgen::valueExpression(SwiftGenerator(*s.shop), *reading, {}), c.swift);
    }
    // A module's argument is read where the call stands: the tapped row where the call's event gave one.
    for (const ActionTrigger trigger : {ActionTrigger::rowSelected, ActionTrigger::tapped}) {
        ValuesShop s;
        const ModuleParameter amount(u"Amount"_qs);
        // The argument is stored under the parameter's name, "Amount", which is how the two are
        // matched; in the result that name turns into the Swift label "amount:". Its fixed text is
        // left null, so the value can come from the reference alone.
        const auto call = step(ActionVerb::callModule, [](ActionRule& r) {
            r.arguments.insert(u"Amount"_qs, ModuleArgument{QString(), ValueRef{.eventFact = u"Row"_qs}});
        });
        handle(*s.list, trigger, {call});
        EXPECT_EQ(swiftgen::moduleArgument(SwiftGenerator(*s.shop), amount, *call, {}),
                  trigger == ActionTrigger::rowSelected ? u"amount: String(index)"_qs : u"amount: \"\""_qs);
    }
    // Outside any handler there is no event at all.
    ValuesShop s;
    // The step is a temporary that belongs to no handler, so Row has no event to come from, even
    // though the list exists.
    EXPECT_EQ(swiftgen::valueExpression(SwiftGenerator(*s.shop), valued(u"own"_qs, ValueRef{.eventFact = u"Row"_qs}), {}),
              u"\"\""_qs);
}

TEST(StepValues, ReferencesTakeTheFirstRuleThatApplies)
{
    ValuesShop s;
    const SwiftGenerator analysis(*s.shop);
    // The second argument lists the inputs in scope where the step stands. An input reference
    // counts only if its name is in that list; otherwise the step's own text is written, as with a
    // preference the project doesn't have. An unknown event fact gives the empty text instead.
    const auto value = [&](ValueRef ref, const QStringList& inputs = {}) {
        return swiftgen::valueExpression(analysis, valued(u"own"_qs, ref), inputs);
    };
    ValueRef input;
    input.parameterName = u"Customer name"_qs;
    EXPECT_EQ(value(input, {u"Customer name"_qs}), u"customerName"_qs);
    EXPECT_EQ(value(input), u"\"own\""_qs) << "not an input of a handler";
    ValueRef preference;
    preference.preferenceName = u"Gone"_qs;
    EXPECT_EQ(value(preference), u"\"own\""_qs);
    ValueRef fact;
    fact.eventFact = u"Nonsense"_qs;
    EXPECT_EQ(value(fact), u"\"\""_qs);
    ValueRef variable;
    variable.variableName = u"Total"_qs;
    EXPECT_EQ(value(variable), u"variables.total"_qs);

    // One reference is reused down to the end of the test and changed a field at a time, so
    // earlier fields stay set: the chart's cell still asks for "status", and the row count still
    // carries "Missing", which it ignores.
    ValueRef property;
    property.objectID = s.list->id;
    property.property = ValueRef::Property::selectedRow;
    // With no row chosen the text is "-1".
    EXPECT_EQ(value(property), u"String(orders.orderListSelection ?? -1)"_qs);
    property.property = ValueRef::Property::cell;
    // The lower-case name still finds the column Status.
    property.column = u"status"_qs;
    // The bounds check covers a selection that outlasts its rows: with 3 rows and a selection of
    // 5, indices.contains(5) is false, the closure returns nil and the text is empty instead of
    // the app trapping on the index.
    EXPECT_EQ(value(property), u"(orders.orderListSelection.flatMap { (at: Int) -> String? in "
                               u"orders.orderList.indices.contains(at) ? orders.orderList[at].status : nil } ?? \"\")"_qs);
    // A chart's cell is looked up in the table itself, where the list's cell came from the list's
    // own rows.
    property.objectID = s.chart->id;
    EXPECT_EQ(value(property), u"(orders.salesSelection.flatMap { (at: Int) -> String? in "
                               u"database.orders.indices.contains(at) ? database.orders[at].status : nil } ?? \"\")"_qs);
    property.column = u"Missing"_qs;
    EXPECT_EQ(value(property), u"\"\""_qs);
    // When salesRows is set it is counted in place of the table: 2 rows there and 5 in the table
    // give "2". When it is nil, the table's count is used.
    property.property = ValueRef::Property::rowCount;
    EXPECT_EQ(value(property), u"String((orders.salesRows ?? database.orders).count)"_qs) << "the rows it shows";
    property.objectID = s.amount->id;
    EXPECT_EQ(value(property), u"\"\""_qs) << "a control without rows has no count, not its text's length";
    property.objectID = s.fixed->id;
    property.property = ValueRef::Property::text;
    EXPECT_EQ(value(property), u"\"Open orders\""_qs) << "a label no step writes keeps its text";
    // The time picker's state is already text and is read as it is, while the switch below holds a
    // Bool and needs String(...) around it.
    property.objectID = s.time->id;
    EXPECT_EQ(value(property), u"orders.due"_qs);
    property.objectID = s.urgent->id;
    EXPECT_EQ(value(property), u"String(orders.urgent)"_qs);
}

TEST(StepValues, TemplatesSpliceTheValueAtEveryMarker)
{
    ValuesShop s;
    const SwiftGenerator analysis(*s.shop);
    // No property is named, so the field's text is what gets read.
    ValueRef field;
    field.objectID = s.amount->id;
    EXPECT_EQ(swiftgen::valueText(analysis, valued(u"Hello {}!"_qs, field), {}),
              u"\"Hello \" + orders.amount + \"!\""_qs);
    EXPECT_EQ(swiftgen::valueText(analysis, valued(u"a{}b{}c"_qs, field), {}),
              u"\"a\" + orders.amount + \"b\" + orders.amount + \"c\""_qs);
    // A template that is only the marker leaves no empty literals around the value.
    EXPECT_EQ(swiftgen::valueText(analysis, valued(u"{}"_qs, field), {}), u"orders.amount"_qs);
    // Without a reference there is nothing to splice, so the braces stay in the text as typed.
    EXPECT_EQ(swiftgen::valueText(analysis, valued(u"{} stays"_qs), {}), u"\"{} stays\""_qs);
    // Without a reference the number is the last argument, 1, and the step's text "5" is not
    // parsed. With one, the field's text is turned into a number when the app runs.
    EXPECT_EQ(swiftgen::valueNumber(analysis, valued(u"5"_qs), {}, 1), u"1.0"_qs);
    EXPECT_EQ(swiftgen::valueNumber(analysis, valued(u"{}"_qs, field), {}, 1), u"Calc.number(orders.amount)"_qs);
}

TEST(StepConditions, EachSubjectWritesItsOwnTest)
{
    ValuesShop s;
    const SwiftGenerator analysis(*s.shop);
    // A column makes the test look at a cell of the subject's chosen row, and a variable name
    // makes it look at that variable. A result of nullopt means no Swift condition can be written
    // for the combination.
    const auto condition = [&](std::optional<QUuid> subject, Check test, const QString& value,
                               std::optional<QString> column = {}, std::optional<QString> variable = {}) {
        return swiftgen::conditionExpression(analysis, ActionCondition(subject, test, value, column, variable));
    };
    const QString total = u"variables.total"_qs;
    const QString cell = u"(orders.orderListSelection.flatMap { (at: Int) -> String? in "
                         u"orders.orderList.indices.contains(at) ? orders.orderList[at].status : nil } ?? \"\")"_qs;
    // A variable compares "1.234,5" as 1234.5, reading the dot as grouping and the comma as the
    // decimal sign, while a text field compares the same text as 0.0 and "12" as 12.0. An unknown
    // name gives way to the subject: Gone with a field tests the field, Gone alone gives nullopt,
    // and the column Nope leaves the list's row count to be compared.
    const QList<std::pair<std::optional<QString>, std::optional<QString>>> cases{
        {condition({}, Check::isGreater, u"1.234,5"_qs, {}, u"Total"_qs), u"Calc.number(variables.total) > 1234.5"_qs},
        {condition({}, Check::notEquals, u"a"_qs, {}, u"Total"_qs),
         total + u".compare(\"a\", options: .caseInsensitive) != .orderedSame"_qs},
        {condition({}, Check::isOn, {}, {}, u"Total"_qs),
         u"[\"yes\", \"y\", \"true\", \"1\", \"on\", \"ja\", \"wahr\", \"x\", \"✓\"].contains(variables.total.trimmingCharacters(in: .whitespaces).lowercased())"_qs},
        {condition({}, Check::hasSelection, {}, {}, u"Total"_qs), u"false"_qs},
        {condition(s.amount->id, Check::isEmpty, {}, {}, u"Gone"_qs), u"orders.amount.isEmpty"_qs},
        {condition({}, Check::isEmpty, {}, {}, u"Gone"_qs), std::nullopt},
        {condition(s.amount->id, Check::notEquals, u"x"_qs),
         u"!(orders.amount.compare(\"x\", options: .caseInsensitive) == .orderedSame)"_qs},
        {condition(s.amount->id, Check::isOn, {}), std::nullopt},
        {condition(s.amount->id, Check::isGreater, u"1.234,5"_qs), u"(Double(orders.amount) ?? 0) > 0.0"_qs},
        {condition(s.amount->id, Check::isLess, u"12"_qs), u"(Double(orders.amount) ?? 0) < 12.0"_qs},
        {condition(s.amount->id, Check::contains, u"\"q\""_qs),
         u"orders.amount.range(of: \"\\\"q\\\"\", options: .caseInsensitive) != nil"_qs},
        {condition(s.urgent->id, Check::isOff, {}), u"!orders.urgent"_qs},
        {condition(s.list->id, Check::hasNoSelection, {}), u"orders.orderListSelection == nil"_qs},
        {condition(s.chart->id, Check::hasSelection, {}), std::nullopt},
        {condition(s.list->id, Check::isOn, {}, u"Status"_qs),
         u"[\"yes\", \"y\", \"true\", \"1\", \"on\", \"ja\", \"wahr\", \"x\", \"✓\"].contains("_qs + cell + u".trimmingCharacters(in: .whitespaces).lowercased())"_qs},
        {condition(s.list->id, Check::notEquals, u"open"_qs, u"Status"_qs),
         cell + u".compare(\"open\", options: .caseInsensitive) != .orderedSame"_qs},
        {condition(s.list->id, Check::isGreater, u"2.5"_qs, u"Status"_qs), u"(Double("_qs + cell + u") ?? 0) > 2.5"_qs},
        {condition(s.list->id, Check::hasSelection, {}, u"Status"_qs), u"orders.orderListSelection != nil"_qs},
        {condition(s.list->id, Check::isGreater, u"3"_qs, u"Nope"_qs), u"Double(orders.orderList.count) > 3.0"_qs},
    };
    // Both sides are optionals, so an expected nullopt matches only a missing condition, not an
    // empty string. The index in the message is the only pointer to the failing row.
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases.at(i).first, cases.at(i).second) << "case " << i;
}
