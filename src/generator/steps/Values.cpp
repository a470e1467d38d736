#include "generator/steps/StepEmitters.h"

#include "core/authoring/StepsByKind.h"
#include "core/models/objects/KApp.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "core/models/project/ProjectWalk.h"
#include "core/values/RichCells.h"

#include <charconv>
#include <cmath>

namespace kv::swiftgen {

namespace {

// The fact of that exact name of any trigger on any kind, in their case order.
std::optional<ActionTriggerFact> eventFact(const QString& name)
{
    for (const auto& trigger : EnumTable<ActionTrigger>::rows)
        for (const auto& kind : EnumTable<ObjectKind>::rows)
            for (const auto& fact : facts(trigger.value, kind.value))
                if (fact.name == name) return fact;
    return std::nullopt;
}

// The step of that id anywhere in the project's handlers and modules.
ActionRulePtr stepWithID(const KelvasterProject& project, const QUuid& id)
{
    ActionRulePtr found;
    if (walkScreenHandlers(project.screens, [&](const KScreenPtr&, const KelvasterObjectPtr&, const EventHandlerPtr& handler) { return bool(found = findStep(handler->steps, id)); }))
        return found;
    for (const auto& module : project.modules)
        if (auto found = findStep(module->steps, id)) return found;
    return nullptr;
}

bool hasVariable(const KelvasterProject& project, const QString& name)
{
    return std::ranges::any_of(project.variables, [&name](const ProjectVariable& v) { return v.name == name; });
}

} // namespace

QString doubleLiteral(double value)
{
    if (!std::isfinite(value)) return std::isnan(value) ? u"Double.nan"_qs
                                                       : (value > 0 ? u"Double.infinity"_qs : u"-Double.infinity"_qs);
    char buffer[40];
    // Swift writes the shortest text that reads back, in plain digits between 1e-4 and 2^53.
    const double size = std::fabs(value);
    const bool plain = size == 0 || (size >= 1e-4 && size < 9007199254740992.0);
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   plain ? std::chars_format::fixed : std::chars_format::scientific)
                         .ptr;
    QString text = QString::fromLatin1(buffer, end - buffer);
    if (!text.contains(u'.') && !text.contains(u'e')) text += u".0"_qs;
    return text;
}

QString operand(const QString& text)
{
    // A path, a literal or a text already in parentheses reads as it stands; anything else (a joined
    // text, a conditional) is read as a whole.
    static const QRegularExpression path(uR"(^([A-Za-z_][A-Za-z0-9_.]*|"([^"\\]|\\.)*")$)"_qs);
    const auto enclosed = [&] {
        if (!text.startsWith(u'(') || !text.endsWith(u')')) return false;
        qsizetype depth = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            depth += text.at(i) == u'(' ? 1 : text.at(i) == u')' ? -1 : 0;
            if (depth == 0 && i + 1 < text.size()) return false;
        }
        return true;
    };
    return path.match(text).hasMatch() || enclosed() ? text : u'(' + text + u')';
}

QString yesWordTest(const QString& text)
{
    QStringList words;
    for (const QStringView word : RichCells::truthyWords()) words.append(SwiftGenerator::literal(word.toString()));
    return u'[' + words.join(u", "_qs) + u"].contains("_qs + operand(text) +
           u".trimmingCharacters(in: .whitespaces).lowercased())"_qs;
}

QString shownText(const SwiftGenerator& analysis, const KelvasterObject& control)
{
    if (auto text = textExpression(analysis, control)) return *text;
    const auto path = analysis.controlPath(control.id);
    // A timer reads as the hours it has run, with two places.
    if (path && control.kind() == ObjectKind::timer)
        return u"String(format: \"%.2f\", max(0, "_qs + *path + u"Elapsed) / 3600)"_qs;
    return u"\"\""_qs;
}

