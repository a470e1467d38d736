// What each control holds while the app plays, as a value and as one text, and the parts of a
// printed screen.

#include "preview/PreviewRuntime.h"

#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KMap.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"
#include "core/models/rich/CalendarModel.h"
#include "core/values/CellText.h"

#include <charconv>
#include <cmath>

namespace kv {

namespace {

// A number as the app's own description writes it: the shortest text that reads back as the same
// number, always with a decimal point ("50.0", "0.1").
QString plainNumberText(double value)
{
    // These values are settled first, so NaN reads "nan" whatever its sign bit.
    if (std::isnan(value)) return u"nan"_qs;
    if (std::isinf(value)) return value < 0 ? u"-inf"_qs : u"inf"_qs;
    // 64 characters are enough for both forms: a fixed number below 1e16 takes at most 19, and the
    // shortest form of a double takes fewer than 30. The result therefore needs no check for
    // overflow.
    char buffer[64];
    std::to_chars_result result;
    // The shortest form of 50 would be "50", so whole numbers below 1e16 are written with one
    // fixed decimal, "50.0". A number with a fraction, such as 0.1, goes through the shortest
    // form.
    if (value == std::trunc(value) && std::fabs(value) < 1e16)
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

// An override set during the play wins over the design. The object itself is not changed, so
// clearing the overrides at the next start is enough to reset it.
bool PreviewRuntime::isEnabled(const KelvasterObject& object) const
{
    return m_enabledOverrides.value(object.id, object.isEnabled);
}

bool PreviewRuntime::isVisible(const KelvasterObject& object) const
{
    return m_visibleOverrides.value(object.id, object.isVisible);
}

bool PreviewRuntime::boolValue(const KSwitch& control) const
{
    return m_boolValues.value(control.id, control.value);
}

void PreviewRuntime::setBoolValue(bool value, const KelvasterObject& control)
{
    m_boolValues.insert(control.id, value);
    announce(Field::boolValues);
}

// A value set during the play is returned as stored, without being held to the range. Only the
// designed value is clamped: in a range of 0 to 10, a design value of 15 gives 10.
double PreviewRuntime::numberValue(const KSlider& control) const
{
    const auto stored = m_numberValues.constFind(control.id);
    if (stored != m_numberValues.constEnd()) return *stored;
    // An empty or reversed range (or one that is not a number) leaves nothing but the minimum.
    if (!(control.maximum > control.minimum)) return control.minimum;
    if (control.value <= control.minimum) return control.minimum;
    if (control.value > control.maximum) return control.maximum;
    return control.value;
}

void PreviewRuntime::setNumberValue(double value, const KelvasterObject& control)
{
    m_numberValues.insert(control.id, value);
    announce(Field::numberValues);
}

// Options come from the picker's own list, from the table rows the play holds, or from the
// project's schema, in that order of choice. The same list must serve for showing and for reading
// the index, because the stored choice is only a position in it.
QStringList PreviewRuntime::pickerOptions(const KPicker& picker) const
{
    if (!picker.takesOptionsFromTable()) return picker.options;
    // The table and column are dereferenced without a check of their own; takesOptionsFromTable
    // above stands for both being set.
    const auto held = m_database.constFind(*picker.optionsTable);
    // Held rows come first, so options follow records the play has added or changed. A table held
    // with no rows gives its own empty result and does not fall back to the schema.
    if (held != m_database.constEnd()) {
        QStringList cells;
        cells.reserve(held->size());
        for (const Record& row : *held)
            cells.append(row.value(*picker.optionsColumn));
        return KPicker::distinctNonEmptyTexts(cells);
    }
    const auto played = project();
    if (!played) return {};
    return picker.shownOptions(played->schema);
}

void PreviewRuntime::setIndexValue(qint64 value, const KelvasterObject& control)
{
    setIndexEntry(value, control, IndexField::indexValues);
}

QString PreviewRuntime::textValue(const KTextField& control) const
{
    return m_textValues.value(control.id, control.text);
}

void PreviewRuntime::setTextValue(const QString& value, const KelvasterObject& control)
{
    // New text lifts the field's invalid mark until it is checked again. storeTextValue leaves
    // that mark as it is.
    m_invalidFields.remove(control.id);
    announce(Field::invalidFields);
    m_textValues.insert(control.id, value);
    announce(Field::textValues);
}

QDateTime PreviewRuntime::dateValue(const KDatePicker& control) const
{
    return m_dateValues.value(control.id, control.date);
}

// Keeps two stores in step: the date for dateValue and its text for currentValueText. Writing only
// m_dateValues would leave the old text showing.
void PreviewRuntime::setDateValue(const QDateTime& value, const KDatePicker& control)
{
    m_dateValues.insert(control.id, value);
    announce(Field::dateValues);
    // A temporary picker with the same mode but the new date makes the text, so it is formed just
    // as for a designed date, and the control itself stays unchanged.
    const KDatePicker written(control.name, control.caption, value, control.mode);
    m_pickerText.insert(control.id, written.valueText());
    announce(Field::pickerText);
}

QList<QStringList> PreviewRuntime::rows(const KListBox& list) const
{
    // A stored entry wins even when it is empty, so a list whose table has no rows shows none
    // instead of its design rows.
    const auto stored = m_listRows.constFind(list.id);
    return stored != m_listRows.constEnd() ? *stored : list.rows;
}

QString PreviewRuntime::imageName(const KImageView& view) const
{
    return m_imageNames.value(view.id, view.imageName);
}

// The one place where picker positions and selected rows are stored. Each kind has its own map and
// its own announcement, so whoever listens for one is not woken by the other.
void PreviewRuntime::setIndexEntry(qint64 value, const KelvasterObject& control, IndexField field)
{
    if (field == IndexField::indexValues) {
        m_indexValues.insert(control.id, value);
        announce(Field::indexValues);
    } else {
        m_selectedRows.insert(control.id, value);
        announce(Field::selectedRows);
    }
}

void PreviewRuntime::selectRow(const KelvasterObject& control, qint64 index)
{
    setIndexEntry(index, control, IndexField::selectedRows);
}

// Takes the bare id, for callers that have no control object at hand.
void PreviewRuntime::storeTextValue(const QString& text, const QUuid& control)
{
    m_textValues.insert(control, text);
    announce(Field::textValues);
}

QString PreviewRuntime::labelText(const KLabel& label) const
{
    return m_textValues.value(label.id, label.text);
}

// Gives the live value as one text, with the design value as fallback where the control has one.
// The kind decides the cast, so an object's kind must match its class. Kinds not handled here give
// an empty string.
QString PreviewRuntime::currentValueText(const KelvasterObject& object) const
{
    switch (object.kind()) {
    case ObjectKind::document:
        return m_documentLinks.value(object.id);
    case ObjectKind::map: {
        // Before the first tap there is no position, and the text is empty rather than a
        // coordinate of zero.
        const auto tapped = m_mapTaps.constFind(object.id);
        return tapped != m_mapTaps.constEnd() ? coordinateText(*tapped) : QString();
    }
    case ObjectKind::textField:
    case ObjectKind::textArea:
        return textValue(static_cast<const KTextField&>(object));
    case ObjectKind::label:
        return labelText(static_cast<const KLabel&>(object));
    case ObjectKind::picker: {
        const auto& picker = static_cast<const KPicker&>(object);
        // The position is checked against the options as they are now, since a table's rows may
        // have shrunk after the choice. With 3 options, positions -1 and 3 both give an empty
        // text.
        const qint64 index = m_indexValues.value(picker.id, picker.selectedIndex);
        const QStringList options = pickerOptions(picker);
        return index >= 0 && index < options.size() ? options.at(index) : QString();
    }
    case ObjectKind::switchControl:
        return boolValue(static_cast<const KSwitch&>(object)) ? u"true"_qs : u"false"_qs;
    case ObjectKind::slider:
        return plainNumberText(numberValue(static_cast<const KSlider&>(object)));
    case ObjectKind::calendar:
        return dayKey(calendarDay(static_cast<const KCalendar&>(object)));
    case ObjectKind::datePicker: {
        // The text written by setDateValue is used if there is one; an untouched picker formats
        // its designed date.
        const auto stored = m_pickerText.constFind(object.id);
        return stored != m_pickerText.constEnd() ? *stored
                                                 : static_cast<const KDatePicker&>(object).valueText();
    }
    case ObjectKind::timer:
        // The elapsed time is divided by 3600 and written with two decimals: 5400 gives "1.50". A
        // negative value counts as zero.
        return QString::asprintf("%.2f", std::max(0.0, m_timerElapsed.value(object.id, 0.0)) / 3600.0);
    default:
        return QString();
    }
}

// Turns the visible controls into printed parts in the order the form holds them, using the values
// of the play and not those of the design. A screen without a form gives no parts.
QList<PaperMakerPart> PreviewRuntime::screenPaperParts(const KScreen& screen,
                                                       const KelvasterProject& project) const
{
    const QString& currency = project.appSettings.currency;
    QList<PaperMakerPart> parts;
    if (!screen.scrollForm) return parts;
    for (const auto& field : screen.scrollForm->fields) {
        if (!isVisible(*field)) continue;
        switch (field->kind()) {
        case ObjectKind::label: {
            const auto& label = static_cast<const KLabel&>(*field);
            QString text = labelText(label);
            // Text labels are printed as they stand; any other column type is formatted with the
            // label's scale and the project's currency.
            if (label.type != ColumnType::text) text = displayText(label.type, text, label.scale, currency);
            parts.append(label.style == KLabel::Style::heading ? PaperMakerPart::heading(text)
                                                               : PaperMakerPart::note(text));
            break;
        }
        case ObjectKind::listBox: {
            const auto& list = static_cast<const KListBox&>(*field);
            // Every row the list holds goes on the paper, as a person can scroll to each of them.
            QList<QStringList> shown = rows(list);
            const qsizetype width = std::max<qsizetype>(list.columnHeadings.size(), 1);
            // Short rows are filled to the number of headings: with 3 headings, a row of 2 cells
            // gets one empty cell. Longer rows are not cut.
            for (QStringList& row : shown)
                while (row.size() < width)
                    row.append(QString());
            parts.append(PaperMakerPart::table(list.columnHeadings, shown));
            break;
        }
        case ObjectKind::textArea:
            parts.append(PaperMakerPart::note(textValue(static_cast<const KTextField&>(*field))));
            break;
        case ObjectKind::switchControl: {
            const auto& control = static_cast<const KSwitch&>(*field);
            // A switch that is off still prints its caption, with an empty value beside it.
            parts.append(
                PaperMakerPart::field(control.caption, boolValue(control) ? u"\u2713"_qs : QString()));
            break;
        }
        case ObjectKind::textField: {
            const auto& control = static_cast<const KTextField&>(*field);
            QString text = textValue(control);
            if (control.type != ColumnType::text)
                text = displayText(control.type, text, control.scale, currency);
            parts.append(PaperMakerPart::field(control.caption, text));
            break;
        }
        case ObjectKind::picker:
            // A picker with no valid choice still prints its caption, as currentValueText gives an
            // empty text then.
            parts.append(
                PaperMakerPart::field(static_cast<const KPicker&>(*field).caption, currentValueText(*field)));
            break;
        case ObjectKind::datePicker:
            parts.append(PaperMakerPart::field(static_cast<const KDatePicker&>(*field).caption,
                                               currentValueText(*field)));
            break;
        case ObjectKind::slider:
            parts.append(
                PaperMakerPart::field(static_cast<const KSlider&>(*field).caption, currentValueText(*field)));
            break;
        // Other kinds leave nothing on the paper, among them maps, calendars and timers, although
        // currentValueText has a text for them.
        default:
            break;
        }
    }
    return parts;
}

} // namespace kv
