/*
 * Reads one screen or one module of a project and lists, in ready sentences, what in it does
 * nothing, lacks something or acts elsewhere than expected. For a screen, a short-lived Findings
 * object flattens the steps of the project and of the screen once, then runs its checks in a fixed
 * order into one list. A module skips that object and goes straight through the step checks both
 * share, those for missing needs and for late answers. Calls between screens and modules are told
 * from both sides, by the calling control and by the module. The project is read and not changed.
 */
#include "analysis/Finding.h"

#include "core/authoring/NewStep.h"
#include "core/authoring/VerbTexts.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KelvasterObjectFactory.h"

#include <functional>

namespace kv {

namespace {

using V = ActionVerb;
using K = ObjectKind;

// Verbs whose step writes where the person points it without a target of its own.
bool needsNoTarget(ActionVerb verb)
{
    // findingStepNeeds leaves these verbs out of its "nothing to point at" finding. Any other verb
    // with a gap form is reported while its step has no control, table or module.
    static constexpr std::array verbs = {
        V::showAlert,        V::copyToClipboard, V::openURL,    V::share,     V::speak,   V::calculate,
        V::scheduleReminder, V::cancelReminders, V::setSetting, V::playSound, V::extract, V::pickContact,
        V::openArea,         V::setVariable,     V::choose,     V::whenValue};
    return std::ranges::find(verbs, verb) != verbs.end();
}

// Verbs whose answer comes after the flow has moved on.
bool answersLater(ActionVerb verb)
{
    // findingLateAnswer looks for the first of these in a flow. A fetch that fills a table is
    // recognised apart from this list, through fetchedTable, because its message differs. A verb
    // may stand both here and in needsNoTarget, as extract and pickContact do.
    static constexpr std::array verbs = {V::takePhoto,   V::useLocation, V::readTag,    V::searchPlaces,
                                         V::lookUpPlace, V::translate,   V::summarize,  V::rewrite,
                                         V::extract,     V::classify,    V::ask,        V::dictate,
                                         V::fetchURL,    V::pickPhoto,   V::pickContact};
    return std::ranges::find(verbs, verb) != verbs.end();
}

// The kinds unloadedControls asks about. A kind not named here falls to the default and is never
// reported as staying empty.
bool listsBoundRows(ObjectKind kind)
{
    switch (kind) {
    case K::listBox:
    case K::calendar:
    case K::chart:
    case K::photoGrid:
    case K::canvas:
    case K::gantt:
    case K::camera:
    case K::map:
    case K::model:
        return true;
    default:
        return false;
    }
}

// Joins all handlers into one list, so the borders between flows are lost. That suits checks of
// single steps; a check that depends on running order has to flatten each handler by itself.
QList<ActionRulePtr> handlerSteps(const KelvasterObject& object)
{
    QList<ActionRulePtr> steps;
    for (const auto& handler : object.handlers)
        flattenSteps(handler->steps, steps);
    return steps;
}

QList<ActionRulePtr> screenSteps(const KScreen& screen)
{
    QList<ActionRulePtr> steps;
    // as_const keeps the loop from detaching the shared Qt list, which would copy it just to read
    // it.
    for (const auto& object : screen.allObjects())
        for (const auto& handler : std::as_const(object->handlers))
            flattenSteps(handler->steps, steps);
    return steps;
}

// Screens come first and modules after them, so a search through this list also sees steps that
// play only inside a module.
QList<ActionRulePtr> projectSteps(const KelvasterProject& project)
{
    QList<ActionRulePtr> steps;
    for (const auto& screen : project.screens)
        steps.append(screenSteps(*screen));
    for (const auto& module : project.modules)
        flattenSteps(module->steps, steps);
    return steps;
}

QStringList titles(const QList<ActionRulePtr>& steps)
{
    return stepVerbTitles(steps);
}

using FindingSink = std::function<void(Finding::Kind, QString)>;

// What the steps of one flow need and do not have: a capability the app has not declared, or
// something to point at. `owner` names the flow's object or module in the sentences.
void findingStepNeeds(const KelvasterProject& project, const QString& owner, const QList<ActionRulePtr>& steps,
                      const FindingSink& add)
{
    for (const auto& step : steps) {
        // A step can get both findings of this loop, since a missing capability and a missing
        // target are independent.
        const auto capability = neededCapability(*step);
        if (capability && !project.hasCapability(*capability))
            add(Finding::Kind::capability, title(step->verb) + u" on "_qs + owner + u" needs "_qs + title(*capability) +
                                               u" under App ▸ Access, which the app has not declared."_qs);
        // A control, a table or a module each counts as something to point at, so one of the three
        // is enough to silence the finding.
        if (gapForm(step->verb) != 0 && !step->targetObjectID && !step->targetTable && !step->moduleID &&
            !needsNoTarget(step->verb))
            add(Finding::Kind::missing, title(step->verb) + u" on "_qs + owner + u" has nothing to point at yet."_qs);
    }
}

// Whether the step narrows or reads the fetched table.
bool findingWorksOn(const KelvasterProject& project, const ActionRule& step, const QString& table)
{
    // An unset target never equals the name, so such a step goes on to be judged by the table its
    // control is bound to.
    if (step.targetTable == table) return true;
    if (!step.targetObjectID) return false;
    const KelvasterObjectPtr object = project.object(*step.targetObjectID);
    return object && boundTable(*object) == table;
}

// Steps of one flow (in running order) that run before the late answer of an earlier one.
void findingLateAnswer(const KelvasterProject& project, const QString& owner, const QList<ActionRulePtr>& steps,
                       const FindingSink& add)
{
    // The loop stops at the first step that answers late, which leaves `fetched` holding that
    // step's table, or nothing if it fetches none. Later late steps in the same flow are not told
    // separately.
    qsizetype late = -1;
    std::optional<QString> fetched;
    for (qsizetype i = 0; i < steps.size() && late < 0; ++i) {
        fetched = fetchedTable(*steps[i], project);
        if (answersLater(steps[i]->verb) || fetched) late = i;
    }
    // Nothing is reported when no step answers late, or when the late one is last and so has
    // nothing after it.
    if (late < 0 || late == steps.size() - 1) return;
    // For the flow ask, show alert, share, `late` is 0 and this holds the alert and the share;
    // both are named in a single finding.
    const QList<ActionRulePtr> later = steps.mid(late + 1);

    // A fetch troubles only the steps that use its table, so the others are filtered out, and with
    // none left there is no finding. This branch wins even if the verb is also one that answers
    // later.
    if (fetched) {
        QList<ActionRulePtr> working;
        for (const auto& step : later)
            if (findingWorksOn(project, *step, *fetched)) working.append(step);
        if (working.isEmpty()) return;
        add(Finding::Kind::unreachable,
            owner + u" fetches "_qs + *fetched + u", and the rows arrive after the flow has finished — so "_qs +
                titles(working).join(u", "_qs) +
                u" runs on what was there before and is undone a moment later. Whatever narrows "
                "or reads "_qs +
                *fetched + u" reads the file itself and needs no fetch in front of it."_qs);
        return;
    }
    add(Finding::Kind::unreachable,
        title(steps[late]->verb) + u" on "_qs + owner + u" answers later, so "_qs + titles(later).join(u", "_qs) +
            u" runs before the answer arrives. It writes what it finds itself; anything that has to "
            "see the answer belongs on what happens next."_qs);
}

// A module's steps name controls by what they are on its home screen, and act on those controls
// whichever screen calls it; the steps that save a record read the form of the screen that calls.
// The controls of the home screen a module's steps name, in step order, each once.
QStringList homeControlsNamed(const KelvaModule& module, const KelvasterProject& project)
{
    // Without a home screen there is nothing to compare with, and the result is empty. Callers may
    // therefore take a non-empty result as proof that the home screen exists.
    const KScreenPtr home = project.screen(module.homeScreenID);
    if (!home) return {};
    QStringList names;
    const auto note = [&](const std::optional<QUuid>& id) {
        // A step may point at the home screen itself, for instance to open it; that is not one of
        // its controls.
        if (!id || *id == home->id) return;
        const KelvasterObjectPtr object = home->object(*id);
        // Ids that the home screen does not hold are passed over. Repeats are recognised by name,
        // so two controls with the same name are listed once.
        if (object && object->kind() != K::screen && !names.contains(object->name)) names.append(object->name);
    };
    for (const auto& step : flattenSteps(module.steps)) {
        note(step->targetObjectID);
        // A step can reach a control through the value it reads as well as through its target.
        if (step->valueRef) note(step->valueRef->objectID);
    }
    return names;
}

// The screens other than the module's home screen whose flows call it, in project order.
QStringList screensCalling(const KelvaModule& module, const KelvasterProject& project)
{
    // Looks at the handlers of screens only, so a call made from inside another module is not
    // counted.
    QStringList names;
    for (const auto& screen : project.screens) {
        if (module.homeScreenID == screen->id) continue;
        const bool calls = std::ranges::any_of(screenSteps(*screen), [&](const ActionRulePtr& step) {
            return step->verb == V::callModule && step->moduleID == module.id;
        });
        if (calls) names.append(screen->name);
    }
    return names;
}

// Joins names as a sentence does: a, b and c give "a, b and c", and a single name stands alone. An
// empty list gives an empty string. It serves for screen names too.
QString controlsText(const QStringList& names)
{
    if (names.size() <= 1) return names.value(0);
    return names.mid(0, names.size() - 1).join(u", "_qs) + u" and "_qs + names.last();
}

// Runs the checks of one screen. It keeps references to the screen and project, so both must
// outlive it, and its list only grows, so all() is meant to be called once for each object.
class Findings
{
public:
    // The kv:: prefix is needed because the members of the same names hide the free functions
    // inside the class.
    Findings(const KScreen& screen, const KelvasterProject& project, const KelvasterObject* target)
        : screen(screen), project(project), target(target), projectSteps(kv::projectSteps(project)),
          screenSteps(kv::screenSteps(screen))
    {
    }

