#include "designer/boards/Model3DBoardView.h"

#include "designer/boards/Model3DSupport.h"
#include "import/PartMeshBudget.h"
#include "platform/ProcessRunner.h"
#include "support/Eventually.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>

using namespace kv;
using kv::test::model3DTestPart;

namespace {

qint64 sceneTriangles(const Model3DEntity& entity)
{
    qint64 n = entity.mesh ? entity.mesh->cornerCount() / 3 : 0;
    for (const auto& child : entity.children()) n += sceneTriangles(*child);
    return n;
}

// Whether the part is drawn with a shape of its own rather than a loaded model (a holder without a
// mesh, with the model's copy under it).
bool keepsItsShape(const ModelBoardView& board, qint64 index)
{
    const Model3DEntity* e = board.stage()->findDescendant(u"part-"_qs + QString::number(index));
    return e && e->mesh && e->children().empty();
}

void expectNear(const QVector3D& seen, const QVector3D& wanted, const char* what)
{
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(seen[a], wanted[a], 1e-4) << what << " axis " << a;
}

// A board whose parts' files are read from a folder, with the sentences it gives for the log.
struct SceneBoard
{
    ModelBoardView board;
    QStringList problems;
    QString folder;

    explicit SceneBoard(QString from, const QList<ModelPart>& parts,
                        std::optional<USDZReader::Setup> reading = std::nullopt)
        : folder(std::move(from))
    {
        board.resize(300, 200);
        if (reading) board.setSceneReading(*reading);
        show(parts);
    }
    void show(const QList<ModelPart>& parts)
    {
        ModelBoardInputs in;
        in.parts = parts;
        in.background = QColor(Qt::white);
        in.startView = ModelView::front;
        in.fileURL = [dir = folder](const QString& name) -> std::optional<QString> { return dir + u'/' + name; };
        in.onFileProblem = [this](const QString& sentence) { problems.append(sentence); };
        board.setInputs(in);
    }
    bool read(const QString& name)
    {
        return test::eventually([&] { return board.scenes().contains(name) && board.isIdle(); });
    }
};

// The packages are made by OpenUSD itself (tests/fixtures/boards/usdz-fixtures.py), once for the suite.
class ModelBoardScenes : public ::testing::Test
{
protected:
    static inline std::unique_ptr<QTemporaryDir> packages;
    static inline QString skipped, broken;

    static void SetUpTestSuite()
    {
        const auto python = USDZReader::installedPython();
        if (!python) {
            skipped = u"OpenUSD (usd-core) is not installed in the checkout's .venv; ./scripts/install-deps.sh "
                      u"installs it where PyPI can be reached"_qs;
            return;
        }
        packages = std::make_unique<QTemporaryDir>();
        const ProcessRunner::Result made = ProcessRunner::run(
            *python, {test::fixtures(u"/boards/usdz-fixtures.py"), packages->path()}, std::chrono::minutes(2));
        if (made.status == 0) return;
        if (made.errorText.contains(u"No module named 'pxr'"_qs))
            skipped = u"The checkout's .venv has no OpenUSD (usd-core): PyPI could not be reached when "
                      u"./scripts/install-deps.sh ran"_qs;
        else
            broken = u"The USDZ packages could not be made: "_qs + made.errorText;
    }
    static void TearDownTestSuite() { packages.reset(); }

    void SetUp() override
    {
        if (!skipped.isEmpty()) GTEST_SKIP() << skipped.toStdString();
        ASSERT_TRUE(broken.isEmpty()) << broken.toStdString();
    }
    static QString folder() { return packages->path(); }
};

} // namespace

