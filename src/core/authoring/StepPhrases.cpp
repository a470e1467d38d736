/*
 * Holds the sentences in which steps, conditions and menu options are told, in English and German,
 * and hands them out cut into words and holes. A verb has one or more rows in a single table;
 * `forms` gives them as a span into it, and `parts` finds the ready-cut pieces by the row's
 * position there, so it must be given a row of the table itself and not a copy. `optionWords` and
 * `optionNamed` go through one word list in opposite directions, from the stored text to the words
 * and back. The tables do not change once built, and the indexes are made on first use.
 */
#include "core/authoring/StepPhrases.h"

#include "core/models/behaviour/AddUpMode.h"
#include "core/models/project/Formula.h"
#include "core/models/rich/MapOptions.h"
#include "core/values/TextRules.h"

#include <QHash>

#include <array>

namespace kv::StepPhrases {

namespace {

using A = ActionVerb;
using L = StepLook;
using T = ActionCondition::Test;

// A text that is unset and one that is set but empty are told alike. Conditions that ask
// `has_value()` instead draw the line elsewhere: for addUp's column or forEachRow's table an empty
// text already counts as given, so swapping one test for the other changes which form is picked.
bool phraseHasText(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

std::optional<QString> optionOf(const L& s)
{
    return s.step.option;
}

// Lets the shorter form be told when the option adds nothing: a step without an option and one
// that holds the verb's default both give false. Say the default of summarize is "One sentence": a
// step with that text is told without ", as …", and one with "Three points" is told with it.
bool optionDiffersFromDefault(const L& s)
{
    const auto option = optionOf(s);
    return option && *option != VerbSlots::optionDefault(s.step.verb);
}

// Names a language other than the device's own.
bool namesALanguage(const L& s)
{
    // Asked by translate and dictate. With the option "de" the form that has {option} is told;
    // with "device", an empty text or none at all it is the shorter form, which names no language.
    // The comparison is exact, so only this spelling stands for the device's language.
    return phraseHasText(s.step.option) && *s.step.option != u"device"_qs;
}

// A step without an option, or with a text that is no place source, counts as a pin set where the
// map was tapped. The first three addPin forms ask for tapped, myLocation and address in turn and
// the fourth asks for nothing, so whatever other source this returns is told as a coordinate. A
// new source needs a form of its own above that last one.
MapPlaceSource placeSourceOf(const L& s)
{
    return s.step.option ? enumFromRaw<MapPlaceSource>(*s.step.option).value_or(MapPlaceSource::tapped)
                         : MapPlaceSource::tapped;
}

// Unknown and missing options both count as the total, so only a text that reads as howMany
// reaches the two counting forms of addUp. The other forms name the mode through {option}, and
// `optionWords` too puts a default in place of a text the addUp menu lacks, so the two fallbacks
// have to mean the same mode.
AddUpMode addUpModeOf(const L& s)
{
    return s.step.option ? enumFromRaw<AddUpMode>(*s.step.option).value_or(AddUpMode::total) : AddUpMode::total;
}

// Blank is kept apart from wrong: a formula not written yet is told through {formula!a formula},
// as a part the step lacks, and not with an error message.
bool formulaBlank(const L& s)
{
    return trimSpacesAndTabs(s.step.stringValue).isEmpty();
}

// A call builds a Formula from the text, so conditions that also need a field or variable ask for
// those first. The order of calculate's forms matters: with neither field nor variable the first
// form fits, whatever the formula. If the formula fails, field and variable together give the
// second, a field alone the third, and the fourth, which tests only the failure, is left for a
// variable alone. A formula that is blank or without error goes on to the three forms below, in
// the same order.
bool formulaFails(const L& s)
{
    return !formulaBlank(s) && Formula(s.step.stringValue).error.has_value();
}

// A calculate step keeps the name of its variable in `columnName`, the field that names a column
// for addUp and findSimilar, so the answer means a variable only for calculate.
bool keepsInVariable(const L& s)
{
    return phraseHasText(s.step.columnName);
}

// Used by the setters of the forms, which make a step hold what the form says. The text has to be
// the very one the form's condition looks for: centerMap sets "A place" and compares it letter for
// letter, so with another spelling the step would next be told by the general form.
void setOption(ActionRule& step, std::u16string_view text)
{
    step.option = staticText(text);
}

// Every verb's forms, the verbs in declaration order, each verb's forms in the order they are
// tried when a step is told.
const auto& formTable()
{
    // The order inside a verb decides the sentence, so a narrow row has to stand above the rows
    // that would fit as well. For setValue, a switch that is to be on meets the first row; one
    // that is to be off falls to the second, which asks only for a switch; a picker or date picker
    // goes to the third, and any other control is told with a number. The last row of each verb
    // has no condition and catches what the rows above it leave, so a new conditional form goes
    // above it.
    static const auto table = std::to_array<Form>({
        {A::openScreen, u"Open {target!a screen}", u"Öffne {target!ein Screen}"},
        {A::goBack, u"Go back", u"Gehe zurück"},
        {A::presentModal, u"Present {target!a screen} over this screen",
         u"Zeige {target!ein Screen} über diesem Screen"},
        {A::dismissModal, u"Close the screen presented over this one", u"Schließe den Screen über diesem"},
        {A::goToTab, u"Switch to the {target!a tab} tab", u"Wechsle zum Tab {target!ein Tab}"},
        {A::openArea, u"Go into {area!an area}", u"Gehe in den Bereich {area!ein Bereich}"},
        {A::leaveArea, u"Come back out to the hub", u"Kehre zum Hub zurück"},
        {A::addRow, u"Add a row to {target!a list} with {value}", u"Füge {target!eine Liste} eine Zeile mit {value} hinzu",
         [](const L& s) { return s.value; }},
        {A::addRow, u"Add a row to {target!a list} from the fields on this screen",
         u"Füge {target!eine Liste} eine Zeile aus den Feldern dieses Screens hinzu"},
        {A::deleteSelectedRow, u"Remove the selected row from {target~the list}",
         u"Entferne die gewählte Zeile aus {target~der Liste}"},
        {A::saveRecord, u"Save the fields on this screen into {table!a table}",
         u"Speichere die Felder dieses Screens in {table!eine Tabelle}"},
        {A::updateRecord, u"Update the selected record in {table!a table}",
         u"Aktualisiere den gewählten Datensatz in {table!eine Tabelle}"},
        {A::deleteRecord, u"Delete the record selected in {target} from {table!a table}",
         u"Lösche den in {target} gewählten Datensatz aus {table!eine Tabelle}", [](const L& s) { return s.target; }},
        {A::deleteRecord, u"Delete the selected record from {table!a table}",
         u"Lösche den gewählten Datensatz aus {table!eine Tabelle}"},
        {A::loadRecords, u"Fill {target!a list and a table} from {table!a list and a table}",
         u"Fülle {target!eine Liste und eine Tabelle} aus {table!eine Liste und eine Tabelle}"},
        {A::loadRelated,
         u"Fill {target!a list and a table} from {table!a list and a table} — every row whose {column~a column} "
         u"matches {value}",
         u"Fülle {target!eine Liste und eine Tabelle} aus {table!eine Liste und eine Tabelle} — jede Zeile, deren "
         u"{column~eine Spalte} zu {value} passt"},
        {A::filterList,
         u"Show only the rows from {table!a list and a table} in {target!a list and a table} whose "
         u"{column~a column} contains {value}",
         u"Zeige in {target!eine Liste und eine Tabelle} nur die Zeilen aus {table!eine Liste und eine Tabelle}, "
         u"deren {column~eine Spalte} {value} enthält",
         [](const L& s) { return s.value; }},
        {A::filterList, u"Show every row from {table!a list and a table} in {target!a list and a table} again",
         u"Zeige in {target!eine Liste und eine Tabelle} wieder jede Zeile aus {table!eine Liste und eine Tabelle}"},
        {A::fillFormFromRow, u"Copy the selected row of {target!a list} into the fields on {source}",
         u"Kopiere die gewählte Zeile von {target!eine Liste} in die Felder von {source}",
         [](const L& s) { return s.source; }},
        {A::fillFormFromRow, u"Copy the selected row of {target!a list} into the fields",
         u"Kopiere die gewählte Zeile von {target!eine Liste} in die Felder"},
        // The yes-or-no is the order: yes sorts up, as a new step does.
        {A::sortList, u"Sort {target!a list} by {sortColumn}", u"Sortiere {target!eine Liste} nach {sortColumn}",
         [](const L& s) { return s.step.boolValue; }, [](ActionRule& r) { r.boolValue = true; }},
        {A::sortList, u"Sort {target!a list} by {sortColumn}, Z to A and 9 to 0",
         u"Sortiere {target!eine Liste} nach {sortColumn}, von Z bis A und 9 bis 0", nullptr,
         [](ActionRule& r) { r.boolValue = false; }},
        {A::lookupValue,
         u"Find the {table!a field and a table} row whose {column~a column} is {value} and put its "
         u"{result~a column} into {target!a field and a table}",
         u"Suche die Zeile aus {table!ein Feld und eine Tabelle}, deren {column~eine Spalte} {value} ist, und "
         u"schreibe ihre Spalte {result~eine Spalte} in {target!ein Feld und eine Tabelle}"},
        {A::addUp,
         u"Put how many of {table!a field and a table} rows whose {column} is {value} into "
         u"{target!a field and a table}",
         u"Schreibe die Anzahl der Zeilen aus {table!ein Feld und eine Tabelle}, deren {column} {value} ist, in "
         u"{target!ein Feld und eine Tabelle}",
         [](const L& s) { return addUpModeOf(s) == AddUpMode::howMany && s.step.columnName.has_value(); },
         [](ActionRule& r) { setOption(r, u"How many"); }},
        {A::addUp, u"Put how many of {table!a field and a table} rows into {target!a field and a table}",
         u"Schreibe die Anzahl der Zeilen aus {table!ein Feld und eine Tabelle} in {target!ein Feld und eine Tabelle}",
         [](const L& s) { return addUpModeOf(s) == AddUpMode::howMany; },
         [](ActionRule& r) { setOption(r, u"How many"); }},
        {A::addUp,
         u"Put {option} of the {result~a column} of {table!a field and a table} whose {column} is {value} into "
         u"{target!a field and a table}",
         u"Schreibe {option} von {result~einer Spalte} aus {table!ein Feld und eine Tabelle}, deren {column} "
         u"{value} ist, in {target!ein Feld und eine Tabelle}",
         [](const L& s) { return s.step.columnName.has_value(); }},
        {A::addUp, u"Put {option} of the {result~a column} of {table!a field and a table} into {target!a field and a table}",
         u"Schreibe {option} von {result~einer Spalte} aus {table!ein Feld und eine Tabelle} in "
         u"{target!ein Feld und eine Tabelle}"},
        // The result goes into a field, and is kept in the variable the step names.
        {A::calculate, u"{target!a field}", u"{target!ein Feld}",
         [](const L& s) { return !s.target && !keepsInVariable(s); }, nullptr, false},
        {A::calculate, u"Set {target} to {formula} and keep it in {variable} — {formulaError}",
         u"Setze {target} auf {formula} und behalte es in {variable} — {formulaError}",
         [](const L& s) { return s.target && keepsInVariable(s) && formulaFails(s); }, nullptr, false},
        {A::calculate, u"Set {target} to {formula} — {formulaError}", u"Setze {target} auf {formula} — {formulaError}",
         [](const L& s) { return s.target && formulaFails(s); }, nullptr, false},
        {A::calculate, u"Keep {formula} in {variable} — {formulaError}",
         u"Behalte {formula} in {variable} — {formulaError}", [](const L& s) { return formulaFails(s); }, nullptr,
         false},
        {A::calculate, u"Set {target} to {formula!a formula} and keep it in {variable}",
         u"Setze {target} auf {formula!eine Formel} und behalte es in {variable}",
         [](const L& s) { return s.target && keepsInVariable(s); }},
        {A::calculate, u"Set {target} to {formula!a formula}", u"Setze {target} auf {formula!eine Formel}",
         [](const L& s) { return s.target; }},
        {A::calculate, u"Keep {formula!a formula} in {variable}", u"Behalte {formula!eine Formel} in {variable}"},
        {A::showAlert, u"Show the message {from}", u"Zeige die Meldung {from}"},
        {A::setEnabled, u"Enable {target!a control}", u"Aktiviere {target!ein Steuerelement}",
         [](const L& s) { return s.step.boolValue; }, [](ActionRule& r) { r.boolValue = true; }},
        {A::setEnabled, u"Disable {target!a control}", u"Deaktiviere {target!ein Steuerelement}", nullptr,
         [](ActionRule& r) { r.boolValue = false; }},
        {A::setVisible, u"Show {target!a control}", u"Blende {target!ein Steuerelement} ein",
         [](const L& s) { return s.step.boolValue; }, [](ActionRule& r) { r.boolValue = true; }},
        {A::setVisible, u"Hide {target!a control}", u"Blende {target!ein Steuerelement} aus", nullptr,
         [](ActionRule& r) { r.boolValue = false; }},
        {A::setText, u"Set the text of {target!a control} to {value}",
         u"Setze den Text von {target!ein Steuerelement} auf {value}"},
        // The value a setValue step sets follows the class of its control.
        {A::setValue, u"Set {target!a control} to on", u"Schalte {target!ein Steuerelement} ein",
         [](const L& s) { return s.switchTarget && s.step.boolValue; }, [](ActionRule& r) { r.boolValue = true; }},
        {A::setValue, u"Set {target!a control} to off", u"Schalte {target!ein Steuerelement} aus",
         [](const L& s) { return s.switchTarget; }, [](ActionRule& r) { r.boolValue = false; }},
        {A::setValue, u"Set {target!a control} to {value}", u"Setze {target!ein Steuerelement} auf {value}",
         [](const L& s) { return s.targetKind == ObjectKind::picker || s.targetKind == ObjectKind::datePicker; }},
        {A::setValue, u"Set {target!a control} to {number}", u"Setze {target!ein Steuerelement} auf {number}"},
        {A::clearText, u"Clear {target!a field}", u"Leere {target!ein Feld}"},
        {A::clearForm, u"Clear every field on this screen", u"Leere alle Felder dieses Screens"},
        {A::toggleValue, u"Toggle {target!a switch}", u"Schalte {target!ein Schalter} um"},
        {A::copyValue, u"Copy the value of {source!a source and a destination} into {target!a source and a destination}",
         u"Kopiere den Wert von {source!eine Quelle und ein Ziel} in {target!eine Quelle und ein Ziel}"},
        {A::copyToClipboard, u"Put {value} on the clipboard", u"Lege {value} in die Zwischenablage"},
        {A::openURL, u"Open the link {from}", u"Öffne den Link {from}"},
        {A::setSetting, u"Set the setting {setting!a setting} to {value}",
         u"Setze die Einstellung {setting!eine Einstellung} auf {value}"},
        {A::share, u"Share {value}", u"Teile {value}"},
        {A::shareImage, u"Share a picture of {target?a canvas or Gantt chart}",
         u"Teile ein Bild von {target?eine Zeichenfläche oder ein Gantt-Diagramm}"},
        {A::takePhoto, u"Take a picture with {target?a camera}", u"Mache ein Foto mit {target?eine Kamera}"},
        {A::startScanning, u"Start {target?a camera} scanning", u"Lass {target?eine Kamera} scannen"},
        {A::stopScanning, u"Stop {target?a camera} scanning", u"Beende das Scannen von {target?eine Kamera}"},
        {A::clearCaptures, u"Clear what {target?a camera} has seen", u"Vergiss, was {target?eine Kamera} gesehen hat"},
        {A::startTimer, u"Start {target?a timer}", u"Starte {target?ein Timer}"},
        {A::stopTimer, u"Stop {target?a timer}", u"Stoppe {target?ein Timer}"},
        {A::resetTimer, u"Put {target?a timer} back to nought", u"Setze {target?ein Timer} auf null zurück"},
        {A::putTheTimeIn, u"Put the time now into {target?a field}", u"Schreibe die Uhrzeit in {target?ein Feld}"},
        {A::showDocument, u"Show {value} in {target?a document viewer}", u"Zeige {value} in {target?eine Dokumentansicht}"},
        {A::goToPage, u"Turn {target?a document viewer} to page {value}",
         u"Blättere {target?eine Dokumentansicht} auf Seite {value}"},
        {A::findInDocument, u"Find {value} in {target?a document viewer}", u"Finde {value} in {target?eine Dokumentansicht}"},
        {A::printDocument, u"Print {target?a document viewer}", u"Drucke {target?eine Dokumentansicht}"},
        {A::makeDocument, u"Make a PDF of {paper} over {scope} and put it in {target~— nowhere yet —}",
         u"Mache ein PDF aus {paper} über {scope} und lege es in {target~— noch nirgends —}",
         [](const L& s) { return phraseHasText(s.step.paperName); }},
        {A::makeDocument, u"Make a PDF of {screenTitle=this screen} and put it in {target~— nowhere yet —}",
         u"Mache ein PDF aus {screenTitle=diesem Screen} und lege es in {target~— noch nirgends —}"},
        {A::useLocation, u"Put my location, as {option}, into {target?a field}",
         u"Schreibe meinen Standort als {option} in {target?ein Feld}"},
        {A::openDirections, u"Open directions to {target?a destination} in Apple Maps, {option}",
         u"Öffne den Weg zu {target?ein Ziel} in Apple Karten, {option}"},
        {A::centerMap, u"Center {target?a map} on {place}", u"Zentriere {target?eine Karte} auf {place}",
         [](const L& s) { return s.step.option == u"A place"_qs && phraseHasText(s.step.place); },
         [](ActionRule& r) { setOption(r, u"A place"); }},
        {A::centerMap, u"Center {target?a map} on {option}", u"Zentriere {target?eine Karte} auf {option}"},
        {A::distanceTo,
         u"Put the distance to {source?a control with a selected row} into {target?a field}, in {option}",
         u"Schreibe die Entfernung zu {source?ein Steuerelement mit gewählter Zeile} in {target?ein Feld}, in {option}",
         [](const L& s) {
             // An option that is missing or names no unit gives nothing here, and asRead is a unit
             // with nothing to add, so both go on to the form without ", in …". A step that asks
             // for kilometres keeps this one.
             const auto unit = s.step.option ? enumFromRaw<DistanceUnit>(*s.step.option) : std::nullopt;
             return unit && *unit != DistanceUnit::asRead;
         }},
        {A::distanceTo, u"Put the distance to {source?a control with a selected row} into {target?a field}",
         u"Schreibe die Entfernung zu {source?ein Steuerelement mit gewählter Zeile} in {target?ein Feld}"},
        {A::scheduleReminder, u"Remind with {value} at the time in {target?a field with the time}",
         u"Erinnere mit {value} zur Zeit in {target?ein Feld mit der Zeit}"},
        {A::cancelReminders, u"Cancel every reminder", u"Lösche alle Erinnerungen"},
        {A::readTag, u"Read an NFC tag's {option} into {target?a field}", u"Lies {option} eines NFC-Tags in {target?ein Feld}"},
        {A::addPin, u"Set a pin called {value} on {target?a map} where it was tapped",
         u"Setze eine Nadel namens {value} auf {target?eine Karte}, wo getippt wurde",
         [](const L& s) { return placeSourceOf(s) == MapPlaceSource::tapped; },
         [](ActionRule& r) { setOption(r, u"Where the map was tapped"); }},
        {A::addPin, u"Set a pin called {value} on {target?a map} where the phone is",
         u"Setze eine Nadel namens {value} auf {target?eine Karte}, wo das Telefon ist",
         [](const L& s) { return placeSourceOf(s) == MapPlaceSource::myLocation; },
         [](ActionRule& r) { setOption(r, u"My location"); }},
        {A::addPin, u"Set a pin called {value} on {target?a map} at {place?an address}",
         u"Setze eine Nadel namens {value} auf {target?eine Karte} an {place?eine Adresse}",
         [](const L& s) { return placeSourceOf(s) == MapPlaceSource::address; },
         [](ActionRule& r) { setOption(r, u"An address"); }},
        {A::addPin, u"Set a pin called {value} on {target?a map} at {coordinate?a coordinate}",
         u"Setze eine Nadel namens {value} auf {target?eine Karte} an {coordinate?eine Koordinate}", nullptr,
         [](ActionRule& r) { setOption(r, u"A coordinate"); }},
        {A::removePins, u"Remove the selected pin from {target?a map}",
         u"Entferne die gewählte Nadel von {target?eine Karte}",
         [](const L& s) { return s.step.option == u"The selected pin"_qs; },
         [](ActionRule& r) { setOption(r, u"The selected pin"); }},
        {A::removePins, u"Remove every pin from {target?a map}", u"Entferne alle Nadeln von {target?eine Karte}", nullptr,
         [](ActionRule& r) { setOption(r, u"All pins"); }},
        {A::zoomMap, u"Zoom {target?a map} to {option} level", u"Zoome {target?eine Karte} auf {option}"},
        {A::setModelView, u"Look at {target?a model} {option}", u"Betrachte {target?ein Modell} {option}"},
        {A::explodeModel, u"Pull {target?a model} apart, {apart} of the way",
         u"Ziehe {target?ein Modell} auseinander, {apart} des Weges", [](const L& s) { return s.step.numberValue > 0; }},
        {A::explodeModel, u"Put {target?a model} back together", u"Setze {target?ein Modell} wieder zusammen", nullptr,
         [](ActionRule& r) { r.numberValue = 0; }},
        {A::showOnlyPart, u"Show only the picked part of {target?a model}",
         u"Zeige nur das gewählte Teil von {target?ein Modell}"},
        {A::showAllParts, u"Show every part of {target?a model} again", u"Zeige wieder jedes Teil von {target?ein Modell}"},
        {A::colorPart, u"Colour the picked part of {target?a model} {value?a colour}",
         u"Färbe das gewählte Teil von {target?ein Modell} {value?eine Farbe}"},
        {A::placeInSpace, u"Put {target?a model} in the room in front of you",
         u"Stelle {target?ein Modell} in den Raum vor dir"},
        {A::showModel, u"Show {value?a file} in {target?a model}", u"Zeige {value?eine Datei} in {target?ein Modell}"},
        {A::shareFile, u"Share the file of {target~— nothing is picked yet —}",
         u"Teile die Datei von {target~— noch nichts gewählt —}"},
        {A::setVariable, u"Remember {value=nothing} in {variable?a variable}",
         u"Merke {value=nichts} in {variable?eine Variable}"},
        {A::forEachRow, u"For every row of {target}'s table: {steps=nothing yet}",
         u"Für jede Zeile der Tabelle von {target}: {steps=noch nichts}",
         [](const L& s) { return s.target && s.step.option == u"Every row in the table"_qs; },
         [](ActionRule& r) { setOption(r, u"Every row in the table"); }},
        {A::forEachRow, u"For every row of {target}: {steps=nothing yet}", u"Für jede Zeile von {target}: {steps=noch nichts}",
         [](const L& s) { return s.target; }},
        {A::forEachRow, u"For every row of {table}'s table: {steps=nothing yet}",
         u"Für jede Zeile der Tabelle von {table}: {steps=noch nichts}",
         [](const L& s) { return s.step.targetTable && s.step.option == u"Every row in the table"_qs; },
         [](ActionRule& r) { setOption(r, u"Every row in the table"); }},
        {A::forEachRow, u"For every row of {table}: {steps=nothing yet}", u"Für jede Zeile von {table}: {steps=noch nichts}",
         [](const L& s) { return s.step.targetTable.has_value(); }},
        {A::forEachRow, u"For every row of {target?a list}'s table: {steps=nothing yet}",
         u"Für jede Zeile der Tabelle von {target?eine Liste}: {steps=noch nichts}",
         [](const L& s) { return s.step.option == u"Every row in the table"_qs; }, nullptr, false},
        {A::forEachRow, u"For every row of {target?a list}: {steps=nothing yet}",
         u"Für jede Zeile von {target?eine Liste}: {steps=noch nichts}", nullptr, nullptr, false},
        {A::choose, u"Depending on {value?something to look at}: {arms~— no arms yet —}",
         u"Je nach {value?etwas zum Ansehen}: {arms~— noch keine Fälle —}"},
        {A::whenValue, u"When it is {whenText}: {steps=nothing yet}", u"Wenn es {whenText} ist: {steps=noch nichts}",
         [](const L& s) { return !s.step.stringValue.isEmpty(); }},
        {A::whenValue, u"Anything else: {steps=nothing yet}", u"Alles andere: {steps=noch nichts}"},
        {A::searchPlaces, u"Search {value} {centre} within {radius} m and pin what is found on {target?a map}",
         u"Suche {value} {centre} im Umkreis von {radius} m und markiere die Funde auf {target?eine Karte}",
         [](const L& s) { return s.step.numberValue > 0; }},
        {A::searchPlaces, u"Search {value} {centre} and pin what is found on {target?a map}",
         u"Suche {value} {centre} und markiere die Funde auf {target?eine Karte}"},
        {A::followMe, u"Stop following the phone on {target?a map}",
         u"Folge dem Telefon auf {target?eine Karte} nicht mehr", [](const L& s) { return s.step.option == u"Off"_qs; },
         [](ActionRule& r) { setOption(r, u"Off"); }},
        {A::followMe, u"Follow the phone on {target?a map}", u"Folge dem Telefon auf {target?eine Karte}", nullptr,
         [](ActionRule& r) { setOption(r, u"On"); }},
        {A::watchRadius, u"Fire Near a Pin on {target?a map} when the phone comes within {metres} m of {watchCentre}",
         u"Löse Near a Pin auf {target?eine Karte} aus, wenn das Telefon bis auf {metres} m an {watchCentre} kommt"},
        {A::lookUpPlace, u"Look up {value} and put its {option} into {target?a field}",
         u"Schlage {value} nach und schreibe es als {option} in {target?ein Feld}"},
        {A::translate, u"Translate {value} into {option}, into {target?a field}",
         u"Übersetze {value} auf {option} in {target?ein Feld}", namesALanguage},
        {A::translate, u"Translate {value} into {target?a field}", u"Übersetze {value} in {target?ein Feld}"},
        {A::summarize, u"Summarize {value} into {target?a field}, as {option}",
         u"Fasse {value} in {target?ein Feld} zusammen, als {option}", optionDiffersFromDefault},
        {A::summarize, u"Summarize {value} into {target?a field}", u"Fasse {value} in {target?ein Feld} zusammen"},
        {A::rewrite, u"Rewrite {value} into {target?a field}, {option}", u"Formuliere {value} in {target?ein Feld} um, {option}",
         optionDiffersFromDefault},
        {A::rewrite, u"Rewrite {value} into {target?a field}", u"Formuliere {value} in {target?ein Feld} um"},
        {A::extract, u"Fill the form on {source} from {value}", u"Fülle das Formular von {source} aus {value}",
         [](const L& s) { return s.source; }},
        {A::extract, u"Fill the form from {value}", u"Fülle das Formular aus {value}"},
        {A::classify, u"Classify {value} into {target?a picker}, taking the first option when unsure",
         u"Ordne {value} in {target?eine Auswahl} ein, im Zweifel die erste Option",
         [](const L& s) { return s.step.option == u"First option"_qs; },
         [](ActionRule& r) { setOption(r, u"First option"); }},
        {A::classify, u"Classify {value} into {target?a picker}", u"Ordne {value} in {target?eine Auswahl} ein"},
        {A::ask, u"Answer {value} about {table} into {target?a label}, as {option}",
         u"Beantworte {value} zu {table} in {target?ein Label}, als {option}",
         [](const L& s) { return phraseHasText(s.step.targetTable) && optionDiffersFromDefault(s); }},
        {A::ask, u"Answer {value} about {table} into {target?a label}", u"Beantworte {value} zu {table} in {target?ein Label}",
         [](const L& s) { return phraseHasText(s.step.targetTable); }},
        {A::ask, u"Answer {value} into {target?a label}, as {option}", u"Beantworte {value} in {target?ein Label}, als {option}",
         optionDiffersFromDefault},
        {A::ask, u"Answer {value} into {target?a label}", u"Beantworte {value} in {target?ein Label}"},
        {A::sentiment, u"Measure how {value} feels, into {target?a field}", u"Miss, wie sich {value} anfühlt, in {target?ein Feld}"},
        {A::detectLanguage, u"Tell the language of {value}, into {target?a field}",
         u"Erkenne die Sprache von {value}, in {target?ein Feld}"},
        {A::findSimilar, u"Sort {target?a list} by the likeness of its {column} to {value}",
         u"Sortiere {target?eine Liste} nach der Ähnlichkeit ihrer Spalte {column} zu {value}",
         [](const L& s) { return phraseHasText(s.step.columnName); }},
        {A::findSimilar, u"Sort {target?a list} by likeness to {value}", u"Sortiere {target?eine Liste} nach Ähnlichkeit zu {value}"},
        {A::dictate, u"Dictate into {target?a field}, in {option}", u"Diktiere in {target?ein Feld}, auf {option}",
         namesALanguage},
        {A::dictate, u"Dictate into {target?a field}", u"Diktiere in {target?ein Feld}"},
        {A::speak, u"Read {value} aloud", u"Lies {value} vor"},
        {A::playHaptic, u"Play a short haptic", u"Spiele ein kurzes Haptik-Signal"},
        {A::playSound, u"Play the {sound=Tap} sound", u"Spiele den Ton {sound=Tap}"},
        {A::fetchURL, u"Fetch {value} into {target!a control}", u"Hole {value} in {target!ein Steuerelement}"},
        {A::pickPhoto, u"Let the person choose a photo for {target!an image}", u"Lass ein Foto für {target!ein Bild} wählen"},
        {A::pickContact, u"Fill the fields on {target} from a contact the person picks",
         u"Fülle die Felder von {target} aus einem gewählten Kontakt", [](const L& s) { return s.target; }},
        {A::pickContact, u"Fill the fields from a contact the person picks", u"Fülle die Felder aus einem gewählten Kontakt"},
        {A::addToCalendar, u"Add this screen's appointment to the real calendar behind {target!a calendar}",
         u"Trage den Termin dieses Screens in den echten Kalender hinter {target!ein Kalender} ein"},
        {A::loadCalendar, u"Load the real calendar's events into {target!a calendar}",
         u"Lade die Termine des echten Kalenders in {target!ein Kalender}"},
        {A::callModule, u"Run {module!a module} with {arguments}", u"Führe {module!ein Modul} mit {arguments} aus",
         [](const L& s) { return s.arguments; }},
        {A::callModule, u"Run {module!a module}", u"Führe {module!ein Modul} aus"},
        {A::branch, u"If {question?a question}: {steps=nothing}, otherwise {elseSteps}",
         u"Wenn {question?eine Frage}: {steps=nichts}, sonst {elseSteps}",
         [](const L& s) { return !s.step.elseSteps.isEmpty(); }},
        {A::branch, u"If {question?a question}: {steps=nothing}", u"Wenn {question?eine Frage}: {steps=nichts}"},
    });
    return table;
}

const auto& conditionTable()
{
    // One row to a test, without conditions, as the test alone picks the sentence. The German
    // forms put their verb last because they follow a "wenn": "nur wenn " and "{subject} leer ist"
    // make one clause, where English has "only if " and "{subject} is empty". {comparedText} and
    // {comparedWords} are different holes; the two size tests take the second.
    static const auto table = std::to_array<ConditionForm>({
        {T::isEmpty, u"{subject} is empty", u"{subject} leer ist"},
        {T::isNotEmpty, u"{subject} is not empty", u"{subject} nicht leer ist"},
        {T::equals, u"{subject} is {comparedText}", u"{subject} {comparedText} ist"},
        {T::notEquals, u"{subject} is not {comparedText}", u"{subject} nicht {comparedText} ist"},
        {T::isOn, u"{subject} is on", u"{subject} an ist"},
        {T::isOff, u"{subject} is off", u"{subject} aus ist"},
        {T::isGreater, u"{subject} is greater than {comparedWords}", u"{subject} größer als {comparedWords} ist"},
        {T::isLess, u"{subject} is less than {comparedWords}", u"{subject} kleiner als {comparedWords} ist"},
        {T::hasSelection, u"{subject} has a selected row", u"{subject} eine gewählte Zeile hat"},
        {T::hasNoSelection, u"{subject} has no selected row", u"{subject} keine gewählte Zeile hat"},
        {T::contains, u"{subject} contains {comparedText}", u"{subject} {comparedText} enthält"},
    });
    return table;
}

const QHash<QString, Hole>& holeNames()
{
    static const QHash<QString, Hole> names{
        {u"target"_qs, Hole::target},
        {u"source"_qs, Hole::source},
        {u"table"_qs, Hole::table},
        {u"column"_qs, Hole::column},
        {u"result"_qs, Hole::result},
        {u"variable"_qs, Hole::variable},
        {u"value"_qs, Hole::value},
        {u"from"_qs, Hole::from},
        {u"option"_qs, Hole::option},
        {u"number"_qs, Hole::number},
        {u"place"_qs, Hole::place},
        {u"coordinate"_qs, Hole::coordinate},
        {u"setting"_qs, Hole::setting},
        {u"area"_qs, Hole::area},
        {u"module"_qs, Hole::module},
        {u"arguments"_qs, Hole::arguments},
        {u"steps"_qs, Hole::steps},
        {u"elseSteps"_qs, Hole::elseSteps},
        {u"arms"_qs, Hole::arms},
        {u"question"_qs, Hole::question},
        {u"paper"_qs, Hole::paper},
        {u"scope"_qs, Hole::scope},
        {u"screenTitle"_qs, Hole::screenTitle},
        {u"formula"_qs, Hole::formula},
        {u"formulaError"_qs, Hole::formulaError},
        {u"sound"_qs, Hole::sound},
        {u"apart"_qs, Hole::apart},
        {u"centre"_qs, Hole::centre},
        {u"radius"_qs, Hole::radius},
        {u"metres"_qs, Hole::metres},
        {u"watchCentre"_qs, Hole::watchCentre},
        {u"sortColumn"_qs, Hole::sortColumn},
        {u"whenText"_qs, Hole::whenText},
        {u"subject"_qs, Hole::subject},
        {u"comparedText"_qs, Hole::comparedText},
        {u"comparedWords"_qs, Hole::comparedWords},
    };
    return names;
}

// The words and holes of a written form. A hole's name is followed by its mark for what it says
// while the step lacks the value, if any: ! ? ~ =.
QList<Part> partsOf(std::u16string_view written)
{
    // "Open {target!a screen}" runs like this: the brace opens at 5, so "Open " becomes a part of
    // words; it closes at 21, so `inside` is the 15 characters "target!a screen"; the name ends at
    // 6, the mark is "!", and "a screen" is kept as the words for a missing target. `at` becomes
    // 22, the length of the text, and the loop ends with two parts.
    const QString text = staticText(written);
    QList<Part> parts;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'{', at);
        if (open < 0) {
            parts.append(Part{text.mid(at)});
            break;
        }
        // No empty part is made where a hole opens the form or directly follows another;
        // "{target!a field}" gives a single part.
        if (open > at) parts.append(Part{text.mid(at, open - at)});
        const qsizetype close = text.indexOf(u'}', open);
        // A brace that opens must close in the same form. With `close` at -1, `at` would go back
        // to 0 and the loop would never end, and the assertion speaks only in builds that keep
        // assertions.
        Q_ASSERT(close > open);
        const QString inside = text.mid(open + 1, close - open - 1);
        qsizetype nameEnd = 0;
        while (nameEnd < inside.size() && inside.at(nameEnd).isLetter())
            ++nameEnd;
        Part hole;
        // For a name the table lacks, `value` returns the enumerator with the value 0, so without
        // assertions a misspelled hole would pass for another one. Add a new name to `holeNames`
        // before a form uses it, and spell it with letters only, as the first other character ends
        // it and is taken for the mark.
        hole.hole = holeNames().value(inside.left(nameEnd));
        Q_ASSERT(holeNames().contains(inside.left(nameEnd)));
        // A hole with a bare name, such as {value}, keeps the `lacking` a new Part starts with and
        // gets no words.
        if (nameEnd < inside.size()) {
            switch (inside.at(nameEnd).unicode()) {
            case u'!':
                hole.lacking = Lacking::sentence;
                break;
            case u'?':
                hole.lacking = Lacking::part;
                break;
            case u'~':
                hole.lacking = Lacking::words;
                break;
            case u'=':
                hole.lacking = Lacking::none;
                break;
            default:
                Q_ASSERT(false);
            }
            // Everything after the mark belongs to the words, blanks and dashes included, as in
            // {target~— nowhere yet —}; only a closing brace cannot be written there. The mark "="
            // brings its words along too, as in {sound=Tap}.
            hole.lackingWords = inside.mid(nameEnd + 1);
        }
        parts.append(hole);
        at = close + 1;
    }
    return parts;
}

// One option of a menu with its words in both tongues. `text` is what a step stores in `option`
// and is compared exactly; the words are what a sentence shows, and can be any wording that fits
// into the forms of the menu's verbs.
struct MenuWords
{
    OptionMenu menu;
    std::u16string_view text;
    std::u16string_view english; // empty: the text lower-cased
    // Written in the grammatical case its sentence needs, so one option may have different words
    // in two menus: "My location" is "meinen Standort" after "Zentriere … auf" and "mein Standort"
    // as the source of a pin. Unlike the English, it has no fallback when empty.
    std::u16string_view german;
};

using M = OptionMenu;

// Looked up by menu and text together, since texts such as "All pins" and "One sentence" belong to
// two menus. Within a menu each text stands once, and so do its words in either tongue.
// `optionNamed` takes the first row that fits, so two options of a menu that shared their words
// could not be told apart when read.
constexpr auto menuWords = std::to_array<MenuWords>({
    {M::rows, u"The rows it shows", u"", u"die gezeigten Zeilen"},
    {M::rows, u"Every row in the table", u"", u"jede Zeile der Tabelle"},
    {M::addUp, u"Total", u"", u"die Summe"},
    {M::addUp, u"How many", u"", u"die Anzahl"},
    {M::addUp, u"Average", u"", u"den Durchschnitt"},
    {M::addUp, u"Smallest", u"", u"den kleinsten Wert"},
    {M::addUp, u"Largest", u"", u"den größten Wert"},
    {M::modelView, u"iso", u"iso", u"iso"},
    {M::modelView, u"top", u"from above", u"von oben"},
    {M::modelView, u"front", u"from the front", u"von vorn"},
    {M::modelView, u"side", u"from the side", u"von der Seite"},
    {M::modelView, u"selection", u"on the selected part", u"auf das gewählte Teil"},
    {M::languages, u"device", u"the device's language", u"die Sprache des Geräts"},
    {M::languages, u"en", u"English", u"Englisch"},
    {M::languages, u"de", u"German", u"Deutsch"},
    {M::languages, u"fr", u"French", u"Französisch"},
    {M::languages, u"es", u"Spanish", u"Spanisch"},
    {M::languages, u"it", u"Italian", u"Italienisch"},
    {M::languages, u"pt", u"Portuguese", u"Portugiesisch"},
    {M::languages, u"nl", u"Dutch", u"Niederländisch"},
    {M::languages, u"pl", u"Polish", u"Polnisch"},
    {M::languages, u"tr", u"Turkish", u"Türkisch"},
    {M::languages, u"uk", u"Ukrainian", u"Ukrainisch"},
    {M::languages, u"ar", u"Arabic", u"Arabisch"},
    {M::languages, u"zh", u"Chinese", u"Chinesisch"},
    {M::languages, u"ja", u"Japanese", u"Japanisch"},
    {M::summaryLength, u"One sentence", u"", u"ein Satz"},
    {M::summaryLength, u"Three points", u"", u"drei Punkte"},
    {M::summaryLength, u"A paragraph", u"", u"ein Absatz"},
    {M::tone, u"Friendly", u"friendlier", u"freundlicher"},
    {M::tone, u"Formal", u"more formal", u"förmlicher"},
    {M::tone, u"Short", u"shorter", u"kürzer"},
    {M::tone, u"Corrected", u"corrected", u"korrigiert"},
    {M::answerKind, u"One sentence", u"", u"ein Satz"},
    {M::answerKind, u"A number", u"", u"eine Zahl"},
    {M::answerKind, u"Yes or no", u"", u"ja oder nein"},
    {M::unsure, u"Leave it", u"", u"lass es"},
    {M::unsure, u"First option", u"", u"erste Option"},
    {M::locationPart, u"Coordinates", u"", u"Koordinaten"},
    {M::locationPart, u"Address", u"", u"Adresse"},
    {M::locationPart, u"Latitude", u"", u"Breitengrad"},
    {M::locationPart, u"Longitude", u"", u"Längengrad"},
    {M::travelMode, u"Driving", u"", u"mit dem Auto"},
    {M::travelMode, u"Walking", u"", u"zu Fuß"},
    {M::travelMode, u"Transit", u"", u"mit Bus und Bahn"},
    {M::mapFocus, u"Selected row", u"", u"die gewählte Zeile"},
    {M::mapFocus, u"My location", u"", u"meinen Standort"},
    {M::mapFocus, u"All pins", u"", u"alle Nadeln"},
    {M::mapFocus, u"A place", u"", u"einen Ort"},
    {M::distanceUnit, u"As read", u"", u"wie gelesen"},
    {M::distanceUnit, u"Metres", u"", u"Metern"},
    {M::distanceUnit, u"Kilometres", u"", u"Kilometern"},
    {M::placeSource, u"Where the map was tapped", u"", u"wo getippt wurde"},
    {M::placeSource, u"My location", u"", u"mein Standort"},
    {M::placeSource, u"An address", u"", u"eine Adresse"},
    {M::placeSource, u"A coordinate", u"", u"eine Koordinate"},
    {M::pins, u"All pins", u"", u"alle Nadeln"},
    {M::pins, u"The selected pin", u"", u"die gewählte Nadel"},
    {M::zoom, u"Street", u"", u"Straßenebene"},
    {M::zoom, u"City", u"", u"Stadtebene"},
    {M::zoom, u"Region", u"", u"Regionsebene"},
    {M::zoom, u"Country", u"", u"Landesebene"},
    {M::nearbyCentre, u"Around me", u"", u"um mich"},
    {M::nearbyCentre, u"Around the selected pin", u"", u"um die gewählte Nadel"},
    {M::nearbyCentre, u"Around the map's centre", u"", u"um die Kartenmitte"},
    {M::nearbyCentre, u"Around a place", u"", u"um einen Ort"},
    {M::follow, u"On", u"", u"an"},
    {M::follow, u"Off", u"", u"aus"},
    {M::watchCentre, u"Around the selected pin", u"", u"um die gewählte Nadel"},
    {M::watchCentre, u"Around a place", u"", u"um einen Ort"},
    {M::tagContent, u"Text or link", u"", u"Text oder Link"},
    {M::tagContent, u"Serial number", u"", u"Seriennummer"},
});

// "Kilometres" has no English words of its own and becomes "kilometres", while "de" has to be
// spelled out as "German". Leaving `english` empty suits only a text that reads well inside a
// sentence once it is in lower case.
QString wordsOf(const MenuWords& row, Tongue tongue)
{
    if (tongue == Tongue::german) return staticText(row.german);
    return row.english.empty() ? staticText(row.text).toLower() : staticText(row.english);
}

// Menus whose steps are told by the text they name only when the menu has it; any other text is
// told as the menu's default, as the step runs it.
bool toldByMenuOnly(OptionMenu menu)
{
    // For addUp this goes with `addUpModeOf`, which also replaces a text it does not know. Menus
    // left out here, the languages among them, keep an unknown text, and `optionWords` shows it in
    // lower case.
    return menu == M::addUp || menu == M::modelView || menu == M::distanceUnit;
}

// What `forms` and `parts` look things up in, so that the table is gone through and the sentences
// are cut only once. A verb without rows keeps the span {0, 0}, whose count of 0 gives an empty
// result and not the first row.
struct FormIndex
{
    // Each verb's forms: where they start in the table and how many there are.
    QList<std::pair<qsizetype, qsizetype>> spans = QList<std::pair<qsizetype, qsizetype>>(
        qsizetype(enumCount<ActionVerb>()), std::pair<qsizetype, qsizetype>{0, 0});
    // Both lists run parallel to `formTable`: entry i holds the pieces of row i, counted through
    // all verbs and not from the start of a verb's span.
    QList<QList<Part>> english;
    QList<QList<Part>> german;
};

// Built on the first call, which C++ lets one thread do while others wait, and left unchanged
// after that. The references `parts` hands out point into it and so stay good for the rest of the
// run.
const FormIndex& formIndex()
{
    static const FormIndex index = [] {
        FormIndex built;
        const auto& table = formTable();
        for (qsizetype i = 0; i < qsizetype(table.size()); ++i) {
            const Form& form = table[i];
            // The verb's number is the index into `spans`, which has enumCount entries, so this
            // rests on the enumerators counting up from 0 without gaps.
            auto& span = built.spans[qsizetype(form.verb)];
            // A count of 0 marks the verb's first row, and only that row sets the start. The two
            // addRow forms stand at 7 and 8 and give {7, 2}. Rows of one verb have to be adjacent:
            // a third addRow at the end of the table would make the count 3, and the span would
            // take in row 9, which belongs to deleteSelectedRow.
            if (span.second == 0) span.first = i;
            ++span.second;
            built.english.append(partsOf(form.english));
            built.german.append(partsOf(form.german));
        }
        return built;
    }();
    return index;
}

} // namespace