    // The order of the calls is the order of the findings in the result.
    QList<Finding> all()
    {
        deadControls();
        unloadedControls();
        unsavedForm();
        unreachableScreen();
        stepFindings();
        return list;
    }

private:
    const KScreen& screen;
    const KelvasterProject& project;
    const KelvasterObject* target;
    const QList<ActionRulePtr> projectSteps;
    const QList<ActionRulePtr> screenSteps;
    QList<Finding> list;

    void add(Finding::Kind kind, const KelvasterObject& about, QString text)
    {
        // Compares addresses, so `target` must be the object the screen itself holds. With a
        // target set, findings about the screen as a whole are dropped unless the target is that
        // screen; a null target keeps everything.
        if (target && target != &about) return;
        list.append(Finding{kind, std::move(text), about.name, screen.name});
    }

    QList<KelvasterObjectPtr> fields() const
    {
        return screen.scrollForm ? screen.scrollForm->fields : QList<KelvasterObjectPtr>();
    }

    void deadControls()
    {
        for (const auto& object : screen.allObjects()) {
            if (object->kind() != K::button && object->kind() != K::barButton) continue;
            // A handler without steps counts as nothing, so a button with an empty handler is
            // still reported.
            const bool doesSomething = std::ranges::any_of(
                object->handlers, [](const EventHandlerPtr& handler) { return !handler->steps.isEmpty(); });
            if (!doesSomething) add(Finding::Kind::dead, *object, object->name + u" does nothing yet."_qs);
        }
    }

