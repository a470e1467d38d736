// The statements of the verbs that read and change the app's tables, lists and form state.

#include "GeneratorSupport.h"

#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KChart.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kv;
using namespace kv::generatortest;

namespace {

using Setup = std::function<void(ActionRule&)>;

// An order form over three tables: Orders kept in the app, Stock read from a CSV file it ships,
// Prices loaded from the web.
struct VerbShop
{
    // Members are initialised in the order they are declared, so the screen has to come before the
    // controls placed on it, and the project that takes it comes last. The screen is called
    // OrdersScreen, yet the expected Swift reaches its state as orders, without the ending.
    KScreenPtr form = screen(u"OrdersScreen"_qs);
    std::shared_ptr<KTextField> customer = place<KTextField>(form, u"Customer"_qs);
    std::shared_ptr<KTextField> amount = place<KTextField>(form, u"Amount"_qs);
    // Total and heading form a pair. The constructor gives total a step that writes it, and
    // heading gets none. Steps that store a result can therefore target total, while the same
    // steps aimed at heading must yield no lines.
    std::shared_ptr<KLabel> total = place<KLabel>(form, u"Total"_qs, u""_qs);
    std::shared_ptr<KLabel> heading = place<KLabel>(form, u"Heading"_qs, u"Orders"_qs);
    std::shared_ptr<KListBox> list = place<KListBox>(form, u"Order list"_qs, u"Orders"_qs);
    std::shared_ptr<KListBox> stockList = place<KListBox>(form, u"Stock list"_qs, u"Stock"_qs);
    // This list names no table at all, whereas stray below names one that is not in the schema.
    // The two are different cases: adding a row to loose writes nothing, but adding one to stray
    // still appends a plain list of cells.
    std::shared_ptr<KListBox> loose = place<KListBox>(form, u"Loose"_qs);
    std::shared_ptr<KListBox> stray = place<KListBox>(form, u"Stray"_qs, u"Gone"_qs);
    std::shared_ptr<KChart> chart = place<KChart>(form, u"Sales"_qs, u"Orders"_qs);
    std::shared_ptr<KMap> map = place<KMap>(form, u"Where"_qs, u"Prices"_qs);
    KelvasterProjectPtr app = project(u"Shop"_qs, {form});

    // The order of the tables matters, because this constructor and later tests reach them by
    // index: 0 is Orders, 1 is Stock, 2 is Prices. The order of the columns matters as well, since
    // sorting picks a column by its position and new rows are filled by position.
    VerbShop()
    {
        app->schema.tables = {table(u"Orders"_qs, {u"Customer"_qs, u"Amount"_qs, u"Status"_qs}),
                              table(u"Stock"_qs, {u"Item"_qs, u"Count"_qs}, TableSource::Kind::file),
                              table(u"Prices"_qs, {u"Item"_qs, u"Price"_qs}, TableSource::Kind::web)};
        // Index 1 is the Amount column. Its type is what makes a total over it come out through
        // Calc.decimalText with two places, where results over the Status column go through
        // Calc.text.
        app->schema.tables[0].columns[1].type = ColumnType::amount;
        // The ending is in capitals, and the cases over Stock still expect the calls for a CSV
        // file, such as database.relatedStock and Database.sortedStock.
        app->schema.tables[1].source.fileName = u"stock.CSV"_qs;
        // A step that writes the total makes it a written label.
        handle(*customer, ActionTrigger::tapped,
               {step(ActionVerb::setText, [this](ActionRule& r) { r.targetObjectID = total->id; })});
    }

