/*
 * Checks the Vidozo example builder in two ways. One group of tests reads the finished project,
 * built once and shared through example(), and compares its screens, handlers, papers and areas
 * with literal names and step texts. The other group sets up a small project, screen or
 * GeneratedScreens map by hand and passes it to a single builder function such as addListTotal,
 * addLoadSteps or addLetterLink, which reaches cases the finished example does not contain.
 * Handlers are mostly compared as the lines test::steps returns, so the expectations hold names
 * rather than ids. Only the hand-made objects may be changed by a test.
 */
#include "samples/VidozoExampleBuilder.h"

#include "ai/ScreenFactory.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KTextField.h"
#include "samples/SampleScreenFrame.h"
#include "samples/VidozoExample.h"

#include "VidozoBuilderSupport.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::VidozoExample;
using test::fieldNames;
using test::nameOf;
using test::steps;

namespace {

// The const of this reference stops at the pointers the project holds, so it does not keep a test
// from altering a screen or field reached through them. Such a change would show up in the tests
// that run afterwards.
const KelvasterProject& example()
{
    return test::vidozoExample();
}

KScreenPtr screen(const KelvasterProject& project, const QString& name)
{
    return test::screenNamed(project, name);
}

// Twenty tables with three screens each account for positions 4 to 63 of the project's screens.
// The order counts as much as the names. ForeignRates, which the expense form looks up, is not
// part of this run.
const QStringList generationOrder{
    u"Customers"_qs,    u"Quotes"_qs,       u"Orders"_qs,    u"DeliveryNotes"_qs, u"DeliveryItems"_qs,
    u"Invoices"_qs,     u"InvoiceItems"_qs, u"Tickets"_qs,   u"TicketEntries"_qs, u"ExpenseClaims"_qs,
    u"ExpenseLines"_qs, u"Receipts"_qs,     u"Employees"_qs, u"Payslips"_qs,      u"Stampings"_qs,
    u"WorkDays"_qs,     u"Projects"_qs,     u"Jobs"_qs,      u"TimeEntries"_qs,   u"ReceiptScans"_qs};

} // namespace

TEST(VidozoBuilder, IdentityHomeScreenAndGeneratedScreensInOrder)
{
    const auto& project = example();
    EXPECT_EQ(project.name, u"Vidozo"_qs);
    // Only the ending is fixed, so the leading part of the identifier can change without touching
    // this test.
    EXPECT_TRUE(project.bundleIdentifier.endsWith(u".vidozo"_qs));
    EXPECT_EQ(project.appSettings.version, u"1.0"_qs);
    // Compares the names and order of the tables, not their columns.
    EXPECT_EQ(project.schema.tableNames(), DatabaseSchema{tables(true)}.tableNames());

    // Has to stop the test here, because first() on an empty list is undefined and an EXPECT would
    // carry on into it.
    ASSERT_FALSE(project.screens.isEmpty());
    const auto home = project.screens.first();
    EXPECT_EQ(home->name, u"ScreenHome"_qs);
    EXPECT_EQ(project.startScreenID, home->id);
    EXPECT_EQ(home->title, u"Vidozo"_qs);
    EXPECT_EQ(home->navigationBar->name, u"NavigationBarHome"_qs);
    EXPECT_EQ(home->navigationBar->title, u"Vidozo"_qs);
    EXPECT_EQ(home->scrollForm->name, u"ScrollFormHome"_qs);
    EXPECT_TRUE(home->folder.isEmpty());
    // An ASSERT again, since the next statement takes the first field without looking whether
    // there is one.
    ASSERT_EQ(fieldNames(*home), QStringList{u"AreasVidozo"_qs});
    const auto grid = std::dynamic_pointer_cast<KAreaGrid>(home->scrollForm->fields.first());
    ASSERT_TRUE(grid);
    // The grid lists no areas of its own, although the project has ten of them.
    EXPECT_TRUE(grid->areaIDs.isEmpty());
    EXPECT_EQ(grid->columns, 2);
    EXPECT_TRUE(grid->showsSubtitle);

    // After the home screen and the overview and rate screens: three screens per table, list,
    // detail and new record, in table order.
    QStringList expected;
    for (const auto& table : generationOrder) {
        // The detail and new screens use the singular: TimeEntries gives ScreenTimeEntries,
        // ScreenTimeEntryDetail and ScreenNewTimeEntry.
        const QString s = ScreenFactory::singular(table);
        expected += {u"Screen"_qs + table, u"Screen"_qs + s + u"Detail"_qs, u"ScreenNew"_qs + s};
    }
    QStringList generated;
    // Four screens come first, then 20 * 3 = 60 generated ones, hence the end at 64. The size
    // check keeps a project with too few screens from being read past its end; the shorter list
    // then fails the comparison below.
    for (qsizetype i = 4; i < 64 && i < project.screens.size(); ++i)
        generated.append(project.screens[i]->name);
    EXPECT_EQ(generated, expected);
    // Checks the expectation itself: TicketEntries is the ninth table, index 8, so its list screen
    // sits at 8 * 3 = 24.
    EXPECT_EQ(expected[24], u"ScreenTicketEntries"_qs);
    for (const auto& s : project.screens)
        EXPECT_FALSE(s->showTabBar) << s->name.toStdString();
}

