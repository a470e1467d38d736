#pragma once

// Which table column or list heading a form control stands for. The preview fills forms from list
// rows and makes records from forms with these rules, and the app code generator writes the same
// pairing into the exported app, so both pair controls with columns alike.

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

// A control of a screen's form with the column of a record it fills.
struct FormColumn
{
    std::shared_ptr<KelvasterObject> control;
    qsizetype column = 0;
};

// Which column of a record made from the screen's form each control fills, as Save and Update
// make it: text fields and areas, date pickers, pickers, sliders, switches and image views give
// cells; each goes to the column its caption or name stands for, and one that stands for none
// takes the column at its own place among them, unless another control took it.
QList<FormColumn> formColumns(const KScreen& screen, const QStringList& columns);

// For a list box, every row padded with empty cells to its number of headings (at least one);
// rows are never shortened. Any other target gets the rows unchanged.
QList<QStringList> paddedListRows(QList<QStringList> rows, const KelvasterObject& target);

} // namespace kv
