/*
 * Runs the store's import commands against real files and checks the sentence the store shows, the
 * contents of the assets folder and the changes in the project. Picked files come from a queue of
 * prepared answers instead of a panel. Pictures, model files and recognition models are in place
 * when the call returns; documents and folders of parts arrive later, so those tests first check
 * the sentence that announces the work and then spin until it changes. A changed sentence proves
 * just that the work ended, which is why the outcome is checked separately afterwards.
 */
#include "store/StoreSupport.h"

#include "core/models/objects/DocumentLinks.h"
#include "core/models/objects/KCamera.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KModel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstring>

#include <sys/stat.h>

using namespace kv;
using namespace kv::test;

namespace {

// A store whose project already has a place on disk, without which the imports refuse. The
// constructor makes the project folder but only works out the path of the assets folder.
struct AssetFixture
{
    StoreFixture f;
    QString project;
    QString assets;

    AssetFixture()
    {
        project = f.path(u"Shop.kelvaster"_qs);
        assets = project + u"/assets"_qs;
        QDir().mkpath(project);
        f.store->setDocumentURL(project);
    }

    // A document on the screen, where an import shows the file once it is copied.
    std::shared_ptr<KDocument> placedDocument()
    {
        return std::static_pointer_cast<KDocument>(f.store->addObject(ObjectKind::document));
    }
    // Imports the file picked for the document and waits until it is copied.
    ::testing::AssertionResult imported(const std::shared_ptr<KDocument>& document, const QString& picked)
    {
        // Replaces the whole queue, so an answer left over from an earlier import cannot be taken
        // by mistake.
        f.picker->answers = {picked};
        f.store->importDocument(document);
        const QString copying = u"Copying "_qs + QFileInfo(picked).fileName() + u"…"_qs;
        // This has to be checked before the wait: with any other sentence showing, the condition
        // below would hold at once and the wait would prove nothing. It also shows that the copy
        // is still under way when importDocument returns.
        if (f.store->statusMessage() != copying)
            return ::testing::AssertionFailure() << "no copying: " << f.store->statusMessage().value_or(QString()).toStdString();
        // Success here means only that the copying sentence is gone. A failed copy would end the
        // wait as well, so the callers compare the final sentence and the stored file themselves.
        return spinUntil([&] { return f.store->statusMessage() != copying; });
    }

    QString outside(const QString& name, const QByteArray& bytes)
    {
        // The name may hold folders, as in "site/sub/deep.html", so the parent folder is made
        // first. The returned path can go straight into the picker's answers.
        QDir().mkpath(QFileInfo(f.path(name)).path());
        writeFile(f.path(name), bytes);
        return f.path(name);
    }
};

// A binary STL file of one triangle with corners at the given box's corners.
QByteArray binarySTL(float x0, float y0, float z0, float x1, float y1, float z1)
{
    // A binary STL file has an 80 byte header, a 4 byte triangle count and 50 bytes for each
    // triangle. What is not written below stays zero: the header, the normal and the two closing
    // bytes of the triangle.
    QByteArray bytes(84 + 50, '\0');
    const quint32 count = 1;
    std::memcpy(bytes.data() + 80, &count, 4);
    // These three corners touch the low and the high end of all three axes, so the triangle
    // measures as the whole box: 0, 0, 0 to 10, 10, 5 gives a size of 10 by 10 by 5.
    const float corners[9] = {x0, y0, z0, x1, y0, z0, x1, y1, z1};
    // The triangle's record starts at byte 84 with its normal, three floats or 12 bytes long, so
    // the corners begin at byte 96. Count and floats are copied in the machine's own byte order,
    // which fits the format on a little-endian machine.
    std::memcpy(bytes.data() + 84 + 12, corners, sizeof corners);
    return bytes;
}

// Drops the folders but keeps the order, so that a test can compare the order of files found in
// different folders.
QStringList fileNames(const QStringList& paths)
{
    QStringList names;
    for (const auto& p : paths)
        names.append(QFileInfo(p).fileName());
    return names;
}

} // namespace

