// What a person types, read as they mean it: the step they name, with every value they wrote, or
// "not understood" with their words; never another step.

#include "KennelSupport.h"

#include "ai/SentenceParser.h"
#include "core/authoring/StepSentence.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;
namespace S = kv::SentenceParser;

namespace {

using V = ActionVerb;
using T = ActionCondition::Test;

// One sentence with what has to come out of it. Left out, unclear is empty, which demands that the
// whole sentence was understood; a case with both steps and unclear is one that could be read in
// part.
struct Case
{
    QString sentence;
    QList<ActionRulePtr> steps;
    QStringList unclear = {};
};

// Refers to a property of the object, by default its text, so the step takes the value when it
// runs and not one written down beforehand.
ValueRef textOf(const KelvasterObjectPtr& object, ValueRef::Property property = ValueRef::Property::text)
{
    ValueRef ref;
    ref.objectID = object->id;
    ref.property = property;
    return ref;
}

// Tests such as isOn or isNotEmpty need no value to compare with, so it may be left out.
ActionConditionPtr conditionOn(const KelvasterObjectPtr& subject, T test, const QString& value = {})
{
    return std::make_shared<ActionCondition>(subject->id, test, value);
}

// Reads each sentence as if it were typed for this object on this screen. Both matter: words like
// "the button", "the record" or "this screen" have no name in them and get their meaning from
// there.
void expectReadings(const QList<Case>& cases, const KelvasterObjectPtr& object, const KScreenPtr& screen,
                    const Kennel& k)
{
    for (const Case& c : cases) {
        const S::Reading reading = S::parse(c.sentence, object, screen, *k.project);
        // The steps are held by pointers, which would compare as addresses; shown() turns both
        // sides into something that compares by content. Looking at unclear as well catches words
        // that were dropped without notice.
        EXPECT_EQ(shown(reading.steps), shown(c.steps)) << c.sentence.toStdString();
        EXPECT_EQ(reading.unclear, c.unclear) << c.sentence.toStdString();
    }
}

} // namespace

// A control whose name holds a verb's word is never read as that verb: a change of look stays a
// change of look, and a value set on a switch, slider or picker is set on it.
TEST(SentenceIntents, ANameIsReadAsTheThingItNamesNeverAsAVerbOrAFragment)
{
    const Kennel k;
    // Despite its name this makes both steps: false hides the object and true shows it.
    const auto hidden = [&](const KelvasterObjectPtr& o, bool shown) {
        return stepOf(V::setVisible, [&](ActionRule& r) { r.targetObjectID = o->id, r.boolValue = shown; });
    };
    // SaveButton holds the word "save", yet hiding or disabling it must not save a record. Numbers
    // go to numberValue and a picker's choice to stringValue, so "to 2.5" and "to Long" fill
    // different parts of the same kind of step. The English and German ways to hide it must give
    // equal steps, with or without "the". The last two cases show that a name has to match to its
    // end: "DogPhotos2" is not DogPhoto.
    const QList<Case> cases{
        {u"hide SaveButton"_qs, {hidden(k.saveButton, false)}},
        {u"hide the SaveButton"_qs, {hidden(k.saveButton, false)}},
        {u"blende SaveButton aus"_qs, {hidden(k.saveButton, false)}},
        {u"disable SaveButton"_qs,
         {stepOf(V::setEnabled, [&](ActionRule& r) { r.targetObjectID = k.saveButton->id, r.boolValue = false; })}},
        {u"Show DogPhoto"_qs, {hidden(k.dogPhoto, true)}},
        {u"Set VaccinatedSwitch to on"_qs, {stepOf(V::setValue, [&](ActionRule& r) { r.targetObjectID = k.vaccinated->id; })}},
        {u"Set SizeSlider to 7"_qs,
         {stepOf(V::setValue, [&](ActionRule& r) { r.targetObjectID = k.sizeSlider->id, r.numberValue = 7; })}},
        {u"set SizeSlider to 2.5"_qs,
         {stepOf(V::setValue, [&](ActionRule& r) { r.targetObjectID = k.sizeSlider->id, r.numberValue = 2.5; })}},
        {u"Set CoatPicker to Long"_qs,
         {stepOf(V::setValue, [&](ActionRule& r) { r.targetObjectID = k.coatPicker->id, r.stringValue = u"Long"_qs; })}},
        {u"Put WashTimer back to nought"_qs, {stepOf(V::resetTimer, [&](ActionRule& r) { r.targetObjectID = k.washTimer->id; })}},
        {u"Cancel every reminder"_qs, {stepOf(V::cancelReminders)}},
        {u"open the web page https://kennel.example/prices"_qs,
         {stepOf(V::openURL, [](ActionRule& r) { r.stringValue = u"https://kennel.example/prices"_qs; })}},
        {u"set the variable Seen to \"Rex\""_qs,
         {stepOf(V::setVariable, [](ActionRule& r) { r.columnName = u"Seen"_qs, r.stringValue = u"Rex"_qs; })}},
        {u"Look up \"Bergen\" and put its coordinates into InfoLabel"_qs,
         {stepOf(V::lookUpPlace, [&](ActionRule& r) {
             // Three things come from one sentence: the quoted place, the label that receives the
             // result, and from the word "coordinates" the kind of result.
             r.stringValue = u"Bergen"_qs, r.targetObjectID = k.infoLabel->id, r.option = u"Coordinates"_qs;
         })}},
        {u"clear all fields"_qs, {stepOf(V::clearForm)}},
        // A word that only begins like a name names nothing.
        {u"hide the saver"_qs, {}, {u"hide the saver"_qs}},
        {u"hide DogPhotos2"_qs, {}, {u"hide DogPhotos2"_qs}},
    };
    // Timer, picker and photo are found by name alone, though the sentences are typed for
    // SaveButton.
    expectReadings(cases, k.saveButton, k.detail, k);
}

