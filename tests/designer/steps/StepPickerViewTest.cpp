/*
 * Tests the picker that offers steps for a handler or a module: its sections, its search, its
 * families and the steps its rows hand on. PickerFixture builds a project with two screens in a
 * ProjectStore and shows a StepPickerView on it. A click on a row runs the picker's callback,
 * which records the steps in picks and inserts them into the Save button's handler, so a test can
 * look at the hand-over and at the stored result. Tests for another owner build a second picker on
 * the same store. A few tests measure text, row heights and a painted pixel, and so depend on real
 * layout.
 */
#include "designer/steps/StepPickerView.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/steps/StepPickerRow.h"
#include "store/ProjectStore.h"
#include "support/ProjectFixtures.h"
#include "support/QStringPrinting.h"
#include "support/StoreMarks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace kv {
namespace {

using V = ActionVerb;

// A customer form with a Save button, opened from a list of customers; the picker adds to the
// Save button's Tapped handler through the store.
struct PickerFixture
{
    // Members are initialised in the order of their declaration: a screen has to come before the
    // controls placed on it, and save before owner, which reads its id.
    KScreenPtr list = test::screen(u"Customers"_qs);
    std::shared_ptr<KListBox> people = test::place<KListBox>(list, u"People"_qs, u"Customers"_qs);
    std::shared_ptr<KButton> open = test::place<KButton>(list, u"OpenButton"_qs, u"Open"_qs);
    KScreenPtr details = test::screen(u"Customer Details"_qs);
    std::shared_ptr<KTextField> name = test::place<KTextField>(details, u"NameField"_qs, QString(), u"Name"_qs);
    std::shared_ptr<KButton> save = test::place<KButton>(details, u"SaveButton"_qs, u"Save"_qs);
    std::unique_ptr<ProjectStore> store;
    // One entry for each call of the callback, in the order of the clicks; an entry holds all
    // steps of that pick.
    QList<QList<ActionRulePtr>> picks;
    // Declared after store, so it is destroyed first, while the store it was given still exists.
    std::unique_ptr<StepPickerView> picker;
    StepOwner owner = StepOwner::handler(save->id, ActionTrigger::tapped);

    explicit PickerFixture(bool embedded = false)
    {
        // The step points to the details screen by its id, which links the list to the form.
        test::handle(*open, ActionTrigger::tapped,
                     {test::step(V::openScreen, [&](ActionRule& s) { s.targetObjectID = details->id; })});
        auto project = KelvasterProject::make(
            u"Shop"_qs, u"com.example.shop"_qs,
            {.screens = {list, details},
             .modules = {std::make_shared<KelvaModule>(u"Greet"_qs)},
             .schema = {{test::table(u"Customers"_qs, {u"Name"_qs, u"Email"_qs})}}});
        store = std::make_unique<ProjectStore>(project, std::nullopt);
        // Drops whatever building the project left in the history, so a test undoes its own picks
        // only.
        StoreCore::of(*store).resetHistory();
        // The callback captures this, so the fixture must stay at the address where it was built.
        picker = std::make_unique<StepPickerView>(
            *store, owner, details, ObjectKind::button,
            [this](const QList<ActionRulePtr>& steps) {
                picks.append(steps);
                // A pick goes in as one call, however many steps it has. Later picks end up behind
                // earlier ones, which the tests on handlerVerbs() rely on.
                store->insertSteps(steps, owner, ProjectStore::StepChain::top(), nullptr);
            },
            embedded);
        picker->show();
        // A widget reports focus only in the active window, so the tests on the search field need
        // this and the wait that follows.
        QApplication::setActiveWindow(picker.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(picker.get()));
    }

    QList<V> handlerVerbs() const
    {
        QList<V> verbs;
        // Undo brings back a project read from its snapshot: look the button up again.
        const auto button = store->project()->object(save->id);
        // A missing button or a missing handler gives an empty list, which is how the tests
        // recognise a handler without steps.
        if (const auto handler = button ? button->handler(ActionTrigger::tapped) : nullptr)
            for (const auto& step : handler->steps) verbs.append(step->verb);
        return verbs;
    }

    // An empty section leaves the search for the row unrestricted by section. The ASSERT inside
    // ends only this function; the calling test runs on after the failure.
    void click(const QString& title, const QString& section = {})
    {
        auto* row = picker->row(title, section);
        ASSERT_NE(row, nullptr) << title.toStdString();
        // The row may lie below the visible part of the scroll area, so it is brought into view
        // before the mouse event is sent.
        picker->findChild<QScrollArea*>()->ensureWidgetVisible(row);
        // Aims at the centre: a row of 200 by 40 is hit at (100, 20).
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    }

