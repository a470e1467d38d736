#pragma once

// One row of a 3D model's table read as a part of the assembly, in model units: the model is
// a box of 1000 units on every side with its middle at (500, 500, 500), x right, y up, z
// towards the viewer. Reading never fails: unreadable cells take their defaults.

#include "core/values/EnumTable.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kv {

struct ModelPart
{
    enum class Shape { box, cylinder, sphere, cone, unknown };
    using Row = QMap<QString, QString>;

    qint64 index = 0;
    QString name;
    QString file;
    Shape shape = Shape::unknown;
    QString shapeText;
    double x = 500, y = 500, z = 500;
    double w = 200, h = 200, d = 200;
    double rotation = 0;
    double size = 1;
    QString color; // six upper-case hex digits, or empty for none
    bool visible = true;
    QString tag;
    std::optional<double> value;

    bool operator==(const ModelPart&) const = default;

    // Nothing to draw the part from: no file and no shape.
    bool isUnreadable() const { return file.isEmpty() && shape == Shape::unknown; }

    static ModelPart initFromRow(const Row& row, qint64 index);
    static QList<ModelPart> fromRows(const QList<Row>& rows);

    // The cell of the first of the names the row holds (exactly, else ignoring case).
    static QString cell(const QStringList& names, const Row& row);
    // A number cell; an empty, unreadable or non-finite cell gives the default.
    static double number(const QString& name, const Row& row, double fallback);
    static QString normalizedColor(QStringView text);
    static std::optional<std::array<int, 3>> channels(QStringView text);
    static QString mix(QStringView low, QStringView high, double share);

    // Parts with a value coloured between the two colours by that value.
    static QList<ModelPart> applyingScale(const QList<ModelPart>& parts, const QString& low,
                                          const QString& high);
    static QList<ModelPart> shadedByValue(const QList<ModelPart>& parts, const QString& low,
                                          const QString& high)
    {
        return applyingScale(parts, low, high);
    }
    // Every part pushed away from the middle of the box by the amount times its distance.
    static QList<ModelPart> exploded(const QList<ModelPart>& parts, double amount);
};

template <> struct EnumTable<ModelPart::Shape>
{
    using S = ModelPart::Shape;
    static constexpr std::array rows = std::to_array<EnumRow<S>>({
        {S::box, u"box"},
        {S::cylinder, u"cylinder"},
        {S::sphere, u"sphere"},
        {S::cone, u"cone"},
        {S::unknown, u"unknown"},
    });
};
static_assert(tableIsInDeclarationOrder<ModelPart::Shape>());

} // namespace kv