TEST(VidozoBuilder, TitlesAndSearchFields)
{
    const auto& project = example();
    // These titles differ from what the screen names suggest. A screen keeps the name made from
    // its table, which other code looks it up by, while the title shown to the user is worded
    // separately: ScreenEmployees reads People.
    const QList<std::pair<QString, QString>> titles{
        {u"ScreenEmployees"_qs, u"People"_qs},           {u"ScreenEmployeeDetail"_qs, u"Person"_qs},
        {u"ScreenNewEmployee"_qs, u"New Person"_qs},     {u"ScreenTimeEntries"_qs, u"Hours"_qs},
        {u"ScreenTimeEntryDetail"_qs, u"Hour Entry"_qs}, {u"ScreenNewTimeEntry"_qs, u"New Hour Entry"_qs},
        {u"ScreenNewReceiptScan"_qs, u"New Reading"_qs}, {u"ScreenDeliveryItems"_qs, u"Delivered Items"_qs},
    };
    for (const auto& [name, title] : titles) {
        const auto s = screen(project, name);
        ASSERT_TRUE(s) << name.toStdString();
        EXPECT_EQ(s->title, title);
        // The title is stored twice, on the screen and on its navigation bar, and both have to
        // carry the new wording.
        EXPECT_EQ(s->navigationBar->title, title);
    }

    // Table, search field, placeholder and searched column. The column differs from table to
    // table, and the placeholder repeats it in lower case.
    const QList<std::tuple<QString, QString, QString, QString>> searches{
        {u"Customers"_qs, u"TextFieldSearchCustomer"_qs, u"Search by name"_qs, u"Name"_qs},
        {u"TicketEntries"_qs, u"TextFieldSearchTicketEntry"_qs, u"Search by note"_qs, u"Note"_qs},
        {u"ExpenseClaims"_qs, u"TextFieldSearchExpenseClaim"_qs, u"Search by purpose"_qs, u"Purpose"_qs},
        {u"ReceiptScans"_qs, u"TextFieldSearchReceiptScan"_qs, u"Search by value"_qs, u"Value"_qs},
    };
    for (const auto& [table, field, placeholder, column] : searches) {
        const auto list = screen(project, u"Screen"_qs + table);
        ASSERT_TRUE(list);
        // Guards the index access below; a list screen has at least the search field and the list
        // box.
        ASSERT_GE(list->scrollForm->fields.size(), 2);
        const auto search = std::dynamic_pointer_cast<KTextField>(list->scrollForm->fields[0]);
        ASSERT_TRUE(search) << field.toStdString();
        EXPECT_EQ(search->name, field);
        EXPECT_EQ(search->placeholder, placeholder);
        EXPECT_TRUE(search->isSearch);
        // With no caption, the placeholder is the only text that tells the user what is searched.
        EXPECT_TRUE(search->caption.isEmpty());
        // For customers the line reads "FilterList ListBoxCustomers Customers '' Name -
        // ref=TextFieldSearchCustomer.Text": each change of the text filters the list box by that
        // column, with the value taken from the search field itself.
        EXPECT_EQ(steps(project, *search, ActionTrigger::textChanged),
                  QStringList{u"FilterList ListBox"_qs + table + u" "_qs + table + u" '' "_qs + column +
                              u" - ref="_qs + field + u".Text"_qs});
    }
    // The whole field list is compared, so a further control on the customer list would fail here.
    EXPECT_EQ(fieldNames(*screen(project, u"ScreenCustomers"_qs)),
              (QStringList{u"TextFieldSearchCustomer"_qs, u"ListBoxCustomers"_qs}));
}

TEST(VidozoBuilder, PapersAndTheLetterChips)
{
    const auto& project = example();
    QStringList names;
    for (const auto& paper : project.papers) {
        // Name, table and look are joined into one string, so a single comparison covers the order
        // of the papers as well. Two papers use the Invoices table and only the letter has the
        // classic look.
        names.append(paper->name + u'/' + paper->tableName + u'/' + rawText(paper->look));
        EXPECT_EQ(paper->accent, u"3D8BFF"_qs);
        EXPECT_EQ(paper->head.name, u"Your company"_qs);
        EXPECT_EQ(paper->foot.columns.size(), 3);
    }
    EXPECT_EQ(names, (QStringList{u"Invoice/Invoices/modern"_qs, u"Delivery Note/DeliveryNotes/modern"_qs,
                                  u"Open Invoices/Invoices/modern"_qs, u"Letter/Customers/classic"_qs}));
    // The comparison above lets the test go on after a mismatch, so the size is asserted before
    // papers are taken by index.
    ASSERT_EQ(project.papers.size(), 4);
    // The invoice finds its items through their pointer and adds up their tax.
    EXPECT_EQ(project.papers[0]->blocks.last()->kind, PaperBlockKind::tax);
    EXPECT_EQ(project.papers[0]->blocks.last()->table, u"InvoiceItems"_qs);
    EXPECT_EQ(project.papers[2]->blocks.first()->text.first().text, u"Open Invoices"_qs);
    // The loop alone would pass for a letter without any heading or paragraph. The counts make
    // sure that each kind occurs exactly once.
    int headings = 0, paragraphs = 0;
    for (const auto& block : project.papers[3]->blocks) {
        if (block->kind == PaperBlockKind::heading) {
            ++headings;
            // The run holds the name of a form field instead of fixed wording. The parentheses
            // around PaperRun are needed because the macro would otherwise split its arguments at
            // the comma inside the braces.
            EXPECT_EQ(block->text, QList<PaperRun>{(PaperRun{true, u"TextFieldLetterSubject"_qs})});
        } else if (block->kind == PaperBlockKind::paragraph) {
            ++paragraphs;
            EXPECT_EQ(block->text, QList<PaperRun>{(PaperRun{true, u"TextAreaLetterBody"_qs})});
        }
    }
    EXPECT_EQ(headings, 1);
    EXPECT_EQ(paragraphs, 1);
}

