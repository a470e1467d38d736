/*
 * Checks how a table description becomes a list screen, a detail screen and a screen for a new
 * record. Small tests first pin the naming rules and the control chosen for a column type, then
 * one test follows the wiring between the three screens, and the last covers a table without
 * columns. Handlers refer to objects by id, so steps() turns them into text by looking the ids up
 * in the screens of the same make call; ids differ from one call to the next.
 */
#include "ai/ScreenFactory.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

DatabaseTable screenTable(const QString& name, const QList<std::pair<QString, ColumnType>>& columns)
{
    DatabaseTable t;
    t.name = name;
    for (const auto& [n, type] : columns) {
        DatabaseColumn c;
        c.name = n;
        c.type = type;
        // Amounts get two decimals and the other types none, so a scale of 2 on a control for an
        // unknown column, as expected further down, cannot come from here.
        c.scale = type == ColumnType::amount ? 2 : 0;
        t.columns.append(c);
    }
    return t;
}

// Keeps the order of allObjects(), so comparing these lists checks the order on the screen as well
// as the names.
QStringList names(const KScreen& screen)
{
    QStringList out;
    for (const auto& o : screen.allObjects())
        out.append(o->name);
    return out;
}

// Each step of a handler as "Verb target table", targets named by object.
QStringList steps(const KelvasterObject& object, ActionTrigger trigger, const QList<KScreenPtr>& screens)
{
    QStringList out;
    const auto handler = object.handler(trigger);
    // No handler gives an empty list, which looks the same as a handler without steps; tests that
    // care about the difference look at handlers itself.
    if (!handler) return out;
    // Tells two cases apart: "-" means that the step names no object, "?" that it names one which
    // is on none of the given screens, that is, a broken link.
    const auto nameOf = [&](const std::optional<QUuid>& id) {
        if (!id) return u"-"_qs;
        for (const auto& s : screens)
            if (auto o = s->object(*id)) return o->name;
        return u"?"_qs;
    };
    // The parts are verb, target, table and source. Saving into Orders without a target or source
    // reads "SaveRecord - Orders -".
    for (const auto& step : handler->steps)
        out.append(rawText(step->verb) + u' ' + nameOf(step->targetObjectID) + u' ' +
                   step->targetTable.value_or(u"-"_qs) + u' ' + nameOf(step->sourceObjectID));
    return out;
}

} // namespace

TEST(ScreenFactoryTest, IdentifiersAndSingulars)
{
    // Words are cut at spaces and signs and each gets a capital first letter; if nothing is left,
    // "Item" stands in. The capital of ß is SS, so "ßig" becomes "SSig", while the ß inside
    // "straße" stays.
    const std::vector<std::pair<QString, QString>> identifiers{{u"customer orders"_qs, u"CustomerOrders"_qs},
                                                               {u"e-mail"_qs, u"EMail"_qs},
                                                               {u"2nd line"_qs, u"2ndLine"_qs},
                                                               {u"---"_qs, u"Item"_qs},
                                                               {u"straße"_qs, u"Straße"_qs},
                                                               {u"ßig"_qs, u"SSig"_qs}};
    for (const auto& [text, expected] : identifiers)
        EXPECT_EQ(ScreenFactory::identifier(text), expected) << text.toStdString();
    // The endings are cut with care: "ies" becomes "y" in Companies, but the bare word "ies" only
    // loses its s. Words in "ss" or "us" stay whole, as does a lone "s", and CITIES stays because
    // the endings are matched in small letters.
    const std::vector<std::pair<QString, QString>> singulars{{u"Companies"_qs, u"Company"_qs},
                                                             {u"Orders"_qs, u"Order"_qs},
                                                             {u"Address"_qs, u"Address"_qs},
                                                             {u"Status"_qs, u"Status"_qs},
                                                             {u"Stock"_qs, u"Stock"_qs},
                                                             {u"CITIES"_qs, u"CITIES"_qs},
                                                             {u"ies"_qs, u"Ie"_qs},
                                                             {u"s"_qs, u"S"_qs},
                                                             {u"open tasks"_qs, u"OpenTask"_qs}};
    for (const auto& [text, expected] : singulars)
        EXPECT_EQ(ScreenFactory::singular(text), expected) << text.toStdString();
}

