// Block cards: selecting, the editor of a selected card, moving and deleting, summaries, and the
// add-a-block menu.

#include "PaperSupport.h"
#include "ai/PaperFactory.h"
#include "core/authoring/PaperProperties.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/Theme.h"
#include "designer/papers/PaperBands.h"
#include "designer/papers/PaperControlsRow.h"
#include "designer/papers/PaperEditorTexts.h"
#include "support/Eventually.h"
#include "support/StoreMarks.h"

#include <QLabel>
#include <QPdfDocument>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// The fill function sets fields on the new block before anyone else holds it. An empty function is
// skipped, so a kind on its own gives a block with the defaults of that kind's constructor call.
PaperBlockPtr paperBlock(PaperBlockKind kind, const std::function<void(PaperBlock&)>& fill = {})
{
    auto made = std::make_shared<PaperBlock>(kind);
    if (fill) fill(*made);
    return made;
}

// A sheet of a heading, a repetition with two children, and a paragraph.
struct CardsFixture : PaperFixture
{
    KelvasterPaperPtr sheet;
    // These are the very blocks the sheet holds, not copies, so a test reads through them what the
    // editor wrote, and card() can find a block's card by comparing pointers.
    PaperBlockPtr heading, repeat, first, second, paragraph;

    CardsFixture()
    {
        heading = paperBlock(PaperBlockKind::heading, [](PaperBlock& b) { b.text = {{false, u"Invoice"_qs}}; });
        first = paperBlock(PaperBlockKind::paragraph, [](PaperBlock& b) { b.text = {{true, u"Name"_qs}}; });
        second = paperBlock(PaperBlockKind::spacer);
        // The two children have to be made before this call: the lambda copies the pointers into
        // the list at once, so a child made later would leave a null entry.
        repeat = paperBlock(PaperBlockKind::repeatRows, [&](PaperBlock& b) {
            b.table = u"Orders"_qs;
            b.children = {first, second};
        });
        paragraph = paperBlock(PaperBlockKind::paragraph);
        // The sheet's own table is Customers while the repetition reads Orders. Keeping the two
        // apart lets a test tell from which of them a new block takes its table or its columns.
        sheet = std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Customers"_qs, PaperLook::modern,
                                                 QList<PaperBlockPtr>{heading, repeat, paragraph});
        project->papers.append(sheet);
        // The sheet was put into the project behind the store's back, so the store is told of it
        // here. The history is cleared only afterwards, which lets the tests count undo steps from
        // zero.
        kv::test::markChanged(*store);
        StoreCore::of(*store).resetHistory();
    }

    // Searches the cards of nested blocks as well as those of the sheet's top level. The result is
    // null while the editor has no card for the block, so tests that add blocks later wait until
    // it is there.
    PaperBlockCard* card(const PaperBlockPtr& block) const
    {
        for (PaperBlockCard* made : editor->allCards())
            if (made->block() == block) return made;
        return nullptr;
    }
    // The heading's words opened for typing by a click on its title, focused with the cursor at
    // their end; none when the heading does not show exactly one field of words.
    RunTextField* openHeadingWords() const
    {
        // The local name hides the member of the same name, which is why the block has to be
        // reached through this.
        PaperBlockCard* heading = card(this->heading);
        if (!heading) return nullptr;
        // A click on the title of a selected card closes it again, so this helper needs the
        // heading to be unselected when it is called.
        PaperFixture::click(heading->titleLabel());
        if (heading->runsFields().size() != 1) return nullptr;
        auto* words = qobject_cast<RunTextField*>(heading->runsFields().first()->runView(0));
        if (!words) return nullptr;
        words->setFocus();
        // False moves the cursor without marking the words, so that typed keys are added at the
        // end: "Invoice" and the key s give "Invoices" instead of just "s".
        words->end(false);
        return words;
    }
};

} // namespace

