/*
 * Turns a decoded plan into a project in one pass and returns it with notes, sentences about what
 * was dropped or added on the way. Tables and capabilities come first, then the screens with their
 * controls, then what refers to screens by name: start screen, tab bar, areas, hub and variables.
 * Steps are queued while the screens are made and converted at the very end, because they may name
 * objects from a later screen. The lookups, the queue and the notes live in one Build object that
 * its methods fill in turn, so their order matters.
 */
#include "ai/AIPlanBuilder.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTextField.h"
#include "core/values/TextRules.h"

namespace kv::AIPlanBuilder {

namespace {

using Plan = AIDesigner::Plan;

// Steps of the plan waiting for the objects they name: they are converted once every screen,
// area and variable exists.
struct PendingSteps
{
    // The same shared object that sits on the screen, so a handler set on it later shows up in the
    // project.
    KelvasterObjectPtr owner;
    // Chosen when the steps are queued, while the kind of control is at hand; attachSteps uses it
    // unchanged.
    ActionTrigger trigger;
    QList<Plan::Step> steps;
};

// "com.example." and the name lower-cased with only its letters and digits: Job Book 2 gives
// com.example.jobbook2.
QString bundleIdentifier(const QString& name)
{
    // Goes by whole code points rather than QChar units, so a letter stored as a surrogate pair is
    // tested and kept as one.
    QString kept;
    for (const char32_t c : name.toLower().toUcs4())
        if (QChar::isLetterOrNumber(c)) kept += QString::fromUcs4(&c, 1);
    return u"com.example."_qs + kept;
}

// Screen1 gives 1, Orders gives Orders: what the names of a screen's bars and form end with.
QString nameSuffix(const QString& screenName)
{
    // The match is case-sensitive and drops just the first six characters: ScreenOrders gives
    // Orders, while screen1 stays screen1.
    return screenName.startsWith(u"Screen") ? screenName.mid(6) : screenName;
}

// The event a plan's steps for a control are hung on: the one a person makes the control give
// (a tap, a picked row, a changed value, typing); a search field filters as it is typed into, any
// other field once it is left. None for a control that gives no event.
std::optional<ActionTrigger> planTrigger(const KelvasterObject& control)
{
    using T = ActionTrigger;
    const QList<T> offered = KelvasterObject::offeredTriggers(control.kind());
    // Text entries are settled before the offered triggers are looked at. The cast is unchecked,
    // so isTextEntry must hold only for kinds whose objects are KTextField.
    if (isTextEntry(control.kind()))
        return static_cast<const KTextField&>(control).isSearch ? T::textChanged : T::editingEnded;
    // The order is a ranking and the first trigger offered wins: a control offering both
    // rowSelected and valueChanged gets its steps on rowSelected. Moving an entry changes which
    // event existing plans land on.
    for (const T trigger : {T::tapped, T::rowSelected, T::valueChanged, T::dateSelected, T::photoTaken,
                            T::documentOpened, T::mapTapped, T::strokeEnded})
        if (offered.contains(trigger)) return trigger;
    // makeScreen answers this with a note and queues nothing for the control.
    return std::nullopt;
}

// Converts the plan's tables one for one, in their order. makeAreas looks badge tables up in the
// schema this fills, so it has to run before the areas are made.
QList<DatabaseTable> tables(const QList<Plan::Table>& planTables)
{
    QList<DatabaseTable> made;
    for (const auto& planTable : planTables) {
        DatabaseTable table;
        table.name = planTable.name;
        for (const auto& planColumn : planTable.columns) {
            DatabaseColumn column;
            column.name = planColumn.name;
            // A type word that is not recognised makes a text column, without a note, so the
            // column and its place in the rows are kept.
            column.type = columnTypeFromWord(planColumn.type).value_or(ColumnType::text);
            column.scale = 2;
            table.columns.append(column);
        }
        // Taken over as they are: a row may have fewer or more cells than there are columns, and
        // nothing here pads or cuts it.
        table.sampleRows = planTable.rows;
        made.append(table);
    }
    return made;
}

// Sorts the plan's words into known kinds and unknown ones. The set serves twice: build turns it
// into the project's capabilities, and attachSteps hands it to the step conversion. A known word
// given twice counts once.
CapabilityKinds declareCapabilities(const QStringList& words, QStringList& notes)
{
    CapabilityKinds kinds;
    QStringList unknown;
    for (const QString& word : words) {
        if (const auto kind = enumFromRaw<AppCapability::Kind>(word))
            kinds.insert(*kind);
        else
            unknown.append(word);
    }
    // The full vocabulary goes into each note, so its reader sees which words would have worked.
    QStringList all;
    for (const auto kind : allCases<AppCapability::Kind>())
        all.append(rawText(kind));
    // Both texts go into one arg call, which fills the places in a single pass; with chained
    // calls, a word that itself contained %2 would be filled in as well.
    for (const QString& word : unknown)
        notes.append(u"Ignored the capability \"%1\": there are only %2."_qs.arg(word, all.join(u", "_qs)));
    return kinds;
}

// The working state of one build call. The methods are steps of a sequence, not independent
// operations: makeScreen fills the lookups that the later ones read, and attachSteps comes last.
struct Build
{
    // A reference, not a copy, so the plan must outlive this object; build keeps both within one
    // call.
    const Plan& plan;
    KelvasterProjectPtr project;
    QStringList notes;
    // Fields and bar buttons of all screens share this one lookup, so a step on one screen can
    // name a control on another. Bars, forms, the tab bar and the hub are not entered.
    ObjectsByName objects;
    // Keyed by the plan's screen name. Tabs, areas and variables find their screen here and then
    // store its id, not its name.
    ScreensByName screens;
    CapabilityKinds declared;
    // Filled screen by screen, fields before bar buttons, and emptied by nobody: attachSteps just
    // walks through it.
    QList<PendingSteps> pending;

