/*
 * Checks the example project that vidozoExample() returns and the functions that build its
 * screens. Most checks turn objects into text first: fieldNames gives a form's control names in
 * order, and steps gives one line for each step of a handler, so a whole screen or button can be
 * compared with a list of strings. Where the finished example cannot show a case, such as an
 * absent detail screen or two fields of one name, a test makes small screens by hand, passes them
 * straight to the builder function, and wraps them with holding when the step texts are needed.
 * The finished screens are reached through pointers, so a test that has to change a screen makes
 * its own.
 */
#include "samples/VidozoExampleBuilder.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KTimer.h"

#include "VidozoBuilderSupport.h"
#include "support/ProjectFixtures.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::VidozoExample;
using namespace kv::test;

namespace {

// Looks the screen up by name, then the control on it, and casts the result to T. An absent
// screen, an absent control and a control of another type all give null, so a test asserts the
// result before it reads members, unless it knows the control is there.
template <class T>
std::shared_ptr<T> control(const KelvasterProject& project, const QString& screen, const QString& name)
{
    const auto s = screenNamed(project, screen);
    return s ? std::dynamic_pointer_cast<T>(formField(*s, name)) : nullptr;
}

// Gives the opening steps of a named screen as text. A step reads as verb, target, table, quoted
// text, two column slots and then extras such as ref= or option=, with a dash for an empty slot:
// "AddUp LabelInvoiced Invoices '' - Gross option=Total" has no matching column and totals Gross.
QStringList openingSteps(const KelvasterProject& project, const QString& screen)
{
    const auto s = screenNamed(project, screen);
    // An absent screen yields one telling entry instead of an empty list, so it cannot be taken
    // for a screen that opens without steps.
    return s ? steps(project, *s, ActionTrigger::opening) : QStringList{u"no screen"_qs};
}

// A project holding only the screens given, so that step texts name their objects.
KelvasterProjectPtr holding(const QList<KScreenPtr>& screens)
{
    auto project = KelvasterProject::make(u"P"_qs, u"org.example.p"_qs);
    // The list holds pointers, so the project sees the very screens the test holds, including
    // fields and handlers added to them after this call.
    project->screens = screens;
    return project;
}

} // namespace

// Fixes how many screens there are and how the list begins and ends, then checks the links from
// areas and tabs to screens and the frame that the hand-made screens have in common.
TEST(VidozoScreens, FinishedScreenListFoldersAndTabs)
{
    const auto& project = vidozoExample();
    // Stops the test here on a wrong count, because the slices below use fixed positions.
    ASSERT_EQ(project.screens.size(), 75);
    QStringList names;
    for (const auto& s : project.screens)
        names.append(s->name);
    EXPECT_EQ(names.mid(0, 4), (QStringList{u"ScreenHome"_qs, u"ScreenOverview"_qs, u"ScreenTravelRates"_qs,
                                            u"ScreenPayrollRates"_qs}));
    // Without a length, mid takes everything from position 64 on: 75 screens less 64 leaves the
    // eleven named here. The screens at positions 4 to 63 are covered only by the count.
    EXPECT_EQ(names.mid(64),
              (QStringList{u"ScreenSchedule"_qs, u"ScreenMap"_qs, u"ScreenDue"_qs, u"ScreenParts"_qs,
                           u"ScreenPart"_qs, u"ScreenHall"_qs, u"ScreenInbox"_qs, u"ScreenRecipients"_qs,
                           u"ScreenLetter"_qs, u"ScreenStamp"_qs, u"ScreenBalances"_qs}));
    // Every tab reaches its screen now, and the screens a tab reaches sit in the area's folder.
    for (const auto& area : project.areas)
        for (const auto& tab : area->tabs) {
            // A tab stores the ID of its screen and not a pointer, so an ID that belongs to no
            // screen would show up only when it is looked up like this.
            const auto s = project.screen(tab.screenID);
            ASSERT_TRUE(s) << area->name.toStdString() << ' ' << tab.caption.toStdString();
            EXPECT_EQ(s->folder, area->name) << s->name.toStdString();
        }
    // The loop above compares the project with itself and would also pass if there were no tabs.
    // These literal folder names tie it to real values.
    EXPECT_EQ(screenNamed(project, u"ScreenMap"_qs)->folder, u"Sales"_qs);
    EXPECT_EQ(screenNamed(project, u"ScreenOverview"_qs)->folder, u"Reports"_qs);
    EXPECT_EQ(screenNamed(project, u"ScreenBalances"_qs)->folder, u"Time"_qs);
    // This screen is opened by a button on the parts screen and has no tab, so no area lends it a
    // folder.
    EXPECT_TRUE(screenNamed(project, u"ScreenPart"_qs)->folder.isEmpty());
    // Hand-made screens share the frame.
    for (const auto& name :
         {u"Overview"_qs, u"Schedule"_qs, u"Map"_qs, u"Parts"_qs, u"Inbox"_qs, u"Stamp"_qs}) {
        // One short name yields three: "Map" stands for ScreenMap, NavigationBarMap and
        // ScrollFormMap. A screen that is added to this list has to follow the same pattern.
        const auto s = screenNamed(project, u"Screen"_qs + name);
        EXPECT_EQ(s->navigationBar->name, u"NavigationBar"_qs + name);
        EXPECT_EQ(s->navigationBar->title, s->title);
        EXPECT_EQ(s->scrollForm->name, u"ScrollForm"_qs + name);
        EXPECT_EQ(s->scrollForm->spacing, 14);
        EXPECT_TRUE(s->showNavigationBar);
        EXPECT_FALSE(s->tabBar);
    }
}

