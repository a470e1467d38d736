/*
 * Checks how German and English sentences about an app's screens are read into action steps. Most
 * tests build a fresh Shop, a small project in memory, and hand a clause to the parser together
 * with the object whose event it describes and the screen that object stands on. Single clauses go
 * through maybe or one, which limit the verbs to those the object's kind allows, while whole
 * sentences go through S::parse, which also reports the parts it could not read. The last two
 * tests call the parser's smaller readers and finders directly. Expected targets depend on the
 * order of controls, screens and tables in Shop, so a change there can alter results in many
 * tests.
 */
#include "SentenceSupport.h"

#include "ai/SentenceParser.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/project/AppArea.h"

#include "core/authoring/ExampleSentences.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;
namespace S = kv::SentenceParser;

namespace {

// A list of customers with a map, a detail form shown as a sheet, and a plain settings screen.
struct Shop
{
    // Each test owns its own Shop, so handlers, controls or areas added in one test never reach
    // another.
    std::shared_ptr<KelvasterProject> project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs);
    KScreenPtr list = KScreen::make(u"Kunden"_qs, u"Alle Kunden"_qs);
    KScreenPtr detail = KScreen::make(u"KundeDetail"_qs, u"Kunde"_qs);
    KScreenPtr plain = KScreen::make(u"Einstellungen"_qs, u"Optionen"_qs);
    // The second argument is the table the list shows: filtering this list is expected to give the
    // table Kunden even when the clause names no table.
    std::shared_ptr<KListBox> rows = std::make_shared<KListBox>(u"Kundenliste"_qs, u"Kunden"_qs);
    std::shared_ptr<KTextField> search = std::make_shared<KTextField>(u"Suche"_qs);
    std::shared_ptr<KMap> map = std::make_shared<KMap>(u"Karte"_qs);
    std::shared_ptr<KButton> add = std::make_shared<KButton>(u"Neu"_qs, u"Neu"_qs);
    // No clause in these tests says FieldA, so wherever this field is found by "Name" the match
    // comes from the third argument, the label, and not from the object's own name.
    std::shared_ptr<KTextField> name = std::make_shared<KTextField>(u"FieldA"_qs, QString(), u"Name"_qs);
    std::shared_ptr<KTextField> town = std::make_shared<KTextField>(u"Ort"_qs, QString(), u"Wohnort"_qs);
    std::shared_ptr<KLabel> total = std::make_shared<KLabel>(u"Ergebnis"_qs, QString());
    std::shared_ptr<KButton> save = std::make_shared<KButton>(u"Sichern"_qs, u"Save"_qs);
    std::shared_ptr<KSwitch> active = std::make_shared<KSwitch>(u"Aktiv"_qs, u"Aktiv"_qs);
    std::shared_ptr<KImageView> photo = std::make_shared<KImageView>(u"Foto"_qs);
    std::shared_ptr<KButton> plainButton = std::make_shared<KButton>(u"Weiter"_qs, u"Weiter"_qs);

    // Fills the screens in a fixed order. On the detail form the name field stands before the town
    // field, and tests that expect "the other field" as a target count on these being its two text
    // fields.
    Shop()
    {
        // Orders comes first on purpose for the checks: when Kunden is expected, simply taking the
        // first table would fail. When a form gives no fields to compare, the first table, Orders,
        // is what the finder returns.
        project->schema.tables = {table(u"Orders"_qs, {u"Item"_qs}, 0),
                                  table(u"Kunden"_qs, {u"Name"_qs, u"Ort"_qs}, 2)};
        // Marks the field as the list's search box; the filter test expects its text to be the
        // value filtered by.
        search->isSearch = true;
        for (const KelvasterObjectPtr& o : QList<KelvasterObjectPtr>{rows, search, map, add})
            list->scrollForm->append(o);
        for (const KelvasterObjectPtr& o : QList<KelvasterObjectPtr>{name, town, total, save, active, photo})
            detail->scrollForm->append(o);
        plain->scrollForm->append(plainButton);
        // The button on the list screen presents the detail screen modally. This rule is what
        // makes the detail screen count as a sheet, so closing it reads as dismissModal, while the
        // same words on the plain screen read as goBack.
        auto presenting = ActionRule::make(ActionVerb::presentModal);
        presenting->targetObjectID = detail->id;
        add->setHandler(EventHandler::make(ActionTrigger::tapped, {presenting}));
        project->screens = {list, detail, plain};
        project->startScreenID = list->id;
    }
};

// Wraps the id in an optional so it compares directly with a rule's optional target. The object is
// dereferenced unchecked, so it must not be null.
std::optional<QUuid> idOf(const KelvasterObjectPtr& object)
{
    return object->id;
}

// Reads one clause as the parser would for this object: the object's kind decides which verbs are
// allowed, and the result is null when no rule gives a step. Use it where a missing step is a
// valid outcome.
ActionRulePtr maybe(const QString& clause, const KelvasterObjectPtr& object, const KScreenPtr& screen,
                    const KelvasterProject& project)
{
    const QList<ActionVerb> verbs = S::allowedVerbs(object->kind());
    return S::readClause(clause, QSet<ActionVerb>(verbs.begin(), verbs.end()), object, screen, project);
}

// The step of a clause that must give one; a missing step fails the test, not the program.
ActionRulePtr one(const QString& clause, const KelvasterObjectPtr& object, const KScreenPtr& screen,
                  const KelvasterProject& project)
{
    if (auto step = maybe(clause, object, screen, project)) return step;
    ADD_FAILURE() << "no step for " << clause.toStdString();
    return ActionRule::make(ActionVerb::branch);
}

} // namespace

