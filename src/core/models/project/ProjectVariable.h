#pragma once

#include "core/models/behaviour/ValueRef.h"
#include "core/values/ColumnType.h"
#include "core/values/JsonReader.h"

#include <optional>

namespace kv {

// Where a variable lives: the app, a screen or a module (ProjectVariable::Scope).
struct VariableScope
{
    enum class Kind { app, screen, module };
    Kind kind = Kind::app;
    QUuid id; // the screen's or module's id

    static VariableScope app() { return {}; }
    static VariableScope screen(const QUuid& id) { return {Kind::screen, id}; }
    static VariableScope module(const QUuid& id) { return {Kind::module, id}; }

    static VariableScope decode(JsonReader& reader);
    QJsonObject encode() const;

    bool operator==(const VariableScope& other) const
    {
        return kind == other.kind && (kind == Kind::app || id == other.id);
    }
};

// A named value the designed app keeps while it runs, living in the app, a screen or a module.
struct ProjectVariable
{
    using Scope = VariableScope;

    QUuid id = QUuid::createUuid();
    QString name;
    ColumnType type = ColumnType::text;
    Scope scope;
    QString startValue;
    qint64 scale = 2;
    bool isRemembered = false;

    // The text the variable holds before anything sets it.
    QString initialValue() const;

    // The variables in sight from a screen and/or a module: the app's, then the screen's, then the
    // module's, each group in project order.
    static QList<ProjectVariable> visible(const std::optional<QUuid>& screen,
                                          const std::optional<QUuid>& module,
                                          const QList<ProjectVariable>& all);
    // The variable in sight with that name; a later one hides an earlier one. The exact spelling
    // wins, then one that differs only in letter case, unless a variable out of sight has the exact
    // spelling.
    static std::optional<ProjectVariable> named(const QString& name, const std::optional<QUuid>& screen,
                                                const std::optional<QUuid>& module,
                                                const QList<ProjectVariable>& all);
    static QList<ProjectVariable> inModule(const QUuid& module, const QList<ProjectVariable>& all);
    // The amount variable a value wired to a variable reads, where the step stands; none for any
    // other reference or type. A text shown to a person from it carries the app's currency, as
    // every amount does.
    static std::optional<ProjectVariable> shownAmount(const std::optional<ValueRef>& ref,
                                                      const std::optional<QUuid>& screen,
                                                      const std::optional<QUuid>& module,
                                                      const QList<ProjectVariable>& all);

    static ProjectVariable decode(JsonReader& reader);
    QJsonObject encode() const;

    bool operator==(const ProjectVariable&) const = default;
};

size_t qHash(const ProjectVariable::Scope& scope, size_t seed = 0);
size_t qHash(const ProjectVariable& variable, size_t seed = 0);

} // namespace kv
