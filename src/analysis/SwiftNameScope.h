#pragma once

// One scope of the exported Swift code, as the name table claims names in it.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

namespace kv {

// The names taken in one scope: those it starts with (a set that lives as long as the program, shared
// by every scope of its kind) and those claimed since. A scope may sit inside another: a name taken
// there stands in it too, so a name claimed here keeps clear of it.
class NameScope
{
public:
    explicit NameScope(const QSet<QString>& own, const NameScope* outer = nullptr) : own(own), outer(outer) {}

    bool holds(const QString& name) const
    {
        return own.contains(name) || names.contains(name) || (outer && outer->holds(name));
    }
    void take(const QString& name) { names.insert(name); }

private:
    const QSet<QString>& own;
    QSet<QString> names;
    const NameScope* outer;
};

// The names one attempt at a claim would take, each with its scope.
using NameClaim = QList<std::pair<NameScope*, QString>>;

// Makes attempts 0, 1, 2 and onwards until one's names are all free and distinct, takes them and
// returns its number. Each attempt must differ from the ones before, so that one is free at last.
template <class Attempt> int claimFirstFree(const Attempt& attempt)
{
    for (int n = 0;; ++n) {
        const NameClaim claim = attempt(n);
        bool free = true;
        for (qsizetype i = 0; free && i < claim.size(); ++i) {
            const auto& [scope, name] = claim.at(i);
            free = !scope->holds(name);
            for (qsizetype j = 0; free && j < i; ++j) free = !(claim.at(j).first == scope && claim.at(j).second == name);
        }
        if (!free) continue;
        for (const auto& [scope, name] : claim) scope->take(name);
        return n;
    }
}

// The first free candidate, else the last one followed by the smallest number from 2 up that makes
// it free; taken.
inline QString claimName(NameScope& scope, const QStringList& candidates)
{
    for (const QString& candidate : candidates)
        if (!scope.holds(candidate)) {
            scope.take(candidate);
            return candidate;
        }
    for (int number = 2;; ++number) {
        const QString candidate = candidates.last() + QString::number(number);
        if (!scope.holds(candidate)) {
            scope.take(candidate);
            return candidate;
        }
    }
}

} // namespace kv