TEST(VidozoBuilder, ExpenseFormsLookUpRatesAndAddUp)
{
    const auto& project = example();
    const auto line = screen(project, u"ScreenNewExpenseLine"_qs);
    ASSERT_TRUE(line);
    // Only the first three fields are compared, which is enough to show that the country picker
    // stands between date and amount.
    EXPECT_EQ(fieldNames(*line).mid(0, 3),
              (QStringList{u"DatePickerNewExpenseLineDate"_qs, u"PickerNewExpenseLineCountry"_qs,
                           u"TextFieldNewExpenseLineAmount"_qs}));
    // The picker replaces the text field for the country; with both present the form would ask for
    // the same value twice.
    EXPECT_FALSE(fieldNames(*line).contains(u"TextFieldNewExpenseLineCountry"_qs));
    const auto picker =
        std::dynamic_pointer_cast<KPicker>(formField(*line, u"PickerNewExpenseLineCountry"_qs));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->caption, u"Country"_qs);
    // The options come from the column the lookup below matches on, so a country that is picked
    // has a row to be found by.
    EXPECT_EQ(picker->optionsTable, u"ForeignRates"_qs);
    EXPECT_EQ(picker->optionsColumn, u"Country"_qs);

    // The text of the amount step, shared by the four expectations below. A quantity of 3 at a
    // rate of 20 gives an amount of 60.
    const QString amount = u"Calculate TextFieldNewExpenseLineAmount - 'Quantity * Rate' - -"_qs;
    // Order matters: the lookup fills the rate field from the Full Day column first, and the
    // amount is calculated from that rate afterwards. The other way round the amount would still
    // use the previous rate.
    EXPECT_EQ(steps(project, *picker, ActionTrigger::valueChanged),
              (QStringList{u"LookupValue TextFieldNewExpenseLineRate ForeignRates '' Country Full Day "
                           u"ref=PickerNewExpenseLineCountry.Text"_qs,
                           amount}));
    EXPECT_EQ(
        steps(project, *formField(*line, u"TextFieldNewExpenseLineQuantity"_qs), ActionTrigger::textChanged),
        QStringList{amount});
    EXPECT_EQ(
        steps(project, *formField(*line, u"TextFieldNewExpenseLineRate"_qs), ActionTrigger::textChanged),
        QStringList{amount});
    const auto kind = formField(*line, u"TextFieldNewExpenseLineKind"_qs);
    // The condition belongs to the lookup alone. Typing Mileage fetches the rate of the travel
    // rates row with that item text; with another kind the rate stays as it is, and the amount is
    // calculated in either case.
    EXPECT_EQ(steps(project, *kind, ActionTrigger::textChanged),
              (QStringList{
                  u"LookupValue TextFieldNewExpenseLineRate TravelRates 'Business travel, own car — every "
                  u"km driven, there and back' Item Amount if TextFieldNewExpenseLineKind Equals Mileage"_qs,
                  amount}));
    // Every copy of the amount step is a step of its own.
    QSet<QUuid> ids;
    // The cast gives the first element the same type as the others, without which the braced list
    // has no common type to deduce. The amount step is the last one of each handler, so its id is
    // the one to collect.
    for (const auto& object : {std::static_pointer_cast<KelvasterObject>(picker), kind,
                               formField(*line, u"TextFieldNewExpenseLineQuantity"_qs),
                               formField(*line, u"TextFieldNewExpenseLineRate"_qs)})
        for (const auto& handler : object->handlers)
            ids.insert(handler->steps.last()->id);
    // Four handlers with four different ids. One step shared by all of them would leave a single
    // entry in the set.
    EXPECT_EQ(ids.size(), 4);

    const auto claim = screen(project, u"ScreenNewExpenseClaim"_qs);
    ASSERT_TRUE(claim);
    EXPECT_TRUE(formField(*claim, u"PickerNewExpenseClaimCountry"_qs));
    // Counted from zero, so the picker is the fourth field of the claim form.
    EXPECT_EQ(fieldNames(*claim).indexOf(u"PickerNewExpenseClaimCountry"_qs), 3);
    // Each of the four parts carries the full sum, so the total follows whichever field is edited
    // last. With 56, 36, 120 and 8 entered it becomes 220.
    for (const auto& part : {u"Meals"_qs, u"Mileage"_qs, u"Lodging"_qs, u"Other"_qs}) {
        const auto field = claimField(claim->scrollForm->fields, part);
        ASSERT_TRUE(field) << part.toStdString();
        EXPECT_EQ(
            steps(project, *field, ActionTrigger::textChanged),
            QStringList{
                u"Calculate TextFieldNewExpenseClaimTotal - 'Meals + Mileage + Lodging + Other' - -"_qs});
    }
}

