/*
 * Turns rows of cell texts into what a list shows: sorted, grouped under titles, padded, and with
 * a width, type and scale for each column. The methods work on the rows or table passed in and
 * return new lists, so nothing here changes the stored rows. Types and scales both go through the
 * column indexes, which tie a heading to a table column by name. Rows may be shorter than the
 * headings, and a column number may point outside a row, so the sorting and grouping read cells
 * through one bounds-checked helper.
 */
#include "core/models/objects/KListBox.h"
#include "core/values/TextRules.h"

#include "core/values/DatabaseTable.h"
#include "core/values/DecimalText.h"
#include "core/values/TextRows.h"

#include <QCollator>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Gives no value for a column outside the row, which keeps a missing cell apart from an empty one.
// The check is made on the 64-bit number, before it is narrowed to an index.
std::optional<QString> cellAt(const QStringList& row, qint64 column)
{
    if (column < 0 || column >= row.size()) return std::nullopt;
    return row.at(qsizetype(column));
}

// Texts in the order a file browser shows them, for where the collator cannot: runs of digits
// compare by their value ("item 2" before "item 10"), everything else letter case ignored.
int listBoxNaturalCompare(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a.at(i).isDigit();
        const bool digitB = b.at(j).isDigit();
        if (digitA && digitB) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a.at(endA).isDigit())
                ++endA;
            while (endB < b.size() && b.at(endB).isDigit())
                ++endB;
            // Leading zeros are skipped, but the last digit always stays, so "000" still counts as
            // the one digit 0. "007" and "7" therefore compare as equal.
            qsizetype startA = i;
            qsizetype startB = j;
            while (startA + 1 < endA && a.at(startA).digitValue() == 0)
                ++startA;
            while (startB + 1 < endB && b.at(startB).digitValue() == 0)
                ++startB;
            // Without leading zeros the longer run is the larger number: "012" keeps two digits
            // and comes after "9". Runs of equal length are decided by their first differing
            // digit. No run is converted to an integer, so a very long one cannot overflow.
            if (endA - startA != endB - startB) return endA - startA < endB - startB ? -1 : 1;
            for (; startA < endA; ++startA, ++startB) {
                const int x = a.at(startA).digitValue();
                const int y = b.at(startB).digitValue();
                if (x != y) return x < y ? -1 : 1;
            }
            i = endA;
            j = endB;
            continue;
        }
        // Where one text has a digit and the other does not, the digit comes first.
        if (digitA != digitB) return digitA ? -1 : 1;
        qsizetype endA = i;
        qsizetype endB = j;
        while (endA < a.size() && !a.at(endA).isDigit())
            ++endA;
        while (endB < b.size() && !b.at(endB).isDigit())
            ++endB;
        const int words = QStringView(a)
                              .sliced(i, endA - i)
                              .compare(QStringView(b).sliced(j, endB - j), Qt::CaseInsensitive);
        if (words != 0) return words < 0 ? -1 : 1;
        i = endA;
        j = endB;
    }
    // Everything up to here was equal, so the text with something left over comes later: "item"
    // before "item 2".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::optional<double> numberInCell(const QStringList& row, qint64 column)
{
    const auto cell = cellAt(row, column);
    if (!cell) return std::nullopt;
    const auto value = parseNumber(*cell);
    // A NaN would break the ordering the sort relies on.
    if (!value || std::isnan(*value)) return std::nullopt;
    return value;
}

} // namespace

QString KListBox::GroupedRow::id() const
{
    // The index keeps two rows with the same cells apart. It is a position in the list that was
    // grouped, so a row's id changes when sorting moves it.
    return QString::number(index) + u'|' + values.join(QChar(0x1F));
}

KListBox::KListBox(QString name, std::optional<QString> boundTable)
    : KelvasterObject(std::move(name)), boundTable(std::move(boundTable))
{
}

qsizetype KListBox::shownColumnCount() const
{
    return std::max<qsizetype>(columnHeadings.size(), 1);
}