// Runs each clause through maybe and compares just the verb. Several rows share their words but
// differ in object or screen, which shows that context decides too: "Zeige meinen Standort" is
// centerMap on the map and useLocation on a button.
TEST(SentenceParserTest, TheFirstRuleWhoseWordsTheClauseHoldsDecides)
{
    Shop s;
    struct Case
    {
        QString clause;
        KelvasterObjectPtr object;
        KScreenPtr screen;
        // Empty means the clause must give no step at all.
        std::optional<ActionVerb> verb;
    };
    using V = ActionVerb;
    // Many rows guard the order of the rules or the edges of words. "Zurück und schließen" holds
    // words for both going back and closing, and closing wins; "Zurücksetzen" begins like "Zurück"
    // but must not go back; "nicht" inside quotes is text to show and does not cancel the alert.
    const Case cases[] = {
        {u"Speichere nicht"_qs, s.save, s.detail, std::nullopt},
        {u"Zeige die Meldung nicht an"_qs, s.save, s.detail, std::nullopt}, // no text to show
        {u"Zeige die Meldung „nicht jetzt“"_qs, s.save, s.detail, V::showAlert},
        {u"Folge mir nicht mehr"_qs, s.map, s.list, std::nullopt},
        {u"deaktiviere den Knopf"_qs, s.save, s.detail, V::setEnabled},
        {u"Lösche die Entfernung"_qs, s.save, s.detail, std::nullopt}, // a distance from nothing
        {u"Lege einen Kunden an"_qs, s.save, s.detail, V::saveRecord},
        {u"Lege den Kunden in die Liste"_qs, s.save, s.detail, std::nullopt},
        {u"Mach das Blatt zu"_qs, s.save, s.detail, V::dismissModal},
        {u"Mach das Fenster zu"_qs, s.plainButton, s.plain, V::goBack},
        {u"Mach das Fenster zu"_qs, s.save, s.detail, V::dismissModal},
        {u"Zurück"_qs, s.save, s.detail, V::goBack},
        {u"Zurück und schließen"_qs, s.save, s.detail, V::dismissModal},
        {u"Zurücksetzen"_qs, s.plainButton, s.plain, std::nullopt},
        {u"Leere das Formular"_qs, s.save, s.detail, V::clearForm},
        {u"kurz vibrieren"_qs, s.save, s.detail, V::playHaptic},
        {u"Aktualisiere den Datensatz"_qs, s.save, s.detail, V::updateRecord},
        {u"Lade die Kunden"_qs, s.add, s.list, V::loadRecords},
        {u"Filtere die Liste"_qs, s.add, s.list, V::filterList},
        {u"Filtere die Liste"_qs, s.plainButton, s.plain, std::nullopt},
        {u"Schlag den Namen nach"_qs, s.save, s.detail, V::lookupValue},
        {u"Berechne Menge mal Preis"_qs, s.save, s.detail, V::calculate},
        {u"Übersetze den Namen ins Englische"_qs, s.save, s.detail, V::translate},
        {u"Eine Zusammenfassung des Textes"_qs, s.save, s.detail, V::summarize},
        {u"Vorlesen"_qs, s.save, s.detail, V::speak},
        {u"Zeige meinen Standort"_qs, s.map, s.list, V::centerMap},
        {u"Zeige meinen Standort"_qs, s.add, s.list, V::useLocation},
        {u"Zeige den Weg dorthin"_qs, s.add, s.list, std::nullopt},
        {u"Navigiere dorthin"_qs, s.add, s.list, V::openDirections},
        {u"Erinnere mich morgen"_qs, s.save, s.detail, std::nullopt}, // no field holds a time
        {u"Lies den NFC Chip"_qs, s.save, s.detail, V::readTag},
        {u"Wähle ein Foto"_qs, s.save, s.detail, V::pickPhoto},
        {u"Teile den Namen"_qs, s.save, s.detail, V::share},
        {u"Öffne die Webseite example.com"_qs, s.save, s.detail, V::openURL},
        {u"Zentriere die Karte"_qs, s.add, s.list, V::centerMap},
        {u"Zeige es als Blatt"_qs, s.add, s.list, V::presentModal},
        {u"Öffne Einstellungen"_qs, s.add, s.list, V::openScreen},
        {u"Verstecke Ergebnis"_qs, s.save, s.detail, V::setVisible},
        {u"Schreibe „Hallo“"_qs, s.save, s.detail, V::setText},
        {u"Summe bilden"_qs, s.save, s.detail, V::calculate},
        {u"Kopiere den Namen"_qs, s.save, s.detail, V::copyToClipboard},
        {u"Spiele einen Ton"_qs, s.save, s.detail, V::playSound},
        {u"Tanze"_qs, s.save, s.detail, std::nullopt},
        {u"kurz vibrieren"_qs, s.total, s.detail, std::nullopt}, // a label has no steps at all
    };
    for (const Case& c : cases) {
        const ActionRulePtr step = maybe(c.clause, c.object, c.screen, *s.project);
        // A null step becomes an empty optional, so "no step" and a wrong verb are both caught by
        // one comparison, without dereferencing null.
        EXPECT_EQ(step ? std::optional(step->verb) : std::nullopt, c.verb) << c.clause.toStdString();
    }
}

