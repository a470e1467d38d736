/*
 * Drives the new-project sheet through its static text helpers and as a live widget over a
 * ProjectStore, whose services come from StoreSeams in a temporary folder. The store's placeholder
 * flag decides which way a choice goes. A placeholder store takes the chosen project itself, while
 * a store that has a project keeps it and the choice waits in ProjectSessions under an id given to
 * the first window callback. The tests tell the two apart by the opened ids, the pending launches,
 * the active sheet and the activity log. Reading a paper form ends later than the click that
 * starts it, so those tests wait for paperReadingEnded before they look at the outcome.
 */
#include "designer/newproject/NewProjectSheet.h"

#include "core/models/project/KelvasterProject.h"
#include "core/values/JsonTextBounds.h"
#include "designer/ShellDoubles.h"
#include "designer/kit/Theme.h"
#include "designer/kit/WrappedLabel.h"
#include "support/FocusMarks.h"
#include "support/FormPicture.h"
#include "support/TaskResult.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;

TEST(NewProjectSheetTest, ChosenNameTrimsBlanksAndFallsBack)
{
    // A name of blanks alone counts as no name and gives the fallback.
    EXPECT_EQ(NewProjectSheet::chosenName(u"   "_qs), u"My App"_qs);
    // The tab shows that trimming covers more than spaces; the blank inside the name stays.
    EXPECT_EQ(NewProjectSheet::chosenName(u"  Field Log\t"_qs), u"Field Log"_qs);
}

TEST(NewProjectSheetTest, RecentCardShortensOnlyALeadingHomeFolder)
{
    EXPECT_EQ(NewProjectSheet::recentTitle(u"/Users/designer/Documents/Orders.kelvaster"_qs), u"Orders"_qs);
    // The file name is dropped first, leaving /Users/designer/Documents, and then the leading home
    // folder becomes ~, which gives ~/Documents.
    EXPECT_EQ(NewProjectSheet::recentDetail(u"/Users/designer/Documents/Orders.kelvaster"_qs,
                                            u"/Users/designer"_qs),
              u"What you had open last — ~/Documents"_qs);
    // The home folder's text further on is another path, and a longer name is another folder.
    EXPECT_EQ(
        NewProjectSheet::recentDetail(u"/backup/Users/designer/Orders.kelvaster"_qs, u"/Users/designer"_qs),
        u"What you had open last — /backup/Users/designer"_qs);
    // /Users/designer2 begins with the same characters as the home folder, so a bare prefix test
    // would give ~2. The match has to end where a folder name ends.
    EXPECT_EQ(NewProjectSheet::recentDetail(u"/Users/designer2/Orders.kelvaster"_qs, u"/Users/designer"_qs),
              u"What you had open last — /Users/designer2"_qs);
    // With the file directly in the home folder nothing follows it, so the detail is a lone ~
    // without a slash.
    EXPECT_EQ(NewProjectSheet::recentDetail(u"/Users/designer/Orders.kelvaster"_qs, u"/Users/designer"_qs),
              u"What you had open last — ~"_qs);
}

TEST(NewProjectSheetTest, APlaceholderTakesTheChoiceItself)
{
    // Locals are destroyed in reverse order, so the folder is deleted only after the sheet and the
    // store that were built on it are gone. Keep it first.
    QTemporaryDir folder;
    test::StoreSeams seams(folder.path());
    ProjectStore store(seams.services());
    store.setIsPlaceholder(true);
    store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
    ProjectSessions sessions;
    QList<QUuid> opened;
    // The first callback gets the id of a launch meant for a new window, the second the name of a
    // window to show. The sheet keeps using the store and the sessions after this line, so both
    // have to outlive it.
    NewProjectSheet sheet(store, {[&](QUuid id) { opened << id; }, {}}, sessions);
    // mid(0, 1) compares the first title alone and gives an empty list, not an access out of
    // range, if there are no cards.
    EXPECT_EQ(sheet.cardTitles().mid(0, 1), QStringList{u"Open…"_qs}); // no recent project yet
    sheet.setName(u"  Field Log\t"_qs);
    sheet.card(u"Empty"_qs)->click();
    EXPECT_FALSE(store.isPlaceholder());
    EXPECT_EQ(store.activeSheet(), std::nullopt);
    EXPECT_EQ(store.project()->name, u"Field Log"_qs);
    // The identifier comes from the trimmed name: Field Log is lower-cased and loses its space,
    // giving fieldlog behind com.example.
    EXPECT_EQ(store.project()->bundleIdentifier, u"com.example.fieldlog"_qs);
    // The log is newest first, so first() is the entry this choice wrote.
    EXPECT_EQ(store.log().entries().first().message, u"New project: Field Log — Empty"_qs);
    // An id here would mean that the choice had also asked for a second window.
    EXPECT_TRUE(opened.isEmpty());
}