// Runs one set of checks over five parent screens. Each shows a heading and a list of child rows,
// loads the rows that match its own key when it opens, and opens the child's detail screen when a
// row is picked.
TEST(VidozoScreens, DetailScreensListTheRowsTheyOwn)
{
    const auto& project = vidozoExample();
    // The child is the screen a picked row opens, the table is where the rows come from, the link
    // is the column in that table that points back to the parent, and the key is the control on
    // the parent whose text the link has to match.
    struct Case
    {
        QString screen, list, heading;
        QStringList columns;
        QString child, table, link, key;
    };
    // The list's name need not end in the table's name: ListBoxProjectHours shows rows of
    // TimeEntries. That is why list and table are given separately.
    const QList<Case> cases{
        {u"ScreenInvoiceDetail"_qs,
         u"ListBoxInvoiceInvoiceItems"_qs,
         u"Line items"_qs,
         {u"Position"_qs, u"Description"_qs, u"Net"_qs},
         u"ScreenInvoiceItemDetail"_qs,
         u"InvoiceItems"_qs,
         u"Invoice"_qs,
         u"LabelInvoiceName"_qs},
        {u"ScreenTicketDetail"_qs,
         u"ListBoxTicketTicketEntries"_qs,
         u"History"_qs,
         {u"At"_qs, u"Author"_qs, u"Note"_qs},
         u"ScreenTicketEntryDetail"_qs,
         u"TicketEntries"_qs,
         u"Ticket"_qs,
         u"LabelTicketName"_qs},
        {u"ScreenExpenseClaimDetail"_qs,
         u"ListBoxExpenseClaimReceipts"_qs,
         u"Receipts"_qs,
         {u"Date"_qs, u"Vendor"_qs, u"Gross"_qs},
         u"ScreenReceiptDetail"_qs,
         u"Receipts"_qs,
         u"Claim"_qs,
         u"LabelExpenseClaimName"_qs},
        {u"ScreenCustomerDetail"_qs,
         u"ListBoxCustomerInvoices"_qs,
         u"Invoices"_qs,
         {u"Number"_qs, u"Customer"_qs, u"Order"_qs},
         u"ScreenInvoiceDetail"_qs,
         u"Invoices"_qs,
         u"Customer"_qs,
         u"LabelCustomerName"_qs},
        {u"ScreenProjectDetail"_qs,
         u"ListBoxProjectHours"_qs,
         u"The hours booked"_qs,
         {u"Date"_qs, u"Employee"_qs, u"Hours"_qs, u"Note"_qs},
         u"ScreenTimeEntryDetail"_qs,
         u"TimeEntries"_qs,
         u"Project"_qs,
         u"LabelProjectName"_qs},
    };
    for (const auto& c : cases) {
        // All cases run through the same lines, so the list's name is added to a failure message
        // to tell which case it came from.
        SCOPED_TRACE(c.list.toStdString());
        const auto s = screenNamed(project, c.screen);
        ASSERT_TRUE(s);
        const auto names = fieldNames(*s);
        const auto at = names.indexOf(c.list);
        // indexOf gives -1 for an absent list, and 0 would leave no room for the heading before
        // it. Both are refused here, since at - 1 is used as an index next.
        ASSERT_GT(at, 0);
        EXPECT_EQ(names[at - 1], u"Label"_qs + c.list);
        // Uses a position found in the name list as an index into the form's fields, which holds
        // as long as fieldNames gives one name per field in form order.
        const auto heading = std::dynamic_pointer_cast<KLabel>(s->scrollForm->fields[at - 1]);
        ASSERT_TRUE(heading);
        EXPECT_EQ(heading->text, c.heading);
        EXPECT_EQ(heading->style, KLabel::Style::heading);
        const auto list = std::dynamic_pointer_cast<KListBox>(s->scrollForm->fields[at]);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->columnHeadings, c.columns);
        EXPECT_EQ(list->boundTable, c.table);
        EXPECT_EQ(list->height, 260);
        // The child's form is filled from the picked row before the screen is opened, and the list
        // comparison fixes that order. For the invoice the first step fills
        // ScreenInvoiceItemDetail and the second opens it.
        EXPECT_EQ(steps(project, *list, ActionTrigger::rowSelected),
                  (QStringList{u"FillFormFromRow "_qs + c.list + u" - '' - - from="_qs + c.child,
                               u"OpenScreen "_qs + c.child + u" - '' - -"_qs}));
        // Asks only that the load step is among the opening steps, because a screen may have
        // others. The project's screen, checked in full below, has three.
        EXPECT_TRUE(openingSteps(project, c.screen)
                        .contains(u"LoadRelated "_qs + c.list + u' ' + c.table + u" '' "_qs + c.link +
                                  u" - ref="_qs + c.key + u".Text"_qs));
    }
    // The project gets its jobs, then its hours; the hours are added up under them.
    const auto projectDetail = fieldNames(*screenNamed(project, u"ScreenProjectDetail"_qs));
    // Takes everything from the jobs heading to the end of the form, so a control added after the
    // hours total makes this fail.
    EXPECT_EQ(projectDetail.mid(projectDetail.indexOf(u"LabelListBoxProjectJobs"_qs)),
              (QStringList{u"LabelListBoxProjectJobs"_qs, u"ListBoxProjectJobs"_qs,
                           u"LabelListBoxProjectHours"_qs, u"ListBoxProjectHours"_qs,
                           u"LabelProjectHoursbooked"_qs, u"LabelProjectHoursbookedCaption"_qs}));
    // The sum reads the Hours column of ListBoxProjectHours, so it has to come after the step that
    // loads that list.
    EXPECT_EQ(
        openingSteps(project, u"ScreenProjectDetail"_qs),
        (QStringList{u"LoadRelated ListBoxProjectJobs Jobs '' Project - ref=LabelProjectName.Text"_qs,
                     u"LoadRelated ListBoxProjectHours TimeEntries '' Project - ref=LabelProjectName.Text"_qs,
                     u"Calculate LabelProjectHoursbooked - 'sum(ListBoxProjectHours, Hours)' - -"_qs}));
}

