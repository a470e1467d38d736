/*
 * Checks two decisions about documents made from records: which rows a step covers, read from its
 * option text, and whether a screen shows a given table. A screen shows a table when a list is
 * bound to it or when at least two form fields have captions that match its columns. The match
 * count and the final answer are checked side by side, since a bound list needs no matching field.
 */
#include "core/models/papers/PaperScope.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTextField.h"
#include "support/ProjectFixtures.h"

#include <gtest/gtest.h>

using namespace kv;
using kv::test::table;

namespace {

// Fields are appended in the order given, to a screen that otherwise holds only what KScreen::make
// creates.
KScreenPtr formWith(const QList<KelvasterObjectPtr>& fields)
{
    auto screen = KScreen::make(u"Form"_qs, u"Form"_qs);
    for (const auto& field : fields)
        screen->scrollForm->append(field);
    return screen;
}

} // namespace

TEST(PaperScope, OfStep)
{
    struct Case
    {
        std::optional<QString> option;
        PaperScope scope;
    };
    // The single record is the fallback for a missing, empty or unknown option. The text must
    // match exactly: a trailing blank after "Every row in the table" already drops the step back
    // to one record. Two different list wordings both mean the shown rows.
    const Case cases[] = {
        {std::nullopt, PaperScope::record},
        {"The selected row", PaperScope::record},
        {"The record on this screen", PaperScope::record},
        {"the record on this screen", PaperScope::record},
        {"Something else", PaperScope::record},
        {"", PaperScope::record},
        {"The rows the list shows", PaperScope::shown},
        {"The rows the list has found", PaperScope::shown},
        {"Every row in the table", PaperScope::wholeTable},
        {"Every row in the table ", PaperScope::record},
    };
    for (const auto& c : cases) {
        ActionRule step(ActionVerb::makeDocument);
        step.option = c.option;
        EXPECT_EQ(paperScopeOfStep(step), c.scope) << c.option.value_or("(none)").toStdString();
    }
}

TEST(PaperScope, ScreensThatShowATable)
{
    // The last column of Orders has an empty name on purpose, so that fields with empty captions
    // have something they could wrongly match.
    const QList<DatabaseTable> tables{table("Orders", {"Customer", "City", "Paid", "Due", "Status", ""}),
                                      table("Customers", {"Name"})};
    // The caption is the third argument. The name is the same for each field, so a match can only
    // come from the caption.
    const auto field = [](const QString& caption) {
        return std::make_shared<KTextField>(u"F"_qs, QString(), caption);
    };
    struct Case
    {
        const char* label;
        KScreenPtr screen;
        QString tableName;
        // This counts fields, not distinct columns, so two fields captioned "City" give 2.
        int matching;
        bool shows;
    };
    // Case is treated in two ways: a list bound to "Orders" is found under "orders", and captions
    // ignore case, but the table's columns are looked up by exact name, so "orders" matches no
    // field. Labels and buttons do not count even with a column's text, and an empty table name is
    // not shown even by a list bound to an empty name.
    const Case cases[] = {
        {"bound list, other case", formWith({std::make_shared<KListBox>("List", u"Orders"_qs)}), "orders", 0,
         true},
        {"unbound list", formWith({std::make_shared<KListBox>("List")}), "Orders", 0, false},
        {"one captioned field", formWith({field("Customer")}), "Orders", 1, false},
        {"field and switch", formWith({field("Customer"), std::make_shared<KSwitch>("S", "paid")}), "Orders",
         2, true},
        {"table looked up with case", formWith({field("Customer"), field("City")}), "orders", 0, false},
        {"caption case ignored",
         formWith({field("CITY"), std::make_shared<KTextArea>("A", QString(), "customer")}), "Orders", 2,
         true},
        {"same caption twice", formWith({field("City"), field("City")}), "Orders", 2, true},
        {"empty captions never count", formWith({field(""), field("")}), "Orders", 0, false},
        {"date picker and picker",
         formWith({std::make_shared<KDatePicker>("D", "due"),
                   std::make_shared<KPicker>("P", QStringList(), "Status")}),
         "Orders", 2, true},
        {"labels and buttons pass",
         formWith(
             {std::make_shared<KLabel>("Customer", "Customer"), std::make_shared<KButton>("City", "City")}),
         "Orders", 0, false},
        {"empty table name", formWith({std::make_shared<KListBox>("List", u""_qs)}), "", 0, false},
        {"unknown table", formWith({field("Name"), field("Name")}), "Suppliers", 0, false},
    };
    for (const auto& c : cases) {
        // Both checks share the label, so a failure of either one names its case.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(formFieldsMatchingTable(c.tableName, tables, *c.screen), c.matching);
        EXPECT_EQ(screenShowsTable(c.tableName, tables, *c.screen), c.shows);
    }
}