// Uses the plain fixture, whose project was never given a place on disk.
TEST(AssetImportTest, ImportsNeedASavedProject)
{
    StoreFixture f;
    KModel model(u"Model1"_qs);
    auto document = std::make_shared<KDocument>(u"Document1"_qs);
    KCamera camera(u"Camera1"_qs);
    auto parts = std::make_shared<KModel>(u"Model2"_qs);
    f.store->importImage();
    EXPECT_EQ(f.store->statusMessage(), "Save the project first, then images have somewhere to live.");
    f.store->importModelFile(model);
    EXPECT_EQ(f.store->statusMessage(), "Save the project first, then a model has somewhere to live.");
    f.store->importDocument(document);
    EXPECT_EQ(f.store->statusMessage(), "Save the project first, then a document has somewhere to live.");
    // Shows the same sentence as importModelFile. The refused document in between changed the
    // sentence, so a match here cannot be a leftover from the model.
    f.store->importMLModel(camera);
    EXPECT_EQ(f.store->statusMessage(), "Save the project first, then a model has somewhere to live.");
    f.store->choosePartsFolder(parts);
    EXPECT_EQ(f.store->statusMessage(), "Save the project first, then the parts have somewhere to live.");
    EXPECT_FALSE(f.store->importParts(parts, f.path(u"parts"_qs)));
    // The refusals come before the panel: the user is not asked to pick a file that could not be
    // stored.
    EXPECT_TRUE(f.picker->requests.isEmpty());
    EXPECT_FALSE(f.store->assetsFolder());
}

TEST(AssetImportTest, ASameNamedPictureNeverReplacesAnotherOne)
{
    AssetFixture x;
    auto& store = *x.f.store;
    // One answer is taken for each import, in this order. The third names the first file again
    // with the same bytes, and the empty one stands for a cancelled panel.
    x.f.picker->answers = {x.outside(u"a/logo.png"_qs, "first"), x.outside(u"b/logo.png"_qs, "second"),
                           x.outside(u"a/logo.png"_qs, "first"), std::nullopt};
    EXPECT_EQ(store.importImage(), "logo.png");
    EXPECT_EQ(store.statusMessage(), "Imported logo.png");
    EXPECT_EQ(x.f.picker->requests.first().prompt, "Import");
    // The name is taken by a file with other bytes, so the newcomer gets a number before its
    // extension and the first file keeps its content.
    EXPECT_EQ(store.importImage(), "logo 2.png");
    EXPECT_EQ(readFile(x.assets + u"/logo.png"_qs), "first");
    EXPECT_EQ(readFile(x.assets + u"/logo 2.png"_qs), "second");
    EXPECT_EQ(store.importImage(), "logo.png") << "the same picture again is the one already there";
    // Three imports leave two files, because the third was recognised by its content as already
    // there.
    EXPECT_EQ(QDir(x.assets).entryList(QDir::Files).size(), 2);

    // Clears the sentence of the third import, as otherwise the check after the cancelled panel
    // would find that one.
    store.setStatusMessage(std::nullopt);
    EXPECT_FALSE(store.importImage());
    EXPECT_FALSE(store.statusMessage()) << "a cancelled panel says nothing";
}

TEST(AssetImportTest, AFilePickedFromTheAssetsFolderIsNotLost)
{
    AssetFixture x;
    QDir().mkpath(x.assets);
    writeFile(x.assets + u"/Robot.usdz"_qs, "robot");
    KModel model(u"Model1"_qs);
    // Source and destination are the same file here. An import that cleared the destination before
    // copying would destroy the picture of the robot, and one that saw only a taken name would
    // store a second copy as "Robot 2.usdz".
    x.f.picker->answers = {x.assets + u"/Robot.usdz"_qs};
    x.f.store->importModelFile(model);
    EXPECT_EQ(model.file, "Robot.usdz");
    EXPECT_EQ(readFile(x.assets + u"/Robot.usdz"_qs), "robot");
    // Pointing the model at its file counts as a change even though no new file was needed.
    EXPECT_EQ(x.f.store->undoCount(), 1);
}

