// The general rules of a typed clause, read after the rules that name a thing by what is done to
// it: a form filled or left, a message shown, a record saved, updated or deleted, a text worked
// on, a place, a reminder or a photo, a screen opened, a control changed.
#include "ai/SentenceRuleContext.h"
#include "ai/ScreenFactory.h"
#include "core/authoring/NewStep.h"
#include "core/authoring/SentenceText.h"
#include "core/authoring/suggestions/StepSuggestions.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/TestSentenceParser.h"
#include <QRegularExpression>

namespace kv::SentenceParser::clauses {

namespace {

// The control whose picked row a form is filled from: a list (else another control that shows
// rows) bound to the table the clause names by its name or its record noun ("the selected dog" of
// Dogs), else to the table this screen's fields belong to; this screen's first, then any screen's.
KelvasterObjectPtr pickedRowSource(const Context& c)
{
    // The first table in schema order that fits is taken. The singular is derived from the table's
    // name, so "dog" finds Dogs without being stored anywhere.
    const DatabaseTable* table = nullptr;
    for (const auto& candidate : c.project.schema.tables)
        if (c.names(candidate.name) || c.names(ScreenFactory::singular(candidate.name))) {
            table = &candidate;
            break;
        }
    if (!table) table = c.table;
    // No table to go by: a clause that names a field gets no source here, otherwise the form's
    // list boxes are the last resort.
    if (!table) return c.namedField ? nullptr : onlyOne(c.formListBoxes);
    // The order is a ranking, and the kind is the outer loop below: a list box bound to the table
    // on another screen is taken before a calendar on this one. Within one kind this screen's form
    // is searched first.
    static constexpr ObjectKind rowKinds[] = {ObjectKind::listBox,  ObjectKind::calendar, ObjectKind::photoGrid,
                                              ObjectKind::map,      ObjectKind::canvas,   ObjectKind::gantt,
                                              ObjectKind::camera};
    for (const ObjectKind kind : rowKinds)
        for (const auto& pool : {c.formFields, c.all})
            for (const auto& object : pool)
                if (object->kind() == kind && boundTable(*object) == table->name) return object;
    return nullptr;
}

// The control a clause means by its name, or by "the button" on a button's own event.
KelvasterObjectPtr meantControl(const Context& c)
{
    // Tried first because controlNamed() also reads captions and stays on this form, so what the
    // user sees there goes before other matches.
    if (const KelvasterObjectPtr control = controlNamed(c.plain, c.formFields)) return control;
    if (const KelvasterObjectPtr named = c.named({ObjectKind::button, ObjectKind::label, ObjectKind::textField,
                                                  ObjectKind::textArea, ObjectKind::switchControl,
                                                  ObjectKind::slider, ObjectKind::picker, ObjectKind::datePicker,
                                                  ObjectKind::imageView, ObjectKind::listBox, ObjectKind::map}))
        return named;
    // Without the kind test "the button" on another control's event would turn that control into
    // the target. `eventObject` must be set, as it is read unchecked.
    if (c.eventObject->kind() == ObjectKind::button &&
        c.has({u"the button"_qs, u"this button"_qs, u"den knopf"_qs, u"diesen knopf"_qs, u"den button"_qs,
               u"diesen button"_qs}))
        return c.eventObject;
    return nullptr;
}

// A record saved, updated or deleted, rows loaded or filtered.
std::optional<ActionRulePtr> recordRules(const Context& c)
{
    // Needs a word of change and a word for a record. "Update" and "aktualisier" stand in both
    // lists and are enough alone, while "ändern" without a record word goes on to the later rules.
    // It stands before the save rule because "speicher" and "sicher" occur in both.
    if (c.has({u"aktualisier"_qs, u"ändern"_qs, u"update"_qs, u"überschreib"_qs, u"änder "_qs}) &&
        c.has({u"speicher"_qs, u"sicher"_qs, u"save"_qs, u"record"_qs, u"datensatz"_qs, u"aktualisier"_qs,
               u"update"_qs})) {
        // A null step is not the same as std::nullopt here. The optional holds a null pointer,
        // which tells generalRules() that the clause was understood but lacks something, so no
        // later rule is tried. std::nullopt at the end of a phase passes the clause on. The same
        // holds for the other phases.
        if (!c.table) return nullptr;
        return c.make(V::updateRecord, [&](ActionRule& s) { configureTable(s, c.table); });
    }
    // "Lege … an" is one German verb in two parts, so the beginning and the end of the clause are
    // tested together. The excluded words keep out clauses about settings and statements such as
    // "is saved", which ask for no new record.
    if ((c.has({u"speicher"_qs, u"sicher"_qs, u" save "_qs, u" saves "_qs, u" saved "_qs, u" saving "_qs,
                u"anlegen"_qs, u" store"_qs, u"ablegen"_qs}) ||
         (c.has({u" leg"_qs, u" lege "_qs, u" legt "_qs}) && c.t.endsWith(u" an "_qs))) &&
        !c.has({u"einstellung"_qs, u"setting"_qs, u"gespeichert ist"_qs, u"is saved"_qs})) {
        if (!c.table) return nullptr;
        // On a screen a row fills, saving means that row, unless the clause asks for a new one.
        const bool newOne = c.has({u" new "_qs, u" neu"_qs, u" another "_qs, u"anlegen"_qs, u" add"_qs}) ||
                            (c.has({u" leg"_qs, u" lege "_qs, u" legt "_qs}) && c.t.endsWith(u" an "_qs));
        // On a screen filled from a row, "save" gives updateRecord and "save as a new order" gives
        // saveRecord. On other screens it is saveRecord either way.
        return c.make(c.filledFromRow && !newOne ? V::updateRecord : V::saveRecord,
                      [&](ActionRule& s) { configureTable(s, c.table); });
    }
    // "Entfernung" (distance) contains "entfern" (remove). The exclusion leaves such a clause to
    // the distance rule in placeRules().
    if (c.has({u"lösch"_qs, u"delete"_qs, u"entfern"_qs, u"remove"_qs}) &&
        !c.has({u"entfernung"_qs, u"distance"_qs})) {
        // "Delete the row" is about the list's selection and needs no table. As soon as the clause
        // says "record", or there is no list, the step deletes a record and needs a table instead.
        if (c.has({u"zeile"_qs, u"row"_qs}) && !c.has({u"datensatz"_qs, u"record"_qs}) && c.listBox)
            return c.make(V::deleteSelectedRow, [&](ActionRule& s) { s.targetObjectID = c.listBox->id; });
        const auto bound = c.listBox ? static_cast<const KListBox&>(*c.listBox).boundTable : std::nullopt;
        // One of the two is enough, the same pair configureDelete() chooses from, so a step made
        // here has a table.
        if (!bound && !c.table) return nullptr;
        return c.make(V::deleteRecord, [&](ActionRule& s) { configureDelete(s, c.listBox, c.table, c.t); });
    }
    if (c.has({u"lade"_qs, u"laden"_qs, u"load"_qs, u"hole"_qs, u"fetch the rows"_qs, u"refresh"_qs})) {
        if (!c.listBox) return nullptr;
        const auto bound = static_cast<const KListBox&>(*c.listBox).boundTable;
        // Checks the two sources configureLoad() reads, the bound table and one named in the
        // clause. Keep both places in step, or a load step could be made without a table.
        if (!bound && !namedTable(c.project, c.plain)) return nullptr;
        return c.make(V::loadRecords, [&](ActionRule& s) { configureLoad(s, c.listBox, c.project, c.plain); });
    }
    // The list is part of the condition: without one the clause goes on to later rules, whereas
    // the load rule above ends the search.
    if (c.has({u"filter"_qs, u"such"_qs, u"search"_qs, u"finde "_qs, u"eingrenz"_qs}) && c.listBox) {
        // The binding is a stored name, so the table must still be in the schema under exactly
        // that name; an unbound list or an unknown name ends the search without a step.
        const DatabaseTable* table =
            tableNamedExactly(static_cast<const KListBox&>(*c.listBox).boundTable, c.project);
        if (!table) return nullptr;
        // "Filter by city" on a table with Name and City takes City; if the clause names no
        // column, the first one, Name, is used.
        std::optional<QString> column = firstNameContained(table->columnNames(), c.plain);
        if (!column && !table->columns.isEmpty()) column = table->columns.first().name;
        // The text filtered by: the clause's own quoted text, else the field it names or types in.
        const KelvasterObjectPtr field =
            c.quoted ? nullptr : firstOf(c.eventTextField(), c.namedField, searchField(c.formTextFields));
        if (!c.quoted && !field) return nullptr;
        // With a quote the field is null, so configureFilter() leaves valueRef empty and
        // stringValue carries the text. The step thus has one source for its value.
        return c.make(V::filterList, [&](ActionRule& s) {
            configureFilter(s, c.listBox, table, column, field);
            if (c.quoted) s.stringValue = *c.quoted;
        });
    }
    return std::nullopt;
}

// The clause fills a form, closes, goes back, clears or buzzes.
std::optional<ActionRulePtr> formAndFlowRules(const Context& c)
{
    // "Fill this screen from the selected dog": the form takes the row picked in a list of that
    // table, wherever the list stands, and fills this screen unless the clause names another.
    if (c.has({u"fill"_qs, u"füll"_qs}) &&
        c.has({u"selected"_qs, u"ausgewählt"_qs, u"gewählt"_qs, u"this screen"_qs, u"this form"_qs,
               u"diesen screen"_qs, u"dieses formular"_qs, u"diese maske"_qs})) {
        // Without a control to take the row from there is nothing to fill the form with, so the
        // clause ends here.
        const KelvasterObjectPtr source = pickedRowSource(c);
        if (!source) return nullptr;
        return c.make(V::fillFormFromRow, [&](ActionRule& s) {
            s.targetObjectID = source->id;
            // The screen filled is the one the clause names right after its verb ("fill
            // ScreenDetail from …"); a screen named later is only where the list stands.
            const QString lowered = u' ' + c.clause.toLower() + u' ';
            // Needs the verb, the whole screen name and a space in direct sequence: " fill
            // orderdetail " is found in "Fill OrderDetail from the selected order". "Fill this
            // screen" matches no name and leaves sourceObjectID unset.
            for (const auto& screen : c.project.screens)
                for (const QString& verb : {u" fill "_qs, u" fülle "_qs, u" füll "_qs})
                    if (lowered.contains(verb + screen->name.toLower() + u' ')) s.sourceObjectID = screen->id;
        });
    }
    // The clause says sheet or dismiss outright, so c.sheet is not asked. It has to come before
    // the general closing rule, which would turn the same words into goBack on a screen not known
    // as a sheet.
    if (c.has({u"blatt schließ"_qs, u"blatt zu"_qs, u"close the sheet"_qs, u"sheet schließ"_qs, u"dismiss"_qs,
               u"modal schließ"_qs, u"close sheet"_qs}))
        return c.make(V::dismissModal);
    // "Zurücksetzen" (reset) contains "zurück" (back) and is kept out. "Close and go back" on a
    // sheet dismisses it; "go back" alone stays goBack even there.
    if (c.has({u"zurück"_qs, u" back"_qs, u"return to"_qs}) && !c.has({u"zurücksetz"_qs, u"reset"_qs}))
        return c.make(c.sheet && c.has({u"schließ"_qs, u"close"_qs}) ? V::dismissModal : V::goBack);
    // "Mach … zu" is another verb in two parts, hence the test of the ending. Plain closing
    // depends on the screen: a sheet is dismissed, other screens go back.
    if (c.has({u"schließ"_qs, u"close"_qs, u"zumachen"_qs, u"zu machen"_qs}) ||
        (c.has({u"mach"_qs}) && c.t.endsWith(u" zu "_qs)))
        return c.make(c.sheet ? V::dismissModal : V::goBack);
    // Concerns the form as a whole. It runs before controlRules(), where "clear" or "leere" would
    // empty a single field.
    if (c.has({u"formular leer"_qs, u"felder leer"_qs, u"clear the form"_qs, u"clear form"_qs,
               u"alle felder"_qs, u"clear every"_qs, u"formular zurücksetz"_qs, u"leere das formular"_qs,
               u"leere alle"_qs, u"all fields"_qs, u"all the fields"_qs, u"every field"_qs}))
        return c.make(V::clearForm);
    if (c.has({u"vibrier"_qs, u"haptic"_qs, u"brumm"_qs, u"buzz"_qs, u"vibration"_qs}))
        return c.make(V::playHaptic);
    return std::nullopt;
}

// A message shown, a switch turned on or off.
std::optional<ActionRulePtr> messageAndSwitchRules(const Context& c)
{
    // The words for a message are enough alone, but "show" or "zeig" needs a quoted text as well.
    // Without that condition "show the map" would end here instead of reaching the rules for
    // visibility.
    if (c.has({u"meldung"_qs, u"hinweis"_qs, u"message"_qs, u"alert"_qs, u"nachricht"_qs, u"bescheid"_qs,
               u"informier"_qs, u"tell the user"_qs, u"sag dem"_qs, u"sage dem"_qs}) ||
        (c.has({u"zeig"_qs, u"show"_qs, u"sag "_qs}) && c.quoted)) {
        // The message is the clause's quoted text, a field it names ("with the text of NameField"),
        // or the words after "message"; without any of them there is nothing to show.
        const auto ref = c.spokenValue();
        // The free words are read only if neither a quote nor a reference was found.
        const auto words = c.quoted || ref ? std::nullopt : messageText(c.clause);
        if (!c.quoted && !ref && !words) return nullptr;
        // Sets either stringValue or valueRef, not both, in the order quote, reference, free
        // words.
        return c.make(V::showAlert, [&](ActionRule& s) {
            if (c.quoted)
                s.stringValue = *c.quoted;
            else if (ref)
                s.valueRef = ref;
            else
                s.stringValue = *words;
        });
    }
    // A switch turned on or off, called by its name or by the words beside it ("turn on Paid").
    if (const auto toggle = switchNamed(c.plain, c.formFields);
        toggle && c.has({u"turn on"_qs, u"switch on"_qs, u"turn off"_qs, u"switch off"_qs, u"einschalt"_qs,
                         u"anschalt"_qs, u"ausschalt"_qs, u"schalte"_qs, u"tick "_qs, u"untick"_qs,
                         u"uncheck"_qs}))
        return c.make(V::setValue, [&](ActionRule& s) {
            // Words for on and off lead to the same step, and the off words alone decide the
            // value. "Schalte Paid ein" has none and gives true, "schalte Paid aus" has " aus "
            // and gives false. A new off word belongs in this list as well as in the condition
            // above.
            s.targetObjectID = toggle->id;
            s.boolValue = !c.has({u"turn off"_qs, u"switch off"_qs, u"ausschalt"_qs, u" aus "_qs,
                                  u"untick"_qs, u"uncheck"_qs});
        });
    return std::nullopt;
}

// A value looked up or worked out, a text translated, summarized, read aloud or dictated.
std::optional<ActionRulePtr> textRules(const Context& c)
{
    if (c.has({u"nachschlag"_qs, u"look up"_qs, u"lookup"_qs, u"schlag "_qs, u"nachschau"_qs})) {
        // The field being typed in goes first. On the event of Code, "look up Price" has Code as
        // input, which leaves the named field Price free to be the output.
        const KelvasterObjectPtr input = firstOf(c.eventTextField(), c.namedField, firstOf(c.formTextFields));
        KelvasterObjectPtr output = c.namedField && c.namedField != input ? c.namedField : nullptr;
        // No named output: take another text field, then a label, so the input is not overwritten
        // by its own result.
        if (!output) output = firstOf(firstOther(c.formTextFields, input), firstOf(c.formLabels));
        const DatabaseTable* named = namedTable(c.project, c.plain);
        // A table the clause names is taken as it is; only the fallback insists on more than one
        // column.
        const DatabaseTable* table = named ? named : firstWideTable(c.project.schema.tables);
        if (!input || !output || !table) return nullptr;
        return c.make(V::lookupValue, [&](ActionRule& s) { configureLookup(s, output, table, input); });
    }
    if (c.has({u"rechne"_qs, u"berechn"_qs, u"calculat"_qs, u"formel"_qs, u"formula"_qs, u" mal "_qs,
               u" times "_qs, u"summe"_qs, u" plus "_qs})) {
        // A label is preferred as the place for a result, then the last text field, since the
        // fields above it are likely to be the operands.
        const KelvasterObjectPtr target =
            firstOf(c.namedField, firstOf(c.formLabels),
                    c.formTextFields.isEmpty() ? nullptr : c.formTextFields.last());
        if (!target) return nullptr;
        return c.make(V::calculate, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            // A quoted formula is taken word for word; otherwise formula() gets it from the
            // clause.
            s.stringValue = c.quoted ? *c.quoted : formula(c.clause);
        });
    }
    if (c.has({u"übersetz"_qs, u"translat"_qs})) {
        const auto language = languageNamed(translationLanguages(), c.t);
        // The text translated: the clause's quoted text, else the field it names first.
        const KelvasterObjectPtr input =
            c.quoted ? nullptr : firstOf(c.namedField, c.eventTextField(), firstOf(c.formTextFields));
        // For quoted text the target is the control after "into" or "in", else the form's label.
        // For a field it is another text field, and only then a label: with the fields A and B and
        // input A, the translation goes to B even if there is a label.
        const KelvasterObjectPtr output =
            c.quoted ? firstOf(c.after({u"into", u"in", u"ins"}, {ObjectKind::label, ObjectKind::textField, ObjectKind::textArea}),
                               onlyOne(c.formLabels))
                     : firstOf(firstOther(c.formTextFields, input), firstOf(c.formLabels));
        // A quote replaces the input but not the output; without a place for the result no step is
        // made.
        if ((!c.quoted && !input) || !output) return nullptr;
        return c.make(V::translate, [&](ActionRule& s) {
            s.targetObjectID = idOf(output);
            // No language found in the clause: the "device" entry of translationLanguages() is
            // used.
            s.option = language ? language->code : u"device"_qs;
            if (c.quoted)
                s.stringValue = *c.quoted;
            else
                s.valueRef = textOf(input);
        });
    }
    if (c.has({u"zusammenfass"_qs, u"kurzfass"_qs, u"summar"_qs})) {
        const KelvasterObjectPtr input = c.quoted ? nullptr : firstOf(c.namedField, firstOf(c.formTextFields));
        // The other way round than for a translation: a label comes first, and another text field
        // is used only if the form has no label.
        const KelvasterObjectPtr output = firstOf(firstOf(c.formLabels), firstOther(c.formTextFields, input));
        if ((!c.quoted && !input) || !output) return nullptr;
        // The default when the clause gives no length. Three points are tested before a paragraph,
        // so a clause with both gets the points.
        QString length = u"One sentence"_qs;
        if (c.has({u"three points"_qs, u"3 points"_qs, u"drei punkte"_qs, u"3 punkte"_qs, u"bullet"_qs}))
            length = u"Three points"_qs;
        else if (c.has({u"paragraph"_qs, u"absatz"_qs}))
            length = u"A paragraph"_qs;
        return c.make(V::summarize, [&](ActionRule& s) {
            s.targetObjectID = idOf(output);
            s.option = length;
            if (c.quoted)
                s.stringValue = *c.quoted;
            else
                s.valueRef = textOf(input);
        });
    }
    if (c.has({u"vorles"_qs, u"read aloud"_qs, u"speak"_qs, u"sprich "_qs})) {
        // With a quote the source stays null on purpose: the step then carries the text itself and
        // needs no field.
        const KelvasterObjectPtr source = c.quoted ? nullptr : firstOf(c.namedField, firstOf(c.formTextFields));
        if (!c.quoted && !source) return nullptr;
        return c.make(V::speak, [&](ActionRule& s) {
            if (c.quoted)
                s.stringValue = *c.quoted;
            else
                s.valueRef = textOf(source);
            s.option = u"device"_qs;
        });
    }
    if (c.has({u"diktier"_qs, u"dictat"_qs})) {
        // A named field wins over the one being typed in, the reverse of the lookup rule, because
        // here the clause says where the text should go.
        const KelvasterObjectPtr target =
            firstOf(c.namedField, c.eventTextField(), firstOf(c.formTextFields));
        if (!target) return nullptr;
        return c.make(V::dictate, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            s.option = u"device"_qs;
        });
    }
    return std::nullopt;
}

