/*
 * Stores variables with their scope and resolves a name to the variable meant at a given place.
 * Look-ups build on one another: shownAmount asks named, which searches the list from visible, so
 * the order of that list decides which variable hides another. Results are copies, so changing one
 * leaves the project's list as it was.
 */
#include "core/models/project/ProjectVariable.h"

#include "core/values/CellText.h"
#include "core/values/JsonWriter.h"

#include <algorithm>

namespace kv {

// The stored kind matters only for a module. A module kind without a module id falls through to a
// screen id if there is one, and else to the app.
VariableScope VariableScope::decode(JsonReader& r)
{
    const QString kind = r.string(u"kind", u"app"_qs);
    if (kind == u"module")
        if (auto module = r.optUuid(u"module")) return VariableScope::module(*module);
    if (auto screen = r.optUuid(u"screen")) return VariableScope::screen(*screen);
    return VariableScope::app();
}

QJsonObject VariableScope::encode() const
{
    JsonWriter w;
    switch (kind) {
    case Kind::app:
        w.set(u"kind", u"app");
        break;
    case Kind::screen:
        w.set(u"kind", u"screen");
        w.set(u"screen", id);
        break;
    case Kind::module:
        w.set(u"kind", u"module");
        w.set(u"module", id);
        break;
    }
    return w.take();
}

QString ProjectVariable::initialValue() const
{
    // The start value counts only if canonicalText accepts it for the type and leaves some text.
    // Otherwise numeric types start from zero at the variable's scale, booleans from "no" and the
    // rest from empty text.
    if (auto stored = canonicalText(type, startValue, scale); stored && !stored->isEmpty()) return *stored;
    switch (type) {
    case ColumnType::integer:
    case ColumnType::decimal:
    case ColumnType::amount:
        return canonicalText(type, u"0", scale).value_or(u"0"_qs);
    case ColumnType::boolean:
        return u"no"_qs;
    default:
        return QString();
    }
}

// One pass per scope keeps the order app, screen, module, whatever the order in the project. The
// backward search in named relies on it. With neither id given, only the app's variables are in
// sight.
QList<ProjectVariable> ProjectVariable::visible(const std::optional<QUuid>& screen,
                                                const std::optional<QUuid>& module,
                                                const QList<ProjectVariable>& all)
{
    QList<ProjectVariable> out;
    for (const auto& v : all)
        if (v.scope.kind == Scope::Kind::app) out.append(v);
    if (screen)
        for (const auto& v : all)
            if (v.scope == Scope::screen(*screen)) out.append(v);
    if (module)
        for (const auto& v : all)
            if (v.scope == Scope::module(*module)) out.append(v);
    return out;
}

std::optional<ProjectVariable> ProjectVariable::named(const QString& name, const std::optional<QUuid>& screen,
                                                      const std::optional<QUuid>& module,
                                                      const QList<ProjectVariable>& all)
{
    const auto inSight = visible(screen, module, all);
    // Searching from the back lets a module's variable hide a screen's, and that one the app's. Of
    // two with the same name in one scope, the later in project order wins.
    for (auto it = inSight.rbegin(); it != inSight.rend(); ++it)
        if (it->name == name) return *it;
    // A name spelt exactly as a variable of another scope means that variable, never one in sight
    // that differs only in letter case: "count" of a screen is not the app's "Count".
    if (std::ranges::any_of(all, [&](const ProjectVariable& v) { return v.name == name; }))
        return std::nullopt;
    // Reached only when no variable anywhere has the exact spelling. If the app has "Count" alone,
    // "COUNT" finds it here.
    for (auto it = inSight.rbegin(); it != inSight.rend(); ++it)
        if (it->name.compare(name, Qt::CaseInsensitive) == 0) return *it;
    return std::nullopt;
}

QList<ProjectVariable> ProjectVariable::inModule(const QUuid& module, const QList<ProjectVariable>& all)
{
    QList<ProjectVariable> out;
    for (const auto& v : all)
        if (v.scope == Scope::module(module)) out.append(v);
    return out;
}

ProjectVariable ProjectVariable::decode(JsonReader& r)
{
    ProjectVariable v;
    v.id = r.requiredUuid(u"id");
    v.name = r.requiredString(u"name");
    // A missing type is reported by hand, and only while the reader has no earlier failure. A type
    // word that is present but unknown does not fail here: it reads as text.
    if (!r.has(u"type") && r.ok()) r.fail(JsonError::Kind::missingKey, u"type");
    v.type = columnTypeFromWord(r.string(u"type")).value_or(ColumnType::text);
    if (auto scope = r.requiredObject(u"scope", Scope::decode)) v.scope = *scope;
    v.startValue = r.requiredString(u"startValue");
    v.scale = r.requiredInteger(u"scale");
    v.isRemembered = r.requiredBool(u"isRemembered");
    return v;
}

QJsonObject ProjectVariable::encode() const
{
    JsonWriter w;
    w.set(u"id", id);
    w.set(u"name", name);
    w.set(u"type", type);
    w.set(u"scope", scope.encode());
    w.set(u"startValue", startValue);
    w.set(u"scale", scale);
    w.set(u"isRemembered", isRemembered);
    return w.take();
}

// The app scope leaves out its id because equality ignores it there; two app scopes with different
// ids must hash alike.
size_t qHash(const ProjectVariable::Scope& scope, size_t seed)
{
    if (scope.kind == ProjectVariable::Scope::Kind::app) return qHashMulti(seed, 0);
    return qHashMulti(seed, static_cast<int>(scope.kind), scope.id);
}

size_t qHash(const ProjectVariable& v, size_t seed)
{
    return qHashMulti(seed, v.id, v.name, rawText(v.type), qHash(v.scope), v.startValue, v.scale,
                      v.isRemembered);
}

std::optional<ProjectVariable> ProjectVariable::shownAmount(const std::optional<ValueRef>& ref,
                                                           const std::optional<QUuid>& screen,
                                                           const std::optional<QUuid>& module,
                                                           const QList<ProjectVariable>& all)
{
    // A reference reads the first of its names that is set; only one to a variable counts.
    if (!ref || !ref->variableName || ref->parameterName || ref->preferenceName || ref->eventFact) return std::nullopt;
    const auto variable = named(*ref->variableName, screen, module, all);
    // The type is checked after hiding is settled: if a module's text variable "total" hides the
    // app's amount "total", the answer is none, not the app's amount.
    if (!variable || variable->type != ColumnType::amount) return std::nullopt;
    return variable;
}

} // namespace kv