// Reads clauses on the map's own event and checks the option and number filled in beside the verb,
// including the values used when the clause gives no distance.
TEST(SentenceParserTest, MapRules)
{
    Shop s;
    const auto read = [&](const QString& clause) { return one(clause, s.map, s.list, *s.project); };
    struct Case
    {
        QString clause;
        ActionVerb verb;
        std::optional<QString> option;
        // Stays 0 for verbs that take no distance, so those rows also check that no number was
        // set.
        double number = 0;
    };
    // Near neighbours are told apart here: "näher ran" zooms, but "näher als 300 m" watches a
    // radius of 300. Without a distance the radius is 200 and a place search uses 2000, while "1
    // km" in the clause gives 1000, so distances are in metres.
    const Case cases[] = {
        {u"Zoom in"_qs, ActionVerb::zoomMap, u"City"_qs},
        {u"zoom to the street"_qs, ActionVerb::zoomMap, u"Street"_qs},
        {u"näher ran"_qs, ActionVerb::zoomMap, u"City"_qs},
        {u"näher als 300 m"_qs, ActionVerb::watchRadius, u"Around the selected pin"_qs, 300},
        {u"innerhalb des Radius"_qs, ActionVerb::watchRadius, u"Around the selected pin"_qs, 200},
        {u"Suche Cafés"_qs, ActionVerb::searchPlaces, u"Around me"_qs, 2000},
        {u"Suche Cafés im Umkreis von 1 km"_qs, ActionVerb::searchPlaces, u"Around me"_qs, 1000},
        {u"Entferne diese Nadel"_qs, ActionVerb::removePins, u"The selected pin"_qs},
        {u"Folge mir"_qs, ActionVerb::followMe, u"On"_qs},
        {u"Stop following"_qs, ActionVerb::followMe, u"Off"_qs},
        {u"Setze eine Nadel auf Marienplatz München"_qs, ActionVerb::addPin, u"An address"_qs},
    };
    for (const Case& c : cases) {
        const ActionRulePtr step = read(c.clause);
        EXPECT_EQ(step->verb, c.verb) << c.clause.toStdString();
        EXPECT_EQ(step->option, c.option) << c.clause.toStdString();
        EXPECT_EQ(step->numberValue, c.number) << c.clause.toStdString();
        // The clauses seldom name the map, so the target has to come from the object whose event
        // is read.
        EXPECT_EQ(step->targetObjectID, idOf(s.map)) << c.clause.toStdString();
    }
    EXPECT_EQ(read(u"Suche Cafés"_qs)->stringValue, u"Cafés"_qs);
    // The address fills both the place to find and the text of the pin, since the clause gives no
    // separate text.
    const ActionRulePtr address = read(u"Setze eine Nadel auf Marienplatz München"_qs);
    EXPECT_EQ(address->place, u"Marienplatz München"_qs);
    EXPECT_EQ(address->stringValue, u"Marienplatz München"_qs);
    // With neither an address nor a quoted text the pin gets a fixed default; the next check shows
    // that quoted text replaces it.
    EXPECT_EQ(read(u"Setze eine Nadel"_qs)->stringValue, u"New place"_qs);
    EXPECT_EQ(read(u"Markiere mich mit „Hier“"_qs)->stringValue, u"Hier"_qs);
    // On a button's event the map is not meant, and no later rule has a text to set.
    EXPECT_EQ(maybe(u"Setze eine Nadel"_qs, s.save, s.detail, *s.project), nullptr);
}