// The person's own text is the step's text, not a field's value, and the choices they say stay.
TEST(SentenceIntents, TheTextAPersonWritesAndTheChoicesTheySayAreKept)
{
    const Kennel k;
    // Quotes decide where a sentence may be cut. In the case with "then buzz" the first ", then"
    // lies inside the outer quotes and belongs to the message, while the second comes after the
    // closing quote and starts the next step. Inner quotes and the apostrophes in "Rock'n'Roll"
    // must not end the text early, and the same holds for curly, German and single quotes.
    const QList<Case> cases{
        {u"Put \"0171 555\" on the clipboard"_qs,
         {stepOf(V::copyToClipboard, [](ActionRule& r) { r.stringValue = u"0171 555"_qs; })}},
        {u"Translate \"Good dog\" into NotesArea"_qs,
         {stepOf(V::translate, [&](ActionRule& r) { r.stringValue = u"Good dog"_qs, r.targetObjectID = k.notesArea->id; })}},
        {u"Translate \"Good dog\" into German, into NotesArea"_qs,
         {stepOf(V::translate, [&](ActionRule& r) {
             // The word "into" comes twice with different meanings: a language after it becomes
             // the option, here "de", and a control becomes the target. The case before has no
             // language and therefore no option.
             r.stringValue = u"Good dog"_qs, r.targetObjectID = k.notesArea->id, r.option = u"de"_qs;
         })}},
        {u"Summarize NotesArea into InfoLabel in three points"_qs,
         {stepOf(V::summarize, [&](ActionRule& r) {
             // NotesArea is where the text comes from and so goes into valueRef; InfoLabel
             // receives the summary and is the target. Swapped, the step would overwrite the
             // notes.
             r.valueRef = textOf(k.notesArea), r.targetObjectID = k.infoLabel->id, r.option = u"Three points"_qs;
         })}},
        {u"open directions to DogMap on foot"_qs,
         {stepOf(V::openDirections, [&](ActionRule& r) { r.targetObjectID = k.dogMap->id, r.option = u"Walking"_qs; })}},
        {u"put the distance to DogMap into InfoLabel in kilometres"_qs,
         {stepOf(V::distanceTo, [&](ActionRule& r) {
             // The map is the source and the label the target, although the map is named first in
             // the sentence. The unit is kept as the option.
             r.sourceObjectID = k.dogMap->id, r.targetObjectID = k.infoLabel->id, r.option = u"Kilometres"_qs;
         })}},
        {u"set a pin at \"Bergen\" on DogMap"_qs,
         {stepOf(V::addPin, [&](ActionRule& r) {
             // The text in quotes decides the option: "Bergen" is taken as an address, while two
             // numbers with a comma, as in the next case, are taken as a coordinate.
             r.targetObjectID = k.dogMap->id, r.option = u"An address"_qs, r.place = u"Bergen"_qs;
             // The place is expected in stringValue too, with the same text as in place; a step
             // that fills only one of them does not pass.
             r.stringValue = u"Bergen"_qs;
         })}},
        {u"set a pin at \"48.13, 11.57\" on DogMap"_qs,
         {stepOf(V::addPin, [&](ActionRule& r) {
             r.targetObjectID = k.dogMap->id, r.option = u"A coordinate"_qs, r.place = u"48.13, 11.57"_qs;
             r.stringValue = u"48.13, 11.57"_qs;
         })}},
        {u"play the Tink sound"_qs, {stepOf(V::playSound, [](ActionRule& r) { r.stringValue = u"Tink"_qs; })}},
        // A quoted text is taken whole: its quotes, commas, "then" and apostrophes included.
        {u"Show the message \"Rock'n'Roll Club, then \"more\"\""_qs,
         {stepOf(V::showAlert, [](ActionRule& r) { r.stringValue = u"Rock'n'Roll Club, then \"more\""_qs; })}},
        {u"show the message \u201CSay \"hello\" to Rex\u201D, then go back"_qs,
         {stepOf(V::showAlert, [](ActionRule& r) { r.stringValue = u"Say \"hello\" to Rex"_qs; }), stepOf(V::goBack)}},
        {u"zeige die Meldung \u201ERex' Bad, und dann?\u201C"_qs,
         {stepOf(V::showAlert, [](ActionRule& r) { r.stringValue = u"Rex' Bad, und dann?"_qs; })}},
        {u"tell the user \"Rock'n'Roll Club, then \"more\"\", then buzz"_qs,
         {stepOf(V::showAlert, [](ActionRule& r) { r.stringValue = u"Rock'n'Roll Club, then \"more\""_qs; }),
          stepOf(V::playHaptic)}},
        {u"show the message 'Rex's bath is done'"_qs,
         {stepOf(V::showAlert, [](ActionRule& r) { r.stringValue = u"Rex's bath is done"_qs; })}},
    };
    expectReadings(cases, k.saveButton, k.detail, k);
}

