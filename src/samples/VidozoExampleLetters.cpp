// The example's letters: a template picked and edited, one letter paper for every customer who
// agreed to be written to, and the letter as it goes out, to send or print.

#include "samples/VidozoExampleBuilder.h"

#include "core/models/objects/KDocument.h"
#include "core/models/objects/KListBox.h"
#include "core/models/papers/PaperScope.h"
#include "samples/SampleScreenFrame.h"

namespace kv::VidozoExample {

namespace {

// Builds the step that fills one control from the picked template: the picker's text is looked up
// in the Name column of LetterTemplates, and the given column of that row goes into the target.
// With "Price list" picked and Subject asked for, the subject field receives "Our prices from 1
// January".
ActionRulePtr templateLookup(const KelvasterObject& target, const KPicker& picker, const QString& column)
{
    auto step = valueStep(target, picker, ActionVerb::lookupValue, ValueRef::Property::text);
    step->targetTable = u"LetterTemplates"_qs;
    step->columnName = u"Name"_qs;
    step->resultColumn = column;
    return step;
}

// Aims a step at the document control by its id. Making, sharing and printing all go through here,
// so the paper made from the Recipients screen is the one the Letter screen sends or prints.
ActionRulePtr onDocument(ActionVerb verb, const KDocument& document)
{
    auto step = ActionRule::make(verb);
    step->targetObjectID = document.id;
    return step;
}

} // namespace

// Returned as a pair so that subject and body come from the same template. The list runs both when
// the picker changes and when the Recipients screen opens.
QList<ActionRulePtr> templateSteps(const KTextField& subject, const KPicker& picker, const KTextArea& body)
{
    return {templateLookup(subject, picker, u"Subject"_qs), templateLookup(body, picker, u"Body"_qs)};
}

// Builds the Letter screen first, because the steps behind the Recipients screen's button need the
// ids of the document and of the Letter screen. Steps refer to controls by id, so a control has to
// exist before a step can be aimed at it.
QList<KScreenPtr> letterScreens()
{
    auto send = std::make_shared<KButton>(u"ButtonSendThisLetter"_qs, u"Send it"_qs, ButtonStyle::filled);
    auto print = std::make_shared<KButton>(u"ButtonPrintThisLetter"_qs, u"Print"_qs, ButtonStyle::filled);
    auto document = std::make_shared<KDocument>(u"DocumentLetter"_qs);
    document->caption = u"The letter as it goes out"_qs;
    document->height = 460;
    send->setHandler(
        EventHandler::make(ActionTrigger::tapped, {onDocument(ActionVerb::shareFile, *document)}));
    print->setHandler(
        EventHandler::make(ActionTrigger::tapped, {onDocument(ActionVerb::printDocument, *document)}));
    auto letter = SampleScreenFrame::screen(u"Letter"_qs, u"Letter"_qs, false, {send, print, document});

    auto picker = std::make_shared<KPicker>(u"PickerLetterTemplate"_qs, QStringList(), u"Letter"_qs);
    // The picker's fixed option list is empty because its choices come from this table column. It
    // is the same column templateLookup searches, so a picked name can be found there.
    picker->optionsTable = u"LetterTemplates"_qs;
    picker->optionsColumn = u"Name"_qs;
    auto subject =
        std::make_shared<KTextField>(u"TextFieldLetterSubject"_qs, u"What it is about"_qs, u"Subject"_qs);
    auto body =
        std::make_shared<KTextArea>(u"TextAreaLetterBody"_qs, u"Dear Sir or Madam …"_qs, u"Letter"_qs, 220);
    auto count = label(u"LabelRecipientsCount"_qs, u"—"_qs, KLabel::Style::big);
    auto make =
        std::make_shared<KButton>(u"ButtonMakeTheLetters"_qs, u"Make the letters"_qs, ButtonStyle::filled);
    auto recipients = std::make_shared<KListBox>(u"ListBoxRecipients"_qs, u"Customers"_qs);
    // Headings and widths pair up by position, so they have to stay equally long. The branch below
    // reads the consent under the same heading.
    recipients->columnHeadings = {u"Number"_qs, u"Name"_qs, u"City"_qs, u"Marketing Consent"_qs};
    recipients->columnWidths = {70, 150, 90, 80};
    recipients->height = 300;

    picker->setHandler(
        EventHandler::make(ActionTrigger::valueChanged, templateSteps(*subject, *picker, *body)));

    // These steps nest from the inside out: the paper sits in the consent branch, and the branch
    // in the loop over the list's rows. For three customers reading yes, no, yes, two papers are
    // made.
    auto paper = onDocument(ActionVerb::makeDocument, *document);
    paper->paperName = u"Letter"_qs;
    paper->option = rawText(PaperScope::record);
    auto agreed = ActionRule::make(ActionVerb::branch);
    // The word and the column match those of the count below, so the announced number and the
    // papers made follow one test. There are no steps for the other case, so a customer without
    // consent is passed over.
    agreed->condition = std::make_shared<ActionCondition>(recipients->id, ActionCondition::Test::equals,
                                                          u"yes"_qs, u"Marketing Consent"_qs);
    agreed->thenSteps = {paper};
    auto everyone = ActionRule::make(ActionVerb::forEachRow);
    everyone->targetObjectID = recipients->id;
    everyone->thenSteps = {agreed};
    auto done = ActionRule::make(ActionVerb::showAlert);
    done->stringValue =
        u"The letters are made — one paper for every customer in the list who agreed to be written "
        u"to. The last one is on the Letter tab."_qs;
    auto show = ActionRule::make(ActionVerb::openScreen);
    show->targetObjectID = letter->id;
    // The order matters: the alert says that the letters are made, so it follows the loop, and the
    // Letter screen its text points to opens last.
    make->setHandler(EventHandler::make(ActionTrigger::tapped, {everyone, done, show}));

    auto recipientsScreen = SampleScreenFrame::screen(
        u"Recipients"_qs, u"Recipients"_qs, false,
        {label(u"LabelRecipientsHeading"_qs, u"Who gets it"_qs, KLabel::Style::heading), picker, subject,
         body, count,
         label(u"LabelRecipientsCountCaption"_qs,
               u"will get one — of the customers the app is holding, the ones who agreed"_qs,
               KLabel::Style::quiet),
         make, recipients});

    auto load = ActionRule::make(ActionVerb::loadRecords);
    load->targetObjectID = recipients->id;
    load->targetTable = u"Customers"_qs;
    auto agreedCount = ActionRule::make(ActionVerb::addUp);
    agreedCount->targetObjectID = count->id;
    agreedCount->targetTable = u"Customers"_qs;
    // Column and word together narrow the count to the rows whose consent reads "yes"; the figures
    // built by addFigure set neither and count whole tables.
    agreedCount->columnName = u"Marketing Consent"_qs;
    agreedCount->stringValue = u"yes"_qs;
    agreedCount->resultColumn = u"Number"_qs;
    agreedCount->option = rawText(AddUpMode::howMany);
    recipientsScreen->setHandler(
        EventHandler::make(ActionTrigger::opening, QList<ActionRulePtr>{load, agreedCount} +
                                                       templateSteps(*subject, *picker, *body)));
    return {recipientsScreen, letter};
}

// Gives null when either field is not on its screen, which addLetterLink takes as an incomplete
// link. Note the order: valueStep takes the target first, the reverse of this method's source and
// target.
ActionRulePtr copyTextStep(const KScreen& customerDetail, const KScreen& letter, const QString& source,
                           const QString& target)
{
    const auto from = formField(customerDetail, source);
    const auto into = formField(letter, target);
    if (!from || !into) return nullptr;
    return valueStep(*into, *from, ActionVerb::setText, ValueRef::Property::text);
}

// Adds the button to the customer screen itself, which the generated screens share, so a second
// call would add a second button. Nothing changes when either screen is not found.
void addLetterLink(const GeneratedScreens& generated, const QList<KScreenPtr>& letters)
{
    const auto customer = generatedScreen(generated, u"Customers"_qs, u"ScreenCustomerDetail"_qs);
    const auto letter = std::find_if(letters.begin(), letters.end(),
                                     [](const KScreenPtr& screen) { return screen->name == u"ScreenLetter"_qs; });
    if (!customer || letter == letters.end()) return;
    static const std::pair<const char16_t*, const char16_t*> pairs[] = {
        {u"TextFieldCustomerNumber", u"LabelLetterCustomer"},
        {u"TextFieldCustomerName", u"TextFieldLetterName"},
        {u"TextFieldCustomerAddress", u"TextFieldLetterAddress"},
        {u"TextFieldCustomerCity", u"TextFieldLetterCity"},
    };
    QList<ActionRulePtr> steps;
    for (const auto& [source, target] : pairs)
        if (auto step = copyTextStep(*customer, **letter, QString::fromUtf16(source), QString::fromUtf16(target)))
            steps.append(step);
    // All or nothing: if one of the four fields cannot be found, three steps are not four and no
    // button is added, so a letter is never opened with half an address. The check has to come
    // before the opening step is appended, which would raise the count to five.
    if (steps.size() != qsizetype(std::size(pairs))) return;
    auto open = ActionRule::make(ActionVerb::openScreen);
    open->targetObjectID = (*letter)->id;
    steps.append(open);
    auto button = std::make_shared<KButton>(u"ButtonWriteToThem"_qs, u"Write to them"_qs, ButtonStyle::filled);
    button->setHandler(EventHandler::make(ActionTrigger::tapped, steps));
    customer->scrollForm->append(button);
}

} // namespace kv::VidozoExample
