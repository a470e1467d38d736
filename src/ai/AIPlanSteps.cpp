/*
 * Turns one plan step into one action rule, or into nothing. Work enters at steps(), which finds
 * the verb, checks its capability, makes the rule, lets fill() copy in what that verb reads, and
 * sets the condition last. Names become ids through the two tables passed in, so a screen or
 * control has to be in its table before a step pointing at it is converted. When fill() answers
 * false, the half-filled rule is thrown away. Notes are appended as the lookups run, so moving a
 * lookup also moves its sentence in the list.
 */
#include "ai/AIPlanBuilder.h"

#include "core/values/TextRules.h"

namespace kv::AIPlanBuilder {

namespace {

using Step = AIDesigner::Plan::Step;

// The verbs a plan step may name, found by their raw name lower-cased. Every other verb (timers,
// module calls, branches, ...) is left out of a plan.
const QHash<QString, ActionVerb>& planVerbs()
{
    // Filled once, on first use. A verb added to this list also needs a place in onTargetOnly() or
    // a case in fill(); otherwise it is recognised, then dropped without a note by the default
    // case.
    static const QHash<QString, ActionVerb> verbs = [] {
        using enum ActionVerb;
        QHash<QString, ActionVerb> byWord;
        for (const ActionVerb verb : {openScreen,
                                      goBack,
                                      presentModal,
                                      dismissModal,
                                      goToTab,
                                      openArea,
                                      leaveArea,
                                      saveRecord,
                                      updateRecord,
                                      deleteRecord,
                                      deleteSelectedRow,
                                      addRow,
                                      loadRecords,
                                      loadRelated,
                                      filterList,
                                      fillFormFromRow,
                                      sortList,
                                      clearForm,
                                      setVariable,
                                      calculate,
                                      addUp,
                                      makeDocument,
                                      showAlert,
                                      setText,
                                      clearText,
                                      setEnabled,
                                      setVisible,
                                      setValue,
                                      toggleValue,
                                      copyToClipboard,
                                      openURL,
                                      share,
                                      fetchURL,
                                      playHaptic,
                                      translate,
                                      summarize,
                                      rewrite,
                                      ask,
                                      sentiment,
                                      detectLanguage,
                                      speak,
                                      lookUpPlace,
                                      useLocation,
                                      openDirections,
                                      scheduleReminder,
                                      cancelReminders,
                                      pickPhoto,
                                      pickContact,
                                      addToCalendar,
                                      loadCalendar,
                                      removePins,
                                      zoomMap,
                                      followMe})
            byWord.insert(rawText(verb).toLower(), verb);
        return byWord;
    }();
    return verbs;
}

// What one conversion works with.
struct Conversion
{
    // These are references to the caller's objects, so a Conversion must not outlive the call it
    // was made for.
    const Step& step;
    const ObjectsByName& objects;
    const ScreensByName& screens;
    QStringList& notes;

    QString text() const { return step.text.value_or(QString()); }

    KelvasterObjectPtr object(const std::optional<QString>& name) const
    {
        return objectNamed(name, objects, notes);
    }
    // The list when the plan names one, else the target; looked up once.
    KelvasterObjectPtr listElseTarget() const { return object(step.list ? step.list : step.target); }
    // The map steps look at the target first, the other way round from the list steps. Only one
    // name is looked up, so a wrong target is not rescued by a good list.
    KelvasterObjectPtr targetElseList() const { return object(step.target ? step.target : step.list); }
    KScreenPtr screen() const { return screenNamed(step.screen, screens, notes); }