QString valueExpression(const SwiftGenerator& analysis, const ActionRule& step, const QStringList& inputs)
{
    const QString own = SwiftGenerator::literal(step.stringValue);
    if (!step.valueRef) return own;
    const ValueRef& ref = *step.valueRef;
    const KelvasterProject& project = analysis.project;
    if (ref.parameterName && inputs.contains(*ref.parameterName))
        return analysis.inputName(*ref.parameterName);
    if (ref.preferenceName && project.preference(ref.preferenceName))
        return u"preferences."_qs + analysis.preferenceProperty(*ref.preferenceName);
    if (ref.eventFact) {
        // The handler's method has the fact only when its trigger gives it (its parameter); elsewhere
        // the fact reads as the empty text, as the preview reads a fact the event did not give.
        const auto trigger = analysis.handlerTriggers.constFind(step.id);
        const auto fact = eventFact(*ref.eventFact);
        if (fact && trigger != analysis.handlerTriggers.cend()) {
            if (fact->type == ColumnType::boolean && turnsFact(*trigger) &&
                SwiftGenerator::lowerCamel(turnedFact(*trigger)) == fact->swiftName)
                return u'(' + fact->swiftName + u" ? \"yes\" : \"no\")"_qs;
            if (fact->type == ColumnType::integer && carriesIndex(*trigger)) return u"String(index)"_qs;
        }
        if (const auto object = analysis.object(ref.objectID))
            if (auto text = textExpression(analysis, *object)) return *text;
        return u"\"\""_qs;
    }
    if (ref.variableName && hasVariable(project, *ref.variableName))
        return u"variables."_qs + analysis.variableNamed(*ref.variableName, step.id);
    if (ref.property == ValueRef::Property::result && ref.stepID)
        if (const auto earlier = stepWithID(project, *ref.stepID))
            if (const auto target = analysis.object(earlier->targetObjectID))
                if (auto text = textExpression(analysis, *target)) return *text;
    // The app object stands on no screen, so it has no path; its facts are read as cells.
    if (project.app && ref.objectID == project.app->id && ref.property == ValueRef::Property::cell)
        return cellExpression(analysis, *project.app, ref.column.value_or(QString())).value_or(u"\"\""_qs);
    const auto object = analysis.object(ref.objectID);
    const auto path = object ? analysis.controlPath(object->id) : std::nullopt;
    if (!path) return own;
    const QString& p = *path;
    const ObjectKind kind = object->kind();
    switch (ref.property) {
    case ValueRef::Property::text:
        return shownText(analysis, *object);
    case ValueRef::Property::value:
        if (kind == ObjectKind::document) return u"String("_qs + p + u"Page)"_qs;
        return shownText(analysis, *object);
    case ValueRef::Property::selectedIndex:
        return kind == ObjectKind::picker ? u"String("_qs + p + u')' : u"\"\""_qs;
    case ValueRef::Property::selectedRow:
        return kind == ObjectKind::listBox ? u"String("_qs + p + u"Selection ?? -1)"_qs : u"\"\""_qs;
    case ValueRef::Property::rowCount:
        // The rows a bound control or a list shows; a control that shows no rows has no count (a
        // text field's length is not one).
        if (const auto rows = shownRows(analysis, *object)) return u"String("_qs + *rows + u".count)"_qs;
        return kind == ObjectKind::listBox ? u"String("_qs + p + u".count)"_qs : u"\"\""_qs;
    case ValueRef::Property::cell:
        return cellExpression(analysis, *object, ref.column.value_or(QString())).value_or(u"\"\""_qs);
    case ValueRef::Property::result:
        break;
    }
    return u"\"\""_qs;
}

namespace {

QString splicedText(const ActionRule& step, const QString& value)
{
    if (!step.valueRef || !step.stringValue.contains(u"{}"_qs)) return value;
    const QStringList pieces = step.stringValue.split(u"{}"_qs);
    QStringList parts;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) parts.append(value);
        if (!pieces.at(i).isEmpty()) parts.append(SwiftGenerator::literal(pieces.at(i)));
    }
    return parts.join(u" + "_qs);
}

} // namespace

QString valueText(const SwiftGenerator& analysis, const ActionRule& step, const QStringList& inputs)
{
    return splicedText(step, valueExpression(analysis, step, inputs));
}

QString shownValueText(const SwiftGenerator& analysis, const ActionRule& step, const QStringList& inputs)
{
    QString value = valueExpression(analysis, step, inputs);
    const SwiftGenerator::StepPlace place = analysis.stepPlaces.value(step.id);
    if (const auto variable =
            ProjectVariable::shownAmount(step.valueRef, place.screen, place.module, analysis.project.variables))
        value = u"ColumnValue.show("_qs + value + u", as: \"amount\", scale: "_qs + QString::number(variable->scale) +
                u')';
    return splicedText(step, value);
}