    void unloadedControls()
    {
        // The screen's own opening handler is read separately, and stays empty when the screen has
        // none.
        QList<ActionRulePtr> opening;
        if (const auto handler = screen.handler(ActionTrigger::opening))
            opening = flattenSteps(handler->steps);
        for (const auto& field : fields()) {
            if (!listsBoundRows(field->kind())) continue;
            const auto bound = boundTable(*field);
            if (!bound) continue;
            const auto table = std::ranges::find(project.schema.tables, *bound, &DatabaseTable::name);
            // Rows of a local table need no loading, and a bound name without a table cannot be
            // judged, so both are passed over.
            if (table == project.schema.tables.end() || table->source.kind == TableSource::Kind::local)
                continue;
            // The load must name this very control. Loading another control bound to the same
            // table does not count.
            const auto loads = [&](const ActionRulePtr& step) {
                return step->verb == V::loadRecords && step->targetObjectID == field->id;
            };
            // A load found anywhere in the project is enough, be it on another screen or in a
            // module.
            if (std::ranges::any_of(opening, loads) || std::ranges::any_of(projectSteps, loads)) continue;
            add(Finding::Kind::unloaded, *field,
                field->name + u" is bound to "_qs + *bound + u", which comes from a "_qs +
                    (table->source.kind == TableSource::Kind::file ? u"file"_qs : u"web address"_qs) +
                    u", but nothing loads it — it will stay empty."_qs);
        }
    }

