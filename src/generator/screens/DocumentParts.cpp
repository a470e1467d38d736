/*
 * Turns the fields of a screen's scroll form into Swift source fragments, in form order, each a
 * leading-dot case such as .heading, .note, .field or .table. Nothing is evaluated here: captions
 * and fixed texts are written in as Swift literals, while live values go in as expressions that
 * the generated app reads when it runs. A control that has no expression to read adds no part, so
 * the result can be shorter than the form.
 */
#include "generator/screens/ScreenEmitters.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KSlider.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextField.h"

namespace kv::swiftgen {

// The screen must have a scroll form, as it is dereferenced unchecked. textExpression supplies the
// shown text of pickers, date pickers and sliders; given an empty function, those three kinds are
// left out.
QStringList
screenDocumentParts(const SwiftGenerator& analysis, const KScreen& screen,
                    const std::function<std::optional<QString>(const KelvasterObject&)>& textExpression)
{
    QStringList parts;
    for (const auto& field : screen.scrollForm->fields) {
        const auto path = analysis.controlPath(field->id);
        switch (field->kind()) {
        case ObjectKind::label: {
            const auto& label = static_cast<const KLabel&>(*field);
            // Only a label listed in writtenLabels is read from its path; the others keep their
            // design-time text as a literal.
            QString value = path && analysis.writtenLabels.contains(label.id)
                                ? *path
                                : SwiftGenerator::literal(label.text);
            // Wraps either form of the value, so a literal "5" with scale 2 becomes
            // ColumnValue.show("5", as: ..., scale: 2).
            if (label.type != ColumnType::text)
                value = u"ColumnValue.show("_qs + value + u", as: "_qs +
                        SwiftGenerator::literal(rawText(label.type)) + u", scale: "_qs +
                        QString::number(label.scale) + u')';
            parts.append((label.style == KLabel::Style::heading ? u".heading("_qs : u".note("_qs) + value +
                         u')');
            break;
        }
        case ObjectKind::textArea:
            if (path) parts.append(u".note("_qs + *path + u')');
            break;
        case ObjectKind::switchControl:
            // The Yes/No choice is emitted as a Swift ternary, so the path must name a Bool there.
            if (path)
                parts.append(u".field("_qs +
                             SwiftGenerator::literal(static_cast<const KSwitch&>(*field).caption) + u", "_qs +
                             *path + u" ? \"Yes\" : \"No\")"_qs);
            break;
        case ObjectKind::textField:
            if (path) {
                const auto& text = static_cast<const KTextField&>(*field);
                const QString value = text.type == ColumnType::text
                                          ? *path
                                          : u"ColumnValue.show("_qs + *path + u", as: "_qs +
                                                SwiftGenerator::literal(rawText(text.type)) +
                                                u", scale: "_qs + QString::number(text.scale) + u')';
                parts.append(u".field("_qs + SwiftGenerator::literal(text.caption) + u", "_qs + value + u')');
            }
            break;
        case ObjectKind::picker:
        case ObjectKind::datePicker:
        case ObjectKind::slider: {
            // Calling an empty std::function throws, hence the test before the call.
            if (!textExpression) break;
            const auto text = textExpression(*field);
            if (!text) break;
            // Each cast must match the kind tested; the last arm relies on the case labels letting
            // only a slider through.
            const QString caption =
                field->kind() == ObjectKind::picker       ? static_cast<const KPicker&>(*field).caption
                : field->kind() == ObjectKind::datePicker ? static_cast<const KDatePicker&>(*field).caption
                                                          : static_cast<const KSlider&>(*field).caption;
            parts.append(u".field("_qs + SwiftGenerator::literal(caption) + u", "_qs + *text + u')');
            break;
        }
        case ObjectKind::listBox: {
            const auto& list = static_cast<const KListBox&>(*field);
            const auto table = analysis.project.schema.table(list.boundTable);
            const QList<qint64> indexes = table ? list.columnIndexes(&*table) : QList<qint64>();
            if (!table || indexes.isEmpty()) break;
            QStringList headings, cells;
            for (const auto& heading : list.columnHeadings)
                headings.append(SwiftGenerator::literal(heading));
            // An index outside the table's columns yields an empty string literal instead of being
            // skipped, so later cells keep their position: 0, 7, 1 on a three-column table gives
            // three cells, the middle one blank.
            for (const qint64 index : indexes)
                cells.append(index >= 0 && index < table->columns.size()
                                 ? u"row."_qs +
                                       analysis.columnProperty(table->name, table->columns.at(index).name)
                                 : u"\"\""_qs);
            // The emitted prefix keeps at most the first 300 rows; a shorter list is taken whole.
            parts.append(u".table(columns: ["_qs + headings.join(u", "_qs) + u"], rows: "_qs +
                         statePath(analysis, screen, false) + u'.' + analysis.objectName(list) +
                         u".prefix(300).map { row in ["_qs + cells.join(u", "_qs) + u"] })"_qs);
            break;
        }
        default:
            break;
        }
    }
    return parts;
}

} // namespace kv::swiftgen
