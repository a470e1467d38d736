#pragma once

// What a camera found: a code, a link, a line of text, an object, a document or a face, with
// its frame as fractions of the picture (origin top left).

#include "core/models/objects/KCamera.h"

#include <QList>
#include <QString>

#include <string_view>

namespace kv {

struct CameraDetection
{
    QString kind;
    QString value;
    double confidence = 1;
    double x = 0, y = 0, w = 0, h = 0;

    bool operator==(const CameraDetection&) const = default;

    // "Link" for a code whose value is an http or https address, else the kind itself.
    QString shownKind() const;
    // What a camera must look for to accept a find of the kind.
    static KCamera::Detector detector(const QString& kind);
    // One row of the fixed vocabulary of kinds: what a camera must look for to accept the
    // find and the colour of its highlight. A kind outside the vocabulary takes the last row.
    struct KindRow
    {
        std::u16string_view kind;
        KCamera::Detector detector;
        std::u16string_view colour;
    };
    static const KindRow& kindRow(QStringView kind);

    // The seven staged finds of the camera stage, in order.
    static const QList<CameraDetection>& samples();
};

} // namespace kv