TEST(AssetImportTest, DocumentsAndRecognitionModels)
{
    AssetFixture x;
    const auto document = x.placedDocument();
    // Starts as a web document so that the import has to switch the source to the file, not just
    // fill in the name.
    document->source = KDocument::Source::web;
    document->address = u"https://example.com"_qs;
    ASSERT_TRUE(x.imported(document, x.outside(u"Manual.pdf"_qs, "%PDF")));
    EXPECT_EQ(document->file, "Manual.pdf");
    EXPECT_EQ(document->source, KDocument::Source::file);
    EXPECT_EQ(x.f.store->statusMessage(), "Imported Manual.pdf");

    KCamera camera(u"Camera1"_qs);
    // One detector is already on. The import must add the objects detector behind it and not
    // replace the list.
    camera.looksFor = {KCamera::Detector::barcodes};
    const QString package = x.f.path(u"Fruit.mlpackage"_qs);
    // A package is a folder that looks like one file, so it has to be copied with everything below
    // it, and the panel has to allow folders as well as files, which the last check of this test
    // confirms.
    QDir().mkpath(package + u"/Data"_qs);
    writeFile(package + u"/Data/weights.bin"_qs, "weights");
    x.f.picker->answers = {package, package};
    x.f.store->importMLModel(camera);
    EXPECT_EQ(camera.modelFile, "Fruit.mlpackage");
    EXPECT_EQ(camera.looksFor,
              (QList<KCamera::Detector>{KCamera::Detector::barcodes, KCamera::Detector::objects}));
    EXPECT_EQ(readFile(x.assets + u"/Fruit.mlpackage/Data/weights.bin"_qs), "weights");
    EXPECT_EQ(x.f.store->statusMessage(),
              "Imported Fruit.mlpackage — the camera looks for what it knows now");
    EXPECT_EQ(x.f.picker->requests.last().mode, FilePicker::Request::Mode::openFileOrFolder);
}

TEST(AssetImportTest, PartFilesAreFoundInFinderOrder)
{
    AssetFixture x;
    // Lies in a subfolder and has its extension in capitals; it must be found all the same.
    x.outside(u"parts/sub/bracket_left.STL"_qs, "solid a\nendsolid a\n");
    x.outside(u"parts/Base.stl"_qs, "solid b\nendsolid b\n");
    x.outside(u"parts/lid.usdz"_qs, "usdz");
    x.outside(u"parts/part10.stl"_qs, "x");
    x.outside(u"parts/part9.stl"_qs, "x");
    x.outside(u"parts/readme.txt"_qs, "x");
    const auto files = ProjectStore::partFiles(x.f.path(u"parts"_qs));
    // The order goes by file name and not by path, or sub/bracket_left.STL would come last.
    // Numbers compare by value, so part9 precedes part10, and the text file is left out.
    EXPECT_EQ(fileNames(files),
              (QStringList{"Base.stl", "bracket_left.STL", "lid.usdz", "part9.stl", "part10.stl"}));
    // Takes Base.stl, bracket_left.STL and lid.usdz. A piece is named after its file without the
    // extension and with underscores turned into blanks.
    const auto pieces = ProjectStore::readParts(files.mid(0, 3));
    EXPECT_EQ(pieces[1].name, "bracket left");
    EXPECT_EQ(pieces[2].name, "lid");
    // A file that gives no measurements still yields a piece, so its place in the list matches
    // that of its file.
    EXPECT_FALSE(pieces[2].isMeasured());
}