TEST(PaperCards, AClickSelectsACardAndOpensItsEditor)
{
    CardsFixture f;
    // cards() counts the top level only: the heading, the repetition and the paragraph. The two
    // children of the repetition are found through allCards(), which has five.
    ASSERT_EQ(f.editor->cards().size(), 3);
    PaperBlockCard* heading = f.card(f.heading);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->titleLabel()->text(), u"Heading"_qs);
    EXPECT_EQ(heading->summaryLabel()->text(), u"Invoice"_qs);
    EXPECT_FALSE(heading->editor()->isVisible());
    EXPECT_FALSE(heading->upButton()->isVisible());

    // The picture has to be taken before the click, as the card is the same widget afterwards and
    // its old outline could no longer be read.
    const QImage before = heading->grab().toImage();
    PaperFixture::click(heading->titleLabel());
    EXPECT_EQ(f.editor->selectedBlock(), f.heading->id);
    EXPECT_TRUE(heading->editor()->isVisible());
    EXPECT_TRUE(heading->deleteButton()->isVisible());
    // The outline turns to the accent colour.
    const QImage after = heading->grab().toImage();
    // The middle of the top edge lies on the outline. Its place is worked out from the picture's
    // own width, because on a scaled screen a grabbed picture has more pixels than the widget has
    // units.
    EXPECT_EQ(after.pixelColor(after.width() / 2, 0), Theme::accent());
    EXPECT_NE(before.pixelColor(before.width() / 2, 0), Theme::accent());

    // Typing in the heading's runs field writes the block, one undo step per keystroke.
    ASSERT_EQ(heading->runsFields().size(), 1);
    auto* words = qobject_cast<RunTextField*>(heading->runsFields().first()->runView(0));
    ASSERT_NE(words, nullptr);
    words->setFocus();
    words->end(false);
    // The space and the 7 are sent with no call of later() between them, so they end up as a
    // single entry on the undo stack that the fixture left empty.
    QTest::keyClicks(words, u" 7"_qs);
    EXPECT_EQ(f.heading->text, (QList<PaperRun>{{false, u"Invoice 7"_qs}}));
    EXPECT_EQ(heading->summaryLabel()->text(), u"Invoice 7"_qs);
    EXPECT_EQ(f.store->undoStack().size(), 1) << "typing in a row folds into one undo step";
    EXPECT_TRUE(words->hasFocus()) << "the refresh keeps the field";

    // The child of the repetition can be selected on its own; the heading closes.
    PaperFixture::click(f.card(f.first)->titleLabel());
    EXPECT_EQ(f.editor->selectedBlock(), f.first->id);
    EXPECT_FALSE(heading->editor()->isVisible());
    // The title works as a switch: the same click that selected the child now finds it selected
    // and leaves the editor with no selected block at all.
    PaperFixture::click(f.card(f.first)->titleLabel());
    EXPECT_EQ(f.editor->selectedBlock(), std::nullopt) << "a second click deselects";
}

