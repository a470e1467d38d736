#pragma once

// Laying out a folder of imported part files in the model's box of 1000 units: either in the
// places the files give them, scaled into the box, or in a grid when they were laid out for
// printing. One row per piece.

#include "core/models/rich/ModelMesh.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

namespace kv::ModelImport {

struct Piece
{
    QString name;
    QString file;
    Vec3f centre{0, 0, 0};
    Vec3f extent{0, 0, 0};
    bool operator==(const Piece&) const = default;

    bool isMeasured() const { return extent[0] > 0 || extent[1] > 0 || extent[2] > 0; }
};

using Row = QMap<QString, QString>;

const QStringList& palette();

QList<Row> rows(const QList<Piece>& pieces);
bool isLaidOutForPrinting(const QList<Piece>& pieces);
bool isZUp(const QList<Piece>& pieces);
Vec3f overallExtent(const QList<Piece>& pieces);
Vec3f overallCentre(const QList<Piece>& pieces);
Row placedRow(qsizetype position, const Piece& piece, bool zUp, const Vec3f& centre, float scale);
QList<Row> gridRows(const QList<Piece>& pieces);

// The names under which the files are stored in the project's assets: the file's own name,
// or, when that is taken (by a file already there or an earlier one of this import, ignoring
// case), the name with " 2", " 3", … before its extension. One name per path, in order.
QStringList storedNames(const QStringList& paths, const QSet<QString>& existingNames);

} // namespace kv::ModelImport
