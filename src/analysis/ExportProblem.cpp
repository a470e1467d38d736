#include "analysis/ExportProblem.h"

#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/rich/MapOptions.h"

#include <cstdint>

namespace kv {

namespace {

using K = ObjectKind;
using V = ActionVerb;
using Access = AppCapability::Kind;

constexpr std::uint64_t kinds(std::initializer_list<ObjectKind> list)
{
    std::uint64_t mask = 0;
    for (const ObjectKind kind : list)
        mask |= std::uint64_t(1) << static_cast<unsigned>(kind);
    return mask;
}

// A text field test also accepts a text area, its subclass.
constexpr std::uint64_t textField = kinds({K::textField, K::textArea});
constexpr std::uint64_t fieldOrLabel = textField | kinds({K::label});

// How the sentence of a kind check begins: with the verb's raw name, with its title, or with a
// fixed text alone.
enum class Lead { raw, title, fixed };

// What a verb needs beyond the shared checks, run after them.
enum class Extra {
    none,
    screen,         // open or present: a screen that exists
    tab,            // a tab's screen that exists
    area,           // an area that exists and leads somewhere
    hub,            // some area hub to return to
    module,         // a module that exists
    mapSteps,       // the map's table and, for some options, the location access
    distanceSource, // something to measure to
    csvList,        // a shared list needs a table to write out
    classes,        // a picker whose options are the classes
    narrowedList,   // a narrowed list needs somewhere to go
    flow,           // the flow, data and sheet verbs, checked against the whole project
};

// The checks of one verb. They run in this order: access, row source, target, table, calendar,
// kind, then the extra check.
struct VerbChecks
{
    ActionVerb verb;
    std::optional<Access> access = std::nullopt;
    bool rowSource = false;
    bool target = false;
    bool table = false;
    bool calendar = false;
    std::uint64_t kindsAllowed = 0; // none: no kind check
    bool anyBoundObject = false;    // a bound object of any class passes the kind check too
    Lead lead = Lead::raw;
    std::u16string_view leadText = {};
    Extra extra = Extra::none;
};

constexpr VerbChecks plain(ActionVerb verb)
{
    return {.verb = verb};
}
constexpr VerbChecks target(ActionVerb verb)
{
    return {.verb = verb, .target = true};
}
constexpr VerbChecks ofKind(ActionVerb verb, std::uint64_t allowed, Lead lead, std::u16string_view text,
                            std::optional<Access> access = std::nullopt, Extra extra = Extra::none)
{
    return {.verb = verb,
            .access = access,
            .target = true,
            .kindsAllowed = allowed,
            .lead = lead,
            .leadText = text,
            .extra = extra};
}
constexpr VerbChecks extra(ActionVerb verb, Extra what)
{
    return {.verb = verb, .extra = what};
}

constexpr std::u16string_view writesText = u" writes text — it needs a label or a field, not ";
constexpr std::u16string_view writesInto = u" writes into a field or label, not ";

// One row per verb, in the verbs' declaration order.
constexpr auto verbChecks = std::to_array<VerbChecks>({
    extra(V::openScreen, Extra::screen),
    plain(V::goBack),
    extra(V::presentModal, Extra::screen),
    plain(V::dismissModal),
    extra(V::goToTab, Extra::tab),
    extra(V::openArea, Extra::area),
    extra(V::leaveArea, Extra::hub),
    target(V::addRow),
    target(V::deleteSelectedRow),
    {.verb = V::saveRecord, .table = true},
    {.verb = V::updateRecord, .table = true},
    {.verb = V::deleteRecord, .table = true, .extra = Extra::flow},
    {.verb = V::loadRecords, .rowSource = true, .table = true},
    {.verb = V::loadRelated, .rowSource = true, .table = true, .extra = Extra::narrowedList},
    {.verb = V::filterList, .rowSource = true, .table = true, .extra = Extra::narrowedList},
    {.verb = V::fillFormFromRow, .rowSource = true},
    target(V::sortList),
    {.verb = V::lookupValue, .target = true, .table = true, .extra = Extra::flow},
    {.verb = V::addUp, .target = true, .table = true, .extra = Extra::flow},
    {.verb = V::calculate, .target = true, .extra = Extra::flow},
    plain(V::showAlert),
    target(V::setEnabled),
    target(V::setVisible),
    target(V::setText),
    target(V::setValue),
    target(V::clearText),
    plain(V::clearForm),
    target(V::toggleValue),
    target(V::copyValue),
    plain(V::copyToClipboard),
    plain(V::openURL),
    extra(V::setSetting, Extra::flow),
    plain(V::share),
    ofKind(V::shareImage, kinds({K::canvas, K::gantt, K::model}), Lead::fixed,
           u"Share as Image needs a canvas, a Gantt chart or a model, not "),
    ofKind(V::takePhoto, kinds({K::camera}), Lead::raw, u" needs a camera, not ", Access::camera),
    ofKind(V::startScanning, kinds({K::camera}), Lead::raw, u" needs a camera, not ", Access::camera),
    ofKind(V::stopScanning, kinds({K::camera}), Lead::raw, u" needs a camera, not ", Access::camera),
    ofKind(V::clearCaptures, kinds({K::camera}), Lead::raw, u" needs a camera, not ", Access::camera),
    target(V::startTimer),
    target(V::stopTimer),
    target(V::resetTimer),
    target(V::putTheTimeIn),
    ofKind(V::showDocument, kinds({K::document}), Lead::raw, u" needs a document viewer, not "),
    ofKind(V::goToPage, kinds({K::document}), Lead::raw, u" needs a document viewer, not "),
    ofKind(V::findInDocument, kinds({K::document}), Lead::raw, u" needs a document viewer, not "),
    ofKind(V::printDocument, kinds({K::document}), Lead::raw, u" needs a document viewer, not "),
    extra(V::makeDocument, Extra::flow),
    ofKind(V::useLocation, fieldOrLabel, Lead::raw, writesInto, Access::location),
    {.verb = V::openDirections,
     .access = Access::location,
     .target = true,
     .kindsAllowed = fieldOrLabel | kinds({K::map}),
     .anyBoundObject = true,
     .lead = Lead::fixed,
     .leadText = u"Open Directions needs a field with an address or a control with a selected row, not "},
    ofKind(V::centerMap, kinds({K::map}), Lead::title, u" needs a map, not ", std::nullopt, Extra::mapSteps),
    {.verb = V::distanceTo, .access = Access::location, .target = true, .extra = Extra::distanceSource},
    {.verb = V::scheduleReminder, .access = Access::notifications},
    {.verb = V::cancelReminders, .access = Access::notifications},
    ofKind(V::readTag, fieldOrLabel, Lead::raw, writesInto, Access::nfc),
    ofKind(V::addPin, kinds({K::map}), Lead::title, u" needs a map, not ", std::nullopt, Extra::mapSteps),
    ofKind(V::removePins, kinds({K::map}), Lead::title, u" needs a map, not ", std::nullopt, Extra::mapSteps),
    ofKind(V::zoomMap, kinds({K::map}), Lead::title, u" needs a map, not ", std::nullopt, Extra::mapSteps),
    ofKind(V::setModelView, kinds({K::model}), Lead::raw, u" needs a model, not "),
    ofKind(V::explodeModel, kinds({K::model}), Lead::raw, u" needs a model, not "),
    ofKind(V::showOnlyPart, kinds({K::model}), Lead::raw, u" needs a model, not "),
    ofKind(V::showAllParts, kinds({K::model}), Lead::raw, u" needs a model, not "),
    ofKind(V::colorPart, kinds({K::model}), Lead::raw, u" needs a model, not "),
    ofKind(V::placeInSpace, kinds({K::model}), Lead::raw, u" needs a model, not "),
    ofKind(V::showModel, kinds({K::model}), Lead::raw, u" needs a model, not "),
    ofKind(
        V::shareFile, kinds({K::document, K::imageView, K::model, K::listBox}), Lead::fixed,
        u"Share the File needs something that has one — a document, an image view, a model or a list, not ",
        std::nullopt, Extra::csvList),
    extra(V::setVariable, Extra::flow),
    extra(V::forEachRow, Extra::flow),
    extra(V::choose, Extra::flow),
    extra(V::whenValue, Extra::flow),
    ofKind(V::searchPlaces, kinds({K::map}), Lead::title, u" needs a map, not ", std::nullopt,
           Extra::mapSteps),
    ofKind(V::followMe, kinds({K::map}), Lead::title, u" needs a map, not ", std::nullopt, Extra::mapSteps),
    ofKind(V::watchRadius, kinds({K::map}), Lead::title, u" needs a map, not ", std::nullopt,
           Extra::mapSteps),
    ofKind(V::lookUpPlace, fieldOrLabel, Lead::fixed, u"Look Up Place writes into a field or label, not "),
    ofKind(V::translate, fieldOrLabel, Lead::raw, writesText),
    ofKind(V::summarize, fieldOrLabel, Lead::raw, writesText),
    ofKind(V::rewrite, fieldOrLabel, Lead::raw, writesText),
    plain(V::extract),
    {.verb = V::classify, .target = true, .extra = Extra::classes},
    ofKind(V::ask, fieldOrLabel, Lead::raw, writesText),
    ofKind(V::sentiment, fieldOrLabel, Lead::raw, writesText),
    ofKind(V::detectLanguage, fieldOrLabel, Lead::raw, writesText),
    {.verb = V::findSimilar, .rowSource = true},
    {.verb = V::dictate, .access = Access::microphone, .target = true},
    plain(V::speak),
    plain(V::playHaptic),
    plain(V::playSound),
    target(V::fetchURL),
    {.verb = V::pickPhoto, .access = Access::photos, .target = true},
    {.verb = V::pickContact, .access = Access::contacts},
    {.verb = V::addToCalendar, .access = Access::calendar, .calendar = true},
    {.verb = V::loadCalendar, .access = Access::calendar, .calendar = true},
    extra(V::callModule, Extra::module),
    extra(V::branch, Extra::flow),
});

constexpr bool everyVerbOnceInOrder()
{
    if (verbChecks.size() != enumCount<ActionVerb>()) return false;
    for (std::size_t i = 0; i < verbChecks.size(); ++i)
        if (static_cast<std::size_t>(verbChecks[i].verb) != i) return false;
    return true;
}
static_assert(everyVerbOnceInOrder());

bool kindIn(const KelvasterObject& object, std::uint64_t allowed)
{
    return (allowed >> static_cast<unsigned>(object.kind())) & 1u;
}

QString raw(const ActionRule& step)
{
    return rawText(step.verb);
}

void kindCheck(const VerbChecks& checks, const ActionRule& step, const SwiftGenerator& analysis,
               QList<ExportProblem>& problems, const QString& location)
{
    const KelvasterObjectPtr target = analysis.object(step.targetObjectID);
    // A missing target is the target check's to report.
    if (!target || kindIn(*target, checks.kindsAllowed)) return;
    if (checks.anyBoundObject && isBound(*target)) return;
    QString lead;
    switch (checks.lead) {
    case Lead::raw:
        lead = raw(step);
        break;
    case Lead::title:
        lead = title(step.verb);
        break;
    case Lead::fixed:
        break;
    }
    ExportProblem::add(problems, location, lead + staticText(checks.leadText) + target->name + u'.');
}

// The option texts of a map step, read as their enumerations; anything else reads as no value.
template <class E> bool optionIs(const ActionRule& step, E value)
{
    return enumFromRaw<E>(step.option.value_or(QString())) == value;
}

void mapStepChecks(const ActionRule& step, const SwiftGenerator& analysis, QList<ExportProblem>& problems,
                   const QString& location)
{
    if (step.verb == V::addPin) {
        const KelvasterObjectPtr target = analysis.object(step.targetObjectID);
        if (target && target->kind() == K::map) {
            const auto bound = boundTable(*target);
            if (bound && !ExportProblem::tableNamed(bound, analysis))
                ExportProblem::add(problems, location, u"Set Pin: the map's table "_qs + *bound + u" is gone."_qs);
        }
    }
    bool needsLocation = false;
    switch (step.verb) {
    case V::followMe:
        needsLocation = true;
        break;
    case V::searchPlaces:
        needsLocation = optionIs(step, NearbyCentre::aroundMe);
        break;
    case V::addPin:
        needsLocation = optionIs(step, MapPlaceSource::myLocation);
        break;
    case V::centerMap:
        needsLocation = optionIs(step, MapFocus::me);
        break;
    default:
        break;
    }
    if (needsLocation) ExportProblem::requireAccess(step, analysis, problems, location, Access::location);
}

void extraChecks(const VerbChecks& checks, const ActionRule& step, const SwiftGenerator& analysis,
                 QList<ExportProblem>& problems, const QString& location)
{
    const KelvasterProject& project = analysis.project;
    switch (checks.extra) {
    case Extra::none:
    case Extra::flow:
        break;
    case Extra::screen:
        if (!project.screen(step.targetObjectID))
            ExportProblem::add(problems, location, raw(step) + u" has no screen to go to."_qs);
        break;
    case Extra::tab:
        if (!project.screen(step.targetObjectID))
            ExportProblem::add(problems, location, u"GoToTab has no tab to switch to."_qs);
        break;
    case Extra::area: {
        const AppAreaPtr area = project.area(step.areaID);
        if (!area)
            ExportProblem::add(problems, location, u"OpenArea points at an area that is gone."_qs);
        else if (!project.screen(area->firstScreenID()))
            ExportProblem::add(problems, location,
                u"The "_qs + area->name +
                    u" area has no tab pointing at a screen, so there is nowhere to go."_qs);
        break;
    }
    case Extra::hub:
        if (project.areaGrids().isEmpty())
            ExportProblem::add(problems, location,
                u"LeaveArea has no hub to return to — put an Areas control on a screen."_qs);
        break;
    case Extra::module:
        if (!ExportProblem::moduleWithID(step.moduleID, analysis))
            ExportProblem::add(problems, location, u"CallModule points at a module that is gone."_qs);
        break;
    case Extra::mapSteps:
        mapStepChecks(step, analysis, problems, location);
        break;
    case Extra::distanceSource: {
        if (!step.sourceObjectID) {
            ExportProblem::add(problems, location, u"Distance To has nothing to measure to."_qs);
            break;
        }
        const KelvasterObjectPtr source = analysis.object(step.sourceObjectID);
        if (source && !isBound(*source) && source->kind() != K::map)
            ExportProblem::add(problems, location,
                u"Distance To measures to a control with a selected row, not "_qs + source->name + u'.');
        break;
    }
    case Extra::csvList: {
        const KelvasterObjectPtr target = analysis.object(step.targetObjectID);
        if (target && target->kind() == K::listBox &&
            !ExportProblem::tableNamed(boundTable(*target), analysis))
            ExportProblem::add(problems, location,
                target->name + u" is not bound to a table, so there is nothing to write out as a CSV."_qs);
        break;
    }
    case Extra::classes: {
        const KelvasterObjectPtr target = analysis.object(step.targetObjectID);
        if (target && target->kind() != K::picker)
            ExportProblem::add(problems, location, u"Classify needs a picker whose options are the classes."_qs);
        break;
    }
    case Extra::narrowedList: {
        const KelvasterObjectPtr target = analysis.object(step.targetObjectID);
        if (target && isBound(*target) && !listsRows(*target))
            ExportProblem::add(problems, location,
                target->name + u" draws its whole table, so "_qs + raw(step) +
                    u" has nowhere to put a narrowed list. Point it at a list, a calendar, a "
                    "grid or a chart."_qs);
        break;
    }
    }
}

} // namespace

void ExportProblem::add(QList<ExportProblem>& problems, QString location, QString reason)
{
    problems.append(make(std::move(location), std::move(reason)));
}

ExportProblem ExportProblem::make(QString location, QString reason)
{
    return ExportProblem{QUuid::createUuid(), std::move(location), std::move(reason)};
}

const DatabaseTable* ExportProblem::tableNamed(const std::optional<QString>& name,
                                               const SwiftGenerator& analysis)
{
    if (!name) return nullptr;
    for (const auto& table : analysis.project.schema.tables)
        if (table.name == *name) return &table;
    return nullptr;
}

KelvaModulePtr ExportProblem::moduleWithID(const std::optional<QUuid>& id, const SwiftGenerator& analysis)
{
    return analysis.project.moduleWithID(id);
}

void ExportProblem::requireTarget(const ActionRule& step, const SwiftGenerator& analysis,
                                  QList<ExportProblem>& problems, const QString& location)
{
    // A Calculate that keeps its result in a variable needs no control to show it.
    if (step.verb == V::calculate && step.columnName && !step.columnName->isEmpty()) return;
    if (!analysis.object(step.targetObjectID))
        ExportProblem::add(problems, location, raw(step) + u" has no target object."_qs);
}

void ExportProblem::requireTable(const ActionRule& step, const SwiftGenerator& analysis,
                                 QList<ExportProblem>& problems, const QString& location)
{
    if (!tableNamed(step.targetTable, analysis)) ExportProblem::add(problems, location, raw(step) + u" has no table."_qs);
}

void ExportProblem::requireAccess(const ActionRule& step, const SwiftGenerator& analysis,
                                  QList<ExportProblem>& problems, const QString& location,
                                  AppCapability::Kind kind)
{
    if (analysis.project.hasCapability(kind)) return;
    ExportProblem::add(problems, location,
        raw(step) + u" needs the "_qs + title(kind) +
            u" access, which is not switched on under App ▸ Access."_qs);
}

void ExportProblem::requireCalendar(const ActionRule& step, const SwiftGenerator& analysis,
                                    QList<ExportProblem>& problems, const QString& location)
{
    const KelvasterObjectPtr target = analysis.object(step.targetObjectID);
    if (!target || target->kind() != K::calendar)
        ExportProblem::add(problems, location, raw(step) + u" has no calendar to work with."_qs);
}

void ExportProblem::requireRowSource(const ActionRule& step, const SwiftGenerator& analysis,
                                     QList<ExportProblem>& problems, const QString& location)
{
    const KelvasterObjectPtr target = analysis.object(step.targetObjectID);
    if (!target) {
        ExportProblem::add(problems, location, raw(step) + u" has no list, grid or calendar to take a row from."_qs);
        return;
    }
    if (!tableNamed(boundTable(*target), analysis))
        ExportProblem::add(problems, location,
            target->name +
                u" is not bound to a table, so its rows have no named columns to generate from."_qs);
}

QList<ExportProblem> ExportProblem::stepProblems(const ActionRule& step, const QString& location,
                                                 const KScreen* screen, const SwiftGenerator& analysis)
{
    QList<ExportProblem> problems;
    const VerbChecks& checks = verbChecks[static_cast<std::size_t>(step.verb)];
    if (checks.access) requireAccess(step, analysis, problems, location, *checks.access);
    if (checks.rowSource) requireRowSource(step, analysis, problems, location);
    if (checks.target) requireTarget(step, analysis, problems, location);
    if (checks.table) requireTable(step, analysis, problems, location);
    if (checks.calendar) requireCalendar(step, analysis, problems, location);
    if (checks.kindsAllowed) kindCheck(checks, step, analysis, problems, location);
    if (checks.extra == Extra::flow)
        flowStepProblems(step, location, screen, analysis, problems);
    else
        extraChecks(checks, step, analysis, problems, location);
    return problems;
}

QList<ExportProblem> ExportProblem::objectStepProblems(const KelvasterObject& object, const KScreen& screen,
                                                       const SwiftGenerator& analysis)
{
    QList<ExportProblem> problems;
    // Most objects have no handlers: their place is not spelt out.
    if (object.handlers.isEmpty()) return problems;
    const QString place =
        &object == &screen ? screen.name + u" · "_qs : screen.name + u" · "_qs + object.name + u" · "_qs;
    for (const auto& handler : object.handlers) {
        const QString handlerPlace = place + rawText(handler->trigger) + u", step "_qs;
        qint64 number = 0;
        for (const auto& step : flattenSteps(handler->steps))
            problems.append(stepProblems(*step, handlerPlace + QString::number(++number), &screen, analysis));
    }
    return problems;
}

} // namespace kv