    // The plan's text names the control whose text is used, or is the text itself.
    void textOrControl(ActionRule& rule) const
    {
        if (const auto control = object(step.text))
            rule.valueRef = textOf(*control);
        else
            rule.stringValue = text();
    }
};

template <class E> QString wordOr(const std::optional<E>& value, E fallback)
{
    // The rule stores the option as its raw word, so the fallback is written out as a word as well
    // and is never left blank.
    return rawText(value.value_or(fallback));
}

// The rows whose verb works on a control named by the plan's target and nothing more.
bool onTargetOnly(ActionVerb verb)
{
    using enum ActionVerb;
    switch (verb) {
    case clearText:
    case toggleValue:
    case makeDocument:
    case pickPhoto:
    case addToCalendar:
    case loadCalendar:
        return true;
    default:
        return false;
    }
}

// Fills the step of a row; false when the row gives nothing.
bool fill(ActionRule& rule, const Conversion& in)
{
    using enum ActionVerb;
    const Step& step = in.step;
    const ActionVerb verb = rule.verb;

    // Has to come before the switch: these verbs have no case there and would end at its default,
    // which drops the step.
    if (onTargetOnly(verb)) {
        const auto target = in.object(step.target);
        if (!target) return false;
        rule.targetObjectID = target->id;
        return true;
    }

    switch (verb) {
    case goBack:
    case dismissModal:
    case openArea: // the build finds the area
    case leaveArea:
    case clearForm:
    case playHaptic:
    case cancelReminders:
        return true;

    case openScreen:
    case presentModal:
    case goToTab:
    case pickContact: {
        // Screens are looked up in their own table, yet their id goes into the same rule field
        // that holds a control's id for other verbs. An unknown screen drops the step, with the
        // note written by the lookup.
        const auto screen = in.screen();
        if (!screen) return false;
        rule.targetObjectID = screen->id;
        return true;
    }

    case saveRecord:
    case updateRecord:
        // Without a table there is nothing to save to, and the step is dropped with no note.
        if (!step.table) return false;
        rule.targetTable = step.table;
        return true;

    case deleteRecord:
    case loadRecords:
    case deleteSelectedRow:
    case addRow:
    case loadRelated:
    case filterList:
    case fillFormFromRow:
    case sortList: {
        // The list is what the step works on and the one thing it cannot do without; what follows
        // only adds to the rule.
        const auto list = in.listElseTarget();
        if (!list) return false;
        rule.targetObjectID = list->id;
        if (verb == deleteRecord || verb == loadRecords) rule.targetTable = step.table;
        // When the plan names no table, the list's own is used. The prefix picks this namespace's
        // function, which answers for list boxes, calendars, photo grids and charts alone; for
        // another control the table stays unset.
        if (verb == loadRelated) rule.targetTable = step.table ? step.table : AIPlanBuilder::boundTable(*list);
        if (verb == filterList) {
            // Here the target is the search field, not the list. With the list "Customers", the
            // target "Search" and the column "Name", the rule targets Customers, takes Search as
            // its source and the value to filter by, and filters on Name. The id is looked up
            // without a note, since the step is kept even when no such field exists.
            rule.sourceObjectID = objectID(step.target, in.objects);
            rule.targetTable = step.table ? step.table : AIPlanBuilder::boundTable(*list);
            // The list is filtered by what the search field holds, in the column the plan names
            // (else the table's first), as the step reads its value wherever it plays.
            if (const auto field = step.target ? in.objects.value(*step.target) : nullptr)
                rule.valueRef = textOf(*field);
            rule.columnName = step.column;
        }
        // The screen is an extra: when it is not found the step is still kept, without a source.
        if (verb == fillFormFromRow)
            if (const auto screen = in.screen()) rule.sourceObjectID = screen->id;
        if (verb == sortList) rule.columnName = step.column;
        return true;
    }

    case setVariable: {
        // The variable's name is taken from the column, and from the target only when the column
        // is absent. Trimming comes before the test, so a name made of blanks counts as no name
        // and drops the step.
        const QString name = trimSpacesAndTabs(step.column.value_or(step.target.value_or(QString())));
        if (name.isEmpty()) return false;
        rule.columnName = name;
        rule.stringValue = in.text();
        return true;
    }

    case showAlert:
    case copyToClipboard:
    case openURL:
    case share:
        rule.stringValue = in.text();
        return true;

    case calculate:
    case setText:
    case fetchURL:
    case setEnabled:
    case setVisible:
    case setValue:
    case addUp: {
        // These verbs write to a control, so an unknown target drops the step before anything else
        // is read.
        const auto target = in.object(step.target);
        if (!target) return false;
        rule.targetObjectID = target->id;
        if (verb == calculate || verb == setText || verb == fetchURL) rule.stringValue = in.text();
        // An absent `on` means true: a plan that only says setVisible shows the control, and
        // hiding it takes an explicit false.
        if (verb == setEnabled || verb == setVisible || verb == setValue)
            rule.boolValue = step.on.value_or(true);
        if (verb == addUp) {
            rule.targetTable = step.table;
            rule.resultColumn = step.column;
            // The text is the mode word for this verb and so is not stored as the rule's string.
            // An absent or unknown word adds up to a total.
            rule.option = wordOr(addUpMode(step), AddUpMode::total);
        }
        return true;
    }

    case translate:
    case summarize:
    case rewrite:
    case ask:
    case sentiment:
    case detectLanguage: {
        // The target is where the result goes; the input is read separately from the plan's text.
        const auto target = in.object(step.target);
        if (!target) return false;
        rule.targetObjectID = target->id;
        in.textOrControl(rule);
        // The column is read as a language here, not as a table column: "German" is stored as
        // "de". Without a column the option keeps the value the rule was made with.
        if (step.column) rule.option = languageCode(*step.column);
        if (verb == ask) rule.targetTable = step.table;
        return true;
    }

    case speak:
        in.textOrControl(rule);
        rule.option = step.column;
        return true;

    case lookUpPlace:
    case useLocation: {
        const auto target = in.object(step.target);
        if (!target) return false;
        rule.targetObjectID = target->id;
        if (verb == lookUpPlace) in.textOrControl(rule);
        // An absent or unknown word for the part means coordinates.
        rule.option = wordOr(locationPart(step), LocationPart::coordinates);
        return true;
    }

    case openDirections: {
        auto found = in.object(step.list);
        if (!found) found = in.object(step.target);
        if (!found) return false;
        rule.targetObjectID = found->id;
        // An absent or unknown way of travelling means driving.
        rule.option = wordOr(travelMode(step), TravelMode::driving);
        return true;
    }

    case scheduleReminder:
        in.textOrControl(rule);
        if (const auto target = in.object(step.target)) rule.targetObjectID = target->id;
        return true;

    case removePins:
    case zoomMap:
    case followMe: {
        const auto map = in.targetElseList();
        // The kind is checked as well as the name, because these verbs make sense on a map alone.
        // A control of another kind drops the step without a note.
        if (!map || map->kind() != ObjectKind::map) return false;
        rule.targetObjectID = map->id;
        // Lowered once for both comparisons below. Removing pins looks for "select" anywhere in
        // the word, so "Selected pin" gives "The selected pin" and anything else gives "All pins".
        // Following is switched off by exactly "off"; every other word, or none, switches it on.
        const QString column = step.column.value_or(QString()).toLower();
        if (verb == removePins)
            rule.option = column.contains(u"select") ? u"The selected pin"_qs : u"All pins"_qs;
        else if (verb == zoomMap)
            rule.option = wordOr(zoomLevel(step), MapZoomLevel::city);
        else
            rule.option = column == u"off" ? u"Off"_qs : u"On"_qs;
        return true;
    }

    default:
        // Reached only by a verb that is in the plan's word list but has no case above.
        return false;
    }
}

} // namespace

ActionRulePtr steps(const Step& step, const ObjectsByName& objects, const ScreensByName& screens,
                    const CapabilityKinds& declared, QStringList& notes)
{
    const QString word = step.verb.toLower();
    // An empty verb is dropped before the search, so it does not produce a note about a verb with
    // no name.
    if (word.isEmpty()) return nullptr;
    const auto found = planVerbs().constFind(word);
    if (found == planVerbs().cend()) {
        // Quotes the verb as the plan spelled it, not the lowered word.
        notes.append(u"Left out a step: there is no verb called %1."_qs.arg(step.verb));
        return nullptr;
    }
    const ActionVerb verb = *found;
    // Checked before any lookup, so a step left out for its capability leaves no other note.
    if (const auto needed = neededCapability(verb); needed && !declared.contains(*needed)) {
        notes.append(
            u"Left out %1: the plan did not declare the %2 capability, and iOS refuses the access without it."_qs
                .arg(rawText(verb), title(*needed)));
        return nullptr;
    }
    auto rule = ActionRule::make(verb);
    // The condition is looked up only after this succeeds, so a dropped step adds no note about
    // its `onlyIf`. The temporary Conversion lives until fill() returns, which is as long as its
    // references are used.
    if (!fill(*rule, Conversion{step, objects, screens, notes})) return nullptr;
    // The model is told that a step naming a field in `onlyIf` runs only when that field has
    // something in it; a name the plan never made leaves the step unconditional, with the note.
    if (step.onlyIf)
        if (const auto subject = objectNamed(step.onlyIf, objects, notes))
            rule->condition =
                std::make_shared<ActionCondition>(subject->id, ActionCondition::Test::isNotEmpty, QString());
    return rule;
}

} // namespace kv::AIPlanBuilder
