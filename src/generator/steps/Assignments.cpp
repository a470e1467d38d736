// Putting a computed text into a control, and turning a number into a column's stored text.

#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KPicker.h"

namespace kv::swiftgen {

Code assignText(const SwiftGenerator& analysis, const QString& value, const KelvasterObject& object)
{
    Code code;
    const auto path = analysis.controlPath(object.id);
    if (!path) return code;
    const QString& p = *path;
    switch (object.kind()) {
    case ObjectKind::textField:
    case ObjectKind::textArea:
        code.line(p + u" = "_qs + value);
        break;
    case ObjectKind::label:
        if (analysis.writtenLabels.contains(object.id)) code.line(p + u" = "_qs + value);
        break;
    case ObjectKind::datePicker: {
        static const QStringList functions{u"date"_qs, u"time"_qs, u"dayAndTime"_qs};
        code.line(p + u" = PickerText."_qs +
                  functions.at(qsizetype(static_cast<const KDatePicker&>(object).mode)) + u"(from: "_qs + value +
                  u", or: "_qs + p + u')');
        break;
    }
    case ObjectKind::picker: {
        const auto placed = analysis.objectsByID.constFind(object.id);
        if (placed == analysis.objectsByID.cend() || !placed->screen) break;
        const QString name = SwiftGenerator::upperCamel(object.name);
        code.line(u"let wanted"_qs + name + u" = "_qs + value);
        code.line(u"if let match = "_qs +
                  analysis.optionsProperty(static_cast<const KPicker&>(object), *placed->screen, false) +
                  u".firstIndex(where: {"_qs);
        code.indent();
        code.line(u"    $0.compare(wanted"_qs + name + u", options: .caseInsensitive) == .orderedSame }) {"_qs);
        code.outdent();
        code.line(p + u" = match"_qs);
        code.line(u"}"_qs);
        break;
    }
    case ObjectKind::switchControl:
        code.line(p + u" = [\"yes\", \"y\", \"true\", \"1\", \"on\", \"ja\", \"wahr\", \"x\"].contains("_qs + value +
                  u".lowercased())"_qs);
        break;
    case ObjectKind::slider:
        code.line(p + u" = Calc.number("_qs + value + u')');
        break;
    case ObjectKind::imageView:
        if (analysis.photoImageViews.contains(object.id)) code.line(p + u"Photo = "_qs + value);
        break;
    default:
        break;
    }
    return code;
}

QString columnText(const QString& number, const std::optional<DatabaseColumn>& column)
{
    if (column && isNumeric(column->type)) {
        const qint64 places = column->type == ColumnType::integer ? 0 : column->scale;
        return u"Calc.decimalText("_qs + number + u", places: "_qs + QString::number(places) + u')';
    }
    return u"Calc.text("_qs + number + u')';
}

} // namespace kv::swiftgen