    void unsavedForm()
    {
        // The first step that saves or updates decides which table the whole form is measured
        // against. If it names no table, or one the project lacks, the check for clearing below is
        // not reached either.
        const auto save = std::ranges::find_if(screenSteps, [](const ActionRulePtr& step) {
            return step->verb == V::saveRecord || step->verb == V::updateRecord;
        });
        if (save == screenSteps.end() || !(*save)->targetTable) return;
        const auto table =
            std::ranges::find(project.schema.tables, *(*save)->targetTable, &DatabaseTable::name);
        if (table == project.schema.tables.end()) return;

        const QStringList columns = table->columnNames();
        for (const auto& field : fields()) {
            if (field->kind() != K::textField && field->kind() != K::textArea) continue;
            // The cast relies on the kind test above, which lets through just the two text kinds.
            const auto& textField = static_cast<const KTextField&>(*field);
            if (textField.isSearch) continue;
            // The caption stands for the field when it has one; otherwise its name does. The same
            // key appears in the message.
            const QString key = textField.caption.isEmpty() ? textField.name : textField.caption;
            const QString lowerName = textField.name.toLower();
            // A field counts as saved if its key equals a column, letter case ignored, or if its
            // name ends with one. A field named txtPrice with the caption Cost matches the column
            // Price by its name, since "txtprice" ends with "price".
            const bool saved = std::ranges::any_of(columns, [&](const QString& column) {
                return column.compare(key, Qt::CaseInsensitive) == 0 || lowerName.endsWith(column.toLower());
            });
            if (!saved)
                add(Finding::Kind::unsaved, textField,
                    textField.name + u" is never saved: "_qs + table->name + u" has no column called "_qs +
                        key + u'.');
        }

        // The step that presents the sheet may be on any screen or in a module, so the whole
        // project is searched, while the clearing step is looked for on this screen alone.
        const bool shownAsSheet = std::ranges::any_of(projectSteps, [&](const ActionRulePtr& step) {
            return step->verb == V::presentModal && step->targetObjectID == screen.id;
        });
        const bool cleared = std::ranges::any_of(
            screenSteps, [](const ActionRulePtr& step) { return step->verb == V::clearForm; });
        // Applies only when the first saving step adds a record; a form whose first such step is
        // an update is not reported.
        if (shownAsSheet && !cleared && (*save)->verb == V::saveRecord)
            add(Finding::Kind::uncleared, screen,
                u"The form is saved but never cleared — the second time this sheet opens, the last "
                "record is still in it."_qs);
    }

    // Tries the start screen, the tab bars of all screens, the tabs of the areas and last the
    // steps, and stops at the first that leads here.
    bool reachable() const
    {
        if (project.startScreenID == screen.id) return true;
        for (const auto& other : project.screens)
            if (other->tabBar && std::ranges::any_of(other->tabBar->items, [&](const auto& item) {
                    return item->linkedScreenID == screen.id;
                }))
                return true;
        for (const auto& area : project.areas)
            if (std::ranges::any_of(area->tabs,
                                    [&](const AreaTab& tab) { return tab.screenID == screen.id; }))
                return true;
        return std::ranges::any_of(projectSteps, [&](const ActionRulePtr& step) {
            const bool leads = step->verb == V::openScreen || step->verb == V::presentModal ||
                               step->verb == V::fillFormFromRow;
            // Either end of the step may name the screen, so both the target and the source are
            // compared.
            return leads && (step->targetObjectID == screen.id || step->sourceObjectID == screen.id);
        });
    }