    // Finds the section by its object name in normal spelling, such as "Every step", whereas
    // sectionTitles() gives capitals. A section that does not exist gives an empty list, just like
    // one without rows.
    QStringList rowTitles(const QString& section) const
    {
        QStringList titles;
        auto* scope = picker->findChild<QWidget*>(section);
        if (!scope) return titles;
        for (auto* row : scope->findChildren<StepPickerRow*>()) titles.append(row->title());
        return titles;
    }
};

TEST(StepPicker, ShowsItsSectionsInOrderAndTakesTheCaretAsAPopover)
{
    PickerFixture f;
    // The fixed size belongs to the picker that is not embedded, which is what the fixture builds
    // by default.
    EXPECT_EQ(f.picker->size(), QSize(420, 480));
    EXPECT_TRUE(f.picker->searchField()->hasFocus());
    EXPECT_EQ(f.picker->searchField()->placeholderText(), u"In your own words: save, photo, go back …"_qs);
    EXPECT_EQ(f.picker->searchField()->toolTip(),
              u"English or German words find a step: save or speichern, photo or foto."_qs);
    // The hint is read whole in the field, not cut at its edge.
    EXPECT_LE(f.picker->searchField()->fontMetrics().horizontalAdvance(f.picker->searchField()->placeholderText()),
              f.picker->searchField()->contentsRect().width() - 8);
    // The first title is made from the name of the control and its trigger, so it changes with the
    // owner.
    EXPECT_EQ(f.picker->sectionTitles(),
              (QStringList{u"LIKELY WHEN SAVEBUTTON IS TAPPED"_qs, u"RECIPES"_qs, u"THE APP"_qs,
                           u"EVERY STEP"_qs}));
    const auto likely = f.rowTitles(f.picker->likelyTitle());
    // Stops here on an empty list, because first() below needs at least one entry.
    ASSERT_FALSE(likely.isEmpty());
    EXPECT_EQ(likely.first(), u"Save this form into Customers, then close"_qs);
    // The module's row is there although no family has been opened.
    EXPECT_TRUE(f.rowTitles(u"Every step"_qs).contains(u"Run Greet"_qs));
}

TEST(StepPicker, AnOfferFromLikelyReachesTheHandlerAsOneUndoStep)
{
    PickerFixture f;
    const auto before = f.store->undoCount();
    f.click(u"Save this form into Customers, then close"_qs);
    EXPECT_EQ(f.handlerVerbs(), (QList<V>{V::saveRecord, V::addRow, V::playHaptic, V::clearForm, V::goBack}));
    // Five steps arrive in the handler but the count grows by one, so the single undo below
    // empties it again.
    EXPECT_EQ(f.store->undoCount(), before + 1);
    f.store->undo();
    EXPECT_TRUE(f.handlerVerbs().isEmpty());
}

TEST(StepPicker, RecipesTheAppAndModuleRowsHandOnTheirSteps)
{
    PickerFixture f;
    f.click(u"Delete, asking first"_qs, u"Recipes"_qs);
    ASSERT_EQ(f.picks.size(), 1);
    EXPECT_EQ(f.picks.last().size(), 2);
    // The question is a flag on the deleting step itself, not a step of its own, which is why the
    // recipe has two steps.
    EXPECT_TRUE(f.picks.last().first()->confirms);
    f.click(u"Show Alert"_qs, u"The app"_qs);
    ASSERT_EQ(f.picks.size(), 2);
    EXPECT_EQ(f.picks.last().first()->verb, V::showAlert);
    // A step taken from the catalogue arrives with its text still open.
    EXPECT_TRUE(f.picks.last().first()->stringValue.isEmpty());
    f.click(u"Run Greet"_qs, u"Every step"_qs);
    ASSERT_EQ(f.picks.size(), 3);
    EXPECT_EQ(f.picks.last().first()->verb, V::callModule);
    EXPECT_EQ(f.picks.last().first()->moduleID, f.store->project()->modules.first()->id);
    // The first two verbs come from the one recipe, the other two from a single pick each, in the
    // order of the clicks.
    EXPECT_EQ(f.handlerVerbs(), (QList<V>{V::deleteRecord, V::goBack, V::showAlert, V::callModule}));
    // Tapping the same recipe twice hands on new steps each time.
    f.click(u"Delete, asking first"_qs, u"Recipes"_qs);
    // Compares the first pick with the fourth. Had the recipe handed on the same step objects, two
    // steps in one handler would share an id.
    EXPECT_NE(f.picks.last().first()->id, f.picks.first().first()->id);
}

TEST(StepPicker, SearchesByEnglishAndGermanWords)
{
    PickerFixture f;
    QTest::keyClicks(f.picker->searchField(), u"speichern"_qs);
    // While a word is searched for, the single section of results takes the place of the usual
    // ones.
    EXPECT_EQ(f.picker->sectionTitles(), QStringList{u"FOUND"_qs});
    EXPECT_EQ(f.rowTitles(u"Found"_qs), (QStringList{u"Save Record to"_qs, u"Update Selected Record in"_qs, u"Remember in"_qs}));
    f.click(u"Save Record to"_qs, u"Found"_qs);
    EXPECT_EQ(f.handlerVerbs(), QList<V>{V::saveRecord});

    // Needed before each new word, since keyClicks adds to the text that is already there.
    f.picker->searchField()->clear();
    // Capitals and the spaces around the word must make no difference.
    QTest::keyClicks(f.picker->searchField(), u"  BACK "_qs);
    EXPECT_EQ(f.rowTitles(u"Found"_qs), (QStringList{u"Go Back"_qs, u"Play Haptic"_qs})); // "feedback" holds "back"

    f.picker->searchField()->clear();
    QTest::keyClicks(f.picker->searchField(), u"zzqq"_qs);
    // The section stays even without a hit, as it carries the message checked below.
    EXPECT_EQ(f.picker->sectionTitles(), QStringList{u"FOUND"_qs});
    EXPECT_TRUE(f.rowTitles(u"Found"_qs).isEmpty());
    QStringList texts;
    for (auto* label : f.picker->findChildren<QLabel*>()) texts.append(label->text());
    EXPECT_TRUE(texts.contains(u"Nothing by that word — the families below have everything."_qs));

    // Spaces alone keep the normal sections.
    f.picker->searchField()->setText(u"   "_qs);
    EXPECT_EQ(f.picker->sectionTitles().size(), 4);
}

// A verb's explanation longer than its row ("Make a PDF Of" tells what goes into the PDF) is written
// whole, on as many lines as it needs, the row as tall as they are; a short one keeps one line.
TEST(StepPicker, AVerbsExplanationIsWrittenWhole)
{
    PickerFixture f;
    QTest::keyClicks(f.picker->searchField(), u"pdf"_qs);
    // Lets pending layout events run, so the heights read below are the final ones.
    QApplication::processEvents();
    StepPickerRow* pdf = f.picker->row(title(V::makeDocument), u"Found"_qs);
    ASSERT_NE(pdf, nullptr);
    // heightForWidth() tells what the wrapped text needs at the current width; a lower row would
    // cut it off.
    EXPECT_GE(pdf->height(), pdf->heightForWidth(pdf->width()));
    // Kept as a number because the next search can replace the rows, after which pdf must not be
    // used.
    const int pdfHeight = pdf->height();
    f.picker->searchField()->clear();
    QTest::keyClicks(f.picker->searchField(), u"go back"_qs);
    QApplication::processEvents();
    StepPickerRow* back = f.picker->row(title(V::goBack), u"Found"_qs);
    ASSERT_NE(back, nullptr);
    // Guards the comparison below: it only means something while one explanation is much longer
    // than the other, here more than three times.
    ASSERT_GT(explanation(V::makeDocument).size(), 3 * explanation(V::goBack).size());
    EXPECT_GE(back->height(), back->heightForWidth(back->width()));
    // The margin of 10 pixels asks for a real extra line, not a difference from rounding.
    EXPECT_GT(pdfHeight, back->height() + 10) << "its explanation takes one line";
}

TEST(StepPicker, FoundShowsAtMostEightInCatalogueOrder)
{
    // The list from foundVerbs() is not cut, so more than eight hits prove that the limit seen
    // below is applied by the view.
    const auto found = StepPickerView::foundVerbs(u"e"_qs, ObjectKind::button);
    ASSERT_GT(found.size(), 8);
    // Compares the enum values, whose order is the order of the catalogue.
    EXPECT_TRUE(std::ranges::is_sorted(found));
    PickerFixture f;
    QTest::keyClicks(f.picker->searchField(), u"e"_qs);
    // The verbs, that is: a module the word finds by its name comes after them.
    QStringList verbs = f.rowTitles(u"Found"_qs);
    // Module rows are told apart by the start of their title; without this step they would be
    // counted as verbs and could exceed eight.
    verbs.removeIf([](const QString& row) { return row.startsWith(u"Run "_qs); });
    EXPECT_EQ(verbs.size(), 8);
    EXPECT_EQ(f.rowTitles(u"Found"_qs).first(), title(found.first()));
}

TEST(StepPicker, OneFamilyOpensAtATime)
{
    PickerFixture f;
    // The family headings are rows too, so they are clicked by their title like any step.
    f.click(u"Data"_qs, u"Every step"_qs);
    EXPECT_EQ(f.picker->openFamily(), ActionVerbGroup::data);
    f.click(u"Navigation"_qs, u"Every step"_qs);
    EXPECT_EQ(f.picker->openFamily(), ActionVerbGroup::navigation);
    EXPECT_TRUE(f.rowTitles(u"Every step"_qs).contains(u"Go Back"_qs));
    // Opening Navigation has closed Data, so the rows of Data must be gone.
    EXPECT_FALSE(f.rowTitles(u"Every step"_qs).contains(u"Save Record to"_qs));
    f.click(u"Go Back"_qs, u"Every step"_qs);
    EXPECT_EQ(f.handlerVerbs(), QList<V>{V::goBack});
    EXPECT_EQ(f.picker->openFamily(), ActionVerbGroup::navigation); // a pick leaves the family open
    f.click(u"Navigation"_qs, u"Every step"_qs);
    // A second click on the open family closes it and leaves none open.
    EXPECT_FALSE(f.picker->openFamily().has_value());
    EXPECT_FALSE(f.rowTitles(u"Every step"_qs).contains(u"Go Back"_qs));
}

// A data step taken from the catalogue comes with the project's table, as one offered does.
TEST(StepPicker, ADataStepFromTheCatalogueComesWithTheTable)
{
    PickerFixture f;
    // The family has to be opened first, because its steps have rows only while it is open.
    f.click(u"Data"_qs, u"Every step"_qs);
    f.click(u"Update Selected Record in"_qs, u"Every step"_qs);
    ASSERT_EQ(f.picks.size(), 1);
    ASSERT_EQ(f.picks.first().size(), 1);
    EXPECT_EQ(f.picks.first().first()->verb, V::updateRecord);
    // The table is filled in by the picker; the project has just the one named Customers.
    EXPECT_EQ(f.picks.first().first()->targetTable, u"Customers"_qs);
}

TEST(StepPicker, AVerbNeedingAPermissionSaysSoUntilTheProjectHasIt)
{
    PickerFixture f;
    f.click(u"The phone"_qs, u"Every step"_qs);
    auto* location = f.picker->row(u"Use My Location into"_qs, u"Every step"_qs);
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->note(), u"asks for location"_qs);
    f.store->setCapability(AppCapability::Kind::location, true);
    // The row is fetched again after the change, as the picker can rebuild its rows when the
    // project changes.
    location = f.picker->row(u"Use My Location into"_qs, u"Every step"_qs);
    ASSERT_NE(location, nullptr);
    EXPECT_TRUE(location->note().isEmpty());
}

