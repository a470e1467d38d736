/*
 * Paints through a QPainter on a QPdfWriter that writes into a memory buffer, then blanks the
 * document information in the finished bytes. The order is begin(), then beginPage() before each
 * page's drawing, then finish() once. Positions given in points pass through device(), which flips
 * y and scales to the writer's resolution. The painter is made in begin() but starts only with the
 * first page, so drawing needs both calls first.
 */
#include "preview/papers/PdfCanvas.h"

#include "preview/papers/PdfText.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace kv {

namespace {

constexpr double k = PdfText::unitsPerPoint;

} // namespace

PdfCanvas::PdfCanvas() = default;

// A canvas dropped before finish() still has an active painter, which must end while its writer
// and buffer exist. The members then go in reverse order: painter, writer, buffer.
PdfCanvas::~PdfCanvas()
{
    if (m_painter && m_painter->isActive()) m_painter->end();
}

bool PdfCanvas::begin()
{
    if (!PdfText::available()) return false;
    m_buffer = std::make_unique<QBuffer>();
    if (!m_buffer->open(QIODevice::WriteOnly)) return false;
    m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
    m_writer->setCreator(QString());
    m_writer->setTitle(QString());
    // Fonts are sized for the device: at 100 units per point no size is rounded to a whole point.
    m_writer->setResolution(int(72 * k));
    // ExactMatch keeps Qt from snapping to a standard size. Without margins the painter's origin
    // is the paper's corner, as device() assumes.
    const QPageSize a4(QSizeF(pageWidth, pageHeight), QPageSize::Point, QString(), QPageSize::ExactMatch);
    if (!m_writer->setPageLayout(QPageLayout(a4, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point)))
        return false;
    m_painter = std::make_unique<QPainter>();
    return true;
}

void PdfCanvas::beginPage()
{
    // Starting the painter already opens the first page; calling newPage() there too would leave a
    // blank one in front.
    if (m_pages == 0) {
        m_painter->begin(m_writer.get());
    } else {
        // A limit set by clipBelow() must not carry over to the next page.
        m_painter->setClipping(false);
        m_writer->newPage();
    }
    ++m_pages;
}

QPointF PdfCanvas::device(QPointF point) const
{
    return {point.x() * k, (pageHeight - point.y()) * k};
}

// Turns the bottom-left corner into the top-left one Qt expects: (50, 700) sized 100 × 40 has its
// top at 842 - 700 - 40 = 102 points, so 10200 units.
QRectF PdfCanvas::device(const QRectF& rect) const
{
    return {rect.x() * k, (pageHeight - rect.y() - rect.height()) * k, rect.width() * k, rect.height() * k};
}

void PdfCanvas::text(const QString& line, const QFont& font, const QColor& colour, double x, double baseline)
{
    if (line.isEmpty()) return;
    m_painter->setFont(font);
    m_painter->setPen(colour);
    m_painter->drawText(device({x, baseline}), line);
}

void PdfCanvas::turnedText(const QString& line, const QFont& font, const QColor& colour, QPointF origin,
                           double degrees, QPointF offset)
{
    if (line.isEmpty()) return;
    m_painter->save();
    m_painter->translate(device(origin));
    // The device's y grows downwards, so a turn against the clock is a negative angle there.
    m_painter->rotate(-degrees);
    m_painter->setFont(font);
    m_painter->setPen(colour);
    // The frame's zero point already lies at `origin`, so the offset is only scaled and flipped,
    // not passed through device().
    m_painter->drawText(QPointF(offset.x() * k, -offset.y() * k), line);
    m_painter->restore();
}

void PdfCanvas::line(QPointF from, QPointF to, double thickness, const QColor& colour)
{
    QPen pen(colour, thickness * k);
    pen.setCapStyle(Qt::FlatCap);
    m_painter->setPen(pen);
    m_painter->drawLine(device(from), device(to));
}

void PdfCanvas::fill(const QRectF& rect, const QColor& colour)
{
    m_painter->fillRect(device(rect), colour);
}

void PdfCanvas::image(const QImage& picture, const QRectF& rect, bool smooth)
{
    if (picture.isNull()) return;
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    m_painter->drawImage(device(rect), picture);
}

void PdfCanvas::clipBelow(std::optional<double> y)
{
    if (!y) {
        m_painter->setClipping(false);
        return;
    }
    // Replaces any earlier limit instead of intersecting with it.
    m_painter->setClipRect(device(QRectF(0, *y, pageWidth, pageHeight - *y)));
}

std::optional<QByteArray> PdfCanvas::finish()
{
    if (!m_painter || m_pages == 0) return std::nullopt;
    // A second finish() fails here, as the painter is no longer active.
    if (!m_painter->end()) return std::nullopt;
    m_writer.reset();
    return withoutDocumentInformation(m_buffer->data());
}

QByteArray PdfCanvas::withoutDocumentInformation(QByteArray pdf)
{
    static const QRegularExpression infoEntry(u"/Info (\\d+) 0 R\\s*"_qs,
                                              QRegularExpression::UseUnicodePropertiesOption);
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    if (trailer < 0) return pdf;
    // Latin-1 maps each byte to one character, so match positions are byte positions.
    const QString tail = QString::fromLatin1(pdf.mid(trailer));
    const QRegularExpressionMatch match = infoEntry.match(tail);
    if (!match.hasMatch()) return pdf;

    const QByteArray opening = match.captured(1).toLatin1() + " 0 obj";
    qsizetype start = pdf.startsWith(opening) ? 0 : -1;
    for (qsizetype at = 0; start < 0;) {
        // The number must begin a line, or "3 0 obj" would also be found inside "13 0 obj".
        at = pdf.indexOf("\n" + opening, at);
        if (at < 0 || at >= trailer) break;
        start = at + 1;
    }
    if (start >= 0) {
        const qsizetype body = start + opening.size();
        const qsizetype end = pdf.indexOf("endobj", body);
        // The filler needs at least six bytes and has exactly the old length: 20 bytes become a
        // newline, "<<>>", 14 spaces and a newline.
        if (end > body + 6) {
            QByteArray blank(end - body, ' ');
            blank[0] = '\n';
            blank.replace(1, 4, "<<>>");
            blank[blank.size() - 1] = '\n';
            pdf.replace(body, end - body, blank);
        }
    }
    // Only bytes behind this point move; the objects and their offset table stand before the
    // trailer.
    pdf.remove(trailer + match.capturedStart(), match.capturedLength());
    return pdf;
}

} // namespace kv