// Asking first is one step that asks, with the question as its text; a Delete that asks is told
// so, and reads back asking.
TEST(SentenceIntents, AskingFirstIsOneStepThatAsksWithItsQuestion)
{
    const Kennel k;
    // Makes a new step on each call. That is needed because the step read back at the end is
    // changed between the checks, which must not touch the expected steps in the table.
    const auto asking = [&] {
        return stepOf(V::deleteRecord, [](ActionRule& r) {
            // The question goes into stringValue of the delete step itself, so asking and deleting
            // cannot be torn apart into two steps.
            r.targetTable = u"Dogs"_qs, r.confirms = true, r.stringValue = u"Delete this dog?"_qs;
        });
    };
    // What follows "if yes" after the question is the step that asks, and "then go back" is a step
    // of its own behind it, not a part of the answer. Without a question in quotes the step still
    // asks, but its text stays empty.
    const QList<Case> cases{
        {u"ask \"Delete this dog?\", if yes delete the selected record in Dogs, then go back"_qs,
         {asking(), stepOf(V::goBack)}},
        {u"frage \u201EDelete this dog?\u201C, wenn ja lösche den gewählten Datensatz in Dogs, dann gehe zurück"_qs,
         {asking(), stepOf(V::goBack)}},
        {u"ask first, if yes delete the selected record from Dogs"_qs,
         {stepOf(V::deleteRecord, [](ActionRule& r) { r.targetTable = u"Dogs"_qs, r.confirms = true; })}},
    };
    expectReadings(cases, k.saveButton, k.detail, k);

    const StepSentence sentences(*k.project, *k.detail);
    // One step is taken through three states, each check building on the change before: with a
    // question, without its text, and without asking at all. Only confirms decides whether the
    // sentence asks; the text just chooses between the quoted question and "Ask first".
    const ActionRulePtr asks = asking();
    EXPECT_EQ(sentences.sentence(*asks), u"Ask “Delete this dog?”, if yes delete the selected record from Dogs"_qs);
    asks->stringValue.clear();
    EXPECT_EQ(sentences.sentence(*asks), u"Ask first, if yes delete the selected record from Dogs"_qs);
    asks->confirms = false;
    EXPECT_EQ(sentences.sentence(*asks), u"Delete the selected record from Dogs"_qs);
}

