// The inspector's gestures that hold a rule, reached without a widget: moving the selection through
// the move a drop and the remote control use, a choice no longer offered, the picture import that
// takes a non-picture back, and a list box's design rows and column shares. Each is one undo step.

#include "store/StoreSupport.h"

#include "core/authoring/ObjectProperties.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvasterProject.h"
#include "storage/ProjectArchive.h"
#include "support/StoreMarks.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// The one screen holds four fields named A, B, C and D, so a test can read an order from letters
// alone. The fixture keeps pointers to the fields it hands to the project, and the tests set up
// and check the model through them.
struct InspectorFixture
{
    KScreenPtr screen = KScreen::make(u"Orders"_qs, u"Orders"_qs);
    std::shared_ptr<KListBox> list = std::make_shared<KListBox>(u"A"_qs);
    std::shared_ptr<KImageView> image = std::make_shared<KImageView>(u"B"_qs);
    std::shared_ptr<KPicker> picker = std::make_shared<KPicker>(u"C"_qs);
    std::shared_ptr<KListBox> last = std::make_shared<KListBox>(u"D"_qs);
    // Members are initialised in the order they are declared, and this lambda reads the screen and
    // the four fields. They must stay above it, and the store reference, which points into f, must
    // stay below.
    StoreFixture f{[this] {
        screen->scrollForm->fields = {list, image, picker, last};
        return KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, {.screens = {screen}});
    }()};
    ProjectStore& store = *f.store;

    InspectorFixture()
    {
        // The history is reset after the screen is shown, so undoCount() starts at 0 in each test
        // and counts only that test's gestures.
        store.showScreen(screen);
        StoreCore::of(store).resetHistory();
    }
    QByteArray saved() const { return ProjectArchive::make(*store.project()).snapshot(); }
    // The form's order as the store holds it now (an undo brings back another copy of the screen).
    QStringList order() const
    {
        QStringList names;
        for (const auto& field : store.currentScreen()->scrollForm->fields)
            names.append(field->name);
        return names;
    }
};

} // namespace

TEST(InspectorCommandsTest, MovingTheSelectionIsOneStepAndKeepsARunTogether)
{
    InspectorFixture x;
    x.store.setSelectionIDs({x.image->id, x.picker->id});
    // A snapshot of the whole project shows later that the undos restored everything, not just the
    // order of the fields.
    const QByteArray before = x.saved();
    const qint64 revision = x.store.revision();
    EXPECT_TRUE(x.store.moveSelection(1));
    EXPECT_EQ(x.store.revision(), revision + 1) << "two moves, one mark";
    // B and C move down as a block: D steps over both, so A, B, C, D becomes A, D, B, C.
    EXPECT_EQ(x.order(), (QStringList{u"A"_qs, u"D"_qs, u"B"_qs, u"C"_qs}));
    EXPECT_EQ(x.store.undoCount(), 1);
    EXPECT_EQ(x.store.selectionIDs(), (QSet<QUuid>{x.image->id, x.picker->id})) << "the selection stays";
    // Time passes between the moves, and each of them is then expected as an undo step of its own.
    x.f.wait(1000);
    EXPECT_TRUE(x.store.moveSelection(-1));
    x.f.wait(1000);
    EXPECT_TRUE(x.store.moveSelection(-1));
    // Two moves up from A, D, B, C give first A, B, C, D and then B, C, A, D.
    EXPECT_EQ(x.order(), (QStringList{u"B"_qs, u"C"_qs, u"A"_qs, u"D"_qs}));
    EXPECT_EQ(x.store.undoCount(), 3);
    x.store.undo();
    x.store.undo();
    x.store.undo();
    // The comparison is made inside EXPECT_TRUE so that a failure does not print two whole
    // snapshots.
    EXPECT_TRUE(x.saved() == before);

    // At the top, the first stays first and the run behind it keeps its order.
    x.store.setSelectionIDs({x.list->id, x.image->id});
    // A has no place to move to, and B may not jump over A because A is selected too. Nothing
    // moves, so the command returns false.
    EXPECT_FALSE(x.store.moveSelection(-1));
    EXPECT_EQ(x.order(), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}));
}

TEST(InspectorCommandsTest, AChoiceNoLongerOfferedIsRefusedAndChangesNothing)
{
    InspectorFixture x;
    // "Gone" names no table of this project, so the row does not offer it. The refusal must leave
    // a message but no undo step.
    EXPECT_FALSE(x.store.setObjectProperty(x.picker, u"optionsTable", u"Gone"_qs));
    EXPECT_EQ(x.store.statusMessage(), u"“Gone” is no longer one of the choices."_qs);
    EXPECT_FALSE(x.picker->optionsTable);
    EXPECT_EQ(x.store.undoCount(), 0);
    // The remote control's mode of the same row takes the name as given.
    const auto* row = ObjectProperties::find(*x.picker, u"optionsTable");
    ASSERT_TRUE(row);
    // The same value passes in remote mode. The undo count goes from 0 to 1, which shows that the
    // refused write before it left nothing behind.
    EXPECT_TRUE(x.store.setObjectProperty(*x.picker, *row, u"Gone"_qs, PropertyWriteMode::remote));
    EXPECT_EQ(x.picker->optionsTable, u"Gone"_qs);
    EXPECT_EQ(x.store.undoCount(), 1);
}

