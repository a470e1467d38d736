/*
 * Turns the rows of a bound table into calendar entries and saves and loads the calendar's
 * settings. Columns are kept by name, so entries first has columnPositions turn the names into
 * positions and then reads each row's cells through them. datesColumn and hasDateColumn answer
 * narrower questions about a table's dates and do not take part in that path.
 */
#include "core/models/objects/KCalendar.h"

#include "core/models/rich/CalendarModel.h"
#include "core/values/DatabaseTable.h"

namespace kv {

namespace {

bool sameNameIgnoringCase(const QString& a, const QString& b)
{
    // Normalising both sides lets an accented letter stored as one character equal the same letter
    // stored as a base and a combining mark.
    return a.normalized(QString::NormalizationForm_C)
               .compare(b.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive) == 0;
}

std::optional<qint64> findColumn(const QStringList& names, const QString& wanted)
{
    // An empty name means no column was chosen; without this it could match a column whose own
    // name is empty.
    if (wanted.isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (sameNameIgnoringCase(names.at(i), wanted)) return i;
    return std::nullopt;
}

QString cellAt(const QStringList& row, std::optional<qint64> position)
{
    // A row shorter than the table reads as empty text instead of running past its end.
    if (!position || *position < 0 || *position >= row.size()) return {};
    return row.at(qsizetype(*position));
}

} // namespace

KCalendar::KCalendar(QString name, std::optional<QString> boundTable)
    : KelvasterObject(std::move(name)), boundTable(std::move(boundTable))
{
}

KCalendar::ColumnPositions KCalendar::columnPositions(const DatabaseTable* table) const
{
    const QStringList names = table ? table->columnNames() : QStringList();
    ColumnPositions positions;
    positions.date = findColumn(names, dateColumn).value_or(0);
    positions.time = findColumn(names, timeColumn);
    positions.endTime = findColumn(names, endTimeColumn);
    positions.subtitle = findColumn(names, subtitleColumn);
    // Date and title always get a position. If no name matches, a table of two or more columns
    // gives date 0 and title 1; with one column or no table both are 0.
    positions.title = findColumn(names, titleColumn).value_or(names.size() >= 2 ? 1 : 0);
    return positions;
}

std::optional<qint64> KCalendar::datesColumn(const DatabaseTable& table) const
{
    // Unlike columnPositions, this does not fall back to column 0: the chosen name wins, then the
    // first column that is named Date or has a date or timestamp type, else nothing.
    if (const auto chosen = findColumn(table.columnNames(), dateColumn)) return chosen;
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        const DatabaseColumn& column = table.columns.at(i);
        if (sameNameIgnoringCase(column.name, u"Date"_qs) || column.type == ColumnType::date ||
            column.type == ColumnType::timestamp)
            return i;
    }
    return std::nullopt;
}

QList<CalendarEntry> KCalendar::entries(const QList<QStringList>& rows, const DatabaseTable* table) const
{
    const ColumnPositions at = columnPositions(table);
    QList<CalendarEntry> out;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        const QStringList& row = rows.at(index);
        const QString dateText = cellAt(row, at.date);
        // A day key, or a stored timestamp when the date column holds moments.
        const auto day = dateFromDayCell(dateText);
        // Skipped rows leave gaps in the entries' index, which stays the position in rows: if row
        // 1 has no readable day, the entries carry 0 and 2.
        if (!day) continue;
        const QStringList pieces = dateText.split(u' ', Qt::SkipEmptyParts);
        // A cell holding a day, a space and 14:30 gives 14:30 here, used only when the time column
        // yields no time.
        const QString ownTime = pieces.size() >= 2 ? pieces.at(1) : QString();

        CalendarEntry entry;
        entry.index = index;
        entry.day = *day;
        entry.minutes = minutesFromTime(cellAt(row, at.time));
        if (!entry.minutes) entry.minutes = minutesFromTime(ownTime);
        // An end is read only when there is a start, so no entry has an end alone.
        if (entry.minutes) entry.endMinutes = minutesFromTime(cellAt(row, at.endTime));
        entry.title = cellAt(row, at.title);
        entry.subtitle = cellAt(row, at.subtitle);
        out.append(entry);
    }
    return out;
}

// Goes by name alone, so a date-typed column called "Due" counts for datesColumn but not here.
bool KCalendar::hasDateColumn(const QStringList& columnNames)
{
    static const QString date = u"Date"_qs;
    for (const QString& name : columnNames)
        if (sameNameIgnoringCase(name, date)) return true;
    return false;
}

std::shared_ptr<KCalendar> KCalendar::decode(JsonReader& r)
{
    auto calendar = std::make_shared<KCalendar>(QString());
    calendar->boundTable = r.optString(u"boundTable");
    calendar->dateColumn = r.string(u"dateColumn", calendar->dateColumn);
    calendar->timeColumn = r.string(u"timeColumn", calendar->timeColumn);
    calendar->endTimeColumn = r.string(u"endTimeColumn");
    calendar->titleColumn = r.string(u"titleColumn", calendar->titleColumn);
    calendar->subtitleColumn = r.string(u"subtitleColumn");
    calendar->mode = r.enumeration(u"mode", calendar->mode);
    calendar->height = r.number(u"height", calendar->height);
    calendar->showsWeekNumbers = r.boolean(u"showsWeekNumbers", calendar->showsWeekNumbers);
    calendar->decodeBase(r);
    return calendar;
}

void KCalendar::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.setIfPresent(u"boundTable", boundTable);
    w.set(u"dateColumn", dateColumn);
    w.set(u"timeColumn", timeColumn);
    // Left out when empty, whereas an empty subtitleColumn is still written.
    w.setIfNotEmpty(u"endTimeColumn", endTimeColumn);
    w.set(u"titleColumn", titleColumn);
    w.set(u"subtitleColumn", subtitleColumn);
    w.set(u"mode", mode);
    w.set(u"height", height);
    w.set(u"showsWeekNumbers", showsWeekNumbers);
}

} // namespace kv