// The result looks into the static table, so no form is copied and its rows can be handed to
// `parts` as they are. It keeps the table's order, on which the choice of a form depends.
std::span<const Form> forms(ActionVerb verb)
{
    const qsizetype index = qsizetype(verb);
    // A number outside the enum, as a cast can give, yields an empty span, and so does a verb
    // without rows; a caller has to be ready for that.
    if (index < 0 || index >= formIndex().spans.size()) return {};
    const auto [start, count] = formIndex().spans.at(index);
    // For addRow this is `subspan(7, 2)`: the form with {value} first, then the one that takes the
    // fields on the screen.
    return std::span<const Form>(formTable()).subspan(start, count);
}

// Pass an element of what `forms` returned, by reference. A Form copied into a variable has the
// same words but another address, and the index is worked out from the address alone.
const QList<Part>& parts(const Form& form, Tongue tongue)
{
    // The distance in rows from the start of the table: 8 for the second addRow form, which is
    // also its place in the `english` and `german` lists.
    const qsizetype index = &form - formTable().data();
    Q_ASSERT(index >= 0 && index < qsizetype(formTable().size()));
    return tongue == Tongue::german ? formIndex().german.at(index) : formIndex().english.at(index);
}

std::span<const ConditionForm> conditionForms()
{
    return conditionTable();
}