TEST(NewProjectSheetTest, ACancelledOpenPanelLeavesThePlaceholderOnTheSheet)
{
    QTemporaryDir folder;
    test::StoreSeams seams(folder.path());
    ProjectStore store(seams.services());
    store.setIsPlaceholder(true);
    ProjectSessions sessions;
    NewProjectSheet sheet(store, {}, sessions);
    // No answer was queued in the picker, which stands for a cancelled panel. The picker still
    // counts the request, so asked proves that the panel came up at all.
    sheet.card(u"Open…"_qs)->click();
    EXPECT_EQ(seams.picker->asked, 1);
    EXPECT_TRUE(store.isPlaceholder());
    // This test sets no active sheet itself, so newProject comes from the code under test and not
    // from the setup.
    EXPECT_EQ(store.activeSheet(), ProjectStore::ActiveSheet::newProject);
}

TEST(NewProjectSheetTest, AWindowWithAProjectOpensANewWindowForEveryChoice)
{
    QTemporaryDir folder;
    test::StoreSeams seams(folder.path());
    ProjectStore store(seams.services());
    // setIsPlaceholder is left out on purpose here: without it the store counts as a window that
    // has its project, and choices have to go elsewhere.
    store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
    ProjectSessions sessions;
    QList<QUuid> opened;
    QStringList windows;
    NewProjectSheet sheet(store, {[&](QUuid id) { opened << id; }, [&](QString id) { windows << id; }},
                          sessions);
    // Kept to show after the click that the window still holds the very project it had.
    const auto before = store.project();
    sheet.card(u"Tab App"_qs)->click();
    // Has to stop the test on failure, because first() below is undefined on an empty list.
    ASSERT_EQ(opened.size(), 1);
    // The launch names the starter and does not hold a built project. No name was set in this
    // test, so it carries the fallback My App. The extra parentheses keep the commas inside the
    // braces from splitting the macro's arguments.
    EXPECT_EQ(
        sessions.pending().value(opened.first()),
        (ProjectSessions::Launch{ProjectSessions::Launch::Starter{ProjectStarter::tabApp, u"My App"_qs}}));
    EXPECT_EQ(store.project(), before);
    EXPECT_EQ(store.activeSheet(), std::nullopt);

    // The first choice took the sheet down, so it is put up again; otherwise the last check would
    // hold before the second card did anything.
    store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
    sheet.card(u"Design with AI"_qs)->click();
    // This card goes through the second callback, which gets a window name instead of a launch id.
    EXPECT_EQ(windows, QStringList{u"ai-design"_qs});
    EXPECT_EQ(store.activeSheet(), std::nullopt);
}

namespace {

// A new-project sheet shown on its own, its choices going nowhere.
struct ShownNewProjectSheet
{
    // Members are built in the order written and destroyed in reverse. The seams need the folder's
    // path, the store needs the seams, and the sheet needs the store and the sessions, so the
    // order can't be changed freely.
    QTemporaryDir folder;
    test::StoreSeams seams{folder.path()};
    ProjectStore store{seams.services()};
    ProjectSessions sessions;
    NewProjectSheet sheet{store, {[](QUuid) {}, {}}, sessions};
    // Shown at once, because the tests using it read drawn pixels and laid-out heights.
    ShownNewProjectSheet() { sheet.show(); }
};

} // namespace

