/*
 * Decides which verbs a typed query finds, by German and English words. A verb answers to its
 * title, to the extra words of its row in a constant table, and to its raw name. Words and query
 * are folded the same way, so letter case and accents do not count, and a verb matches when one of
 * its words contains the query. The folded words are built once, on the first query that is not
 * empty, and kept; after that only the query is folded. Table and cache are both indexed by the
 * verb's enum value, which is why the order of the rows is checked while compiling.
 */
#include "core/authoring/StepSearch.h"

#include "core/values/TextRules.h"

#include <QChar>

#include <array>
#include <string_view>

namespace kv {

namespace {

using V = ActionVerb;

// The width of each row in the table. The row of addUp fills all 13 places, so one more word there
// needs a larger number here, or the table no longer compiles.
constexpr std::size_t maxWords = 13;

// Holds views of literals rather than strings, so the whole table can be constexpr and be checked
// by static_assert.
struct SearchRow
{
    // Not used to look a row up, since that goes by position; it is there so that
    // searchTableInOrder can compare the position with the verb.
    ActionVerb verb;
    std::array<std::u16string_view, maxWords> words; // unused places stay empty
};

// The extra words of each verb, lower case, in declaration order of the verbs.
constexpr std::array<SearchRow, enumCount<ActionVerb>()> searchTable{{
    {V::openScreen,
     {{u"öffnen", u"öffne", u"screen", u"seite", u"gehe zu", u"navigate", u"push", u"show screen"}}},
    {V::goBack, {{u"zurück", u"back", u"return"}}},
    {V::presentModal, {{u"blatt", u"sheet", u"modal", u"von unten", u"öffnen", u"popup"}}},
    {V::dismissModal,
     {{u"schließen", u"schliessen", u"close", u"blatt zu", u"dismiss", u"fertig", u"zu machen", u"mach zu",
       u"wieder zu"}}},
    {V::goToTab, {{u"tab", u"reiter", u"wechseln", u"switch"}}},
    {V::openArea, {{u"bereich", u"area", u"öffnen"}}},
    {V::leaveArea, {{u"bereich verlassen", u"hub", u"zurück"}}},
    {V::addRow, {{u"zeile", u"row", u"hinzufügen", u"anhängen", u"append"}}},
    {V::deleteSelectedRow, {{u"zeile löschen", u"remove row", u"entfernen"}}},
    {V::saveRecord,
     {{u"speichern", u"sichern", u"anlegen", u"leg an", u"legen an", u"eintragen", u"save", u"store", u"neu",
       u"datensatz", u"record", u"keep"}}},
    {V::updateRecord,
     {{u"aktualisieren", u"ändern", u"update", u"überschreiben", u"speichern", u"save changes"}}},
    {V::deleteRecord, {{u"löschen", u"delete", u"entfernen", u"remove", u"datensatz"}}},
    {V::loadRecords, {{u"laden", u"load", u"füllen", u"fill", u"zeilen", u"tabelle anzeigen", u"refresh"}}},
    {V::loadRelated, {{u"zugehörig", u"related", u"gehört zu", u"kinder", u"positionen", u"details laden"}}},
    {V::filterList, {{u"filtern", u"filter", u"suchen", u"search", u"finden", u"eingrenzen"}}},
    {V::fillFormFromRow,
     {{u"detail", u"zeile öffnen", u"kopieren", u"felder füllen", u"fill form", u"ausfüllen"}}},
    {V::sortList, {{u"sortieren", u"sort", u"ordnen", u"reihenfolge"}}},
    {V::lookupValue, {{u"nachschlagen", u"lookup", u"look up", u"finden", u"preis", u"rate", u"suchen"}}},
    {V::addUp,
     {{u"summe", u"summieren", u"zusammenzählen", u"total", u"sum", u"count", u"anzahl", u"zählen",
       u"durchschnitt", u"average", u"rechnungssumme", u"gesamt", u"add up"}}},
    {V::calculate,
     {{u"rechnen", u"berechnen", u"calculate", u"formel", u"formula", u"summe", u"mal", u"plus"}}},
    {V::showAlert,
     {{u"meldung", u"hinweis", u"alert", u"nachricht", u"message", u"anzeigen", u"sagen", u"popup"}}},
    {V::setEnabled, {{u"aktivieren", u"deaktivieren", u"enable", u"disable", u"sperren", u"grau"}}},
    {V::setVisible,
     {{u"anzeigen", u"verstecken", u"show", u"hide", u"sichtbar", u"unsichtbar", u"einblenden",
       u"ausblenden"}}},
    {V::setText, {{u"text setzen", u"schreiben", u"set text", u"beschriften", u"label", u"eintragen"}}},
    {V::setValue, {{u"wert setzen", u"set value", u"schalter", u"switch", u"slider", u"umstellen"}}},
    {V::clearText, {{u"leeren", u"clear", u"löschen", u"feld leeren"}}},
    {V::clearForm, {{u"formular leeren", u"clear form", u"alle felder", u"zurücksetzen", u"reset"}}},
    {V::toggleValue, {{u"umschalten", u"toggle", u"an aus", u"kippen"}}},
    {V::copyValue, {{u"kopieren", u"copy", u"übernehmen", u"wert kopieren"}}},
    {V::copyToClipboard, {{u"zwischenablage", u"clipboard", u"kopieren", u"copy"}}},
    {V::openURL, {{u"link", u"url", u"webseite", u"browser", u"safari", u"öffnen", u"website"}}},
    {V::setSetting, {{u"einstellung", u"setting", u"preference", u"merken"}}},
    {V::share, {{u"teilen", u"share", u"senden", u"mail", u"weiterleiten", u"versenden"}}},
    {V::shareImage, {{u"bild teilen", u"share image", u"screenshot", u"plan senden", u"als bild"}}},
    {V::takePhoto, {{u"foto", u"photo", u"aufnehmen", u"kamera", u"auslösen", u"shutter"}}},
    {V::startScanning, {{u"scannen", u"scan", u"kamera an", u"start"}}},
    {V::stopScanning, {{u"scannen stoppen", u"kamera aus", u"stop"}}},
    {V::clearCaptures, {{u"scans löschen", u"vergessen", u"clear", u"neu scannen"}}},
    {V::startTimer, {{u"uhr starten", u"zeit starten", u"stoppuhr", u"start timer", u"losgehen"}}},
    {V::stopTimer, {{u"uhr anhalten", u"zeit stoppen", u"stop timer", u"anhalten"}}},
    {V::resetTimer, {{u"uhr zurücksetzen", u"zeit zurücksetzen", u"reset timer", u"auf null"}}},
    {V::putTheTimeIn, {{u"jetzt", u"uhrzeit eintragen", u"zeitstempel", u"now", u"timestamp", u"stempeln"}}},
    {V::showDocument, {{u"dokument", u"pdf", u"anzeigen", u"datei", u"document", u"öffnen"}}},
    {V::goToPage, {{u"seite", u"page", u"blättern", u"umblättern"}}},
    {V::findInDocument, {{u"suchen", u"find", u"im dokument", u"markieren"}}},
    {V::printDocument, {{u"drucken", u"print", u"airprint", u"drucker"}}},
    {V::makeDocument,
     {{u"pdf", u"papier", u"paper", u"ausdrucken", u"beleg", u"abrechnung", u"erzeugen", u"erstellen",
       u"make pdf", u"export pdf", u"lohnzettel", u"rechnung drucken"}}},
    {V::useLocation,
     {{u"standort", u"position", u"gps", u"wo bin ich", u"location", u"ort", u"koordinaten", u"adresse"}}},
    {V::openDirections,
     {{u"navigation", u"route", u"wegbeschreibung", u"maps", u"karte", u"hinfahren", u"directions"}}},
    {V::centerMap, {{u"karte zentrieren", u"karte", u"map", u"zoom", u"mittig"}}},
    {V::distanceTo, {{u"entfernung", u"distanz", u"distance", u"wie weit", u"km", u"meter"}}},
    {V::scheduleReminder,
     {{u"erinnern", u"erinnerung", u"reminder", u"wecker", u"mitteilung", u"notification",
       u"benachrichtigung"}}},
    {V::cancelReminders, {{u"erinnerungen löschen", u"cancel", u"abbrechen", u"reminder"}}},
    {V::readTag, {{u"nfc", u"tag", u"chip", u"lesen", u"scannen", u"kontaktlos"}}},
    {V::addPin, {{u"pin", u"markierung", u"karte", u"setzen", u"ort hinzufügen", u"marker"}}},
    {V::removePins,
     {{u"nadel entfernen", u"pins entfernen", u"nadeln weg", u"remove pins", u"clear pins", u"löschen"}}},
    {V::zoomMap, {{u"zoom", u"zoomen", u"vergrößern", u"verkleinern", u"näher", u"weiter weg"}}},
    {V::setModelView, {{u"ansicht", u"drehen", u"iso", u"von oben", u"view", u"kamera", u"modell drehen"}}},
    {V::explodeModel,
     {{u"explodieren", u"auseinander", u"explosionszeichnung", u"explode", u"zerlegen",
       u"teile auseinander"}}},
    {V::showOnlyPart, {{u"nur dieses teil", u"isolieren", u"only this", u"isolate", u"alleine zeigen"}}},
    {V::showAllParts, {{u"alle teile", u"alles zeigen", u"show all", u"zusammensetzen", u"wieder alle"}}},
    {V::colorPart, {{u"teil färben", u"einfärben", u"farbe", u"colour part", u"color", u"rot färben"}}},
    {V::placeInSpace,
     {{u"in den raum", u"ar", u"augmented", u"hinstellen", u"place in room", u"aufstellen",
       u"davor stellen"}}},
    {V::showModel,
     {{u"modell zeigen", u"datei zeigen", u"stl zeigen", u"show model", u"anzeigen", u"teil anzeigen",
       u"öffnen"}}},
    {V::shareFile,
     {{u"datei teilen", u"senden", u"verschicken", u"anhängen", u"share file", u"pdf senden", u"exportieren",
       u"weitergeben", u"mailen"}}},
    {V::setVariable,
     {{u"merken", u"merke", u"variable", u"speichern in", u"setzen", u"remember", u"store", u"notieren",
       u"behalten", u"zwischenspeichern"}}},
    {V::forEachRow,
     {{u"für jede zeile", u"alle zeilen", u"jede zeile", u"for each", u"schleife", u"durchlaufen",
       u"nacheinander", u"loop", u"alle durchgehen"}}},
    {V::choose,
     {{u"je nachdem", u"fallunterscheidung", u"abhängig von", u"unterscheiden", u"switch", u"case",
       u"depending", u"mehrere fälle", u"je nach"}}},
    {V::whenValue, {{u"wenn es", u"im fall", u"bei", u"fall", u"when it is", u"case", u"arm", u"zweig"}}},
    {V::searchPlaces,
     {{u"orte suchen", u"suche", u"search places", u"nearby", u"in der nähe", u"umgebung", u"finde"}}},
    {V::followMe, {{u"folgen", u"follow", u"mir folgen", u"tracking", u"verfolgen"}}},
    {V::watchRadius, {{u"umkreis", u"radius", u"geofence", u"nähe", u"near", u"within"}}},
    {V::lookUpPlace, {{u"adresse", u"koordinaten", u"geocode", u"ort suchen", u"place", u"wo ist"}}},
    {V::translate, {{u"übersetzen", u"translate", u"sprache", u"english", u"deutsch"}}},
    {V::summarize, {{u"zusammenfassen", u"summarize", u"kurz", u"kurzfassung", u"summary"}}},
    {V::rewrite, {{u"umschreiben", u"rewrite", u"höflich", u"formell", u"korrigieren", u"ton"}}},
    {V::extract, {{u"extrahieren", u"extract", u"felder ausfüllen", u"aus text", u"erkennen"}}},
    {V::classify, {{u"einordnen", u"classify", u"klassifizieren", u"kategorie", u"sortieren nach"}}},
    {V::ask, {{u"fragen", u"ask", u"frage", u"antwort", u"beantworten"}}},
    {V::sentiment, {{u"stimmung", u"sentiment", u"gefühl", u"laune", u"mood"}}},
    {V::detectLanguage, {{u"sprache erkennen", u"language", u"welche sprache"}}},
    {V::findSimilar, {{u"ähnlich", u"similar", u"wie", u"passende", u"gleiche"}}},
    {V::dictate, {{u"diktieren", u"dictate", u"sprechen", u"mikrofon", u"sprache zu text"}}},
    {V::speak, {{u"vorlesen", u"speak", u"sprechen", u"laut", u"read aloud"}}},
    {V::playHaptic, {{u"vibrieren", u"haptic", u"brummen", u"buzz", u"feedback", u"vibration"}}},
    {V::playSound, {{u"ton", u"sound", u"klang", u"piep", u"geräusch"}}},
    {V::fetchURL, {{u"laden", u"fetch", u"url", u"web", u"holen", u"internet", u"abrufen"}}},
    {V::pickPhoto, {{u"foto wählen", u"bild", u"photo", u"galerie", u"mediathek", u"library"}}},
    {V::pickContact, {{u"kontakt", u"contact", u"adressbuch", u"person"}}},
    {V::addToCalendar, {{u"kalender", u"calendar", u"termin", u"eintragen", u"event"}}},
    {V::loadCalendar, {{u"kalender laden", u"termine", u"calendar", u"events"}}},
    {V::callModule, {{u"modul", u"module", u"aufrufen", u"ablauf", u"wiederverwenden", u"call"}}},
    {V::branch,
     {{u"wenn", u"falls", u"sonst", u"andernfalls", u"if", u"else", u"otherwise", u"verzweigung", u"branch",
       u"entweder"}}},
}};
// The size is fixed by the array's type, so a row left out does not show here: the array is filled
// up at its end with blank rows. The order check that follows is what notices it.
static_assert(searchTable.size() == enumCount<ActionVerb>());

// Tests that row i belongs to the verb whose enum value is i. A swapped pair fails at its first
// row, and a forgotten row fails where the next one has moved up, or at the blank row at the end,
// whose verb has the value 0. It also shows that the values run from 0 without gaps, which the
// cache of folded words relies on.
constexpr bool searchTableInOrder()
{
    for (std::size_t i = 0; i < searchTable.size(); ++i)
        if (static_cast<std::size_t>(searchTable[i].verb) != i) return false;
    return true;
}
// Without this a verb added in the middle of the enum would silently shift the rows, and verbs
// would be found by their neighbours' words.
static_assert(searchTableInOrder());

// A text as the search compares it: composed, without accents, in folded case.
QString folded(const QString& text)
{
    // Form D splits an accented letter into its base letter and a combining mark, and the loop
    // then drops the mark. "Öffnen" becomes "O", a mark and "ffnen", then "Offnen", and in the end
    // "offnen". So "offnen" and "öffnen" typed by the user find the same verbs, while the spelling
    // "oeffnen" is not treated as equal.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString bare;
    // The loop only leaves characters out, so the decomposed length is enough room.
    bare.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) bare.append(c);
    // Case is folded after the marks are gone, and composing again joins what the split took apart
    // but the loop kept, such as Korean syllables. Words and query must both come through here, or
    // equal texts could differ in form and not match.
    return bare.toCaseFolded().normalized(QString::NormalizationForm_C);
}

// Spaces and tabs only: a line break typed into the field stays part of the query.
QString trimmedQuery(const QString& query)
{
    return trimSpacesAndTabs(query);
}

// The words of one verb, ready to compare, so that a key stroke costs only substring tests for
// each verb.
struct FoldedVerb
{
    // The folded result of searchWords: the title first, then the words from the table.
    QStringList words;
    // Kept apart from the words because searchWords does not give the raw name to its callers.
    QString raw;
};

// Folded once: the picker asks for every verb on every key stroke.
const std::array<FoldedVerb, enumCount<ActionVerb>()>& foldedVerbs()
{
    // The lambda runs once, on the first call, and the language makes that initialization safe
    // across threads. What title() gives at that moment is kept for the rest of the run.
    static const auto verbs = [] {
        std::array<FoldedVerb, enumCount<ActionVerb>()> all;
        for (const ActionVerb verb : allCases<ActionVerb>()) {
            // The slot is the verb's enum value, the same index matches() reads with, so the order
            // in which allCases lists the verbs does not matter.
            auto& entry = all[static_cast<std::size_t>(verb)];
            for (const QString& word : searchWords(verb))
                entry.words.append(folded(word));
            entry.raw = folded(rawText(verb));
        }
        return all;
    }();
    return verbs;
}

} // namespace