TEST(VidozoBuilder, InvoicesSortBiggestFirst)
{
    const auto& project = example();
    const auto list = screen(project, u"ScreenInvoices"_qs);
    ASSERT_TRUE(list);
    // The button has to stand between the search field and the list, which also makes it index 1
    // below.
    EXPECT_EQ(fieldNames(*list), (QStringList{u"TextFieldSearchInvoice"_qs, u"ButtonBiggestInvoices"_qs,
                                              u"ListBoxInvoices"_qs}));
    const auto button = std::dynamic_pointer_cast<KButton>(list->scrollForm->fields[1]);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->caption, u"Biggest first"_qs);
    EXPECT_EQ(button->style, ButtonStyle::tinted);
    const auto handler = button->handler(ActionTrigger::tapped);
    ASSERT_TRUE(handler);
    ASSERT_EQ(handler->steps.size(), 1);
    const auto& sort = *handler->steps.first();
    EXPECT_EQ(sort.verb, ActionVerb::sortList);
    // Ids are resolved to a name, so a step that points at another list is reported by that list's
    // name.
    EXPECT_EQ(nameOf(project, sort.targetObjectID), u"ListBoxInvoices"_qs);
    // Down, as the caption says.
    EXPECT_FALSE(sort.boolValue);
    // The step stores the sort column as its position in the table, held in a double. A column
    // added or moved ahead of Gross changes that number, so it has to be worked out from the
    // schema.
    EXPECT_EQ(sort.numberValue,
              double(project.schema.table(u"Invoices"_qs)->columnNames().indexOf(u"Gross"_qs)));
    // Pins the position itself. If Gross were missing, indexOf would return -1 on both sides of a
    // like mistake, and only this literal would still tell.
    EXPECT_EQ(sort.numberValue, 8.0);
}

TEST(VidozoBuilder, HeadingsStandAboveTheirFields)
{
    const auto& project = example();
    const auto invoice = fieldNames(*screen(project, u"ScreenInvoiceDetail"_qs));
    // Takes the label and the one field after it. If the label is missing, indexOf gives -1 and
    // the slice cannot equal the two expected names.
    EXPECT_EQ(invoice.mid(invoice.indexOf(u"LabelInvoiceWhen"_qs), 2),
              (QStringList{u"LabelInvoiceWhen"_qs, u"DatePickerInvoiceDate"_qs}));
    EXPECT_EQ(invoice.mid(invoice.indexOf(u"LabelInvoiceThemoney"_qs), 2),
              (QStringList{u"LabelInvoiceThemoney"_qs, u"TextFieldInvoiceNet"_qs}));
    // Each heading with the field that has to follow it directly. The label name is run together
    // from the words of the heading, as in LabelTicketHowurgent.
    const QList<std::pair<QString, QString>> above{
        {u"LabelCustomerFortheinvoice"_qs, u"TextFieldCustomerVATID"_qs},
        {u"LabelCustomerWheretheyare"_qs, u"TextFieldCustomerAddress"_qs},
        {u"LabelTicketHowurgent"_qs, u"TextFieldTicketPriority"_qs},
        {u"LabelPayslipWhatwastakenoff"_qs, u"TextFieldPayslipIncomeTax"_qs},
        {u"LabelExpenseClaimWhen"_qs, u"DatePickerExpenseClaimFrom"_qs},
        {u"LabelEmployeeForthepayslip"_qs, u"TextFieldEmployeeTaxClass"_qs},
    };
    for (const auto& [label, field] : above) {
        bool found = false;
        // The pairs do not say which screen they belong to, so all screens are searched, and a
        // label found on several is checked on each.
        for (const auto& s : project.screens) {
            const auto names = fieldNames(*s);
            if (const auto at = names.indexOf(label); at >= 0) {
                found = true;
                // value() returns an empty string when the label is the last field, so that case
                // fails the comparison instead of reading past the end.
                EXPECT_EQ(names.value(at + 1), field) << label.toStdString();
                // Uses the position in the name list as the position in the form, which relies on
                // fieldNames giving one name per field in form order.
                const auto heading = std::dynamic_pointer_cast<KLabel>(s->scrollForm->fields[at]);
                ASSERT_TRUE(heading);
                EXPECT_EQ(heading->style, KLabel::Style::heading);
            }
        }
        // Without this flag a heading that no screen has would pass unnoticed, since the checks
        // above run only on a match.
        EXPECT_TRUE(found) << label.toStdString();
    }
}