TEST(NewProjectSheetTest, CardTextsAreDrawnInTheirOwnInk)
{
    ShownNewProjectSheet shown;
    // The detail is a child label of the button, found by its object name, so renaming that object
    // makes the lookup return null.
    auto* detail = shown.sheet.card(u"Open…"_qs)->findChild<QLabel*>(u"detail"_qs);
    ASSERT_NE(detail, nullptr);
    // The darkest pixel of the detail is its text: tertiary ink, not the buttons' black.
    const QImage drawn = detail->grab().toImage();
    // qGray gives 0 to 255, so starting at 256 lets the first pixel count whatever its shade, and
    // ink is set as soon as the picture has one pixel.
    int darkest = 256;
    QColor ink;
    // Smoothed edges blend the ink with the lighter ground, so the darkest pixel is the one
    // nearest to the pure text colour.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (const QColor pixel = drawn.pixelColor(x, y); qGray(pixel.rgb()) < darkest) {
                darkest = qGray(pixel.rgb());
                ink = pixel;
            }
    EXPECT_EQ(Theme::hexText(ink), Theme::hexText(Theme::colour(Theme::Colour::inkTertiary, false)));
}

// Every note and card detail of the shown sheet gets the height its words take at its width, as a
// plain wrapping label would have it: no line cut off, no gap under the words.
TEST(NewProjectSheetTest, EveryNoteAndDetailIsLaidOutWhole)
{
    ShownNewProjectSheet shown;
    // Lets pending layout and resize events run, so that the heights read below are the settled
    // ones.
    QApplication::processEvents();
    int wrapped = 0;
    for (const WrappedLabel* label : shown.sheet.findChildren<WrappedLabel*>()) {
        ++wrapped;
        SCOPED_TRACE(label->text().left(40).toStdString());
        // The reference label needs the same text, wrapping and font as the one on the sheet; a
        // different font would break the lines elsewhere and give another height.
        QLabel plain(label->text());
        plain.setWordWrap(true);
        plain.setFont(label->font());
        EXPECT_EQ(label->height(), plain.heightForWidth(label->width()));
    }
    // Without this count the test would pass when findChildren finds nothing, as the loop would
    // then check no label. Five notes and nine details make the 14.
    EXPECT_GE(wrapped, 14) << "five section notes and nine card details";
}

namespace {

// A new-project sheet over a start window's placeholder, shown, with a name typed over its field's.
struct SheetOnPlaceholder
{
    QTemporaryDir folder;
    test::StoreSeams seams{folder.path()};
    ProjectStore store{seams.services()};
    ProjectSessions sessions;
    // Held by pointer so that it can be made in the constructor body, after the store has its
    // placeholder flag and active sheet. As the last member it is destroyed first, before the
    // store and the sessions it uses.
    std::unique_ptr<NewProjectSheet> sheet;

    explicit SheetOnPlaceholder(const QString& name)
    {
        store.setIsPlaceholder(true);
        store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
        // Windows is spelled out because make_unique can't deduce a type from a bare brace list.
        sheet = std::make_unique<NewProjectSheet>(store, NewProjectSheet::Windows{[](QUuid) {}, {}}, sessions);
        sheet->show();
        // A missing field is passed over here, since gtest's ASSERT macros can't be used in a
        // constructor. Tests that need the field assert nameField() themselves.
        if (QLineEdit* field = nameField()) {
            // Without the selection the typed keys would be added to the text already in the
            // field.
            field->selectAll();
            QTest::keyClicks(field, name);
        }
    }
    // Takes whichever line edit findChild meets first, or null if there is none. A second line
    // edit on the sheet could be found in place of the name field.
    QLineEdit* nameField() const { return sheet->findChild<QLineEdit*>(); }
};

} // namespace