TEST(StepPicker, TheObjectSectionHandsOnStepsPrefilledForTheObject)
{
    PickerFixture f;
    QList<ActionRulePtr> picked;
    // Has its own callback that only stores the steps, so nothing is inserted and the fixture's
    // picks stay empty.
    StepPickerView picker(*f.store, StepOwner::handler(f.people->id, ActionTrigger::rowSelected), f.list,
                          ObjectKind::listBox, [&](const QList<ActionRulePtr>& steps) { picked = steps; }, true);
    // Tall enough to show the rows without scrolling, since the click below is sent directly and
    // not through click().
    picker.resize(420, 2000);
    picker.show();
    ASSERT_GE(picker.sectionTitles().size(), 2);
    EXPECT_EQ(picker.sectionTitles().at(0), u"LIKELY WHEN PEOPLE HAS A ROW SELECTED"_qs);
    EXPECT_EQ(picker.sectionTitles().at(1), u"EVERYTHING PEOPLE CAN DO"_qs);
    auto* sort = picker.row(shortTitle(V::sortList), u"Everything People can do"_qs);
    ASSERT_NE(sort, nullptr);
    QTest::mouseClick(sort, Qt::LeftButton, {}, QPoint(sort->width() / 2, sort->height() / 2));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.first()->verb, V::sortList);
    // The step already points to the object the picker was opened for, so no control has to be
    // chosen afterwards.
    EXPECT_EQ(picked.first()->targetObjectID, f.people->id);
}