// Looks past the verb at what each step refers to: tables, columns, controls, screens and texts.
// Where the clause leaves something out, the expected value comes from the screen or the schema.
TEST(SentenceParserTest, StepsWorkOnTheThingsTheClauseNames)
{
    Shop s;
    const auto read = [&](const QString& clause, const KelvasterObjectPtr& object, const KScreenPtr& screen) {
        return one(clause, object, screen, *s.project);
    };
    const ActionRulePtr saved = read(u"speichern"_qs, s.save, s.detail);
    EXPECT_EQ(saved->targetTable, u"Kunden"_qs) << "the table whose columns the form's labels name";
    // A table named in the clause wins over the one that fits the form, which would be Kunden
    // here.
    EXPECT_EQ(read(u"speichere in Orders"_qs, s.save, s.detail)->targetTable, u"Orders"_qs);

    // Deleting "die Zeile" on the list's own event removes the selected row of that list. With
    // "Datensatz" in the clause the step deletes a record instead, even though "Zeile" is there
    // too, and "nach Nachfrage" turns on the confirmation.
    const ActionRulePtr deleteRow = read(u"Lösche die Zeile"_qs, s.rows, s.list);
    EXPECT_EQ(deleteRow->verb, ActionVerb::deleteSelectedRow);
    EXPECT_EQ(deleteRow->targetObjectID, idOf(s.rows));
    const ActionRulePtr deleteRecord =
        read(u"Lösche den Datensatz in der Zeile nach Nachfrage"_qs, s.add, s.list);
    EXPECT_EQ(deleteRecord->verb, ActionVerb::deleteRecord);
    EXPECT_EQ(deleteRecord->targetTable, u"Kunden"_qs);
    EXPECT_TRUE(deleteRecord->confirms);
    // The detail form holds no list box, and on its button the same words that removed a row above
    // delete a record.
    EXPECT_EQ(read(u"Lösche die Zeile"_qs, s.save, s.detail)->verb, ActionVerb::deleteRecord);

    // Only the column is spoken. The list is the one on the screen, the table is the one that list
    // shows, and the value comes from the search field.
    const ActionRulePtr filter = read(u"Filtere nach Ort"_qs, s.add, s.list);
    EXPECT_EQ(filter->targetObjectID, idOf(s.rows));
    EXPECT_EQ(filter->targetTable, u"Kunden"_qs);
    EXPECT_EQ(filter->columnName, u"Ort"_qs);
    // Stops the test here if no value was found, since the next line dereferences it.
    ASSERT_TRUE(filter->valueRef);
    EXPECT_EQ(filter->valueRef->objectID, idOf(s.search));

    // "Namen" is the inflected form of the label "Name", so that field supplies the value to look
    // up. The result goes into the other text field, and the result column is likewise the other
    // one, Ort.
    const ActionRulePtr lookup = read(u"Schlag den Namen nach"_qs, s.save, s.detail);
    EXPECT_EQ(lookup->targetObjectID, idOf(s.town));
    EXPECT_EQ(lookup->valueRef->objectID, idOf(s.name));
    EXPECT_EQ(lookup->targetTable, u"Kunden"_qs);
    EXPECT_EQ(lookup->columnName, u"Name"_qs);
    EXPECT_EQ(lookup->resultColumn, u"Ort"_qs);

    // "mal" becomes an asterisk, and the result lands in the label, the control on this form that
    // shows text without being an input.
    const ActionRulePtr sum = read(u"Berechne Menge mal Preis"_qs, s.save, s.detail);
    EXPECT_EQ(sum->targetObjectID, idOf(s.total));
    EXPECT_EQ(sum->stringValue, u"Menge * Preis"_qs);

    // The named field is the source, so the translation goes to the first text field that is not
    // the source: Ort is read and the name field is written.
    const ActionRulePtr translated = read(u"Übersetze Ort ins Englische"_qs, s.save, s.detail);
    EXPECT_EQ(translated->option, u"en"_qs);
    EXPECT_EQ(translated->valueRef->objectID, idOf(s.town));
    EXPECT_EQ(translated->targetObjectID, idOf(s.name));

    // Without quotes the message is what follows "dass", with its first letter raised and the full
    // stop dropped. Quoted text, as in the next check, is taken as it stands.
    const ActionRulePtr alert = read(u"Zeige eine Meldung, dass gespeichert wurde."_qs, s.save, s.detail);
    EXPECT_EQ(alert->stringValue, u"Gespeichert wurde"_qs);
    EXPECT_EQ(read(u"Zeige „Danke“"_qs, s.save, s.detail)->stringValue, u"Danke"_qs);
    // A message without its text, a link without its address: nothing is made up for them.
    EXPECT_EQ(maybe(u"Gib Bescheid"_qs, s.save, s.detail, *s.project), nullptr);
    EXPECT_EQ(maybe(u"Öffne den Link"_qs, s.save, s.detail, *s.project), nullptr);

    const ActionRulePtr opened = read(u"Öffne Einstellungen"_qs, s.add, s.list);
    EXPECT_EQ(opened->targetObjectID, std::optional(s.plain->id));
    EXPECT_EQ(maybe(u"Öffne etwas"_qs, s.add, s.list, *s.project), nullptr) << "no screen is named";
    EXPECT_EQ(read(u"Öffne die Details"_qs, s.plainButton, s.plain)->targetObjectID, std::optional(s.detail->id))
        << "the detail screen when the clause says so";

    const ActionRulePtr hidden = read(u"Verstecke Aktiv"_qs, s.save, s.detail);
    EXPECT_EQ(hidden->verb, ActionVerb::setVisible);
    EXPECT_EQ(hidden->targetObjectID, idOf(s.active));
    EXPECT_FALSE(hidden->boolValue);
    // The verb stands at the end here, so the control's name has to be found before it as well as
    // after it.
    const ActionRulePtr shown = read(u"Ergebnis einblenden"_qs, s.save, s.detail);
    EXPECT_EQ(shown->verb, ActionVerb::setVisible);
    EXPECT_TRUE(shown->boolValue);
    EXPECT_EQ(maybe(u"Leere das Feld"_qs, s.plainButton, s.plain, *s.project), nullptr) << "no field to clear";
    EXPECT_EQ(read(u"Leere Ort"_qs, s.save, s.detail)->targetObjectID, idOf(s.town));

    // The area is added this late so that the clauses above are read in a project without areas.
    // No screen is called Lager, so the name can lead just to the area.
    auto area = std::make_shared<AppArea>(QUuid::createUuid(), u"Lager"_qs, QString(), QString(), QString(),
                                          QList<AreaTab>{}, QString());
    s.project->areas = {area};
    const ActionRulePtr toArea = read(u"Öffne das Lager"_qs, s.add, s.list);
    ASSERT_TRUE(toArea);
    EXPECT_EQ(toArea->verb, ActionVerb::openArea);
    EXPECT_EQ(toArea->areaID, std::optional(area->id));
}

