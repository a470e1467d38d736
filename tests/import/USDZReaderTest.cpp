#include "import/USDZReader.h"

#include "import/PartMeshBudget.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <bit>
#include <cmath>
#include <limits>

using namespace kv;

namespace {

// One mesh of the reader's answer as the reader writes it: triangles, colour kind, colours, corners.
struct USDZTestMesh
{
    quint32 triangles = 1;
    quint8 kind = 0;
    std::vector<float> colours;
    std::vector<float> corners;
};

void usdzPut(QByteArray& bytes, quint32 v)
{
    for (int i = 0; i < 4; ++i) bytes.append(char((v >> (8 * i)) & 0xff));
}

QByteArray usdzAnswer(const std::vector<USDZTestMesh>& meshes, std::optional<quint32> count = std::nullopt)
{
    QByteArray bytes("KVUSDZ1\n");
    usdzPut(bytes, count.value_or(quint32(meshes.size())));
    for (const USDZTestMesh& m : meshes) {
        usdzPut(bytes, m.triangles);
        bytes.append(char(m.kind));
        for (float f : m.colours) usdzPut(bytes, std::bit_cast<quint32>(f));
        for (float f : m.corners) usdzPut(bytes, std::bit_cast<quint32>(f));
    }
    return bytes;
}

// `n` triangles, the t-th lying at x = t.
std::vector<float> usdzTriangles(quint32 n)
{
    std::vector<float> corners;
    for (quint32 t = 0; t < n; ++t)
        corners.insert(corners.end(), {float(t), 0, 0, float(t) + 1, 0, 0, float(t), 1, 0});
    return corners;
}

} // namespace

TEST(USDZReader, AnAnswerGivesItsTrianglesGroupedByColour)
{
    // A mesh of one colour, a mesh without colours, and a mesh coloured triangle by triangle whose
    // first triangle shares the first mesh's colour (0.5 rounds to 128).
    const auto scene = USDZReader::decode(usdzAnswer({
        {2, 1, {1, 0.5f, 0}, usdzTriangles(2)},
        {1, 0, {}, usdzTriangles(1)},
        {2, 2, {1, 0.5f, 0, 0, 0, 2}, usdzTriangles(2)},
    }));
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->triangles, 5);
    ASSERT_EQ(scene->pieces.size(), 3u);
    EXPECT_EQ(scene->pieces[0].colour, QColor(255, 128, 0));
    EXPECT_EQ(scene->pieces[0].positions.size(), 27u);
    EXPECT_EQ(scene->pieces[1].colour, std::nullopt);
    EXPECT_EQ(scene->pieces[1].positions, usdzTriangles(1));
    // A channel past 1 is taken as 1.
    EXPECT_EQ(scene->pieces[2].colour, QColor(0, 0, 255));
    const std::vector<float> two = usdzTriangles(2);
    EXPECT_EQ(scene->pieces[2].positions, std::vector<float>(two.begin() + 9, two.end()));

    // More colours than a board keeps apart: each channel is kept to 16 steps.
    std::vector<float> colours;
    const quint32 many = USDZReader::maxColours + 1;
    for (quint32 t = 0; t < many; ++t)
        colours.insert(colours.end(), {float(t % 256) / 255.f, 0x34 / 255.f, float(t / 256) / 255.f});
    const auto stepped = USDZReader::decode(usdzAnswer({{many, 2, colours, usdzTriangles(many)}}));
    ASSERT_TRUE(stepped);
    EXPECT_EQ(stepped->pieces.size(), 16u);
    EXPECT_EQ(stepped->pieces.front().colour, QColor(0x08, 0x38, 0x08));
    EXPECT_EQ(stepped->triangles, qint64(many));
}

TEST(USDZReader, AnAnswerThatBreaksTheFormatIsRefused)
{
    const USDZTestMesh good{2, 1, {1, 0, 0}, usdzTriangles(2)};
    ASSERT_TRUE(USDZReader::decode(usdzAnswer({good})));
    auto cutShort = usdzAnswer({good});
    cutShort.chop(1);
    auto longer = usdzAnswer({good});
    longer.append('\0');
    auto otherMagic = usdzAnswer({good});
    otherMagic[6] = '2';
    auto notANumber = good;
    notANumber.corners[4] = std::numeric_limits<float>::quiet_NaN();
    auto endless = good;
    endless.colours[1] = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        QByteArray answer;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"the answer cut short", cutShort},
        {"a byte past the last mesh", longer},
        {"another format", otherMagic},
        {"more meshes than came", usdzAnswer({good}, 2)},
        {"a mesh without triangles", usdzAnswer({{0, 0, {}, {}}})},
        {"an unknown colour kind", usdzAnswer({{2, 3, {}, usdzTriangles(2)}})},
        {"a corner that is not a number", usdzAnswer({notANumber})},
        {"an endless colour", usdzAnswer({endless})},
        {"more triangles than a board holds, all of them there",
         usdzAnswer({{quint32(PartMeshBudget::limit + 1), 0, {}, {}}}) +
             QByteArray(qsizetype(PartMeshBudget::limit + 1) * 36, '\0')},
    };
    for (const Case& c : cases) EXPECT_EQ(USDZReader::decode(c.answer), std::nullopt) << c.what;
    // No truthful answer is cut off: the magic, the mesh count, and at a whole board's triangles a
    // mesh head, a colour and nine corners each.
    EXPECT_GE(USDZReader::maxAnswerBytes(), 8 + 4 + PartMeshBudget::limit * (5 + 12 + 36));
}

TEST(USDZReader, AFileIsJudgedBeforeAnyReaderRuns)
{
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes, qint64 size = -1) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        if (size >= 0) file.resize(size);
        return file.fileName();
    };
    // A reader that would take the file for a good package if it were ever run.
    const USDZReader::Setup running{u"/bin/true"_qs};
    using Reason = USDZReader::Failure::Reason;
    struct Case
    {
        const char* what;
        QString path;
        USDZReader::Setup setup;
        Reason reason;
    };
    const Case cases[] = {
        {"no OpenUSD", write(u"a.usdz"_qs, "PK\x03\x04"), USDZReader::Setup{}, Reason::notInstalled},
        {"no such file", dir.filePath(u"gone.usdz"_qs), running, Reason::unreadable},
        {"a text", write(u"notes.usdz"_qs, "#usda 1.0\n"), running, Reason::notAPackage},
        {"larger than the limit", write(u"huge.usdz"_qs, "PK\x03\x04", USDZReader::maxBytes + 1), running,
         Reason::tooLarge},
        // /bin/true answers nothing, which is no scene.
        {"an empty answer", write(u"b.usdz"_qs, "PK\x03\x04"), running, Reason::badAnswer},
    };
    for (const Case& c : cases) {
        const auto read = USDZReader::readFile(c.path, PartMeshBudget::limit, c.setup);
        ASSERT_FALSE(read) << c.what;
        EXPECT_EQ(read.error().reason, c.reason) << c.what;
        EXPECT_EQ(read.error().fileName, QFileInfo(c.path).fileName()) << c.what;
    }
    EXPECT_EQ((USDZReader::Failure{Reason::tooLarge, u"huge.usdz"_qs}.description()),
              u"huge.usdz is larger than 256 MB, too large to read; its part keeps its shape."_qs);
    EXPECT_EQ((USDZReader::Failure{Reason::notInstalled, u"a.usdz"_qs}.description()),
              u"USDZ files are read with OpenUSD, which is not installed on this computer."_qs);
}