    // Makes one screen with its form and navigation bar, enters its controls in the lookup and
    // queues their steps. Nothing is resolved by name here, since the screens after this one do
    // not exist yet.
    void makeScreen(const Plan::Screen& planScreen)
    {
        QList<KelvasterObjectPtr> fields;
        for (const auto& field : planScreen.fields) {
            const auto made = control(field, notes);
            // A field that gives no control is passed over together with its steps; the rest of
            // the screen is still built.
            if (!made) continue;
            // Entered under the name the finished control carries, not the one in the plan field.
            objects.insert(made->name, made);
            fields.append(made);
            // Absent and empty step lists come to the same thing here: nothing is queued and no
            // note is written.
            if (field.steps && !field.steps->isEmpty()) {
                if (const auto trigger = planTrigger(*made))
                    pending.append({made, *trigger, *field.steps});
                else
                    notes.append(
                        u"Left out the steps of %1: nothing a person does to it starts them."_qs.arg(made->name));
            }
        }

        QList<std::shared_ptr<KBarButton>> left;
        QList<std::shared_ptr<KBarButton>> right;
        // A bar button needs no planTrigger, as its steps are hung on the tap. Its side is
        // compared without regard to case: "Left" goes left, while any other word, such as
        // "leading", ends up on the right.
        for (const auto& planButton : planScreen.barButtons) {
            auto button = std::make_shared<KBarButton>(planButton.name, planButton.caption);
            button->icon = planButton.icon;
            button->style = BarButtonStyle::plain;
            objects.insert(planButton.name, button);
            if (planButton.steps && !planButton.steps->isEmpty())
                pending.append({button, ActionTrigger::tapped, *planButton.steps});
            (planButton.side.toLower() == u"left" ? left : right).append(button);
        }

        // Screen1 gets NavigationBar1 and ScrollForm1; a screen named Orders gets
        // NavigationBarOrders and ScrollFormOrders.
        const QString suffix = nameSuffix(planScreen.name);
        auto bar = std::make_shared<KNavigationBar>(u"NavigationBar"_qs + suffix, planScreen.title);
        bar->tintColor = u"007AFF"_qs;
        bar->leftButtons = left;
        bar->rightButtons = right;
        bar->showsBackButton = true;
        auto form = std::make_shared<KScrollForm>(u"ScrollForm"_qs + suffix);
        form->spacing = 14;
        form->fields = fields;
        auto screen = std::make_shared<KScreen>(planScreen.name, planScreen.title, bar, form);
        screen->showNavigationBar = true;
        // Off until makeTabBar gives the screen a bar and switches it on.
        screen->showTabBar = false;
        screen->folder.clear();
        screens.insert(planScreen.name, screen);
        project->screens.append(screen);
    }