    // Gives the Swift lines one step of this verb would produce on the order form. An empty list
    // means that the step writes nothing, which is how the tests express a step that cannot be
    // carried out.
    QStringList code(ActionVerb verb, const Setup& setup = {}) const
    {
        // The analysis is built again on each call, so a test may change tables, variables or
        // fields between two calls and the next result reflects the change.
        const SwiftGenerator analysis(*app);
        return swiftgen::stepCode(analysis, *step(verb, setup), *form, {}).lines;
    }
};

// Builds the setup for a step aimed at a control. The id and the table name are copied into the
// returned function, so it keeps no reference to the target. The extra setup runs last and can
// therefore override what was set before it.
Setup on(const KelvasterObject& target, const QString& table = {}, const Setup& more = {})
{
    return [id = target.id, table, more](ActionRule& r) {
        r.targetObjectID = id;
        // With no table given the field stays as the step was made, and the verb has to work from
        // the table the control is bound to. The delete, sort and add row cases rely on that.
        if (!table.isEmpty()) r.targetTable = table;
        if (more) more(r);
    };
}

// Turns a lambda into a Setup. The helper lambdas in the tests return the result, so they have one
// nameable type that can be passed to on() or put straight into a case.
Setup with(const std::function<void(ActionRule&)>& more)
{
    return more;
}

using Case = VerbCase;

// The parameter spells out the list type so that a test can pass a bare braced list of cases. The
// shared check behind it is also used with the Visit fixture and a plain array.
void expectCases(const VerbShop& shop, const QList<Case>& cases)
{
    expectVerbLines(shop, cases);
}

} // namespace

// A list box and a chart keep their rows differently. The list box has an array of its own,
// orderList, while the chart's salesRows is optional and stands for the table's rows while it is
// nil. That is why deleting from the list box removes from orderList, but deleting from the chart
// removes from database.orders.
TEST(DataVerbs, ListsShowNarrowAndLoseRows)
{
    VerbShop s;
    // The inner lambda copies both strings, because the function it becomes runs after these
    // reference parameters have gone out of scope.
    const auto column = [](const QString& name, const QString& value) {
        return with([=](ActionRule& r) {
            r.columnName = name;
            r.stringValue = value;
        });
    };
    // The last member of a case is the full list of lines expected. A web table is assigned twice,
    // once for the rows in hand and again after the awaited load, or the list would keep the old
    // rows. Related rows must equal the text apart from case, while a filter accepts it anywhere
    // in the cell. Both reset the selection, since an index into the old rows could point at a
    // different row. Over a CSV file a database method taking the column's name replaces the
    // inline closure.
    expectCases(
        s,
        {
            {"a list box from the web shows its rows at once and after loading",
             ActionVerb::loadRecords,
             on(*s.list, u"Prices"_qs),
             {u"orders.orderList = database.prices"_qs, u"await database.loadPrices()"_qs,
              u"orders.orderList = database.prices"_qs}},
            {"a chart holds its rows in its own member",
             ActionVerb::loadRecords,
             on(*s.chart, u"Orders"_qs),
             {u"orders.salesRows = database.orders"_qs}},
            {"a map only loads",
             ActionVerb::loadRecords,
             on(*s.map, u"Prices"_qs),
             {u"await database.loadPrices()"_qs}},
            {"a map from a local table", ActionVerb::loadRecords, on(*s.map, u"Orders"_qs), {}},
            {"an unknown table", ActionVerb::loadRecords, on(*s.list, u"Gone"_qs), {}},
            {"related rows of a named column",
             ActionVerb::loadRelated,
             on(*s.list, u"Orders"_qs, column(u"Status"_qs, u"open"_qs)),
             {u"orders.orderList = database.orders.filter {"_qs,
              u"    $0.status.compare(\"open\", options: .caseInsensitive) == .orderedSame"_qs, u"}"_qs,
              u"orders.orderListSelection = nil"_qs}},
            {"related rows match the first column when none is named",
             ActionVerb::loadRelated,
             on(*s.chart, u"Orders"_qs),
             {u"orders.salesRows = database.orders.filter {"_qs,
              u"    $0.customer.compare(\"\", options: .caseInsensitive) == .orderedSame"_qs, u"}"_qs,
              u"orders.salesSelection = nil"_qs}},
            {"related rows of a CSV file",
             ActionVerb::loadRelated,
             on(*s.stockList, u"Stock"_qs, column(u"Item"_qs, u"pen"_qs)),
             {u"orders.stockList = database.relatedStock(\"Item\", \"pen\")"_qs,
              u"orders.stockListSelection = nil"_qs}},
            {"a filter shows every row again for an empty text",
             ActionVerb::filterList,
             on(*s.list, u"Orders"_qs, column(u"Customer"_qs, u"ann"_qs)),
             {u"notice = nil"_qs, u"if \"ann\".isEmpty {"_qs, u"    orders.orderList = database.orders"_qs,
              u"} else {"_qs, u"    orders.orderList = database.orders.filter {"_qs,
              u"        $0.customer.localizedCaseInsensitiveContains(\"ann\")"_qs, u"    }"_qs, u"}"_qs,
              u"orders.orderListSelection = nil"_qs}},
            {"a filter over a CSV file searches it",
             ActionVerb::filterList,
             on(*s.stockList, u"Stock"_qs, column(u"Item"_qs, u"pen"_qs)),
             {u"notice = nil"_qs, u"if \"pen\".isEmpty {"_qs, u"    orders.stockList = database.stock"_qs,
              u"} else {"_qs, u"    orders.stockList = database.searchingStock(\"Item\", \"pen\")"_qs,
              u"}"_qs, u"orders.stockListSelection = nil"_qs}},
            {"a filter without a target",
             ActionVerb::filterList,
             with([](ActionRule& r) { r.targetTable = u"Orders"_qs; }),
             {}},
            {"deleting from a list box removes the shown row",
             ActionVerb::deleteSelectedRow,
             on(*s.list),
             {u"if let index = orders.orderListSelection, orders.orderList.indices.contains(index) {"_qs,
              u"    orders.orderList.remove(at: index)"_qs, u"    orders.orderListSelection = nil"_qs,
              u"}"_qs}},
            {"deleting from a chart removes the table's row",
             ActionVerb::deleteSelectedRow,
             on(*s.chart),
             {u"if let index = orders.salesSelection, (orders.salesRows ?? database.orders).indices.contains(index) {"_qs,
              u"    database.orders.remove(at: index)"_qs, u"    orders.salesSelection = nil"_qs, u"}"_qs}},
            {"deleting from a list without a table", ActionVerb::deleteSelectedRow, on(*s.loose), {}},
        });
}