// On a screen a row fills (a list's Fill Form From Row opens it), "save" means the row on show:
// Update Record; a new one is still Save Record. A switch is called by its name or its caption.
TEST(SentenceParserTest, SavingOnAScreenARowFillsUpdatesThatRowAndASwitchIsCalledByItsCaption)
{
    // The order matters: "save" is read once before the list gets its handler and again after it,
    // so the change from saveRecord to updateRecord can come from nothing but that handler.
    Shop s;
    const auto read = [&](const QString& clause) { return one(clause, s.save, s.detail, *s.project); };
    // Name and caption differ, so the clauses below can show that either one finds the switch.
    auto paid = std::make_shared<KSwitch>(u"SwitchPaid"_qs, u"Paid"_qs);
    s.detail->scrollForm->append(paid);
    EXPECT_EQ(read(u"save the record"_qs)->verb, ActionVerb::saveRecord) << "no row fills the form yet";

    // For this verb the target is the list that supplies the row and the source is the screen to
    // fill, the reverse of what the field names may suggest.
    auto fill = ActionRule::make(ActionVerb::fillFormFromRow);
    fill->targetObjectID = s.rows->id;
    fill->sourceObjectID = s.detail->id;
    s.rows->setHandler(EventHandler::make(ActionTrigger::rowSelected, {fill}));
    // "new" and "Lege … an" ask for a further record, so they stay saveRecord although a row now
    // fills the form.
    const struct
    {
        const char* clause;
        ActionVerb verb;
    } cases[] = {
        {"save the record", ActionVerb::updateRecord},
        {"speichere den Kunden", ActionVerb::updateRecord},
        {"save it as a new record", ActionVerb::saveRecord},
        {"Lege einen Kunden an", ActionVerb::saveRecord},
    };
    for (const auto& c : cases) {
        const ActionRulePtr step = read(QString::fromUtf8(c.clause));
        EXPECT_EQ(step->verb, c.verb) << c.clause;
        EXPECT_EQ(step->targetTable, u"Kunden"_qs) << c.clause;
    }

    // Case does not matter ("paid" finds Paid), and the German verb may be split, with "ein" or
    // "aus" after the name deciding the value.
    const struct
    {
        const char* clause;
        bool on;
    } toggles[] = {
        {"turn on Paid", true},
        {"switch off paid", false},
        {"schalte Paid ein", true},
        {"schalte SwitchPaid aus", false},
    };
    for (const auto& c : toggles) {
        const ActionRulePtr step = read(QString::fromUtf8(c.clause));
        EXPECT_EQ(step->verb, ActionVerb::setValue) << c.clause;
        EXPECT_EQ(step->targetObjectID, idOf(paid)) << c.clause;
        EXPECT_EQ(step->boolValue, c.on) << c.clause;
    }
    const ActionRulePtr hidden = read(u"hide Paid"_qs);
    EXPECT_EQ(hidden->verb, ActionVerb::setVisible);
    EXPECT_EQ(hidden->targetObjectID, idOf(paid)) << "the caption names the switch";

    // Whole: the switch, then the row on show.
    const auto reading = S::parse(u"turn on Paid, then save the record"_qs, s.save, s.detail, *s.project);
    // Has to stop the test on a wrong count, because the lines below index into the steps.
    ASSERT_EQ(reading.steps.size(), 2);
    EXPECT_EQ(reading.steps[0]->verb, ActionVerb::setValue);
    EXPECT_EQ(reading.steps[1]->verb, ActionVerb::updateRecord);
    EXPECT_TRUE(reading.unclear.isEmpty());
}

// A screen that edits a record fills itself from the row picked in a list of the record's table,
// wherever the list stands: named by the table's name or its record noun, in English or German.
TEST(SentenceParserTest, AFormFillsItselfFromTheRowPickedInAListOfItsTable)
{
    // The list of orders is put on the plain screen and the form to fill is a new, empty screen,
    // so neither the controls of the form nor a list beside it can lead to the right table.
    Shop s;
    const auto orders = std::make_shared<KListBox>(u"OrderList"_qs, u"Orders"_qs);
    s.plain->scrollForm->append(orders);
    const auto editScreen = KScreen::make(u"KundeBearbeiten"_qs, u"Bearbeiten"_qs);
    s.project->screens.append(editScreen);
    // The singular "order" and the inflected "Kunden" must find the same lists as the tables'
    // exact names would.
    const struct
    {
        const char* clause;
        KelvasterObjectPtr list;
    } cases[] = {
        {"Fill this screen from the selected Kunde", s.rows},
        {"fill this form from the selected order", orders},
        {"Fill the form from the selected Orders", orders},
        {"Fülle diesen Screen mit dem ausgewählten Kunden", s.rows},
    };
    for (const auto& c : cases) {
        // The screen is passed as the object too, since the sentence belongs to the screen's own
        // event and not to a control on it.
        const ActionRulePtr step = one(QString::fromUtf8(c.clause), editScreen, editScreen, *s.project);
        EXPECT_EQ(step->verb, ActionVerb::fillFormFromRow) << c.clause;
        EXPECT_EQ(step->targetObjectID, idOf(c.list)) << c.clause;
        EXPECT_EQ(step->sourceObjectID, std::nullopt) << c.clause << ": this screen";
    }
    // Read from the list's event, the screen named in the clause is stored as the source, instead
    // of being left empty for "this screen".
    const ActionRulePtr named = one(u"fill KundeDetail from the selected Kunde"_qs, s.rows, s.list, *s.project);
    EXPECT_EQ(named->sourceObjectID, s.detail->id);
    const auto reading = S::parse(u"Fill this screen from the selected order"_qs, editScreen, editScreen, *s.project);
    EXPECT_TRUE(reading.unclear.isEmpty());
}