TEST(StepPicker, AModuleOwnerStartsWithRecipes)
{
    PickerFixture f;
    const auto module = f.store->project()->modules.first();
    // A module belongs to no screen, hence the null; the callback can stay empty because nothing
    // is clicked.
    StepPickerView picker(*f.store, StepOwner::module(module->id), nullptr, ObjectKind::screen, {}, true);
    EXPECT_EQ(picker.sectionTitles().first(), u"RECIPES"_qs);
    EXPECT_EQ(picker.likelyTitle(), u"Likely here"_qs);
}

// Each recipe tile writes its whole title in its lines, at the picker's width and at a tile's least
// width ("Open the detail from the" was drawn, its end cut off unmarked).
TEST(StepPicker, EveryRecipeTileHoldsItsWholeTitle)
{
    PickerFixture f;
    // The titles are measured at 11 points, so the result holds only as long as the tiles draw
    // them at that size.
    QFont font;
    font.setPointSizeF(11);
    const QFontMetrics metrics(font);
    const auto fits = [&](const StepPickerRow& tile) {
        const QRect box = tile.tileTitleBox();
        // The height of 10000 leaves the text room to wrap freely at the width of the box. A title
        // that needs three lines of 14 pixels gives 42, and the box must be at least that high.
        return metrics.boundingRect(QRect(0, 0, box.width(), 10000), Qt::TextWordWrap, tile.title()).height() <=
               box.height();
    };
    // Counts the tiles that were measured, so that a loop which finds none cannot pass for a
    // success.
    int tiles = 0;
    for (auto* row : f.picker->findChildren<StepPickerRow*>())
        if (row->style() == StepPickerRow::Style::tile && row->isVisibleTo(f.picker.get())) {
            ++tiles;
            EXPECT_TRUE(fits(*row)) << row->title().toStdString() << " in " << row->width();
        }
    EXPECT_GT(tiles, 0);
    StepPickerRow narrow(StepPickerRow::Style::tile, ActionVerbGroup::navigation, u"Open the detail from the row"_qs,
                         u"Fill the form · open"_qs);
    // The least size a tile asks for is the tightest case for wrapping; this tile stands alone,
    // without a picker around it.
    narrow.resize(narrow.minimumSizeHint());
    EXPECT_TRUE(fits(narrow)) << narrow.width();
}