// The step's number is a column position counted from zero. In Orders, 2.9 is cut to 2 and picks
// Status, and in Stock, 1 picks Count. The Swift member for Count is countField, while the calls
// that sort on disk pass the heading "Count" itself.
TEST(DataVerbs, SortingByAColumnOrByACellPosition)
{
    VerbShop s;
    // The flag is the direction, ascending unless a case says otherwise. It has to appear in both
    // branches of a CSV sort: false gives ascending: false on disk and .orderedDescending in
    // memory.
    const auto column = [](double n, bool up = true) {
        return with([n, up](ActionRule& r) {
            r.numberValue = n;
            r.boolValue = up;
        });
    };
    // A CSV sort goes to disk when two conditions hold: the file has more rows than are in hand,
    // and the list shows exactly the table's rows, compared by id. With 5000 rows in the file and
    // 1000 in hand an unfiltered list is sorted on disk; with 5000 in hand it is sorted in memory.
    // Position 5 lies beyond the three Orders columns, so rows are read as cell lists, with an
    // empty text where a row is too short. NaN names no position and yields nothing.
    expectCases(
        s,
        {
            {"a column of the table, fraction dropped",
             ActionVerb::sortList,
             on(*s.list, {}, column(2.9)),
             {u"orders.orderList = orders.orderList.sorted { $0.status.localizedStandardCompare($1.status) "
              u"== "
              u".orderedAscending }"_qs}},
            {"a column, the other way",
             ActionVerb::sortList,
             on(*s.list, {}, column(2, false)),
             {u"orders.orderList = orders.orderList.sorted { $0.status.localizedStandardCompare($1.status) "
              u"== "
              u".orderedDescending }"_qs}},
            {"a CSV file sorted on disk the other way keeps the rows saved since",
             ActionVerb::sortList,
             on(*s.stockList, {}, column(1, false)),
             {u"if database.stockTotal > database.stock.count && orders.stockList.map(\\.id) == database.stock.map(\\.id) {"_qs,
              u"    notice = \"Sorting all \\(database.stockTotal.formatted()) rows of Stock on disk\u2026\""_qs,
              u"    progress = WorkNote(caption: \"Sorting Stock on disk\")"_qs, u"    Task {"_qs,
              u"        let sorted = await Task.detached { Database.sortedStock(\"Count\", ascending: false) }.value"_qs,
              u"        orders.stockList = database.keptStock(sorted.rows, sortedBy: \"Count\", ascending: false)"_qs,
              u"        database.stockTotal = max(database.stockTotal, sorted.total)"_qs,
              u"        progress = nil"_qs,
              u"        notice = \"Sorted all \\(sorted.total.formatted()) rows by Count \u2014 \""_qs,
              u"               + \"the first \\(sorted.rows.count.formatted()) are in hand.\""_qs, u"    }"_qs,
              u"} else {"_qs,
              u"    orders.stockList = orders.stockList.sorted { $0.countField.localizedStandardCompare($1.countField) == "
              u".orderedDescending }"_qs,
              u"}"_qs}},
            {"a position beyond the table's columns sorts cell lists",
             ActionVerb::sortList,
             on(*s.chart, {}, column(5)),
             {u"orders.salesRows = (orders.salesRows ?? database.orders).sorted {"_qs,
              u"    let a = $0.indices.contains(5) ? $0[5] : \"\""_qs,
              u"    let b = $1.indices.contains(5) ? $1[5] : \"\""_qs,
              u"    return a.localizedStandardCompare(b) == .orderedAscending"_qs, u"}"_qs}},
            // Where the list shows the table and the file holds more rows than are in hand; a list a
            // search or a record narrowed sorts what it shows.
            {"a CSV file is sorted on disk",
             ActionVerb::sortList,
             on(*s.stockList, {}, column(1)),
             {u"if database.stockTotal > database.stock.count && orders.stockList.map(\\.id) == database.stock.map(\\.id) {"_qs,
              u"    notice = \"Sorting all \\(database.stockTotal.formatted()) rows of Stock on disk\u2026\""_qs,
              u"    progress = WorkNote(caption: \"Sorting Stock on disk\")"_qs, u"    Task {"_qs,
              u"        let sorted = await Task.detached { Database.sortedStock(\"Count\", ascending: true) }.value"_qs,
              u"        orders.stockList = database.keptStock(sorted.rows, sortedBy: \"Count\", ascending: true)"_qs,
              u"        database.stockTotal = max(database.stockTotal, sorted.total)"_qs,
              u"        progress = nil"_qs,
              u"        notice = \"Sorted all \\(sorted.total.formatted()) rows by Count \u2014 \""_qs,
              u"               + \"the first \\(sorted.rows.count.formatted()) are in hand.\""_qs, u"    }"_qs,
              u"} else {"_qs,
              u"    orders.stockList = orders.stockList.sorted { $0.countField.localizedStandardCompare($1.countField) == "
              u".orderedAscending }"_qs,
              u"}"_qs}},
            {"a column number that is no number",
             ActionVerb::sortList,
             on(*s.list, {}, column(std::nan(""))),
             {}},
            {"a list without a table", ActionVerb::sortList, on(*s.loose), {}},
        });
    // A name spliced into the notice's text is escaped as its literal would be.
    s.app->schema.tables[1].name = u"Big \"one\" \\("_qs;
    // The list has to follow the renamed table. Left on the old name, it would point at a table
    // the schema no longer has.
    s.stockList->boundTable = s.app->schema.tables[1].name;
    EXPECT_EQ(s.code(ActionVerb::sortList, on(*s.stockList, {}, column(1))).value(2),
              u"    progress = WorkNote(caption: \"Sorting Big \\\"one\\\" \\\\( on disk\")"_qs);
}