TEST(InspectorCommandsTest, APictureImportShowsAPictureAndTakesBackWhatIsNone)
{
    InspectorFixture x;
    const QString project = x.f.path(u"Shop.kelvaster"_qs);
    const QString assets = project + u"/assets"_qs;
    QDir().mkpath(assets);
    x.store.setDocumentURL(project);
    // Both files have a picture's suffix but hold plain text, so the suffix alone cannot decide
    // whether the import succeeds.
    writeFile(x.f.path(u"notes.png"_qs), "no picture here");
    writeFile(assets + u"/kept.png"_qs, "no picture either");
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(x.f.path(u"dot.png"_qs)));
    // The three imports below use these answers in this order. f.picker supplies the files and is
    // not the fixture's KPicker field.
    x.f.picker->answers = {x.f.path(u"notes.png"_qs), assets + u"/kept.png"_qs, x.f.path(u"dot.png"_qs)};

    EXPECT_FALSE(x.store.importPictureInto(x.image));
    EXPECT_EQ(x.store.statusMessage(), u"notes.png is not a picture this computer can open."_qs);
    EXPECT_FALSE(QFileInfo::exists(assets + u"/notes.png"_qs)) << "the copy this import made is taken back";
    // This file already lies in the assets folder, so the import made no copy and must not delete
    // it when it refuses the content.
    EXPECT_FALSE(x.store.importPictureInto(x.image));
    EXPECT_TRUE(QFileInfo::exists(assets + u"/kept.png"_qs)) << "a file the folder held stays";
    EXPECT_EQ(x.store.undoCount(), 0);

    // The listener is connected after the two refusals, so what it holds can only come from the
    // import that succeeds.
    StoreEdit told;
    QObject::connect(&x.store, &ProjectStore::edited, &x.store, [&](const StoreEdit& edit) { told = edit; });
    EXPECT_EQ(x.store.importPictureInto(x.image), u"dot.png"_qs);
    EXPECT_EQ(x.image->imageName, u"dot.png"_qs);
    EXPECT_EQ(x.store.undoCount(), 1);
    EXPECT_TRUE(told.objects.value(x.image->id).keys.contains(u"imageName"_qs));
}

TEST(InspectorCommandsTest, ListRowsSharesAndTheColourBehindAreOneStepEachNamingTheirProperty)
{
    InspectorFixture x;
    // The starting state is written straight into the objects, and the history is reset afterwards
    // so that the setup does not count as a step.
    x.list->columnHeadings = {u"Name"_qs, u"Price"_qs};
    x.list->columnWidths = {1, 1};
    x.image->backgroundColor = u"FF0000"_qs;
    StoreCore::of(x.store).resetHistory();
    // One row of the table: the command to run, the object and property key its edit must name,
    // and a check of the model afterwards.
    struct Gesture
    {
        const char* what;
        std::function<bool()> run;
        KelvasterObjectPtr object;
        QString key;
        std::function<bool()> holds;
    };
    // The gestures build on each other, so their order matters. The rows go from none to one, to
    // two and back to one. The first column starts at half of two equal shares, rises above 50
    // percent and returns to exactly 50.
    const QList<Gesture> gestures{
        {"a numbered row added", [&] { return x.store.addListBoxRow(x.list); }, x.list, u"rows"_qs,
         [&] { return x.list->rows == QList<QStringList>{{u"Row 1"_qs, QString()}}; }},
        {"a row sent as given is padded", [&] { return x.store.appendListBoxRow(x.list, {u"Tea"_qs}); }, x.list,
         u"rows"_qs, [&] { return x.list->rows.last() == QStringList{u"Tea"_qs, QString()}; }},
        {"the last row removed", [&] { return x.store.removeListBoxRow(x.list); }, x.list, u"rows"_qs,
         [&] { return x.list->rows.size() == 1; }},
        {"a column's share", [&] { return x.store.setListBoxWidthPercent(x.list, 0, 75); }, x.list,
         u"columnWidths"_qs, [&] { return ObjectProperties::listBoxWidthPercent(*x.list, 0) > 50; }},
        {"equal shares", [&] { return x.store.equalListBoxWidths(x.list); }, x.list, u"columnWidths"_qs,
         [&] { return ObjectProperties::listBoxWidthPercent(*x.list, 0) == 50; }},
        {"no colour behind the picture",
         [&] { return x.store.setObjectProperty(x.image, u"backgroundColor", QString()); }, x.image,
         u"backgroundColor"_qs, [&] { return x.image->backgroundColor.isEmpty(); }},
    };
    qint64 steps = 0;
    for (const Gesture& g : gestures) {
        x.f.wait(1000);
        const qint64 revision = x.store.revision();
        StoreEdit told;
        const auto connection =
            QObject::connect(&x.store, &ProjectStore::edited, &x.store, [&](const StoreEdit& edit) { told = edit; });
        EXPECT_TRUE(g.run()) << g.what;
        // told lives for one round only, so the connection that writes to it has to end within the
        // same round.
        QObject::disconnect(connection);
        EXPECT_TRUE(g.holds()) << g.what;
        EXPECT_EQ(x.store.revision(), revision + 1) << g.what;
        // The count rises by exactly one for each gesture, from 1 to 6.
        EXPECT_EQ(x.store.undoCount(), ++steps) << g.what;
        EXPECT_TRUE(told.objects.value(g.object->id).keys.contains(g.key)) << g.what;
    }
    // The one row left by the gestures is cleared directly. Removing from an empty list returns
    // false and the count stays at 6.
    x.list->rows.clear();
    EXPECT_FALSE(x.store.removeListBoxRow(x.list)) << "nothing to remove";
    EXPECT_EQ(x.store.undoCount(), steps);
}