// "X only if Y", "X, only if Y", "…, nur wenn …" keep their condition, and a branch its two arms.
TEST(SentenceIntents, ConditionsAndBranchesAreKept)
{
    const Kennel k;
    // The sentences say only "the record"; the table Dogs has to come from the screen they are
    // typed on.
    const auto saving = [&](const ActionConditionPtr& condition) {
        return stepOf(V::saveRecord, [&](ActionRule& r) { r.targetTable = u"Dogs"_qs, r.condition = condition; });
    };
    // Hides the shown() that prints steps, but only within this test; expectReadings still uses
    // that one.
    const auto shown = [&](bool on) {
        return stepOf(V::setVisible, [&](ActionRule& r) { r.targetObjectID = k.dogPhoto->id, r.boolValue = on; });
    };
    // The two forms differ in the result: "only if" gives the step itself a condition, while "if
    // …: …, otherwise …" gives a branch with a step in each arm. The comma before "only if" must
    // not cut the sentence, or the save would lose its condition and run each time.
    const QList<Case> cases{
        {u"save the record only if NameField is not empty"_qs, {saving(conditionOn(k.nameField, T::isNotEmpty))}},
        {u"save the record, only if VaccinatedSwitch is on"_qs, {saving(conditionOn(k.vaccinated, T::isOn))}},
        {u"speichere den Datensatz, nur wenn VaccinatedSwitch an ist"_qs, {saving(conditionOn(k.vaccinated, T::isOn))}},
        {u"If VaccinatedSwitch is on: show DogPhoto, otherwise hide DogPhoto"_qs,
         {stepOf(V::branch, [&](ActionRule& r) {
             // The condition belongs to the branch, and the steps in the arms carry none. Both
             // arms name the same photo and differ only in boolValue.
             r.condition = conditionOn(k.vaccinated, T::isOn);
             r.thenSteps = {shown(true)};
             r.elseSteps = {shown(false)};
         })}},
        {u"When VaccinatedSwitch is on: show DogPhoto, otherwise hide DogPhoto"_qs,
         {stepOf(V::branch, [&](ActionRule& r) {
             // "When" followed by a state means the same as "If". In "When tapped: …" it names the
             // moment instead, so that case expects the plain step without a branch.
             r.condition = conditionOn(k.vaccinated, T::isOn);
             r.thenSteps = {shown(true)};
             r.elseSteps = {shown(false)};
         })}},
        {u"When tapped: show DogPhoto"_qs, {shown(true)}},
        {u"Wenn VaccinatedSwitch an ist: blende DogPhoto ein, sonst blende DogPhoto aus"_qs,
         {stepOf(V::branch, [&](ActionRule& r) {
             // In German the verb is split around the name, "blende … ein" and "blende … aus", so
             // showing and hiding are told apart only by the last word of each arm.
             r.condition = conditionOn(k.vaccinated, T::isOn);
             r.thenSteps = {shown(true)};
             r.elseSteps = {shown(false)};
         })}},
    };
    expectReadings(cases, k.saveButton, k.detail, k);
}