// The example an empty sentence field shows reads, in English as in German, into the same steps.
TEST(SentenceParserTest, TheExampleSentencesReadAlikeInEitherLanguage)
{
    Shop s;
    // Pulls the sample sentences out of the placeholder text. The opening mark may be the low
    // German one or the raised English one, and the raised mark that opens in English also closes
    // in German, so one pattern serves both. For „a“ oder „b“ it gives a and b.
    const auto quotedParts = [](const QString& placeholder) {
        static const QRegularExpression inQuotes(u"[\u201E\u201C]([^\u201C\u201D]+)[\u201C\u201D]"_qs);
        QStringList parts;
        // The loop header has no increment because next() in the body moves the iterator on.
        for (auto it = inQuotes.globalMatch(placeholder); it.hasNext();) parts.append(it.next().captured(1));
        return parts;
    };
    using ExampleSentences::Subject;
    struct Case
    {
        Subject subject;
        KelvasterObjectPtr object;
        KScreenPtr screen;
    };
    // Pairs each kind of example with an object and screen in Shop that its sentences can be read
    // for; a new subject needs a row here to be covered.
    const QList<Case> cases{{Subject::map, s.map, s.list},
                            {Subject::listBox, s.rows, s.list},
                            {Subject::screen, s.list, s.list},
                            {Subject::other, s.save, s.detail}};
    for (const Case& c : cases) {
        // Turns all examples for one language into a flat list of verb names, with one entry for
        // each unclear part, so two languages can be compared in order as well as in number.
        const auto verbs = [&](const QLocale& locale) {
            QStringList out;
            for (const QString& part : quotedParts(ExampleSentences::sayWhatShouldHappen(c.subject, locale))) {
                const S::Reading reading = S::parse(part, c.object, c.screen, *s.project);
                for (const auto& step : reading.steps) out.append(rawText(step->verb));
                // What a sentence leaves unclear is in its own words; how much is left unclear counts.
                for (qsizetype i = 0; i < reading.unclear.size(); ++i) out.append(u"unclear"_qs);
            }
            return out;
        };
        const QStringList german = verbs(QLocale(QLocale::German));
        // Without this, two empty lists would be equal and the comparison below would pass without
        // having read anything.
        EXPECT_FALSE(german.isEmpty()) << c.object->name.toStdString();
        EXPECT_EQ(verbs(QLocale(QLocale::English)), german) << c.object->name.toStdString();
    }
    // Checks the extraction itself against a known text, so a changed quotation style shows up
    // here rather than as a puzzling difference in steps.
    EXPECT_EQ(quotedParts(ExampleSentences::sayWhatShouldHappen(Subject::other, QLocale(QLocale::English))),
              QStringList{u"save, buzz, close the sheet"_qs});
}

// Covers whole sentences: how they are cut into clauses, what is kept as unclear, and when a
// condition becomes a branch with steps on either side.
TEST(SentenceParserTest, SentencesBecomeStepsOrBranches)
{
    Shop s;
    // Compares the verbs as text, so a failed check prints readable names.
    const auto verbs = [](const QList<ActionRulePtr>& steps) {
        QStringList out;
        for (const auto& step : steps)
            out.append(rawText(step->verb));
        return out;
    };
    const S::Reading road =
        S::parse(u"speichern, kurz vibrieren, Blatt schließen"_qs, s.save, s.detail, *s.project);
    EXPECT_EQ(verbs(road.steps), (QStringList{u"SaveRecord"_qs, u"PlayHaptic"_qs, u"DismissModal"_qs}));
    EXPECT_TRUE(road.unclear.isEmpty());
    EXPECT_EQ(road.steps.first()->targetTable, u"Kunden"_qs);

    // One unreadable clause does not spoil the rest: "Tanze" is reported in its own spelling and
    // "vibriere" still gives its step.
    const S::Reading unread = S::parse(u"Tanze und vibriere"_qs, s.save, s.detail, *s.project);
    EXPECT_EQ(verbs(unread.steps), QStringList{u"PlayHaptic"_qs});
    EXPECT_EQ(unread.unclear, QStringList{u"Tanze"_qs});
    // Separators alone leave no clause to read, so there are no steps.
    EXPECT_TRUE(S::parse(u" , und "_qs, s.save, s.detail, *s.project).steps.isEmpty());

    // The part after "dann" is itself cut at "und" and gives two steps, and "sonst" starts the
    // other side. The whole sentence is still a single step, the branch, with the others nested
    // inside it.
    const S::Reading branch =
        S::parse(u"Wenn Ort leer ist, dann zeige die Meldung „Wohin?“ und gehe zurück, sonst speichern"_qs, s.save,
                 s.detail, *s.project);
    ASSERT_EQ(branch.steps.size(), 1);
    const ActionRulePtr& b = branch.steps.first();
    EXPECT_EQ(b->verb, ActionVerb::branch);
    ASSERT_TRUE(b->condition);
    EXPECT_EQ(b->condition->subjectObjectID, idOf(s.town));
    EXPECT_EQ(b->condition->test, ActionCondition::Test::isEmpty);
    EXPECT_EQ(verbs(b->thenSteps), (QStringList{u"ShowAlert"_qs, u"GoBack"_qs}));
    EXPECT_EQ(verbs(b->elseSteps), QStringList{u"SaveRecord"_qs});

    // The trigger in front of the colon does not hide the condition, and without "dann" the comma
    // is enough to begin the steps.
    const S::Reading bei = S::parse(u"Bei Tap: wenn Aktiv an ist, vibriere"_qs, s.save, s.detail, *s.project);
    ASSERT_EQ(bei.steps.size(), 1);
    EXPECT_EQ(bei.steps.first()->condition->test, ActionCondition::Test::isOn);

    // No step in either part: read clause by clause, and a condition is no step of its own.
    const S::Reading noBranch = S::parse(u"Wenn Ort leer ist, tanze"_qs, s.save, s.detail, *s.project);
    EXPECT_TRUE(noBranch.steps.isEmpty());
    EXPECT_EQ(noBranch.unclear, (QStringList{u"Wenn Ort leer ist"_qs, u"tanze"_qs}));

    // Details of a row: the form is filled and, for "öffne", the detail screen opened.
    const S::Reading details = S::parse(u"Öffne die Details"_qs, s.rows, s.list, *s.project);
    EXPECT_EQ(verbs(details.steps), (QStringList{u"FillFormFromRow"_qs, u"OpenScreen"_qs}));
    EXPECT_EQ(details.steps.last()->targetObjectID, std::optional(s.detail->id));
}