// Calls addLineList on small hand-made screens to fix two choices it makes: which control on the
// parent gives the value to match, and how many of the child table's columns become headings.
TEST(VidozoScreens, LineListFindsItsNumberAndItsColumns)
{
    // The count is an upper limit on headings. With columns A, B, C and a count of 2 the list
    // shows A and B; with A alone and a count of 5 it shows just A; a table unknown to the schema
    // gives none.
    struct Case
    {
        QString name;
        QStringList parentFields; // "L:" a label, "A:" a text area (a kind of text field), else a text field
        QStringList childColumns; // empty: the child table is not in the schema
        qsizetype count;
        QStringList headings;
        QString reference;
    };
    // The cases go down the order of choice. The text field for the key column wins, even after a
    // label; without it the first plain label is taken; with neither, the reference falls to
    // LabelListBoxOrderLines, the heading that addLineList has just put above the list.
    const QList<Case> cases{
        {u"key field wins over an earlier label"_qs,
         {u"L:LabelOrderName"_qs, u"TextFieldOrderOrderNo"_qs},
         {u"A"_qs, u"B"_qs, u"C"_qs},
         2,
         {u"A"_qs, u"B"_qs},
         u"TextFieldOrderOrderNo"_qs},
        {u"first plain label"_qs,
         {u"TextFieldOrderOther"_qs, u"L:LabelOrderFirst"_qs, u"L:LabelOrderSecond"_qs},
         {u"A"_qs},
         5,
         {u"A"_qs},
         u"LabelOrderFirst"_qs},
        {u"the heading itself"_qs, {u"A:TextAreaOrderNote"_qs}, {}, 3, {}, u"LabelListBoxOrderLines"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto parent = KScreen::make(u"ScreenOrderDetail"_qs, u"Order"_qs);
        for (const auto& field : c.parentFields) {
            // Cuts off the two-character mark "L:" or "A:". A text field has no mark, so the last
            // branch uses the whole entry and not this shortened name.
            const QString name = field.mid(2);
            if (field.startsWith(u"L:"_qs))
                parent->scrollForm->append(std::make_shared<KLabel>(name, name));
            else if (field.startsWith(u"A:"_qs))
                parent->scrollForm->append(std::make_shared<KTextArea>(name));
            else
                parent->scrollForm->append(std::make_shared<KTextField>(field));
        }
        auto child = KScreen::make(u"ScreenLineDetail"_qs, u"Line"_qs);
        auto project = holding({parent, child});
        // A case without child columns leaves the schema without a Lines table, while the child's
        // detail screen is still there. The list is then made, but with no headings.
        if (!c.childColumns.isEmpty()) project->schema.tables = {test::table(u"Lines"_qs, c.childColumns)};
        const GeneratedScreens generated{{u"Orders"_qs, {{parent}, parent}}, {u"Lines"_qs, {{child}, child}}};
        // The key column is called "Order No", yet the field is found as TextFieldOrderOrderNo:
        // the parent's name Order followed by the column without its space.
        addLineList(*project, generated,
                    {u"Orders"_qs,
                     u"Order"_qs,
                     u"Lines"_qs,
                     u"Line"_qs,
                     u"Order"_qs,
                     u"Order No"_qs,
                     u"Lines"_qs,
                     c.count,
                     {}});
        // The list is expected at the very end of the form, after the fields the case put there
        // and after its own heading.
        const auto list = std::dynamic_pointer_cast<KListBox>(parent->scrollForm->fields.last());
        ASSERT_TRUE(list);
        EXPECT_EQ(list->name, u"ListBoxOrderLines"_qs);
        EXPECT_EQ(list->columnHeadings, c.headings);
        EXPECT_EQ(list->boundTable, u"Lines"_qs);
        // For the first case this reads "LoadRelated ListBoxOrderLines Lines '' Order -
        // ref=TextFieldOrderOrderNo.Text". The whole handler is compared, so a second opening step
        // would fail as well.
        EXPECT_EQ(steps(*project, *parent, ActionTrigger::opening),
                  QStringList{u"LoadRelated ListBoxOrderLines Lines '' Order - ref="_qs + c.reference +
                              u".Text"_qs});
    }

    // Without the child's detail screen nothing changes.
    auto parent = KScreen::make(u"ScreenOrderDetail"_qs, u"Order"_qs);
    auto project = holding({parent});
    addLineList(
        *project, {{u"Orders"_qs, {{parent}, parent}}},
        {u"Orders"_qs, u"Order"_qs, u"Lines"_qs, u"Line"_qs, u"Order"_qs, u"Number"_qs, u"Lines"_qs, 3, {}});
    // Both the form and the handlers have to stay empty, so neither a lone heading nor a load step
    // for a list that was not made is left behind.
    EXPECT_TRUE(parent->scrollForm->fields.isEmpty());
    EXPECT_TRUE(parent->handlers.isEmpty());
}

// Follows the paper documents at the foot of the detail screens: the figures worked out on
// opening, the document made from the screen, and the buttons that send and print it.
TEST(VidozoScreens, BusinessDocumentsWorkOutTheirFiguresAndGoOut)
{
    const auto& project = vidozoExample();
    const auto payslip = fieldNames(*screenNamed(project, u"ScreenPayslipDetail"_qs));
    EXPECT_EQ(
        payslip.mid(payslip.size() - 8),
        (QStringList{u"LabelPayslipBottom"_qs, u"LabelPayslipDeducted"_qs, u"LabelPayslipDeductedCaption"_qs,
                     u"LabelPayslipNet"_qs, u"LabelPayslipNetCaption"_qs, u"ButtonSendPayslip"_qs,
                     u"ButtonPrintPayslip"_qs, u"DocumentPayslip"_qs}));
    // The braces enclose column names, which may hold spaces, as in {Income Tax}. The same sum is
    // used in both formulas below, so a new deduction has to be added in one place here.
    const QString deductions =
        u"{Income Tax} + {Church Tax} + {Health} + {Care} + {Pension} + {Unemployment}"_qs;
    // The net formula puts the deductions in parentheses. With a gross of 3000 and deductions of
    // 300 and 600 it gives 2100; without them only the first would be taken off and the second
    // added, giving 3300. The document is made last, after both figures are on the screen it is
    // made from.
    EXPECT_EQ(openingSteps(project, u"ScreenPayslipDetail"_qs),
              (QStringList{u"Calculate LabelPayslipDeducted - '"_qs + deductions + u"' - -"_qs,
                           u"Calculate LabelPayslipNet - '{Gross} - ("_qs + deductions + u")' - -"_qs,
                           u"MakeDocument DocumentPayslip - '' - - from=ScreenPayslipDetail"_qs}));
    const auto note = fieldNames(*screenNamed(project, u"ScreenDeliveryNoteDetail"_qs));
    EXPECT_EQ(note.mid(note.size() - 3),
              (QStringList{u"ButtonSendDeliveryNote"_qs, u"ButtonPrintDeliveryNote"_qs,
                           u"DocumentDeliveryNote"_qs}));
    // A delivery note has no figures to work out, so the heading that stands above them on the
    // payslip is left out too.
    EXPECT_FALSE(note.contains(u"LabelDeliveryNoteBottom"_qs));
    // This step names the kind of paper and takes the record on the screen, where the payslip's
    // step names a screen to make the document from.
    EXPECT_EQ(
        openingSteps(project, u"ScreenDeliveryNoteDetail"_qs).last(),
        u"MakeDocument DocumentDeliveryNote - '' - - option=The record on this screen paper=Delivery Note"_qs);
    const auto document =
        control<KDocument>(project, u"ScreenDeliveryNoteDetail"_qs, u"DocumentDeliveryNote"_qs);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->caption, u"The delivery note, as it goes out"_qs);
    EXPECT_EQ(document->height, 460);
    const auto sum = control<KLabel>(project, u"ScreenInvoiceDetail"_qs, u"LabelInvoiceGrossSum"_qs);
    ASSERT_TRUE(sum);
    // The label is built with a dash for its text, so there is something to see before a figure is
    // written into it.
    EXPECT_EQ(sum->text, u"—"_qs);
    EXPECT_EQ(sum->type, ColumnType::amount);
    // Sending and printing differ only in the verb. Both act on the same DocumentInvoice and are
    // their button's only step for a tap.
    for (const auto& [button, verb] : {std::pair{u"ButtonSendInvoice"_qs, u"ShareFile"_qs},
                                       std::pair{u"ButtonPrintInvoice"_qs, u"PrintDocument"_qs}}) {
        const auto b = control<KButton>(project, u"ScreenInvoiceDetail"_qs, button);
        ASSERT_TRUE(b);
        EXPECT_EQ(steps(project, *b, ActionTrigger::tapped),
                  QStringList{verb + u" DocumentInvoice - '' - -"_qs});
    }

    // The claim shows its receipts first, then what this step adds; the steps follow in that order.
    const auto claim = fieldNames(*screenNamed(project, u"ScreenExpenseClaimDetail"_qs));
    EXPECT_EQ(
        claim.mid(claim.indexOf(u"LabelClaimReceipts"_qs), 5),
        (QStringList{u"LabelClaimReceipts"_qs, u"PhotoGridClaimReceipts"_qs, u"LabelExpenseClaimBottom"_qs,
                     u"LabelExpenseClaimSum"_qs, u"LabelExpenseClaimSumCaption"_qs}));
    const auto grid =
        control<KPhotoGrid>(project, u"ScreenExpenseClaimDetail"_qs, u"PhotoGridClaimReceipts"_qs);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->imageColumn, u"Scan"_qs);
    EXPECT_EQ(grid->captionColumn, u"Vendor"_qs);
    const auto opening = openingSteps(project, u"ScreenExpenseClaimDetail"_qs);
    // Compares the last three steps only, since the lists on this screen put their own load steps
    // before them. The document comes after the sum, so the figure is worked out by the time the
    // document is made.
    EXPECT_EQ(opening.mid(opening.size() - 3),
              (QStringList{
                  u"LoadRelated PhotoGridClaimReceipts Receipts '' Claim - ref=LabelExpenseClaimName.Text"_qs,
                  u"Calculate LabelExpenseClaimSum - '{Meals} + {Mileage} + {Lodging} + {Other}' - -"_qs,
                  u"MakeDocument DocumentExpenseClaim - '' - - from=ScreenExpenseClaimDetail"_qs}));
    // The list of expense lines was given its load step first, and later additions to the handler
    // must leave it in front.
    EXPECT_TRUE(opening.first().startsWith(u"LoadRelated ListBoxExpenseClaimExpenseLines"_qs));
}