TEST_F(ModelBoardScenes, APackageIsReadAsItsMeshesInWorldSpaceAndFittedIntoItsPart)
{
    struct Case
    {
        QString file;
        qint64 triangles;
        QVector3D extent, centre;
        std::size_t colours; // pieces, one per colour
        std::optional<QColor> first;
    };
    const Case cases[] = {
        // Six quads, coloured as a whole.
        {u"cube.usdz"_qs, 12, {2, 2, 2}, {0, 0, 0}, 1, QColor(230, 51, 26)},
        // Two cubes under transforms, one from a layer of the package, one coloured face by face.
        {u"two-meshes.usdz"_qs, 24, {2, 6.5f, 2}, {3, 2.75f, 0}, 7, QColor(255, 0, 0)},
        // Polygons of 4, 4, 5 and 3 corners, without colours, on a stage standing on z.
        {u"quads.usdz"_qs, 8, {4, 3, 1}, {2, 1.5f, -0.5f}, 1, std::nullopt},
        // A cube and its copy by a reference to a prim of the same layer, which names no file.
        {u"internal.usdz"_qs, 24, {6, 2, 2}, {2, 0, 0}, 1, QColor(51, 204, 51)},
    };
    QList<ModelPart> parts;
    for (const Case& c : cases)
        parts.append(model3DTestPart(parts.size(), 200.0 + 300.0 * double(parts.size()), {}, c.file));
    SceneBoard f(folder(), parts);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_TRUE(f.read(c.file));
        const Model3DEntity& scene = *f.board.scenes()[c.file];
        EXPECT_EQ(sceneTriangles(scene), c.triangles);
        const auto bounds = scene.visualBounds();
        ASSERT_TRUE(bounds);
        expectNear(bounds->size, c.extent, "extent");
        expectNear(bounds->centre, c.centre, "centre");
        ASSERT_EQ(scene.children().size(), c.colours);
        const QColor grey = QColor::fromRgbF(0.58f, 0.6f, 0.64f);
        EXPECT_EQ(scene.children().front()->materials.front().colour, c.first.value_or(grey));
        // The part's copy is fitted without distortion into its box of 160 units (0.096 m) and
        // centred on the part; the cached model itself stays as it was read.
        const qint64 index = &c - cases;
        const Model3DEntity* part = f.board.stage()->findDescendant(u"part-"_qs + QString::number(index));
        ASSERT_TRUE(part && part->children().size() == 1);
        const auto fitted = part->visualBounds();
        ASSERT_TRUE(fitted);
        const float longest = std::max({c.extent.x(), c.extent.y(), c.extent.z()});
        expectNear(fitted->size, c.extent * (0.096f / longest), "fitted extent");
        expectNear(fitted->centre, {}, "fitted centre");
        expectNear(scene.visualBounds()->size, c.extent, "cached extent");
    }
    EXPECT_TRUE(f.board.partsKey().endsWith(u"||cube.usdz,internal.usdz,quads.usdz,two-meshes.usdz"_qs));
    EXPECT_TRUE(f.board.dropped().isEmpty());
    EXPECT_TRUE(f.problems.isEmpty()) << f.problems.join(u' ').toStdString();
    EXPECT_TRUE(f.board.readerNotice().isEmpty());
}

TEST_F(ModelBoardScenes, ALoadedModelIsDrawnInItsOwnColoursUntilThePartGivesOne)
{
    const auto pixels = [](const QImage& image, auto wanted) {
        int n = 0;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) n += wanted(rgb.pixelColor(x, y));
        return n;
    };
    const auto red = [](QColor c) { return c.red() > 150 && c.red() > c.green() + 80 && c.red() > c.blue() + 80; };
    const auto blue = [](QColor c) { return c.blue() > 150 && c.blue() > c.red() + 80 && c.blue() > c.green() + 60; };
    SceneBoard f(folder(), {model3DTestPart(0, 500, {}, u"cube.usdz"_qs)});
    ASSERT_TRUE(f.read(u"cube.usdz"_qs));
    const QImage own = f.board.sceneImage();
    ASSERT_FALSE(own.isNull()) << Model3DRenderer::shared().failure().toStdString();
    EXPECT_GT(pixels(own, red), 1000);
    EXPECT_EQ(pixels(own, blue), 0);

    f.show({model3DTestPart(0, 500, u"2040E0"_qs, u"cube.usdz"_qs)});
    const QImage recoloured = f.board.sceneImage();
    EXPECT_EQ(pixels(recoloured, red), 0);
    EXPECT_GT(pixels(recoloured, blue), 1000);
    // The cached model keeps its own materials.
    EXPECT_EQ(f.board.scenes()[u"cube.usdz"_qs]->children().front()->materials.front().colour, QColor(230, 51, 26));
}

