#pragma once

// Rows of cell texts written the short way in tests: rows({{"a", "b"}, {"c"}}).

#include <QList>
#include <QStringList>

#include <initializer_list>

namespace kv::test {

inline QList<QStringList> rows(std::initializer_list<std::initializer_list<const char*>> cells)
{
    QList<QStringList> out;
    for (const auto& row : cells) {
        QStringList r;
        for (const char* cell : row)
            r.append(QString::fromUtf8(cell));
        out.append(r);
    }
    return out;
}

} // namespace kv::test
