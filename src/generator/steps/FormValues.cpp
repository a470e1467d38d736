// Which control of a form gives each column of a table its value, and how that value reads as
// text in the exported app. Saving a record and adding a calendar event both build on it; the
// pairing is the preview's own (columnIndexForField), so both fill the same columns.

#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/ProjectWalk.h"
#include "core/models/records/FormColumns.h"

#include <QSet>

namespace kv::swiftgen {

namespace {

std::optional<Entry> entry(const SwiftGenerator& analysis, const KelvasterObject& control,
                           const KScreen& screen, bool forRecord)
{
    if (control.kind() == ObjectKind::imageView) {
        if (!forRecord) return std::nullopt;
        // A picture no step changes shows its designed image all along: the record takes its name,
        // as the preview's does.
        if (!analysis.photoImageViews.contains(control.id))
            return Entry{{},
                         control.name,
                         SwiftGenerator::literal(static_cast<const KImageView&>(control).imageName)};
        return Entry{{},
                     control.name,
                     analysis.route(screen) + u'.' + analysis.objectName(control) +
                         u"Photo"_qs};
    }
    const auto path = analysis.controlPath(control.id);
    if (!path) return std::nullopt;
    const QString& p = *path;
    const auto made = [&](const QString& expression) {
        return Entry{formCaption(control), control.name, expression, isTextEntry(control.kind())};
    };
    switch (control.kind()) {
    case ObjectKind::textField:
    case ObjectKind::textArea:
        return made(p);
    case ObjectKind::datePicker:
        // The date as the text a cell holds, as any step reads the picker.
        return made(*textExpression(analysis, control));
    case ObjectKind::picker:
        return made(analysis.textProperty(static_cast<const KPicker&>(control), screen, false));
    case ObjectKind::slider:
        if (!forRecord) return std::nullopt;
        return made(u"Calc.text("_qs + p + u')');
    case ObjectKind::switchControl:
        return made(u'(' + p + u" ? \"yes\" : \"no\")"_qs);
    default:
        return std::nullopt;
    }
}

QList<Entry> formEntries(const SwiftGenerator& analysis, const KScreen& screen, bool forRecord)
{
    QList<Entry> entries;
    for (const auto& field : screen.scrollForm->fields)
        if (auto made = entry(analysis, *field, screen, forRecord)) entries.append(std::move(*made));
    return entries;
}

} // namespace

std::optional<Entry> recordEntry(const SwiftGenerator& analysis, const KelvasterObject& control,
                                 const KScreen& screen)
{
    return entry(analysis, control, screen, true);
}

std::optional<Entry> calendarEntry(const SwiftGenerator& analysis, const KelvasterObject& control,
                                   const KScreen& screen)
{
    return entry(analysis, control, screen, false);
}

QHash<QString, QString> entriesByColumn(const QList<Entry>& entries, const QStringList& columns)
{
    QList<FormEntry> named;
    for (const Entry& e : entries) named.append({e.caption, e.name, e.isText});
    const auto at = recordColumnsOf(named, columns);
    QHash<QString, QString> values;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (at.at(i)) values.insert(columns.at(*at.at(i)), entries.at(i).expression);
    return values;
}

QStringList recordColumns(const SwiftGenerator& analysis, const KScreen& screen, const QStringList& columns)
{
    const QHash<QString, QString> values = entriesByColumn(formEntries(analysis, screen, true), columns);
    QStringList filled;
    for (const QString& column : columns)
        if (values.contains(column)) filled.append(column);
    return filled;
}

QStringList recordArguments(const SwiftGenerator& analysis, const KScreen& screen, const QString& table,
                            const QStringList& columns)
{
    // Every record step of a screen writes the same form into its table: the form is paired with
    // the table's columns once. Every record step asks, so the key is made in one piece.
    QString key;
    key.reserve(64 + table.size() + columns.size() * 16);
    key += u"record arguments\u001f";
    key += screen.id.toString(QUuid::WithoutBraces);
    key += u'\u001f';
    key += table;
    for (const QString& column : columns) {
        key += u'\u001f';
        key += column;
    }
    return analysis.linesOnce(key, [&] {
        const QHash<QString, QString> values = entriesByColumn(formEntries(analysis, screen, true), columns);
        QStringList arguments;
        for (const QString& column : columns)
            if (const auto value = values.constFind(column); value != values.cend())
                arguments.append(analysis.columnProperty(table, column) + u": "_qs + *value);
        return arguments;
    });
}

QHash<QUuid, ColumnType> formColumnTypes(const SwiftGenerator& analysis, const KScreen& screen)
{
    QHash<QUuid, ColumnType> types;
    if (!screen.scrollForm) return types;
    // The tables the form is filled from or written into, the filling one first.
    QStringList tables;
    if (const auto filled = analysis.formFillSource(screen)) tables.append(*filled);
    for (const auto& object : screen.allObjects())
        for (const auto& handler : std::as_const(object->handlers))
            for (const auto& step : flattenSteps(handler->steps))
                if ((step->verb == ActionVerb::saveRecord || step->verb == ActionVerb::updateRecord) &&
                    step->targetTable && !tables.contains(*step->targetTable))
                    tables.append(*step->targetTable);
    // A text field's value is its path, which no other entry's is: the column it fills is one whose
    // last entry is this field. Only the entries' captions and names pair them, so their values are
    // never written out here; the form is paired with each table once for all its fields.
    QList<FormEntry> named;
    QList<const KelvasterObject*> textOf;
    for (const auto& field : screen.scrollForm->fields) {
        if (field->kind() == ObjectKind::imageView) {
            named.append({{}, field->name, false});
            textOf.append(nullptr);
            continue;
        }
        if (!holdsFormValue(field->kind()) || !analysis.objectsByID.contains(field->id)) continue;
        // A field the analysis placed has a path in its screen's state, so only its kind decides.
        named.append({formCaption(*field), field->name, isTextEntry(field->kind())});
        textOf.append(isTextEntry(field->kind()) ? field.get() : nullptr);
    }
    if (std::ranges::none_of(textOf, [](const KelvasterObject* text) { return text != nullptr; })) return types;
    for (const QString& name : std::as_const(tables)) {
        const auto table = analysis.project.schema.table(name);
        if (!table) continue;
        const QStringList columns = table->columnNames();
        const auto at = recordColumnsOf(named, columns);
        QHash<QString, qsizetype> lastEntry;
        for (qsizetype i = 0; i < named.size(); ++i)
            if (at.at(i)) lastEntry.insert(columns.at(*at.at(i)), i);
        // The table the form is filled from first, and a field's first column in it.
        for (const DatabaseColumn& column : table->columns) {
            const qsizetype i = lastEntry.value(column.name, -1);
            if (i >= 0 && textOf.at(i) && !types.contains(textOf.at(i)->id)) types.insert(textOf.at(i)->id, column.type);
        }
    }
    return types;
}

QHash<QString, QString> calendarFormValues(const SwiftGenerator& analysis, const KScreen& screen,
                                           const QStringList& columns)
{
    return entriesByColumn(formEntries(analysis, screen, false), columns);
}

QString expressionForColumn(const QString& column, const QHash<QString, QString>& values)
{
    if (column.isEmpty()) return u"\"\""_qs;
    return values.value(column, u"\"\""_qs);
}

} // namespace kv::swiftgen