// Calls addDocuments directly with a reduced set of screens, because the finished example has each
// of the detail screens.
TEST(VidozoScreens, DocumentsSkipWhatIsMissing)
{
    // Invoices without a detail screen and no payslips at all: the claim is still finished, and a
    // screen without an opening handler gets one with only the steps made here.
    auto invoices = KScreen::make(u"ScreenInvoices"_qs, u"Invoices"_qs);
    auto claim = KScreen::make(u"ScreenExpenseClaimDetail"_qs, u"Claim"_qs);
    addDocuments({{u"Invoices"_qs, {{invoices}, invoices}}, {u"ExpenseClaims"_qs, {{claim}, claim}}});
    EXPECT_TRUE(invoices->scrollForm->fields.isEmpty());
    EXPECT_TRUE(invoices->handlers.isEmpty());
    // The screen started out empty, so these six names are all that addDocuments puts on it: a
    // heading, a figure with its caption, two buttons and the document.
    EXPECT_EQ(fieldNames(*claim),
              (QStringList{u"LabelExpenseClaimBottom"_qs, u"LabelExpenseClaimSum"_qs,
                           u"LabelExpenseClaimSumCaption"_qs, u"ButtonSendExpenseClaim"_qs,
                           u"ButtonPrintExpenseClaim"_qs, u"DocumentExpenseClaim"_qs}));
    // addDocuments works on the screens alone. The project is made afterwards just to turn the
    // steps into text.
    const auto project = holding({claim});
    EXPECT_EQ(
        steps(*project, *claim, ActionTrigger::opening),
        (QStringList{u"Calculate LabelExpenseClaimSum - '{Meals} + {Mileage} + {Lodging} + {Other}' - -"_qs,
                     u"MakeDocument DocumentExpenseClaim - '' - - from=ScreenExpenseClaimDetail"_qs}));
}

// Unlike a line list, which can fall back on its own heading, the receipts grid is left out
// altogether when the claim has no control to match against.
TEST(VidozoScreens, ClaimReceiptsNeedANumberToMatch)
{
    // A claim screen with neither the number field nor a plain label gets nothing.
    auto bare = KScreen::make(u"ScreenExpenseClaimDetail"_qs, u"Claim"_qs);
    // A text field for another column is no substitute for the number field, so this screen counts
    // as having nothing to match.
    bare->scrollForm->append(std::make_shared<KTextField>(u"TextFieldExpenseClaimPurpose"_qs));
    addClaimReceipts({{u"ExpenseClaims"_qs, {{bare}, bare}}});
    EXPECT_EQ(fieldNames(*bare), QStringList{u"TextFieldExpenseClaimPurpose"_qs});
    EXPECT_TRUE(bare->handlers.isEmpty());

    // The number field is used even after a label, and the earlier opening steps stay in front.
    auto claim = KScreen::make(u"ScreenExpenseClaimDetail"_qs, u"Claim"_qs);
    // The label stands before the number field on purpose: if the choice went by position, the
    // label would be taken.
    claim->scrollForm->append(std::make_shared<KLabel>(u"LabelExpenseClaimName"_qs, u"Number"_qs));
    claim->scrollForm->append(std::make_shared<KTextField>(u"TextFieldExpenseClaimNumber"_qs));
    auto earlier = ActionRule::make(ActionVerb::showAlert);
    // Gives the screen an opening handler beforehand. The new load step has to be appended to its
    // steps; setting a fresh handler in its place would lose the alert.
    claim->setHandler(EventHandler::make(ActionTrigger::opening, {earlier}));
    addClaimReceipts({{u"ExpenseClaims"_qs, {{claim}, claim}}});
    const auto project = holding({claim});
    EXPECT_EQ(
        steps(*project, *claim, ActionTrigger::opening),
        (QStringList{
            u"ShowAlert - - '' - -"_qs,
            u"LoadRelated PhotoGridClaimReceipts Receipts '' Claim - ref=TextFieldExpenseClaimNumber.Text"_qs}));
}

// Checks that each figure on the overview is a label with a caption and one AddUp step, and that
// the charts are bound to a table.
TEST(VidozoScreens, OverviewFiguresAndCharts)
{
    const auto& project = vidozoExample();
    const auto overview = screenNamed(project, u"ScreenOverview"_qs);
    ASSERT_TRUE(overview);
    EXPECT_EQ(fieldNames(*overview),
              (QStringList{u"LabelOverviewHeading"_qs, u"LabelInvoiced"_qs, u"LabelInvoicedCaption"_qs,
                           u"LabelOpenTickets"_qs, u"LabelOpenTicketsCaption"_qs, u"LabelCustomers"_qs,
                           u"LabelCustomersCaption"_qs, u"LabelHoursBooked"_qs, u"LabelHoursBookedCaption"_qs,
                           u"LabelOverviewCharts"_qs, u"ChartRevenue"_qs, u"ChartUnpaid"_qs}));
    // Opening is the screen's one event, so the four steps compared next are everything it does by
    // itself. The charts have no step among them.
    EXPECT_EQ(overview->handlers.size(), 1);
    // Two ways of adding up are used: Total adds the values of the named column, as with Gross,
    // while How many counts rows, so tickets and customers name Number merely as the column to
    // count.
    EXPECT_EQ(steps(project, *overview, ActionTrigger::opening),
              (QStringList{u"AddUp LabelInvoiced Invoices '' - Gross option=Total"_qs,
                           u"AddUp LabelOpenTickets Tickets '' - Number option=How many"_qs,
                           u"AddUp LabelCustomers Customers '' - Number option=How many"_qs,
                           u"AddUp LabelHoursBooked TimeEntries '' - Hours option=Total"_qs}));
    // The type follows from what is added up: money is an amount, hours are a decimal and a count
    // is left as text.
    const QList<std::pair<QString, ColumnType>> types{{u"LabelInvoiced"_qs, ColumnType::amount},
                                                      {u"LabelOpenTickets"_qs, ColumnType::text},
                                                      {u"LabelHoursBooked"_qs, ColumnType::decimal}};
    for (const auto& [name, type] : types) {
        const auto value = control<KLabel>(project, u"ScreenOverview"_qs, name);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->type, type);
        EXPECT_EQ(value->text, u"—"_qs);
        EXPECT_EQ(value->style, KLabel::Style::big);
    }
    const auto unpaid = control<KChart>(project, u"ScreenOverview"_qs, u"ChartUnpaid"_qs);
    ASSERT_TRUE(unpaid);
    EXPECT_EQ(unpaid->boundTable, u"RevenueByMonth"_qs);
    EXPECT_EQ(unpaid->labelColumn, u"Month"_qs);
    EXPECT_EQ(unpaid->valueColumn, u"Unpaid"_qs);
    EXPECT_EQ(unpaid->style, KChart::Style::line);
    EXPECT_EQ(unpaid->height, 200);
    EXPECT_EQ(unpaid->tint, u"E11D48"_qs);
}