// Places, reminders, tags, photos, sharing, links and pins.
std::optional<ActionRulePtr> placeRules(const Context& c)
{
    // Used by two rules: it keeps "route to my location" out of the location rule and leads it to
    // the directions rule below.
    const Words directionWords{u"wegbeschreib"_qs, u"route"_qs, u"navig"_qs};
    if (c.has({u"standort"_qs, u"position"_qs, u"gps"_qs, u"wo ich bin"_qs, u"my location"_qs, u"location"_qs,
               u"koordinat"_qs}) &&
        !c.has(directionWords)) {
        // From the most certain to the least: named, being typed in, called "location", and at
        // last the final text field of the form.
        const KelvasterObjectPtr target =
            firstOf(c.namedField, c.eventTextField(), locationField(c.formTextFields),
                    c.formTextFields.isEmpty() ? nullptr : c.formTextFields.last());
        if (!target) return nullptr;
        return c.make(V::useLocation, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            // The address is given only when the clause asks for one; otherwise the field gets
            // coordinates.
            s.option = c.has({u"adresse"_qs, u"address"_qs}) ? u"Address"_qs : u"Coordinates"_qs;
        });
    }
    if (c.has(directionWords + Words{u"directions"_qs, u"hinfahr"_qs, u"maps"_qs})) {
        // A destination can be a named map, a list or a named field, in that order. No other text
        // field is guessed.
        const KelvasterObjectPtr target = firstOf(c.namedMapObject, c.listBox, c.namedField);
        if (!target) return nullptr;
        // Driving holds unless the clause says otherwise. Walking is tested before transit, so
        // "walk to the bus" gives Walking.
        QString how = u"Driving"_qs;
        if (c.has({u"zu fuß"_qs, u"walk"_qs, u"laufen"_qs, u"on foot"_qs}))
            how = u"Walking"_qs;
        else if (c.has({u"bahn"_qs, u"bus"_qs, u"transit"_qs, u"öffentlich"_qs}))
            how = u"Transit"_qs;
        return c.make(V::openDirections, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            s.option = how;
        });
    }
    if (c.has({u"entfernung"_qs, u"distanz"_qs, u"distance"_qs, u"wie weit"_qs})) {
        // The distance is taken from a map if one can be found, by name, by the event or on the
        // form; the list is the last choice.
        const KelvasterObjectPtr origin =
            firstOf(c.namedMapObject, c.eventIf(ObjectKind::map), onlyOne(c.formMaps), c.listBox);
        // The result goes into the control after "into" or "in", else into a label on the form.
        // Without such a place no step is made.
        const KelvasterObjectPtr display =
            firstOf(c.after({u"into", u"in", u"ins"}, {ObjectKind::label, ObjectKind::textField}), onlyOne(c.formLabels));
        if (!origin || !display) return nullptr;
        // Kept when the clause names no unit. " km " has spaces around it so that the two letters
        // are not found inside another word.
        QString unit = u"As read"_qs;
        if (c.has({u"kilomet"_qs, u" km "_qs}))
            unit = u"Kilometres"_qs;
        else if (c.has({u"metres"_qs, u"meters"_qs, u"metern"_qs}))
            unit = u"Metres"_qs;
        return c.make(V::distanceTo, [&](ActionRule& s) {
            s.targetObjectID = idOf(display);
            s.sourceObjectID = idOf(origin);
            s.option = unit;
        });
    }
    if (c.has({u"erinner"_qs, u"remind"_qs, u"wecker"_qs, u"benachrichtig"_qs, u"notification"_qs})) {
        // The reminder's time has to come from somewhere: a named field, a date picker, or a text
        // field whose caption speaks of "due" or "time". Other text fields are not tried.
        const KelvasterObjectPtr target =
            firstOf(c.namedField, onlyOne(c.formDatePickers), dueField(c.formTextFields));
        if (!target) return nullptr;
        return c.make(V::scheduleReminder, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            // The quoted text becomes the reminder's text; "Reminder" stands in for it.
            s.stringValue = c.quoted.value_or(u"Reminder"_qs);
        });
    }
    if (c.has({u"nfc"_qs, u" tag"_qs, u"chip"_qs})) {
        // Reading needs a text field to put the result in; without one no step is made.
        const KelvasterObjectPtr target =
            firstOf(c.namedField, c.eventTextField(), firstOf(c.formTextFields));
        if (!target) return nullptr;
        return c.make(V::readTag, [&](ActionRule& s) {
            s.targetObjectID = idOf(target);
            s.option = u"Serial number"_qs;
        });
    }
    // "Share the photo" is left out here so that it reaches the share rule below.
    if (c.has({u" foto"_qs, u" photo"_qs, u" bild"_qs, u" picture"_qs}) && !c.has({u"teil"_qs, u"share"_qs})) {
        // Taking a photo needs both a camera on the form and a verb for it. If either is missing,
        // the clause means picking a photo into an image view, so "take a photo" without a camera
        // becomes pickPhoto.
        if (const auto camera = onlyOne(c.formCameras);
            camera && c.has({u"aufnehm"_qs, u"take"_qs, u"auslös"_qs, u"shutter"_qs}))
            return c.make(V::takePhoto, [&](ActionRule& s) { s.targetObjectID = camera->id; });
        const KelvasterObjectPtr image = firstOf(c.namedImage, onlyOne(c.formImageViews));
        if (!image) return nullptr;
        return c.make(V::pickPhoto, [&](ActionRule& s) { s.targetObjectID = idOf(image); });
    }
    if (c.has({u"teil"_qs, u"share"_qs, u"versend"_qs, u"weiterleit"_qs})) {
        const KelvasterObjectPtr source = c.quoted ? nullptr : firstOf(c.namedField, firstOf(c.formTextFields));
        if (!c.quoted && !source) return nullptr;
        return c.make(V::share, [&](ActionRule& s) {
            // textOf() gives nothing for the null source of a quoted clause, so with a quote only
            // stringValue carries text, and with a field only valueRef does.
            s.valueRef = textOf(source);
            s.stringValue = c.quoted.value_or(QString());
        });
    }
    if (c.has({u"link"_qs, u"url"_qs, u"webseite"_qs, u"website"_qs, u"web page"_qs, u"webpage"_qs, u"browser"_qs,
               u"safari"_qs})) {
        // A quoted address goes before one found in the words; with neither there is nothing to
        // open.
        const auto address = c.quoted ? c.quoted : webAddress(c.clause);
        if (!address) return nullptr;
        return c.make(V::openURL, [&](ActionRule& s) { s.stringValue = *address; });
    }
    // "Pin" or "markier" alone could mean something else, so a map has to be involved as well:
    // named, the source of the event, or mentioned by the word.
    if (c.has({u"pin "_qs, u"pin."_qs, u"nadel"_qs, u"markier"_qs}) &&
        (c.namedMapObject || c.eventIf(ObjectKind::map) || c.has({u"karte"_qs, u" map"_qs}))) {
        const KelvasterObjectPtr map =
            firstOf(c.namedMapObject, c.eventIf(ObjectKind::map), onlyOne(c.formMaps));
        if (!map) return nullptr;
        return c.make(V::addPin, [&](ActionRule& s) {
            s.targetObjectID = idOf(map);
            s.stringValue = c.quoted.value_or(u"New place"_qs);
        });
    }
    // Runs after the pin rule, so a clause that asks for both gives a pin.
    if (c.has({u"karte zentrier"_qs, u"center the map"_qs, u"center map"_qs, u"zentrier"_qs})) {
        const KelvasterObjectPtr map = firstOf(c.namedMapObject, onlyOne(c.formMaps));
        if (!map) return nullptr;
        return c.make(V::centerMap, [&](ActionRule& s) {
            s.targetObjectID = idOf(map);
            // A word for the speaker ("me", "mich") centers on the own location; otherwise the
            // selected row is meant.
            s.option = c.has({u"mich"_qs, u" me"_qs, u"mir"_qs}) ? u"My location"_qs : u"Selected row"_qs;
        });
    }
    return std::nullopt;
}