TEST(StepPicker, ARowPaintsItsFamilyBadge)
{
    PickerFixture f;
    auto* row = f.picker->row(u"Save this form into Customers, then close"_qs);
    ASSERT_NE(row, nullptr);
    const QImage picture = row->grab().toImage();
    // The data family's green fills the badge's middle, left of the words.
    const QColor middle = picture.pixelColor(8 + 11, 8 + 3);
    // The pixel at (19, 11) is compared exactly, so it has to lie in the plain fill, away from
    // smoothed edges and from the symbol.
    EXPECT_EQ(middle, QColor(0x1C, 0x7C, 0x4A));
}

} // namespace
} // namespace kv

namespace kv {
namespace {

// The search finds a module by its name, after the steps its words find, and its row hands on a
// call of that module.
TEST(StepPicker, TheSearchFindsAModuleByItsName)
{
    PickerFixture f;
    const auto greet = f.store->project()->modules.first();
    // The second spelling shows that part of the name is enough and that capitals and outer spaces
    // do not count.
    for (const QString& typed : {u"greet"_qs, u" GRE "_qs}) {
        SCOPED_TRACE(typed.toStdString());
        f.picker->searchField()->clear();
        QTest::keyClicks(f.picker->searchField(), typed);
        EXPECT_EQ(f.picker->sectionTitles(), QStringList{u"FOUND"_qs});
        const QStringList found = f.rowTitles(u"Found"_qs);
        ASSERT_FALSE(found.isEmpty());
        // Checks the last row and not the only one, because steps matching the same letters are
        // listed first.
        EXPECT_EQ(found.last(), u"Run Greet"_qs);
    }
    // The field still holds the second spelling, so the row clicked is the one found by " GRE ".
    f.click(u"Run Greet"_qs, u"Found"_qs);
    ASSERT_EQ(f.picks.size(), 1);
    EXPECT_EQ(f.picks.last().first()->verb, V::callModule);
    // The step names its module by id, so the call stays tied to this module and not to the text
    // of the row.
    EXPECT_EQ(f.picks.last().first()->moduleID, greet->id);
    // A word no module and no step holds finds nothing.
    f.picker->searchField()->clear();
    QTest::keyClicks(f.picker->searchField(), u"zzqq"_qs);
    EXPECT_TRUE(f.rowTitles(u"Found"_qs).isEmpty());
}

} // namespace
} // namespace kv