TEST(AssetImportTest, PartsLaidOutForPrintingGoIntoANewTableInAGrid)
{
    AssetFixture x;
    auto& store = *x.f.store;
    // The name Parts is taken, so the import has to make its table as "Parts 2" and leave this one
    // alone.
    store.project()->schema.tables = {makeTable(u"Parts"_qs, {})};
    // Three boxes of 10 by 10 by 5 stand in a row on the same ground, 10 apart, like parts on a
    // printing plate. The first two alone are left in their places in the next test; with c and d
    // beside them the store lays out a grid.
    x.outside(u"parts/a.stl"_qs, binarySTL(0, 0, 0, 10, 10, 5));
    x.outside(u"parts/b.stl"_qs, binarySTL(20, 0, 0, 30, 10, 5));
    x.outside(u"parts/c.stl"_qs, binarySTL(40, 0, 0, 50, 10, 5));
    x.outside(u"parts/d.usdz"_qs, "usdz");
    auto model = std::make_shared<KModel>(u"Model1"_qs);
    // The count comes back before the parts are read, and includes the .usdz file that will turn
    // out to have no measurements.
    EXPECT_EQ(store.importParts(model, x.f.path(u"parts"_qs)), 4);
    EXPECT_EQ(store.statusMessage(), "Reading 4 parts…");
    ASSERT_TRUE(spinUntil([&] { return store.statusMessage() != u"Reading 4 parts…"_qs; }));
    EXPECT_EQ(store.statusMessage(),
              "4 parts imported into Parts 2 — they were laid out for printing, so they are "
              "placed in a grid. Move one by editing X, Y and Z. 1 could not be measured and "
              "sit in the middle.");
    EXPECT_EQ(model->boundTable, "Parts 2");
    // A grid on the ground is shown from above, whereas parts left in their places start in the
    // iso view.
    EXPECT_EQ(model->startView, ModelView::top);
    const auto table = *store.project()->schema.table(u"Parts 2"_qs);
    EXPECT_EQ(table.columns.size(), 15);
    ASSERT_EQ(table.sampleRows.size(), 4);
    EXPECT_EQ(table.sampleRows[0][0], "a");
    EXPECT_EQ(table.sampleRows[0][1], "a.stl");
    EXPECT_EQ(QDir(x.assets).entryList(QDir::Files), (QStringList{"a.stl", "b.stl", "c.stl", "d.usdz"}));

    // The same folder again appends a second set of rows and copies nothing new.
    store.importParts(model, x.f.path(u"parts"_qs));
    // The model is bound to Parts 2 by now, so the second import adds its 4 rows to the 4 already
    // there. Waiting for 8 rows waits for the result itself.
    ASSERT_TRUE(
        spinUntil([&] { return store.project()->schema.table(u"Parts 2"_qs)->sampleRows.size() == 8; }));
    // The files have the same names and bytes as those stored, so the 4 copies are used again and
    // no numbered ones appear.
    EXPECT_EQ(QDir(x.assets).entryList(QDir::Files).size(), 4);
}

TEST(AssetImportTest, TwoPartsStayWhereTheFilesPutThem)
{
    AssetFixture x;
    auto& store = *x.f.store;
    // Same two boxes as in the grid test, but here nothing else lies in the folder.
    x.outside(u"parts/a.stl"_qs, binarySTL(0, 0, 0, 10, 10, 5));
    x.outside(u"parts/b.stl"_qs, binarySTL(20, 0, 0, 30, 10, 5));
    auto model = std::make_shared<KModel>(u"Model1"_qs);
    store.importParts(model, x.f.path(u"parts"_qs));
    ASSERT_TRUE(spinUntil([&] { return store.statusMessage() != u"Reading 2 parts…"_qs; }));
    EXPECT_EQ(store.statusMessage(), "2 parts imported into Parts, in the places the files give them.");
    EXPECT_EQ(model->startView, ModelView::iso);

    // This folder was never made. The import gives back nothing and the sentence names the last
    // part of the path, not the whole of it.
    EXPECT_FALSE(store.importParts(model, x.f.path(u"nothing"_qs)));
    EXPECT_EQ(store.statusMessage(), "No .stl or .usdz files under nothing.");
}