// Gives the words in lower case but with their accents, so a caller that compares them with typed
// text has to fold both sides, as matches() does.
QStringList searchWords(ActionVerb verb)
{
    // The title is lowered to look like the words of the table, which are written in lower case.
    QStringList words{title(verb).toLower()};
    // A row shorter than maxWords ends in empty views, which are left out here. openScreen uses 8
    // of its 13 places, so its list has 9 entries with the title.
    for (const std::u16string_view word : searchTable[static_cast<std::size_t>(verb)].words)
        if (!word.empty()) words.append(staticText(word));
    return words;
}

// The query may sit anywhere in a word, not just at its start, so short ones reach far: "ar" finds
// placeInSpace by its own word "ar", but also openArea by "area" and share by "share".
bool matches(ActionVerb verb, const QString& query)
{
    // The query stays one phrase and is not split at its spaces: "show screen" is among the words
    // of openScreen, while "screen show" is in none of its table words.
    const QString wanted = folded(trimmedQuery(query));
    // An empty query matches each verb, so a picker with nothing typed can show them all. A query
    // of nothing but spaces, or of a lone combining mark, is empty by now too.
    if (wanted.isEmpty()) return true;
    const FoldedVerb& entry = foldedVerbs()[static_cast<std::size_t>(verb)];
    // The word has to contain the query, not the other way round: "pd" finds the word "pdf", but
    // "pdfs" does not.
    for (const QString& word : entry.words)
        if (word.contains(wanted)) return true;
    // The raw name comes last, for a query that none of the words contain. It is folded as well,
    // so the capitals inside a name need not be typed.
    return entry.raw.contains(wanted);
}

} // namespace kv