// Both verbs read a table and store one text in the target's state, so the target must be
// something that has such state: a text field, or a label that a step writes.
TEST(DataVerbs, LookingUpAndAddingUpWriteIntoTheTarget)
{
    VerbShop s;
    // Builds the setup for adding up; mode and match may be absent. The text Ann is set in every
    // case, but it has an effect only together with a column to match: the total without one runs
    // over all rows, and the count with Customer filters first.
    const auto sum = [](const QString& result, std::optional<QString> mode,
                        std::optional<QString> match = {}) {
        return with([=](ActionRule& r) {
            r.resultColumn = result;
            r.option = mode;
            r.columnName = match;
            r.stringValue = u"Ann"_qs;
        });
    };
    // This is the part both totals share. The expected line for the unknown mode Median is the
    // same as the one for Total, so an unrecognised mode falls back to the sum.
    const QString amounts = u"database.orders.map { Calc.number($0.amount) }"_qs;
    // Each result has an answer for no rows. A look-up with no match gives an empty text, the
    // average returns 0 before it would divide by a count of 0, and the smallest and largest use 0
    // where min() and max() return nil. A look-up with no column to match writes nothing, although
    // its result column is set.
    expectCases(
        s,
        {
            {"a look-up finds the first matching row",
             ActionVerb::lookupValue,
             on(*s.customer, u"Orders"_qs, with([](ActionRule& r) {
                 r.columnName = u"Customer"_qs;
                 r.resultColumn = u"Status"_qs;
                 r.stringValue = u"Ann"_qs;
             })),
             {u"orders.customer = (database.orders.first(where: { $0.customer.compare(\"Ann\", options: "
              u".caseInsensitive) == .orderedSame })?.status ?? \"\")"_qs}},
            {"a look-up without a column to match",
             ActionVerb::lookupValue,
             on(*s.customer, u"Orders"_qs, sum(u"Status"_qs, {})),
             {}},
            {"a total of an amount column keeps its places",
             ActionVerb::addUp,
             on(*s.total, u"Orders"_qs, sum(u"Amount"_qs, u"Total"_qs)),
             {u"orders.total = Calc.decimalText("_qs + amounts + u".reduce(0, +), places: 2)"_qs}},
            {"a mode outside the five adds up",
             ActionVerb::addUp,
             on(*s.total, u"Orders"_qs, sum(u"Amount"_qs, u"Median"_qs)),
             {u"orders.total = Calc.decimalText("_qs + amounts + u".reduce(0, +), places: 2)"_qs}},
            {"counting the matching rows",
             ActionVerb::addUp,
             on(*s.total, u"Orders"_qs, sum(u"Status"_qs, u"How many"_qs, u"Customer"_qs)),
             {u"orders.total = String(database.orders.filter { $0.customer.compare(\"Ann\", options: "
              u".caseInsensitive) == .orderedSame }.count)"_qs}},
            {"an average of a text column",
             ActionVerb::addUp,
             on(*s.customer, u"Orders"_qs, sum(u"Status"_qs, u"Average"_qs)),
             {u"orders.customer = Calc.text({ let n = database.orders.map { Calc.number($0.status) }; "
              u"return n.isEmpty ? 0 : n.reduce(0, +) / Double(n.count) }())"_qs}},
            {"the smallest",
             ActionVerb::addUp,
             on(*s.customer, u"Orders"_qs, sum(u"Status"_qs, u"Smallest"_qs)),
             {u"orders.customer = Calc.text(database.orders.map { Calc.number($0.status) }.min() ?? 0)"_qs}},
            {"the largest",
             ActionVerb::addUp,
             on(*s.customer, u"Orders"_qs, sum(u"Status"_qs, u"Largest"_qs)),
             {u"orders.customer = Calc.text(database.orders.map { Calc.number($0.status) }.max() ?? 0)"_qs}},
            {"into a label no step writes",
             ActionVerb::addUp,
             on(*s.heading, u"Orders"_qs, sum(u"Amount"_qs, u"Total"_qs)),
             {}},
            {"from a table that is gone",
             ActionVerb::addUp,
             on(*s.total, u"Gone"_qs, sum(u"Amount"_qs, {})),
             {}},
        });
}

