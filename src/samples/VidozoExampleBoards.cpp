// The example's screens around its tables kept in the project: the pump as a 3D model with one of
// its parts on a screen of its own, the warehouse hall plan, and the inbox of customer mails.

#include "samples/VidozoExampleBuilder.h"

#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KSlider.h"
#include "samples/SampleScreenFrame.h"

namespace kv::VidozoExample {

namespace {

std::shared_ptr<KTextField> captioned(const QString& name, const QString& caption)
{
    return std::make_shared<KTextField>(name, QString(), caption);
}

ActionRulePtr onModel(ActionVerb verb, const KelvasterObject& model)
{
    auto step = ActionRule::make(verb);
    step->targetObjectID = model.id;
    return step;
}

} // namespace

// Narrows the model to the rows of Parts whose Tag fits the text in the tag field. The step reads
// the field when it runs, so the field has to be filled by then.
ActionRulePtr partFilterStep(const KModel& model, const KTextField& tagField)
{
    auto step = valueStep(model, tagField, ActionVerb::filterList, ValueRef::Property::text);
    step->targetTable = u"Parts"_qs;
    step->columnName = u"Tag"_qs;
    return step;
}

// Shows a single part. openRecordSteps, used by the button on the parts screen, first fills the
// fields from the picked row and then opens this screen; its opening step then filters the model
// by the tag that has just arrived. Steps refer to controls by id, so the model and the tag field
// given to the step must be the very objects placed on the screen.
KScreenPtr partScreen()
{
    auto model = std::make_shared<KModel>(u"ModelPart"_qs, u"Parts"_qs);
    model->height = 260;
    auto tag = captioned(u"TextFieldPartTag"_qs, u"Tag"_qs);
    auto screen = SampleScreenFrame::screen(u"Part"_qs, u"Part"_qs, false,
                                            {model, captioned(u"TextFieldPartName"_qs, u"Part"_qs), tag,
                                             captioned(u"TextFieldPartStock"_qs, u"In stock"_qs)});
    screen->setHandler(EventHandler::make(ActionTrigger::opening, {partFilterStep(*model, *tag)}));
    return screen;
}

// Shows the whole pump and a list of the same Parts rows. The buttons and the slider act on the
// model through its id. `part` is the screen behind "Open the part" and may be null; the button is
// then still shown, but does nothing.
KScreenPtr partsScreen(const KScreenPtr& part)
{
    auto model = std::make_shared<KModel>(u"ModelPump"_qs, u"Parts"_qs);
    model->caption = u"Pump PR-40 · red is out of stock"_qs;
    model->height = 380;
    model->scaleLow = u"C0504D"_qs;
    model->scaleHigh = u"5AA469"_qs;
    model->showsInSpaceButton = true;
    auto picked = label(u"LabelAssemblyPicked"_qs, u"Tap a part"_qs);
    auto stock = label(u"LabelPartStock"_qs, QString());
    auto only = std::make_shared<KButton>(u"ButtonOnlyThisPart"_qs, u"Only this part"_qs);
    auto all = std::make_shared<KButton>(u"ButtonAllParts"_qs, u"Show all"_qs);
    auto open = std::make_shared<KButton>(u"ButtonAssemblyOpen"_qs, u"Open the part"_qs);
    auto apart =
        std::make_shared<KSlider>(u"SliderExplode"_qs, u"Apart"_qs, 0, 0, 1, KSlider::Style::slider, 0.05);

    // The first label takes the cell as it is, because the text is empty. In the second, "{}"
    // marks the place of the cell: a Value of 12 reads "12 in stock".
    model->setHandler(EventHandler::make(ActionTrigger::rowSelected,
                                         {cellTextStep(*picked, *model, QString(), u"Name"_qs),
                                          cellTextStep(*stock, *model, u"{} in stock"_qs, u"Value"_qs)}));
    only->setHandler(EventHandler::make(ActionTrigger::tapped, {onModel(ActionVerb::showOnlyPart, *model)}));
    all->setHandler(EventHandler::make(ActionTrigger::tapped, {onModel(ActionVerb::showAllParts, *model)}));
    // The step takes the slider's own value each time it changes, so the parts move while it is
    // being dragged back and forth and no button is needed.
    apart->setHandler(
        EventHandler::make(ActionTrigger::valueChanged,
                           {valueStep(*model, *apart, ActionVerb::explodeModel, ValueRef::Property::value)}));
    if (part) open->setHandler(EventHandler::make(ActionTrigger::tapped, openRecordSteps(*model, *part)));

    auto list = std::make_shared<KListBox>(u"ListBoxParts"_qs, u"Parts"_qs);
    list->columnHeadings = {u"Name"_qs, u"Tag"_qs, u"Value"_qs};
    list->height = 180;
    auto hint =
        label(u"LabelPartsHint"_qs, u"Tap a part here or in the list; hold the slider to pull it apart."_qs);
    return SampleScreenFrame::screen(u"Parts"_qs, u"Parts"_qs, false,
                                     {model, hint, picked, stock, only, all, open, apart, list});
}

// Draws the HallPlan table on a canvas and names the shelf that was tapped: a row with the Tag
// "A3" turns the label into "Shelf A3". The label's first text stands until then.
KScreenPtr hallScreen()
{
    auto canvas = std::make_shared<KCanvas>(u"CanvasHall"_qs, u"HallPlan"_qs);
    canvas->caption = u"Warehouse · green is full"_qs;
    canvas->height = 420;
    canvas->scaleLow = u"C0504D"_qs;
    canvas->scaleHigh = u"5AA469"_qs;
    auto shelf = label(u"LabelShelf"_qs, u"Tap a shelf"_qs);
    canvas->setHandler(EventHandler::make(ActionTrigger::rowSelected,
                                          {cellTextStep(*shelf, *canvas, u"Shelf {}"_qs, u"Tag"_qs)}));
    return SampleScreenFrame::screen(u"Hall"_qs, u"Hall"_qs, false, {canvas, shelf});
}

// Shows a picked mail as it arrived, in English and in one sentence, and can hand its subject to a
// new ticket. Without a ticket form, when `newTicket` is null, the button stays on the screen with
// no handler.
KScreenPtr inboxScreen(const KScreenPtr& newTicket)
{
    auto messages = std::make_shared<KListBox>(u"ListBoxMessages"_qs, u"Messages"_qs);
    messages->columnHeadings = {u"Received"_qs, u"From"_qs, u"Subject"_qs};
    messages->height = 220;
    auto subject = label(u"LabelMessageSubject"_qs, QString(), KLabel::Style::heading);
    auto message = std::make_shared<KTextArea>(u"TextAreaMessage"_qs, QString(), u"As it arrived"_qs);
    auto language = label(u"LabelMessageLanguage"_qs, QString());
    auto translated = std::make_shared<KTextArea>(u"TextAreaTranslated"_qs, QString(), u"In English"_qs);
    auto gist = label(u"LabelMessageGist"_qs, QString());
    auto makeTicket = std::make_shared<KButton>(u"ButtonMakeTicket"_qs, u"Make a ticket of it"_qs);

    // The order matters: the language, the translation and the summary all read the message area,
    // not the list row. The body must have been copied there first, or they would work on the mail
    // picked before.
    messages->setHandler(EventHandler::make(
        ActionTrigger::rowSelected,
        {cellTextStep(*subject, *messages, QString(), u"Subject"_qs),
         cellTextStep(*message, *messages, QString(), u"Body"_qs),
         valueStep(*language, *message, ActionVerb::detectLanguage, ValueRef::Property::text),
         textOptionStep(*translated, *message, ActionVerb::translate, u"en"_qs),
         textOptionStep(*gist, *message, ActionVerb::summarize, u"One sentence"_qs)}));

    if (newTicket) {
        auto present = ActionRule::make(ActionVerb::presentModal);
        present->targetObjectID = newTicket->id;
        QList<ActionRulePtr> steps{present};
        // Put in front, so the subject is in the ticket form before the form comes up. It is taken
        // from the heading label, which the row selection has filled. If the form has no subject
        // field, it still opens, only without the text.
        if (const auto field = formField(*newTicket, u"TextFieldNewTicketSubject"_qs))
            steps.prepend(valueStep(*field, *subject, ActionVerb::setText, ValueRef::Property::text));
        makeTicket->setHandler(EventHandler::make(ActionTrigger::tapped, steps));
    }
    return SampleScreenFrame::screen(u"Inbox"_qs, u"Inbox"_qs, false,
                                     {messages, subject, message, language, translated, gist, makeTicket});
}

} // namespace kv::VidozoExample