    void unreachableScreen()
    {
        if (!reachable())
            add(Finding::Kind::unreachable, screen,
                screen.name + u" is reachable from nowhere: no step opens it, no tab or area shows it."_qs);
    }

    void stepFindings()
    {
        for (const auto& object : screen.allObjects()) {
            // Binds the current object, so the shared step checks can report without knowing about
            // objects or the target filter.
            const auto about = [&](Finding::Kind kind, QString text) { add(kind, *object, std::move(text)); };
            findingStepNeeds(project, object->name, handlerSteps(*object), about);
            // Each handler is a flow of its own, and order means something only within one flow,
            // so they are checked one by one here, unlike the line above.
            for (const auto& handler : std::as_const(object->handlers))
                findingLateAnswer(project, object->name, flattenSteps(handler->steps), about);
            calledModules(*object);
        }
    }

    // A module called from here whose steps act on controls of its own home screen.
    void calledModules(const KelvasterObject& object)
    {
        // Modules already told for this object. A control that calls the same module twice gets
        // one finding, while another control that calls it gets its own.
        QList<const KelvaModule*> told;
        for (const auto& step : handlerSteps(object)) {
            if (step->verb != V::callModule || !step->moduleID) continue;
            const auto module = project.module(step->moduleID);
            // A module at home on this screen acts on the controls right here, so there is nothing
            // to tell.
            if (!module || module->homeScreenID == screen.id || told.contains(module.get())) continue;
            const KScreenPtr home = project.screen(module->homeScreenID);
            const QStringList controls = homeControlsNamed(*module, project);
            if (!home || controls.isEmpty()) continue;
            told.append(module.get());
            add(Finding::Kind::elsewhere, object,
                object.name + u" calls "_qs + module->name + u", whose steps act on "_qs + controlsText(controls) +
                    u" of "_qs + home->name + u", not on the controls of "_qs + screen.name + u'.');
        }
    }
};

} // namespace

// The text is left out, so the id stays the same when the wording changes. For a module the last
// part is empty, as its findings carry no screen name.
QString Finding::id() const
{
    return rawText(kind) + u'|' + objectName + u'|' + screenName;
}

QList<Finding> Finding::findings(const KScreen& screen, const KelvasterProject& project,
                                 const KelvasterObject* target)
{
    return Findings(screen, project, target).all();
}

QList<Finding> Finding::findings(const KelvaModule& module, const KelvasterProject& project)
{
    QList<Finding> list;
    // Stands in for Findings::add: the module's name takes the object's place and the screen name
    // stays empty.
    const auto add = [&](Kind kind, QString text) { list.append(Finding{kind, std::move(text), module.name, QString()}); };
    const QList<ActionRulePtr> steps = flattenSteps(module.steps);
    findingStepNeeds(project, module.name, steps, add);
    findingLateAnswer(project, module.name, steps, add);
    const QStringList controls = homeControlsNamed(module, project);
    const QStringList callers = screensCalling(module, project);
    // Both are needed: steps that touch home controls, and a caller other than the home screen.
    // The non-empty controls also prove that the home screen exists, which the dereference in the
    // text depends on.
    if (!controls.isEmpty() && !callers.isEmpty()) {
        QString text = u"Called from "_qs + controlsText(callers) + u", "_qs + module.name + u" still acts on "_qs +
                       controlsText(controls) + u" of "_qs + project.screen(module.homeScreenID)->name +
                       u", its home screen."_qs;
        // Steps that save a record differ from the others in reading the calling screen's form, so
        // the sentence is extended when the module has one.
        const bool saves = std::ranges::any_of(steps, [](const ActionRulePtr& step) {
            return step->verb == V::saveRecord || step->verb == V::updateRecord;
        });
        if (saves) text += u" Its steps that save a record read the fields of the screen that calls it."_qs;
        add(Kind::elsewhere, text);
    }
    return list;
}

// Mixes in the text as well, unlike id(), so findings that share an id but differ in wording will
// normally hash apart.
size_t qHash(const Finding& finding, size_t seed)
{
    return qHashMulti(seed, rawText(finding.kind), finding.text, finding.objectName, finding.screenName);
}

} // namespace kv