// Only the part files that can be copied are counted and taken: one whose name a project cannot
// keep as a file, or that cannot be read, is left out with a sentence, the others are imported.
TEST(AssetImportTest, APartFileThatCannotBeCopiedIsLeftOutAndNotCounted)
{
    AssetFixture x;
    auto& store = *x.f.store;
    x.outside(u"parts/a.stl"_qs, binarySTL(0, 0, 0, 10, 10, 5));
    // The doubled backslash is a single one in the name. The disk accepts it here, but a project
    // does not accept it as a file name.
    x.outside(u"parts/back\\slash.stl"_qs, binarySTL(20, 0, 0, 30, 10, 5));
    auto model = std::make_shared<KModel>(u"Model1"_qs);
    // The refused file is already missing from this count and from the reading sentence, so the
    // check on names comes before the reading starts.
    ASSERT_EQ(store.importParts(model, x.f.path(u"parts"_qs)), 1);
    ASSERT_TRUE(spinUntil([&] { return store.statusMessage() != u"Reading 1 parts…"_qs; }));
    // The import still reports success for what it took and adds the reason for what it left out
    // to the same sentence.
    EXPECT_EQ(store.statusMessage(), "1 parts imported into Parts, in the places the files give them. Left out: The "
                                     "file “back\\slash.stl” cannot be stored as a file: a name may not be “.” or "
                                     "“..” or hold “/”, “\\” or NUL.");
    EXPECT_EQ(QDir(x.assets).entryList(QDir::Files), QStringList{"a.stl"});
    ASSERT_TRUE(store.project()->schema.table(u"Parts"_qs));
    EXPECT_EQ(store.project()->schema.table(u"Parts"_qs)->sampleRows.size(), 1);

    // With nothing left to take, nothing is counted.
    ASSERT_TRUE(QFile::remove(x.f.path(u"parts/a.stl"_qs)));
    // The file with the backslash is still there, so this is not the case of a folder without
    // parts: files are found, but none can be taken, and the sentence says so.
    EXPECT_EQ(store.importParts(model, x.f.path(u"parts"_qs)), std::nullopt);
    EXPECT_TRUE(store.statusMessage()->startsWith(u"None of the .stl or .usdz files under parts can be copied."_qs));
}

// Parts are read away from the window and copied into the assets as they arrive; a control dropped
// on the phone meanwhile is its own change. Neither is lost or made twice, and each is one undo step.
TEST(AssetImportTest, AControlDroppedWhilePartsAreStillBeingCopiedIsNeitherLostNorDoubled)
{
    AssetFixture x;
    auto& store = *x.f.store;
    const auto screen = store.currentScreen();
    ASSERT_TRUE(screen);
    const qsizetype fieldsBefore = screen->scrollForm->fields.size();
    x.outside(u"parts/a.stl"_qs, binarySTL(0, 0, 0, 10, 10, 5));
    x.outside(u"parts/b.stl"_qs, binarySTL(20, 0, 0, 30, 10, 5));
    auto model = std::make_shared<KModel>(u"Model1"_qs);
    // Counts from here on are compared with this start, so steps made while the fixture was set up
    // do not matter.
    const qint64 stepsBefore = store.undoCount();

    ASSERT_EQ(store.importParts(model, x.f.path(u"parts"_qs)), 2);
    // Dropped before the test waits for anything, so the parts have been announced but their table
    // is not there yet. Position 0 puts the label first in the form, where it is looked for below.
    store.drop({ProjectStore::DragPayload::Kind{ObjectKind::label}}, 0);
    // Changes moments apart are one undo step; the parts take longer than that to read.
    x.f.wait(10000);
    ASSERT_TRUE(spinUntil([&] { return store.statusMessage() != u"Reading 2 parts…"_qs; }));

    EXPECT_EQ(store.statusMessage(), "2 parts imported into Parts, in the places the files give them.");
    EXPECT_EQ(store.currentScreen()->scrollForm->fields.size(), fieldsBefore + 1);
    EXPECT_EQ(store.currentScreen()->scrollForm->fields.first()->kind(), ObjectKind::label);
    ASSERT_TRUE(store.project()->schema.table(u"Parts"_qs));
    EXPECT_EQ(store.project()->schema.table(u"Parts"_qs)->sampleRows.size(), 2);
    EXPECT_EQ(QDir(x.assets).entryList(QDir::Files), (QStringList{"a.stl", "b.stl"}));
    // One step for the label and one for the parts. The table, its rows and the copied files do
    // not make steps of their own.
    EXPECT_EQ(store.undoCount(), stepsBefore + 2);

    // The parts came last and go first; the dropped control stays.
    store.undo();
    // One undo takes the table away together with its rows.
    EXPECT_FALSE(store.project()->schema.table(u"Parts"_qs));
    EXPECT_EQ(store.currentScreen()->scrollForm->fields.size(), fieldsBefore + 1);
    store.undo();
    EXPECT_EQ(store.currentScreen()->scrollForm->fields.size(), fieldsBefore);
}

