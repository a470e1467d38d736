// What the generated record screens of the example gain by hand: the expense forms that look up
// their rates and add up, the biggest-first invoices, headings and list totals on detail screens,
// and the receipt scanner with the camera capability it needs.

#include "samples/VidozoExampleBuilder.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KPicker.h"

namespace kv::VidozoExample {

namespace {

// Gives the form in which columns and headings appear inside object names: "VAT ID" becomes
// "VATID", so a lookup can ask for "TextFieldCustomerVATID". The text comes in by value, so
// remove() works on a copy and the caller's string stays as it was.
QString withoutSpaces(QString text)
{
    return text.remove(u' ');
}

// Swaps the free-text country field of a "ScreenNew" form for a menu picker fed from the Country
// column of ForeignRates, at the same place in the form. For "ExpenseLine" it takes out
// TextFieldNewExpenseLineCountry and puts in PickerNewExpenseLineCountry. If the screen or the
// field is not found, the form is left as it is.
void replaceCountryField(const GeneratedScreens& generated, const QString& table, const QString& singular)
{
    const auto screen = generatedScreen(generated, table, u"ScreenNew"_qs + singular);
    if (!screen) return;
    const auto field = formField(*screen, u"TextFieldNew"_qs + singular + u"Country"_qs);
    if (!field) return;
    auto& fields = screen->scrollForm->fields;
    // Has to be read before the removal: once the field is out of the list, indexOf would give -1
    // and the picker would lose its place.
    const qint64 position = fields.indexOf(field);
    fields.removeIf([&](const KelvasterObjectPtr& object) { return object->id == field->id; });
    auto picker = std::make_shared<KPicker>(u"PickerNew"_qs + singular + u"Country"_qs);
    picker->options.clear();
    picker->selectedIndex = 0;
    picker->caption = u"Country"_qs;
    picker->style = KPicker::Style::menu;
    picker->optionsTable = u"ForeignRates"_qs;
    picker->optionsColumn = u"Country"_qs;
    screen->scrollForm->insert(picker, position);
}

// Ties the new expense line together: the country or the kind looks up the rate, and the amount
// follows as quantity times rate. It finds the controls by name, among them the picker that
// replaceCountryField creates, so that has to run first. If one of the five is missing, no handler
// is set at all.
void addExpenseLineHandlers(const GeneratedScreens& generated)
{
    const auto screen = generatedScreen(generated, u"ExpenseLines"_qs, u"ScreenNewExpenseLine"_qs);
    if (!screen) return;
    const auto picker = formField(*screen, u"PickerNewExpenseLineCountry"_qs);
    const auto rate = formField(*screen, u"TextFieldNewExpenseLineRate"_qs);
    const auto amount = formField(*screen, u"TextFieldNewExpenseLineAmount"_qs);
    const auto quantity = formField(*screen, u"TextFieldNewExpenseLineQuantity"_qs);
    const auto kind = formField(*screen, u"TextFieldNewExpenseLineKind"_qs);
    if (!picker || !rate || !amount || !quantity || !kind) return;

    // Serves as the pattern for the four handlers below, each of which takes its own copy(), so no
    // two handlers share one step object. With a quantity of 3 and a rate of 28 the amount comes
    // to 84.
    const auto amountStep = calculation(amount->id, u"Quantity * Rate"_qs);

    auto allowance = ActionRule::make(ActionVerb::lookupValue);
    allowance->targetObjectID = rate->id;
    allowance->targetTable = u"ForeignRates"_qs;
    allowance->valueRef = reference(picker->id, ValueRef::Property::text);
    allowance->columnName = u"Country"_qs;
    allowance->resultColumn = u"Full Day"_qs;
    // The lookup stands before the calculation so that the amount is worked out from the rate just
    // found; the other way round it would use the rate of the country picked before.
    picker->setHandler(EventHandler::make(ActionTrigger::valueChanged, {allowance, amountStep->copy()}));

    quantity->setHandler(EventHandler::make(ActionTrigger::textChanged, {amountStep->copy()}));
    // With a handler of its own, a rate typed over by hand changes the amount too, not only one
    // that was looked up.
    rate->setHandler(EventHandler::make(ActionTrigger::textChanged, {amountStep->copy()}));

    auto mileage = ActionRule::make(ActionVerb::lookupValue);
    mileage->targetObjectID = rate->id;
    mileage->targetTable = u"TravelRates"_qs;
    // This is the key looked up in the Item column of TravelRates, dash included. If that row is
    // reworded, the text here has to change with it.
    mileage->stringValue = u"Business travel, own car — every km driven, there and back"_qs;
    mileage->columnName = u"Item"_qs;
    mileage->resultColumn = u"Amount"_qs;
    // The condition belongs to the lookup alone, so a kind other than "Mileage" leaves the rate
    // untouched. The calculation after it has no condition and runs on every change of the kind.
    mileage->condition =
        std::make_shared<ActionCondition>(kind->id, ActionCondition::Test::equals, u"Mileage"_qs);
    kind->setHandler(EventHandler::make(ActionTrigger::textChanged, {mileage, amountStep->copy()}));
}

// Gives each of the four part fields the same sum over all of them, so it does not matter which
// one is edited: meals 56, mileage 30, lodging 90 and other 4 make a total of 180. calculation()
// is called anew for each field, so the handlers do not share a step. A part without a field is
// skipped and the others are still wired.
void addExpenseClaimTotal(const GeneratedScreens& generated)
{
    const auto screen = generatedScreen(generated, u"ExpenseClaims"_qs, u"ScreenNewExpenseClaim"_qs);
    if (!screen) return;
    const auto total = formField(*screen, u"TextFieldNewExpenseClaimTotal"_qs);
    if (!total) return;
    for (const auto& part : {u"Meals"_qs, u"Mileage"_qs, u"Lodging"_qs, u"Other"_qs}) {
        const auto field = claimField(screen->scrollForm->fields, part);
        if (!field) continue;
        field->setHandler(EventHandler::make(
            ActionTrigger::textChanged, {calculation(total->id, u"Meals + Mileage + Lodging + Other"_qs)}));
    }
}

} // namespace

// Expects the screens from addGeneratedScreens. Both pickers go in first, because
// addExpenseLineHandlers looks for the line's picker by name and gives up without it. The claim
// form gets a picker too, but no rate lookup; its handlers only add up the total.
void addExpenseEntry(const GeneratedScreens& generated)
{
    replaceCountryField(generated, u"ExpenseLines"_qs, u"ExpenseLine"_qs);
    replaceCountryField(generated, u"ExpenseClaims"_qs, u"ExpenseClaim"_qs);
    addExpenseLineHandlers(generated);
    addExpenseClaimTotal(generated);
}

// Adds a button that sorts the invoice list by gross. The table is read from the schema only to
// find where the Gross column stands; if the screen, the list, the table or the column is missing,
// there is no button.
void addBiggestInvoicesButton(const GeneratedScreens& generated, const KelvasterProject& project)
{
    const auto screen = generatedScreen(generated, u"Invoices"_qs, u"ScreenInvoices"_qs);
    if (!screen) return;
    const auto list = formField(*screen, u"ListBoxInvoices"_qs);
    if (!list) return;
    const auto table = project.schema.table(u"Invoices"_qs);
    if (!table) return;
    // The sort step names its column by number, counted from 0 in the order of columnNames(), so a
    // column moved in the schema is followed here. A result of -1 means there is no such column,
    // and it must not reach the step.
    const qsizetype gross = table->columnNames().indexOf(u"Gross"_qs);
    if (gross < 0) return;
    auto button =
        std::make_shared<KButton>(u"ButtonBiggestInvoices"_qs, u"Biggest first"_qs, ButtonStyle::tinted);
    auto sort = ActionRule::make(ActionVerb::sortList);
    sort->targetObjectID = list->id;
    // Down: the biggest gross first.
    sort->boolValue = false;
    sort->numberValue = double(gross);
    button->setHandler(EventHandler::make(ActionTrigger::tapped, {sort}));
    // Position 1 leaves the search field, which addGeneratedScreens puts at 0, on top and places
    // the button right below it.
    screen->scrollForm->insert(button, 1);
}

// Puts a heading directly above the field of each named column on a detail screen; a pair holds
// the column first and the heading's text second. For "Customer", the pair "VAT ID" and "For the
// invoice" puts LabelCustomerFortheinvoice above TextFieldCustomerVATID. A column with no such
// field gets no heading, and the remaining pairs go on.
void addFieldHeadings(const GeneratedScreens& generated, const QString& table, const QString& singular,
                      const QList<std::pair<QString, QString>>& pairs)
{
    const auto screen = generatedScreen(generated, table, u"Screen"_qs + singular + u"Detail"_qs);
    if (!screen) return;
    // A reference to the form's own list, not a copy, so each search below sees the headings that
    // earlier rounds have inserted.
    auto& fields = screen->scrollForm->fields;
    for (auto pair = pairs.crbegin(); pair != pairs.crend(); ++pair) {
        const QString column = withoutSpaces(pair->first);
        const QString textField = u"TextField"_qs + singular + column;
        const QString datePicker = u"DatePicker"_qs + singular + column;
        // The control's prefix depends on the kind of column, so both names are tried: "Due" on a
        // ticket may be TextFieldTicketDue or DatePickerTicketDue.
        const auto found = std::find_if(fields.begin(), fields.end(), [&](const KelvasterObjectPtr& field) {
            return field->name == textField || field->name == datePicker;
        });
        if (found == fields.end()) continue;
        // Kept as an index, since insert() takes a position. It is worked out again in every round
        // because each heading moves the fields after it down by one.
        const qint64 position = found - fields.begin();
        screen->scrollForm->insert(label(u"Label"_qs + singular + withoutSpaces(pair->second), pair->second,
                                         KLabel::Style::heading, ColumnType::text),
                                   position);
    }
}

// Adds a figure with its caption at the end of a detail screen and fills it when the screen opens,
// with a formula such as "sum(ListBoxInvoiceInvoiceItems, Net)". The list box must already be on
// the screen under exactly that name, otherwise nothing is added; build() therefore calls this
// after its addLineList calls.
void addListTotal(const GeneratedScreens& generated, const QString& table, const QString& singular,
                  const QString& listBox, const QString& column, const QString& caption, ColumnType type)
{
    const auto screen = generatedScreen(generated, table, u"Screen"_qs + singular + u"Detail"_qs);
    if (!screen || !formField(*screen, listBox)) return;
    const auto total = addComputedLabel(*screen, singular + withoutSpaces(caption), caption, type);
    // Goes behind the opening steps the screen already has, and addLoadSteps later puts its loads
    // in front, so the sum comes after the steps that fill the list.
    addOpeningSteps(*screen, {calculation(total->id, u"sum("_qs + listBox + u", "_qs + column + u")"_qs)});
}

// Declares the camera and puts the scanner, a hint and a button on top of the new receipt form.
// The capability is set before the screen is looked up, so the project has it even if the form is
// missing.
void addReceiptScanning(const GeneratedScreens& generated, KelvasterProject& project)
{
    AppCapability camera;
    camera.id = QUuid::createUuid();
    camera.kind = AppCapability::Kind::camera;
    camera.usageDescription = u"Vidozo photographs receipts and reads what is on them."_qs;
    // Replaces the whole list, so a capability put into the project earlier would be lost here.
    // Another one has to be added to this list or appended afterwards.
    project.capabilities = {camera};

    const auto screen = generatedScreen(generated, u"Receipts"_qs, u"ScreenNewReceipt"_qs);
    if (!screen) return;
    auto scanner = std::make_shared<KCamera>(u"CameraReceipt"_qs, u"ReceiptScans"_qs);
    scanner->caption = u"Hold a receipt in the frame"_qs;
    scanner->height = 300;
    scanner->looksFor = {KCamera::Detector::text, KCamera::Detector::documents};
    scanner->modelFile.clear();
    scanner->oncePerValue = true;
    scanner->keepsFrames = false;
    scanner->highlight = KCamera::Highlight::labels;
    scanner->minimumConfidence = 0.5;
    scanner->usesFrontCamera = false;
    scanner->torch = false;
    // The scanner, the hint and the button go in at 0, 1 and 2, in that order, so they end up
    // above the form's generated fields. Each position counts on the inserts before it.
    screen->scrollForm->insert(scanner, 0);
    screen->scrollForm->insert(label(u"LabelScanHint"_qs,
                                     u"Tap what it reads to put it in the field it belongs in."_qs,
                                     KLabel::Style::body, ColumnType::text),
                               1);

    const auto vendor = formField(*screen, u"TextFieldNewReceiptVendor"_qs);
    const auto gross = formField(*screen, u"TextFieldNewReceiptGross"_qs);
    const auto date = formField(*screen, u"DatePickerNewReceiptDate"_qs);
    if (vendor && gross && date) {
        // Makes a new step on every call, which copies the Value cell of the row tapped in the
        // scanner into the given field. It captures by reference and is used only inside this
        // block, so nothing it refers to has gone by then.
        const auto fill = [&](const KelvasterObjectPtr& target) {
            auto step = ActionRule::make(ActionVerb::setText);
            step->targetObjectID = target->id;
            step->valueRef = reference(scanner->id, ValueRef::Property::cell, u"Value"_qs);
            return step;
        };
        auto isDate = ActionRule::make(ActionVerb::whenValue);
        isDate->stringValue = u"Date"_qs;
        isDate->thenSteps = {fill(date)};
        auto otherwise = ActionRule::make(ActionVerb::whenValue);
        otherwise->thenSteps = {fill(vendor)};
        auto choose = ActionRule::make(ActionVerb::choose);
        choose->valueRef = reference(scanner->id, ValueRef::Property::cell, u"Kind"_qs);
        choose->thenSteps = {isDate, otherwise};
        scanner->setHandler(EventHandler::make(ActionTrigger::rowSelected, {choose}));
    }

    // The button is added only to a form that has a picture field. Its step is aimed at the
    // scanner by id, because that is the control with the camera.
    if (formField(*screen, u"ImageNewReceiptScan"_qs)) {
        auto keep = std::make_shared<KButton>(u"ButtonKeepTheReceipt"_qs, u"Keep the picture"_qs,
                                              ButtonStyle::filled);
        auto photo = ActionRule::make(ActionVerb::takePhoto);
        photo->targetObjectID = scanner->id;
        keep->setHandler(EventHandler::make(ActionTrigger::tapped, {photo}));
        screen->scrollForm->insert(keep, 2);
    }
}

} // namespace kv::VidozoExample
