#pragma once

// The categories a chart draws along its foot: the exported app's chart takes a point's label as
// its category, so points that share a label share a place. Bars of one label stack into one bar
// (the positive values upward from zero, the negative ones downward); a line's points stand at
// their label's place. The designer's canvas draws the same categories, so a chart of 300 orders
// by customer shows one bar per customer there as on the phone.

#include <QList>
#include <QString>

namespace kv {

struct ChartCategory
{
    QString label;
    double positive = 0; // the sum of the label's values above zero
    double negative = 0; // the sum of its values below zero
    bool operator==(const ChartCategory&) const = default;
};

struct ChartCategories
{
    // One category per distinct label (letter case and spaces count), in the order the labels
    // first appear.
    QList<ChartCategory> categories;
    // Each point's category, by the point's position.
    QList<qsizetype> categoryOf;

    static ChartCategories of(const QList<QString>& labels, const QList<double>& values);
};

} // namespace kv