// Feeds conditions straight to readCondition and checks three things: which control is meant,
// which test applies and which value it compares with.
TEST(SentenceParserTest, Conditions)
{
    Shop s;
    struct Case
    {
        QString text;
        KelvasterObjectPtr subject;
        ActionCondition::Test test;
        QString value;
    };
    using T = ActionCondition::Test;
    // With the name field gone, the town field is the sole text field on the form, so "das Feld"
    // has one possible meaning. "Der Schalter" works the same way, as the form has one switch.
    s.detail->scrollForm->fields.removeOne(s.name);
    // The decimal comma in "12,5" is stored as a point, quoted text is compared for equality, and
    // a bare name asks whether the control has content.
    const Case cases[] = {
        {u"das Feld leer ist"_qs, s.town, T::isEmpty, {}},
        {u"der Schalter aus ist"_qs, s.active, T::isOff, {}},
        {u"der Schalter nicht aus ist"_qs, s.active, T::isOn, {}},
        {u"the switch is on"_qs, s.active, T::isOn, {}},
        {u"Ergebnis größer als 12,5"_qs, s.total, T::isGreater, u"12.5"_qs},
        {u"Ergebnis is not greater than 3"_qs, s.total, T::isGreater, u"3"_qs},
        {u"Ergebnis is greater than zero"_qs, s.total, T::isGreater, {}},
        {u"Ergebnis „offen“ ist"_qs, s.total, T::equals, u"offen"_qs},
        {u"Ergebnis nicht „offen“ ist"_qs, s.total, T::notEquals, u"offen"_qs},
        {u"Ergebnis"_qs, s.total, T::isNotEmpty, {}},
        {u"not Ergebnis"_qs, s.total, T::isEmpty, {}},
        {u"Ergebnis inaktiv"_qs, s.total, T::isOn, {}},
    };
    for (const Case& c : cases) {
        const ActionConditionPtr condition = S::readCondition(c.text, s.detail, *s.project);
        ASSERT_TRUE(condition) << c.text.toStdString();
        EXPECT_EQ(condition->subjectObjectID, idOf(c.subject)) << c.text.toStdString();
        EXPECT_EQ(condition->test, c.test) << c.text.toStdString();
        EXPECT_EQ(condition->value, c.value) << c.text.toStdString();
    }
    // Puts the field back at the front, its old place, which makes "das Feld" ambiguous again.
    s.detail->scrollForm->fields.prepend(s.name);
    EXPECT_FALSE(S::readCondition(u"das Feld leer ist"_qs, s.detail, *s.project))
        << "two fields: none is meant";
    // The leading "if" may stay in the text, and "the list" means the list box on the given
    // screen.
    EXPECT_EQ(S::readCondition(u"if the list is not empty"_qs, s.list, *s.project)->test, T::isNotEmpty);
}

