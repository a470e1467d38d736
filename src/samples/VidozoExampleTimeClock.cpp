// The example's time clock: stamping in and out with two timers and the day's stampings, filing
// the working day against its target, the balances of everybody, and the module that tallies
// those balances every night.

#include "samples/VidozoExampleBuilder.h"

#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTimer.h"
#include "samples/SampleScreenFrame.h"

namespace kv::VidozoExample {

namespace {

// Assembles two screens and a scheduled module out of action steps; no clock runs here, the code
// only lays down what each button, screen opening or nightly run will do. The stamp screen is
// built first, then extended by the day section, which also edits the stamp buttons' handlers and
// so needs them on the form already. The balances screen must exist before the module, which looks
// up its controls by name. Data passes between the parts through tables: stamps go to Stampings,
// filed days to WorkDays, and the module adds up WorkDays into Balances.
std::shared_ptr<KTextField> typedField(const QString& name, const QString& caption, ColumnType type)
{
    auto field = std::make_shared<KTextField>(name, QString(), caption);
    field->type = type;
    return field;
}

std::shared_ptr<KTimer> clockTimer(const QString& name, const QString& caption, double size)
{
    auto timer = std::make_shared<KTimer>(name, 60, KTimer::Face::elapsed, false);
    timer->caption = caption;
    timer->size = size;
    return timer;
}

// Headings and widths pair up by position, so both lists need the same length: in the stampings
// list Employee gets 80, Kind 90 and At 140.
std::shared_ptr<KListBox> list(const QString& name, const QString& table, const QStringList& headings,
                               const QList<double>& widths, double height)
{
    auto box = std::make_shared<KListBox>(name, table);
    box->columnHeadings = headings;
    box->columnWidths = widths;
    box->height = height;
    return box;
}

// Records the target's id, not the object, so a control must exist with its final id before any
// step names it. A null target or an empty table leaves that part of the rule as make() set it,
// which is how saveRecord steps carry a table alone.
ActionRulePtr step(ActionVerb verb, const KelvasterObjectPtr& target = {}, const QString& table = {})
{
    auto made = ActionRule::make(verb);
    if (target) made->targetObjectID = target->id;
    if (!table.isEmpty()) made->targetTable = table;
    return made;
}

// Fills the target with the rows of `table` whose `column` holds the source's text.
ActionRulePtr related(const KelvasterObjectPtr& target, const QString& table, const QString& column,
                      const KelvasterObject& source)
{
    // The source is read when the step runs, so it has to be filled by an earlier step. With the
    // day field as source and "Day" as column, the list receives the stampings of the date
    // standing in that field.
    auto made = valueStep(*target, source, ActionVerb::loadRelated, ValueRef::Property::text);
    made->targetTable = table;
    made->columnName = column;
    return made;
}

// Adds up `result` over the work days of the employee in the people list's selected row.
ActionRulePtr tally(const KelvasterObjectPtr& target, const KelvasterObject& people, const QString& result,
                    AddUpMode mode)
{
    // Two columns play different parts here: columnName picks the rows, by comparing Employee with
    // the selected person's Number, and resultColumn is what gets added up or counted in them.
    auto made = step(ActionVerb::addUp, target, u"WorkDays"_qs);
    made->columnName = u"Employee"_qs;
    made->resultColumn = result;
    made->option = rawText(mode);
    made->valueRef = reference(people.id, ValueRef::Property::cell, u"Number"_qs);
    return made;
}

// Hands the day section the very objects that stand on the form, so that its steps refer to the
// same picker and timers the stamp buttons use.
struct StampScreen
{
    KScreenPtr screen;
    KelvasterObjectPtr picker, atWork, onBreak;
};

StampScreen stampScreen()
{
    auto picker = std::make_shared<KPicker>(u"PickerStampEmployee"_qs, QStringList(), u"Who"_qs);
    // The picker offers employee numbers, not names. That number is what stampings and work days
    // store, and what the weekly hours lookup and the nightly tally match on.
    picker->optionsTable = u"Employees"_qs;
    picker->optionsColumn = u"Number"_qs;
    auto atWork = clockTimer(u"TimerAtWork"_qs, u"at work today"_qs, 46);
    auto onBreak = clockTimer(u"TimerOnBreak"_qs, u"on break"_qs, 22);
    // The values follow the member order of StampFields. Kind and employee have the same type, so
    // swapping them would still compile and put each text in the other's column.
    const StampFields fields{
        typedField(u"TextFieldStampingKind"_qs, u"Kind"_qs, ColumnType::text),
        typedField(u"TextFieldStampingEmployee"_qs, u"Employee"_qs, ColumnType::text),
        picker,
        typedField(u"TextFieldStampingAt"_qs, u"At"_qs, ColumnType::timestamp),
        typedField(u"TextFieldStampingDay"_qs, u"Day"_qs, ColumnType::date),
        list(u"ListBoxTodaysStampings"_qs, u"Stampings"_qs, {u"Employee"_qs, u"Kind"_qs, u"At"_qs},
             {80, 90, 140}, 220),
    };
    using V = ActionVerb;
    // Only Clock in resets the timers; Break and Back merely swap which one runs, and Clock out
    // stops both, so their readings are still there when the day is filed. Errand passes no timer
    // steps: it is stamped, and whichever timer is running carries on.
    const QList<KelvasterObjectPtr> buttons{
        stampButton(u"Clock in"_qs, u"In"_qs, u"Clock in"_qs, ButtonStyle::filled,
                    {{V::resetTimer, atWork},
                     {V::startTimer, atWork},
                     {V::stopTimer, onBreak},
                     {V::resetTimer, onBreak}},
                    fields),
        stampButton(u"Break"_qs, u"Break"_qs, u"Break"_qs, ButtonStyle::tinted,
                    {{V::stopTimer, atWork}, {V::startTimer, onBreak}}, fields),
        stampButton(u"Back"_qs, u"Back"_qs, u"Back"_qs, ButtonStyle::tinted,
                    {{V::startTimer, atWork}, {V::stopTimer, onBreak}}, fields),
        stampButton(u"Errand"_qs, u"Errand"_qs, u"Errand"_qs, ButtonStyle::tinted, {}, fields),
        stampButton(u"Clock out"_qs, u"Out"_qs, u"Clock out"_qs, ButtonStyle::plain,
                    {{V::stopTimer, atWork}, {V::stopTimer, onBreak}}, fields),
    };
    QList<KelvasterObjectPtr> controls{
        label(u"LabelStampHeading"_qs, u"The clock"_qs, KLabel::Style::heading),
        picker,
        atWork,
        onBreak,
        label(u"LabelStampHint"_qs,
              u"The clock runs while you are at work and stops on a break. An errand is working time, so it "
              u"keeps "
              u"running."_qs,
              KLabel::Style::quiet),
    };
    controls += buttons;
    // These fields are more than display: a stamp is saved from the form, so each value the
    // buttons fill in needs its field here.
    controls += {fields.employee,
                 fields.kind,
                 fields.at,
                 fields.day,
                 label(u"LabelTodaysStampings"_qs, u"Today"_qs, KLabel::Style::heading),
                 fields.dayList};
    auto screen = SampleScreenFrame::screen(u"Stamp"_qs, u"Clock"_qs, false, controls);
    // The day field is filled before the list is loaded by it; the other way round, the list would
    // be matched against a field that holds no date yet.
    screen->setHandler(EventHandler::make(
        ActionTrigger::opening, {step(V::putTheTimeIn, fields.day),
                                 related(fields.dayList, u"Stampings"_qs, u"Day"_qs, *fields.day)}));
    return {screen, picker, atWork, onBreak};
}

// The lower part of the stamp screen, where the day is filed with its target and balance.
void addWorkDaySection(const StampScreen& stamp)
{
    // The formulas below refer to {Worked} and {Target}, which match the captions given here, so a
    // renamed caption needs its formula changed too.
    auto employee = typedField(u"TextFieldWorkDayEmployee"_qs, u"Employee"_qs, ColumnType::text);
    auto date = typedField(u"TextFieldWorkDayDate"_qs, u"Date"_qs, ColumnType::date);
    auto worked = typedField(u"TextFieldWorkDayWorked"_qs, u"Worked"_qs, ColumnType::decimal);
    auto pause = typedField(u"TextFieldWorkDayBreak"_qs, u"Break"_qs, ColumnType::decimal);
    auto target = typedField(u"TextFieldWorkDayTarget"_qs, u"Target"_qs, ColumnType::decimal);
    auto balance = label(u"LabelWorkDayBalance"_qs, u"—"_qs, KLabel::Style::big, ColumnType::decimal);
    auto file = std::make_shared<KButton>(u"ButtonFileTheDay"_qs, u"File the day"_qs, ButtonStyle::filled);

    // Finds the Employees row whose Number is the picked one and puts its Weekly Hours into the
    // target field, which therefore holds a whole week's hours until the next calculation divides
    // them.
    auto weekly = valueStep(*target, *stamp.picker, ActionVerb::lookupValue, ValueRef::Property::text);
    weekly->targetTable = u"Employees"_qs;
    weekly->columnName = u"Number"_qs;
    weekly->resultColumn = u"Weekly Hours"_qs;
    auto filed = step(ActionVerb::showAlert);
    filed->stringValue = u"Filed."_qs;
    // Order matters: the lookup, the division by 5, the balance, then the save. With 40 weekly
    // hours the target becomes 8, and 7.5 worked gives a balance of -0.5. The lookup also makes a
    // second tap work, since it puts 40 back first; dividing the 8 left over from before would
    // give 1.6.
    file->setHandler(EventHandler::make(
        ActionTrigger::tapped,
        {valueStep(*employee, *stamp.picker, ActionVerb::setText, ValueRef::Property::text),
         step(ActionVerb::putTheTimeIn, date),
         valueStep(*worked, *stamp.atWork, ActionVerb::setText, ValueRef::Property::text),
         valueStep(*pause, *stamp.onBreak, ActionVerb::setText, ValueRef::Property::text), weekly,
         calculation(target->id, u"round({Target} / 5, 2)"_qs),
         calculation(balance->id, u"round({Worked} - {Target}, 2)"_qs),
         step(ActionVerb::saveRecord, {}, u"WorkDays"_qs), filed}));

    // A reference, so that what is appended below lands on the screen's own form and not in a
    // copy.
    auto& fields = stamp.screen->scrollForm->fields;
    // A stamp is saved from the same form, and a record takes each column from the last field that
    // names it: the day's employee field, further down, names "Employee" too. Each stamp therefore
    // puts the picked employee into it as well, right after its own; without this every stamp was
    // saved with the employee the day was last filed for, or none.
    for (const auto& field : fields) {
        // Stamp buttons are recognised by the name prefix that stampButton gives them. If the
        // prefix changes in one place only, the loop passes them over without any error.
        if (field->kind() != ObjectKind::button || !field->name.startsWith(u"ButtonStamp"_qs)) continue;
        const auto handler = field->handler(ActionTrigger::tapped);
        // Inserting at index 2 is valid only when at least two steps are there.
        if (!handler || handler->steps.size() < 2) continue;
        // Index 2 comes after the kind and employee steps and ahead of the save, which stampButton
        // puts at index 4. A step inserted behind the save would come too late for the record.
        handler->steps.insert(
            2, valueStep(*employee, *stamp.picker, ActionVerb::setText, ValueRef::Property::text));
    }
    // Appended only after the loop, because growing the list while it is walked would invalidate
    // the loop's iterators.
    fields +=
        {label(u"LabelDayHeading"_qs, u"The day"_qs, KLabel::Style::heading),
         employee,
         date,
         worked,
         pause,
         target,
         balance,
         label(u"LabelWorkDayBalanceCaption"_qs, u"over or under the day's target"_qs, KLabel::Style::quiet),
         file};
}

KScreenPtr balancesScreen()
{
    auto search = std::make_shared<KTextField>(u"TextFieldSearchBalance"_qs, u"Search by name"_qs);
    search->isSearch = true;
    auto balances = list(u"ListBoxBalances"_qs, u"Balances"_qs,
                         {u"Employee"_qs, u"Name"_qs, u"Hours"_qs, u"Balance"_qs}, {80, 130, 70, 70}, 300);
    // The search text is matched against the Name column of Balances, and the filter runs again on
    // each change of the text.
    auto filter = valueStep(*balances, *search, ActionVerb::filterList, ValueRef::Property::text);
    filter->targetTable = u"Balances"_qs;
    filter->columnName = u"Name"_qs;
    search->setHandler(EventHandler::make(ActionTrigger::textChanged, {filter}));
    // The people list and the six TextFieldBalance fields are the module's working space: it walks
    // the list, writes each person's figures into the fields and saves from them. Their names are
    // looked up in addNightlyTally and must stay in step with it.
    return SampleScreenFrame::screen(
        u"Balances"_qs, u"Balances"_qs, false,
        {label(u"LabelBalancesHeading"_qs, u"Where everybody stands"_qs, KLabel::Style::heading),
         label(u"LabelBalancesNote"_qs,
               u"Worked out every night by a module that runs on its own — and caught up on the next start "
               u"if the "
               u"app was not open."_qs,
               KLabel::Style::quiet),
         search, balances, label(u"LabelBalancePeople"_qs, u"Everybody"_qs, KLabel::Style::heading),
         list(u"ListBoxBalancePeople"_qs, u"Employees"_qs, {u"Number"_qs, u"Name"_qs, u"Role"_qs},
              {80, 140, 120}, 160),
         typedField(u"TextFieldBalanceEmployee"_qs, u"Employee"_qs, ColumnType::text),
         typedField(u"TextFieldBalanceName"_qs, u"Name"_qs, ColumnType::text),
         typedField(u"TextFieldBalanceHours"_qs, u"Hours"_qs, ColumnType::decimal),
         typedField(u"TextFieldBalanceBalance"_qs, u"Balance"_qs, ColumnType::decimal),
         typedField(u"TextFieldBalanceDays"_qs, u"Days"_qs, ColumnType::integer),
         typedField(u"TextFieldBalanceUpdated"_qs, u"Updated"_qs, ColumnType::timestamp)});
}

// The module that goes through everybody every night at 03:00 and files their balance, and its
// variable; both are added to the project.
void addNightlyTally(KelvasterProject& project, const KScreen& balances)
{
    auto module = KelvaModule::make(u"TallyTheBalances"_qs);
    // Set before the variable is made, since the variable's scope is tied to this id.
    module->id = QUuid::createUuid();
    module->summary = u"Adds up everybody's hours and balance, and files them."_qs;
    module->icon = u"sum"_qs;
    module->parameters.clear();
    module->homeScreenID = balances.id;
    module->schedule = ModuleSchedule::daily(3, 0);

    ProjectVariable counted;
    counted.id = QUuid::createUuid();
    counted.name = u"PeopleCounted"_qs;
    counted.type = ColumnType::integer;
    counted.scope = ProjectVariable::Scope::module(module->id);
    counted.startValue = u"0"_qs;
    counted.scale = 2;
    counted.isRemembered = false;
    project.variables.append(counted);

    // The list is dereferenced below without a check, so the balances screen must hold a control
    // of exactly this name.
    const auto people = balances.object(u"ListBoxBalancePeople"_qs);
    // Builds the control name from the column, so "Hours" finds TextFieldBalanceHours.
    const auto field = [&](const QString& column) {
        return balances.object(u"TextFieldBalance"_qs + column);
    };
    auto number = step(ActionVerb::setText, field(u"Employee"_qs));
    // The reference names the list and a column but no fixed row, so the same step serves each
    // person the loop comes to.
    number->valueRef = reference(people->id, ValueRef::Property::cell, u"Number"_qs);
    auto name = step(ActionVerb::setText, field(u"Name"_qs));
    name->valueRef = reference(people->id, ValueRef::Property::cell, u"Name"_qs);
    auto one = step(ActionVerb::setVariable);
    // Has to match the name given to the variable above.
    one->columnName = u"PeopleCounted"_qs;
    one->stringValue = u"1"_qs;
    auto everybody = step(ActionVerb::forEachRow, people);
    // The same fields are reused for each person, so all of them are refilled before the save. Two
    // work days with 8 and 7.5 hours worked and balances of 0 and -0.5 give Hours 15.5, Balance
    // -0.5 and Days 2.
    everybody->thenSteps = {number,
                            name,
                            tally(field(u"Hours"_qs), *people, u"Worked"_qs, AddUpMode::total),
                            tally(field(u"Balance"_qs), *people, u"Balance"_qs, AddUpMode::total),
                            tally(field(u"Days"_qs), *people, u"Date"_qs, AddUpMode::howMany),
                            step(ActionVerb::putTheTimeIn, field(u"Updated"_qs)),
                            step(ActionVerb::saveRecord, {}, u"Balances"_qs),
                            one};
    // The people are loaded first because the loop goes over the list's rows, and the balances
    // last so that the list shows what the loop has just saved.
    module->steps = {step(ActionVerb::loadRecords, people, u"Employees"_qs), everybody,
                     step(ActionVerb::loadRecords, balances.object(u"ListBoxBalances"_qs), u"Balances"_qs)};
    project.modules.append(module);
}

} // namespace

std::shared_ptr<KButton> stampButton(const QString& caption, const QString& suffix, const QString& kindText,
                                     ButtonStyle style, const QList<TimerAction>& timers,
                                     const StampFields& fields)
{
    auto button = std::make_shared<KButton>(u"ButtonStamp"_qs + suffix, caption, style);
    auto kind = step(ActionVerb::setText, fields.kind);
    kind->stringValue = kindText;
    // All four fields are filled before the save, which takes its values from them. The day
    // section relies on kind and employee being the first two steps and on the save coming later.
    QList<ActionRulePtr> steps{
        kind,
        valueStep(*fields.employee, *fields.picker, ActionVerb::setText, ValueRef::Property::text),
        step(ActionVerb::putTheTimeIn, fields.at),
        step(ActionVerb::putTheTimeIn, fields.day),
        step(ActionVerb::saveRecord, {}, u"Stampings"_qs),
        step(ActionVerb::playHaptic)};
    for (const auto& [verb, timer] : timers)
        steps.append(step(verb, timer));
    // Reloaded after the save so that the new stamp appears. The day was set afresh above, so a
    // stamp made after midnight switches the list to the new date.
    steps.append(related(fields.dayList, u"Stampings"_qs, u"Day"_qs, *fields.day));
    button->setHandler(EventHandler::make(ActionTrigger::tapped, steps));
    return button;
}

// The module and its variable are added to the project here, whereas the two screens are only
// returned, for the caller to place.
QList<KScreenPtr> timeClock(KelvasterProject& project)
{
    const auto stamp = stampScreen();
    addWorkDaySection(stamp);
    auto balances = balancesScreen();
    addNightlyTally(project, *balances);
    return {stamp.screen, balances};
}

} // namespace kv::VidozoExample