QList<KListBox::RowGroup> KListBox::rowGroups(const QList<QStringList>& shownRows) const
{
    // Without a usable column all rows go into one untitled group, which is there even when there
    // are no rows. With a grouping column, no rows give no groups.
    if (!groupByColumn || *groupByColumn < 0) {
        RowGroup all;
        for (qsizetype i = 0; i < shownRows.size(); ++i)
            all.rows.append(GroupedRow{i, shownRows.at(i)});
        return {all};
    }
    QList<RowGroup> groups;
    QHash<QString, qsizetype> groupOfTitle; // by the NFC form, so that spellings of one text meet
    for (qsizetype i = 0; i < shownRows.size(); ++i) {
        // A row too short to have the grouping cell joins the group with the empty title.
        const QString title = cellAt(shownRows.at(i), *groupByColumn).value_or(QString());
        const QString key = nfc(title);
        auto found = groupOfTitle.constFind(key);
        if (found == groupOfTitle.cend()) {
            // The hash stores a position rather than a pointer, because appending to the groups
            // may move them in memory. The title shown is the spelling met first, and titles that
            // differ in letter case stay separate groups.
            found = groupOfTitle.insert(key, groups.size());
            groups.append(RowGroup{title, {}});
        }
        groups[*found].rows.append(GroupedRow{i, shownRows.at(i)});
    }
    return groups;
}

QList<double> KListBox::columnFractions() const
{
    const qsizetype count = shownColumnCount();
    // Surplus weights are cut off and missing ones count as 1. Weights of 2 for three shown
    // columns become 2, 1, 1 and give shares of 0.5, 0.25 and 0.25.
    QList<double> weights = columnWidths.mid(0, count);
    while (weights.size() < count)
        weights.append(1);
    double sum = 0;
    for (double weight : weights)
        sum += weight;
    QList<double> shares;
    shares.reserve(count);
    // A sum of zero or below, or one that is infinite or not a number, cannot be divided by
    // usefully, so every column then gets the same share.
    const bool usable = std::isfinite(sum) && sum > 0;
    for (double weight : weights)
        shares.append(usable ? weight / sum : 1.0 / double(count));
    return shares;
}

QList<qint64> KListBox::columnIndexes(const DatabaseTable* table) const
{
    QList<qint64> indexes;
    indexes.reserve(columnHeadings.size());
    QStringList normalizedNames;
    if (table) {
        normalizedNames.reserve(table->columns.size());
        for (const DatabaseColumn& column : table->columns)
            normalizedNames.append(nfc(column.name));
    }
    for (qsizetype i = 0; i < columnHeadings.size(); ++i) {
        const QString heading = nfc(columnHeadings.at(i));
        // The fallback is the heading's own position, which can lie beyond the table's last
        // column: an unmatched third heading over a two-column table gives 2. Callers must check
        // the range before using it. When several columns match, the first one wins.
        qint64 index = i;
        for (qsizetype c = 0; c < normalizedNames.size(); ++c) {
            if (normalizedNames.at(c).compare(heading, Qt::CaseInsensitive) == 0) {
                index = c;
                break;
            }
        }
        indexes.append(index);
    }
    return indexes;
}

QList<ColumnType> KListBox::columnTypes(const DatabaseTable* table) const
{
    const QList<qint64> indexes = columnIndexes(table);
    QList<ColumnType> types;
    for (qsizetype i = 0; i < shownColumnCount(); ++i) {
        // With no headings there are no indexes, yet one column is still shown; it takes position
        // 0. An index outside the table, or no table at all, gives the text type.
        const qint64 index = i < indexes.size() ? indexes.at(i) : i;
        const bool known = table && index >= 0 && index < table->columns.size();
        types.append(known ? table->columns.at(qsizetype(index)).type : ColumnType::text);
    }
    return types;
}

QList<qint64> KListBox::columnScales(const DatabaseTable* table) const
{
    const QList<qint64> indexes = columnIndexes(table);
    QList<qint64> scales;
    for (qsizetype i = 0; i < shownColumnCount(); ++i) {
        const qint64 index = i < indexes.size() ? indexes.at(i) : i;
        const bool known = table && index >= 0 && index < table->columns.size();
        // Goes through the same lookup as the types, so both describe the same table column. The
        // fallback of 2 matches the default scale of a label.
        scales.append(known ? table->columns.at(qsizetype(index)).scale : 2);
    }
    return scales;
}

QStringList KListBox::paddedRow(const QStringList& row) const
{
    QStringList padded = row;
    while (padded.size() < shownColumnCount())
        padded.append(QString());
    return padded;
}

