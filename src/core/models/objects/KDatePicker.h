#pragma once

#include "core/models/objects/KelvasterObject.h"

#include <QDateTime>

namespace kv {

// A date, a time of day or both. Its value text is the cell text of the picked moment, read and
// written in the current time zone.
class KDatePicker : public KelvasterObject
{
public:
    KV_OBJECT_KIND(datePicker)

    enum class Mode { date, time, dateAndTime };

    QDateTime date = defaultDate();
    QString caption;
    Mode mode = Mode::date;

    KDatePicker(QString name, QString caption);
    KDatePicker(QString name, QString caption, QDateTime date);
    KDatePicker(QString name, QString caption, QDateTime date, Mode mode);

    // 1 January 2026, 00:00:00 UTC: the date of a picker whose JSON has none.
    static const QDateTime& defaultDate();

    // "yyyy-MM-dd", "HH:mm" or both with one blank between, by mode.
    QString valueText() const;
    // Sets `date` from a cell text by mode; a text that does not read (a day its month does not
    // have among them) changes nothing.
    void setValueText(QStringView text);
    // The mode's value text with every digit a zero ("0000-00-00", "00:00" or both): as wide as
    // any value text of the mode, for the room a field that edits one needs.
    static QString sampleValueText(Mode mode);
    // Moves `date` one step on (`direction` 1) or back (-1) by the part of the value text the caret
    // at `caret` stands in: the day in the date, the minute in the time.
    void step(int direction, qsizetype caret);
    // The name of the exported function that turns the value text back into a date.
    QString modeWord() const;

    static std::shared_ptr<KDatePicker> decode(JsonReader& reader);
    void encodeFields(JsonWriter& writer) const override;
};

struct DatePickerModeRow
{
    KDatePicker::Mode value;
    std::u16string_view raw;
    std::u16string_view word;
};

template <> struct EnumTable<KDatePicker::Mode>
{
    static constexpr auto rows = std::to_array<DatePickerModeRow>({
        {KDatePicker::Mode::date, u"Date", u"date"},
        {KDatePicker::Mode::time, u"Time", u"time"},
        {KDatePicker::Mode::dateAndTime, u"Date & Time", u"dayAndTime"},
    });
};
static_assert(tableIsInDeclarationOrder<KDatePicker::Mode>());

} // namespace kv
