/*
 * Groups a chart's points by label in one pass: a hash finds each label's place, and the point's
 * value is added to that category.
 */
#include "core/values/ChartCategories.h"

#include <QHash>

namespace kv {

ChartCategories ChartCategories::of(const QList<QString>& labels, const QList<double>& values)
{
    ChartCategories made;
    QHash<QString, qsizetype> places;
    const qsizetype count = std::min(labels.size(), values.size());
    made.categoryOf.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        auto place = places.constFind(labels[i]);
        if (place == places.constEnd()) {
            // The size before the append is the index the new category gets.
            place = places.insert(labels[i], made.categories.size());
            made.categories.append({labels[i], 0, 0});
        }
        // Taken after the append, which may move the list's elements.
        ChartCategory& category = made.categories[*place];
        // A value that is no number stacks nothing.
        if (values[i] > 0)
            category.positive += values[i];
        else if (values[i] < 0)
            category.negative += values[i];
        made.categoryOf.append(*place);
    }
    return made;
}

} // namespace kv