// Checks the two rate screens of the example, then calls rateScreen with made-up sections to see
// how it derives names and headings.
TEST(VidozoScreens, RateScreens)
{
    const auto& project = vidozoExample();
    EXPECT_EQ(fieldNames(*screenNamed(project, u"ScreenTravelRates"_qs)),
              (QStringList{u"LabelTravelRatesNote"_qs, u"LabelTravelRatesHeading"_qs,
                           u"ListBoxTravelRates"_qs, u"LabelForeignRatesHeading"_qs,
                           u"ListBoxForeignRates"_qs, u"LabelScreenTravelRatesDisclaimer"_qs}));
    // This is the second list on the screen. Its headings differ from the default, so they show
    // that headings reach the section they were given for.
    const auto foreign = control<KListBox>(project, u"ScreenTravelRates"_qs, u"ListBoxForeignRates"_qs);
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->columnHeadings,
              (QStringList{u"Country"_qs, u"Full Day"_qs, u"Arrival/Departure"_qs, u"Overnight"_qs}));
    const auto note = control<KLabel>(project, u"ScreenPayrollRates"_qs, u"LabelPayrollRatesNote"_qs);
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->text.startsWith(u"Income tax is worked out with the §32a EStG tariff"_qs));
    // Rate tables live in the project: the screens load nothing when they open.
    EXPECT_TRUE(screenNamed(project, u"ScreenTravelRates"_qs)->handlers.isEmpty());

    // A section without headings shows one "Item" column; every space of the title goes.
    const auto made = rateScreen(u"ScreenX"_qs, u"Some  Other Rates"_qs,
                                 {{u"A"_qs, u"a"_qs}, {u"B"_qs, u"b"_qs}}, {{u"One"_qs}}, u"note"_qs);
    EXPECT_EQ(made->name, u"ScreenX"_qs);
    // The title "Some  Other Rates" has two spaces in a row and becomes SomeOtherRates, so a
    // replacement that dropped only one space at each gap would be noticed.
    EXPECT_EQ(made->navigationBar->name, u"NavigationBarSomeOtherRates"_qs);
    EXPECT_EQ(made->scrollForm->name, u"ScrollFormSomeOtherRates"_qs);
    EXPECT_EQ(fieldNames(*made).first(), u"LabelSomeOtherRatesNote"_qs);
    // Two sections are passed but only one set of headings, {"One"}. It goes with section A, which
    // leaves B with the single default column.
    EXPECT_EQ(std::dynamic_pointer_cast<KListBox>(formField(*made, u"ListBoxB"_qs))->columnHeadings,
              QStringList{u"Item"_qs});
    // The closing label is named after the screen, giving LabelScreenXDisclaimer, while the note
    // at the top is named after the title, giving LabelSomeOtherRatesNote.
    EXPECT_EQ(fieldNames(*made).last(), u"LabelScreenXDisclaimer"_qs);
}

// The schedule, the map and the calendar each show records in their own way, yet picking one
// behaves as in a list. The test also checks the columns each board reads and how it is built
// without a detail screen.
TEST(VidozoScreens, BoardScreensOpenTheirRecords)
{
    const auto& project = vidozoExample();
    struct Case
    {
        QString screen, control, detail;
    };
    for (const auto& c : QList<Case>{{u"ScreenSchedule"_qs, u"GanttSchedule"_qs, u"ScreenJobDetail"_qs},
                                     {u"ScreenMap"_qs, u"MapCustomers"_qs, u"ScreenCustomerDetail"_qs},
                                     {u"ScreenDue"_qs, u"CalendarDue"_qs, u"ScreenTicketDetail"_qs}}) {
        // Kept as the common field type, so one loop can serve three different kinds of control.
        const auto board = formField(*screenNamed(project, c.screen), c.control);
        ASSERT_TRUE(board) << c.control.toStdString();
        EXPECT_EQ(steps(project, *board, ActionTrigger::rowSelected),
                  (QStringList{u"FillFormFromRow "_qs + c.control + u" - '' - - from="_qs + c.detail,
                               u"OpenScreen "_qs + c.detail + u" - '' - -"_qs}));
        // Each board's table is kept in a data file, so opening the screen loads it.
        EXPECT_EQ(openingSteps(project, c.screen).size(), 1);
        // Compares the start of the step only, because the table that follows differs from board
        // to board.
        EXPECT_TRUE(openingSteps(project, c.screen).first().startsWith(u"LoadRecords "_qs + c.control));
    }
    const auto gantt = control<KGantt>(project, u"ScreenSchedule"_qs, u"GanttSchedule"_qs);
    // The schedule is the one board with a second event: picking a job opens it, and moving a job
    // on the chart is handled separately.
    EXPECT_EQ(gantt->handlers.size(), 2);
    EXPECT_EQ(gantt->handlers.last()->trigger, ActionTrigger::rowMoved);
    EXPECT_EQ(gantt->scale, KGantt::Scale::weeks);
    EXPECT_EQ(gantt->groupColumn, u"Trade"_qs);
    EXPECT_EQ(gantt->lockedColumn, u"Locked"_qs);
    EXPECT_TRUE(gantt->fillsHeight);
    const auto calendar = control<KCalendar>(project, u"ScreenDue"_qs, u"CalendarDue"_qs);
    EXPECT_EQ(calendar->dateColumn, u"Due"_qs);
    EXPECT_TRUE(calendar->timeColumn.isEmpty());
    EXPECT_EQ(calendar->subtitleColumn, u"Customer"_qs);
    EXPECT_FALSE(calendar->fillsHeight);
    const auto map = control<KMap>(project, u"ScreenMap"_qs, u"MapCustomers"_qs);
    EXPECT_EQ(map->titleColumn, u"Name"_qs);
    EXPECT_EQ(map->subtitleColumn, u"City"_qs);
    EXPECT_TRUE(map->fillsHeight);

    // Without a detail screen the boards are made all the same, without opening anything.
    const auto schedule = scheduleScreen(nullptr);
    // With no detail screen the handler for picking a row is gone, while the one for moving a row
    // stays, since it does not depend on another screen.
    EXPECT_EQ(schedule->scrollForm->fields.last()->handlers.size(), 1);
    EXPECT_EQ(schedule->scrollForm->fields.last()->handlers.first()->trigger, ActionTrigger::rowMoved);
    // The map and the calendar are read as the first field of their forms, the schedule above as
    // the last. Putting a control before or after a board breaks these lines.
    EXPECT_TRUE(mapScreen(nullptr)->scrollForm->fields.first()->handlers.isEmpty());
    EXPECT_TRUE(dueScreen(nullptr)->scrollForm->fields.first()->handlers.isEmpty());
}