// The formula is translated into a Swift expression when the code is generated. One that cannot be
// parsed, such as "2 +", therefore produces no line at all.
TEST(DataVerbs, CalculateWritesTheFormulaIntoATextControl)
{
    VerbShop s;
    // The variable is named Rate while the formula says rate, and the column Amount is written
    // amount inside sum(), so these names are matched without regard to case.
    s.app->variables.append(ProjectVariable{QUuid::createUuid(), u"Rate"_qs});
    const auto formula = [](const QString& text) {
        return with([text](ActionRule& r) { r.stringValue = text; });
    };
    // In the first case Amount becomes the form's field, rate the variable, and sum(Order list,
    // amount) a reduce over the rows the list shows. The word nothing matches no name and becomes
    // 0.0, so one unknown name does not stop the step. Whole numbers are written as 2.0 to keep
    // the arithmetic in Double, and each operation gets its own brackets, which preserves the
    // order of the formula.
    expectCases(
        s,
        {
            {"names read fields, variables and list sums",
             ActionVerb::calculate,
             on(*s.total, {}, formula(u"round(Amount * rate, 2) + sum(Order list, amount) - nothing"_qs)),
             {u"orders.total = Calc.text(((Calc.round((Calc.number(orders.amount) * "
              u"Calc.number(variables.rate)), 2.0) + orders.orderList.reduce(0.0) { $0 + "
              u"Calc.number($1.amount) }) - 0.0))"_qs}},
            {"a formula that does not read", ActionVerb::calculate, on(*s.total, {}, formula(u"2 +"_qs)), {}},
            {"into a label no step writes", ActionVerb::calculate, on(*s.heading, {}, formula(u"1"_qs)), {}},
            {"into a list", ActionVerb::calculate, on(*s.list, {}, formula(u"1"_qs)), {}},
        });
}