TEST(ScreenFactoryTest, ControlsByColumnType)
{
    const auto t = screenTable(u"Jobs"_qs, {{u"Due"_qs, ColumnType::date},
                                      {u"At"_qs, ColumnType::time},
                                      {u"Logged"_qs, ColumnType::timestamp},
                                      {u"Photo"_qs, ColumnType::image},
                                      {u"Done"_qs, ColumnType::boolean},
                                      {u"Price"_qs, ColumnType::amount}});
    const auto mode = [&](const QString& column) {
        // The cast is not checked at run time, so this helper may be used only for the date and
        // time columns, for which a date picker is made.
        return std::static_pointer_cast<KDatePicker>(ScreenFactory::control(column, t, u"X"_qs, false))->mode;
    };
    EXPECT_EQ(mode(u"Due"_qs), KDatePicker::Mode::date);
    EXPECT_EQ(mode(u"At"_qs), KDatePicker::Mode::time);
    EXPECT_EQ(mode(u"Logged"_qs), KDatePicker::Mode::dateAndTime);
    auto picker = std::static_pointer_cast<KDatePicker>(ScreenFactory::control(u"Due"_qs, t, u"X"_qs, false));
    EXPECT_EQ(picker->name, "DatePickerX");
    EXPECT_EQ(picker->caption, "Due");
    EXPECT_EQ(picker->date, KDatePicker::defaultDate());

    auto image = std::static_pointer_cast<KImageView>(ScreenFactory::control(u"Photo"_qs, t, u"X"_qs, false));
    EXPECT_EQ(image->kind(), ObjectKind::imageView);
    EXPECT_EQ(image->name, "ImageX");
    EXPECT_EQ(image->height, 160);

    auto toggle = ScreenFactory::control(u"Done"_qs, t, u"X"_qs, false);
    EXPECT_EQ(toggle->kind(), ObjectKind::switchControl);
    EXPECT_EQ(static_cast<KSwitch&>(*toggle).caption, "Done");

    // The last argument becomes isRequired; it is true here and false in the other calls.
    auto price = std::static_pointer_cast<KTextField>(ScreenFactory::control(u"Price"_qs, t, u"X"_qs, true));
    EXPECT_EQ(price->name, "TextFieldX");
    EXPECT_EQ(price->placeholder, "Price");
    EXPECT_EQ(price->type, ColumnType::amount);
    EXPECT_TRUE(price->isRequired);
    // The table has no column Note. Such a name still gets a text field, with the type text and a
    // scale of 2.
    auto missing =
        std::static_pointer_cast<KTextField>(ScreenFactory::control(u"Note"_qs, t, u"X"_qs, false));
    EXPECT_EQ(missing->type, ColumnType::text);
    EXPECT_EQ(missing->scale, 2);
}

