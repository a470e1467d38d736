#pragma once

// A PDF document of A4 pages (595 × 842 points) built in memory, painted in PDF coordinates:
// points, origin at the bottom-left corner, y growing upwards. The document carries no
// document information (no title, author, producer or date). Needs a QGuiApplication.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>

#include <memory>
#include <optional>

class QBuffer;
class QPainter;
class QPdfWriter;

namespace kv {

class PdfCanvas
{
public:
    static constexpr double pageWidth = 595;
    static constexpr double pageHeight = 842;

    PdfCanvas();
    ~PdfCanvas();
    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    // Sets the document up; false when no PDF output can be made.
    bool begin();
    // Ends the open page, if any, and begins the next one.
    void beginPage();

    // A single line with its baseline starting at (x, baseline).
    void text(const QString& line, const QFont& font, const QColor& colour, double x, double baseline);
    // A single line drawn in a frame turned `degrees` counter-clockwise about `origin`, with its
    // baseline starting at `offset` in that frame.
    void turnedText(const QString& line, const QFont& font, const QColor& colour, QPointF origin,
                    double degrees, QPointF offset);
    // A stroked straight line with butt ends.
    void line(QPointF from, QPointF to, double thickness, const QColor& colour);
    // `rect` is given by its bottom-left corner, width and height.
    void fill(const QRectF& rect, const QColor& colour);
    void image(const QImage& image, const QRectF& rect, bool smooth);
    // From now on on this page, nothing is drawn below y; none lifts the limit.
    void clipBelow(std::optional<double> y);

    // Closes the document and answers its bytes; none when it could not be made.
    std::optional<QByteArray> finish();

    // Turns the trailer's document information entry and the dictionary it names into nothing,
    // keeping every byte offset of the file.
    static QByteArray withoutDocumentInformation(QByteArray pdf);

private:
    QPointF device(QPointF point) const;
    QRectF device(const QRectF& rect) const;

    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
};

} // namespace kv
