#include "preview/papers/PdfText.h"

#include "core/values/EnumTable.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

#include <array>

namespace kv {

namespace {

struct FaceRow
{
    std::u16string_view postScriptName;
    std::u16string_view installed; // the metric-compatible face installed with the program
    std::u16string_view family;
    bool bold;
};

// The installed face is asked for by name: a bare "Helvetica" goes to whatever the font configuration
// prefers (URW's Nimbus where Ghostscript is installed), and papers would break their lines
// differently from one machine to the next.
constexpr auto kFaces = std::to_array<FaceRow>({
    {u"Helvetica", u"Liberation Sans", u"Helvetica", false},
    {u"Helvetica-Bold", u"Liberation Sans", u"Helvetica", true},
    {u"Times-Roman", u"Liberation Serif", u"Times", false},
    {u"Times-Bold", u"Liberation Serif", u"Times", true},
});

QFont sized(QFont font, double size)
{
    font.setPointSizeF(std::max(size, 0.01));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

namespace PdfText {

bool available()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Metrics are taken on a device of the same resolution as the PDF pages, so that widths match
// what is drawn to the last fraction of a point.
const QPaintDevice* measuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(unitsPerPoint * 72 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QFont face(const QString& postScriptName, double size)
{
    for (const FaceRow& row : kFaces) {
        if (staticText(row.postScriptName) != postScriptName) continue;
        QFont font;
        font.setFamilies({staticText(row.installed), staticText(row.family)});
        font.setBold(row.bold);
        return sized(font, size);
    }
    return sized(QFont(postScriptName), size);
}

QFont paperFace(bool serif, bool bold, double size)
{
    static const QString names[2][2] = {
        {u"Helvetica"_qs, u"Helvetica-Bold"_qs},
        {u"Times-Roman"_qs, u"Times-Bold"_qs},
    };
    return face(names[serif ? 1 : 0][bold ? 1 : 0], size);
}

QFont systemFace(double size)
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (font.family().isEmpty()) return face(u"Helvetica"_qs, size);
    return sized(font, size);
}

double width(const QFont& font, const QString& line)
{
    return QFontMetricsF(font, measuringDevice()).horizontalAdvance(line) / unitsPerPoint;
}

QString truncated(const QFont& font, const QString& line, double width)
{
    const QFontMetricsF metrics(font, measuringDevice());
    if (metrics.horizontalAdvance(line) <= width * unitsPerPoint) return line;
    return metrics.elidedText(line, Qt::ElideRight, std::max(width, 0.0) * unitsPerPoint);
}

} // namespace PdfText

} // namespace kv