// A row opened, a screen presented or opened, an area gone into.
std::optional<ActionRulePtr> screenRules(const Context& c)
{
    if (c.has({u"detail"_qs, u"zeile öffn"_qs, u"open the row"_qs, u"mit der zeile"_qs, u"with the row"_qs,
               u"zeile kopier"_qs})) {
        // The list the event comes from goes before another list, and a map counts only when the
        // event is its own.
        const KelvasterObjectPtr source =
            firstOf(c.eventIf(ObjectKind::listBox), c.listBox, c.eventIf(ObjectKind::map));
        // If the rows or the detail screen are missing, the clause is not given up: "open the
        // details" goes on and can still become openScreen.
        if (source && c.detail)
            return c.make(V::fillFormFromRow, [&](ActionRule& s) {
                // The names of the step run against intuition: the target is the control with the
                // picked row and the source is the screen to be filled, as in the fill rule of
                // formAndFlowRules().
                s.targetObjectID = source->id;
                s.sourceObjectID = c.detail->id;
            });
    }
    // Has to stand before the open rule, or "open OrderForm as a sheet" would become a plain
    // openScreen.
    if (c.has({u"als blatt"_qs, u"as a sheet"_qs, u"von unten"_qs, u"modal"_qs, u"present "_qs})) {
        const KScreenPtr shown = firstOf(c.namedScreenObject, c.detail);
        if (!shown) return nullptr;
        return c.make(V::presentModal, [&](ActionRule& s) { s.targetObjectID = shown->id; });
    }
    if (c.has({u"öffne"_qs, u"öffnen"_qs, u"open"_qs, u"gehe zu"_qs, u"go to"_qs, u"zeige den screen"_qs,
               u"show the screen"_qs, u"wechsel"_qs})) {
        // An area goes before a screen of the same name, but only where openArea is allowed;
        // elsewhere the clause is read as naming a screen.
        if (const auto area = areaNamed(c.project.areas, c.plain); area && c.allowed.contains(V::openArea))
            return c.make(V::openArea, [&](ActionRule& s) { s.areaID = area->id; });
        // The screen the clause names; the detail screen only when it says "details".
        const KScreenPtr opened = firstOf(c.namedScreenObject, c.has({u"detail"_qs}) ? c.detail : nullptr);
        if (!opened) return nullptr;
        return c.make(V::openScreen, [&](ActionRule& s) { s.targetObjectID = opened->id; });
    }
    return std::nullopt;
}

