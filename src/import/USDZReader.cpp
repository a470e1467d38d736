/*
 * Turns a USDZ package into triangles grouped by colour, by running a Python program in a child
 * process and checking its binary answer. readFile first refuses what it can judge cheaply, then
 * runs the program under limits on time, memory and output, and maps its exit status to a scene or
 * a Failure. On success decode unpacks the answer, and it rejects the whole answer when any part
 * does not fit. The triangle budget ties the steps together: it sets the largest answer accepted,
 * the most triangles decoded and which over-budget counts are believed.
 */
#include "import/USDZReader.h"

#include "import/PartMeshBudget.h"
#include "platform/ProcessRunner.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <cmath>
#include <cstring>

// The resources of a static library are registered only when something refers to them.
static void registerUSDZReader()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside kv.
    Q_INIT_RESOURCE(import);
}

namespace kv {

namespace {

// The reader's exit statuses (USDZReader.py).
constexpr int usdzNotAPackage = 2, usdzOverBudget = 3, usdzNoOpenUSD = 4;
constexpr char usdzMagic[] = "KVUSDZ1\n";
// Leaves out the terminating zero of the array above, which is not part of the answer.
constexpr qsizetype usdzMagicSize = 8;
// usdzColourKey fills only the lower 24 bits, so no real colour, black included, can equal this
// key.
constexpr quint32 usdzNoColour = 0xFF000000u;

// Reads little-endian values from the answer, never past its end.
class USDZAnswer
{
public:
    explicit USDZAnswer(QByteArrayView bytes) : m_bytes(bytes) {}