TEST(VidozoBuilder, ListTotalFollowsTheOpeningSteps)
{
    // Built by hand with one list and one opening step, so that the effect of addListTotal can be
    // seen on its own.
    auto detail = KScreen::make(u"ScreenInvoiceDetail"_qs, u"Invoice"_qs);
    auto list = std::make_shared<KListBox>(u"ListBoxInvoiceInvoiceItems"_qs, u"InvoiceItems"_qs);
    detail->scrollForm->append(list);
    auto earlier = ActionRule::make(ActionVerb::loadRelated);
    detail->setHandler(EventHandler::make(ActionTrigger::opening, {earlier}));
    // Kept to tell an untouched handler from a replaced one later on.
    const QUuid earlierHandler = detail->handler(ActionTrigger::opening)->id;
    GeneratedScreens generated{{u"Invoices"_qs, GeneratedEntry{{detail}, detail}}};

    // A list box that is not there adds nothing.
    addListTotal(generated, u"Invoices"_qs, u"Invoice"_qs, u"ListBoxMissing"_qs, u"Net"_qs, u"x"_qs,
                 ColumnType::amount);
    // The list box is looked up before anything is added: neither labels nor a calculation are
    // left behind, and the opening handler is still the same one.
    EXPECT_EQ(detail->scrollForm->fields.size(), 1);
    EXPECT_EQ(detail->handler(ActionTrigger::opening)->id, earlierHandler);

    addListTotal(generated, u"Invoices"_qs, u"Invoice"_qs, u"ListBoxInvoiceInvoiceItems"_qs, u"Net"_qs,
                 u"Net of the line items"_qs, ColumnType::amount);
    // Both labels go right after the list. Their names come from the caption with its spaces
    // removed, and the second gets Caption at its end to keep the two apart.
    EXPECT_EQ(fieldNames(*detail),
              (QStringList{u"ListBoxInvoiceInvoiceItems"_qs, u"LabelInvoiceNetofthelineitems"_qs,
                           u"LabelInvoiceNetofthelineitemsCaption"_qs}));
    const auto total = std::dynamic_pointer_cast<KLabel>(detail->scrollForm->fields[1]);
    const auto caption = std::dynamic_pointer_cast<KLabel>(detail->scrollForm->fields[2]);
    ASSERT_TRUE(total && caption);
    // The dash stands in until the calculation on opening writes the sum.
    EXPECT_EQ(total->text, u"—"_qs);
    EXPECT_EQ(total->style, KLabel::Style::big);
    EXPECT_EQ(total->type, ColumnType::amount);
    EXPECT_EQ(caption->text, u"Net of the line items"_qs);
    EXPECT_EQ(caption->style, KLabel::Style::quiet);
    const auto opening = detail->handler(ActionTrigger::opening);
    // A new handler takes the place of the old one, so an id of the opening handler saved before
    // the call no longer matches.
    EXPECT_NE(opening->id, earlierHandler);
    ASSERT_EQ(opening->steps.size(), 2);
    // Compares pointers: the earlier step itself is carried over, not a copy. It stays in front
    // because it loads the related rows that the sum then reads.
    EXPECT_EQ(opening->steps[0], earlier);
    EXPECT_EQ(opening->steps[1]->verb, ActionVerb::calculate);
    EXPECT_EQ(opening->steps[1]->targetObjectID, total->id);
    // The sum names the list box and not the table, so it covers the rows of this one invoice.
    // Rows with a net of 10 and 15 show 25.
    EXPECT_EQ(opening->steps[1]->stringValue, u"sum(ListBoxInvoiceInvoiceItems, Net)"_qs);
}

TEST(VidozoBuilder, ReceiptScannerAndCameraCapability)
{
    const auto& project = example();
    // Exactly one entry, so adding the scanner must not declare the camera twice.
    ASSERT_EQ(project.capabilities.size(), 1);
    EXPECT_EQ(project.capabilities.first().kind, AppCapability::Kind::camera);
    EXPECT_EQ(project.capabilities.first().usageDescription,
              u"Vidozo photographs receipts and reads what is on them."_qs);

    const auto receipt = screen(project, u"ScreenNewReceipt"_qs);
    ASSERT_TRUE(receipt);
    // The three scanner controls are placed above the first generated field, the date picker.
    EXPECT_EQ(fieldNames(*receipt).mid(0, 4),
              (QStringList{u"CameraReceipt"_qs, u"LabelScanHint"_qs, u"ButtonKeepTheReceipt"_qs,
                           u"DatePickerNewReceiptDate"_qs}));
    const auto camera = std::dynamic_pointer_cast<KCamera>(receipt->scrollForm->fields[0]);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->boundTable, u"ReceiptScans"_qs);
    EXPECT_EQ(camera->caption, u"Hold a receipt in the frame"_qs);
    EXPECT_EQ(camera->height, 300);
    EXPECT_EQ(camera->looksFor,
              (QList<KCamera::Detector>{KCamera::Detector::text, KCamera::Detector::documents}));
    // The kind of the tapped row decides where its value goes. A row of kind Date is caught by the
    // first case and its value lands in the date picker; the case for the vendor field comes after
    // it.
    EXPECT_EQ(steps(project, *camera, ActionTrigger::rowSelected),
              QStringList{u"Choose - - '' - - ref=CameraReceipt.Cell.Kind "
                          u"[WhenValue - - 'Date' - - [SetText DatePickerNewReceiptDate - '' - - "
                          u"ref=CameraReceipt.Cell.Value]; "
                          u"WhenValue - - '' - - [SetText TextFieldNewReceiptVendor - '' - - "
                          u"ref=CameraReceipt.Cell.Value]]"_qs});
    const auto hint = std::dynamic_pointer_cast<KLabel>(receipt->scrollForm->fields[1]);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text, u"Tap what it reads to put it in the field it belongs in."_qs);
    const auto keep = std::dynamic_pointer_cast<KButton>(receipt->scrollForm->fields[2]);
    ASSERT_TRUE(keep);
    EXPECT_EQ(keep->caption, u"Keep the picture"_qs);
    // The button's only step takes the photo with the camera control above it.
    EXPECT_EQ(steps(project, *keep, ActionTrigger::tapped),
              QStringList{u"TakePhoto CameraReceipt - '' - -"_qs});
}