// Each starter card gives the project the store builds for that starter, named as typed.
TEST(NewProjectSheetTest, EveryStarterCardGivesTheStoresSkeleton)
{
    const QList<std::pair<QString, ProjectStore::Starter>> cases = {
        {u"Empty"_qs, ProjectStore::Starter::empty},
        {u"Form"_qs, ProjectStore::Starter::form},
        {u"List and Detail"_qs, ProjectStore::Starter::listAndDetail},
        {u"Tab App"_qs, ProjectStore::Starter::tabApp},
    };
    // Boils a project down to one string for each screen, made of name, title and number of
    // objects. Ids are left out, so two separately built projects can be compared by their shape.
    const auto screenNames = [](const KelvasterProject& project) {
        QStringList names;
        for (const auto& screen : project.screens)
            names << screen->name + u"|"_qs + screen->title + u"|"_qs +
                         QString::number(screen->allObjects().size());
        return names;
    };
    for (const auto& [title, starter] : cases) {
        SCOPED_TRACE(title.toStdString());
        // Each card needs a fresh fixture: the first choice ends the placeholder state, and a
        // further card on the same store would open a new window instead.
        SheetOnPlaceholder on(u"Orders"_qs);
        ASSERT_NE(on.nameField(), nullptr);
        ProjectStore& store = on.store;
        auto* card = on.sheet->card(title);
        ASSERT_NE(card, nullptr);
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());

        // Built apart from the one in the store, so the two are compared by content and not as
        // objects.
        const auto expected = ProjectStore::starterProject(starter, u"Orders"_qs);
        const auto& made = *store.project();
        EXPECT_EQ(made.name, u"Orders"_qs);
        EXPECT_EQ(screenNames(made), screenNames(*expected));
        // Gives each table as its name with the columns in brackets, so that a missing, renamed or
        // reordered column shows up too.
        const auto tableNames = [](const KelvasterProject& project) {
            QStringList names;
            for (const auto& table : project.schema.tables)
                names << table.name + u"("_qs + table.columnNames().join(u","_qs) + u")"_qs;
            return names;
        };
        EXPECT_EQ(tableNames(made), tableNames(*expected));
        // Stops the test before the empty optional would be dereferenced further down.
        ASSERT_TRUE(made.startScreenID.has_value());
        // Each project looks up its start screen by its own id, and only the names found are
        // compared.
        EXPECT_EQ(made.screen(made.startScreenID)->name, expected->screen(expected->startScreenID)->name);
        // The window has to show the start screen as well, not only record which one it is.
        EXPECT_EQ(store.currentScreenID(), *made.startScreenID);
        QStringList said;
        for (const auto& entry : store.log().entries())
            said << entry.message;
        // Comparing the whole list also proves that the choice logged this one entry and nothing
        // besides.
        EXPECT_EQ(said, QStringList{u"New project: Orders — "_qs + title});
        EXPECT_FALSE(store.isPlaceholder());
        EXPECT_EQ(store.activeSheet(), std::nullopt);
    }
}

// The name field holds no more than a project file keeps of a name, so a project it names is one
// its file opens again: typed on past the bound, the name stops there.
TEST(NewProjectSheetTest, TheNameFieldHoldsTheLongestNameAFileKeepsAndNoMore)
{
    // Types one character more than the bound, so exactly the last one has to be refused.
    SheetOnPlaceholder on(QString(JsonTextBounds::longestName + 1, u'n'));
    ASSERT_NE(on.nameField(), nullptr);
    EXPECT_EQ(on.nameField()->text().size(), JsonTextBounds::longestName);
    on.sheet->card(u"Empty"_qs)->click();
    // The choice must pass the longest name on whole, neither shortened nor added to.
    EXPECT_EQ(on.store.project()->name, QString(JsonTextBounds::longestName, u'n'));
}

TEST(NewProjectSheetTest, PaperSummaryCountsFieldsAndTheTable)
{
    // The inner pair is columns first, then rows; the outer braces make the optional around it.
    EXPECT_EQ(NewProjectSheet::paperSummary(u"note.jpg"_qs, u"Delivery note"_qs, 6, {{4, 3}}),
              u"Read note.jpg: Delivery note — 6 fields, a table with 4 columns and 3 rows"_qs);
    // A count of one takes the singular, and without a table its whole part is left out.
    EXPECT_EQ(NewProjectSheet::paperSummary(u"note.jpg"_qs, u"Delivery note"_qs, 1, std::nullopt),
              u"Read note.jpg: Delivery note — 1 field"_qs);
    // Zero takes the plural. A table without rows is still mentioned, unlike a missing one.
    EXPECT_EQ(NewProjectSheet::paperSummary(u"a.png"_qs, u"Order"_qs, 0, {{1, 0}}),
              u"Read a.png: Order — 0 fields, a table with 1 column and 0 rows"_qs);
}

