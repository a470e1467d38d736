/*
 * Admits files first come, first served, against a running total that only grows.
 */
#include "import/PartMeshBudget.h"

namespace kv {

QStringList PartMeshBudget::admit(const QStringList& names, const QMap<QString, qint64>& readCounts)
{
    QStringList refused;
    for (const QString& name : names) {
        const auto it = readCounts.constFind(name);
        if (it == readCounts.constEnd() || m_triangles.contains(name) || *it <= 0) continue;
        // A refusal leaves the total alone, so a smaller file named later may still fit.
        if (m_total + *it > limit) {
            refused.append(name);
            continue;
        }
        m_triangles.insert(name, *it);
        m_total += *it;
    }
    return refused;
}

} // namespace kv
