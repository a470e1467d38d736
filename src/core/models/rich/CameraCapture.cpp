/*
 * Writes camera finds into a table's text rows and reads such rows back as captures. Recording
 * either appends a fresh row or, when repeats are to be counted, updates the earlier row of the
 * same find in place. Cells are reached by column name, so the table may order its columns freely,
 * lack some or have others of its own. Rows shorter than the column list are tolerated both ways:
 * reading gives empty text and writing pads the row.
 */
#include "core/models/rich/CameraCapture.h"

#include "core/values/RichCells.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace kv {

namespace {

// A blank or unreadable count is taken as 1, since the row itself stands for one find.
qint64 countOf(const QString& cell)
{
    if (cell.isEmpty()) return 1;
    return RichCells::readInteger(cell).value_or(1);
}

} // namespace

const QStringList& CameraCapture::columnNames()
{
    static const QStringList names = {u"Kind"_qs, u"Value"_qs, u"Confidence"_qs, u"X"_qs,     u"Y"_qs,
                                      u"W"_qs,    u"H"_qs,     u"Time"_qs,       u"Image"_qs, u"Count"_qs};
    return names;
}

// The C locale keeps the stored text the same whatever language the system uses. The time is local
// and carries no zone.
QString CameraCapture::timeText(const QDateTime& moment)
{
    return QLocale::c().toString(moment.toLocalTime(), u"yyyy-MM-dd'T'HH:mm:ss"_qs);
}

// Scales, rounds and scales back: 0.12345 becomes 123.45, then 123, then "0.123".
QString CameraCapture::numberText(double value)
{
    return RichCells::shortestNumberText(double(RichCells::roundedInteger(value * 1000)) / 1000);
}

std::optional<qsizetype> CameraCapture::columnIndex(const QString& name, const QStringList& columns)
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return std::nullopt;
}

void CameraCapture::setCell(const QString& name, const QString& text, const QStringList& columns,
                            QStringList& row)
{
    const auto at = columnIndex(name, columns);
    if (!at) return;
    // Writing to position 4 of a row with two cells grows it to five, the cells between staying
    // empty.
    while (row.size() <= *at)
        row.append(QString());
    row[*at] = text;
}

QString CameraCapture::cellText(const QStringList& row, std::optional<qsizetype> position)
{
    if (!position || *position < 0 || *position >= row.size()) return {};
    return row[*position];
}

QStringList CameraCapture::row(const CameraDetection& find, const QStringList& columns, const QString& time,
                               const QString& image, qint64 count)
{
    // Starts with one empty cell per column, so columns that are not capture columns stay blank.
    QStringList out(columns.size());
    // The shown kind is stored, not the raw one: a QR code holding a web address is saved as
    // "Link". The search in record compares against the same form.
    setCell(u"Kind"_qs, find.shownKind(), columns, out);
    setCell(u"Value"_qs, find.value, columns, out);
    setCell(u"Confidence"_qs, numberText(find.confidence), columns, out);
    setCell(u"X"_qs, numberText(find.x), columns, out);
    setCell(u"Y"_qs, numberText(find.y), columns, out);
    setCell(u"W"_qs, numberText(find.w), columns, out);
    setCell(u"H"_qs, numberText(find.h), columns, out);
    setCell(u"Time"_qs, time, columns, out);
    setCell(u"Image"_qs, image, columns, out);
    setCell(u"Count"_qs, QString::number(count), columns, out);
    return out;
}

CameraCapture::Recorded CameraCapture::record(const CameraDetection& find, QList<QStringList>& rows,
                                              const QStringList& columns, bool oncePerValue,
                                              const QString& time, const QString& image)
{
    const auto valueAt = columnIndex(u"Value"_qs, columns);
    // Counting repeats needs both a Value and a Kind column. Without either, no earlier row can
    // match and each find gets its own row.
    if (oncePerValue && valueAt) {
        const auto kindAt = columnIndex(u"Kind"_qs, columns);
        const QString shown = find.shownKind();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // Taken by reference, so the setCell calls below change the caller's row.
            QStringList& r = rows[i];
            if (r.isEmpty() || !kindAt || *kindAt >= r.size()) continue;
            // Kind and value must match exactly, letter case included, and the first matching row
            // takes the count.
            if (cellText(r, valueAt) != find.value || r[*kindAt] != shown) continue;
            if (const auto countAt = columnIndex(u"Count"_qs, columns)) {
                const qint64 count = countOf(cellText(r, countAt));
                // The count stays at the largest qint64 instead of overflowing.
                const qint64 next = count == std::numeric_limits<qint64>::max() ? count : count + 1;
                setCell(u"Count"_qs, QString::number(next), columns, r);
            }
            // The time moves on to the latest sighting, while confidence, frame and image keep
            // what the first find wrote.
            if (columnIndex(u"Time"_qs, columns)) setCell(u"Time"_qs, time, columns, r);
            return Recorded{i, false};
        }
    }
    rows.append(row(find, columns, time, image, 1));
    return Recorded{rows.size() - 1, true};
}

QList<CameraCapture> CameraCapture::fromRows(const QList<QStringList>& rows, const QStringList& columns)
{
    const auto kindAt = columnIndex(u"Kind"_qs, columns);
    if (!kindAt) return {};
    const auto valueAt = columnIndex(u"Value"_qs, columns);
    const auto confidenceAt = columnIndex(u"Confidence"_qs, columns);
    const auto xAt = columnIndex(u"X"_qs, columns);
    const auto yAt = columnIndex(u"Y"_qs, columns);
    const auto wAt = columnIndex(u"W"_qs, columns);
    const auto hAt = columnIndex(u"H"_qs, columns);
    const auto timeAt = columnIndex(u"Time"_qs, columns);
    const auto imageAt = columnIndex(u"Image"_qs, columns);
    const auto countAt = columnIndex(u"Count"_qs, columns);
    auto number = [](const QStringList& r, std::optional<qsizetype> at, double fallback) {
        return RichCells::readDouble(cellText(r, at)).value_or(fallback);
    };
    QList<CameraCapture> out;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList& r = rows[i];
        const QString kind = cellText(r, kindAt);
        if (kind.isEmpty()) continue;
        CameraCapture c;
        // The index is the position in the table's rows, not in the result. If row 1 of three has
        // no kind, the captures carry the indexes 0 and 2.
        c.index = i;
        c.kind = kind;
        c.value = cellText(r, valueAt);
        // A missing or unreadable confidence counts as full, and missing frame numbers as 0.
        c.confidence = number(r, confidenceAt, 1);
        c.rect = QRectF(number(r, xAt, 0), number(r, yAt, 0), number(r, wAt, 0), number(r, hAt, 0));
        c.time = cellText(r, timeAt);
        c.image = cellText(r, imageAt);
        c.count = countOf(cellText(r, countAt));
        out.append(c);
    }
    return out;
}

QString CameraCapture::colourHex(const QString& kind)
{
    return staticText(CameraDetection::kindRow(kind).colour);
}

QString CameraCapture::label(const CameraCapture& capture)
{
    if (capture.kind == u"Link") {
        QString text = capture.value;
        text.remove(u"https://"_qs);
        text.remove(u"http://"_qs);
        return text;
    }
    // An object's label adds its confidence as a whole percentage: "bottle" with 0.62 reads
    // "bottle · 62 %".
    if (capture.kind == u"Object")
        return capture.value + u" · "_qs +
               QString::number(RichCells::roundedInteger(capture.confidence * 100)) + u" %"_qs;
    if (capture.kind == u"Photo") return u"Photo "_qs + capture.value;
    return capture.value;
}

} // namespace kv