// What a person commonly types, in English and German, read as they mean it.
TEST(SentenceIntents, CommonIntentsReadAsMeant)
{
    const Kennel k;
    // These steps are made once and used for both languages, so the English and the German
    // sentence are held to the very same result.
    const auto call = stepOf(V::callModule, [&](ActionRule& r) { r.moduleID = k.groomingPrice->id; });
    const auto remember =
        stepOf(V::setVariable, [](ActionRule& r) { r.columnName = u"Seen"_qs, r.stringValue = u"Rex"_qs; });
    const auto timer = stepOf(V::startTimer, [&](ActionRule& r) { r.targetObjectID = k.washTimer->id; });
    // The column Age is expected as the number 2 and not by its name, unlike in the filter step
    // below, which keeps Breed in columnName.
    const auto sorted = stepOf(V::sortList, [&](ActionRule& r) { r.targetObjectID = k.dogsList->id, r.numberValue = 2; });
    // Some of these leave things unsaid. "send a mail" names no address and gives a bare
    // "mailto:". "the button" has no name and means SaveButton, the object the sentence is typed
    // for. The verb "open" followed by the name of a screen gives openScreen, not a link.
    const QList<Case> onTheForm{
        {u"call GroomingPrice"_qs, {call}},
        {u"rufe GroomingPrice auf"_qs, {call}},
        {u"remember \"Rex\" in Seen"_qs, {remember}},
        {u"merke \u201ERex\u201C in Seen"_qs, {remember}},
        {u"send a mail"_qs, {stepOf(V::openURL, [](ActionRule& r) { r.stringValue = u"mailto:"_qs; })}},
        {u"put the number of dogs into CountLabel"_qs,
         {stepOf(V::addUp, [&](ActionRule& r) {
             // "The number of" asks for a count and becomes the option "How many"; the small
             // plural "dogs" has to lead to the table Dogs.
             r.targetObjectID = k.countLabel->id, r.targetTable = u"Dogs"_qs, r.option = u"How many"_qs;
         })}},
        {u"show a message with the text of NameField"_qs,
         {stepOf(V::showAlert, [&](ActionRule& r) { r.valueRef = textOf(k.nameField); })}},
        {u"set the text of InfoLabel to the text of NameField"_qs,
         {stepOf(V::setText, [&](ActionRule& r) { r.targetObjectID = k.infoLabel->id, r.valueRef = textOf(k.nameField); })}},
        {u"write \"Rex\" into NotesArea"_qs,
         {stepOf(V::setText, [&](ActionRule& r) { r.targetObjectID = k.notesArea->id, r.stringValue = u"Rex"_qs; })}},
        {u"disable the button"_qs,
         {stepOf(V::setEnabled, [&](ActionRule& r) { r.targetObjectID = k.saveButton->id, r.boolValue = false; })}},
        {u"toggle VaccinatedSwitch"_qs, {stepOf(V::toggleValue, [&](ActionRule& r) { r.targetObjectID = k.vaccinated->id; })}},
        {u"print Manual"_qs, {stepOf(V::printDocument, [&](ActionRule& r) { r.targetObjectID = k.manual->id; })}},
        {u"open DogDetail"_qs, {stepOf(V::openScreen, [&](ActionRule& r) { r.targetObjectID = k.detail->id; })}},
        {u"öffne DogsScreen"_qs, {stepOf(V::openScreen, [&](ActionRule& r) { r.targetObjectID = k.dogs->id; })}},
    };
    expectReadings(onTheForm, k.saveButton, k.detail, k);

    // The same parser on another screen: lists and the timer are the subject here, and AddButton
    // is the object. The row added to VisitsList has to bring the table Visits with it, which the
    // sentence does not mention.
    const QList<Case> onTheList{
        {u"sort DogsList by Age"_qs, {sorted}},
        {u"sortiere DogsList nach Age"_qs, {sorted}},
        {u"start WashTimer"_qs, {timer}},
        {u"starte WashTimer"_qs, {timer}},
        {u"add a row to VisitsList"_qs,
         {stepOf(V::addRow, [&](ActionRule& r) { r.targetObjectID = k.visitsList->id, r.targetTable = u"Visits"_qs; })}},
        {u"filter DogsList by Breed \"Poodle\""_qs,
         {stepOf(V::filterList, [&](ActionRule& r) {
             // The list, its table, the column and the value are four separate parts, and only
             // three of them are in the sentence: the table Dogs follows from DogsList.
             r.targetObjectID = k.dogsList->id, r.targetTable = u"Dogs"_qs, r.columnName = u"Breed"_qs;
             r.stringValue = u"Poodle"_qs;
         })}},
    };
    expectReadings(onTheList, k.addButton, k.dogs, k);

    // The edit screen's fields are columns of Dogs, though its own list shows visits: the row
    // comes from the list of dogs, named by one dog.
    const auto filled = stepOf(V::fillFormFromRow, [&](ActionRule& r) { r.targetObjectID = k.dogsList->id; });
    // "the selected dog" and "the selected row" must lead to the same list. The second gives no
    // hint at all, so the screen's fields have to decide, and not the list that happens to be on
    // the same screen.
    expectReadings({{u"fill this screen from the selected dog"_qs, {filled}},
                    {u"Fill this screen from the selected row"_qs, {filled}}},
                   k.editDone, k.edit, k);
}

// Where the rules cannot make one step with every value from the sentence, the words are handed
// back as not understood, each part as written.
TEST(SentenceIntents, WhatCannotBeReadSurelyIsNotUnderstood)
{
    const Kennel k;
    // Half a step is worse than none, so a missing target, message or link gives no step.
    // "Grooming" is only the start of a module's name, and "Curly" is refused where "Long" was
    // accepted earlier. With "open something, then buzz" the part that can be read stays a step
    // and only the other is handed back. The save with the moon is handed back whole, because a
    // save without its condition would do more than was asked.
    const QList<Case> cases{
        {u"hide"_qs, {}, {u"hide"_qs}},
        {u"show a message"_qs, {}, {u"show a message"_qs}},
        {u"open the link"_qs, {}, {u"open the link"_qs}},
        {u"open something, then buzz"_qs, {stepOf(V::playHaptic)}, {u"open something"_qs}},
        {u"call Grooming"_qs, {}, {u"call Grooming"_qs}},
        {u"sort the dogs by fluffiness"_qs, {}, {u"sort the dogs by fluffiness"_qs}},
        {u"set CoatPicker to Curly"_qs, {}, {u"set CoatPicker to Curly"_qs}},
        {u"save the record, only if the moon is full"_qs, {}, {u"save the record, only if the moon is full"_qs}},
    };
    // The screen and the object are the ones under which the readable sentences above succeed, so
    // a refusal here is due to the words and not to the place.
    expectReadings(cases, k.saveButton, k.detail, k);
}
