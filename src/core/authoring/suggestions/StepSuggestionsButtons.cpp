/*
 * Fills a list with ready-made step offers for a button, judged by the words on it and by what its
 * screen holds. The entry point at the end finds the table that fits the text fields and then
 * appends in three passes: saving, word groups, fallbacks. The order counts, because the fallbacks
 * ask the list what is already there before they add a repeat, and because earlier offers come
 * first for the user. Each offer carries a lambda that captures its objects and strings by value,
 * so it does not lean on the context being read here.
 */
#include "core/authoring/suggestions/StepBuilders.h"
#include "core/authoring/suggestions/SuggestionContext.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KMap.h"

namespace kv {

namespace {

using ButtonOffers = QList<StepOffer>;

// Tests the button's words against stems by plain substring, so "speicher" covers "speichern" and
// a short stem also hits inside a longer word, as "ok" does in "book". The text compared is lower
// case, so every stem passed in has to be lower case too or it can never match.
bool buttonWordsMatch(const SuggestionContext& c, std::initializer_list<const char16_t*> words)
{
    QStringList list;
    // No length is passed, so fromUtf16 reads up to the terminating zero that a u"" literal
    // carries. The char16_t form keeps umlauts such as the one in "lösch" intact.
    for (const auto* word : words) list.append(QString::fromUtf16(word));
    return StepSuggestions::containsAnyWord(list, c.buttonWords);
}

// Adds the saving offers when the button speaks of saving and the fields fit a table. On a screen
// filled from a row both offers appear, writing back first and saving as a new record second;
// otherwise only the second one does.
void appendSaveFormGroup(const SuggestionContext& c, const std::optional<DatabaseTable>& formTable, ButtonOffers& offers)
{
    // The stem "anlegen" stands here and in the Add group below, so a button with that word can
    // gain a save offer as well as the new-record sheet.
    if (!buttonWordsMatch(c, {u"save", u"speicher", u"sichern", u"done", u"fertig", u"anlegen", u"ok"}) || !formTable)
        return;
    // Writing back needs the row the screen was filled from: a screen nothing fills only saves.
    if (c.isFilledFromRow) offers.append(StepSuggestions::writeBackOffer(*formTable, c.isSheet));
    offers.append(c.saveFormOffer(*formTable));
}

// Runs through the word groups as separate tests, not as an else-chain, so one button can collect
// offers from several. "Close map" hits "close" and "map" and is considered for leaving and for
// directions. The order of the groups is the order of the offers, and a group whose object or
// table is missing adds nothing.
void appendWordGroups(const SuggestionContext& c, ButtonOffers& offers)
{
    // Leave.
    if (buttonWordsMatch(c, {u"cancel", u"abbrech", u"close", u"schließ", u"back", u"zurück", u"xmark"})) {
        // Whether the screen has text fields picks the wording, and whether it is a sheet picks
        // the ending: fields on a sheet give "Clear the form and close this sheet", no fields on a
        // pushed screen give "Go back".
        const bool hasFields = !c.textFields.isEmpty();
        const QString title = hasFields ? (c.isSheet ? QStringLiteral("Clear the form and close this sheet")
                                                     : QStringLiteral("Clear the form and go back"))
                                        : (c.isSheet ? QStringLiteral("Close this sheet") : QStringLiteral("Go back"));
        offers.append(StepOffer::build(title, QString(), QStringLiteral("arrow.uturn.backward"), ActionVerbGroup::navigation,
                                       [fields = c.textFields, sheet = c.isSheet] {
                                           // The same two facts that chose the title go to the
                                           // builder, so title and steps have to be changed
                                           // together.
                                           return StepBuilders::leaveScreen(fields, sheet);
                                       }));
    }
    // Delete.
    if (buttonWordsMatch(c, {u"delete", u"lösch", u"remove", u"entfern", u"trash"})) {
        // The list may be missing or bound to no table. Both are checked first, because the offer
        // dereferences the table name.
        const auto list = StepSuggestions::sourceList(c.listBoxes, c.project, c.screen);
        if (list && list->boundTable)
            offers.append(StepSuggestions::deleteRecordOffer(list, *list->boundTable, c.listBoxes, c.isSheet));
    }
    // Add.
    if (buttonWordsMatch(c, {u"add", u"new", u"neu", u"plus", u"hinzu", u"anlegen"})) {
        // The screen is held as a plain object pointer, since the builder takes the target of a
        // step in that form.
        if (const StepSuggestions::ObjectPtr form = StepSuggestions::newRecordScreen(c.project, c.screen))
            offers.append(StepOffer::build(QStringLiteral("Open ") + form->name + QStringLiteral(" as a sheet"),
                                           QStringLiteral("A form for a new record comes up as a sheet with its own Cancel"),
                                           QStringLiteral("plus.rectangle.on.rectangle"), ActionVerbGroup::navigation,
                                           [form] { return StepBuilders::stepOn(form, ActionVerb::presentModal); }));
    }
    // Edit.
    if (buttonWordsMatch(c, {u"edit", u"bearbeit", u"open", u"öffn", u"detail", u"show", u"zeig"})) {
        // The list's table is handed on even when it is empty; detailOffer answers with no value
        // when it has nothing to propose.
        if (const auto list = StepSuggestions::sourceList(c.listBoxes, c.project, c.screen))
            if (auto detail = StepSuggestions::detailOffer(list, list->boundTable, c.project, c.screen))
                offers.append(*detail);
    }
    // Search.
    if (buttonWordsMatch(c, {u"search", u"such", u"filter", u"find"}) && !c.listBoxes.isEmpty()
        && !c.textFields.isEmpty()) {
        // The first list and the first text field of the screen stand for all of them. Both lists
        // were checked for being empty in the condition above, which first() needs.
        const auto list = c.listBoxes.first();
        const auto field = c.textFields.first();
        if (list->boundTable)
            if (const auto table = StepSuggestions::tableNamed(*list->boundTable, c.project)) {
                const auto columns = table->columnNames();
                // This name serves the title only. The builder receives the whole table, so the
                // title has to name the column the filter will use: the first one.
                const QString column = columns.isEmpty() ? QStringLiteral("Name") : columns.first();
                offers.append(StepOffer::build(QStringLiteral("Show in ") + list->name + QStringLiteral(" only rows whose ")
                                                   + column + QStringLiteral(" contains ") + field->name,
                                               QString(), QStringLiteral("line.3.horizontal.decrease"),
                                               ActionVerbGroup::data, [list, table = *table, field] {
                                                   return StepBuilders::filterListByFirstColumn(list, table, field);
                                               }));
            }
    }
    // Reload.
    if (buttonWordsMatch(c, {u"reload", u"refresh", u"load", u"laden", u"aktualisier", u"sync", u"arrow.clockwise"})
        && !c.boundObjects.isEmpty()) {
        // Only the first bound object is offered, even if the screen shows several tables.
        const auto object = c.boundObjects.first();
        if (const auto name = StepSuggestions::boundTable(*object))
            offers.append(StepOffer::build(QStringLiteral("Load the rows of ") + *name + QStringLiteral(" into ") + object->name,
                                           QString(), QStringLiteral("arrow.down.doc"), ActionVerbGroup::data,
                                           [object, name] {
                                               // The table name stays wrapped in its optional here,
                                               // the form in which the builder is given it.
                                               return StepBuilders::stepOnTable(object, name, ActionVerb::loadRecords);
                                           }));
    }
    // Share.
    if (buttonWordsMatch(c, {u"share", u"teil", u"send", u"export", u"square.and.arrow.up"})) {
        // Stays null when the screen has neither label nor text field. The offer is still made,
        // titled "Share a text", and the null is passed on to the builder.
        StepSuggestions::ObjectPtr object;
        if (!c.labels.isEmpty())
            object = c.labels.first();
        else if (!c.textFields.isEmpty())
            object = c.textFields.first();
        offers.append(StepOffer::build(QStringLiteral("Share ") + (object ? StepSuggestions::theTextOf(*object)
                                                                          : QStringLiteral("a text")),
                                       QString(), QStringLiteral("square.and.arrow.up"), ActionVerbGroup::feedback,
                                       [object] { return StepBuilders::shareText(object); }));
    }
    // Contact.
    if (buttonWordsMatch(c, {u"call", u"anruf", u"phone", u"mail", u"e-mail", u"email", u"web", u"site", u"link"})) {
        if (const auto field = StepSuggestions::firstContactField(c.textFields)) {
            // The field decides between mail and phone, not the button: caption and name are
            // joined and lowered, so a field captioned "E-Mail" gives mail and one captioned
            // "Mobile" and named "Field1" gives the phone.
            const bool isMail = (field->caption + field->name).toLower().contains(u"mail");
            const StepSuggestions::ObjectPtr target = field;
            offers.append(StepOffer::build(QStringLiteral("Open ") + (isMail ? QStringLiteral("Mail") : QStringLiteral("the phone"))
                                               + QStringLiteral(" with ") + field->name,
                                           QString(), isMail ? QStringLiteral("envelope") : QStringLiteral("phone"),
                                           ActionVerbGroup::feedback,
                                           [isMail, target] { return StepBuilders::openContact(isMail, target); }));
        }
    }
    // Photo.
    if (c.screen && buttonWordsMatch(c, {u"photo", u"foto", u"camera", u"kamera", u"picture", u"bild"})) {
        // Looks among the form fields for an image view and adds nothing if there is none.
        if (const StepSuggestions::ObjectPtr image = StepSuggestions::firstImageView(c.formFields))
            offers.append(StepOffer::build(QStringLiteral("Pick a photo into ") + image->name, QString(),
                                           QStringLiteral("photo"), ActionVerbGroup::system,
                                           [image] { return StepBuilders::stepOn(image, ActionVerb::pickPhoto); }));
    }
    // Route.
    if (c.screen && buttonWordsMatch(c, {u"route", u"direction", u"navig", u"map", u"karte", u"weg"})) {
        // The offer needs a map on the screen; the first one is taken. The means of travel is
        // preset to "Driving".
        if (const StepSuggestions::ObjectPtr map = StepSuggestions::firstMap(c.formFields))
            offers.append(StepOffer::build(QStringLiteral("Open directions to the selected pin of ") + map->name, QString(),
                                           QStringLiteral("arrow.triangle.turn.up.right.diamond"), ActionVerbGroup::system,
                                           [map] {
                                               return StepBuilders::stepOnWithOption(map, ActionVerb::openDirections,
                                                                                     QStringLiteral("Driving"));
                                           }));
    }
    // Translate.
    if (buttonWordsMatch(c, {u"translat", u"übersetz"})) {
        // What the user types is preferred as the source, a label only when there is no text
        // field.
        StepSuggestions::ObjectPtr source;
        if (!c.textFields.isEmpty())
            source = c.textFields.first();
        else if (!c.labels.isEmpty())
            source = c.labels.first();
        StepSuggestions::ObjectPtr target;
        if (source) {
            // The target must differ from the source, so labels are tried first and then the
            // remaining text fields. With two text fields and no label, the first is translated
            // into the second; with a single field and nothing else there is no offer.
            target = StepSuggestions::firstOther(c.labels, source);
            if (!target) target = StepSuggestions::firstOther(c.textFields, source);
        }
        if (source && target)
            offers.append(StepOffer::build(QStringLiteral("Translate ") + source->name + QStringLiteral(" into ") + target->name,
                                           QString(), QStringLiteral("character.bubble"), ActionVerbGroup::intelligence,
                                           [target, source] {
                                               // The target comes before the source in this call.
                                               // Swapping them would still compile, since both have
                                               // the same type.
                                               return StepBuilders::stepOnReadingText(target, source, ActionVerb::translate,
                                                                                      QStringLiteral("en"));
                                           }));
    }
    // Read aloud.
    if (buttonWordsMatch(c, {u"speak", u"vorles", u"read", u"sprich"})) {
        // Labels win over text fields here, the reverse of the translation above. Unlike sharing,
        // reading aloud needs an object, so nothing is offered without one.
        StepSuggestions::ObjectPtr object;
        if (!c.labels.isEmpty())
            object = c.labels.first();
        else if (!c.textFields.isEmpty())
            object = c.textFields.first();
        if (object)
            offers.append(StepOffer::build(QStringLiteral("Read ") + object->name + QStringLiteral(" aloud"), QString(),
                                           QStringLiteral("speaker.wave.2"), ActionVerbGroup::intelligence,
                                           [object] { return StepBuilders::stepReadingText(object, ActionVerb::speak); }));
    }
}

// Adds what fits the screen whatever the button says, so a button with unknown words still gets
// offers. Most blocks first ask the list whether a similar offer is there, which is why this must
// run after the other passes. Saving adds one offer here, write-back or save, not both. The
// closing message has no condition, so the list is never left empty.
void appendButtonFallbacks(const SuggestionContext& c, const std::optional<DatabaseTable>& formTable, ButtonOffers& offers)
{
    // Save fallback.
    if (formTable && !StepSuggestions::hasSaveOffer(offers))
        offers.append(c.isFilledFromRow ? StepSuggestions::writeBackOffer(*formTable, c.isSheet) : c.saveFormOffer(*formTable));
    // Detail fallback.
    const auto list = StepSuggestions::sourceList(c.listBoxes, c.project, c.screen);
    // The Edit group may have added the same detail offer already, so it is compared by title
    // before it goes in. The list found above is used again for the delete fallback further down.
    if (list)
        if (auto detail = StepSuggestions::detailOffer(list, list->boundTable, c.project, c.screen))
            if (std::ranges::none_of(offers, [&](const StepOffer& o) { return StepSuggestions::sameTitle(o, *detail); }))
                offers.append(*detail);
    // New-record sheet.
    if (const StepSuggestions::ObjectPtr form = StepSuggestions::newRecordScreen(c.project, c.screen);
        form && !c.listBoxes.isEmpty()
        && !StepSuggestions::hasOfferWithPrefix(offers, QStringLiteral("Open ") + form->name))
        offers.append(StepOffer::build(QStringLiteral("Open ") + form->name + QStringLiteral(" as a sheet"), QString(),
                                       QStringLiteral("plus.rectangle.on.rectangle"), ActionVerbGroup::navigation,
                                       [form] { return StepBuilders::stepOn(form, ActionVerb::presentModal); }));
    // Required check.
    StepSuggestions::ObjectPtr required = StepSuggestions::firstRequiredField(c.textFields);
    // If no field is marked as required, the first text field is checked instead.
    if (!required && !c.textFields.isEmpty()) required = c.textFields.first();
    // The check for an empty field is offered only on buttons that save, go on or verify, where
    // stopping early makes sense.
    if (required
        && buttonWordsMatch(c, {u"save", u"speicher", u"sichern", u"done", u"fertig", u"weiter", u"next", u"prüf", u"check"}))
        offers.append(StepOffer::build(QStringLiteral("If ") + required->name + QStringLiteral(" is empty …"),
                                       QStringLiteral("Two ways on: the steps under yes, the ones under no"),
                                       QStringLiteral("arrow.triangle.branch"), ActionVerbGroup::flow,
                                       [required] { return StepBuilders::branchOnEmpty(required); }));
    // Clear every field.
    if (!c.textFields.isEmpty() && !StepSuggestions::hasOfferWithPrefix(offers, QStringLiteral("Clear")))
        offers.append(StepOffer::build(QStringLiteral("Clear every field on this screen"), QString(),
                                       QStringLiteral("eraser"), ActionVerbGroup::feedback,
                                       [] { return StepBuilders::clearForm(); }));
    // Leave fallback.
    if (!StepSuggestions::hasCloseOffer(offers))
        offers.append(StepOffer::build(c.isSheet ? QStringLiteral("Close this sheet") : QStringLiteral("Go back"), QString(),
                                       QStringLiteral("arrow.uturn.backward"), ActionVerbGroup::navigation,
                                       [sheet = c.isSheet] { return StepBuilders::closeScreen(sheet); }));
    // Delete fallback.
    if (list && list->boundTable && !StepSuggestions::hasOfferWithPrefix(offers, QStringLiteral("Delete")))
        offers.append(StepSuggestions::deleteRecordOffer(list, *list->boundTable, c.listBoxes, c.isSheet));
    // Message.
    offers.append(StepOffer::build(QStringLiteral("Show a message"), QString(), QStringLiteral("bubble.left"),
                                   ActionVerbGroup::feedback,
                                   [] { return StepBuilders::stepWithText(ActionVerb::showAlert, QStringLiteral("Saved.")); }));
}

} // namespace

// Appends to the list it is given and clears nothing, so offers already in it stay in front.
void appendButtonOffers(const SuggestionContext& c, QList<StepOffer>& offers)
{
    // Without text fields there is nothing to compare with the tables, so the search is skipped
    // and both save blocks stay silent.
    const auto formTable =
        c.textFields.isEmpty() ? std::nullopt : StepSuggestions::formTable(c.textFields, c.tables);
    // Saving goes first so that it leads the list when the button asks for it.
    appendSaveFormGroup(c, formTable, offers);
    appendWordGroups(c, offers);
    // Must stay last, because it reads what the two calls before it have added.
    appendButtonFallbacks(c, formTable, offers);
}

} // namespace kv
