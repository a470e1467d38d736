#pragma once

// A row of a camera's table read back as a find, and the writing of finds into such rows.
// The capture columns are matched to the table's columns ignoring case; the first match wins
// and a missing column is skipped.

#include "core/models/rich/CameraDetection.h"

#include <QDateTime>
#include <QRectF>
#include <QStringList>

#include <optional>

namespace kv {

struct CameraCapture
{
    qint64 index = 0;
    QString kind;
    QString value;
    double confidence = 1;
    QRectF rect;
    QString time;
    QString image;
    qint64 count = 1;

    bool operator==(const CameraCapture&) const = default;

    // The capture columns in the order a new row is filled.
    static const QStringList& columnNames();

    static QString timeText(const QDateTime& moment);
    // Rounded to three decimals; whole numbers without a point.
    static QString numberText(double value);
    static std::optional<qsizetype> columnIndex(const QString& name, const QStringList& columns);
    static void setCell(const QString& name, const QString& text, const QStringList& columns,
                        QStringList& row);
    static QString cellText(const QStringList& row, std::optional<qsizetype> position);

    static QStringList row(const CameraDetection& find, const QStringList& columns, const QString& time,
                           const QString& image, qint64 count);

    struct Recorded
    {
        qsizetype position = 0;
        bool isNew = true;
        bool operator==(const Recorded&) const = default;
    };
    // Appends the find, or with `oncePerValue` counts it on the earlier row of the same find.
    static Recorded record(const CameraDetection& find, QList<QStringList>& rows, const QStringList& columns,
                           bool oncePerValue, const QString& time, const QString& image);
    static QList<CameraCapture> fromRows(const QList<QStringList>& rows, const QStringList& columns);

    static QString colourHex(const QString& kind);
    static QString label(const CameraCapture& capture);
};

} // namespace kv