// These checks call the two name resolvers directly, without a step around them. Neither reports a
// failure: a name or list that cannot be resolved yields 0.0, which keeps the surrounding formula
// valid Swift.
TEST(DataVerbs, FormulaNamesPreferTheFormToAVariable)
{
    VerbShop s;
    // The field's name stays Amount, and just its caption now equals the variable's name. Looking
    // up Rate must then give orders.amount, which shows that captions count as names and that the
    // form is searched first.
    s.amount->caption = u"Rate"_qs;
    // Fee is scoped to this screen by the form's id, so it can be found from here. It is looked up
    // as FEE to cover the difference in case.
    s.app->variables = {ProjectVariable{QUuid::createUuid(), u"Rate"_qs},
                        ProjectVariable{QUuid::createUuid(), u"Fee"_qs, ColumnType::text,
                                        ProjectVariable::Scope::screen(s.form->id)}};
    // The headings line up with the table's columns by position: How much is at index 1, and index
    // 1 of Orders is Amount.
    s.list->columnHeadings = {u"Who"_qs, u"How much"_qs};
    // Built after the caption, variables and headings are set, since this test shares one analysis
    // among its checks instead of getting a new one through code().
    const SwiftGenerator analysis(*s.app);
    EXPECT_EQ(swiftgen::formulaName(analysis, u"Rate"_qs, *s.form), u"Calc.number(orders.amount)"_qs);
    EXPECT_EQ(swiftgen::formulaName(analysis, u"FEE"_qs, *s.form), u"Calc.number(variables.fee)"_qs);
    EXPECT_EQ(swiftgen::formulaName(analysis, u"Gone"_qs, *s.form), u"0.0"_qs);
    const auto sum = [&](const QString& list, const QString& column) {
        return swiftgen::formulaSum(analysis, list, column, *s.form);
    };
    // Asked for in lower case, the heading How much still leads to the member amount in the
    // generated reduce.
    EXPECT_EQ(sum(u"Order list"_qs, u"how much"_qs),
              u"orders.orderList.reduce(0.0) { $0 + Calc.number($1.amount) }"_qs)
        << "a heading stands for the column at its position";
    EXPECT_EQ(sum(u"Order list"_qs, u"Nothing"_qs), u"0.0"_qs);
    EXPECT_EQ(sum(u"Loose"_qs, u"Amount"_qs), u"0.0"_qs) << "a list without a table";
    EXPECT_EQ(sum(u"Sales"_qs, u"Amount"_qs), u"0.0"_qs) << "a chart is no list";
}