// Works by the row's position, as the `parts` for steps does, and so needs an element of
// `conditionForms()` and not a copy. There are no spans to keep here, as a test has a single row.
const QList<Part>& parts(const ConditionForm& form, Tongue tongue)
{
    // `first` is English and `second` German, filled side by side in the table's order, so one
    // index serves both.
    static const auto built = [] {
        std::pair<QList<QList<Part>>, QList<QList<Part>>> both;
        for (const ConditionForm& each : conditionTable()) {
            both.first.append(partsOf(each.english));
            both.second.append(partsOf(each.german));
        }
        return both;
    }();
    const qsizetype index = &form - conditionTable().data();
    return tongue == Tongue::german ? built.second.at(index) : built.first.at(index);
}

// The first slot with a menu decides. A verb whose slots have none gives nothing, and there is
// then no menu to pass to `optionWords` or `optionNamed`.
std::optional<OptionMenu> menuOf(ActionVerb verb)
{
    for (const VerbSlot& slot : VerbSlots::of(verb))
        if (slot.menu) return slot.menu;
    return std::nullopt;
}

// The way from a stored text to the words of a sentence. It answers for any text: with the row's
// words if the menu has a row for it, else with the text in lower case. In English the model view
// "top" is told "from above"; a language code without a row, say "XX", comes out as "xx".
QString optionWords(OptionMenu menu, const QString& text, Tongue tongue)
{
    QString told = text;
    // Done before the search, so that the default gets its proper words too. For the model views
    // an unknown "upside" is swapped for the menu's default and then told as that view is.
    if (toldByMenuOnly(menu) && !VerbSlots::optionTexts(menu).contains(text))
        told = staticText(VerbSlots::menu(menu).byDefault);
    // The stored text has to match to the letter. In German "Driving" gives "mit dem Auto", but
    // "driving" finds no row and is told as it stands.
    for (const MenuWords& row : menuWords)
        if (row.menu == menu && toView(row.text) == told) return wordsOf(row, tongue);
    return told.toLower();
}

