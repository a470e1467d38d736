#pragma once

#include "core/models/objects/KelvasterObject.h"
#include "core/models/rich/CalendarEntry.h"
#include "core/models/rich/CalendarMode.h"

#include <QStringList>

#include <optional>

namespace kv {

struct DatabaseTable;

// A table's rows as dated entries in a month, week or day view.
class KCalendar : public KelvasterObject
{
public:
    KV_OBJECT_KIND(calendar)

    // Where each entry's parts stand in a row.
    struct ColumnPositions
    {
        qint64 date = 0;
        std::optional<qint64> time;
        std::optional<qint64> endTime;
        qint64 title = 0;
        std::optional<qint64> subtitle;

        bool operator==(const ColumnPositions&) const = default;
    };

    std::optional<QString> boundTable;
    QString dateColumn = u"Date"_qs;
    QString timeColumn = u"Time"_qs;
    QString endTimeColumn; // empty for none
    QString titleColumn = u"Subject"_qs;
    QString subtitleColumn; // empty for none
    CalendarMode mode = CalendarMode::month;
    double height = 420;
    bool showsWeekNumbers = true;

    explicit KCalendar(QString name, std::optional<QString> boundTable = std::nullopt);

    // The columns named by the column fields among the table's columns (letter case ignored).
    ColumnPositions columnPositions(const DatabaseTable* table) const;
    // One entry per row whose day reads, in row order; `index` is the row's position.
    QList<CalendarEntry> entries(const QList<QStringList>& rows, const DatabaseTable* table) const;
    // Whether one of the names is "Date", letter case ignored.
    static bool hasDateColumn(const QStringList& columnNames);
    // The table's column that holds the entries' days: the date column when the table has it,
    // else the first column named "Date" (letter case ignored) or typed as a date or a timestamp;
    // none when the table has no such column.
    std::optional<qint64> datesColumn(const DatabaseTable& table) const;

    static std::shared_ptr<KCalendar> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

} // namespace kv
