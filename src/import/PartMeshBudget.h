#pragma once

// How many triangles one 3D board holds: meshes are admitted in the order the parts name
// their files while the total stays within the budget; the parts whose files do not fit are
// listed, once per part.

#include <QMap>
#include <QString>
#include <QStringList>

namespace kv {

class PartMeshBudget
{
public:
    static constexpr qint64 limit = 1'500'000;

    qint64 total() const { return m_total; }
    // What a file read now may hold at most and still be admitted.
    qint64 allowance() const { return limit - m_total; }
    bool holds(const QString& file) const { return m_triangles.contains(file); }
    const QMap<QString, qint64>& admitted() const { return m_triangles; }

    // Admits the files just read (file → triangle count) in the order `names` gives them
    // (one entry per part). Files without triangles are neither admitted nor refused.
    // Returns the refused names, one per part that names them.
    QStringList admit(const QStringList& names, const QMap<QString, qint64>& readCounts);

private:
    QMap<QString, qint64> m_triangles;
    qint64 m_total = 0;
};

} // namespace kv