TEST(VidozoBuilder, ReceiptScreenWithoutItsFieldsGetsCameraOnly)
{
    // This form has the vendor field but no date picker, one of the two fields a tapped reading is
    // written to.
    auto receipt = KScreen::make(u"ScreenNewReceipt"_qs, u"New Receipt"_qs);
    receipt->scrollForm->append(std::make_shared<KTextField>(u"TextFieldNewReceiptVendor"_qs));
    GeneratedScreens generated{{u"Receipts"_qs, GeneratedEntry{{receipt}, receipt}}};
    auto project = KelvasterProject::make(u"P"_qs, u"org.example.p"_qs);
    addReceiptScanning(generated, *project);
    // Camera and hint are still put in front, but the button to keep the picture is left out.
    EXPECT_EQ(fieldNames(*receipt),
              (QStringList{u"CameraReceipt"_qs, u"LabelScanHint"_qs, u"TextFieldNewReceiptVendor"_qs}));
    // No row handler either, since one of its steps would have no field to write to.
    EXPECT_TRUE(receipt->scrollForm->fields[0]->handlers.isEmpty());
    EXPECT_EQ(project->capabilities.size(), 1);

    // Without the receipts' screens only the capability is set.
    auto other = KelvasterProject::make(u"P"_qs, u"org.example.p"_qs);
    // An empty map has no entry for Receipts. The call has to cope with that and still declare the
    // camera.
    addReceiptScanning({}, *other);
    EXPECT_EQ(other->capabilities.size(), 1);
}

TEST(VidozoBuilder, AreasTabsAndFolders)
{
    const auto& project = example();
    QStringList rows;
    // One line per area: name, tint, number of tabs and badge table. Reports has no badge table
    // and therefore ends in a dash.
    for (const auto& area : project.areas)
        rows.append(area->name + u' ' + area->tint + u' ' + QString::number(area->tabs.size()) + u' ' +
                    (area->badgeTable.isEmpty() ? u"-"_qs : area->badgeTable));
    EXPECT_EQ(rows, (QStringList{u"Sales 3D8BFF 4 Customers"_qs, u"Logistics 0EA5A4 3 DeliveryNotes"_qs,
                                 u"Invoicing 8B5CF6 2 Invoices"_qs, u"Service F97316 4 Tickets"_qs,
                                 u"Travel E11D48 5 ExpenseClaims"_qs, u"Time 0EA5A4 4 Stampings"_qs,
                                 u"Payroll 16A34A 3 Employees"_qs, u"Projects CA8A04 4 Projects"_qs,
                                 u"Letters 8B5CF6 2 LetterTemplates"_qs, u"Reports 0284C7 1 -"_qs}));
    // The folders are the area names in the same order, so an area that is renamed or moved takes
    // its folder with it.
    EXPECT_EQ(project.screenFolders, areaNames(project.areas));
    EXPECT_EQ(project.screenFolders.first(), u"Sales"_qs);
    EXPECT_TRUE(areaNames({}).isEmpty());

    const auto& sales = project.areas.first();
    EXPECT_EQ(sales->subtitle, u"Customers, quotes and orders"_qs);
    EXPECT_EQ(sales->symbol, u"cart"_qs);
    EXPECT_EQ(sales->tabs[0].caption, u"Customers"_qs);
    EXPECT_EQ(sales->tabs[0].icon, u"person.2"_qs);
    // The tab refers to the screen by id, so the screen has to be in the project before the tab is
    // made.
    EXPECT_EQ(sales->tabs[0].screenID, screen(project, u"ScreenCustomers"_qs)->id);
    // The detail and new screens share the folder of their list screen.
    for (const auto& name : {u"ScreenCustomers"_qs, u"ScreenCustomerDetail"_qs, u"ScreenNewCustomer"_qs})
        EXPECT_EQ(screen(project, name)->folder, u"Sales"_qs);
    EXPECT_EQ(screen(project, u"ScreenNewReceiptScan"_qs)->folder, u"Travel"_qs);
    // Being generated from a table does not give a screen a folder: this one stays outside
    // although there is a Service area.
    EXPECT_TRUE(screen(project, u"ScreenTicketEntries"_qs)->folder.isEmpty());

    // A tab names a screen by name only when the project has one.
    auto bare = KelvasterProject::make(u"P"_qs, u"org.example.p"_qs);
    bare->screens = {KScreen::make(u"ScreenMap"_qs, u"Map"_qs)};
    EXPECT_EQ(areaTab(u"Map"_qs, u"map"_qs, u"ScreenMap"_qs, *bare).screenID, bare->screens.first()->id);
    // The lookup is case-sensitive. The tab is still made, but without a screen to open.
    EXPECT_EQ(areaTab(u"Map"_qs, u"map"_qs, u"screenmap"_qs, *bare).screenID, std::nullopt);
}