    qsizetype left() const { return m_bytes.size() - m_at; }
    bool take(void* into, qsizetype size)
    {
        // A refused read consumes nothing and leaves the target as it was.
        if (size < 0 || size > left()) return false;
        std::memcpy(into, m_bytes.data() + m_at, std::size_t(size));
        m_at += size;
        return true;
    }
    std::optional<quint32> word()
    {
        unsigned char b[4];
        if (!take(b, 4)) return std::nullopt;
        // Built from single bytes, so the result does not depend on the byte order of the machine:
        // 2C 01 00 00 gives 300.
        return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    }
    std::optional<quint8> byte()
    {
        quint8 b = 0;
        if (!take(&b, 1)) return std::nullopt;
        return b;
    }
    // `count` finite floats; none when they are not all there or one is not finite.
    bool floats(std::vector<float>& into, qsizetype count)
    {
        // Compared before the resize, so a false count in the answer cannot ask for more memory
        // than its bytes account for. It is also why each word below can be used without a test.
        if (count < 0 || count > left() / 4) return false;
        const std::size_t from = into.size();
        into.resize(from + std::size_t(count));
        for (qsizetype i = 0; i < count; ++i) {
            const auto w = word();
            float f = 0;
            static_assert(sizeof(float) == 4);
            std::memcpy(&f, &*w, 4);
            // The target has already grown by now, so after a failure its contents must not be
            // used; decode gives up the whole answer.
            if (!std::isfinite(f)) return false;
            into[from + std::size_t(i)] = f;
        }
        return true;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

quint32 usdzColourKey(const float* rgb)
{
    // Clamped first, so values outside 0 to 1 cannot spill into the next channel. 0.5 times 255 is
    // 127.5 and rounds to 128, so (1, 0.5, 0) gives 0xFF8000.
    const auto channel = [](float v) { return quint32(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return channel(rgb[0]) << 16 | channel(rgb[1]) << 8 | channel(rgb[2]);
}

} // namespace

QString USDZReader::Failure::description() const
{
    const QLocale locale;
    switch (reason) {
    case Reason::notInstalled:
        return missingSentence();
    case Reason::unreadable:
        return u"%1 could not be read by OpenUSD; its part keeps its shape."_qs.arg(fileName);
    case Reason::tooLarge:
        return u"%1 is larger than %2 MB, too large to read; its part keeps its shape."_qs.arg(
            fileName, locale.toString(maxBytes / (1024 * 1024)));
    case Reason::notAPackage:
        return u"%1 is not a USD package; its part keeps its shape."_qs.arg(fileName);
    case Reason::noMeshes:
        return u"%1 holds no meshes to draw; its part keeps its shape."_qs.arg(fileName);
    case Reason::overBudget:
        return u"%1 holds %2 triangles, more than the %3 this board still has room for."_qs.arg(
            fileName, locale.toString(triangles), locale.toString(allowance));
    case Reason::timedOut:
        return (seconds == 1 ? u"%1 took longer than %2 second to read and was stopped; its part keeps its shape."_qs
                             : u"%1 took longer than %2 seconds to read and was stopped; its part keeps its shape."_qs)
            .arg(fileName, locale.toString(seconds));
    case Reason::badAnswer:
        return u"OpenUSD's reader gave an answer for %1 that could not be read; its part keeps its shape."_qs.arg(
            fileName);
    }
    return fileName;
}

QString USDZReader::missingSentence()
{
    return u"USDZ files are read with OpenUSD, which is not installed on this computer."_qs;
}

QString USDZReader::program()
{
    // A static local runs the registration once, before the first attempt to open the resource.
    static const bool registered = (registerUSDZReader(), true);
    Q_UNUSED(registered);
    QFile file(u":/import/USDZReader.py"_qs);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One triangle per mesh is the costliest layout: 5 bytes of head, 12 of colour and 36 of corners
// make 53. Two coloured triangles in one mesh take 101 bytes, less than twice that. decode refuses
// empty meshes, so heads alone cannot add to the size.
qint64 USDZReader::maxAnswerBytes()
{
    // The magic and the mesh count; per triangle at most one mesh head (count and kind), one
    // colour and its nine corner floats.
    return usdzMagicSize + 4 + PartMeshBudget::limit * ((4 + 1) + 3 * 4 + 9 * 4);
}

// The layout is the magic, the mesh count, then for each mesh a triangle count, a kind byte, its
// colours and its corners. Kind 0 has no colour, kind 1 one for the mesh, kind 2 one for each
// triangle. No meshes at all is a valid answer with 0 triangles, which readFile reports as
// noMeshes.
std::optional<USDZReader::Scene> USDZReader::decode(QByteArrayView bytes)
{
    USDZAnswer answer(bytes);
    char magic[usdzMagicSize];
    if (!answer.take(magic, usdzMagicSize) || std::memcmp(magic, usdzMagic, usdzMagicSize) != 0) return std::nullopt;
    const auto meshes = answer.word();
    if (!meshes) return std::nullopt;
    // Every triangle's corners and the colour key it is drawn with.
    std::vector<float> corners;
    // Runs parallel to the corners: the key at t belongs to the nine floats from 9 * t on.
    std::vector<quint32> keys;
    std::vector<float> paint;
    for (quint32 m = 0; m < *meshes; ++m) {
        const auto triangles = answer.word();
        const auto kind = answer.byte();
        // The running total is checked before the mesh's floats are read, so the budget holds
        // across all meshes and not just for each one.
        if (!triangles || !kind || *triangles == 0 || qint64(keys.size()) + *triangles > PartMeshBudget::limit)
            return std::nullopt;
        paint.clear();
        if (*kind == 1) {
            if (!answer.floats(paint, 3)) return std::nullopt;
        } else if (*kind == 2) {
            if (!answer.floats(paint, 3 * qsizetype(*triangles))) return std::nullopt;
        } else if (*kind != 0) {
            return std::nullopt;
        }
        if (!answer.floats(corners, 9 * qsizetype(*triangles))) return std::nullopt;
        // Kind 1 reads the same three floats for each triangle, while kind 2 moves on by three.
        for (quint32 t = 0; t < *triangles; ++t)
            keys.push_back(*kind == 0 ? usdzNoColour : usdzColourKey(paint.data() + (*kind == 1 ? 0 : 3 * t)));
    }
    // Bytes left over mean the counts and the content disagree, so the answer is refused.
    if (answer.left() != 0) return std::nullopt;

    QHash<quint32, std::size_t> pieceOf;
    // This pass only counts the distinct keys; the zeros are no piece numbers yet.
    for (const quint32 key : keys) pieceOf.insert(key, 0);
    if (pieceOf.size() > maxColours) {
        // Each channel to 16 steps, the middle of its step: at most 4,096 colours.
        for (quint32& key : keys)
            if (key != usdzNoColour) key = (key & 0xF0F0F0u) | 0x080808u;
    }
    // The keys may just have changed, so the map starts again, now from key to piece number.
    // Pieces stand in the order in which their colours first appear.
    pieceOf.clear();
    Scene scene;
    scene.triangles = qint64(keys.size());
    for (std::size_t t = 0; t < keys.size(); ++t) {
        auto it = pieceOf.constFind(keys[t]);
        if (it == pieceOf.constEnd()) {
            Piece piece;
            if (keys[t] != usdzNoColour) piece.colour = QColor::fromRgb(QRgb(keys[t]));
            scene.pieces.push_back(std::move(piece));
            it = pieceOf.insert(keys[t], scene.pieces.size() - 1);
        }
        // The map holds an index and not a pointer, so it stays valid when the list of pieces
        // grows.
        std::vector<float>& into = scene.pieces[*it].positions;
        into.insert(into.end(), corners.begin() + std::ptrdiff_t(t * 9), corners.begin() + std::ptrdiff_t(t * 9 + 9));
    }
    return scene;
}

// The allowance is the room left for this file and may be smaller than the whole budget, so a
// scene that decodes well can still be refused as overBudget.
std::expected<USDZReader::Scene, USDZReader::Failure> USDZReader::readFile(const QString& path, qint64 allowance,
                                                                           const Setup& setup)
{
    const QString fileName = QFileInfo(path).fileName();
    const auto failure = [&](Failure::Reason reason, qint64 triangles = 0) {
        return std::unexpected(Failure{reason, fileName, triangles, allowance});
    };
    if (!setup.python) return failure(Failure::Reason::notInstalled);
    QFile file(path);
    if (!RegularFile::open(file)) return failure(Failure::Reason::unreadable);
    if (file.size() > maxBytes) return failure(Failure::Reason::tooLarge);
    // A USDZ package is a zip archive: its first bytes are those of a local file header.
    if (file.read(4) != QByteArrayView("PK\x03\x04", 4)) return failure(Failure::Reason::notAPackage);
    file.close();

    ProcessRunner::Limits limits;
    limits.time = setup.timeLimit;
    limits.output = maxAnswerBytes();
    // Rounded up to whole seconds with a margin on top, so the child's own limit comes after the
    // runner's and an ordinary overrun is reported as timedOut.
    limits.ownTime = std::chrono::ceil<std::chrono::seconds>(setup.timeLimit) + ownTimeAfterLimit;
    limits.ownMemory = memoryLimit;
    // With -I, Python ignores its environment variables and the user's own packages. The path is
    // absolute, so it does not depend on the child's working directory.
    const ProcessRunner::Result ran = ProcessRunner::run(
        *setup.python, {u"-I"_qs, u"-c"_qs, program(), QFileInfo(path).absoluteFilePath()}, limits);
    if (ran.timedOut) {
        auto stopped = failure(Failure::Reason::timedOut);
        // Milliseconds rounded up: 1500 gives 2 seconds, and the lower bound keeps the message
        // from saying 0.
        stopped.error().seconds = std::max<qint64>((setup.timeLimit.count() + 999) / 1000, 1);
        return stopped;
    }
    switch (ran.status) {
    case 0: {
        const auto scene = decode(ran.output);
        if (!scene) return failure(Failure::Reason::badAnswer);
        if (scene->triangles == 0) return failure(Failure::Reason::noMeshes);
        if (scene->triangles > allowance) return failure(Failure::Reason::overBudget, scene->triangles);
        return *scene;
    }
    case usdzNotAPackage:
        return failure(Failure::Reason::notAPackage);
    case usdzOverBudget: {
        // Only a count past the board's whole budget is an answer here.
        const QByteArray text = ran.output.trimmed();
        // A number of at most 18 digits always fits in 64 bits.
        bool ok = text.size() <= 18;
        const qint64 triangles = ok ? text.toLongLong(&ok) : 0;
        // The program reports this status only for a count above the budget, so a smaller one
        // contradicts it and counts as a bad answer.
        if (!ok || triangles <= PartMeshBudget::limit) return failure(Failure::Reason::badAnswer);
        return failure(Failure::Reason::overBudget, triangles);
    }
    case usdzNoOpenUSD:
        return failure(Failure::Reason::notInstalled);
    default:
        // An answer past the output limit is the reader's error, while other statuses are put down
        // to the file.
        return failure(ran.outputTooLong ? Failure::Reason::badAnswer : Failure::Reason::unreadable);
    }
}

} // namespace kv