// The paper card reads a picture of a form off the window's thread, logs what it read and puts the
// app made of it into a window that has no project yet.
TEST(NewProjectSheetTest, ThePaperCardReadsAPhotographedFormIntoThisWindow)
{
    QTemporaryDir folder;
    const QString picture = folder.filePath(u"delivery.png"_qs);
    // The two lines with a colon are the 2 fields of the summary checked below. The three lines
    // with tabs are the table: a heading line with 3 columns and 2 rows under it. The page line
    // belongs to neither and has to turn up in the notes.
    ASSERT_TRUE(test::formPicture({u"DELIVERY NOTE"_qs, u"Customer: Miller"_qs, u"Date: 12.3.24"_qs,
                                   u"Item\tQuantity\tPrice"_qs, u"Apples\t3\t1.50"_qs, u"Pears\t12\t2.00"_qs,
                                   u"Page 1 of 2"_qs})
                    .save(picture));
    test::StoreSeams seams(folder.path());
    ProjectStore store(seams.services());
    store.setIsPlaceholder(true);
    store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
    ProjectSessions sessions;
    QList<QUuid> opened;
    NewProjectSheet sheet(store, {[&](QUuid id) { opened << id; }, {}}, sessions);
    sheet.show();
    bool ended = false;
    // Connected before the first click, so that the end of a reading can't be missed.
    QObject::connect(&sheet, &NewProjectSheet::paperReadingEnded, [&] { ended = true; });
    // Fetched before the reading and read once more at the end, so the sheet has to keep this
    // label and not replace it.
    const auto* detail = sheet.card(u"Photograph a paper form"_qs)->findChild<QLabel*>(u"detail"_qs);

    // A cancelled panel changes nothing.
    auto* card = sheet.card(u"Photograph a paper form"_qs);
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    EXPECT_EQ(seams.picker->asked, 1);
    EXPECT_FALSE(sheet.readingPaper());
    EXPECT_TRUE(store.isPlaceholder());

    // The click asks the picker straight away, so the answer has to be queued beforehand.
    seams.picker->answers.push_back(picture);
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    // No events run between the click and these checks, so they see the reading still under way.
    EXPECT_TRUE(sheet.readingPaper());
    EXPECT_EQ(card->text(), u"Reading the paper…"_qs);
    // While disabled, the card can't start a second reading on top of the first.
    EXPECT_FALSE(card->isEnabled());
    // The window stays usable while the picture is read: the other cards take clicks.
    EXPECT_TRUE(sheet.card(u"Empty"_qs)->isEnabled());
    // The test has to keep events running until the signal sets ended; without that the outcome
    // would not reach the sheet.
    test::spinUntilFinished(ended);

    EXPECT_FALSE(sheet.readingPaper());
    EXPECT_EQ(sheet.paperProblem(), std::nullopt);
    EXPECT_EQ(card->text(), u"Photograph a paper form"_qs);
    EXPECT_TRUE(card->isEnabled());
    EXPECT_FALSE(store.isPlaceholder());
    EXPECT_EQ(store.activeSheet(), std::nullopt);
    EXPECT_TRUE(opened.isEmpty());
    // The heading DELIVERY NOTE, all capitals on the paper, becomes the name in title case.
    EXPECT_EQ(store.project()->name, u"Delivery Note"_qs);
    QStringList tables;
    for (const auto& table : store.project()->schema.tables)
        tables << table.name;
    // One paper gives two tables: one named after the heading without its blank, and one with
    // Lines added to that name.
    EXPECT_EQ(tables, (QStringList{u"DeliveryNote"_qs, u"DeliveryNoteLines"_qs}));

    // Newest first: the adoption, the notes last to first one step in, then the summary.
    const auto& entries = store.log().entries();
    // The first, the second and the last entry are read by position below, and they are three
    // different ones only from this size on.
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries.first().message, u"Started Delivery Note from a design"_qs);
    EXPECT_EQ(entries[1].message, u"Lines on the paper that became nothing: \u201CPage 1 of 2\u201D"_qs);
    EXPECT_EQ(entries.last().message,
              u"Read delivery.png: Delivery Note — 2 fields, a table with 3 columns and 2 rows"_qs);
    EXPECT_EQ(entries.last().kind, ActivityLog::Kind::success);
    EXPECT_EQ(entries.last().indent, 0);
    // Leaves out the adoption at index 0 and the summary at the end. With three entries only index
    // 1 is checked.
    for (qsizetype at = 1; at + 1 < entries.size(); ++at) {
        EXPECT_EQ(entries[at].indent, 1) << entries[at].message.toStdString();
        EXPECT_EQ(entries[at].kind, ActivityLog::Kind::info);
    }
    // Compares the first 32 characters only, enough to show that no problem text has taken the
    // detail's place.
    EXPECT_EQ(detail->text().left(32), u"A picture of a delivery note, a "_qs);
}

