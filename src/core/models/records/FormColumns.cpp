/*
 * Pairs form controls with table columns or list headings by comparing captions and names with
 * prepared lower-case copies of the columns. The public lookups go through matchedColumns, which
 * keeps those copies per thread, and then columnIndexIn, which tries the caption before the name.
 * formColumns gathers a screen's controls, has recordColumnsOf pair them, and keeps those that
 * found a column. paddedListRows stands apart and only evens out the rows of list boxes.
 */
#include "core/models/records/FormColumns.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/values/RichCells.h"
#include "core/values/TextRules.h"

#include <QSet>

#include <optional>
#include <utility>

#include <vector>

namespace kv {

namespace {

// The columns as a control's caption and name are matched against them: each lower case, and each
// lower case without its spaces. Made once for all the controls of a form.
struct MatchedColumns
{
    // Both lists run parallel to the columns, so an index found in either is the column's index.
    // "Last Name" is held as "last name" for captions and "lastname" for names.
    QStringList lower;
    QStringList keys;

    explicit MatchedColumns(const QStringList& columns)
    {
        lower.reserve(columns.size());
        keys.reserve(columns.size());
        for (const QString& column : columns) {
            lower.append(column.toLower());
            QString key = column;
            key.remove(u' ');
            keys.append(key.toLower());
        }
    }
};

// The columns matched, as a thread made them last for the same columns: the fields of a form, and
// every save of it, ask for the same table's columns over and over while an export is written. The
// answer holds until the thread asks for other columns.
const MatchedColumns& matchedColumns(const QStringList& columns)
{
    // The returned reference points into this vector, so a later call on the same thread with
    // columns not yet kept may invalidate it. Finish with one set of columns before asking for
    // another.
    thread_local std::vector<std::pair<QStringList, MatchedColumns>> kept;
    for (const auto& [named, matched] : kept)
        if (named == columns) return matched;
    static constexpr std::size_t mostKept = 8;
    // When full, the entry made earliest goes, however recently it was used.
    if (kept.size() >= mostKept) kept.erase(kept.begin());
    kept.emplace_back(columns, MatchedColumns(columns));
    return kept.back().second;
}

std::optional<qsizetype> columnIndexIn(const QString& caption, const QString& name, const MatchedColumns& columns)
{
    // A blank caption is skipped, so it cannot match a column whose name is empty; the control's
    // name then decides.
    const QString wantedCaption = RichCells::trimmed(caption).toString().toLower();
    if (!wantedCaption.isEmpty())
        for (qsizetype i = 0; i < columns.lower.size(); ++i)
            if (columns.lower.at(i) == wantedCaption) return i;

    if (columns.keys.isEmpty()) return std::nullopt;

    const QString lowerName = name.toLower();
    for (qsizetype i = 0; i < columns.keys.size(); ++i) {
        const QString& key = columns.keys.at(i);
        // The lower-case test is a quick filter; endsWithCamelWord gets the name in its own case,
        // where capitals still mark the words. The first fitting column wins: with "Name" listed
        // before "Last Name", a control called fieldLastName gets index 0.
        if (!key.isEmpty() && lowerName.endsWith(key) && endsWithCamelWord(name, key)) return i;
    }
    return std::nullopt;
}

} // namespace

std::optional<qsizetype> columnIndexForField(const QString& caption, const QString& name,
                                             const QStringList& columns)
{
    return columnIndexIn(caption, name, matchedColumns(columns));
}

// The casts are unchecked and rely on kind() matching the object's real class. Text areas are read
// through KTextField too, so they need no case of their own.
QString formCaption(const KelvasterObject& control)
{
    switch (control.kind()) {
    case ObjectKind::textField:
    case ObjectKind::textArea:
        return static_cast<const KTextField&>(control).caption;
    case ObjectKind::datePicker:
        return static_cast<const KDatePicker&>(control).caption;
    case ObjectKind::picker:
        return static_cast<const KPicker&>(control).caption;
    case ObjectKind::slider:
        return static_cast<const KSlider&>(control).caption;
    case ObjectKind::switchControl:
        return static_cast<const KSwitch&>(control).caption;
    default:
        return {};
    }
}

QList<std::optional<qsizetype>> recordColumnsOf(const QList<FormEntry>& entries, const QStringList& columns)
{
    QList<std::optional<qsizetype>> paired;
    paired.reserve(entries.size());
    const MatchedColumns& matched = matchedColumns(columns);
    // Entries are matched independently, so two of them can end up with the same column. The
    // reference stays valid here because columnIndexIn never touches the kept list.
    for (const FormEntry& entry : entries) paired.append(columnIndexIn(entry.caption, entry.name, matched));
    // A single match anywhere turns the fallback by place off. Otherwise, text, picker, text, text
    // against two columns gives 0, none, 1, none: the picker uses up no place, and the last text
    // finds no column left.
    if (std::ranges::none_of(paired, [](const auto& at) { return at.has_value(); })) {
        qsizetype place = 0;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (!entries.at(i).isText) continue;
            if (place < columns.size()) paired[i] = place;
            ++place;
        }
    }
    return paired;
}