// Covers the screens whose controls act on each other: the parts model with its buttons and
// slider, the hall plan, and the inbox that turns a message into a ticket.
TEST(VidozoScreens, PartsHallAndInbox)
{
    const auto& project = vidozoExample();
    EXPECT_EQ(fieldNames(*screenNamed(project, u"ScreenParts"_qs)),
              (QStringList{u"ModelPump"_qs, u"LabelPartsHint"_qs, u"LabelAssemblyPicked"_qs,
                           u"LabelPartStock"_qs, u"ButtonOnlyThisPart"_qs, u"ButtonAllParts"_qs,
                           u"ButtonAssemblyOpen"_qs, u"SliderExplode"_qs, u"ListBoxParts"_qs}));
    // Names an object, one event and the exact steps expected for it. The loop below also requires
    // that the object has no other handler.
    struct Case
    {
        QString screen, object;
        ActionTrigger trigger;
        QStringList steps;
    };
    // The {} in 'Shelf {}' is expected as it stands, because the step is checked as built and not
    // run. In the inbox the message body is copied into TextAreaMessage before the language,
    // translation and summary steps, as all three read their text from there. The ticket's subject
    // is filled in before its screen is shown.
    const QList<Case> cases{
        {u"ScreenParts"_qs,
         u"ModelPump"_qs,
         ActionTrigger::rowSelected,
         {u"SetText LabelAssemblyPicked - '' - - ref=ModelPump.Cell.Name"_qs,
          u"SetText LabelPartStock - '{} in stock' - - ref=ModelPump.Cell.Value"_qs}},
        {u"ScreenParts"_qs,
         u"ButtonOnlyThisPart"_qs,
         ActionTrigger::tapped,
         {u"ShowOnlyPart ModelPump - '' - -"_qs}},
        {u"ScreenParts"_qs,
         u"ButtonAllParts"_qs,
         ActionTrigger::tapped,
         {u"ShowAllParts ModelPump - '' - -"_qs}},
        {u"ScreenParts"_qs,
         u"SliderExplode"_qs,
         ActionTrigger::valueChanged,
         {u"ExplodeModel ModelPump - '' - - ref=SliderExplode.Value"_qs}},
        {u"ScreenParts"_qs,
         u"ButtonAssemblyOpen"_qs,
         ActionTrigger::tapped,
         {u"FillFormFromRow ModelPump - '' - - from=ScreenPart"_qs, u"OpenScreen ScreenPart - '' - -"_qs}},
        {u"ScreenHall"_qs,
         u"CanvasHall"_qs,
         ActionTrigger::rowSelected,
         {u"SetText LabelShelf - 'Shelf {}' - - ref=CanvasHall.Cell.Tag"_qs}},
        {u"ScreenInbox"_qs,
         u"ListBoxMessages"_qs,
         ActionTrigger::rowSelected,
         {u"SetText LabelMessageSubject - '' - - ref=ListBoxMessages.Cell.Subject"_qs,
          u"SetText TextAreaMessage - '' - - ref=ListBoxMessages.Cell.Body"_qs,
          u"DetectLanguage LabelMessageLanguage - '' - - ref=TextAreaMessage.Text"_qs,
          u"Translate TextAreaTranslated - '' - - ref=TextAreaMessage.Text option=en"_qs,
          u"Summarize LabelMessageGist - '' - - ref=TextAreaMessage.Text option=One sentence"_qs}},
        {u"ScreenInbox"_qs,
         u"ButtonMakeTicket"_qs,
         ActionTrigger::tapped,
         {u"SetText TextFieldNewTicketSubject - '' - - ref=LabelMessageSubject.Text"_qs,
          u"PresentModal ScreenNewTicket - '' - -"_qs}},
    };
    for (const auto& c : cases) {
        const auto object = formField(*screenNamed(project, c.screen), c.object);
        ASSERT_TRUE(object) << c.object.toStdString();
        EXPECT_EQ(steps(project, *object, c.trigger), c.steps) << c.object.toStdString();
        EXPECT_EQ(object->handlers.size(), 1) << c.object.toStdString();
    }
    // The part screen filters its own model; the tables are the project's, so nothing is loaded.
    EXPECT_EQ(openingSteps(project, u"ScreenPart"_qs),
              QStringList{u"FilterList ModelPart Parts '' Tag - ref=TextFieldPartTag.Text"_qs});
    for (const auto& name : {u"ScreenParts"_qs, u"ScreenHall"_qs, u"ScreenInbox"_qs})
        EXPECT_TRUE(screenNamed(project, name)->handlers.isEmpty()) << name.toStdString();
    const auto model = control<KModel>(project, u"ScreenParts"_qs, u"ModelPump"_qs);
    EXPECT_EQ(model->scaleLow, u"C0504D"_qs);
    EXPECT_TRUE(model->showsInSpaceButton);
    const auto slider = control<KSlider>(project, u"ScreenParts"_qs, u"SliderExplode"_qs);
    EXPECT_EQ(slider->maximum, 1);
    // Compared as an exact double. From 0 to the maximum of 1 this step gives twenty positions
    // beyond the start.
    EXPECT_EQ(slider->step, 0.05);
    EXPECT_EQ(slider->value, 0);
    const auto canvas = control<KCanvas>(project, u"ScreenHall"_qs, u"CanvasHall"_qs);
    EXPECT_FALSE(canvas->isDrawable);
    EXPECT_EQ(canvas->scaleHigh, u"5AA469"_qs);

    // Without a part screen the open button does nothing; a new-ticket screen without the subject
    // field is only shown, and of two subject fields the first is filled.
    EXPECT_TRUE(formField(*partsScreen(nullptr), u"ButtonAssemblyOpen"_qs)->handlers.isEmpty());
    // With no new-ticket screen there is nothing to present, so the button is on the form but has
    // no handler.
    EXPECT_TRUE(formField(*inboxScreen(nullptr), u"ButtonMakeTicket"_qs)->handlers.isEmpty());
    auto ticket = KScreen::make(u"ScreenNewTicket"_qs, u"New Ticket"_qs);
    auto inbox = inboxScreen(ticket);
    // The ticket screen goes into the project as well, because the expected step text names it.
    auto p = holding({inbox, ticket});
    EXPECT_EQ(steps(*p, *formField(*inbox, u"ButtonMakeTicket"_qs), ActionTrigger::tapped),
              QStringList{u"PresentModal ScreenNewTicket - '' - -"_qs});
    auto first = std::make_shared<KTextField>(u"TextFieldNewTicketSubject"_qs);
    ticket->scrollForm->fields = {first, std::make_shared<KTextField>(u"TextFieldNewTicketSubject"_qs)};
    // The inbox is built again because the step for the subject is decided while the screen is
    // made. The inbox built earlier keeps its single step, whatever is added to the ticket later.
    inbox = inboxScreen(ticket);
    const auto fill =
        formField(*inbox, u"ButtonMakeTicket"_qs)->handler(ActionTrigger::tapped)->steps.first();
    // Both fields have the same name, so the step's text would read the same for either. Only the
    // ID shows that the first one is the target.
    EXPECT_EQ(fill->targetObjectID, first->id);
}