// The way back, from words in a sentence to the text a step stores. "More Formal" in English gives
// "Formal", and "Deutsch" in German gives "de". The whole of `words` has to match, letter case
// aside, so a blank around it makes it fail. Only the rows are searched, so a text that
// `optionWords` merely put into lower case is not found here, and the result is then empty.
std::optional<QString> optionNamed(OptionMenu menu, QStringView words, Tongue tongue)
{
    for (const MenuWords& row : menuWords)
        if (row.menu == menu && wordsOf(row, tongue).compare(words, Qt::CaseInsensitive) == 0)
            return staticText(row.text);
    return std::nullopt;
}

// The short texts that tie the pieces of a told step together. Blanks and commas are part of them:
// ", then " brings the blank after it along, so a caller that adds one of its own would double it.
const Joints& joints(Tongue tongue)
{
    // The names have to follow the order in which Joints declares its members, as C++ requires of
    // designated initializers. A new member has to be filled in for both tongues, since one left
    // out takes its default.
    static const Joints english{
        .then = u", then "_qs,
        .nested = u", "_qs,
        .onlyIf = u"only if "_qs,
        .askFirst = u"Ask first, if yes "_qs,
        .ask = u"Ask "_qs,
        .ifYes = u", if yes "_qs,
        .with = u", with "_qs,
        .inPlaceOf = u" in place of …"_qs,
        .variable = u"the variable "_qs,
        .setting = u"Setting "_qs,
        .from = u"from "_qs,
        .as = u" as "_qs,
        .openQuote = u"\u201C"_qs,
        .closeQuote = u"\u201D"_qs,
    };
    // German quotes open low and close with U+201C, the character that opens an English quote, so
    // such a mark can be judged only together with its partner or the tongue.
    static const Joints german{
        .then = u", dann "_qs,
        .nested = u", "_qs,
        .onlyIf = u"nur wenn "_qs,
        .askFirst = u"Frage erst, wenn ja "_qs,
        .ask = u"Frage "_qs,
        .ifYes = u", wenn ja "_qs,
        .with = u", mit "_qs,
        .inPlaceOf = u" an Stelle von …"_qs,
        .variable = u"die Variable "_qs,
        .setting = u"Einstellung "_qs,
        .from = u"von "_qs,
        .as = u" als "_qs,
        .openQuote = u"\u201E"_qs,
        .closeQuote = u"\u201C"_qs,
    };
    return tongue == Tongue::german ? german : english;
}

} // namespace kv::StepPhrases