TEST_F(ModelBoardScenes, APackageReadsNothingOutsideItself)
{
    // Its layer names a wide slab beside the package three ways and as a sublayer; only its own cube is read.
    SceneBoard f(folder(), {model3DTestPart(0, 500, {}, u"leaking.usdz"_qs)});
    ASSERT_TRUE(f.read(u"leaking.usdz"_qs));
    const Model3DEntity& scene = *f.board.scenes()[u"leaking.usdz"_qs];
    EXPECT_EQ(sceneTriangles(scene), 12);
    expectNear(scene.visualBounds()->size, {2, 2, 2}, "extent");
}

TEST_F(ModelBoardScenes, AFileThatCannotBeDrawnKeepsItsPartsShapeWithASentence)
{
    QTemporaryDir dir;
    QFile::copy(folder() + u"/broken.usdz"_qs, dir.filePath(u"broken.usdz"_qs));
    QFile::copy(folder() + u"/over-budget.usdz"_qs, dir.filePath(u"over-budget.usdz"_qs));
    QFile::copy(folder() + u"/cube.usdz"_qs, dir.filePath(u"slow.usdz"_qs));
    {
        QFile huge(dir.filePath(u"huge.usdz"_qs));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write("PK\x03\x04");
        huge.resize(USDZReader::maxBytes + 1);
    }
    struct Case
    {
        QString file;
        QString sentence;
        QStringList dropped;
        std::chrono::milliseconds timeLimit = USDZReader::timeLimit;
    };
    const Case cases[] = {
        {u"broken.usdz"_qs, u"broken.usdz is not a USD package; its part keeps its shape."_qs, {}},
        {u"huge.usdz"_qs, u"huge.usdz is larger than 256 MB, too large to read; its part keeps its shape."_qs, {}},
        {u"over-budget.usdz"_qs,
         u"over-budget.usdz holds 1,500,001 triangles, more than the 1,500,000 this board still has room for."_qs,
         {u"over-budget.usdz"_qs}},
        {u"slow.usdz"_qs, u"slow.usdz took longer than 1 second to read and was stopped; its part keeps its shape."_qs,
         {}, std::chrono::milliseconds(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        SceneBoard f(dir.path(), {model3DTestPart(0, 500, {}, c.file)},
                     USDZReader::Setup{USDZReader::installedPython(), c.timeLimit});
        ASSERT_TRUE(test::eventually([&] { return !f.problems.isEmpty() && f.board.isIdle(); }));
        EXPECT_EQ(f.problems, QStringList{c.sentence});
        EXPECT_EQ(f.board.dropped(), c.dropped);
        const QString notice = c.file + u" is not shown — this model is larger than a phone will hold."_qs;
        EXPECT_EQ(f.board.notice(), c.dropped.isEmpty() ? QString() : notice);
        EXPECT_TRUE(f.board.scenes().isEmpty());
        EXPECT_TRUE(keepsItsShape(f.board, 0));
    }

    // A file that failed is not read again at every change of the parts, only once it has changed.
    SceneBoard f(dir.path(), {model3DTestPart(0, 500, {}, u"broken.usdz"_qs)});
    ASSERT_TRUE(test::eventually([&] { return !f.problems.isEmpty() && f.board.isIdle(); }));
    f.show({model3DTestPart(0, 400, {}, u"broken.usdz"_qs)});
    EXPECT_TRUE(f.board.isIdle());
    QFile::remove(dir.filePath(u"broken.usdz"_qs));
    ASSERT_TRUE(QFile::copy(folder() + u"/cube.usdz"_qs, dir.filePath(u"broken.usdz"_qs)));
    f.show({model3DTestPart(0, 300, {}, u"broken.usdz"_qs)});
    ASSERT_TRUE(f.read(u"broken.usdz"_qs));
    EXPECT_EQ(f.problems.size(), 1);
    EXPECT_FALSE(keepsItsShape(f.board, 0));
}

TEST_F(ModelBoardScenes, APackageIsReadOncePerBoardAndKeptWhileTheBoardLives)
{
    SceneBoard f(folder(),
                 {model3DTestPart(0, 300, {}, u"cube.usdz"_qs), model3DTestPart(1, 700, u"2040E0"_qs, u"cube.usdz"_qs)});
    ASSERT_TRUE(f.read(u"cube.usdz"_qs));
    EXPECT_EQ(f.board.scenes().size(), 1);
    // Each part has a copy of its own, the meshes shared.
    const Model3DEntity* a = f.board.stage()->findDescendant(u"part-0"_qs);
    const Model3DEntity* b = f.board.stage()->findDescendant(u"part-1"_qs);
    ASSERT_TRUE(a && b && !a->children().empty() && !b->children().empty());
    EXPECT_NE(a->children().front().get(), b->children().front().get());
    EXPECT_EQ(a->children().front()->children().front()->mesh, b->children().front()->children().front()->mesh);

    // New parts that name it start no reading; parts that no longer name it leave it cached.
    f.show({model3DTestPart(0, 250, {}, u"cube.usdz"_qs)});
    EXPECT_TRUE(f.board.isIdle());
    f.show({model3DTestPart(0, 250, {}, {})});
    EXPECT_TRUE(f.board.isIdle());
    EXPECT_TRUE(f.board.scenes().contains(u"cube.usdz"_qs));
    EXPECT_TRUE(f.board.partsKey().endsWith(u"|cube.usdz"_qs));
}

TEST_F(ModelBoardScenes, ThePackagesTrianglesCountAgainstTheBudgetWithSTLMeshes)
{
    // An STL file that fits the budget on its own only while the package's 12 triangles are not
    // held: its header alone tells, so it is written sparsely and never read.
    QTemporaryDir dir;
    QFile::copy(folder() + u"/cube.usdz"_qs, dir.filePath(u"cube.usdz"_qs));
    {
        QFile stl(dir.filePath(u"plate.stl"_qs));
        ASSERT_TRUE(stl.open(QIODevice::WriteOnly));
        QByteArray head(80, '\0');
        const quint32 count = quint32(PartMeshBudget::limit - 11);
        head.append(reinterpret_cast<const char*>(&count), 4);
        stl.write(head);
        stl.resize(84 + qint64(count) * 50);
    }
    SceneBoard f(dir.path(), {model3DTestPart(0, 300, {}, u"cube.usdz"_qs)});
    ASSERT_TRUE(f.read(u"cube.usdz"_qs));
    f.show({model3DTestPart(0, 300, {}, u"cube.usdz"_qs), model3DTestPart(1, 700, {}, u"plate.stl"_qs)});
    ASSERT_TRUE(test::eventually([&] { return !f.board.dropped().isEmpty() && f.board.isIdle(); }));
    EXPECT_EQ(f.board.notice(), u"plate.stl is not shown — this model is larger than a phone will hold."_qs);
    EXPECT_TRUE(keepsItsShape(f.board, 1));
}

TEST(ModelBoardView, WithoutOpenUSDAPackagesPartKeepsItsShapeAndTheBoardSaysWhy)
{
    QTemporaryDir dir;
    {
        QFile file(dir.filePath(u"engine.usdz"_qs));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04 a package");
    }
    struct Case
    {
        const char* what;
        USDZReader::Setup setup;
    };
    const Case cases[] = {
        {"no Python", USDZReader::Setup{}},
        // The system's own Python, without OpenUSD: the reader says so.
        {"a Python without OpenUSD", USDZReader::Setup{u"/usr/bin/python3"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneBoard f(dir.path(), {model3DTestPart(0, 500, {}, u"engine.usdz"_qs)}, c.setup);
        ASSERT_TRUE(test::eventually([&] { return !f.board.readerNotice().isEmpty() && f.board.isIdle(); }));
        EXPECT_EQ(f.board.readerNotice(),
                  u"USDZ files are read with OpenUSD, which is not installed on this computer."_qs);
        EXPECT_TRUE(f.board.scenes().isEmpty());
        EXPECT_TRUE(f.problems.isEmpty());
        EXPECT_TRUE(keepsItsShape(f.board, 0));
        // Only parts that name a USDZ file bring the sentence.
        f.show({model3DTestPart(0, 500, {}, u"engine.stl"_qs)});
        EXPECT_EQ(f.board.readerNotice(), QString());
    }
}

namespace {

void usdzAnswerWord(QByteArray& bytes, quint32 v)
{
    for (int i = 0; i < 4; ++i) bytes.append(char((v >> (8 * i)) & 0xff));
}

// A reader standing in for OpenUSD's: it writes down the limits it runs under and gives the answer
// of `meshes` one-triangle meshes, each of a colour of its own.
QString standInReader(const QTemporaryDir& dir, quint32 meshes)
{
    QByteArray answer("KVUSDZ1\n");
    usdzAnswerWord(answer, meshes);
    for (quint32 i = 0; i < meshes; ++i) {
        usdzAnswerWord(answer, 1);
        answer.append(char(1));
        for (const float f : {float(i % 16) / 15.f, float(i / 16 % 16) / 15.f, float(i / 256) / 15.f,
                              float(i), 0.f, 0.f, float(i) + 1, 0.f, 0.f, float(i), 1.f, 0.f})
            usdzAnswerWord(answer, std::bit_cast<quint32>(f));
    }
    QFile data(dir.filePath(u"answer.bin"_qs));
    EXPECT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(answer);
    data.close();
    QFile script(dir.filePath(u"python"_qs));
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n{ ulimit -v; ulimit -t; ps -o pgid= -p $$; echo $$; } > '" +
                 dir.filePath(u"limits.txt"_qs).toUtf8() + "'\nexec cat '" + data.fileName().toUtf8() + "'\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script.fileName();
}

} // namespace

// However many meshes a package holds, they come to the board ready to draw: their corners are
// joined where the file was read, off the window's thread, never at the first drawing.
TEST(ModelBoardView, APackagesMeshesReachTheBoardReadyToDraw)
{
    QTemporaryDir dir;
    const QString reader = standInReader(dir, 3000);
    {
        QFile package(dir.filePath(u"many.usdz"_qs));
        ASSERT_TRUE(package.open(QIODevice::WriteOnly));
        package.write("PK\x03\x04");
        QFile stl(dir.filePath(u"plate.stl"_qs));
        ASSERT_TRUE(stl.open(QIODevice::WriteOnly));
        QByteArray bytes(80, '\0');
        usdzAnswerWord(bytes, 1);
        bytes.append(QByteArray(12, '\0'));
        for (const float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
            usdzAnswerWord(bytes, std::bit_cast<quint32>(f));
        bytes.append(QByteArray(2, '\0'));
        stl.write(bytes);
    }
    SceneBoard f(dir.path(),
                 {model3DTestPart(0, 300, {}, u"many.usdz"_qs), model3DTestPart(1, 700, {}, u"plate.stl"_qs)},
                 USDZReader::Setup{reader});
    ASSERT_TRUE(f.read(u"many.usdz"_qs));
    const Model3DEntity& scene = *f.board.scenes()[u"many.usdz"_qs];
    EXPECT_EQ(sceneTriangles(scene), 3000);
    ASSERT_EQ(scene.children().size(), 3000u);
    for (const auto& piece : scene.children()) {
        ASSERT_TRUE(piece->mesh);
        EXPECT_TRUE(piece->mesh->isJoined());
    }
    ASSERT_TRUE(f.board.meshes().contains(u"plate.stl"_qs));
    EXPECT_TRUE(f.board.meshes()[u"plate.stl"_qs].resource->isJoined());

    // The reader runs under limits of its own, which it keeps without the designer: its address
    // space, its processor time (a few seconds past the designer's own limit) and a process group
    // it leads.
    QFile limits(dir.filePath(u"limits.txt"_qs));
    ASSERT_TRUE(limits.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(limits.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines[0].toLongLong(), USDZReader::memoryLimit / 1024);
    EXPECT_EQ(lines[1].toLongLong(),
              std::chrono::ceil<std::chrono::seconds>(USDZReader::timeLimit + USDZReader::ownTimeAfterLimit).count());
    EXPECT_EQ(lines[2].trimmed(), lines[3].trimmed());
}