QString valueNumber(const SwiftGenerator& analysis, const ActionRule& step, const QStringList& inputs,
                    double fallback)
{
    if (!step.valueRef) return doubleLiteral(fallback);
    return u"Calc.number("_qs + valueText(analysis, step, inputs) + u')';
}

std::optional<QString> textExpression(const SwiftGenerator& analysis, const KelvasterObject& object)
{
    const auto path = analysis.controlPath(object.id);
    if (!path) return std::nullopt;
    const QString& p = *path;
    switch (object.kind()) {
    case ObjectKind::textField:
    case ObjectKind::textArea:
        return p;
    case ObjectKind::label:
        if (analysis.writtenLabels.contains(object.id)) return p;
        return SwiftGenerator::literal(static_cast<const KLabel&>(object).text);
    case ObjectKind::picker: {
        const auto placed = analysis.objectsByID.constFind(object.id);
        if (placed == analysis.objectsByID.cend() || !placed->screen) return p + u"Text"_qs;
        return analysis.textProperty(static_cast<const KPicker&>(object), *placed->screen, false);
    }
    case ObjectKind::switchControl:
    case ObjectKind::slider:
        return u"String("_qs + p + u')';
    case ObjectKind::calendar:
        return u"CalendarGrid.isoDay("_qs + p + u"Day)"_qs;
    case ObjectKind::datePicker:
        // The control keeps the text of its day as a cell holds it.
        return p;
    case ObjectKind::document:
        return p + u"Link"_qs;
    case ObjectKind::map:
        return p + u"Tap"_qs;
    default:
        return std::nullopt;
    }
}

std::optional<QString> numberExpression(const SwiftGenerator& analysis, const KelvasterObject& object)
{
    const auto path = analysis.controlPath(object.id);
    if (!path) return std::nullopt;
    switch (object.kind()) {
    case ObjectKind::slider:
        return *path;
    case ObjectKind::picker:
        return u"Double("_qs + *path + u')';
    case ObjectKind::textField:
    case ObjectKind::textArea:
        return u"(Double("_qs + *path + u") ?? 0)"_qs;
    case ObjectKind::listBox:
        return u"Double("_qs + *path + u".count)"_qs;
    default:
        return std::nullopt;
    }
}

std::optional<QString> cellExpression(const SwiftGenerator& analysis, const KelvasterObject& object,
                                      const QString& column)
{
    if (object.kind() == ObjectKind::app) {
        static const QStringList deviceFacts{u"(colourSchemeIsDark ? \"yes\" : \"no\")"_qs,
                                       u"(UIDevice.current.orientation.isLandscape ? \"yes\" : \"no\")"_qs,
                                       u"(AppReachability.shared.isOnline ? \"yes\" : \"no\")"_qs,
                                       u"String(Int(max(0, UIDevice.current.batteryLevel) * 100))"_qs,
                                       u"currentScreenName"_qs};
        for (const auto& row : EnumTable<KApp::Fact>::rows)
            if (column.compare(QStringView(row.raw), Qt::CaseInsensitive) == 0)
                return deviceFacts.at(qsizetype(row.value));
        return std::nullopt;
    }
    const auto path = analysis.controlPath(object.id);
    const auto bound = boundTable(object);
    if (!path || !bound) return std::nullopt;
    const auto table = std::ranges::find(analysis.project.schema.tables, *bound, &DatabaseTable::name);
    if (table == analysis.project.schema.tables.end()) return std::nullopt;
    const auto found = std::ranges::find_if(table->columns, [&column](const DatabaseColumn& c) {
        return c.name.compare(column, Qt::CaseInsensitive) == 0;
    });
    if (found == table->columns.end()) return std::nullopt;
    const QString rows =
        object.kind() == ObjectKind::listBox ? *path : u"database."_qs + analysis.tableProperty(table->name);
    // The closure's types are written out: inferred, a condition on one such cell took the type checker
    // sixty milliseconds.
    return u'(' + *path + u"Selection.flatMap { (at: Int) -> String? in "_qs + rows + u".indices.contains(at) ? "_qs +
           rows + u"[at]."_qs + analysis.columnProperty(table->name, found->name) + u" : nil } ?? \"\")"_qs;
}

} // namespace kv::swiftgen