// A page imported from a small site brings the pages and pictures it links to from its own folder,
// and theirs, so that its links still lead somewhere; nothing outside that folder comes along, and
// a file of the same name already among the project's files stays.
TEST(AssetImportTest, AnImportedPageBringsTheFilesItLinksToBesideIt)
{
    AssetFixture x;
    // Holds one link of each sort: pages beside it, an anchor in the page itself, a picture, a
    // page above the folder, one in a subfolder, a web address, a missing file and a Markdown
    // file.
    x.outside(u"site/index.html"_qs,
              "<html><body><a href=\"second.html\">Second</a> <a href='#top'>Top</a>"
              "<img src=\"logo.png\"> <a href=\"../secret.html\">Out</a> <a href=\"sub/deep.html\">Deep</a>"
              "<a href=\"https://example.com/x.html\">Web</a> <a href=\"missing.html\">Gone</a>"
              "<a href=\"notes.md\">Notes</a></body></html>");
    // The first link is percent-encoded and has to be decoded to "third page.html" to be found.
    // The second leads back to the start, so following links must stop at pages already seen.
    x.outside(u"site/second.html"_qs, "<a href=\"third%20page.html\">Third</a><a href=\"index.html\">Home</a>");
    x.outside(u"site/third page.html"_qs, "<p>The end</p>");
    x.outside(u"site/logo.png"_qs, "png");
    // Links are followed in Markdown too: plan.txt is named nowhere else.
    x.outside(u"site/notes.md"_qs, "See [the plan](plan.txt).");
    x.outside(u"site/plan.txt"_qs, "plan");
    x.outside(u"site/sub/deep.html"_qs, "deep");
    x.outside(u"secret.html"_qs, "secret");
    // Lies in the right folder, but no page names it, so it must not come along.
    x.outside(u"site/unlinked.html"_qs, "unlinked");
    // Has other bytes than the site's logo.png. Unlike a picked picture, the linked one is not
    // stored beside it under a number.
    writeFile(x.assets + u"/logo.png"_qs, "the project's own logo");

    const auto document = x.placedDocument();
    ASSERT_TRUE(x.imported(document, x.f.path(u"site/index.html"_qs)));
    EXPECT_EQ(document->file, "index.html");
    // The four are second.html, third page.html, notes.md and plan.txt. The logo is not counted,
    // as the project's own file stayed in place.
    EXPECT_EQ(x.f.store->statusMessage(), "Imported index.html with 4 files it links to");
    // Folders are listed too, so that a copied "sub" would show up as an extra entry.
    const QStringList stored =
        QDir(x.assets).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(stored,
              QStringList({"index.html", "logo.png", "notes.md", "plan.txt", "second.html", "third page.html"}));
    EXPECT_EQ(readFile(x.assets + u"/logo.png"_qs), "the project's own logo");
    EXPECT_EQ(readFile(x.assets + u"/third page.html"_qs), "<p>The end</p>");
}

