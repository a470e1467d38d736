// What the generated detail screens of the example's records gain: the lists of the rows they
// own, the photographed receipts of an expense claim, and for the business documents their
// worked-out figures with the document as it goes out, to send or print.

#include "samples/VidozoExampleBuilder.h"

#include "ai/ScreenFactory.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/papers/PaperScope.h"

namespace kv::VidozoExample {

// Ties a parent's detail screen to its child rows in three parts: a heading with a list box, a row
// handler that opens the child's detail screen, and a load step among the parent's opening steps.
// Objects refer to each other by id, so the box has to exist before the steps that name it.
void addLineList(const KelvasterProject& project, const GeneratedScreens& generated, const LineList& list)
{
    const auto parent =
        generatedScreen(generated, list.parentTable, u"Screen"_qs + list.parentSingular + u"Detail"_qs);
    const auto child =
        generatedScreen(generated, list.childTable, u"Screen"_qs + list.childSingular + u"Detail"_qs);
    // Both screens are looked up before anything is appended, so a missing one leaves the parent
    // unchanged.
    if (!parent || !child) return;
    // Field names carry no spaces, so they are taken out of a copy of the column name: "Invoice"
    // with "Due Date" looks for "TextFieldInvoiceDueDate". The result may be null, which is dealt
    // with below.
    const auto key =
        formField(*parent, u"TextField"_qs + list.parentSingular + QString(list.keyColumn).remove(u' '));

    // Headings are the table's first columns in schema order. The count is clamped at zero because
    // mid() takes -1 as "all the rest"; a table the schema lacks gives no headings.
    QStringList headings;
    if (const auto table = project.schema.table(list.childTable))
        headings = table->columnNames().mid(0, std::max<qsizetype>(list.columnCount, 0));
    // Two lists of the same child on one parent need different suffixes, or their boxes and
    // headings would share names.
    const QString name = u"ListBox"_qs + list.parentSingular +
                         (list.nameSuffix.isEmpty() ? ScreenFactory::plural(list.childSingular) : list.nameSuffix);
    auto box = std::make_shared<KListBox>(name, list.childTable);
    box->columnHeadings = headings;
    box->height = 260;
    parent->scrollForm->append(label(u"Label"_qs + name, list.heading, KLabel::Style::heading));
    parent->scrollForm->append(box);
    box->setHandler(EventHandler::make(ActionTrigger::rowSelected, openRecordSteps(*box, *child)));

    auto load = ActionRule::make(ActionVerb::loadRelated);
    load->targetObjectID = box->id;
    load->targetTable = list.childTable;
    load->columnName = list.linkColumn;
    // Without a field of its number the parent's number is the text of its first label.
    const auto number = key ? key : firstLabel(parent->scrollForm->fields);
    if (number) load->valueRef = reference(number->id, ValueRef::Property::text);
    // The step goes after the opening steps already there, so several lists on one parent load in
    // the order they were added.
    addOpeningSteps(*parent, {load});
}

// Works like a line list, but fills a photo grid and gives it no row handler.
void addClaimReceipts(const GeneratedScreens& generated)
{
    const auto screen = generatedScreen(generated, u"ExpenseClaims"_qs, u"ScreenExpenseClaimDetail"_qs);
    if (!screen) return;
    // The number is found before the new heading is appended, so the fallback to the first label
    // cannot pick that heading.
    auto number = formField(*screen, u"TextFieldExpenseClaimNumber"_qs);
    if (!number) number = firstLabel(screen->scrollForm->fields);
    if (!number) return;
    screen->scrollForm->append(label(u"LabelClaimReceipts"_qs, u"The receipts"_qs, KLabel::Style::heading));
    auto grid = std::make_shared<KPhotoGrid>(u"PhotoGridClaimReceipts"_qs, u"Receipts"_qs, u"Scan"_qs,
                                             u"Vendor"_qs, 3);
    grid->caption.clear();
    grid->height = 260;
    screen->scrollForm->append(grid);
    auto load = ActionRule::make(ActionVerb::loadRelated);
    load->targetObjectID = grid->id;
    load->targetTable = u"Receipts"_qs;
    load->columnName = u"Claim"_qs;
    load->valueRef = reference(number->id, ValueRef::Property::text);
    addOpeningSteps(*screen, {load});
}

void addDocuments(const GeneratedScreens& generated)
{
    struct Figure
    {
        QString name, caption, formula;
    };
    // An empty `paper` means the document is made from the detail screen itself instead of a named
    // paper.
    struct Document
    {
        QString table, singular, noun, paper;
        QList<Figure> figures;
    };
    // Shared by both payslip figures, so the total taken off and the net pay cannot drift apart.
    const QString deductions =
        u"{Income Tax} + {Church Tax} + {Health} + {Care} + {Pension} + {Unemployment}"_qs;
    // The brackets in the net formula matter. With gross 3000 and deductions 400, 0, 250, 50, 280
    // and 40, the sum is 1020 and net is 1980; without brackets only the first would be
    // subtracted, giving 3220.
    const QList<Document> documents{
        {u"Invoices"_qs,
         u"Invoice"_qs,
         u"invoice"_qs,
         u"Invoice"_qs,
         {{u"InvoiceGrossSum"_qs, u"What the customer owes — net and VAT together"_qs, u"{Net} + {VAT}"_qs}}},
        {u"DeliveryNotes"_qs, u"DeliveryNote"_qs, u"delivery note"_qs, u"Delivery Note"_qs, {}},
        {u"Payslips"_qs,
         u"Payslip"_qs,
         u"payslip"_qs,
         QString(),
         {{u"PayslipDeducted"_qs, u"Taken off in all — tax, church tax and the four insurances"_qs,
           deductions},
          {u"PayslipNet"_qs, u"Net pay, what reaches the account"_qs,
           u"{Gross} - ("_qs + deductions + u')'}}},
        {u"ExpenseClaims"_qs,
         u"ExpenseClaim"_qs,
         u"expense claim"_qs,
         QString(),
         {{u"ExpenseClaimSum"_qs, u"The whole claim — meals, mileage, lodging and the rest"_qs,
           u"{Meals} + {Mileage} + {Lodging} + {Other}"_qs}}},
    };
    for (const auto& document : documents) {
        const auto entry = generated.constFind(document.table);
        if (entry == generated.constEnd()) continue;
        const auto screen = detailScreen(entry->screens, document.singular);
        if (!screen) continue;

        // Collects the figures' calculations first and the document step last.
        QList<ActionRulePtr> opening;
        if (document.singular != u"DeliveryNote"_qs)
            screen->scrollForm->append(label(u"Label"_qs + document.singular + u"Bottom"_qs,
                                             u"What it comes to"_qs, KLabel::Style::heading));
        QList<std::shared_ptr<KLabel>> values;
        for (const auto& figure : document.figures)
            values.append(addComputedLabel(*screen, figure.name, figure.caption, ColumnType::amount));
        // `values` and `figures` run in parallel, so label i receives formula i. A delivery note
        // has no figures and adds no calculation.
        for (qsizetype i = 0; i < document.figures.size(); ++i)
            opening.append(calculation(values[i]->id, document.figures[i].formula));

        auto send = std::make_shared<KButton>(u"ButtonSend"_qs + document.singular, u"Send it"_qs,
                                              ButtonStyle::filled);
        auto print = std::make_shared<KButton>(u"ButtonPrint"_qs + document.singular, u"Print"_qs,
                                               ButtonStyle::filled);
        auto shown = std::make_shared<KDocument>(u"Document"_qs + document.singular);
        shown->caption = u"The "_qs + document.noun + u", as it goes out"_qs;
        shown->height = 460;
        screen->scrollForm->append(send);
        screen->scrollForm->append(print);
        screen->scrollForm->append(shown);

        auto make = ActionRule::make(ActionVerb::makeDocument);
        make->targetObjectID = shown->id;
        if (!document.paper.isEmpty()) {
            make->paperName = document.paper;
            make->option = rawText(PaperScope::record);
        } else {
            make->sourceObjectID = screen->id;
        }
        // Comes after the calculations, because a document made from the screen would otherwise
        // find the figure labels still unfilled.
        opening.append(make);
        addOpeningSteps(*screen, opening);

        // Sending and printing both point at the document control filled on opening, so neither
        // button makes a document of its own.
        auto share = ActionRule::make(ActionVerb::shareFile);
        share->targetObjectID = shown->id;
        send->setHandler(EventHandler::make(ActionTrigger::tapped, {share}));
        auto printing = ActionRule::make(ActionVerb::printDocument);
        printing->targetObjectID = shown->id;
        print->setHandler(EventHandler::make(ActionTrigger::tapped, {printing}));
    }
}

} // namespace kv::VidozoExample