// A new row takes its cells from the form's text fields by position, not by name. A value set on
// the step replaces the first cell and shifts nothing: with Bea, the customer field is passed over
// and amount still lands in the second column.
TEST(DataVerbs, AddedRowsTakeTheValueAndTheFormsTextFields)
{
    VerbShop s;
    const auto value = [](const QString& text) {
        return with([text](ActionRule& r) { r.stringValue = text; });
    };
    // Three headings stand over two text fields, and the expected row has two cells: it ends with
    // the last field.
    s.stray->columnHeadings = {u"A"_qs, u"B"_qs, u"C"_qs};
    // Status gets no argument, since no third text field exists. The appended row is looked up
    // among the stored ones, last match first, by giving a copy the new row's id so that only the
    // cells decide equality. If found, the list shows the stored row with its own id; otherwise it
    // shows the new one. The chart's optional rows are filled from the table first, because
    // appending through a nil optional would do nothing.
    const QList<Case> cases{
        {"a list box takes the fields by position",
         ActionVerb::addRow,
         on(*s.list),
         {u"do {"_qs, u"    let row = Order(customer: orders.customer, amount: orders.amount)"_qs,
          u"    orders.orderList.append(database.orders.last(where: { (stored: Order) -> Bool in "
          u"var cells = stored; cells.id = row.id; return cells == row }) ?? row)"_qs,
          u"}"_qs}},
        {"a value fills the first column",
         ActionVerb::addRow,
         on(*s.chart, {}, value(u"Bea"_qs)),
         {u"orders.salesRows = (orders.salesRows ?? database.orders)"_qs,
          u"do {"_qs, u"    let row = Order(customer: \"Bea\", amount: orders.amount)"_qs,
          u"    orders.salesRows?.append(database.orders.last(where: { (stored: Order) -> Bool in "
          u"var cells = stored; cells.id = row.id; return cells == row }) ?? row)"_qs,
          u"}"_qs}},
        {"a list of a table that is gone takes one cell per heading",
         ActionVerb::addRow,
         on(*s.stray),
         {u"orders.stray.append([orders.customer, orders.amount])"_qs}},
        {"a list without a table", ActionVerb::addRow, on(*s.loose), {}},
        {"a target that is gone",
         ActionVerb::addRow,
         with([](ActionRule& r) { r.targetObjectID = QUuid::createUuid(); }),
         {}},
    };
    // This has to run before the text fields are removed below, since the expected lines name
    // them.
    expectCases(s, cases);
    // Takes customer and amount off the form to reach the case with no field to read. The fixture
    // still holds both objects, but they no longer belong to the screen.
    s.form->scrollForm->fields.removeIf(
        [](const KelvasterObjectPtr& field) { return field->kind() == ObjectKind::textField; });
    // With neither a value nor a field, the row starts with fixed words, so it is visible in the
    // list instead of blank.
    EXPECT_EQ(s.code(ActionVerb::addRow, on(*s.stray)),
              QStringList{u"orders.stray.append([\"New row\"])"_qs});
    // The extra brackets around the list are needed because the macro would otherwise split its
    // argument at the commas between the braces.
    EXPECT_EQ(s.code(ActionVerb::addRow, on(*s.list)),
              (QStringList{u"do {"_qs, u"    let row = Order(customer: \"New row\")"_qs,
                           u"    orders.orderList.append(database.orders.last(where: { (stored: Order) -> Bool in "
                           u"var cells = stored; cells.id = row.id; return cells == row }) ?? row)"_qs,
                           u"}"_qs}))
        << "a row of a table starts with the words the preview's row starts with";
}

// A cleared picker shows its first option, as the preview clears it, whatever it was designed with.
TEST(DataVerbs, ClearingTheFormRestoresEachDesignedValue)
{
    VerbShop s;
    // The mode decides the text that is stored: with date and time the cleared value must be
    // "2026-03-04 09:30", not the day alone.
    auto due = place<KDatePicker>(s.form, u"Due"_qs, u"Due"_qs, QDateTime(QDate(2026, 3, 4), QTime(9, 30)),
                                  KDatePicker::Mode::dateAndTime);
    auto colour = place<KPicker>(s.form, u"Colour"_qs, QStringList{u"Red"_qs, u"Blue"_qs});
    // Designed with Blue, at index 1, so that the expected 0 can only come from the rule for
    // pickers and not from the designed value.
    colour->selectedIndex = 1;
    place<KSwitch>(s.form, u"Paid"_qs, u"Paid"_qs, true);
    // No value is given here, so the 50.0 expected below is the one a new slider starts with.
    place<KSlider>(s.form, u"Size"_qs);
    auto photo = place<KImageView>(s.form, u"Photo"_qs, u"shelf.jpg"_qs);
    // The counterpart to the photo: no step changes this picture, so it has no state to put back
    // and the expected lines leave it out.
    place<KImageView>(s.form, u"Logo"_qs, u"logo.png"_qs);
    // This step makes the photo changeable while the app runs. The screen then holds its file name
    // in photoPhoto, and clearing has to restore shelf.jpg.
    handle(*s.customer, ActionTrigger::textChanged,
           {step(ActionVerb::pickPhoto, [&](ActionRule& r) { r.targetObjectID = photo->id; })});
    // The step calls the screen's state's method, which the state's file holds once a step of the
    // screen clears it.
    handle(*s.amount, ActionTrigger::tapped, {step(ActionVerb::clearForm)});
    // The lines follow the order in which the controls were placed. The total label has no line,
    // although a step writes it, and neither do the lists, the chart or the map.
    const QStringList fields{u"        customer = \"\""_qs,
                             u"        amount = \"\""_qs,
                             u"        due = \"2026-03-04 09:30\""_qs,
                             u"        colour = 0"_qs,
                             u"        paid = true"_qs,
                             u"        size = 50.0"_qs,
                             u"        photoPhoto = \"shelf.jpg\""_qs};
    // Builds a fresh analysis on each call, so the second use sees the step added in between.
    const auto clearing = [&s] { return swiftgen::formClearing(SwiftGenerator(*s.app), *s.form); };
    // The step itself is a single call however many fields the form has. The assignments sit in
    // the state's clear(), which is checked separately.
    EXPECT_EQ(s.code(ActionVerb::clearForm), QStringList{u"orders.clear()"_qs});
    EXPECT_TRUE(holdsRun(clearing(), QStringList{u"    mutating func clear() {"_qs} + fields + QStringList{u"    }"_qs}))
        << clearing().join(u'\n').toStdString();
    // A form that a list fills also stops editing its record.
    handle(*s.list, ActionTrigger::tapped, {step(ActionVerb::fillFormFromRow, on(*s.list))});
    // The reset of editingRecord comes after the last field and before the closing brace. Without
    // it, a cleared form would still be tied to the row that filled it.
    EXPECT_TRUE(holdsRun(clearing(), fields + QStringList{u"        editingRecord = nil"_qs, u"    }"_qs}))
        << clearing().join(u'\n').toStdString();
    // Nothing else reads this variable; the picker matters through its place on the form.
    Q_UNUSED(due);
}