// A picture without text, and a file that is no picture: the card says why and can be clicked again;
// the store is not touched. In a window with a project, a read form opens in a new window.
TEST(NewProjectSheetTest, ThePaperCardShowsWhyAReadingFailed)
{
    QTemporaryDir folder;
    const QString blank = folder.filePath(u"blank.png"_qs);
    // A proper picture with nothing on it, so it opens and fails at finding text, whereas note.png
    // already fails at being opened as a picture.
    ASSERT_TRUE(test::formPicture({}, QSize(400, 300)).save(blank));
    const QString text = folder.filePath(u"note.png"_qs);
    {
        // The file closes at the end of this block, so the bytes are on disk before the sheet
        // reads them.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const QString form = folder.filePath(u"order.png"_qs);
    ASSERT_TRUE(test::formPicture({u"ORDER"_qs, u"Customer: Miller"_qs}, QSize(900, 300)).save(form));
    test::StoreSeams seams(folder.path());
    ProjectStore store(seams.services());
    store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
    const auto before = store.project();
    const qsizetype logged = store.log().entries().size();
    ProjectSessions sessions;
    QList<QUuid> opened;
    NewProjectSheet sheet(store, {[&](QUuid id) { opened << id; }, {}}, sessions);
    bool ended = false;
    QObject::connect(&sheet, &NewProjectSheet::paperReadingEnded, [&] { ended = true; });
    auto* card = sheet.card(u"Photograph a paper form"_qs);
    const auto* detail = card->findChild<QLabel*>(u"detail"_qs);

    const QList<std::pair<QString, QString>> failures = {
        {blank, u"No text was found on the picture — try a sharper, straighter photo."_qs},
        {text, u"note.png is not a picture this computer can open."_qs},
    };
    for (const auto& [path, problem] : failures) {
        // Still true from the pass before, which would end the wait below at once.
        ended = false;
        seams.picker->answers.push_back(path);
        card->click();
        // Even a file that fails at once is said to be read until the click has been handled.
        EXPECT_EQ(card->text(), u"Reading the paper…"_qs);
        test::spinUntilFinished(ended);
        EXPECT_EQ(sheet.paperProblem(), problem);
        EXPECT_EQ(detail->text(), problem);
        EXPECT_TRUE(card->isEnabled());
        EXPECT_EQ(store.log().entries().size(), logged);
        EXPECT_TRUE(opened.isEmpty());
    }
    // A cancelled panel leaves the last problem shown.
    card->click();
    // The loop used up the queued answers, so this click met a cancelled panel. There is nothing
    // to wait for, as no reading starts.
    EXPECT_EQ(detail->text(), failures.last().second);

    ended = false;
    seams.picker->answers.push_back(form);
    card->click();
    // The old problem goes as soon as a new reading starts, before its outcome is known.
    EXPECT_EQ(sheet.paperProblem(), std::nullopt);
    test::spinUntilFinished(ended);
    ASSERT_EQ(opened.size(), 1);
    // A named copy, because get_if below returns a pointer into it that is used until the end of
    // the test.
    const auto launch = sessions.pending().value(opened.first());
    // Null if the launch holds another kind, such as the Starter of a starter card.
    const auto* project = std::get_if<ProjectSessions::Launch::Project>(&launch.value);
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->project->name, u"Order"_qs);
    EXPECT_EQ(store.project(), before);
    EXPECT_EQ(store.activeSheet(), std::nullopt);
    // What was read is told in the new window's console, not in this covered one.
    EXPECT_EQ(store.log().entries().size(), logged);
    ASSERT_FALSE(project->notes.isEmpty());
    EXPECT_EQ(project->notes.first().message, u"Read order.png: Order — 1 field"_qs);
    // A second store plays the new window: takeInto hands it the project and the notes that
    // travelled with the launch.
    ProjectStore opening(seams.services());
    project->takeInto(opening);
    EXPECT_EQ(opening.project()->name, u"Order"_qs);
    QStringList told;
    for (const auto& entry : opening.log().entries()) told << entry.message;
    // Looks for the line anywhere in the log, since other entries may stand around it.
    EXPECT_TRUE(told.contains(u"Read order.png: Order — 1 field"_qs)) << told.join(u" | "_qs).toStdString();
}

