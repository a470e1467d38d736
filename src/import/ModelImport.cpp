/*
 * Turns a list of model pieces, each with a centre and an extent, into table rows whose position
 * and size cells are text numbers in a space centred on 500. Pieces whose boxes stay clear of each
 * other are spread over a grid, while others keep their arrangement, moved and scaled together.
 * Both routes first judge from the measured pieces whether height runs along the third axis, and
 * swap axes if so. Choosing names for incoming files that clash with no existing name is a
 * separate job that shares no state with the rows.
 */
#include "import/ModelImport.h"

#include "core/values/RichCells.h"

#include <QFileInfo>

#include <cmath>

namespace kv::ModelImport {

namespace {

QString rounded(float value)
{
    return QString::number(RichCells::roundedInteger(double(value)));
}

// The cells both layouts share. Colours repeat by position, so with ten in the palette the piece
// at position 10 gets the first one again.
Row baseRow(qsizetype position, const Piece& piece)
{
    return Row{{u"Name"_qs, piece.name},
               {u"Tag"_qs, piece.name},
               {u"File"_qs, piece.file},
               {u"Size"_qs, u"1"_qs},
               {u"Color"_qs, palette()[position % palette().size()]}};
}

Vec3f swappedYZ(Vec3f v)
{
    std::swap(v[1], v[2]);
    return v;
}

QList<Piece> measured(const QList<Piece>& pieces)
{
    QList<Piece> out;
    for (const Piece& p : pieces)
        if (p.isMeasured()) out.append(p);
    return out;
}

} // namespace

const QStringList& palette()
{
    static const QStringList colours = {u"6E8FB8"_qs, u"C08A5A"_qs, u"78A882"_qs, u"B87C86"_qs, u"8E86B4"_qs,
                                        u"A99A63"_qs, u"6FA3A8"_qs, u"B08FA0"_qs, u"84937A"_qs, u"9E7F6B"_qs};
    return colours;
}

// The joint centre and one scale for all pieces keep their relative places and proportions. If the
// largest overall side is 200, the scale is 5 and that side becomes 1000.
QList<Row> rows(const QList<Piece>& pieces)
{
    if (pieces.isEmpty()) return {};
    if (isLaidOutForPrinting(pieces)) return gridRows(pieces);
    const Vec3f e = overallExtent(pieces);
    const Vec3f c = overallCentre(pieces);
    const float largest = std::max({e[0], e[1], e[2]});
    const float k = largest > 0 ? 1000.0f / largest : 1.0f;
    const bool zUp = isZUp(pieces);
    QList<Row> out;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        out.append(placedRow(i, pieces[i], zUp, c, k));
    return out;
}

// True when no two measured boxes overlap. Two boxes overlap only if their centres are closer than
// half their summed extents on all three axes, so boxes that merely touch count as apart. Fewer
// than three measured pieces are too few to tell.
bool isLaidOutForPrinting(const QList<Piece>& pieces)
{
    const QList<Piece> m = measured(pieces);
    if (m.size() < 3) return false;
    for (qsizetype i = 0; i < m.size(); ++i)
        for (qsizetype j = i + 1; j < m.size(); ++j) {
            bool overlap = true;
            for (int a = 0; a < 3; ++a)
                if (!(std::fabs(m[i].centre[a] - m[j].centre[a]) < (m[i].extent[a] + m[j].extent[a]) / 2))
                    overlap = false;
            if (overlap) return false;
        }
    return true;
}

namespace {

// The first piece seeds both corners, since starting from zero would wrongly pull the origin into
// the box. An empty list gives zeros, so callers handle that case first.
std::pair<Vec3f, Vec3f> bounds(const QList<Piece>& m)
{
    Vec3f low{0, 0, 0}, high{0, 0, 0};
    for (qsizetype i = 0; i < m.size(); ++i)
        for (int a = 0; a < 3; ++a) {
            const float lo = m[i].centre[a] - m[i].extent[a] / 2;
            const float hi = m[i].centre[a] + m[i].extent[a] / 2;
            low[a] = i == 0 ? lo : std::min(low[a], lo);
            high[a] = i == 0 ? hi : std::max(high[a], hi);
        }
    return {low, high};
}

} // namespace

Vec3f overallExtent(const QList<Piece>& pieces)
{
    const QList<Piece> m = measured(pieces);
    if (m.isEmpty()) return {1, 1, 1};
    const auto [low, high] = bounds(m);
    return {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
}

Vec3f overallCentre(const QList<Piece>& pieces)
{
    const QList<Piece> m = measured(pieces);
    if (m.isEmpty()) return {0, 0, 0};
    const auto [low, high] = bounds(m);
    return {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
}

// Height is taken to be Z when nothing reaches below zero on that axis, give or take 0.001, and
// the whole is no taller in Z than its wider side in X or Y.
bool isZUp(const QList<Piece>& pieces)
{
    const QList<Piece> m = measured(pieces);
    if (m.isEmpty()) return false;
    float lowest = m[0].centre[2] - m[0].extent[2] / 2;
    for (const Piece& p : m)
        lowest = std::min(lowest, p.centre[2] - p.extent[2] / 2);
    if (lowest < -0.001f) return false;
    const Vec3f e = overallExtent(pieces);
    return std::max(e[0], e[1]) >= e[2];
}

Row placedRow(qsizetype position, const Piece& piece, bool zUp, const Vec3f& centre, float scale)
{
    Row row = baseRow(position, piece);
    // Without measurements there is nothing to scale, so the piece gets a fixed size in the
    // middle.
    if (!piece.isMeasured()) {
        for (const char16_t* key : {u"X", u"Y", u"Z"})
            row.insert(QString::fromUtf16(key), u"500"_qs);
        for (const char16_t* key : {u"W", u"H", u"D"})
            row.insert(QString::fromUtf16(key), u"100"_qs);
        return row;
    }
    Vec3f d, s;
    for (int a = 0; a < 3; ++a) {
        d[a] = (piece.centre[a] - centre[a]) * scale;
        s[a] = piece.extent[a] * scale;
    }
    if (zUp) {
        d = swappedYZ(d);
        s = swappedYZ(s);
    }
    row.insert(u"X"_qs, rounded(500 + d[0]));
    row.insert(u"Y"_qs, rounded(500 + d[1]));
    row.insert(u"Z"_qs, rounded(500 + d[2]));
    // A very thin side still gets a size of at least 1.
    row.insert(u"W"_qs, rounded(std::max(s[0], 1.0f)));
    row.insert(u"H"_qs, rounded(std::max(s[1], 1.0f)));
    row.insert(u"D"_qs, rounded(std::max(s[2], 1.0f)));
    return row;
}

// Ignores the pieces' own centres and fills square cells in list order. Unmeasured pieces take a
// cell too, as unit cubes.
QList<Row> gridRows(const QList<Piece>& pieces)
{
    const bool zUp = isZUp(pieces);
    QList<Vec3f> sizes;
    for (const Piece& p : pieces)
        sizes.append(p.isMeasured() ? (zUp ? swappedYZ(p.extent) : p.extent) : Vec3f{1, 1, 1});
    float base = 1, tallest = 1;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const float b = std::max(sizes[i][0], sizes[i][2]);
        base = i == 0 ? b : std::max(base, b);
        tallest = i == 0 ? sizes[i][1] : std::max(tallest, sizes[i][1]);
    }
    const qsizetype n = pieces.size();
    // Five pieces give 3 columns and 2 lines. With a base of 10 a cell is 12 wide and the columns
    // span 36, so the first X is (6 - 18) * 1000 / 36 + 500, about 167.
    const qsizetype cols = std::max<qsizetype>(1, qsizetype(std::ceil(std::sqrt(double(n)))));
    const qsizetype lines = (n + cols - 1) / cols;
    const float cell = base * 1.2f;
    const float spanX = float(cols) * cell;
    const float spanZ = float(lines) * cell;
    const float k = 1000.0f / std::max({spanX, spanZ, tallest});
    QList<Row> out;
    for (qsizetype i = 0; i < n; ++i) {
        const float column = float(i % cols);
        const float line = float(i / cols);
        Row row = baseRow(i, pieces[i]);
        row.insert(u"X"_qs, rounded(((column + 0.5f) * cell - spanX / 2) * k + 500));
        row.insert(u"Z"_qs, rounded(((line + 0.5f) * cell - spanZ / 2) * k + 500));
        // Lowers shorter pieces by half the height difference, so that all stand on the same level
        // as the tallest.
        row.insert(u"Y"_qs, rounded((sizes[i][1] - tallest) * 0.5f * k + 500));
        row.insert(u"W"_qs, rounded(std::max(sizes[i][0] * k, 1.0f)));
        row.insert(u"H"_qs, rounded(std::max(sizes[i][1] * k, 1.0f)));
        row.insert(u"D"_qs, rounded(std::max(sizes[i][2] * k, 1.0f)));
        out.append(row);
    }
    return out;
}

// Names are compared in lower case, and each name given out counts as taken for the later paths.
// The result keeps the order of the paths.
QStringList storedNames(const QStringList& paths, const QSet<QString>& existingNames)
{
    QSet<QString> taken;
    for (const QString& name : existingNames)
        taken.insert(name.toLower());
    QStringList out;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        const QString fileName = info.fileName();
        // A leading dot starts no suffix: a taken "a.stl" becomes "a 2.stl", but ".stl" becomes
        // ".stl 2".
        const qsizetype dot = fileName.lastIndexOf(u'.');
        const QString stem = dot > 0 ? fileName.left(dot) : fileName;
        const QString suffix = dot > 0 ? fileName.mid(dot) : QString();
        QString name = fileName;
        for (int n = 2; taken.contains(name.toLower()); ++n)
            name = stem + u' ' + QString::number(n) + suffix;
        taken.insert(name.toLower());
        out.append(name);
    }
    return out;
}

} // namespace kv::ModelImport