// A control hidden, shown, disabled, enabled, cleared or given a text; a module run, a text put on the clipboard, a sound played.
std::optional<ActionRulePtr> controlRules(const Context& c)
{
    // Worked out once for hiding, showing, disabling and enabling, so these four agree on which
    // control is meant. It may be null, and each rule deals with that itself.
    const KelvasterObjectPtr control = meantControl(c);
    // Stands before the show rule because "unsichtbar" (invisible) contains "sichtbar" (visible).
    // "Blende … aus" is tested at both ends, as the verb is split.
    if (c.has({u"verstecke"_qs, u"ausblend"_qs, u"hide"_qs, u"unsichtbar"_qs}) ||
        (c.has({u"blende"_qs}) && c.t.endsWith(u" aus "_qs))) {
        if (!control) return nullptr;
        return c.make(V::setVisible, [&](ActionRule& s) {
            s.targetObjectID = control->id;
            s.boolValue = false;
        });
    }
    // "Show" is a wide word, so without a control, or for a list box, the clause goes on to the
    // rules below instead of ending here as hiding does.
    if ((c.has({u"einblend"_qs, u"sichtbar"_qs, u"anzeigen"_qs, u"show "_qs, u"zeige "_qs}) ||
         (c.has({u"blende"_qs}) && c.t.endsWith(u" ein "_qs))) &&
        control && control->kind() != ObjectKind::listBox)
        return c.make(V::setVisible, [&](ActionRule& s) {
            s.targetObjectID = control->id;
            s.boolValue = true;
        });
    // Must stay before the enable rule: "deaktivier" contains "aktivier", and in the other order a
    // control to be disabled would be enabled.
    if (c.has({u"sperr"_qs, u"deaktivier"_qs, u"disable"_qs, u"grau"_qs})) {
        if (!control) return nullptr;
        return c.make(V::setEnabled, [&](ActionRule& s) {
            s.targetObjectID = control->id;
            s.boolValue = false;
        });
    }
    if (c.has({u"aktivier"_qs, u"enable"_qs, u"freischalt"_qs})) {
        if (!control) return nullptr;
        return c.make(V::setEnabled, [&](ActionRule& s) {
            s.targetObjectID = control->id;
            s.boolValue = true;
        });
    }
    // One field is emptied, the named one or else the form's text field; clearing the whole form
    // was already decided in formAndFlowRules().
    if (c.has({u"leere"_qs, u"leer "_qs, u"clear"_qs})) {
        const KelvasterObjectPtr field = firstOf(c.namedField, onlyOne(c.formTextFields));
        if (!field) return nullptr;
        return c.make(V::clearText, [&](ActionRule& s) { s.targetObjectID = field->id; });
    }
    if (c.has({u"setze"_qs, u"schreib"_qs, u"set "_qs, u"write"_qs, u"trage"_qs, u"put "_qs})) {
        // A text written into a field or label the clause names, else into the form's only label.
        const KelvasterObjectPtr target =
            firstOf(c.after({u"into", u"in", u"ins"}, textKinds), c.after({u"of", u"von"}, textKinds), c.namedField,
                    c.named({ObjectKind::label}), onlyOne(c.formLabels));
        // The target is passed along because the value is asked for with the target already known.
        const auto ref = c.spokenValue(target);
        // A text step needs a place and a value: "write into NameField" without a text or a source
        // gives no step.
        if (!target || (!c.quoted && !ref)) return nullptr;
        return c.make(V::setText, [&](ActionRule& s) {
            s.targetObjectID = target->id;
            if (c.quoted)
                s.stringValue = *c.quoted;
            else
                s.valueRef = ref;
        });
    }
    if (c.has({u"modul"_qs, u"module"_qs})) {
        KelvaModulePtr module = moduleNamed(c.project.modules, c.plain);
        // With a single module in the project its name can be left out; with several the clause
        // has to name one.
        if (!module && c.project.modules.size() == 1) module = c.project.modules.first();
        if (!module) return nullptr;
        return c.make(V::callModule, [&](ActionRule& s) { s.moduleID = module->id; });
    }
    if (c.has({u"kopier"_qs, u"clipboard"_qs, u"zwischenablage"_qs})) {
        const KelvasterObjectPtr source = c.quoted ? nullptr : firstOf(c.namedField, firstOf(c.formTextFields));
        if (!c.quoted && !source) return nullptr;
        return c.make(V::copyToClipboard, [&](ActionRule& s) {
            if (c.quoted)
                s.stringValue = *c.quoted;
            else
                s.valueRef = textOf(source);
        });
    }
    if (c.has({u"ton"_qs, u"sound"_qs, u"klang"_qs, u"piep"_qs})) {
        std::optional<QString> sound;
        // The loop does not stop at a hit, so of several sounds that fit the last one in the list
        // counts. A sound fits by its name in the clause or by a quote equal to it.
        for (const QString& name : systemSoundNames())
            if (c.names(name) || c.quoted == name) sound = name;
        // A step is made even if no sound was recognized; stringValue is then empty.
        return c.make(V::playSound, [&](ActionRule& s) { s.stringValue = sound.value_or(QString()); });
    }
    return std::nullopt;
}

} // namespace

// Asks the phases in a fixed order and returns the answer of the first that decides, which may be
// null. Null also comes back if none decides, so a caller cannot tell "understood but incomplete"
// from "not understood".
ActionRulePtr generalRules(const Context& c)
{
    // The order settles clauses that fit several phases: "tell the user to save" is a message and
    // not a saveRecord, because messages come before records. A new phase needs the same signature
    // as the others, and its place decides which clauses it takes from those behind it.
    for (const auto phase : {formAndFlowRules, messageAndSwitchRules, recordRules, textRules, placeRules,
                             screenRules, controlRules})
        if (auto decided = phase(c)) return *decided;
    return nullptr;
}

} // namespace kv::SentenceParser::clauses
