#pragma once

// Which table column or list heading a form control stands for. The preview fills forms from list
// rows and makes records from forms with these rules, and the app code generator writes the same
// pairing into the exported app, so both pair controls with columns alike.

#include "core/models/objects/ObjectKind.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace kv {

class KelvasterObject;
class KScreen;
class KTextField;

// The column a control with this caption and name stands for: first the caption (trimmed of
// blanks, letter case ignored), then the end of the name where a camel-case word begins
// ("customerName" ends in "Name"; "username" does not).
std::optional<qsizetype> columnIndexForField(const QString& caption, const QString& name,
                                             const QStringList& columns);

// The position of a control's cell in a list box's rows: among the bound table's columns when there
// are any (a heading alone then matches nothing), else among the list's headings.
std::optional<qsizetype> headingIndexForField(const QString& caption, const QString& name,
                                              const QStringList& headings, const QStringList& tableColumns);

// One position per text field, by its caption and name, in the order of the fields.
QList<std::optional<qsizetype>> headingIndexesForTextFields(const QList<std::shared_ptr<KTextField>>& fields,
                                                            const QStringList& headings,
                                                            const QStringList& tableColumns);

// The caption a form control is known by: that of a text field or area, a date picker, a picker,
// a slider or a switch; empty for anything else.
QString formCaption(const KelvasterObject& control);

// Whether a control of the kind holds a value a form writes to a record: a text field or area, a
// date picker, a picker, a slider or a switch.
bool holdsFormValue(ObjectKind kind);

// One value-holding control of a form, as a record is made from it: its caption, its name, and
// whether it is a text field or area.
struct FormEntry
{
    QString caption;
    QString name;
    bool isText = false;
    bool operator==(const FormEntry&) const = default;
};

// The column of a record each entry fills, in the order of the entries; none for an entry that fills
// no column. An entry fills the column its caption or name stands for. Only when no entry stands
// for any column do the text fields take the columns by their place among the text fields, as a
// form filled from a row gives them their cells: a field that names no column never writes over
// one that another field does not show (a text field "File" never fills a column "Open").
QList<std::optional<qsizetype>> recordColumnsOf(const QList<FormEntry>& entries, const QStringList& columns);

// A control of a screen's form with the column of a record it fills.
struct FormColumn
{
    std::shared_ptr<KelvasterObject> control;
    qsizetype column = 0;
};

// Which column of a record made from the screen's form each control fills, as Save and Update
// make it: text fields and areas, date pickers, pickers, sliders, switches and image views give
// cells, paired with the columns as recordColumnsOf pairs them.
QList<FormColumn> formColumns(const KScreen& screen, const QStringList& columns);

// For a list box, every row padded with empty cells to its number of headings (at least one);
// rows are never shortened. Any other target gets the rows unchanged.
QList<QStringList> paddedListRows(QList<QStringList> rows, const KelvasterObject& target);

} // namespace kv