// Image views are absent here although they fill columns; formColumns admits them separately.
bool holdsFormValue(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::textField:
    case ObjectKind::textArea:
    case ObjectKind::datePicker:
    case ObjectKind::picker:
    case ObjectKind::slider:
    case ObjectKind::switchControl:
        return true;
    default:
        return false;
    }
}

QList<FormColumn> formColumns(const KScreen& screen, const QStringList& columns)
{
    QList<KelvasterObjectPtr> controls;
    QList<FormEntry> entries;
    if (screen.scrollForm)
        for (const auto& field : screen.scrollForm->fields)
            if (holdsFormValue(field->kind()) || field->kind() == ObjectKind::imageView) {
                // Both lists grow together, so index i means the same control in each. An image
                // view has no caption in formCaption and can be paired only by its name.
                controls.append(field);
                entries.append({formCaption(*field), field->name, isTextEntry(field->kind())});
            }
    const auto at = recordColumnsOf(entries, columns);
    QList<FormColumn> paired;
    for (qsizetype i = 0; i < controls.size(); ++i)
        if (at.at(i)) paired.append({controls.at(i), *at.at(i)});
    return paired;
}

std::optional<qsizetype> headingIndexForField(const QString& caption, const QString& name,
                                              const QStringList& headings, const QStringList& tableColumns)
{
    // With table columns present the headings are not consulted, even when no column matches.
    if (!tableColumns.isEmpty()) return columnIndexForField(caption, name, tableColumns);
    return columnIndexForField(caption, name, headings);
}

QList<std::optional<qsizetype>> headingIndexesForTextFields(const QList<std::shared_ptr<KTextField>>& fields,
                                                            const QStringList& headings,
                                                            const QStringList& tableColumns)
{
    // As headingIndexForField, with the columns prepared once for all the fields.
    const MatchedColumns& matched = matchedColumns(tableColumns.isEmpty() ? headings : tableColumns);
    QList<std::optional<qsizetype>> out;
    out.reserve(fields.size());
    for (const auto& field : fields)
        out.append(columnIndexIn(field->caption, field->name, matched));
    return out;
}

QList<QStringList> paddedListRows(QList<QStringList> rows, const KelvasterObject& target)
{
    if (target.kind() != ObjectKind::listBox) return rows;
    // At least one cell, so an empty row in a list without headings still becomes a row with one
    // empty cell.
    const qsizetype width =
        std::max<qsizetype>(static_cast<const KListBox&>(target).columnHeadings.size(), 1);
    // Rows read only, so that a page of rows shared with the table's records is copied only
    // where a row is short.
    const QList<QStringList>& read = rows;
    for (qsizetype r = 0; r < read.size(); ++r)
        if (read[r].size() < width) {
            // The non-const access detaches shared data, so it happens only for a short row. With
            // three headings, a row of one cell gains two empty ones, while a row of four stays as
            // it is.
            QStringList& row = rows[r];
            while (row.size() < width)
                row.append(QString());
        }
    return rows;
}

} // namespace kv