double KListBox::rowAreaHeight(bool showsHeader, bool grouped, double height)
{
    constexpr double rowHeight = 44;
    constexpr double headerHeight = 30;
    constexpr double groupTitleHeight = 26;
    // A height of 200 with a header leaves 170, which holds three whole rows, so 132. When
    // grouped, 144 remains after the title, again three rows, and the title is added back for 158.
    double x = showsHeader ? height - headerHeight : height;
    if (!(x >= rowHeight)) // a height that is not a number counts as too low
        x = rowHeight;
    if (grouped) x -= groupTitleHeight;
    double r = std::floor(x / rowHeight) * rowHeight;
    // Taking off the group title can leave less than one row even after the check above: 44
    // becomes 18, which rounds down to no rows. One row is always kept, so the smallest grouped
    // result is 70.
    if (r < rowHeight) r = rowHeight;
    return grouped ? r + groupTitleHeight : r;
}

QList<QStringList> KListBox::sortedRows(const QList<QStringList>& rows, qint64 column, bool ascending,
                                        ColumnType type)
{
    // Positions are sorted instead of the rows, so each cell is parsed or normalized once and not
    // at every comparison. The keys stay in the original row order and are looked up by position.
    QList<qsizetype> order(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        order[i] = i;

    if (isNumeric(type)) {
        QList<std::optional<double>> numbers;
        numbers.reserve(rows.size());
        for (const QStringList& row : rows)
            numbers.append(numberInCell(row, column));
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const auto& x = numbers.at(a);
            const auto& y = numbers.at(b);
            // This test comes before the direction is looked at, so cells without a number end up
            // last in descending order too. Two such cells count as equal and keep their order.
            if (x.has_value() != y.has_value()) return x.has_value();
            if (!x) return false;
            return ascending ? *x < *y : *x > *y;
        });
    } else {
        QCollator collator{QLocale()};
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        QStringList cells;
        cells.reserve(rows.size());
        for (const QStringList& row : rows)
            cells.append(nfc(cellAt(row, column).value_or(QString())));
        // The C and POSIX locales leave the collator without its numeric mode: "item 10" would come
        // before "item 2". There the order is our own.
        const bool collatorKnowsNumbers = collator.compare(u"2"_qs, u"10"_qs) < 0;
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            const int comparison = collatorKnowsNumbers ? collator.compare(cells.at(a), cells.at(b))
                                                        : listBoxNaturalCompare(cells.at(a), cells.at(b));
            // Descending turns the comparison round instead of reversing the finished list, so
            // rows with equal cells keep their original order in both directions.
            return ascending ? comparison < 0 : comparison > 0;
        });
    }

    QList<QStringList> sorted;
    sorted.reserve(rows.size());
    for (qsizetype i : order)
        sorted.append(rows.at(i));
    return sorted;
}

std::shared_ptr<KListBox> KListBox::decode(JsonReader& r)
{
    auto list = std::make_shared<KListBox>(QString());
    // A file without the key holds one heading, as the file format has it; a list made in the
    // designer starts with two (see the member's default).
    list->columnHeadings = r.optStringList(u"columnHeadings").value_or(QStringList{u"Column 1"_qs});
    list->boundTable = r.optString(u"boundTable");
    list->rows = TextRows::read(r, u"rows");
    list->height = r.number(u"height", list->height);
    list->showsHeader = r.boolean(u"showsHeader", list->showsHeader);
    list->columnWidths = r.numberList(u"columnWidths");
    list->groupByColumn = r.optInteger(u"groupByColumn");
    list->sortsOnHeaderTap = r.boolean(u"sortsOnHeaderTap", list->sortsOnHeaderTap);
    list->decodeBase(r);
    return list;
}

void KListBox::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"columnHeadings", columnHeadings);
    w.setIfPresent(u"boundTable", boundTable);
    w.set(u"rows", TextRows::json(rows));
    w.set(u"height", height);
    w.set(u"showsHeader", showsHeader);
    w.set(u"columnWidths", columnWidths);
    w.setIfPresent(u"groupByColumn", groupByColumn);
    // Written only when switched off. Decoding falls back to the member's default for this key, so
    // changing that default would change what files without the key mean.
    if (!sortsOnHeaderTap) w.set(u"sortsOnHeaderTap", false);
}

} // namespace kv