TEST(ScreenFactoryTest, ThreeScreensWiredTogether)
{
    auto orders = screenTable(u"Orders"_qs, {{u"Customer"_qs, ColumnType::text},
                                       {u"Total"_qs, ColumnType::amount},
                                       {u"Due"_qs, ColumnType::date},
                                       {u"Paid"_qs, ColumnType::boolean}});
    // The source decides whether the list loads when it opens: a web table gets that handler, the
    // local one in the last test does not.
    orders.source.kind = TableSource::Kind::web;
    const auto made = ScreenFactory::make(orders);
    ASSERT_EQ(made.screens.size(), 3);
    EXPECT_EQ(made.list, made.screens[0]);
    // The tuple holds references, so the three names stand for the screens in made itself. The
    // size check above has to come first, because the indexes are not valid otherwise.
    const auto& [list, detail, fresh] = std::tie(made.screens[0], made.screens[1], made.screens[2]);
    EXPECT_EQ(names(*list), (QStringList{"ScreenOrders", "NavigationBarOrders", "BarButtonAddOrder",
                                         "ScrollFormOrders", "ListBoxOrders"}));
    // The first column, Customer, is shown here as a label called Name, not as a control; on the
    // screen for a new record it is a text field like any other text column.
    EXPECT_EQ(names(*detail), (QStringList{"ScreenOrderDetail", "NavigationBarOrderDetail",
                                           "ScrollFormOrderDetail", "LabelOrderName", "TextFieldOrderTotal",
                                           "DatePickerOrderDue", "SwitchOrderPaid"}));
    EXPECT_EQ(names(*fresh), (QStringList{"ScreenNewOrder", "NavigationBarNewOrder", "BarButtonCancelOrder",
                                          "ScrollFormNewOrder", "TextFieldNewOrderCustomer",
                                          "TextFieldNewOrderTotal", "DatePickerNewOrderDue",
                                          "SwitchNewOrderPaid", "SpacerNewOrder", "ButtonSaveOrder"}));
    EXPECT_TRUE(list->showTabBar);
    EXPECT_FALSE(list->tabBar);
    EXPECT_FALSE(detail->showTabBar);
    EXPECT_EQ(list->title, "Orders");
    EXPECT_EQ(detail->title, "Order");
    EXPECT_EQ(fresh->title, "New Order");
    EXPECT_EQ(static_cast<KButton&>(*fresh->scrollForm->fields.last()).caption, "Save Order");
    // Only the first column's field must be filled in; Total, the next one, may stay empty.
    EXPECT_TRUE(static_cast<KTextField&>(*fresh->scrollForm->fields[0]).isRequired);
    EXPECT_FALSE(static_cast<KTextField&>(*fresh->scrollForm->fields[1]).isRequired);
    EXPECT_EQ(static_cast<KLabel&>(*detail->scrollForm->fields[0]).text, "Customer");

    const auto& box = static_cast<KListBox&>(*list->scrollForm->fields.first());
    // Paid, the fourth column, gets no heading in the list. The widths for the three that remain
    // add up to 100.
    EXPECT_EQ(box.columnHeadings, (QStringList{"Customer", "Total", "Due"}));
    EXPECT_EQ(box.columnWidths, (QList<double>{44, 32, 24}));
    EXPECT_EQ(box.boundTable, "Orders");
    EXPECT_TRUE(box.fillsHeight);
    EXPECT_EQ(box.handlers.size(), 2);
    EXPECT_EQ(box.handlers[0]->trigger, ActionTrigger::rowSelected);

    const auto& all = made.screens;
    // The detail form is filled before its screen opens, and the row comes from the list box,
    // named as the step's target, with the detail screen as its source.
    EXPECT_EQ(steps(box, ActionTrigger::rowSelected, all),
              (QStringList{"FillFormFromRow ListBoxOrders - ScreenOrderDetail",
                           "OpenScreen ScreenOrderDetail - -"}));
    EXPECT_EQ(steps(box, ActionTrigger::pulledToRefresh, all),
              QStringList{"LoadRecords ListBoxOrders Orders -"});
    EXPECT_EQ(steps(*list, ActionTrigger::opening, all), QStringList{"LoadRecords ListBoxOrders Orders -"});
    EXPECT_EQ(steps(*list->navigationBar->rightButtons.first(), ActionTrigger::tapped, all),
              QStringList{"PresentModal ScreenNewOrder - -"});
    // The order counts: the list is loaded again after saving, so that it has the new record, and
    // the form is cleared before the window closes. Cancel below does the same clearing and
    // closing without the save.
    EXPECT_EQ(steps(*fresh->scrollForm->fields.last(), ActionTrigger::tapped, all),
              (QStringList{"SaveRecord - Orders -", "LoadRecords ListBoxOrders Orders -", "ClearForm - - -",
                           "DismissModal - - -"}));
    EXPECT_EQ(steps(*fresh->navigationBar->leftButtons.first(), ActionTrigger::tapped, all),
              (QStringList{"ClearForm - - -", "DismissModal - - -"}));
}

TEST(ScreenFactoryTest, ALocalTableWithoutColumns)
{
    // The second argument replaces the table's name in the names of the screens, and is made
    // plural for the list: Memo gives ScreenMemos, although the table is called Notes.
    const auto made = ScreenFactory::make(screenTable(u"Notes"_qs, {}), u"Memo"_qs);
    EXPECT_EQ(made.list->name, "ScreenMemos");
    EXPECT_TRUE(made.list->handlers.isEmpty()) << "a local table is not loaded when the list opens";
    // Without columns there is nothing to show, so the detail screen falls back to one label
    // reading "Name".
    EXPECT_EQ(static_cast<KLabel&>(*made.screens[1]->scrollForm->fields.first()).text, "Name");
    EXPECT_EQ(made.screens[1]->scrollForm->fields.size(), 1);
    EXPECT_TRUE(static_cast<KListBox&>(*made.list->scrollForm->fields.first()).columnWidths.isEmpty());
    // A second call makes new objects with new ids, so two sets of screens made from the same
    // table can be told apart.
    EXPECT_NE(ScreenFactory::make(screenTable(u"Notes"_qs, {})).list->id, made.list->id);
}