    // The first screen flagged as start wins, even if several are; with no flag it is the first
    // screen of the plan. Both calls to first() need a non-empty list, which build ensures by
    // returning early for a plan without screens.
    void chooseStartScreen()
    {
        const auto start = std::ranges::find_if(plan.screens, [](const Plan::Screen& s) { return s.start; });
        const Plan::Screen& chosen = start != plan.screens.end() ? *start : plan.screens.first();
        project->startScreenID = screens.value(chosen.name, project->screens.first())->id;
    }

    // Makes a tab bar when two or more screens ask for a tab. One such screen gets a note instead,
    // and none at all gets neither bar nor note.
    void makeTabBar()
    {
        QList<Plan::Screen> tabScreens;
        // An empty tab text counts as not asking for a tab, just like a missing one.
        for (const auto& planScreen : plan.screens)
            if (planScreen.tab && !planScreen.tab->isEmpty()) tabScreens.append(planScreen);
        if (tabScreens.size() == 1)
            notes.append(
                u"Only one screen asked for a tab, so no tab bar was made \u2014 a bar with one tab is furniture."_qs);
        if (tabScreens.size() < 2) return;

        QList<std::shared_ptr<KTabItem>> items;
        for (const auto& planScreen : tabScreens)
            if (auto item = tabItem(planScreen, screens)) items.append(item);
        // One bar object on every tab screen, so a change to it shows on all of them.
        auto tabBar = std::make_shared<KTabBar>(u"TabBar1"_qs, 0, items);
        for (const auto& planScreen : tabScreens)
            if (const auto screen = screens.value(planScreen.name)) {
                screen->tabBar = tabBar;
                screen->showTabBar = true;
            }
    }

    // Turns each planned area into a project area, keeping the tabs whose screen exists. With tabs
    // for Orders and Nope and no screen Nope, the area keeps one tab and one note is written; if
    // Nope were its sole tab, a second note follows and the area is left out.
    void makeAreas()
    {
        for (const auto& planArea : plan.areas) {
            QList<AreaTab> tabs;
            for (const auto& planTab : planArea.tabs) {
                const auto screen = screens.value(planTab.screen);
                if (!screen) {
                    notes.append(
                        u"The %1 area asked for a tab showing \"%2\", which is not one of its screens."_qs
                            .arg(planArea.name, planTab.screen));
                    continue;
                }
                tabs.append(AreaTab{QUuid::createUuid(), planTab.caption, planTab.icon, screen->id});
            }
            if (tabs.isEmpty()) {
                notes.append(
                    u"Left out the %1 area: none of its tabs named a screen that exists, so there was "
                    u"nowhere to go."_qs.arg(planArea.name));
                continue;
            }
            // Collected afresh for each area, so nextTint also sees the tint given to the area
            // just before.
            QStringList tints;
            for (const auto& area : project->areas)
                tints.append(area->tint);
            // A badge table the schema does not have becomes an empty name, without a note; the
            // area itself is kept.
            const QString badge =
                project->schema.table(planArea.badgeTable) ? planArea.badgeTable : QString();
            project->areas.append(std::make_shared<AppArea>(QUuid::createUuid(), planArea.name,
                                                            planArea.subtitle, planArea.symbol,
                                                            AppArea::nextTint(tints), tabs, badge));
        }
    }