namespace {

// Draws the widget by itself and counts its accent-coloured pixels. The number means something
// only against another count of the same widget.
int newProjectAccentPixels(QWidget* widget)
{
    return test::accentPixels(widget->grab().toImage());
}

} // namespace

// Tab walks every card; the card with the keyboard wears a ring, and Return opens it as Space does.
TEST(NewProjectSheetTest, TabMarksEveryCardAndReturnOpensTheOneMarked)
{
    QTemporaryDir folder;
    test::StoreSeams seams(folder.path());
    ProjectStore store(seams.services());
    store.setIsPlaceholder(true);
    store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
    ProjectSessions sessions;
    NewProjectSheet sheet(store, {[](QUuid) {}, {}}, sessions);
    sheet.resize(620, 620);
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    // focusWidget() is null while no window of the application is active, so the Tab steps below
    // would have nothing to follow.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));

    QStringList reached;
    QAbstractButton* empty = sheet.card(u"Empty"_qs);
    ASSERT_NE(empty, nullptr);
    // Taken before the first Tab as the count without a ring, since the card may have accent
    // pixels of its own.
    const int plain = newProjectAccentPixels(empty);
    // Ends once every title was reached; the 60 steps only keep a broken tab chain from looping
    // forever. Stops that are no cards, such as the name field, use up steps too.
    for (int i = 0; i < 60 && reached.size() < sheet.cardTitles().size(); ++i) {
        // Before anything has the focus the key goes to the sheet itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &sheet, Qt::Key_Tab);
        if (auto* card = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            card && sheet.cardTitles().contains(card->text()) && !reached.contains(card->text()))
            reached << card->text();
        if (QApplication::focusWidget() == empty) {
            // The margin of 40 pixels asks for a visible ring, so a few stray pixels are not
            // enough.
            EXPECT_GT(newProjectAccentPixels(empty), plain + 40);
        }
    }
    // In the order the cards stand, top to bottom.
    QStringList standing = sheet.cardTitles();
    // Positions are mapped to the sheet because y() alone is relative to each card's own parent.
    // Cards side by side share a height, and the stable sort leaves them in the order of
    // cardTitles.
    std::stable_sort(standing.begin(), standing.end(), [&](const QString& a, const QString& b) {
        return sheet.card(a)->mapTo(&sheet, QPoint(0, 0)).y() < sheet.card(b)->mapTo(&sheet, QPoint(0, 0)).y();
    });
    EXPECT_EQ(reached, standing);

    // Brings the keyboard back to this card, wherever the loop left it.
    empty->setFocus(Qt::TabFocusReason);
    sheet.setName(u"Field Log"_qs);
    QTest::keyClick(empty, Qt::Key_Return);
    EXPECT_FALSE(store.isPlaceholder());
    EXPECT_EQ(store.project()->name, u"Field Log"_qs);
}
