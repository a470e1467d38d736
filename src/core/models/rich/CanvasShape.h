#pragma once

// One row of a drawing canvas's table read as a shape on a 1000 × 1000 board, and the helpers
// that tie connectors to shapes, shade shapes by value, read colour texts and rewrite the cells
// of a moved shape. Reading never fails: unreadable cells take their defaults.

#include "core/values/EnumTable.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kv {

struct CanvasShape
{
    enum class Kind { rect, ellipse, line, arrow, text, image, path, unknown };
    using Record = QMap<QString, QString>;

    qint64 index = 0;
    Kind kind = Kind::unknown;
    QString kindText;
    double x = 0, y = 0, w = 100, h = 100, x2 = 100, y2 = 0;
    QString fill;
    QString stroke;
    double width = 4;
    double radius = 0;
    QString text;
    double size = 32;
    QString weight;
    QString align;
    QString image;
    QList<QPointF> points;
    QList<double> dash;
    QString tag;
    bool hidden = false;
    double opacity = 1;
    QString badge;
    bool tappable = true;
    bool draggable = false;
    QString from;
    QString to;
    std::optional<double> value;

    bool operator==(const CanvasShape&) const = default;

    // The 27 standard column names in their standard order.
    static const QStringList& standardColumns();

    static CanvasShape initFromRecord(const Record& record, qint64 index);
    static QString cell(const Record& record, const QString& name);
    static QList<QPointF> parsePoints(QStringView text);
    QRectF boardFrame() const;

    static QList<CanvasShape> connected(const QList<CanvasShape>& shapes);
    static CanvasShape resolvingConnector(const CanvasShape& shape, const QList<CanvasShape>& all);
    static QList<CanvasShape> shadedByValue(const QList<CanvasShape>& shapes, const QString& low,
                                            const QString& high);

    static std::optional<std::array<double, 3>> rgbFromHex(QStringView text);
    static QString hexFromRGB(double red, double green, double blue);
    static std::optional<QColor> colorFromText(QStringView text, const QColor& fallback);

    static QString shift(QStringView cellText, double delta);
    static QString pointsText(const QList<QPointF>& points);
};

template <> struct EnumTable<CanvasShape::Kind>
{
    using K = CanvasShape::Kind;
    static constexpr std::array rows = std::to_array<EnumRow<K>>({
        {K::rect, u"rect"},
        {K::ellipse, u"ellipse"},
        {K::line, u"line"},
        {K::arrow, u"arrow"},
        {K::text, u"text"},
        {K::image, u"image"},
        {K::path, u"path"},
        {K::unknown, u"unknown"},
    });
};
static_assert(tableIsInDeclarationOrder<CanvasShape::Kind>());

} // namespace kv
