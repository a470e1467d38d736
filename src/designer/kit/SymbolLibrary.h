#pragma once

// The curated system symbol names the designer offers wherever it asks for an icon, in seven
// named groups, and the search over them. A name outside the library can still be stored.

#include <QList>
#include <QString>
#include <QStringList>

namespace kv {

struct SymbolLibrary
{
    struct Group
    {
        QString name;
        QStringList symbols;
        bool operator==(const Group&) const = default;
    };

    static QList<Group> groups();
    // Every name of the groups, in group order; made once.
    static const QStringList& allSymbols();
    // The seven groups for a blank text; otherwise one group "Results" with the names that hold the
    // text (trimmed of spaces and tabs, lower-cased), or none.
    static QList<Group> matching(const QString& text);
};

} // namespace kv
