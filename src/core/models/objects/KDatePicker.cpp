/*
 * Converts a picked moment to and from the text of a cell, in one of three forms chosen by the
 * mode. The stored value is a full moment in every mode, so setting a time keeps the local day.
 * Text goes out through valueText and comes back through setValueText, while step moves the moment
 * directly according to where the caret stands in that text. JSON stores the moment itself and not
 * the text.
 */
#include "core/models/objects/KDatePicker.h"

#include "core/models/rich/CalendarModel.h"
#include "core/values/RichCells.h"

#include <QTimeZone>

namespace kv {

namespace {

QString timeOfDayText(const QDateTime& moment)
{
    // Converted first because the stored moment may be in UTC, as the default one is: midnight UTC
    // reads "01:00" one hour east of it.
    const QTime time = moment.toLocalTime().time();
    return u"%1:%2"_qs.arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

// The same local day at the given minutes after midnight; none when that moment does not exist.
std::optional<QDateTime> settingTimeOfDay(const QDateTime& moment, int minutes)
{
    const QDate day = moment.toLocalTime().date();
    // Minutes after midnight split into hour and minute: 510 gives 8 and 30. Seconds are set to
    // zero.
    const QDateTime result(day, QTime(minutes / 60, minutes % 60, 0), Qt::LocalTime);
    if (!result.isValid()) return std::nullopt;
    return result;
}

QStringList blankSeparatedPieces(QStringView text)
{
    QStringList pieces;
    for (const QStringView piece : text.split(u' ', Qt::SkipEmptyParts))
        pieces.append(piece.toString());
    return pieces;
}

} // namespace

KDatePicker::KDatePicker(QString name, QString caption) : KelvasterObject(std::move(name)), caption(std::move(caption))
{
}

KDatePicker::KDatePicker(QString name, QString caption, QDateTime date)
    : KelvasterObject(std::move(name)), date(std::move(date)), caption(std::move(caption))
{
}

KDatePicker::KDatePicker(QString name, QString caption, QDateTime date, Mode mode)
    : KelvasterObject(std::move(name)), date(std::move(date)), caption(std::move(caption)), mode(mode)
{
}

const QDateTime& KDatePicker::defaultDate()
{
    // Built once on the first call and shared afterwards, so the reference handed out stays valid.
    static const QDateTime date = QDateTime::fromSecsSinceEpoch(1767225600, QTimeZone::utc());
    return date;
}

QString KDatePicker::valueText() const
{
    switch (mode) {
    case Mode::date:
        return dayKey(date);
    case Mode::time:
        return timeOfDayText(date);
    case Mode::dateAndTime:
        return dayKey(date) + u' ' + timeOfDayText(date);
    }
    return {};
}

void KDatePicker::setValueText(QStringView text)
{
    const QStringView trimmed = RichCells::trimmed(text);
    // Blank text leaves the date as it is; a picker has no empty state.
    if (trimmed.isEmpty()) return;
    switch (mode) {
    case Mode::date:
        if (const auto day = dateFromExistingDayKey(trimmed)) date = *day;
        return;
    case Mode::time:
        if (const auto minutes = minutesFromTime(trimmed))
            if (const auto moment = settingTimeOfDay(date, *minutes)) date = *moment;
        return;
    case Mode::dateAndTime: {
        // Day and time are applied one after the other. The day goes first so that the time lands
        // on the new day; a day that reads stays set even when the time does not, and a time that
        // reads is put on the current day when the day does not.
        if (const auto day = dateFromExistingDayKey(trimmed)) date = *day;
        const QStringList pieces = blankSeparatedPieces(trimmed);
        // In "2026-03-05 08:30" the second piece is "08:30"; further pieces are ignored. The view
        // points into the list, which must therefore stay alive through this call.
        const auto minutes = minutesFromTime(pieces.size() >= 2 ? QStringView(pieces.at(1)) : QStringView());
        if (!minutes) return;
        if (const auto moment = settingTimeOfDay(date, *minutes)) date = *moment;
        return;
    }
    }
}

// The date form's length also tells step where the time begins, so these widths must match what
// valueText writes.
QString KDatePicker::sampleValueText(Mode mode)
{
    switch (mode) {
    case Mode::date:
        return u"0000-00-00"_qs;
    case Mode::time:
        return u"00:00"_qs;
    case Mode::dateAndTime:
        return sampleValueText(Mode::date) + u' ' + sampleValueText(Mode::time);
    }
    return {};
}

void KDatePicker::step(int direction, qsizetype caret)
{
    // In a date and time the caret stands in the time once it is past the date and its blank's start.
    const bool onTime =
        mode == Mode::time || (mode == Mode::dateAndTime && caret > sampleValueText(Mode::date).size());
    // The date form is 10 characters long: in "2026-03-05 08:30" a caret at 10, before the blank,
    // moves the day, and one at 11 moves the minute. Steps carry over, so one minute on from 23:59
    // is 00:00 of the next day.
    date = onTime ? date.addSecs(60 * direction) : date.addDays(direction);
}

QString KDatePicker::modeWord() const
{
    return staticText(enumRow(mode).word);
}

std::shared_ptr<KDatePicker> KDatePicker::decode(JsonReader& r)
{
    auto picker = std::make_shared<KDatePicker>(QString(), QString());
    picker->date = r.optDate(u"date").value_or(defaultDate());
    picker->caption = r.string(u"caption");
    picker->mode = r.enumeration(u"mode", picker->mode);
    picker->decodeBase(r);
    return picker;
}

void KDatePicker::encodeFields(JsonWriter& w) const
{
    KelvasterObject::encodeFields(w);
    w.set(u"date", date);
    w.set(u"caption", caption);
    // Left out for the plain date mode, which decode restores from the header's default; the two
    // defaults must stay the same or stored pickers change their mode.
    w.setUnlessDefault(u"mode", mode, Mode::date);
}

} // namespace kv