TEST(VidozoBuilder, LoadStepsGoInFrontForOutsideTables)
{
    auto project = KelvasterProject::make(u"P"_qs, u"org.example.p"_qs);
    DatabaseTable file;
    // The file source makes Orders an outside table; Notes keeps the default source and counts as
    // local.
    file.name = u"Orders"_qs;
    file.source.kind = TableSource::Kind::file;
    DatabaseTable local;
    local.name = u"Notes"_qs;
    project->schema.tables = {file, local};

    auto s = KScreen::make(u"ScreenOrders"_qs, u"Orders"_qs);
    auto a = std::make_shared<KListBox>(u"A"_qs, u"Orders"_qs);
    auto b = std::make_shared<KListBox>(u"B"_qs, u"Notes"_qs);  // local rows
    auto c = std::make_shared<KListBox>(u"C"_qs, u"orders"_qs); // no such table
    auto d = std::make_shared<KListBox>(u"D"_qs);               // bound to nothing
    auto e = std::make_shared<KListBox>(u"E"_qs, u"Orders"_qs); // already filtered
    auto f = std::make_shared<KListBox>(u"F"_qs, u"Orders"_qs); // loaded only inside a branch
    auto g = std::make_shared<KCamera>(u"G"_qs, u"Orders"_qs);
    s->scrollForm->fields = {a, b, c, d, e, f, g};
    auto filter = ActionRule::make(ActionVerb::filterList);
    // Only E is targeted by a step at the top level of the handler.
    filter->targetObjectID = e->id;
    auto nested = ActionRule::make(ActionVerb::loadRecords);
    // F is targeted too, but by a step inside the branch, which may not run when the screen opens.
    nested->targetObjectID = f->id;
    auto branch = ActionRule::make(ActionVerb::branch);
    branch->thenSteps = {nested};
    s->setHandler(EventHandler::make(ActionTrigger::opening, {filter, branch}));

    addLoadSteps(*s, *project);
    QStringList got;
    // Each step is written as verb and target name; the branch has no target, hence the dash.
    for (const auto& step : s->handler(ActionTrigger::opening)->steps)
        got.append(rawText(step->verb) + u' ' +
                   (step->targetObjectID ? s->object(*step->targetObjectID)->name : u"-"_qs));
    // The form is walked in order and each load step is put at the very front, so A, then F, then
    // G end up as G, F, A. The steps that were there before keep their order behind them. The
    // camera G is treated like a list box.
    EXPECT_EQ(got, (QStringList{u"LoadRecords G"_qs, u"LoadRecords F"_qs, u"LoadRecords A"_qs,
                                u"FilterList E"_qs, u"Branch -"_qs}));
    EXPECT_EQ(s->handler(ActionTrigger::opening)->steps[0]->targetTable, u"Orders"_qs);

    // A second pass adds nothing and keeps the handler.
    const QUuid handler = s->handler(ActionTrigger::opening)->id;
    // A, F and G now have a load step at the top level and are skipped. With nothing to add, the
    // handler is not replaced either, which makes repeated calls harmless.
    addLoadSteps(*s, *project);
    EXPECT_EQ(s->handler(ActionTrigger::opening)->id, handler);

    // A screen with only local controls gets no opening handler.
    auto quiet = KScreen::make(u"ScreenNotes"_qs, u"Notes"_qs);
    quiet->scrollForm->fields = {std::make_shared<KListBox>(u"L"_qs, u"Notes"_qs)};
    addLoadSteps(*quiet, *project);
    // An empty handler would count as a change, so none may be created when there is nothing to
    // load.
    EXPECT_FALSE(quiet->handler(ActionTrigger::opening));
}