// Tests the functions that pick one value out of a clause. Those returning an optional must give
// an empty one when the clause holds no such value, so that callers can tell "not said" from a
// real value.
TEST(SentenceParserTest, ValueReaders)
{
    struct Distance
    {
        QString text;
        std::optional<QString> metres;
    };
    // The result is whole metres as text: 1,5 km becomes 1500, and 2.7 m becomes 2 because the
    // fraction is cut off and not rounded. In "5 min" the m begins a longer word and must not be
    // taken for metres.
    for (const Distance& d :
         {Distance{u" im umkreis von 1,5 km "_qs, u"1500"_qs}, Distance{u" within 500 meter "_qs, u"500"_qs},
          Distance{u" 10km "_qs, u"10000"_qs}, Distance{u" 2.7 m "_qs, u"2"_qs},
          Distance{u" in 5 min "_qs, std::nullopt}})
        EXPECT_EQ(S::distanceInMetres(d.text), d.metres) << d.text.toStdString();

    // Both the leading verb with "nach" and the trailing words for nearness are removed; what is
    // left keeps its capitals.
    EXPECT_EQ(S::searchTerm(u"Suche nach Cafés in der Nähe"_qs), u"Cafés"_qs);
    EXPECT_EQ(S::searchTerm(u"find pizza near me"_qs), u"pizza"_qs);
    EXPECT_EQ(S::searchTerm(u"Zeig mir alle Apotheken"_qs), u"Apotheken"_qs);
    EXPECT_EQ(S::searchTerm(u"nothing here"_qs), std::nullopt);

    EXPECT_EQ(S::placeName(u"Setze eine Nadel auf Marienplatz München"_qs), u"Marienplatz München"_qs);
    // The article before the name is skipped and the name ends at "and", so the next instruction
    // does not become part of the place.
    EXPECT_EQ(S::placeName(u"put a pin on the Town Hall and zoom"_qs), u"Town Hall"_qs);
    EXPECT_EQ(S::placeName(u"mark it"_qs), std::nullopt);

    EXPECT_EQ(S::messageText(u"show an alert: done"_qs), u"Done"_qs);
    EXPECT_EQ(S::messageText(u"vibrate"_qs), std::nullopt);

    // Word operators are replaced when written in lower case; a capitalised "Mal" is left in the
    // formula as it stands.
    EXPECT_EQ(S::formula(u"rechne Netto plus Steuer"_qs), u"Netto + Steuer"_qs);
    EXPECT_EQ(S::formula(u"rechne Netto Mal 2"_qs), u"Netto Mal 2"_qs);

    EXPECT_EQ(S::webAddress(u"open shop.de now"_qs), u"shop.de"_qs);
    // The scheme is recognised in capitals too, and the address is returned exactly as typed.
    EXPECT_EQ(S::webAddress(u"open HTTPS://x.org"_qs), u"HTTPS://x.org"_qs);
    EXPECT_EQ(S::webAddress(u"open it"_qs), std::nullopt);

    // Reduces the found entry to its code, so the checks compare plain codes and an unknown
    // language compares as empty.
    const auto language = [](const QString& t) {
        const auto found = S::languageNamed(translationLanguages(), t);
        return found ? std::optional(found->code) : std::nullopt;
    };
    EXPECT_EQ(language(u" übersetze ins englische "_qs), u"en"_qs);
    EXPECT_EQ(language(u" translate to german "_qs), u"de"_qs);
    EXPECT_EQ(language(u" übersetze "_qs), std::nullopt);
}

// Tests the functions that find controls, screens, modules and tables. The clauses for the name
// finders are in lower case with a space at both ends, so a name at the edge of the text is
// bounded like one in the middle.
TEST(SentenceParserTest, Finders)
{
    Shop s;
    const auto fields = textFieldObjects(s.detail->scrollForm->fields);
    // "orte" still finds Ort, as a short ending is accepted, while "ortschaft" below is a
    // different word.
    EXPECT_EQ(S::namedTextField(fields, u" schreibe orte "_qs), s.town);
    EXPECT_EQ(S::namedTextField(fields, u" schreibe name "_qs), s.name);
    EXPECT_EQ(S::namedTextField(fields, u" schreibe namen "_qs), s.name) << "a noun's ending";
    EXPECT_EQ(S::namedTextField(fields, u" schreibe ortschaft "_qs), nullptr) << "a longer word is another";
    EXPECT_EQ(S::namedListBox(S::allObjects(s.project->screens), u" zeige kundenliste "_qs), s.rows);
    EXPECT_EQ(S::controlNamed(u" show the save button "_qs, s.detail->scrollForm->fields), s.save);
    EXPECT_EQ(S::controlNamed(u" show the saver "_qs, s.detail->scrollForm->fields), nullptr)
        << "a name is never a piece of another word";

    // A text area counts as a text field and a label does not; the two filters must split the
    // mixed list without overlap.
    auto note = std::make_shared<KTextArea>(u"Note"_qs);
    const QList<KelvasterObjectPtr> mixed{s.total, note};
    EXPECT_EQ(labelObjects(mixed), QList<KelvasterObjectPtr>{s.total});
    EXPECT_EQ(textFieldObjects(mixed), QList<KelvasterObjectPtr>{note});

    // An empty list, or one that holds nothing but the excluded object, gives null, so callers
    // must expect to find no second control.
    EXPECT_EQ(S::firstOther({}, nullptr), nullptr);
    EXPECT_EQ(S::firstOther({s.name}, s.name), nullptr);
    EXPECT_EQ(S::firstOther({s.name, s.town}, s.name), s.town);

    EXPECT_TRUE(S::isShownAsSheet(s.project->screens, *s.detail));
    EXPECT_FALSE(S::isShownAsSheet(s.project->screens, *s.plain));
    // The screen passed in is left out of the search: from the list the detail screen is found,
    // but from the detail screen itself there is none.
    EXPECT_EQ(S::detailScreen(s.project->screens, s.list), s.detail);
    EXPECT_EQ(S::detailScreen(s.project->screens, s.detail), nullptr);
    // The detail screen is excluded, and the list screen qualifies through its search field.
    EXPECT_EQ(S::screenWithTextField(s.project->screens, s.detail), s.list);

    auto module = KelvaModule::make(u"Rechnung"_qs);
    EXPECT_EQ(S::moduleNamed({module}, u" rufe rechnungen auf "_qs), module);

    const DatabaseTable* best = S::bestTableForForm(s.project->schema.tables, fields);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->name, u"Kunden"_qs);
    // With no fields to compare, the first table in the schema is the answer, so the result is not
    // null even for an empty form.
    EXPECT_EQ(S::bestTableForForm(s.project->schema.tables, {})->name, u"Orders"_qs);
    // Orders stands first but has a single column, so it is passed over for Kunden, which has two.
    EXPECT_EQ(S::firstWideTable(s.project->schema.tables)->name, u"Kunden"_qs);
}