    // Areas nothing leads to are of no use: without an areas control of its own the start screen
    // gets a hub at its top.
    void addHub()
    {
        // Needs makeAreas to have run, and the start screen to be chosen, since the hub is placed
        // on it. An areas control on any screen that areaGrids reports is enough to go without the
        // hub.
        if (project->areas.isEmpty() || !project->areaGrids().isEmpty()) return;
        const auto start = project->screen(project->startScreenID);
        auto hub = std::make_shared<KAreaGrid>(u"AreasHub"_qs, QList<QUuid>(), KAreaGrid::Style::cards);
        hub->columns = 2;
        hub->showsSubtitle = true;
        start->scrollForm->insert(hub, 0);
        notes.append(
            u"Added a hub to %1: the plan described areas but no Areas control, and areas nothing can "
            u"reach are dead weight."_qs.arg(start->name));
    }

    // Adds the plan's variables to the project. Their screens must exist by now, because a screen
    // scope is stored as the screen's id.
    void makeVariables()
    {
        for (const auto& planVariable : plan.variables) {
            // A name of nothing but spaces and tabs is skipped without a note.
            if (trimSpacesAndTabs(planVariable.name).isEmpty()) continue;
            ProjectVariable variable;
            variable.name = planVariable.name;
            variable.type = columnTypeFromWord(planVariable.type).value_or(ColumnType::text);
            // With no screen named, or one that does not exist, the scope stays as a new variable
            // has it, which is the whole app.
            if (!planVariable.screen.isEmpty()) {
                if (const auto screen = screens.value(planVariable.screen))
                    variable.scope = ProjectVariable::Scope::screen(screen->id);
                else
                    notes.append(
                        u"%1 was meant to live on %2, which the plan does not have, so it belongs to the "
                        u"whole app."_qs.arg(planVariable.name, planVariable.screen));
            }
            // Asked of the resulting scope, not of the plan's text. A variable to be remembered on
            // an existing screen Orders loses the remembering and gets a note; on a missing screen
            // Nope it falls to the app and is remembered after all.
            const bool onApp = variable.scope == ProjectVariable::Scope::app();
            if (planVariable.remember && !onApp)
                notes.append(
                    u"%1 belongs to a screen, so it is not kept between runs \u2014 a remembered per-screen "
                    u"value is an app value with extra steps."_qs.arg(planVariable.name));
            variable.startValue = planVariable.startValue;
            variable.scale = 2;
            variable.isRemembered = planVariable.remember && onApp;
            project->variables.append(variable);
        }
    }

