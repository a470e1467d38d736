#include "core/authoring/StepSentence.h"

#include "core/models/behaviour/AddUpMode.h"
#include "core/models/behaviour/VerbSlots.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/papers/PaperScope.h"
#include "core/models/project/Formula.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/rich/MapOptions.h"
#include "core/models/rich/ModelView.h"
#include "core/values/TextRules.h"
#include "core/models/project/ProjectWalk.h"

#include <charconv>
#include <cmath>
#include <typeinfo>

namespace kv {

namespace {

const QString dash = u"—"_qs;

QString quoted(const QString& text)
{
    return u'“' + text + u'”';
}

QString orElse(const std::optional<QString>& text, const QString& fallback)
{
    return text ? *text : fallback;
}

// The whole part of a number, when it has one that a 64-bit integer holds. Converting NaN,
// infinity or a value out of range would be undefined, so such numbers do not fit.
std::optional<qint64> wholePart(double number)
{
    if (!std::isfinite(number)) return std::nullopt;
    const double whole = std::trunc(number);
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (whole < -limit || whole >= limit) return std::nullopt;
    return qint64(whole);
}

QString digits(qint64 number)
{
    return QString::number(number);
}

// A setValue number: whole numbers bare, others with two decimals, always with a full stop.
QString numberWords(double number)
{
    if (!std::isfinite(number)) return dash;
    const double rounded = std::round(number);
    if (number == rounded) {
        const auto whole = wholePart(rounded);
        return whole ? digits(*whole) : dash;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, 2);
    if (result.ec != std::errc()) return dash;
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString lowerFirst(QString text)
{
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text;
}

} // namespace

StepSentence::Index::Index(const KelvasterProject& project)
{
    const auto addSteps = [this](const QList<ActionRulePtr>& steps) {
        for (const auto& step : flattenSteps(steps))
            if (!stepVerbs.contains(step->id)) stepVerbs.insert(step->id, step->verb);
    };
    for (const auto& screen : project.screens) {
        for (const auto& object : screen->allObjects()) {
            if (!objects.contains(object->id)) objects.insert(object->id, object);
            for (const auto& handler : object->handlers)
                addSteps(handler->steps);
        }
    }
    for (const auto& module : project.modules)
        addSteps(module->steps);
    if (project.app)
        for (const auto& handler : project.app->handlers)
            addSteps(handler->steps);
}

StepSentence::StepSentence(const KelvasterProject& project, const KScreen& screen, const Index* index)
    : project(project), screen(screen), index(index), screenObjects(screen.allObjects())
{
}

QString StepSentence::missing(const QString& part)
{
    return u"— "_qs + part + u" is still missing —"_qs;
}

KelvasterObjectPtr StepSentence::findObject(const std::optional<QUuid>& id) const
{
    if (!id) return nullptr;
    for (const auto& object : screenObjects)
        if (object->id == *id) return object;
    if (index) return index->objects.value(*id);
    for (const auto& other : project.screens)
        for (const auto& object : other->allObjects())
            if (object->id == *id) return object;
    return nullptr;
}

std::optional<QString> StepSentence::objectName(const std::optional<QUuid>& id) const
{
    if (const auto object = findObject(id)) return object->name;
    return std::nullopt;
}

std::optional<QString> StepSentence::screenTitle(const std::optional<QUuid>& id,
                                                 const KelvasterProject& project)
{
    if (const auto screen = project.screen(id)) return screen->title;
    return std::nullopt;
}

QString StepSentence::stepResultWording(const QUuid& stepID) const
{
    std::optional<ActionVerb> verb;
    if (index) {
        if (const auto found = index->stepVerbs.constFind(stepID); found != index->stepVerbs.constEnd())
            verb = *found;
    } else {
        const auto search = [&](const QList<ActionRulePtr>& steps) {
            if (verb) return;
            if (const auto step = findStep(steps, stepID)) verb = step->verb;
        };
        walkStepLists(project, search);
    }
    if (!verb) return u"what an earlier step wrote"_qs;
    return u"what "_qs + title(*verb) + u" wrote"_qs;
}

QString StepSentence::wording(const ValueRef& ref) const
{
    if (ref.parameterName) return *ref.parameterName;
    if (ref.preferenceName) return u"Setting "_qs + quoted(*ref.preferenceName);
    if (ref.eventFact) return u"the "_qs + ref.eventFact->toLower() + u" this event gave"_qs;
    if (ref.variableName) return u"the variable "_qs + *ref.variableName;
    if (ref.stepID) return stepResultWording(*ref.stepID);
    if (const auto object = findObject(ref.objectID)) {
        if (ref.property == ValueRef::Property::cell)
            return ref.column && !ref.column->isEmpty() ? object->name + u"’s "_qs + *ref.column
                                                        : object->name + u".Cell"_qs;
        return object->name + u'.' + rawText(ref.property);
    }
    return dash;
}

std::optional<QString> StepSentence::valueWording(const ActionRule& step) const
{
    if (!step.valueRef) {
        if (step.stringValue.isEmpty()) return std::nullopt;
        return quoted(step.stringValue);
    }
    const QString words = wording(*step.valueRef);
    if (step.stringValue.contains(u"{}")) {
        QString text = step.stringValue;
        text.replace(u"{}"_qs, u"…"_qs);
        return quoted(text) + u", with "_qs + words + u" in place of …"_qs;
    }
    return words;
}

std::optional<QString> StepSentence::fromWording(const ActionRule& step) const
{
    auto words = valueWording(step);
    if (words && step.valueRef) return u"from "_qs + *words;
    return words;
}

std::optional<QString> StepSentence::whoseClause(const std::optional<QString>& column,
                                                 const std::optional<QString>& valueWording)
{
    if (!column) return std::nullopt;
    return u" whose "_qs + *column + u" is "_qs + orElse(valueWording, dash);
}

std::optional<QString> StepSentence::argumentWording(const ModuleParameter& parameter,
                                                     const ActionRule& step) const
{
    const auto argument = step.arguments.constFind(parameter.name);
    if (argument == step.arguments.constEnd()) return std::nullopt;
    if (argument->valueRef) return wording(*argument->valueRef);
    if (!argument->literal.isEmpty()) return quoted(argument->literal);
    return std::nullopt;
}

QStringList StepSentence::argumentWordings(const QList<ModuleParameterPtr>& parameters,
                                           const ActionRule& step) const
{
    QStringList wordings;
    for (const auto& parameter : parameters)
        if (const auto words = argumentWording(*parameter, step)) wordings.append(*words);
    return wordings;
}

QList<ActionRulePtr> StepSentence::arms(const QList<ActionRulePtr>& steps)
{
    QList<ActionRulePtr> found;
    for (const auto& step : steps)
        if (step->verb == ActionVerb::whenValue) found.append(step);
    return found;
}

QString StepSentence::nestedSentence(const ActionRule& step) const
{
    return lowerFirst(sentence(step));
}

QStringList StepSentence::nestedSentences(const QList<ActionRulePtr>& steps) const
{
    QStringList sentences;
    sentences.reserve(steps.size());
    for (const auto& step : steps)
        sentences.append(nestedSentence(*step));
    return sentences;
}

QString StepSentence::innerOf(const QList<ActionRulePtr>& steps, const QString& whenEmpty) const
{
    if (steps.isEmpty()) return whenEmpty;
    return nestedSentences(steps).join(u", "_qs);
}

std::optional<QString> StepSentence::conditionPhrase(const ActionCondition& condition) const
{
    QString subject;
    if (condition.variableName && !condition.variableName->isEmpty()) {
        subject = *condition.variableName;
    } else if (condition.parameterName && !condition.parameterName->isEmpty()) {
        subject = *condition.parameterName;
    } else if (condition.preferenceName && !condition.preferenceName->isEmpty()) {
        subject = *condition.preferenceName;
    } else {
        const auto object = findObject(condition.subjectObjectID);
        if (!object) return std::nullopt;
        subject = condition.column ? object->name + u"'s "_qs + *condition.column : object->name;
    }
    QString words;
    using T = ActionCondition::Test;
    switch (condition.test) {
    case T::isEmpty:
        words = u"is empty"_qs;
        break;
    case T::isNotEmpty:
        words = u"is not empty"_qs;
        break;
    case T::equals:
        words = u"is "_qs + quoted(condition.value);
        break;
    case T::notEquals:
        words = u"is not "_qs + quoted(condition.value);
        break;
    case T::isOn:
        words = u"is on"_qs;
        break;
    case T::isOff:
        words = u"is off"_qs;
        break;
    case T::isGreater:
        words = u"is greater than "_qs + condition.value;
        break;
    case T::isLess:
        words = u"is less than "_qs + condition.value;
        break;
    case T::hasSelection:
        words = u"has a selected row"_qs;
        break;
    case T::hasNoSelection:
        words = u"has no selected row"_qs;
        break;
    case T::contains:
        words = u"contains "_qs + quoted(condition.value);
        break;
    }
    return u"only if "_qs + subject + u' ' + words;
}

QString StepSentence::sentence(const ActionRule& step) const
{
    const auto T = objectName(step.targetObjectID);
    const auto S = objectName(step.sourceObjectID);
    const auto& B = step.targetTable;
    const auto V = valueWording(step);
    const auto& O = step.option;
    const QString& X = step.stringValue;
    const double N = step.numberValue;

    const auto target = [&](const QString& what) { return orElse(T, missing(what)); };
    const auto value = [&] { return orElse(V, dash); };
    // The option as the step's menu reads it while the step has none.
    const auto optionWords = [&] { return orElse(O, VerbSlots::optionDefault(step.verb)).toLower(); };
    const auto column = [](const std::optional<QString>& name) { return orElse(name, u"a column"_qs); };

    using A = ActionVerb;
    switch (step.verb) {
    case A::openScreen:
        return T ? u"Open "_qs + *T : missing(u"a screen"_qs);
    case A::goBack:
        return u"Go back"_qs;
    case A::presentModal:
        return T ? u"Present "_qs + *T + u" over this screen"_qs : missing(u"a screen"_qs);
    case A::dismissModal:
        return u"Close the screen presented over this one"_qs;
    case A::goToTab:
        return T ? u"Switch to the "_qs + *T + u" tab"_qs : missing(u"a tab"_qs);
    case A::openArea:
        if (const auto area = project.area(step.areaID)) return u"Go into "_qs + area->name;
        return missing(u"an area"_qs);
    case A::leaveArea:
        return u"Come back out to the hub"_qs;
    case A::addRow:
        if (!T) return missing(u"a list"_qs);
        if (V) return u"Add a row to "_qs + *T + u" with "_qs + *V;
        return u"Add a row to "_qs + *T + u" from the fields on this screen"_qs;
    case A::deleteSelectedRow:
        return u"Remove the selected row from "_qs + orElse(T, u"the list"_qs);
    case A::saveRecord:
        return B ? u"Save the fields on this screen into "_qs + *B : missing(u"a table"_qs);
    case A::updateRecord:
        return B ? u"Update the selected record in "_qs + *B : missing(u"a table"_qs);
    case A::deleteRecord:
        return B ? u"Delete the selected record from "_qs + *B : missing(u"a table"_qs);
    case A::loadRecords:
        if (!T || !B) return missing(u"a list and a table"_qs);
        return u"Fill "_qs + *T + u" from "_qs + *B;
    case A::loadRelated:
        if (!T || !B) return missing(u"a list and a table"_qs);
        return u"Fill "_qs + *T + u" from "_qs + *B + u" — every row whose "_qs + column(step.columnName) +
               u" matches "_qs + value();
    case A::filterList:
        if (!T || !B) return missing(u"a list and a table"_qs);
        if (V && !V->isEmpty())
            return u"Show only the rows from "_qs + *B + u" in "_qs + *T + u" whose "_qs +
                   column(step.columnName) + u" contains "_qs + *V;
        return u"Show every row from "_qs + *B + u" in "_qs + *T + u" again"_qs;
    case A::fillFormFromRow:
        if (!T) return missing(u"a list"_qs);
        return u"Copy the selected row of "_qs + *T + u" into the fields"_qs +
               (S ? u" on "_qs + *S : QString());
    case A::sortList: {
        if (!T) return missing(u"a list"_qs);
        const auto whole = wholePart(N);
        const bool fits = whole && *whole < std::numeric_limits<qint64>::max();
        return u"Sort "_qs + *T + u" by column "_qs + (fits ? digits(*whole + 1) : dash) +
               (step.boolValue ? QString() : u", Z to A and 9 to 0"_qs);
    }
    case A::lookupValue:
        if (!T || !B) return missing(u"a field and a table"_qs);
        return u"Find the "_qs + *B + u" row whose "_qs + column(step.columnName) + u" is "_qs + value() +
               u" and put its "_qs + column(step.resultColumn) + u" into "_qs + *T;
    case A::addUp: {
        if (!T || !B) return missing(u"a field and a table"_qs);
        const AddUpMode mode = O ? enumFromRaw<AddUpMode>(*O).value_or(AddUpMode::total) : AddUpMode::total;
        const QString subject = mode == AddUpMode::howMany
                                    ? *B + u" rows"_qs
                                    : u"the "_qs + column(step.resultColumn) + u" of "_qs + *B;
        return u"Put "_qs + rawText(mode).toLower() + u" of "_qs + subject +
               whoseClause(step.columnName, V).value_or(QString()) + u" into "_qs + *T;
    }
    case A::calculate: {
        // The result goes into a field, and is kept in the variable the step names.
        const QString kept = step.columnName.value_or(QString());
        if (!T && kept.isEmpty()) return missing(u"a field"_qs);
        if (trimSpacesAndTabs(X).isEmpty()) return missing(u"a formula"_qs);
        const Formula formula(X);
        const QString head = T ? u"Set "_qs + *T + u" to "_qs : u"Keep "_qs;
        const QString tail = kept.isEmpty() ? QString() : (T ? u" and keep it in "_qs : u" in "_qs) + kept;
        if (formula.error) return head + X + tail + u" — "_qs + *formula.error;
        return head + (formula.root ? Formula::describe(*formula.root) : formula.source) + tail;
    }
    case A::showAlert:
        return u"Show the message "_qs + orElse(fromWording(step), dash);
    case A::setEnabled:
        if (!T) return missing(u"a control"_qs);
        return (step.boolValue ? u"Enable "_qs : u"Disable "_qs) + *T;
    case A::setVisible:
        if (!T) return missing(u"a control"_qs);
        return (step.boolValue ? u"Show "_qs : u"Hide "_qs) + *T;
    case A::setText:
        if (!T) return missing(u"a control"_qs);
        return u"Set the text of "_qs + *T + u" to "_qs + value();
    case A::setValue: {
        const auto object = findObject(step.targetObjectID);
        if (!object) return missing(u"a control"_qs);
        if (typeid(*object) == typeid(KSwitch))
            return u"Set "_qs + object->name + u" to "_qs + (step.boolValue ? u"on"_qs : u"off"_qs);
        return u"Set "_qs + object->name + u" to "_qs + numberWords(N);
    }
    case A::clearText:
        return T ? u"Clear "_qs + *T : missing(u"a field"_qs);
    case A::clearForm:
        return u"Clear every field on this screen"_qs;
    case A::toggleValue:
        return T ? u"Toggle "_qs + *T : missing(u"a switch"_qs);
    case A::copyValue:
        if (!S || !T) return missing(u"a source and a destination"_qs);
        return u"Copy the value of "_qs + *S + u" into "_qs + *T;
    case A::copyToClipboard:
        return u"Put "_qs + value() + u" on the clipboard"_qs;
    case A::openURL:
        return u"Open the link "_qs + orElse(fromWording(step), dash);
    case A::setSetting:
        if (!step.targetPreference || step.targetPreference->isEmpty()) return missing(u"a setting"_qs);
        return u"Set the setting "_qs + quoted(*step.targetPreference) + u" to "_qs + value();
    case A::share:
        return u"Share "_qs + value();
    case A::shareImage:
        return u"Share a picture of "_qs + target(u"a canvas or Gantt chart"_qs);
    case A::takePhoto:
        return u"Take a picture with "_qs + target(u"a camera"_qs);
    case A::startScanning:
        return u"Start "_qs + target(u"a camera"_qs) + u" scanning"_qs;
    case A::stopScanning:
        return u"Stop "_qs + target(u"a camera"_qs) + u" scanning"_qs;
    case A::clearCaptures:
        return u"Clear what "_qs + target(u"a camera"_qs) + u" has seen"_qs;
    case A::startTimer:
        return u"Start "_qs + target(u"a timer"_qs);
    case A::stopTimer:
        return u"Stop "_qs + target(u"a timer"_qs);
    case A::resetTimer:
        return u"Put "_qs + target(u"a timer"_qs) + u" back to nought"_qs;
    case A::putTheTimeIn:
        return u"Put the time now into "_qs + target(u"a field"_qs);
    case A::showDocument:
        return u"Show "_qs + value() + u" in "_qs + target(u"a document viewer"_qs);
    case A::goToPage:
        return u"Turn "_qs + target(u"a document viewer"_qs) + u" to page "_qs + value();
    case A::findInDocument:
        return u"Find "_qs + value() + u" in "_qs + target(u"a document viewer"_qs);
    case A::printDocument:
        return u"Print "_qs + target(u"a document viewer"_qs);
    case A::makeDocument: {
        const QString where = orElse(T, u"— nowhere yet —"_qs);
        if (step.paperName && !step.paperName->isEmpty()) {
            QString scope;
            switch (paperScopeOfStep(step)) {
            case PaperScope::record:
                scope = u"the record on this screen"_qs;
                break;
            case PaperScope::shown:
                scope = u"the rows the list has found"_qs;
                break;
            case PaperScope::wholeTable:
                scope = u"every row"_qs;
                break;
            }
            return u"Make a PDF of "_qs + quoted(*step.paperName) + u" over "_qs + scope +
                   u" and put it in "_qs + where;
        }
        return u"Make a PDF of "_qs + screenTitle(step.sourceObjectID, project).value_or(u"this screen"_qs) +
               u" and put it in "_qs + where;
    }
    case A::useLocation:
        return u"Put my location, as "_qs + optionWords() + u", into "_qs + target(u"a field"_qs);
    case A::openDirections:
        return u"Open directions to "_qs + target(u"a destination"_qs) + u" in Apple Maps, "_qs +
               optionWords();
    case A::centerMap:
        return u"Center "_qs + target(u"a map"_qs) + u" on "_qs + optionWords();
    case A::distanceTo: {
        QString unitWords;
        const auto unit = O ? enumFromRaw<DistanceUnit>(*O) : std::nullopt;
        if (unit && *unit != DistanceUnit::asRead) unitWords = u", in "_qs + rawText(*unit).toLower();
        return u"Put the distance to "_qs + orElse(S, missing(u"a control with a selected row"_qs)) +
               u" into "_qs + target(u"a field"_qs) + unitWords;
    }
    case A::scheduleReminder:
        return u"Remind with "_qs + value() + u" at the time in "_qs + target(u"a field with the time"_qs);
    case A::cancelReminders:
        return u"Cancel every reminder"_qs;
    case A::readTag:
        return u"Read an NFC tag's "_qs + optionWords() + u" into "_qs + target(u"a field"_qs);
    case A::addPin: {
        QString placeWords;
        const bool hasPlace = step.place && !step.place->isEmpty();
        switch (O ? enumFromRaw<MapPlaceSource>(*O).value_or(MapPlaceSource::tapped)
                  : MapPlaceSource::tapped) {
        case MapPlaceSource::tapped:
            placeWords = u"where it was tapped"_qs;
            break;
        case MapPlaceSource::myLocation:
            placeWords = u"where the phone is"_qs;
            break;
        case MapPlaceSource::address:
            placeWords = u"at "_qs + (hasPlace ? quoted(*step.place) : missing(u"an address"_qs));
            break;
        case MapPlaceSource::coordinate:
            placeWords = u"at "_qs + (hasPlace ? *step.place : missing(u"a coordinate"_qs));
            break;
        }
        return u"Set a pin called "_qs + value() + u" on "_qs + target(u"a map"_qs) + u' ' + placeWords;
    }
    case A::removePins:
        return u"Remove "_qs + (O == u"The selected pin"_qs ? u"the selected pin"_qs : u"every pin"_qs) +
               u" from "_qs + target(u"a map"_qs);
    case A::zoomMap:
        return u"Zoom "_qs + target(u"a map"_qs) + u" to "_qs + optionWords() + u" level"_qs;
    case A::setModelView: {
        const ModelView view = O ? enumFromRaw<ModelView>(*O).value_or(ModelView::iso) : ModelView::iso;
        return u"Look at "_qs + target(u"a model"_qs) + u' ' + phrase(view).toLower();
    }
    case A::explodeModel:
        if (!(N > 0)) return u"Put "_qs + target(u"a model"_qs) + u" back together"_qs;
        return u"Pull "_qs + target(u"a model"_qs) + u" apart, "_qs +
               (std::isfinite(N) ? Formula::numberText(N) : dash) + u" of the way"_qs;
    case A::showOnlyPart:
        return u"Show only the picked part of "_qs + target(u"a model"_qs);
    case A::showAllParts:
        return u"Show every part of "_qs + target(u"a model"_qs) + u" again"_qs;
    case A::colorPart:
        return u"Colour the picked part of "_qs + target(u"a model"_qs) + u' ' +
               orElse(V, missing(u"a colour"_qs));
    case A::placeInSpace:
        return u"Put "_qs + target(u"a model"_qs) + u" in the room in front of you"_qs;
    case A::showModel:
        return u"Show "_qs + orElse(V, missing(u"a file"_qs)) + u" in "_qs + target(u"a model"_qs);
    case A::shareFile:
        return u"Share the file of "_qs + orElse(T, u"— nothing is picked yet —"_qs);
    case A::setVariable:
        return u"Remember "_qs + orElse(V, u"nothing"_qs) + u" in "_qs +
               (step.columnName && !step.columnName->isEmpty() ? *step.columnName
                                                               : missing(u"a variable"_qs));
    case A::forEachRow: {
        QString list = T ? *T : B ? *B : missing(u"a list"_qs);
        if (O == u"Every row in the table"_qs) list += u"'s table"_qs;
        return u"For every row of "_qs + list + u": "_qs + innerOf(step.thenSteps, u"nothing yet"_qs);
    }
    case A::choose: {
        const QString subject = orElse(V, missing(u"something to look at"_qs));
        const auto found = arms(step.thenSteps);
        if (found.isEmpty()) return u"Depending on "_qs + subject + u": — no arms yet —"_qs;
        return u"Depending on "_qs + subject + u": "_qs + nestedSentences(found).join(u"; "_qs);
    }
    case A::whenValue: {
        const QString inner = innerOf(step.thenSteps, u"nothing yet"_qs);
        if (!X.isEmpty()) return u"When it is "_qs + quoted(X) + u": "_qs + inner;
        return u"Anything else: "_qs + inner;
    }
    case A::searchPlaces: {
        QString centre;
        const bool hasPlace = step.place && !step.place->isEmpty();
        switch (O ? enumFromRaw<NearbyCentre>(*O).value_or(NearbyCentre::aroundMe) : NearbyCentre::aroundMe) {
        case NearbyCentre::aroundMe:
            centre = u"around the phone"_qs;
            break;
        case NearbyCentre::aroundSelectedPin:
            centre = u"around the selected pin"_qs;
            break;
        case NearbyCentre::aroundMapCentre:
            centre = u"around what the map shows"_qs;
            break;
        case NearbyCentre::aroundPlace:
            centre = u"around "_qs + (hasPlace ? quoted(*step.place) : missing(u"a place"_qs));
            break;
        }
        QString radius;
        if (N > 0) {
            const auto whole = wholePart(N);
            radius = u" within "_qs + (whole ? digits(*whole) : dash) + u" m"_qs;
        }
        return u"Search "_qs + value() + u' ' + centre + radius + u" and pin what is found on "_qs +
               target(u"a map"_qs);
    }
    case A::followMe:
        return (O == u"Off"_qs ? u"Stop following"_qs : u"Follow"_qs) + u" the phone on "_qs +
               target(u"a map"_qs);
    case A::watchRadius: {
        const auto whole = wholePart(std::isnan(N) ? N : std::max(N, 1.0));
        const auto centreCase = O ? enumFromRaw<NearbyCentre>(*O) : std::nullopt;
        QString centre;
        if (!centreCase || *centreCase == NearbyCentre::aroundSelectedPin)
            centre = u"the selected pin"_qs;
        else
            centre = step.place && !step.place->isEmpty() ? quoted(*step.place) : missing(u"a place"_qs);
        return u"Fire Near a Pin on "_qs + target(u"a map"_qs) + u" when the phone comes within "_qs +
               (whole ? digits(*whole) : dash) + u" m of "_qs + centre;
    }
    case A::lookUpPlace:
        return u"Look up "_qs + value() + u" and put its "_qs + optionWords() + u" into "_qs +
               target(u"a field"_qs);
    case A::translate:
        return u"Translate "_qs + value() + u" into "_qs + target(u"a field"_qs);
    case A::summarize:
        return u"Summarize "_qs + value() + u" into "_qs + target(u"a field"_qs);
    case A::rewrite:
        return u"Rewrite "_qs + value() + u" into "_qs + target(u"a field"_qs);
    case A::extract:
        return u"Fill the form from "_qs + value();
    case A::classify:
        return u"Classify "_qs + value() + u" into "_qs + target(u"a picker"_qs);
    case A::ask:
        return u"Answer "_qs + value() + u" into "_qs + target(u"a label"_qs);
    case A::sentiment:
        return u"Measure how "_qs + value() + u" feels, into "_qs + target(u"a field"_qs);
    case A::detectLanguage:
        return u"Tell the language of "_qs + value() + u", into "_qs + target(u"a field"_qs);
    case A::findSimilar:
        return u"Sort "_qs + target(u"a list"_qs) + u" by likeness to "_qs + value();
    case A::dictate:
        return u"Dictate into "_qs + target(u"a field"_qs);
    case A::speak:
        return u"Read "_qs + value() + u" aloud"_qs;
    case A::playHaptic:
        return u"Play a short haptic"_qs;
    case A::playSound:
        return u"Play the "_qs + (X.isEmpty() ? u"Tap"_qs : X) + u" sound"_qs;
    case A::fetchURL:
        if (!T) return missing(u"a control"_qs);
        return u"Fetch "_qs + value() + u" into "_qs + *T;
    case A::pickPhoto:
        return T ? u"Let the person choose a photo for "_qs + *T : missing(u"an image"_qs);
    case A::pickContact:
        return u"Fill the fields"_qs + (T ? u" on "_qs + *T : QString()) +
               u" from a contact the person picks"_qs;
    case A::addToCalendar:
        return T ? u"Add this screen's appointment to the real calendar behind "_qs + *T
                 : missing(u"a calendar"_qs);
    case A::loadCalendar:
        return T ? u"Load the real calendar's events into "_qs + *T : missing(u"a calendar"_qs);
    case A::callModule: {
        const auto module = project.moduleWithID(step.moduleID);
        if (!module) return missing(u"a module"_qs);
        const auto wordings = argumentWordings(module->parameters, step);
        if (wordings.isEmpty()) return u"Run "_qs + module->name;
        return u"Run "_qs + module->name + u" with "_qs + wordings.join(u", "_qs);
    }
    case A::branch: {
        std::optional<QString> question;
        if (step.condition) question = conditionPhrase(*step.condition);
        // Only the phrase's own lead-in goes: a value or name that says "only if " stays as typed.
        const QString lead = u"only if "_qs;
        const QString asked = question
                                  ? (question->startsWith(lead) ? question->sliced(lead.size()) : *question)
                                  : missing(u"a question"_qs);
        QString sentence = u"If "_qs + asked + u": "_qs + innerOf(step.thenSteps, u"nothing"_qs);
        if (!step.elseSteps.isEmpty())
            sentence += u", otherwise "_qs + nestedSentences(step.elseSteps).join(u", "_qs);
        return sentence;
    }
    }
    return QString();
}

} // namespace kv