namespace {

// A customer detail screen and a letter screen with the given form fields, as the builder hands
// them to the letter link.
struct LetterLinkScreens
{
    GeneratedScreens generated;
    // The same object as the one inside generated, so a test sees here what addLetterLink did to
    // it.
    KScreenPtr customer;
    // The recipients screen comes first and the letter screen second, so tests take the letter
    // from index 1.
    QList<KScreenPtr> letters;
};

// The customer's five fields are fixed, while the letter's fields come from the caller, who can
// leave out or misspell one.
LetterLinkScreens letterLinkScreens(const QStringList& letterFields)
{
    LetterLinkScreens screens;
    QList<KelvasterObjectPtr> customerFields;
    for (const auto* name : {u"TextFieldCustomerNumber", u"TextFieldCustomerName", u"TextFieldCustomerAddress",
                             u"TextFieldCustomerCity", u"TextFieldCustomerEmail"})
        customerFields.append(std::make_shared<KTextField>(QString::fromUtf16(name)));
    screens.customer = SampleScreenFrame::screen(u"CustomerDetail"_qs, u"Customer"_qs, false, customerFields);
    // The second member of the entry is null: the link has to work from the list of screens alone.
    screens.generated.insert(u"Customers"_qs, {{screens.customer}, nullptr});
    QList<KelvasterObjectPtr> fields;
    for (const auto& name : letterFields)
        fields.append(name.startsWith(u"Label"_qs) ? KelvasterObjectPtr(std::make_shared<KLabel>(name, QString()))
                                                   : std::make_shared<KTextField>(name));
    // A screen without fields stands in front of the letter, so taking simply the first screen
    // would not do.
    screens.letters = {SampleScreenFrame::screen(u"Recipients"_qs, u"Recipients"_qs, false, {}),
                       SampleScreenFrame::screen(u"Letter"_qs, u"Letter"_qs, false, fields)};
    return screens;
}

} // namespace

TEST(VidozoBuilder, TheExamplesLetterScreenHasNothingToCopyACustomerInto)
{
    const auto& project = example();
    const auto customer = screen(project, u"ScreenCustomerDetail"_qs);
    ASSERT_TRUE(customer);
    // The finished example goes without the button; the two tests below use a letter screen made
    // to fit, and one that nearly does.
    EXPECT_FALSE(fieldNames(*customer).contains(u"ButtonWriteToThem"_qs));
}

TEST(VidozoBuilder, ALetterScreenWithTheCustomersFieldsGetsAWriteToThemButton)
{
    auto screens = letterLinkScreens({u"LabelLetterCustomer"_qs, u"TextFieldLetterName"_qs,
                                      u"TextFieldLetterAddress"_qs, u"TextFieldLetterCity"_qs});
    addLetterLink(screens.generated, screens.letters);

    const auto& fields = screens.customer->scrollForm->fields;
    // Five customer fields plus the button, which is added at the end.
    ASSERT_EQ(fields.size(), 6);
    const auto button = std::dynamic_pointer_cast<KButton>(fields.last());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->name, u"ButtonWriteToThem"_qs);
    EXPECT_EQ(button->caption, u"Write to them"_qs);
    EXPECT_EQ(button->style, ButtonStyle::filled);
    const auto handler = button->handler(ActionTrigger::tapped);
    ASSERT_TRUE(handler);
    // Four copies and one step that opens the letter.
    ASSERT_EQ(handler->steps.size(), 5);
    const auto& letter = *screens.letters[1];
    // Positions of the customer field and the letter field; the first number is also the position
    // of the step. {0, 0} copies the customer number into LabelLetterCustomer. The email at
    // position 4 is not copied.
    const std::pair<int, int> copies[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    for (const auto& [source, target] : copies) {
        const auto& step = *handler->steps[source];
        EXPECT_EQ(step.verb, ActionVerb::setText);
        EXPECT_EQ(step.targetObjectID, letter.scrollForm->fields[target]->id);
        // Stops before the reference is read, as the step may come without one.
        ASSERT_TRUE(step.valueRef);
        EXPECT_EQ(step.valueRef->objectID, fields[source]->id);
        EXPECT_EQ(step.valueRef->property, ValueRef::Property::text);
        EXPECT_FALSE(step.valueRef->column);
        EXPECT_TRUE(step.stringValue.isEmpty());
        EXPECT_TRUE(step.boolValue);
    }
    // Opening comes last, after all four texts have been written into the letter.
    EXPECT_EQ(handler->steps[4]->verb, ActionVerb::openScreen);
    EXPECT_EQ(handler->steps[4]->targetObjectID, letter.id);
}

TEST(VidozoBuilder, TheWriteToThemButtonNeedsAllFourLetterFields)
{
    // Names are matched exactly: a city field written in lower case is no city field.
    auto screens = letterLinkScreens({u"LabelLetterCustomer"_qs, u"TextFieldLetterName"_qs,
                                      u"TextFieldLetterAddress"_qs, u"TextFieldLettercity"_qs});
    addLetterLink(screens.generated, screens.letters);
    // Still five fields: one missing target drops the whole button, not just the copy of the city.
    EXPECT_EQ(screens.customer->scrollForm->fields.size(), 5);
    // copyTextStep gives nothing when the letter has no field of exactly the wanted name.
    // addLetterLink needs all four steps.
    EXPECT_FALSE(copyTextStep(*screens.customer, *screens.letters[1], u"TextFieldCustomerCity"_qs,
                              u"TextFieldLetterCity"_qs));
    // Shows that the name pair would have worked, so the misspelt city alone holds back the
    // button.
    EXPECT_TRUE(copyTextStep(*screens.customer, *screens.letters[1], u"TextFieldCustomerName"_qs,
                             u"TextFieldLetterName"_qs));
}