// Follows a mail merge: a template fills subject and body, the list gives the recipients, and one
// button makes a letter for each customer who agreed.
TEST(VidozoScreens, LetterScreens)
{
    const auto& project = vidozoExample();
    EXPECT_EQ(
        fieldNames(*screenNamed(project, u"ScreenRecipients"_qs)),
        (QStringList{u"LabelRecipientsHeading"_qs, u"PickerLetterTemplate"_qs, u"TextFieldLetterSubject"_qs,
                     u"TextAreaLetterBody"_qs, u"LabelRecipientsCount"_qs, u"LabelRecipientsCountCaption"_qs,
                     u"ButtonMakeTheLetters"_qs, u"ListBoxRecipients"_qs}));
    EXPECT_EQ(fieldNames(*screenNamed(project, u"ScreenLetter"_qs)),
              (QStringList{u"ButtonSendThisLetter"_qs, u"ButtonPrintThisLetter"_qs, u"DocumentLetter"_qs}));
    // Each step finds the row of LetterTemplates whose Name is the picker's text and copies one
    // column from it, Subject or Body. The same two steps are expected when the picker changes and
    // when the screen opens.
    const QStringList templates{
        u"LookupValue TextFieldLetterSubject LetterTemplates '' Name Subject ref=PickerLetterTemplate.Text"_qs,
        u"LookupValue TextAreaLetterBody LetterTemplates '' Name Body ref=PickerLetterTemplate.Text"_qs};
    const auto picker = control<KPicker>(project, u"ScreenRecipients"_qs, u"PickerLetterTemplate"_qs);
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->optionsTable, u"LetterTemplates"_qs);
    EXPECT_EQ(steps(project, *picker, ActionTrigger::valueChanged), templates);
    // The load-step pass leaves the screen alone: its list is loaded already.
    EXPECT_EQ(
        openingSteps(project, u"ScreenRecipients"_qs),
        QStringList(
            {u"LoadRecords ListBoxRecipients Customers '' - -"_qs,
             u"AddUp LabelRecipientsCount Customers 'yes' Marketing Consent Number option=How many"_qs}) +
            templates);
    // The opening handler starts with the list's load step and the count, so index 2 is its first
    // template lookup, the counterpart of the picker's step 0.
    const auto opening = screenNamed(project, u"ScreenRecipients"_qs)->handler(ActionTrigger::opening);
    // The two handlers have steps with the same text but must not share them: each needs its own
    // copy with its own ID.
    EXPECT_NE(opening->steps[2]->id, picker->handler(ActionTrigger::valueChanged)->steps[0]->id);
    const auto make = control<KButton>(project, u"ScreenRecipients"_qs, u"ButtonMakeTheLetters"_qs);
    // Brackets hold the steps nested in another step. The branch makes a letter only for rows with
    // yes under Marketing Consent, the same condition the recipient count uses, so the number on
    // the screen agrees with the letters made. The alert and the change of screen stand outside
    // the loop and come once at the end.
    EXPECT_EQ(
        steps(project, *make, ActionTrigger::tapped),
        (QStringList{u"ForEachRow ListBoxRecipients - '' - - [Branch - - '' - - if ListBoxRecipients Equals "
                     u"yes in Marketing Consent [MakeDocument DocumentLetter - '' - - option=The record on "
                     u"this screen paper=Letter]]"_qs,
                     u"ShowAlert - - 'The letters are made — one paper for every customer in the list who "
                     u"agreed to be written to. The last one is on the Letter tab.' - -"_qs,
                     u"OpenScreen ScreenLetter - '' - -"_qs}));
    const auto body = control<KTextArea>(project, u"ScreenRecipients"_qs, u"TextAreaLetterBody"_qs);
    EXPECT_EQ(body->height, 220);
    EXPECT_EQ(body->placeholder, u"Dear Sir or Madam …"_qs);
    const auto recipients = control<KListBox>(project, u"ScreenRecipients"_qs, u"ListBoxRecipients"_qs);
    EXPECT_EQ(recipients->columnWidths, (QList<double>{70, 150, 90, 80}));
}

// Checks the clock screen: each stamping is saved with its kind, employee and time, two timers
// keep work and break apart, and a last button files the day from what they show.
TEST(VidozoScreens, TimeClockStampsAndFilesTheDay)
{
    const auto& project = vidozoExample();
    const auto stamp = screenNamed(project, u"ScreenStamp"_qs);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->title, u"Clock"_qs);
    const auto names = fieldNames(*stamp);
    // The positions used below depend on this count, so the test stops here if it is wrong.
    ASSERT_EQ(names.size(), 25);
    EXPECT_EQ(names.mid(5, 5),
              (QStringList{u"ButtonStampIn"_qs, u"ButtonStampBreak"_qs, u"ButtonStampBack"_qs,
                           u"ButtonStampErrand"_qs, u"ButtonStampOut"_qs}));
    // The list of stampings is the last control of the stamping part; the heading for the day's
    // record follows directly at position 16.
    EXPECT_EQ(names[15], u"ListBoxTodaysStampings"_qs);
    EXPECT_EQ(names.mid(16, 1), QStringList{u"LabelDayHeading"_qs});
    EXPECT_EQ(names.last(), u"ButtonFileTheDay"_qs);

    // The day's employee field, later in the same form, names the stamp's column too: it is given
    // the picked employee as well.
    const QStringList stamping{u"SetText TextFieldStampingEmployee - '' - - ref=PickerStampEmployee.Text"_qs,
                               u"SetText TextFieldWorkDayEmployee - '' - - ref=PickerStampEmployee.Text"_qs,
                               u"TimeNow TextFieldStampingAt - '' - -"_qs,
                               u"TimeNow TextFieldStampingDay - '' - -"_qs,
                               u"SaveRecord - Stampings '' - -"_qs, u"PlayHaptic - - '' - -"_qs};
    // Expected after SaveRecord in each button below, so that the list is read again with the new
    // stamping in it. The rows are matched on Day with the field that TimeNow has just filled.
    const QString reload =
        u"LoadRelated ListBoxTodaysStampings Stampings '' Day - ref=TextFieldStampingDay.Text"_qs;
    // Builds the one step in which the stamping buttons differ before saving: kind with "Break"
    // gives "SetText TextFieldStampingKind - 'Break' - -".
    const auto kind = [](const QString& text) {
        return u"SetText TextFieldStampingKind - '"_qs + text + u"' - -"_qs;
    };
    // Clocking in resets both timers and starts the one for work. A break stops work and starts
    // the break timer without a reset, so a second break does not begin again at zero. An errand
    // leaves both timers as they are. Clocking out stops them but resets neither, because filing
    // the day still reads them.
    const QList<std::pair<QString, QStringList>> buttons{
        {u"ButtonStampIn"_qs,
         QStringList{kind(u"Clock in"_qs)} + stamping +
             QStringList{u"ResetTimer TimerAtWork - '' - -"_qs, u"StartTimer TimerAtWork - '' - -"_qs,
                         u"StopTimer TimerOnBreak - '' - -"_qs, u"ResetTimer TimerOnBreak - '' - -"_qs,
                         reload}},
        {u"ButtonStampBreak"_qs, QStringList{kind(u"Break"_qs)} + stamping +
                                     QStringList{u"StopTimer TimerAtWork - '' - -"_qs,
                                                 u"StartTimer TimerOnBreak - '' - -"_qs, reload}},
        {u"ButtonStampErrand"_qs, QStringList{kind(u"Errand"_qs)} + stamping + QStringList{reload}},
        {u"ButtonStampOut"_qs, QStringList{kind(u"Clock out"_qs)} + stamping +
                                   QStringList{u"StopTimer TimerAtWork - '' - -"_qs,
                                               u"StopTimer TimerOnBreak - '' - -"_qs, reload}},
    };
    for (const auto& [name, expected] : buttons)
        EXPECT_EQ(steps(project, *formField(*stamp, name), ActionTrigger::tapped), expected)
            << name.toStdString();
    EXPECT_EQ(control<KButton>(project, u"ScreenStamp"_qs, u"ButtonStampOut"_qs)->style, ButtonStyle::plain);
    // The day has to be set before the list is loaded, as the load step takes its value from that
    // field.
    EXPECT_EQ(steps(project, *stamp, ActionTrigger::opening),
              (QStringList{u"TimeNow TextFieldStampingDay - '' - -"_qs, reload}));
    const auto timer = control<KTimer>(project, u"ScreenStamp"_qs, u"TimerAtWork"_qs);
    // The timer waits for the clock-in button; starting by itself it would count from the opening
    // of the screen.
    EXPECT_FALSE(timer->startsOnItsOwn);
    EXPECT_EQ(timer->face, KTimer::Face::elapsed);
    EXPECT_EQ(timer->interval, 60);
    EXPECT_EQ(control<KTextField>(project, u"ScreenStamp"_qs, u"TextFieldStampingAt"_qs)->type,
              ColumnType::timestamp);

    // The order matters because Target is used twice. The lookup first puts the weekly hours
    // there, then the formula replaces them with a fifth: 38.5 becomes 7.7. With 8.25 hours worked
    // the balance is 0.55. Saving comes after the figures, and the alert after saving.
    EXPECT_EQ(steps(project, *formField(*stamp, u"ButtonFileTheDay"_qs), ActionTrigger::tapped),
              (QStringList{u"SetText TextFieldWorkDayEmployee - '' - - ref=PickerStampEmployee.Text"_qs,
                           u"TimeNow TextFieldWorkDayDate - '' - -"_qs,
                           u"SetText TextFieldWorkDayWorked - '' - - ref=TimerAtWork.Text"_qs,
                           u"SetText TextFieldWorkDayBreak - '' - - ref=TimerOnBreak.Text"_qs,
                           u"LookupValue TextFieldWorkDayTarget Employees '' Number Weekly Hours "
                           u"ref=PickerStampEmployee.Text"_qs,
                           u"Calculate TextFieldWorkDayTarget - 'round({Target} / 5, 2)' - -"_qs,
                           u"Calculate LabelWorkDayBalance - 'round({Worked} - {Target}, 2)' - -"_qs,
                           u"SaveRecord - WorkDays '' - -"_qs, u"ShowAlert - - 'Filed.' - -"_qs}));
}