// What a page names beside it is brought only when it is a regular file inside the page's folder: a
// link out of the folder, a pipe that would never end, a folder; and no more than 64 files come,
// however many a page names.
TEST(AssetImportTest, APageBringsOnlyRegularFilesOfItsOwnFolderAndAtMostSixtyFour)
{
    AssetFixture x;
    // The three that must be refused are named first. Had they used up places within the limit,
    // fewer than 64 text files would come.
    QByteArray links = "<a href=\"leak.html\">Leak</a><a href=\"pipe.html\">Pipe</a><a href=\"sub\">Folder</a>";
    for (int i = 0; i < 100; ++i)
        links += "<a href=\"page" + QByteArray::number(i) + ".txt\">" + QByteArray::number(i) + "</a>";
    x.outside(u"site/index.html"_qs, links);
    for (int i = 0; i < 100; ++i)
        x.outside(u"site/page%1.txt"_qs.arg(i), QByteArray::number(i));
    const QString secret = x.outside(u"secret.html"_qs, "secret");
    // The link itself lies inside the folder, but its target does not; judging by the path alone
    // would let the secret in.
    ASSERT_TRUE(QFile::link(secret, x.f.path(u"site/leak.html"_qs)));
    // Opening a pipe for reading blocks until something writes to it, so the import has to look at
    // the kind of file before it opens it.
    ASSERT_EQ(mkfifo(QFile::encodeName(x.f.path(u"site/pipe.html"_qs)).constData(), 0600), 0);
    QDir().mkpath(x.f.path(u"site/sub"_qs));

    const auto document = x.placedDocument();
    ASSERT_TRUE(x.imported(document, x.f.path(u"site/index.html"_qs)));
    EXPECT_EQ(document->file, "index.html");
    EXPECT_EQ(x.f.store->statusMessage(), "Imported index.html with 64 files it links to");
    const QStringList stored = QDir(x.assets).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    // The 64 linked files and index.html itself.
    EXPECT_EQ(stored.size(), 65);
    EXPECT_FALSE(stored.contains(u"leak.html"_qs));
    EXPECT_FALSE(stored.contains(u"pipe.html"_qs));
    EXPECT_FALSE(stored.contains(u"sub"_qs));
    EXPECT_TRUE(stored.contains(u"page0.txt"_qs));
    // Files come in the order in which the page names them: page0 to page63 fill the limit, and
    // page64 is the first left out.
    EXPECT_TRUE(stored.contains(u"page63.txt"_qs));
    EXPECT_FALSE(stored.contains(u"page64.txt"_qs));
}

// A page's linked files are copied beside it off the window's thread, each of at most 32 MB (the
// sentence names those left out), and under names an exported app can carry: a line break or
// another control character becomes a blank, and a name that differs from another only in letter
// case (one name on a Mac's disk) takes a number.
TEST(AssetImportTest, APagesLinkedFilesComeWithinALimitAndUnderNamesAnAppCanCarry)
{
    AssetFixture x;
    // The encoded parts decode to a line break and a tab, which the stored names may not keep.
    x.outside(u"site/index.html"_qs, "<img src=\"case.png\"><img src=\"Case.png\"><img src=\"CASE.PNG\">"
                                     "<img src=\"new%0Aline.png\"><img src=\"tab%09bed.png\"><a href=\"big.pdf\">Big</a>");
    // Needs a disk that tells names apart by letter case, as three of them would otherwise be one
    // file. Each file holds its own name as content, which later shows the file a renamed copy
    // came from.
    for (const QString& name : {u"case.png"_qs, u"Case.png"_qs, u"CASE.PNG"_qs, u"new\nline.png"_qs, u"tab\tbed.png"_qs})
        x.outside(u"site/"_qs + name, name.toUtf8());
    {
        QFile big(x.outside(u"site/big.pdf"_qs, "%PDF"));
        ASSERT_TRUE(big.open(QIODevice::ReadWrite));
        // One byte above the limit, reached by resizing so that the test need not write the
        // content. The file is closed at the end of this block, before the import looks at it.
        ASSERT_TRUE(big.resize(DocumentLinks::largestFile + 1));
    }
    const auto document = x.placedDocument();
    ASSERT_TRUE(x.imported(document, x.f.path(u"site/index.html"_qs)));
    EXPECT_EQ(document->file, "index.html");
    // Five come: three spellings of case.png and the two with control characters. Numbers follow
    // the order in the page, so case.png keeps its name, Case.png becomes "Case 2.png" and
    // CASE.PNG becomes "CASE 3.PNG".
    EXPECT_EQ(x.f.store->statusMessage(),
              "Imported index.html with 5 files it links to. Left out, as a linked file may have at most 32 MB: "
              "big.pdf. Kept under names an exported app can carry: Case 2.png, CASE 3.PNG, new line.png, tab bed.png");
    EXPECT_EQ(QDir(x.assets).entryList(QDir::Files, QDir::Name),
              (QStringList{"CASE 3.PNG", "Case 2.png", "case.png", "index.html", "new line.png", "tab bed.png"}));
    EXPECT_EQ(readFile(x.assets + u"/CASE 3.PNG"_qs), "CASE.PNG");
    EXPECT_EQ(readFile(x.assets + u"/new line.png"_qs), "new\nline.png");
}