// A typed variable takes the canonical form of a text that fits its type. One that does not fit is
// kept as it was typed, and a notice says so, so no input is lost.
TEST(DataVerbs, SettingAVariableKeepsTypedValuesCanonical)
{
    VerbShop s;
    ProjectVariable price{QUuid::createUuid(), u"Unit price"_qs, ColumnType::decimal};
    // The scale has to show up in the generated call as scale: 3.
    price.scale = 3;
    s.app->variables = {ProjectVariable{QUuid::createUuid(), u"Note"_qs}, price};
    // The same text, with a decimal comma, goes to both variables. The text variable must take it
    // unchanged, while the decimal one must first pass it through the conversion.
    const auto named = [](const QString& name) {
        return with([name](ActionRule& r) {
            r.columnName = name;
            r.stringValue = u"1,5"_qs;
        });
    };
    // The decimal case puts the text into a constant first, because it is used in the conversion,
    // in the fallback and in the notice. The name note finds the variable Note, so case does not
    // matter here either. A name that no variable has writes nothing.
    expectCases(
        s,
        {
            {"a text variable", ActionVerb::setVariable, named(u"note"_qs), {u"variables.note = \"1,5\""_qs}},
            {"a decimal variable",
             ActionVerb::setVariable,
             named(u"Unit price"_qs),
             {u"let value = \"1,5\""_qs,
              u"if let fitting = ColumnValue.canonical(value, as: \"decimal\", scale: 3) {"_qs,
              u"    variables.unitPrice = fitting"_qs, u"} else {"_qs, u"    variables.unitPrice = value"_qs,
              u"    notice = \"\u201C\" + value + \"\u201D is not number (decimal) \u2014 Unit price kept it as it is.\""_qs,
              u"}"_qs}},
            {"no such variable", ActionVerb::setVariable, named(u"Gone"_qs), {}},
        });
}

// Comparing addresses checks that the result is the very screen object the project holds and not
// an equal copy.
TEST(DataVerbs, ADocumentShowsTheStepsSourceScreenElseTheGivenOne)
{
    VerbShop s;
    const auto other = screen(u"Other"_qs);
    // The second screen must be in the project before the analysis is built, otherwise its id
    // could not be resolved.
    s.app->screens.append(other);
    const SwiftGenerator analysis(*s.app);
    const auto from = [](std::optional<QUuid> id) {
        return step(ActionVerb::makeDocument, [id](ActionRule& r) { r.sourceObjectID = id; });
    };
    EXPECT_EQ(&swiftgen::documentScreen(analysis, *from(other->id), *s.form), other.get());
    // A source id that belongs to no screen is treated like a missing one: the step falls back to
    // the screen it was given and does not fail.
    EXPECT_EQ(&swiftgen::documentScreen(analysis, *from(QUuid::createUuid()), *s.form), s.form.get());
    EXPECT_EQ(&swiftgen::documentScreen(analysis, *from({}), *s.form), s.form.get());
}