    // Converts the queued steps into rules and sets them on their owners. It runs after the areas
    // are made, because an OpenArea step is resolved against the project's areas.
    void attachSteps()
    {
        for (const auto& each : pending) {
            QList<ActionRulePtr> made;
            for (const auto& planStep : each.steps) {
                auto rule = steps(planStep, objects, screens, declared, notes);
                // A step that gives no rule is dropped alone; the steps around it keep their
                // order.
                if (!rule) continue;
                // The area is looked up here because the step conversion is handed objects,
                // screens and capabilities, but no areas.
                if (rule->verb == ActionVerb::openArea) {
                    const QString wanted = planStep.area.value_or(QString());
                    const auto area = project->areaNamed(wanted);
                    if (!area) {
                        notes.append(
                            u"Skipped an Open Area step: there is no area called \"%1\"."_qs.arg(wanted));
                        continue;
                    }
                    rule->areaID = area->id;
                }
                made.append(rule);
            }
            // An owner whose steps were all dropped gets no handler at all, rather than an empty
            // one.
            if (!made.isEmpty()) each.owner->setHandler(EventHandler::make(each.trigger, made));
        }
    }
};

} // namespace

// Runs the whole build. There is no failure result: even a plan with nothing usable gives a
// project, and the notes tell what went missing.
Result build(const Plan& plan)
{
    // The identifier is made from the final name, so a blank one gives My App and
    // com.example.myapp.
    QString name = trimSpacesAndTabs(plan.name);
    if (name.isEmpty()) name = u"My App"_qs;
    // The five empty braces start notes, objects, screens, declared and pending, in the order the
    // members are declared; a new member has to be matched here.
    Build build{plan, KelvasterProject::make(name, bundleIdentifier(name)), {}, {}, {}, {}, {}};
    auto& project = *build.project;
    project.schema.tables = tables(plan.tables);
    build.declared = declareCapabilities(plan.capabilities, build.notes);
    project.capabilities = capabilities(build.declared);

    // Returns before the start screen is chosen, which would need a first screen. The project
    // keeps its tables and capabilities, but areas and variables of such a plan are not made.
    if (plan.screens.isEmpty()) {
        build.notes.append(u"The plan had no screens, so there was nothing to build."_qs);
        return {build.project, build.notes};
    }
    for (const auto& planScreen : plan.screens)
        build.makeScreen(planScreen);
    build.chooseStartScreen();
    build.makeTabBar();
    build.makeAreas();
    build.addHub();
    build.makeVariables();
    build.attachSteps();
    return {build.project, build.notes};
}

// Walks the enum rather than the set, so the list comes out in the enum's order whatever order the
// plan used. Each entry gets a fresh id, so two calls with the same kinds give different ids.
QList<AppCapability> capabilities(const CapabilityKinds& kinds)
{
    QList<AppCapability> made;
    for (const auto kind : allCases<AppCapability::Kind>())
        if (kinds.contains(kind)) made.append(AppCapability{QUuid::createUuid(), kind, QString()});
    return made;
}

// Makes the tab for one screen, or null when the lookup has no such screen; makeTabBar leaves a
// null out. A missing tab text falls back to the title, though makeTabBar passes only screens that
// have one.
std::shared_ptr<KTabItem> tabItem(const Plan::Screen& planScreen, const ScreensByName& screens)
{
    const auto screen = screens.value(planScreen.name);
    if (!screen) return nullptr;
    auto item = std::make_shared<KTabItem>(u"TabItem"_qs + nameSuffix(planScreen.name),
                                           planScreen.tab.value_or(planScreen.title));
    item->icon = planScreen.tabIcon.value_or(u"square"_qs);
    // Linked by id, so the tab does not depend on the screen's name afterwards.
    item->linkedScreenID = screen->id;
    return item;
}

// Describes for each verb which keys of a plan step it reads and what to put in them, in the words
// used for writing a plan. These are texts, not rules: nothing here checks a step against them. A
// text that starts with a dash means the verb takes no keys.
const QHash<QString, QString>& verbTakes()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. A QHash has no fixed order; sort the keys where a stable listing matters.
    static const QHash<QString, QString> table{
        {u"OpenScreen"_qs, u"screen"_qs},
        {u"PresentModal"_qs, u"screen — slides up over this one; needs a Cancel or Done bar button"_qs},
        {u"DismissModal"_qs, u"—"_qs},
        {u"GoBack"_qs, u"—"_qs},
        {u"GoToTab"_qs, u"screen — the screen whose tab to switch to"_qs},
        {u"AddRow"_qs, u"list"_qs},
        {u"DeleteSelectedRow"_qs, u"list"_qs},
        {u"SaveRecord"_qs, u"table"_qs},
        {u"UpdateRecord"_qs, u"table"_qs},
        {u"DeleteRecord"_qs, u"list, table"_qs},
        {u"LoadRecords"_qs, u"list, table"_qs},
        {u"LoadRelated"_qs, u"list — the related records for the record this screen shows"_qs},
        {u"FilterList"_qs, u"list, target — the search field whose text filters it"_qs},
        {u"SortList"_qs, u"list, column"_qs},
        {u"SetVariable"_qs,
         u"column — the name of a variable declared in `variables`, text — what to remember"_qs},
        {u"Calculate"_qs,
         u"target, text — a formula over the screen's field names, e.g. \"Quantity * Rate\"; the "
         u"result is written into the target field"_qs},
        {u"FillFormFromRow"_qs, u"list (the list, grid or calendar tapped), screen (the one to fill)"_qs},
        {u"ClearForm"_qs, u"—"_qs},
        {u"ShowAlert"_qs, u"text"_qs},
        {u"AddUp"_qs,
         u"target (a label or field for the answer), table, column — the one to add up, and optionally "
         u"`text` with the key value and the column it matches. Puts a total, a count or an average of "
         u"the rows that belong to what this screen shows."_qs},
        {u"MakeDocument"_qs,
         u"target — a document viewer or a field the file name goes into. Makes a PDF of this "
         u"screen: its title, its fields with their values, and a list on it as a table."_qs},
        {u"SetText"_qs, u"target, text"_qs},
        {u"ClearText"_qs, u"target"_qs},
        {u"SetEnabled"_qs, u"target, on"_qs},
        {u"SetVisible"_qs, u"target, on"_qs},
        {u"SetValue"_qs, u"target, on"_qs},
        {u"ToggleValue"_qs, u"target"_qs},
        {u"CopyToClipboard"_qs, u"text"_qs},
        {u"OpenURL"_qs, u"text — a full https:// address"_qs},
        {u"Share"_qs, u"text"_qs},
        {u"Translate"_qs,
         u"target (a label or field to write into), text (the name of the control whose text to "
         u"translate, or the text itself), column (the language to translate into as a code: en, "
         u"de, fr — or device)"_qs},
        {u"Summarize"_qs,
         u"target (a label or field), text (a control's name or the text), column (One sentence | "
         u"Three points | A paragraph)"_qs},
        {u"Rewrite"_qs,
         u"target (a label or field), text (a control's name or the text), column (Friendly | Formal "
         u"| Short | Corrected)"_qs},
        {u"Ask"_qs,
         u"target (a label), text (the question, or a control holding it), table (the table to answer "
         u"about, optional), column (One sentence | A number | Yes or no)"_qs},
        {u"Sentiment"_qs,
         u"target (a label or field), text (a control's name or the text) — writes −1 … 1"_qs},
        {u"DetectLanguage"_qs,
         u"target (a label or field), text (a control's name or the text) — writes a code like de or en"_qs},
        {u"Speak"_qs,
         u"text (a control's name or the text), column (the language code, or device) — reads it "
         u"aloud"_qs},
        {u"PlayHaptic"_qs, u"— a short buzz to confirm something happened"_qs},
        {u"FetchURL"_qs, u"target, text — reads a web address into a control"_qs},
        {u"PickPhoto"_qs, u"target — an ImageView. Needs the Photos capability."_qs},
        {u"PickContact"_qs, u"screen — fills that screen's fields. Needs Contacts."_qs},
        {u"AddToCalendar"_qs, u"target — a Calendar control. Needs the Calendar capability."_qs},
        {u"LoadCalendar"_qs, u"target — a Calendar control. Needs the Calendar capability."_qs},
        {u"UseLocation"_qs,
         u"target (a field or label to write into), column (Coordinates | Address | Latitude | "
         u"Longitude). Writes where the phone is. Needs the Location capability."_qs},
        {u"OpenDirections"_qs,
         u"list (a list whose selected row has Latitude/Longitude or Address columns) or "
         u"target (a field holding an address), column (Driving | Walking | Transit). Opens "
         u"Apple Maps. Needs Location."_qs},
        {u"ScheduleReminder"_qs,
         u"text (the message, or a control holding it), target (a date picker or a field "
         u"holding the time — \"09:30\", \"2026-09-07 09:30\", or minutes from now). Needs "
         u"the Notifications capability."_qs},
        {u"CancelReminders"_qs, u"— forgets every reminder. Needs Notifications."_qs},
        {u"LookUpPlace"_qs,
         u"target (a field or label to write into), text (an address, a coordinate, or a control "
         u"holding one), column (Coordinates | Address | Latitude | Longitude). Geocodes on the "
         u"phone; needs no capability."_qs},
        {u"OpenArea"_qs,
         u"area — the name of one of the app's areas. Tapping a hub tile already does this; use it "
         u"for a shortcut straight into an area."_qs},
        {u"LeaveArea"_qs, u"— comes back out of an area to the hub"_qs},
    };
    return table;
}

} // namespace kv::AIPlanBuilder