// Checks the balances screen and the scheduled module that refills its table. The module works
// through the screen's own fields and lists, so renaming a control there changes the steps
// expected here.
TEST(VidozoScreens, BalancesAndTheNightlyTally)
{
    const auto& project = vidozoExample();
    const auto balances = screenNamed(project, u"ScreenBalances"_qs);
    ASSERT_TRUE(balances);
    // Skips the first six controls and compares the rest of the form. These are the fields the
    // module fills for each employee before it saves.
    EXPECT_EQ(fieldNames(*balances).mid(6),
              (QStringList{u"TextFieldBalanceEmployee"_qs, u"TextFieldBalanceName"_qs,
                           u"TextFieldBalanceHours"_qs, u"TextFieldBalanceBalance"_qs,
                           u"TextFieldBalanceDays"_qs, u"TextFieldBalanceUpdated"_qs}));
    const auto search = control<KTextField>(project, u"ScreenBalances"_qs, u"TextFieldSearchBalance"_qs);
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->isSearch);
    // A search field goes without a caption.
    EXPECT_TRUE(search->caption.isEmpty());
    EXPECT_EQ(
        steps(project, *search, ActionTrigger::textChanged),
        QStringList{u"FilterList ListBoxBalances Balances '' Name - ref=TextFieldSearchBalance.Text"_qs});
    // Both lists read data files: the load-step pass loads them, in reverse form order.
    EXPECT_EQ(openingSteps(project, u"ScreenBalances"_qs),
              (QStringList{u"LoadRecords ListBoxBalancePeople Employees '' - -"_qs,
                           u"LoadRecords ListBoxBalances Balances '' - -"_qs}));

    // The next line takes the first module without a further check, so an empty list has to stop
    // the test here.
    ASSERT_EQ(project.modules.size(), 1);
    const auto& module = *project.modules.first();
    EXPECT_EQ(module.name, u"TallyTheBalances"_qs);
    EXPECT_EQ(module.summary, u"Adds up everybody's hours and balance, and files them."_qs);
    EXPECT_EQ(module.icon, u"sum"_qs);
    EXPECT_TRUE(module.parameters.isEmpty());
    // The steps below set and read controls such as TextFieldBalanceEmployee, and this is the
    // screen that has them.
    EXPECT_EQ(module.homeScreenID, balances->id);
    EXPECT_EQ(module.schedule, ModuleSchedule::daily(3, 0));
    // Begins with a space so that it can be joined straight to a step's text: "… Employee Worked"
    // followed by it ends in "Worked ref=ListBoxBalancePeople.Cell.Number".
    const QString cell = u" ref=ListBoxBalancePeople.Cell.Number"_qs;
    // The employees are loaded first because the loop walks the rows of that list. For each row
    // the number and name are set, hours, balance and days are added up from the WorkDays rows of
    // that employee, and the record is saved once all fields are filled. The list of balances is
    // loaded after the loop, so it shows what was just saved.
    EXPECT_EQ(
        stepTexts(project, module.steps),
        (QStringList{
            u"LoadRecords ListBoxBalancePeople Employees '' - -"_qs,
            u"ForEachRow ListBoxBalancePeople - '' - - [SetText TextFieldBalanceEmployee - '' - -"_qs + cell +
                u"; SetText TextFieldBalanceName - '' - - ref=ListBoxBalancePeople.Cell.Name"_qs +
                u"; AddUp TextFieldBalanceHours WorkDays '' Employee Worked"_qs + cell + u" option=Total"_qs +
                u"; AddUp TextFieldBalanceBalance WorkDays '' Employee Balance"_qs + cell +
                u" option=Total"_qs + u"; AddUp TextFieldBalanceDays WorkDays '' Employee Date"_qs + cell +
                u" option=How many"_qs +
                u"; TimeNow TextFieldBalanceUpdated - '' - -; SaveRecord - Balances '' - -"_qs +
                u"; SetVariable - - '1' PeopleCounted -]"_qs,
            u"LoadRecords ListBoxBalances Balances '' - -"_qs}));

    ASSERT_EQ(project.variables.size(), 1);
    const auto& counted = project.variables.first();
    EXPECT_EQ(counted.name, u"PeopleCounted"_qs);
    EXPECT_EQ(counted.type, ColumnType::integer);
    // The variable belongs to the module and not to the whole project; the scope holds the
    // module's ID, so the two have to match.
    EXPECT_EQ(counted.scope, ProjectVariable::Scope::module(module.id));
    // The start value is kept as text even though the variable is an integer.
    EXPECT_EQ(counted.startValue, u"0"_qs);
    EXPECT_FALSE(counted.isRemembered);
}
