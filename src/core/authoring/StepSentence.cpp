#include "core/authoring/StepSentence.h"

#include "core/models/behaviour/AddUpMode.h"
#include "core/models/behaviour/VerbSlots.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/papers/PaperScope.h"
#include "core/models/project/Formula.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/rich/MapOptions.h"
#include "core/models/rich/ModelView.h"

#include <charconv>
#include <cmath>
#include <typeinfo>

namespace kv {

namespace {

const QString dash = QStringLiteral("—");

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
    return QStringLiteral("— ") + part + QStringLiteral(" is still missing —");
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
        for (const auto& other : project.screens)
            for (const auto& object : other->allObjects())
                for (const auto& handler : object->handlers)
                    search(handler->steps);
        for (const auto& module : project.modules)
            search(module->steps);
        if (project.app)
            for (const auto& handler : project.app->handlers)
                search(handler->steps);
    }
    if (!verb) return QStringLiteral("what an earlier step wrote");
    return QStringLiteral("what ") + title(*verb) + QStringLiteral(" wrote");
}

QString StepSentence::wording(const ValueRef& ref) const
{
    if (ref.parameterName) return *ref.parameterName;
    if (ref.preferenceName) return QStringLiteral("Setting ") + quoted(*ref.preferenceName);
    if (ref.eventFact)
        return QStringLiteral("the ") + ref.eventFact->toLower() + QStringLiteral(" this event gave");
    if (ref.variableName) return QStringLiteral("the variable ") + *ref.variableName;
    if (ref.stepID) return stepResultWording(*ref.stepID);
    if (const auto object = findObject(ref.objectID)) {
        if (ref.property == ValueRef::Property::cell)
            return ref.column && !ref.column->isEmpty() ? object->name + QStringLiteral("’s ") + *ref.column
                                                        : object->name + QStringLiteral(".Cell");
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
        text.replace(QStringLiteral("{}"), QStringLiteral("…"));
        return quoted(text) + QStringLiteral(", with ") + words + QStringLiteral(" in place of …");
    }
    return words;
}

std::optional<QString> StepSentence::fromWording(const ActionRule& step) const
{
    auto words = valueWording(step);
    if (words && step.valueRef) return QStringLiteral("from ") + *words;
    return words;
}

std::optional<QString> StepSentence::whoseClause(const std::optional<QString>& column,
                                                 const std::optional<QString>& valueWording)
{
    if (!column) return std::nullopt;
    return QStringLiteral(" whose ") + *column + QStringLiteral(" is ") + orElse(valueWording, dash);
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
    return nestedSentences(steps).join(QStringLiteral(", "));
}