// Counts the paints a widget gets.
struct PaintCount : QObject
{
    int paints = 0;
    // Returning false lets the event go on to the widget, so it is painted as usual and merely
    // counted. The watched object is ignored, which allows one counter to serve several widgets.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A key typed into one card shows in that card and paints no other: every card is refreshed after
// the key, but one whose outline and words stay as they were is left as it is on the screen.
TEST(PaperCards, AKeyTypedIntoOneCardPaintsNoOtherCard)
{
    CardsFixture f;
    PaperBlockCard* heading = f.card(f.heading);
    RunTextField* words = f.openHeadingWords();
    ASSERT_NE(words, nullptr);

    // Each counter lives behind its own pointer because the widgets keep its address as their
    // event filter. The vector moves its entries when it grows, and the counters must not move
    // with them.
    std::vector<std::pair<PaperBlockCard*, std::unique_ptr<PaintCount>>> others;
    for (PaperBlockCard* card : f.editor->allCards()) {
        if (card == heading) continue;
        others.emplace_back(card, std::make_unique<PaintCount>());
        // A child widget gets paint events of its own which a filter on its parent does not see,
        // so the summary label is watched along with the card around it.
        card->installEventFilter(others.back().second.get());
        card->summaryLabel()->installEventFilter(others.back().second.get());
    }
    ASSERT_EQ(others.size(), 4u);
    // Adds up the counters and sets each back to zero in the same pass. A call therefore tells
    // only what was painted since the call before, and the last quiet turn leaves zeros for the
    // key typed below.
    const auto paints = [&] {
        int all = 0;
        for (const auto& [card, count] : others)
            all += std::exchange(count->paints, 0);
        return all;
    };
    // What the click changed is laid out and painted, however many turns of the event loop that takes
    // (a layout done in one turn paints in the next): until three turns in a row paint nothing.
    for (int turn = 0, quiet = 0; turn < 30 && quiet < 3; ++turn) {
        QCoreApplication::processEvents();
        // A single paint starts the count of quiet turns over. With paints of 2, 0, 1, 0, 0, 0 the
        // count goes 0, 1, 0, 1, 2, 3 and the loop ends after the sixth turn; the limit of 30
        // turns keeps it from running on for good.
        quiet = paints() == 0 ? quiet + 1 : 0;
    }
    // The heading gets its counter only now, after the screen has settled, so that paints left
    // over from the click cannot pass for the paint the key causes.
    PaintCount typed;
    heading->summaryLabel()->installEventFilter(&typed);
    QTest::keyClicks(words, u"7"_qs);
    // The key itself is handled inside keyClicks, but the repaint it asks for is carried out by
    // the event loop. Without this turn the typed card would show no paint, and unwanted paints of
    // other cards would go unnoticed.
    QCoreApplication::processEvents();

    EXPECT_EQ(f.heading->text, (QList<PaperRun>{{false, u"Invoice7"_qs}}));
    EXPECT_EQ(heading->summaryLabel()->text(), u"Invoice7"_qs);
    EXPECT_GT(typed.paints, 0) << "the typed card shows the key";
    for (const auto& [card, count] : others)
        EXPECT_EQ(count->paints, 0) << card->titleLabel()->text().toStdString();
}

// The text is changed while the cards already exist, so this covers a card that has to take in
// long words later and then open its editor around them.
TEST(PaperCards, ALongParagraphStaysInsideTheCardColumn)
{
    CardsFixture f;
    // The sentence has 64 characters with its closing space, so six of them make one run of 384
    // characters, far more than fits on a line of the card.
    f.paragraph->text = {{false, QString(u"We thank you for your order and deliver the goods listed below. "_qs).repeated(6)}};
    kv::test::markChanged(*f.store);
    PaperBlockCard* card = f.card(f.paragraph);
    ASSERT_NE(card, nullptr);
    PaperFixture::click(card->titleLabel());
    ASSERT_TRUE(card->editor()->isVisible());
    ASSERT_TRUE(card->deleteButton()->isVisible());
    // The card, its delete button and the paragraph's field lie inside the editor's width, so
    // nothing is pushed out of sight.
    const int right = f.editor->width();
    // The point at x = width is the card's right edge. Mapped into the editor it gives left offset
    // plus width, which may equal the editor's width when the card reaches exactly to the border,
    // hence less or equal.
    EXPECT_LE(card->mapTo(f.editor.get(), QPoint(card->width(), 0)).x(), right);
    EXPECT_LE(card->deleteButton()->mapTo(f.editor.get(), QPoint(card->deleteButton()->width(), 0)).x(), right);
    ASSERT_FALSE(card->runsFields().isEmpty());
    QWidget* words = card->runsFields().first()->runView(0);
    ASSERT_NE(words, nullptr);
    EXPECT_LE(words->mapTo(f.editor.get(), QPoint(words->width(), 0)).x(), right);
}

TEST(PaperCards, MovingStaysAmongSiblingsAndDeletingTakesTheChildren)
{
    CardsFixture f;
    PaperFixture::click(f.card(f.heading)->titleLabel());
    // The heading is the first block of the sheet, so there is no place above it. The order must
    // stay, and the undo stack must stay empty, or an undo would later seem to do nothing.
    QTest::mouseClick(f.card(f.heading)->upButton(), Qt::LeftButton);
    EXPECT_EQ(f.sheet->blocks.first(), f.heading);
    EXPECT_TRUE(f.store->undoStack().isEmpty()) << "a move that cannot happen marks nothing";

    // The spacer is the second child, so moving up swaps it with the first inside the repetition.
    // The sheet's own list is compared as well, to show that the move did not touch the level
    // above.
    PaperFixture::click(f.card(f.second)->titleLabel());
    QTest::mouseClick(f.card(f.second)->upButton(), Qt::LeftButton);
    EXPECT_EQ(f.repeat->children, (QList<PaperBlockPtr>{f.second, f.first}));
    EXPECT_EQ(f.sheet->blocks, (QList<PaperBlockPtr>{f.heading, f.repeat, f.paragraph}));
    EXPECT_EQ(f.store->undoStack().size(), 1);

    // Called between two edits that are to count as two undo steps, so the deletion is not folded
    // into the move before it.
    f.later();
    PaperFixture::click(f.card(f.repeat)->titleLabel());
    QTest::mouseClick(f.card(f.repeat)->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(f.sheet->blocks, (QList<PaperBlockPtr>{f.heading, f.paragraph}));
    // The blocks leave the sheet at once but their cards may go later, hence the wait. Five cards
    // less the repetition and its two children leave two.
    EXPECT_TRUE(test::eventuallyEq([&] { return f.editor->allCards().size(); }, 2)) << "the deleted cards go";
    EXPECT_EQ(f.store->undoStack().size(), 2);
}

// The texts are asked for directly, without an editor or a store, so the blocks need not belong to
// a sheet.
TEST(PaperCards, SummariesSayWhatEachBlockHolds)
{
    struct Case
    {
        PaperBlockPtr block;
        QString summary;
    };
    // Parts are joined with a middle dot. Missing parts differ by kind: a repetition without a
    // table shows a dash, a sum without a label or a column leaves their places empty, and an
    // address or a page break has no summary. A height loses its fraction, so 12.5 reads "12 pt".
    const Case cases[] = {
        {paperBlock(PaperBlockKind::valueLine, [](PaperBlock& b) {
             b.label = u"Total"_qs;
             b.value = {{true, u"Amount"_qs}};
         }), u"Total · [Amount]"_qs},
        {paperBlock(PaperBlockKind::repeatRows), u"— · every row"_qs},
        {paperBlock(PaperBlockKind::repeatRows, [](PaperBlock& b) {
             b.table = u"Orders"_qs;
             // Naming a key column replaces the words "every row", which stand there when the
             // repetition has none.
             b.keyColumn = u"Customer"_qs;
         }), u"Orders · Customer"_qs},
        {paperBlock(PaperBlockKind::sum, [](PaperBlock& b) {
             b.label = u"Net"_qs;
             // The tally chooses the words in front of the column: count gives "How many of",
             // while a sum left at its default gives "Total of".
             b.tally = PaperTally::count;
             b.column = u"Amount"_qs;
         }), u"Net · How many of Amount"_qs},
        {paperBlock(PaperBlockKind::sum), u" · Total of "_qs},
        {paperBlock(PaperBlockKind::spacer, [](PaperBlock& b) { b.height = 12.5; }), u"12 pt"_qs},
        {paperBlock(PaperBlockKind::spacer, [](PaperBlock& b) { b.hasRule = true; }), u"with a line"_qs},
        {paperBlock(PaperBlockKind::image, [](PaperBlock& b) { b.source = PaperImageSource::qr; }), u"qr"_qs},
        {paperBlock(PaperBlockKind::image, [](PaperBlock& b) {
             b.source = PaperImageSource::qr;
             b.imageName = u"Link"_qs;
         }), u"qr · Link"_qs},
        {paperBlock(PaperBlockKind::address), QString()},
        {paperBlock(PaperBlockKind::pageBreak), QString()},
        {paperBlock(PaperBlockKind::paragraph, [](PaperBlock& b) {
             // A run whose flag is true names a column and is shown in square brackets, one whose
             // flag is false is shown as written. Runs are joined without a separator, so the
             // space before EUR has to be in the second run.
             b.text = {{true, u"Amount"_qs}, {false, u" EUR"_qs}};
         }), u"[Amount] EUR"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaperEditorTexts::summary(*c.block), c.summary) << titleOf(c.block->kind).toStdString();
}

// The menu depends on what is selected, so its titles are read once with nothing selected and once
// more after the repetition was clicked: ten entries, then eleven.
TEST(PaperCards, TheAddMenuOffersATableRowOnlyInsideARepetition)
{
    CardsFixture f;
    QStringList kinds = PaperFixture::titles(f.editor->addBlockMenu());
    EXPECT_EQ(kinds.size(), 10);
    EXPECT_FALSE(kinds.contains(u"Table row"_qs));
    // With nothing selected the new block goes to the end of the sheet, which grows from three
    // blocks to four, and takes the sheet's own table, Customers.
    PaperFixture::action(f.editor->addBlockMenu(), {u"Sum"_qs})->trigger();
    ASSERT_EQ(f.sheet->blocks.size(), 4);
    EXPECT_EQ(f.sheet->blocks.last()->kind, PaperBlockKind::sum);
    EXPECT_EQ(f.sheet->blocks.last()->table, u"Customers"_qs);
    EXPECT_EQ(f.editor->selectedBlock(), f.sheet->blocks.last()->id) << "the new card opens";
    EXPECT_TRUE(f.card(f.sheet->blocks.last())->editor()->isVisible());

    // Adding the Sum selected it, so the selection has to be moved to the repetition before the
    // menu can offer what belongs inside one.
    PaperFixture::click(f.card(f.repeat)->titleLabel());
    kinds = PaperFixture::titles(f.editor->addBlockMenu());
    EXPECT_EQ(kinds.size(), 11);
    // The extra entry stands in the middle of the menu, at index 5, and not at its end, so entries
    // after it shift by one.
    EXPECT_EQ(kinds.at(5), u"Table row"_qs);
    PaperFixture::action(f.editor->addBlockMenu(), {u"Table row"_qs})->trigger();
    ASSERT_EQ(f.repeat->children.size(), 3);
    const PaperBlockPtr row = f.repeat->children.last();
    EXPECT_EQ(row->kind, PaperBlockKind::tableRow);
    // The repetition reads Orders, yet the new row gets Name and City, the columns of Customers.
    // The summary checked below names the same two.
    EXPECT_EQ(row->columns.size(), 2) << "the columns of the sheet's own table";
    EXPECT_EQ(f.card(row)->summaryLabel()->text(), u"Name · City"_qs);
}

TEST(PaperCards, TextEditorsPromptAsTheyShouldAndEveryAddressLineCanGo)
{
    CardsFixture f;
    const auto value = paperBlock(PaperBlockKind::valueLine, [](PaperBlock& b) { b.value = {{false, QString()}}; });
    const auto address = paperBlock(PaperBlockKind::address, [](PaperBlock& b) {
        // One line of plain words, one that is empty and one that holds a column. The empty one
        // must get a field and a remove button like the others, so three of each are expected.
        b.lines = {{{false, u"Ada"_qs}}, {{false, QString()}}, {{true, u"City"_qs}}};
    });
    f.sheet->blocks.append({value, address});
    f.paragraph->text = {{false, QString()}};
    kv::test::markChanged(*f.store);
    StoreCore::of(*f.store).resetHistory();
    // The two blocks were added after the editor was built, and their cards need not be there
    // right after the mark. A click on a missing card would go through a null pointer.
    ASSERT_TRUE(test::eventually([&] { return f.card(address) != nullptr; }));

    // When the first run is not shown as a text field, the lambda gives words no prompt has, so
    // the comparison fails with a readable message instead of the test crashing.
    const auto prompt = [](PaperRunsField* field) {
        auto* words = qobject_cast<RunTextField*>(field->runView(0));
        return words ? words->placeholderText() : u"(no words)"_qs;
    };
    PaperFixture::click(f.card(f.paragraph)->titleLabel());
    ASSERT_EQ(f.card(f.paragraph)->runsFields().size(), 1);
    EXPECT_EQ(prompt(f.card(f.paragraph)->runsFields().first()), u"text"_qs);
    PaperFixture::click(f.card(value)->titleLabel());
    ASSERT_EQ(f.card(value)->runsFields().size(), 1);
    EXPECT_EQ(prompt(f.card(value)->runsFields().first()), u"value"_qs);
    // The label's field is looked up by its type alone. The prompt compared below makes sure that
    // it is the label which was found and not the field of the value.
    auto* label = f.card(value)->editor()->findChild<QLineEdit*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->placeholderText(), u"Label"_qs);

    PaperFixture::click(f.card(address)->titleLabel());
    PaperBlockCard* card = f.card(address);
    const auto lines = card->runsFields();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(prompt(lines[0]), u"line"_qs);
    EXPECT_EQ(prompt(lines[1]), u"line"_qs);
    // The buttons are searched for anew at each call, since removing a line changes which buttons
    // there are and a list kept from before could point to deleted ones.
    const auto removers = [&] { return card->editor()->findChildren<QToolButton*>(u"removeLine"_qs); };
    ASSERT_EQ(removers().size(), 3);
    EXPECT_EQ(removers().first()->property("systemImage").toString(), u"minus.circle"_qs);

    // The middle line goes, then the first; the last one left can go too.
    f.later();
    QTest::mouseClick(removers()[1], Qt::LeftButton);
    EXPECT_EQ(address->lines, (QList<QList<PaperRun>>{{{false, u"Ada"_qs}}, {{true, u"City"_qs}}}));
    // Waiting for the count to fall to two makes the next index refer to the new set of buttons;
    // otherwise index 0 might still pick one of the old set.
    ASSERT_TRUE(test::eventuallyEq([&] { return removers().size(); }, 2));
    f.later();
    QTest::mouseClick(removers()[0], Qt::LeftButton);
    ASSERT_TRUE(test::eventuallyEq([&] { return removers().size(); }, 1));
    f.later();
    QTest::mouseClick(removers()[0], Qt::LeftButton);
    EXPECT_TRUE(address->lines.isEmpty());
    // One step for each of the three removals, kept apart by the calls of later() in front of
    // them.
    EXPECT_EQ(f.store->undoStack().size(), 3);

    ChromeButton* another = nullptr;
    for (auto* button : card->editor()->findChildren<ChromeButton*>())
        if (button->title() == u"Another line"_qs) another = button;
    ASSERT_NE(another, nullptr);
    QTest::mouseClick(another, Qt::LeftButton);
    // The inner braces make one line without any runs. The address therefore has one line again,
    // which is not the same as the empty list it had before the click.
    EXPECT_EQ(address->lines, (QList<QList<PaperRun>>{{}}));
}

TEST(PaperCards, AnEmptyRepetitionSaysSoSelectedOrNotAndAPageBreakShowsItsNote)
{
    CardsFixture f;
    const auto breaks = paperBlock(PaperBlockKind::pageBreak);
    const auto empty = paperBlock(PaperBlockKind::repeatRows);
    f.sheet->blocks.append({breaks, empty});
    kv::test::markChanged(*f.store);
    StoreCore::of(*f.store).resetHistory();
    ASSERT_TRUE(test::eventually([&] { return f.card(empty) != nullptr; }));

    // The visible label of the card with exactly these words; null when there is none.
    const auto shown = [&](const PaperBlockPtr& block, const QString& words) -> QLabel* {
        PaperBlockCard* card = f.card(block);
        // The label is asked whether it would be seen if the card were, so the answer does not
        // depend on the card itself being on the screen. Labels with the right words that are
        // hidden are passed over.
        for (auto* label : card->findChildren<QLabel*>())
            if (label->text() == words && label->isVisibleTo(card)) return label;
        return nullptr;
    };
    const QString nothing = u"Nothing inside yet — add a table row."_qs;
    // Both sentences, the one for an empty repetition and the note of a page break, must have the
    // same size and colour. The theme is asked for the colour with the label given, as the
    // expected value is that for this very widget.
    const auto looksMuted = [&](QLabel* label) {
        EXPECT_EQ(label->font().pointSizeF(), 11);
        EXPECT_EQ(label->palette().color(QPalette::WindowText),
                  Theme::colour(Theme::Colour::inkTertiary, label));
    };

    QLabel* unselected = shown(empty, nothing);
    ASSERT_NE(unselected, nullptr) << "shown while the card is closed";
    looksMuted(unselected);
    EXPECT_EQ(shown(f.repeat, nothing), nullptr) << "a repetition with children shows their cards instead";
    PaperFixture::click(f.card(empty)->titleLabel());
    ASSERT_TRUE(f.card(empty)->editor()->isVisibleTo(f.card(empty)));
    EXPECT_NE(shown(empty, nothing), nullptr) << "and while it is open";

    // The sentence comes back when the last child card is deleted.
    for (const auto& child : {f.first, f.second}) {
        f.later();
        // The buttons of a card show only while it is selected, so each child is clicked open
        // before its delete button can be used.
        PaperFixture::click(f.card(child)->titleLabel());
        QTest::mouseClick(f.card(child)->deleteButton(), Qt::LeftButton);
    }
    // The model is checked at once and the sentence with a wait, since the repetition's card may
    // follow the deletion later.
    EXPECT_TRUE(f.repeat->children.isEmpty());
    EXPECT_TRUE(test::eventually([&] { return shown(f.repeat, nothing) != nullptr; }));

    EXPECT_EQ(shown(breaks, u"Everything after this starts on a new sheet."_qs), nullptr)
        << "only while open";
    PaperFixture::click(f.card(breaks)->titleLabel());
    QLabel* note = shown(breaks, u"Everything after this starts on a new sheet."_qs);
    ASSERT_NE(note, nullptr);
    looksMuted(note);
}

// A property written through the store, with no widget in between, shows in the cards and bands
// in place: the field being typed in keeps its focus and its widget, and a code's text follows
// its content as when typed.
TEST(PaperCards, APropertyWrittenThroughTheStoreShowsInPlace)
{
    CardsFixture f;
    const auto code = paperBlock(PaperBlockKind::image, [](PaperBlock& b) { b.source = PaperImageSource::qr; });
    f.sheet->blocks.append(code);
    test::markChanged(*f.store);
    StoreCore::of(*f.store).resetHistory();
    ASSERT_TRUE(test::eventually([&] { return f.card(code) != nullptr; }));
    PaperBlockCard* heading = f.card(f.heading);
    RunTextField* words = f.openHeadingWords();
    ASSERT_NE(words, nullptr);
    // This one key is the first of the four undo steps counted at the end, and it proves that the
    // field is really being typed in before the store writes to the same block.
    QTest::keyClicks(words, u"s"_qs);
    ASSERT_EQ(f.heading->text, (QList<PaperRun>{{false, u"Invoices"_qs}}));

    f.later();
    // The list gives the sort of run first and its words second, so "text" and "Bill" become one
    // plain run that replaces everything typed so far.
    ASSERT_TRUE(f.store->setPaperBlockProperty(f.sheet, f.heading->id, u"text", QStringList{u"text"_qs, u"Bill"_qs}));
    // The pointer itself is compared: a new field with the same words would look right, yet the
    // user would lose the focus and the place in the text.
    EXPECT_EQ(heading->runsFields().first()->runView(0), words) << "the field is kept";
    EXPECT_EQ(words->text(), u"Bill"_qs);
    EXPECT_TRUE(words->hasFocus());
    EXPECT_EQ(heading->summaryLabel()->text(), u"Bill"_qs);

    f.later();
    // Only the image name is written, but the text of the block has to follow it, which the next
    // line checks. The summary then shows the source and the name.
    ASSERT_TRUE(f.store->setPaperBlockProperty(f.sheet, code->id, u"imageName", u"K-7"_qs));
    EXPECT_EQ(code->text, (QList<PaperRun>{{false, u"K-7"_qs}}));
    EXPECT_EQ(f.card(code)->summaryLabel()->text(), u"qr · K-7"_qs);

    f.later();
    ASSERT_TRUE(f.store->setPaperBandProperty(f.sheet, PaperBandKind::head, u"name", u"Kelva"_qs));
    EXPECT_EQ(f.editor->headBand()->nameField()->text(), u"Kelva"_qs);
    EXPECT_TRUE(words->hasFocus());
    EXPECT_EQ(f.store->undoStack().size(), 4) << "the typing, then one step a write";
}

// A table row prints only as its repetition's one block, as stored papers print. A Sum added while
// the repetition is selected goes into it, and the row's card says why the rows print nothing;
// ⌄ on the Sum, the repetition's last block, moves it out after the repetition, and the rows print.
TEST(PaperCards, ARowBesideAnotherBlockSaysWhyItPrintsNothingAndABlockMovesOut)
{
    // Starts from the plain fixture, because the table row has to be the one and only block of its
    // repetition at first, and the ready-made sheet holds other children.
    PaperFixture f;
    const auto row = paperBlock(PaperBlockKind::tableRow, [](PaperBlock& b) {
        b.columns = {PaperColumn{u"Name"_qs, u"Name"_qs, 0.5, false}};
    });
    const auto repeat = paperBlock(PaperBlockKind::repeatRows, [&](PaperBlock& b) {
        b.table = u"Customers"_qs;
        b.children = {row};
    });
    const auto sheet = std::make_shared<KelvasterPaper>(u"List"_qs, u"Customers"_qs, PaperLook::modern,
                                                        QList<PaperBlockPtr>{repeat});
    f.project->papers.append(sheet);
    kv::test::markChanged(*f.store);
    StoreCore::of(*f.store).resetHistory();
    const auto card = [&](const PaperBlockPtr& block) -> PaperBlockCard* {
        for (PaperBlockCard* made : f.editor->allCards())
            if (made->block() == block) return made;
        return nullptr;
    };
    ASSERT_TRUE(test::eventually([&] { return card(row) != nullptr; }));
    f.editor->resize(1040, 700);
    f.editor->show();
    // Alone in its repetition the row prints, so the reason must be hidden here. Without this
    // check a label that is shown all the time would pass the next one.
    EXPECT_FALSE(card(row)->printsNothingLabel()->isVisibleTo(f.editor.get()));

    PaperFixture::click(card(repeat)->titleLabel());
    PaperFixture::action(f.editor->addBlockMenu(), {u"Sum"_qs})->trigger();
    ASSERT_EQ(repeat->children.size(), 2);
    const PaperBlockPtr sum = repeat->children.last();
    ASSERT_EQ(sum->kind, PaperBlockKind::sum);
    QLabel* silent = card(row)->printsNothingLabel();
    EXPECT_TRUE(test::eventually([&] { return silent->isVisibleTo(f.editor.get()); }));
    EXPECT_EQ(silent->text(), u"Prints nothing: a table row prints only as its repetition's one block, and this "
                              u"repetition holds others too. Move them out with \u2303 and \u2304, past its first or "
                              u"last block."_qs);

    f.later();
    ASSERT_EQ(f.editor->selectedBlock(), sum->id);
    // The Sum is the last of the two children, so moving down takes it across the end of the
    // repetition: the children go from two to one and the sheet from one block to two.
    QTest::mouseClick(card(sum)->downButton(), Qt::LeftButton);
    ASSERT_EQ(repeat->children.size(), 1);
    ASSERT_EQ(sheet->blocks.size(), 2);
    EXPECT_EQ(sheet->blocks.last()->id, sum->id);
    // The row's card is looked up again on each try, so the check holds even if the move gave the
    // row a new card.
    EXPECT_TRUE(test::eventually([&] { return !card(row)->printsNothingLabel()->isVisibleTo(f.editor.get()); }));
    // Adding the Sum and moving it out are one step each, kept apart by later().
    EXPECT_EQ(f.store->undoCount(), 2);
    QTest::mouseClick(f.editor->controls()->tryButton(), Qt::LeftButton);
    ASSERT_EQ(f.editor->pdfDocument()->status(), QPdfDocument::Status::Ready);
    // The text looked for is a name from the sample rows of Customers. Finding it on the first
    // page shows that the rows do print once the row is alone again.
    EXPECT_TRUE(f.editor->pdfDocument()->getAllText(0).text().contains(u"Bea"_qs));
}
