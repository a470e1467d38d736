/*
 * Holds a chart's settings, stores them as JSON and turns table cells into what the chart draws.
 * The two static helpers keep no state: one reads a number out of a cell's text, the other counts
 * rows per label for a chart that names no value column. Decoding fills a nameless chart over the
 * header's defaults, and encoding writes the same keys back.
 */
#include "core/models/objects/KChart.h"

#include <charconv>
#include <string>

namespace kv {

KChart::KChart(QString name, std::optional<QString> boundTable, QString labelColumn, QString valueColumn)
    : KelvasterObject(std::move(name)), boundTable(std::move(boundTable)), labelColumn(std::move(labelColumn)),
      valueColumn(std::move(valueColumn))
{
}

KChart::KChart(QString name, std::optional<QString> boundTable, QString labelColumn, QString valueColumn,
               Style style)
    : KelvasterObject(std::move(name)), boundTable(std::move(boundTable)),
      labelColumn(std::move(labelColumn)), valueColumn(std::move(valueColumn)), style(style)
{
}

// Labels are compared exactly, so "Open" and "open" give two bars, and an empty label gets a bar
// too. The labels A, B, A give (A, 2), (B, 1).
QList<std::pair<QString, qint64>> KChart::rowCounts(const QStringList& labels)
{
    QList<std::pair<QString, qint64>> bars;
    // Maps each label to its bar's position in the list; the hash has no order of its own, so the
    // list keeps the order of first appearance.
    QHash<QString, qsizetype> at;
    for (const QString& label : labels) {
        const auto found = at.constFind(label);
        if (found != at.cend()) {
            ++bars[*found].second;
            continue;
        }
        // Must come before the append: the size is then the position the new bar is about to take.
        at.insert(label, bars.size());
        bars.append({label, 1});
    }
    return bars;
}

// Drops everything but digits, points and a minus before the first kept character, then parses the
// rest: "1,234.50 kr" becomes "1234.50" and gives 1234.5.
double KChart::numberFromText(QStringView text)
{
    std::string kept;
    bool onlyAscii = true;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isNumber(c)) {
            // Unicode counts other characters as numbers too, such as "½"; one of them makes the
            // whole cell 0 instead of being dropped, which would turn "12½" into 12.
            if (c < U'0' || c > U'9') onlyAscii = false;
            kept += char(c < 0x80 ? c : U'?');
        } else if (c == U'.') {
            kept += '.';
        } else if (c == U'-' && kept.empty()) {
            kept += '-';
        }
    }
    if (kept.empty() || !onlyAscii) return 0;
    double value = 0;
    const char* end = kept.data() + kept.size();
    const auto [stop, error] = std::from_chars(kept.data(), end, value, std::chars_format::fixed);
    // The whole kept text must be used up: "1.2.3" stops at the second point and gives 0, as does
    // a number too large for a double.
    if (error != std::errc() || stop != end) return 0;
    return value;
}

std::shared_ptr<KChart> KChart::decode(JsonReader& r)
{
    auto chart = std::make_shared<KChart>(QString());
    chart->boundTable = r.optString(u"boundTable");
    chart->labelColumn = r.string(u"labelColumn");
    chart->valueColumn = r.string(u"valueColumn");
    chart->style = r.enumeration(u"style", chart->style);
    chart->caption = r.string(u"caption");
    chart->height = r.number(u"height", chart->height);
    chart->tint = r.string(u"tint", chart->tint);
    chart->decodeBase(r);
    return chart;
}

void KChart::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.setIfPresent(u"boundTable", boundTable);
    w.set(u"labelColumn", labelColumn);
    w.set(u"valueColumn", valueColumn);
    w.set(u"style", style);
    w.set(u"caption", caption);
    w.set(u"height", height);
    w.set(u"tint", tint);
}

} // namespace kv