std::optional<QString> StepSentence::conditionPhrase(const ActionCondition& condition) const
{
    QString subject;
    if (condition.variableName && !condition.variableName->isEmpty()) {
        subject = *condition.variableName;
    } else {
        const auto object = findObject(condition.subjectObjectID);
        if (!object) return std::nullopt;
        subject = condition.column ? object->name + QStringLiteral("'s ") + *condition.column : object->name;
    }
    QString words;
    using T = ActionCondition::Test;
    switch (condition.test) {
    case T::isEmpty:
        words = QStringLiteral("is empty");
        break;
    case T::isNotEmpty:
        words = QStringLiteral("is not empty");
        break;
    case T::equals:
        words = QStringLiteral("is ") + quoted(condition.value);
        break;
    case T::notEquals:
        words = QStringLiteral("is not ") + quoted(condition.value);
        break;
    case T::isOn:
        words = QStringLiteral("is on");
        break;
    case T::isOff:
        words = QStringLiteral("is off");
        break;
    case T::isGreater:
        words = QStringLiteral("is greater than ") + condition.value;
        break;
    case T::isLess:
        words = QStringLiteral("is less than ") + condition.value;
        break;
    case T::hasSelection:
        words = QStringLiteral("has a selected row");
        break;
    case T::hasNoSelection:
        words = QStringLiteral("has no selected row");
        break;
    case T::contains:
        words = QStringLiteral("contains ") + quoted(condition.value);
        break;
    }
    return QStringLiteral("only if ") + subject + u' ' + words;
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
    const auto column = [](const std::optional<QString>& name) {
        return orElse(name, QStringLiteral("a column"));
    };

    using A = ActionVerb;
    switch (step.verb) {
    case A::openScreen:
        return T ? QStringLiteral("Open ") + *T : missing(QStringLiteral("a screen"));
    case A::goBack:
        return QStringLiteral("Go back");
    case A::presentModal:
        return T ? QStringLiteral("Present ") + *T + QStringLiteral(" over this screen")
                 : missing(QStringLiteral("a screen"));
    case A::dismissModal:
        return QStringLiteral("Close the screen presented over this one");
    case A::goToTab:
        return T ? QStringLiteral("Switch to the ") + *T + QStringLiteral(" tab")
                 : missing(QStringLiteral("a tab"));
    case A::openArea:
        if (const auto area = project.area(step.areaID)) return QStringLiteral("Go into ") + area->name;
        return missing(QStringLiteral("an area"));
    case A::leaveArea:
        return QStringLiteral("Come back out to the hub");
    case A::addRow:
        if (!T) return missing(QStringLiteral("a list"));
        if (V) return QStringLiteral("Add a row to ") + *T + QStringLiteral(" with ") + *V;
        return QStringLiteral("Add a row to ") + *T + QStringLiteral(" from the fields on this screen");
    case A::deleteSelectedRow:
        return QStringLiteral("Remove the selected row from ") + orElse(T, QStringLiteral("the list"));
    case A::saveRecord:
        return B ? QStringLiteral("Save the fields on this screen into ") + *B
                 : missing(QStringLiteral("a table"));
    case A::updateRecord:
        return B ? QStringLiteral("Update the selected record in ") + *B : missing(QStringLiteral("a table"));
    case A::deleteRecord:
        return B ? QStringLiteral("Delete the selected record from ") + *B
                 : missing(QStringLiteral("a table"));
    case A::loadRecords:
        if (!T || !B) return missing(QStringLiteral("a list and a table"));
        return QStringLiteral("Fill ") + *T + QStringLiteral(" from ") + *B;
    case A::loadRelated:
        if (!T || !B) return missing(QStringLiteral("a list and a table"));
        return QStringLiteral("Fill ") + *T + QStringLiteral(" from ") + *B +
               QStringLiteral(" — every row whose ") + column(step.columnName) + QStringLiteral(" matches ") +
               value();
    case A::filterList:
        if (!T || !B) return missing(QStringLiteral("a list and a table"));
        if (V && !V->isEmpty())
            return QStringLiteral("Show only the rows from ") + *B + QStringLiteral(" in ") + *T +
                   QStringLiteral(" whose ") + column(step.columnName) + QStringLiteral(" contains ") + *V;
        return QStringLiteral("Show every row from ") + *B + QStringLiteral(" in ") + *T +
               QStringLiteral(" again");
    case A::fillFormFromRow:
        if (!T) return missing(QStringLiteral("a list"));
        return QStringLiteral("Copy the selected row of ") + *T + QStringLiteral(" into the fields") +
               (S ? QStringLiteral(" on ") + *S : QString());
    case A::sortList: {
        if (!T) return missing(QStringLiteral("a list"));
        const auto whole = wholePart(N);
        const bool fits = whole && *whole < std::numeric_limits<qint64>::max();
        return QStringLiteral("Sort ") + *T + QStringLiteral(" by column ") +
               (fits ? digits(*whole + 1) : dash);
    }
    case A::lookupValue:
        if (!T || !B) return missing(QStringLiteral("a field and a table"));
        return QStringLiteral("Find the ") + *B + QStringLiteral(" row whose ") + column(step.columnName) +
               QStringLiteral(" is ") + value() + QStringLiteral(" and put its ") +
               column(step.resultColumn) + QStringLiteral(" into ") + *T;
    case A::addUp: {
        if (!T || !B) return missing(QStringLiteral("a field and a table"));
        const AddUpMode mode = O ? enumFromRaw<AddUpMode>(*O).value_or(AddUpMode::total) : AddUpMode::total;
        const QString subject =
            mode == AddUpMode::howMany
                ? *B + QStringLiteral(" rows")
                : QStringLiteral("the ") + column(step.resultColumn) + QStringLiteral(" of ") + *B;
        return QStringLiteral("Put ") + rawText(mode).toLower() + QStringLiteral(" of ") + subject +
               whoseClause(step.columnName, V).value_or(QString()) + QStringLiteral(" into ") + *T;
    }
    case A::calculate: {
        if (!T) return missing(QStringLiteral("a field"));
        QStringView trimmed = X;
        while (!trimmed.isEmpty() && (trimmed.front() == u' ' || trimmed.front() == u'\t'))
            trimmed = trimmed.sliced(1);
        while (!trimmed.isEmpty() && (trimmed.back() == u' ' || trimmed.back() == u'\t'))
            trimmed.chop(1);
        if (trimmed.isEmpty()) return missing(QStringLiteral("a formula"));
        const Formula formula(X);
        if (formula.error)
            return QStringLiteral("Set ") + *T + QStringLiteral(" to ") + X + QStringLiteral(" — ") +
                   *formula.error;
        return QStringLiteral("Set ") + *T + QStringLiteral(" to ") +
               (formula.root ? Formula::describe(*formula.root) : formula.source);
    }
    case A::showAlert:
        return QStringLiteral("Show the message ") + orElse(fromWording(step), dash);
    case A::setEnabled:
        if (!T) return missing(QStringLiteral("a control"));
        return (step.boolValue ? QStringLiteral("Enable ") : QStringLiteral("Disable ")) + *T;
    case A::setVisible:
        if (!T) return missing(QStringLiteral("a control"));
        return (step.boolValue ? QStringLiteral("Show ") : QStringLiteral("Hide ")) + *T;
    case A::setText:
        if (!T) return missing(QStringLiteral("a control"));
        return QStringLiteral("Set the text of ") + *T + QStringLiteral(" to ") + value();
    case A::setValue: {
        const auto object = findObject(step.targetObjectID);
        if (!object) return missing(QStringLiteral("a control"));
        if (typeid(*object) == typeid(KSwitch))
            return QStringLiteral("Set ") + object->name + QStringLiteral(" to ") +
                   (step.boolValue ? QStringLiteral("on") : QStringLiteral("off"));
        return QStringLiteral("Set ") + object->name + QStringLiteral(" to ") + numberWords(N);
    }
    case A::clearText:
        return T ? QStringLiteral("Clear ") + *T : missing(QStringLiteral("a field"));
    case A::clearForm:
        return QStringLiteral("Clear every field on this screen");
    case A::toggleValue:
        return T ? QStringLiteral("Toggle ") + *T : missing(QStringLiteral("a switch"));
    case A::copyValue:
        if (!S || !T) return missing(QStringLiteral("a source and a destination"));
        return QStringLiteral("Copy the value of ") + *S + QStringLiteral(" into ") + *T;
    case A::copyToClipboard:
        return QStringLiteral("Put ") + value() + QStringLiteral(" on the clipboard");
    case A::openURL:
        return QStringLiteral("Open the link ") + orElse(fromWording(step), dash);
    case A::setSetting:
        if (!step.targetPreference || step.targetPreference->isEmpty())
            return missing(QStringLiteral("a setting"));
        return QStringLiteral("Set the setting ") + quoted(*step.targetPreference) + QStringLiteral(" to ") +
               value();
    case A::share:
        return QStringLiteral("Share ") + value();
    case A::shareImage:
        return QStringLiteral("Share a picture of ") + target(QStringLiteral("a canvas or Gantt chart"));
    case A::takePhoto:
        return QStringLiteral("Take a picture with ") + target(QStringLiteral("a camera"));
    case A::startScanning:
        return QStringLiteral("Start ") + target(QStringLiteral("a camera")) + QStringLiteral(" scanning");
    case A::stopScanning:
        return QStringLiteral("Stop ") + target(QStringLiteral("a camera")) + QStringLiteral(" scanning");
    case A::clearCaptures:
        return QStringLiteral("Clear what ") + target(QStringLiteral("a camera")) +
               QStringLiteral(" has seen");
    case A::startTimer:
        return QStringLiteral("Start ") + target(QStringLiteral("a timer"));
    case A::stopTimer:
        return QStringLiteral("Stop ") + target(QStringLiteral("a timer"));
    case A::resetTimer:
        return QStringLiteral("Put ") + target(QStringLiteral("a timer")) + QStringLiteral(" back to nought");
    case A::putTheTimeIn:
        return QStringLiteral("Put the time now into ") + target(QStringLiteral("a field"));
    case A::showDocument:
        return QStringLiteral("Show ") + value() + QStringLiteral(" in ") +
               target(QStringLiteral("a document viewer"));
    case A::goToPage:
        return QStringLiteral("Turn ") + target(QStringLiteral("a document viewer")) +
               QStringLiteral(" to page ") + value();
    case A::findInDocument:
        return QStringLiteral("Find ") + value() + QStringLiteral(" in ") +
               target(QStringLiteral("a document viewer"));
    case A::printDocument:
        return QStringLiteral("Print ") + target(QStringLiteral("a document viewer"));
    case A::makeDocument: {
        const QString where = orElse(T, QStringLiteral("— nowhere yet —"));
        if (step.paperName && !step.paperName->isEmpty()) {
            QString scope;
            switch (paperScopeOfStep(step)) {
            case PaperScope::record:
                scope = QStringLiteral("the record on this screen");
                break;
            case PaperScope::shown:
                scope = QStringLiteral("the rows the list has found");
                break;
            case PaperScope::wholeTable:
                scope = QStringLiteral("every row");
                break;
            }
            return QStringLiteral("Make a PDF of ") + quoted(*step.paperName) + QStringLiteral(" over ") +
                   scope + QStringLiteral(" and put it in ") + where;
        }
        return QStringLiteral("Make a PDF of ") +
               screenTitle(step.sourceObjectID, project).value_or(QStringLiteral("this screen")) +
               QStringLiteral(" and put it in ") + where;
    }
    case A::useLocation:
        return QStringLiteral("Put my location, as ") + optionWords() + QStringLiteral(", into ") +
               target(QStringLiteral("a field"));
    case A::openDirections:
        return QStringLiteral("Open directions to ") + target(QStringLiteral("a destination")) +
               QStringLiteral(" in Apple Maps, ") + optionWords();
    case A::centerMap:
        return QStringLiteral("Center ") + target(QStringLiteral("a map")) + QStringLiteral(" on ") +
               optionWords();
    case A::distanceTo: {
        QString unitWords;
        const auto unit = O ? enumFromRaw<DistanceUnit>(*O) : std::nullopt;
        if (unit && *unit != DistanceUnit::asRead)
            unitWords = QStringLiteral(", in ") + rawText(*unit).toLower();
        return QStringLiteral("Put the distance to ") +
               orElse(S, missing(QStringLiteral("a control with a selected row"))) +
               QStringLiteral(" into ") + target(QStringLiteral("a field")) + unitWords;
    }
    case A::scheduleReminder:
        return QStringLiteral("Remind with ") + value() + QStringLiteral(" at the time in ") +
               target(QStringLiteral("a field with the time"));
    case A::cancelReminders:
        return QStringLiteral("Cancel every reminder");
    case A::readTag:
        return QStringLiteral("Read an NFC tag's ") + optionWords() + QStringLiteral(" into ") +
               target(QStringLiteral("a field"));
    case A::addPin: {
        QString placeWords;
        const bool hasPlace = step.place && !step.place->isEmpty();
        switch (O ? enumFromRaw<MapPlaceSource>(*O).value_or(MapPlaceSource::tapped)
                  : MapPlaceSource::tapped) {
        case MapPlaceSource::tapped:
            placeWords = QStringLiteral("where it was tapped");
            break;
        case MapPlaceSource::myLocation:
            placeWords = QStringLiteral("where the phone is");
            break;
        case MapPlaceSource::address:
            placeWords = QStringLiteral("at ") +
                         (hasPlace ? quoted(*step.place) : missing(QStringLiteral("an address")));
            break;
        case MapPlaceSource::coordinate:
            placeWords =
                QStringLiteral("at ") + (hasPlace ? *step.place : missing(QStringLiteral("a coordinate")));
            break;
        }
        return QStringLiteral("Set a pin called ") + value() + QStringLiteral(" on ") +
               target(QStringLiteral("a map")) + u' ' + placeWords;
    }
    case A::removePins:
        return QStringLiteral("Remove ") +
               (O == QStringLiteral("The selected pin") ? QStringLiteral("the selected pin")
                                                        : QStringLiteral("every pin")) +
               QStringLiteral(" from ") + target(QStringLiteral("a map"));
    case A::zoomMap:
        return QStringLiteral("Zoom ") + target(QStringLiteral("a map")) + QStringLiteral(" to ") +
               optionWords() + QStringLiteral(" level");
    case A::setModelView: {
        const ModelView view = O ? enumFromRaw<ModelView>(*O).value_or(ModelView::iso) : ModelView::iso;
        return QStringLiteral("Look at ") + target(QStringLiteral("a model")) + u' ' + phrase(view).toLower();
    }
    case A::explodeModel:
        if (!(N > 0))
            return QStringLiteral("Put ") + target(QStringLiteral("a model")) +
                   QStringLiteral(" back together");
        return QStringLiteral("Pull ") + target(QStringLiteral("a model")) + QStringLiteral(" apart, ") +
               (std::isfinite(N) ? Formula::numberText(N) : dash) + QStringLiteral(" of the way");
    case A::showOnlyPart:
        return QStringLiteral("Show only the picked part of ") + target(QStringLiteral("a model"));
    case A::showAllParts:
        return QStringLiteral("Show every part of ") + target(QStringLiteral("a model")) +
               QStringLiteral(" again");
    case A::colorPart:
        return QStringLiteral("Colour the picked part of ") + target(QStringLiteral("a model")) + u' ' +
               orElse(V, missing(QStringLiteral("a colour")));
    case A::placeInSpace:
        return QStringLiteral("Put ") + target(QStringLiteral("a model")) +
               QStringLiteral(" in the room in front of you");
    case A::showModel:
        return QStringLiteral("Show ") + orElse(V, missing(QStringLiteral("a file"))) +
               QStringLiteral(" in ") + target(QStringLiteral("a model"));
    case A::shareFile:
        return QStringLiteral("Share the file of ") + orElse(T, QStringLiteral("— nothing is picked yet —"));
    case A::setVariable:
        return QStringLiteral("Remember ") + orElse(V, QStringLiteral("nothing")) + QStringLiteral(" in ") +
               (step.columnName && !step.columnName->isEmpty() ? *step.columnName
                                                               : missing(QStringLiteral("a variable")));
    case A::forEachRow: {
        QString list = T ? *T : B ? *B : missing(QStringLiteral("a list"));
        if (O == QStringLiteral("Every row in the table")) list += QStringLiteral("'s table");
        return QStringLiteral("For every row of ") + list + QStringLiteral(": ") +
               innerOf(step.thenSteps, QStringLiteral("nothing yet"));
    }
    case A::choose: {
        const QString subject = orElse(V, missing(QStringLiteral("something to look at")));
        const auto found = arms(step.thenSteps);
        if (found.isEmpty())
            return QStringLiteral("Depending on ") + subject + QStringLiteral(": — no arms yet —");
        return QStringLiteral("Depending on ") + subject + QStringLiteral(": ") +
               nestedSentences(found).join(QStringLiteral("; "));
    }
    case A::whenValue: {
        const QString inner = innerOf(step.thenSteps, QStringLiteral("nothing yet"));
        if (!X.isEmpty()) return QStringLiteral("When it is ") + quoted(X) + QStringLiteral(": ") + inner;
        return QStringLiteral("Anything else: ") + inner;
    }
    case A::searchPlaces: {
        QString centre;
        const bool hasPlace = step.place && !step.place->isEmpty();
        switch (O ? enumFromRaw<NearbyCentre>(*O).value_or(NearbyCentre::aroundMe) : NearbyCentre::aroundMe) {
        case NearbyCentre::aroundMe:
            centre = QStringLiteral("around the phone");
            break;
        case NearbyCentre::aroundSelectedPin:
            centre = QStringLiteral("around the selected pin");
            break;
        case NearbyCentre::aroundMapCentre:
            centre = QStringLiteral("around what the map shows");
            break;
        case NearbyCentre::aroundPlace:
            centre = QStringLiteral("around ") +
                     (hasPlace ? quoted(*step.place) : missing(QStringLiteral("a place")));
            break;
        }
        QString radius;
        if (N > 0) {
            const auto whole = wholePart(N);
            radius = QStringLiteral(" within ") + (whole ? digits(*whole) : dash) + QStringLiteral(" m");
        }
        return QStringLiteral("Search ") + value() + u' ' + centre + radius +
               QStringLiteral(" and pin what is found on ") + target(QStringLiteral("a map"));
    }
    case A::followMe:
        return (O == QStringLiteral("Off") ? QStringLiteral("Stop following") : QStringLiteral("Follow")) +
               QStringLiteral(" the phone on ") + target(QStringLiteral("a map"));
    case A::watchRadius: {
        const auto whole = wholePart(std::isnan(N) ? N : std::max(N, 1.0));
        const auto centreCase = O ? enumFromRaw<NearbyCentre>(*O) : std::nullopt;
        QString centre;
        if (!centreCase || *centreCase == NearbyCentre::aroundSelectedPin)
            centre = QStringLiteral("the selected pin");
        else
            centre = step.place && !step.place->isEmpty() ? quoted(*step.place)
                                                          : missing(QStringLiteral("a place"));
        return QStringLiteral("Fire Near a Pin on ") + target(QStringLiteral("a map")) +
               QStringLiteral(" when the phone comes within ") + (whole ? digits(*whole) : dash) +
               QStringLiteral(" m of ") + centre;
    }
    case A::lookUpPlace:
        return QStringLiteral("Look up ") + value() + QStringLiteral(" and put its ") + optionWords() +
               QStringLiteral(" into ") + target(QStringLiteral("a field"));
    case A::translate:
        return QStringLiteral("Translate ") + value() + QStringLiteral(" into ") +
               target(QStringLiteral("a field"));
    case A::summarize:
        return QStringLiteral("Summarize ") + value() + QStringLiteral(" into ") +
               target(QStringLiteral("a field"));
    case A::rewrite:
        return QStringLiteral("Rewrite ") + value() + QStringLiteral(" into ") +
               target(QStringLiteral("a field"));
    case A::extract:
        return QStringLiteral("Fill the form from ") + value();
    case A::classify:
        return QStringLiteral("Classify ") + value() + QStringLiteral(" into ") +
               target(QStringLiteral("a picker"));
    case A::ask:
        return QStringLiteral("Answer ") + value() + QStringLiteral(" into ") +
               target(QStringLiteral("a label"));
    case A::sentiment:
        return QStringLiteral("Measure how ") + value() + QStringLiteral(" feels, into ") +
               target(QStringLiteral("a field"));
    case A::detectLanguage:
        return QStringLiteral("Tell the language of ") + value() + QStringLiteral(", into ") +
               target(QStringLiteral("a field"));
    case A::findSimilar:
        return QStringLiteral("Sort ") + target(QStringLiteral("a list")) +
               QStringLiteral(" by likeness to ") + value();
    case A::dictate:
        return QStringLiteral("Dictate into ") + target(QStringLiteral("a field"));
    case A::speak:
        return QStringLiteral("Read ") + value() + QStringLiteral(" aloud");
    case A::playHaptic:
        return QStringLiteral("Play a short haptic");
    case A::playSound:
        return QStringLiteral("Play the ") + (X.isEmpty() ? QStringLiteral("Tap") : X) +
               QStringLiteral(" sound");
    case A::fetchURL:
        if (!T) return missing(QStringLiteral("a control"));
        return QStringLiteral("Fetch ") + value() + QStringLiteral(" into ") + *T;
    case A::pickPhoto:
        return T ? QStringLiteral("Let the person choose a photo for ") + *T
                 : missing(QStringLiteral("an image"));
    case A::pickContact:
        return QStringLiteral("Fill the fields") + (T ? QStringLiteral(" on ") + *T : QString()) +
               QStringLiteral(" from a contact the person picks");
    case A::addToCalendar:
        return T ? QStringLiteral("Add this screen's appointment to the real calendar behind ") + *T
                 : missing(QStringLiteral("a calendar"));
    case A::loadCalendar:
        return T ? QStringLiteral("Load the real calendar's events into ") + *T
                 : missing(QStringLiteral("a calendar"));
    case A::callModule: {
        const auto module = project.moduleWithID(step.moduleID);
        if (!module) return missing(QStringLiteral("a module"));
        const auto wordings = argumentWordings(module->parameters, step);
        if (wordings.isEmpty()) return QStringLiteral("Run ") + module->name;
        return QStringLiteral("Run ") + module->name + QStringLiteral(" with ") +
               wordings.join(QStringLiteral(", "));
    }
    case A::branch: {
        std::optional<QString> question;
        if (step.condition) question = conditionPhrase(*step.condition);
        // Only the phrase's own lead-in goes: a value or name that says "only if " stays as typed.
        const QString lead = QStringLiteral("only if ");
        const QString asked = question
                                  ? (question->startsWith(lead) ? question->sliced(lead.size()) : *question)
                                  : missing(QStringLiteral("a question"));
        QString sentence = QStringLiteral("If ") + asked + QStringLiteral(": ") +
                           innerOf(step.thenSteps, QStringLiteral("nothing"));
        if (!step.elseSteps.isEmpty())
            sentence +=
                QStringLiteral(", otherwise ") + nestedSentences(step.elseSteps).join(QStringLiteral(", "));
        return sentence;
    }
    }
    return QString();
}

} // namespace kv
