// The headings of an exported list: a tap on one sorts the list by the column under it, as the
// preview sorts it on a header tap, and then runs the list's Header Tapped handler with the
// heading's position; a list that does not sort by its headings only runs the handler.

#include "GeneratorSupport.h"

#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KListBox.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;
using namespace kv::swiftgen;

namespace {

// A shop whose orders list shows the headings Total, Customer and Extra over a table of
// Customer, Total (an amount) and Status.
struct Orders
{
    KScreenPtr home = screen(u"Orders"_qs);
    std::shared_ptr<KListBox> list = place<KListBox>(home, u"Order List"_qs, u"Orders"_qs);
    KelvasterProjectPtr shop = project(u"Shop"_qs, {home});

    Orders()
    {
        DatabaseTable orders = table(u"Orders"_qs, {u"Customer"_qs, u"Total"_qs, u"Status"_qs});
        orders.columns[1].type = ColumnType::amount;
        orders.sampleRows = {{u"Ann"_qs, u"12,50"_qs, u"open"_qs}, {u"Bo"_qs, u"3"_qs, u"paid"_qs}};
        shop->schema.tables = {orders};
        list->columnHeadings = {u"Total"_qs, u"Customer"_qs, u"Extra"_qs};
    }
};

QStringList headingLines(const SwiftGenerator& analysis, const KListBox& list, const KScreen& screen)
{
    const QStringList view = listBoxView(analysis, list, screen);
    const qsizetype at = view.indexOf(u"    RowsList(rows: model.orders.orderList, row: orderListRow)"_qs);
    return view.mid(1, at - 1);
}

} // namespace

TEST(ListHeadings, ATapOnAHeadingSortsByItsColumnAndThenRunsTheHandler)
{
    const QString head = u"    ListHeadings(titles: [\"Total\", \"Customer\", \"Extra\"], columns: [1, 0, 2], order: "_qs;
    struct Case
    {
        const char* name;
        bool sorts;
        bool handled;
        QStringList lines;
    };
    const Case cases[] = {
        {"sorts and runs the handler", true, true,
         {head + u"model.orders.orderListOrder) { (position: Int) in"_qs,
          u"        model.orders.orderListSort(heading: position)"_qs,
          u"        Task { @MainActor in await model.orderListHeaderTapped(position) }"_qs, u"    }"_qs}},
        {"sorts", true, false,
         {head + u"model.orders.orderListOrder) { (position: Int) in model.orders.orderListSort(heading: position) }"_qs}},
        {"runs the handler", false, true,
         {head + u"nil) { (position: Int) in"_qs,
          u"        Task { @MainActor in await model.orderListHeaderTapped(position) }"_qs, u"    }"_qs}},
        {"shows the headings", false, false, {head + u"nil, tapped: nil)"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Orders o;
        o.list->sortsOnHeaderTap = c.sorts;
        if (c.handled) handle(*o.list, ActionTrigger::headerTapped, {step(ActionVerb::showAlert)});
        const SwiftGenerator analysis(*o.shop);
        EXPECT_EQ(headingLines(analysis, *o.list, *o.home), c.lines);
        const QStringList state = screenState(analysis, *o.home);
        EXPECT_EQ(state.contains(u"    var orderListOrder: ListOrder?"_qs), c.sorts) << state.join(u'\n').toStdString();
    }
}

// Each heading reaches the cell of its own column, and only a column of numbers is read as numbers;
// a heading that names no column stands for the column at its own position.
TEST(ListHeadings, EachHeadingSortsByTheCellOfItsColumnAndTheExportTypeChecks)
{
    Orders o;
    handle(*o.list, ActionTrigger::headerTapped, {step(ActionVerb::showAlert)});
    const SwiftGenerator analysis(*o.shop);
    EXPECT_TRUE(holdsRun(
        screenState(analysis, *o.home),
        {
            u"    /// The column orderList is sorted by, once a heading was tapped."_qs,
            u"    var orderListOrder: ListOrder?"_qs,
            u"    /// A tap on a heading sorts by its column; a second tap on it, the other way."_qs,
            u"    mutating func orderListSort(heading position: Int) {"_qs,
            u"        ListOrder.sort(&orderList, order: &orderListOrder, heading: position, columns: [1, 0, 2])"_qs,
            u"    }"_qs,
        }))
        << screenState(analysis, *o.home).join(u'\n').toStdString();
    // The table's rows give each column's cell, and read only the column of numbers as numbers.
    EXPECT_TRUE(holdsRun(listSortingFile(analysis).split(u'\n'),
                         {
                             u"extension Order: ListSorted {"_qs,
                             u"    func listCell(_ column: Int) -> String {"_qs,
                             u"        switch column {"_qs,
                             u"        case 0: return customer"_qs,
                             u"        case 1: return total"_qs,
                             u"        case 2: return status"_qs,
                             u"        default: return \"\""_qs,
                             u"        }"_qs,
                             u"    }"_qs,
                             u""_qs,
                             u"    static func listNumber(_ column: Int) -> ((String) -> Double?)? {"_qs,
                             u"        [1].contains(column) ? ColumnValue.number : nil"_qs,
                             u"    }"_qs,
                             u"}"_qs,
                         }))
        << listSortingFile(analysis).toStdString();

    // A list of its own rows, without a table: the cell at the heading's position.
    const auto loose = place<KListBox>(o.home, u"Loose"_qs);
    loose->columnHeadings = {u"A"_qs, u"B"_qs};
    const SwiftGenerator again(*o.shop);
    EXPECT_TRUE(holdsRun(screenState(again, *o.home),
                         {u"        let cells: [([String]) -> String] = [{ ListOrder.cell($0, 0) }, { ListOrder.cell($0, 1) }]"_qs,
                          u"        let numbers: [((String) -> Double?)?] = [nil, nil]"_qs,
                          u"        ListOrder.sort(&loose, order: &looseOrder, heading: position, columns: [0, 1], cells: cells, numbers: numbers)"_qs}));
    EXPECT_EQ(exportFaultsOf(*o.shop), QStringList());
}
