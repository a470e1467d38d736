// The picture's source menu, name row and width slider, and the spacer's height slider and line.

#include "PaperSupport.h"
#include "ai/PaperFactory.h"
#include "core/authoring/PaperProperties.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/papers/PaperControlsRow.h"
#include "designer/papers/PaperEditorTexts.h"
#include "preview/papers/PaperPainter.h"
#include "support/StoreMarks.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// A sheet over Customers holding one new block of the given kind, its card selected.
struct PictureFixture : PaperFixture
{
    KelvasterPaperPtr sheet;
    PaperBlockPtr block;

    explicit PictureFixture(PaperBlockKind kind)
    {
        block = std::make_shared<PaperBlock>(kind);
        sheet = std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Customers"_qs, PaperLook::modern,
                                                 QList<PaperBlockPtr>{block});
        // The sheet is appended to the project directly, past the store's own edits, so the change
        // is marked by hand for the editor to build a card. The history is then cleared, which
        // lets each test count its undo steps from zero.
        project->papers.append(sheet);
        kv::test::markChanged(*store);
        StoreCore::of(*store).resetHistory();
        PaperFixture::click(card()->titleLabel());
    }

    // Matches by block pointer and looks again on each call, so it gives null for a block the
    // editor no longer shows, such as the one held from before an undo.
    PaperBlockCard* card() const
    {
        for (PaperBlockCard* made : editor->allCards())
            if (made->block() == block) return made;
        return nullptr;
    }
    // After an undo the sheet and its block are the restored ones.
    void followUndo()
    {
        store->undo();
        // Both pointers have to be read again, sheet first: card() compares addresses and would
        // otherwise search for the block from before the undo. The fixture's sheet holds a single
        // block, so first() is the right one.
        sheet = paper();
        block = sheet->blocks.first();
    }
    void pickSource(const QString& raw) const
    {
        // Without the clock step the pick could fold into the edit just before it and add no undo
        // step of its own. The action is then triggered without opening the menu. A missing entry
        // fails the test but returns from this helper alone, so the caller runs on.
        later();
        QAction* entry = PaperFixture::action(card()->sourceMenu()->menu(), {raw});
        ASSERT_NE(entry, nullptr) << raw.toStdString();
        entry->trigger();
    }
    QString namePrompt() const { return card()->pictureNameField()->edit()->placeholderText(); }
};

// Drags the slider's handle to the far end on the side given, as a person does with the mouse.
void dragSliderTo(QSlider* slider, bool toRight)
{
    // QSlider::initStyleOption is protected, so the option is filled by hand with the range,
    // position and orientation the style needs to place the handle.
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    const QRect handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    // The end lies 40 pixels outside the slider, so the value is held at its minimum or maximum
    // whatever the handle's size. For a slider 150 wide that is x = 190 or x = -40.
    const QPoint end(toRight ? slider->width() + 40 : -40, handle.center().y());
    // The press has to land on the handle, since a press on the groove would page or jump and not
    // start a drag. The stop halfway gives the drag more than one move, which makes the later
    // check for a single undo step worth something.
    QTest::mousePress(slider, Qt::LeftButton, {}, handle.center());
    QTest::mouseMove(slider, (handle.center() + end) / 2);
    QTest::mouseMove(slider, end);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, end);
}

} // namespace

TEST(PaperPicture, TheSourceMenuRenamesTheNameRowAndKeepsTheName)
{
    PictureFixture f(PaperBlockKind::image);
    // This pointer is used through all the picks below, so a change of source has to keep the same
    // card and name field. After the undo the card is looked up again, because the block is then
    // another object.
    PaperBlockCard* card = f.card();
    ASSERT_NE(card->sourceMenu(), nullptr);
    EXPECT_EQ(PaperFixture::titles(card->sourceMenu()->menu()),
              (QStringList{u"file"_qs, u"symbol"_qs, u"cell"_qs, u"qr"_qs, u"barcode"_qs}));
    EXPECT_EQ(card->sourceMenu()->shownText(), u"file"_qs);
    EXPECT_EQ(card->pictureNameCaption()->text(), u"File"_qs);
    EXPECT_EQ(f.namePrompt(), u"File"_qs);
    EXPECT_EQ(card->widthReadout()->text(), u"25 %"_qs);

    QLineEdit* name = card->pictureNameField()->edit();
    name->setFocus();
    QTest::keyClicks(name, u"Link"_qs);
    EXPECT_EQ(f.block->imageName, u"Link"_qs);
    // The clock stands still unless later() is called, so the four letters fall into the same
    // moment and fold together.
    EXPECT_EQ(f.store->undoStack().size(), 1) << "typing folds into one step";

    struct Case
    {
        QString raw;
        PaperImageSource source;
        QString word;
    };
    // A new picture starts as a file, so file comes last and each pick is a real change of source.
    // The order also fixes the outcome of the undo at the end, which goes from file back to
    // symbol.
    const QList<Case> cases{{u"qr"_qs, PaperImageSource::qr, u"Content"_qs},
                            {u"barcode"_qs, PaperImageSource::barcode, u"Content"_qs},
                            {u"cell"_qs, PaperImageSource::cell, u"Column"_qs},
                            {u"symbol"_qs, PaperImageSource::symbol, u"Symbol"_qs},
                            {u"file"_qs, PaperImageSource::file, u"File"_qs}};
    // Starts at one for the typed name; the five picks then bring the stack to 2, 3, 4, 5 and 6.
    qsizetype steps = 1;
    for (const Case& c : cases) {
        f.pickSource(c.raw);
        EXPECT_EQ(f.block->source, c.source) << c.raw.toStdString();
        EXPECT_EQ(card->sourceMenu()->shownText(), c.raw);
        EXPECT_EQ(card->pictureNameCaption()->text(), c.word) << c.raw.toStdString();
        EXPECT_EQ(f.namePrompt(), c.word);
        EXPECT_EQ(name->text(), u"Link"_qs) << "switching the source keeps the name";
        EXPECT_EQ(f.block->imageName, u"Link"_qs);
        EXPECT_EQ(card->summaryLabel()->text(), c.raw + u" · Link"_qs);
        EXPECT_EQ(f.store->undoStack().size(), ++steps);
    }
    f.followUndo();
    EXPECT_EQ(f.block->source, PaperImageSource::symbol);
    EXPECT_EQ(f.card()->sourceMenu()->shownText(), u"symbol"_qs);
}

TEST(PaperPicture, TheWidthSliderReachesBothEndsAndReadsWholePerCent)
{
    PictureFixture f(PaperBlockKind::image);
    QSlider* width = f.card()->widthSlider();
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->width(), 150);

    dragSliderTo(width, false);
    // Compared exactly, so the slider's lower end has to store the same double as the literal
    // 0.05, with no residue from adding up steps.
    EXPECT_EQ(f.block->imageWidth, 0.05);
    EXPECT_EQ(f.card()->widthReadout()->text(), u"5 %"_qs);
    EXPECT_EQ(f.store->undoStack().size(), 1) << "a whole drag is one step";

    // Separates the two drags in time; within the folding time the second would join the first and
    // the count below would stay at one.
    f.later();
    dragSliderTo(width, true);
    EXPECT_EQ(f.block->imageWidth, 1.0);
    EXPECT_EQ(f.card()->widthReadout()->text(), u"100 %"_qs);
    EXPECT_EQ(f.store->undoStack().size(), 2);

    // The painted picture is as wide as the slider says: a whole line, then a twentieth of it.
    const PaperSource source;
    // The picture has no name, so layout yields a Missing piece, and its rectangle tells the width
    // the picture would take as a share of the text width. -1 stands for no such piece, a share no
    // width can have. The sheet is read on each call, so after followUndo() the restored one is
    // measured.
    const auto missingWidth = [&] {
        const PaperPainter::Style style = PaperPainter::style(*f.sheet);
        const PaperPainter::Run run = PaperPainter::layoutRun(*f.sheet, style, {}, source);
        for (const auto& piece : run.first().pieces)
            if (const auto* missing = std::get_if<PaperPainter::Piece::Missing>(&piece.value))
                return missing->rect.width() / style.textWidth();
        return -1.0;
    };
    EXPECT_DOUBLE_EQ(missingWidth(), 1.0);
    f.followUndo();
    EXPECT_EQ(f.block->imageWidth, 0.05);
    EXPECT_EQ(f.card()->widthReadout()->text(), u"5 %"_qs);
    EXPECT_DOUBLE_EQ(missingWidth(), 0.05);

    // A stored width off the slider's steps reads as stored.
    f.block->imageWidth = 0.333;
    // The field was written on the block itself, so the card learns of it through this mark. 0.333
    // is 33.3 per cent and reads as 33.
    kv::test::markChanged(*f.store);
    EXPECT_EQ(f.card()->widthReadout()->text(), u"33 %"_qs);
}

TEST(PaperPicture, ReadOutsDropTheFraction)
{
    // The fraction is cut, not rounded: 0.999 reads 99 %. A bare cut is not enough, though, as
    // 0.29 * 100 is 28.999999999999996 in doubles and still has to read 29 %. Shares above one are
    // shown as they are, so 2.5 gives 250 %.
    const QList<std::pair<double, QString>> widths{
        {0.25, u"25 %"_qs}, {0.333, u"33 %"_qs}, {0.05, u"5 %"_qs}, {1.0, u"100 %"_qs}, {0.29, u"29 %"_qs},
        {0.999, u"99 %"_qs}, {2.5, u"250 %"_qs}};
    for (const auto& [share, text] : widths)
        EXPECT_EQ(PaperEditorTexts::widthReadout(share), text) << share;
    // Heights are already in points and are cut the same way, so 59.99 reads 59 pt and not 60.
    const QList<std::pair<double, QString>> heights{
        {10, u"10 pt"_qs}, {12.7, u"12 pt"_qs}, {0, u"0 pt"_qs}, {59.99, u"59 pt"_qs}, {80, u"80 pt"_qs}};
    for (const auto& [points, text] : heights)
        EXPECT_EQ(PaperEditorTexts::heightReadout(points), text) << points;
}

TEST(PaperPicture, TheSpacerDragsItsHeightAndDrawsALineAcross)
{
    PictureFixture f(PaperBlockKind::spacer);
    PaperBlockCard* card = f.card();
    ASSERT_NE(card->heightSlider(), nullptr);
    // The card's accessors give null for a field its kind does not have, so callers must check
    // before use.
    EXPECT_EQ(card->sourceMenu(), nullptr);
    EXPECT_EQ(card->heightReadout()->text(), u"10 pt"_qs);
    // Stops the test here if the count is wrong, as first() on an empty list is not allowed.
    ASSERT_EQ(card->toggles().size(), 1);
    InspectorToggle* rule = card->toggles().first();
    EXPECT_EQ(rule->caption(), u"A line across"_qs);
    EXPECT_FALSE(rule->isOn());
    EXPECT_EQ(card->summaryLabel()->text(), u"10 pt"_qs);

    dragSliderTo(card->heightSlider(), true);
    EXPECT_EQ(f.block->height, 60.0);
    EXPECT_EQ(card->heightReadout()->text(), u"60 pt"_qs);
    // Keeps the drag to the left apart from the one to the right. With the click on the toggle,
    // also set apart, that makes the three steps counted at the end.
    f.later();
    dragSliderTo(card->heightSlider(), false);
    EXPECT_EQ(f.block->height, 0.0);
    EXPECT_EQ(card->heightReadout()->text(), u"0 pt"_qs);
    EXPECT_EQ(card->summaryLabel()->text(), u"0 pt"_qs);
    EXPECT_EQ(f.sheet->blocks.size(), 1) << "a spacer of no height stays in the sheet";

    f.later();
    QTest::mouseClick(rule, Qt::LeftButton);
    EXPECT_TRUE(f.block->hasRule);
    // With the line switched on, the summary names the line in place of the height, which is 0 pt
    // here.
    EXPECT_EQ(card->summaryLabel()->text(), u"with a line"_qs);
    EXPECT_EQ(f.store->undoStack().size(), 3);

    f.block->height = 12.7;
    kv::test::markChanged(*f.store);
    EXPECT_EQ(card->heightReadout()->text(), u"12 pt"_qs);
}

TEST(PaperPicture, APictureWhoseFileIsGoneIsPrintedAsAFrameWithItsName)
{
    PictureFixture f(PaperBlockKind::image);
    QLineEdit* name = f.card()->pictureNameField()->edit();
    name->setFocus();
    QTest::keyClicks(name, u"Stamp.png"_qs);
    QTest::mouseClick(f.editor->controls()->tryButton(), Qt::LeftButton);
    // The page's text can be read from a loaded document alone, so the test ends here if the
    // preview is not ready.
    ASSERT_EQ(f.editor->pdfDocument()->status(), QPdfDocument::Status::Ready);
    EXPECT_TRUE(f.editor->pdfDocument()->getAllText(0).text().contains(u"Stamp.png"_qs));

    // A column's picture whose column is gone (the field refuses such a name; a project file, or a
    // column removed since, may still hold one) prints the frame too, under the column's name.
    f.pickSource(u"cell"_qs);
    // Photo is not among the fixture's Customers columns, Name and City. It differs from the name
    // printed before, so finding it also proves that the second click printed anew.
    f.block->imageName = u"Photo"_qs;
    kv::test::markChanged(*f.store);
    QTest::mouseClick(f.editor->controls()->tryButton(), Qt::LeftButton);
    EXPECT_TRUE(f.editor->pdfDocument()->getAllText(0).text().contains(u"Photo"_qs));
}

TEST(PaperPicture, ACodesContentIsWhatTheCodeCarries)
{
    PictureFixture f(PaperBlockKind::image);
    // Lays the sheet out and gives the variant index of each picture or missing frame in the first
    // run, leaving other pieces out. An empty list would mean that neither was laid out.
    const auto pieceKinds = [&] {
        const PaperPainter::Style style = PaperPainter::style(*f.sheet);
        QList<qsizetype> kinds;
        const PaperPainter::Run run = PaperPainter::layoutRun(*f.sheet, style, {}, PaperSource{});
        for (const auto& piece : run.first().pieces)
            if (std::holds_alternative<PaperPainter::Piece::Picture>(piece.value) ||
                std::holds_alternative<PaperPainter::Piece::Missing>(piece.value))
                kinds.append(qsizetype(piece.value.index()));
        return kinds;
    };
    // These are positions in the variant of a piece's value, so they have to follow if an
    // alternative is added or moved before them.
    constexpr qsizetype picture = 3;
    constexpr qsizetype missing = 4;
    QLineEdit* name = f.card()->pictureNameField()->edit();
    name->setFocus();
    QTest::keyClicks(name, u"Logo.png"_qs);
    EXPECT_TRUE(f.block->text.isEmpty()) << "a file's name is no content";
    EXPECT_EQ(pieceKinds(), QList<qsizetype>{missing});

    f.pickSource(u"qr"_qs);
    f.later();
    // The switch to qr kept Logo.png in the field, so it is selected first; otherwise the typing
    // would be added to it.
    name->selectAll();
    QTest::keyClicks(name, u"PAY-17"_qs);
    EXPECT_EQ(f.block->imageName, u"PAY-17"_qs);
    // For a code the typed words go into both the name and the block's text, there as one run of
    // plain words. For a file the name alone was set.
    EXPECT_EQ(f.block->text, (QList<PaperRun>{PaperRun{false, u"PAY-17"_qs}}));
    EXPECT_EQ(pieceKinds(), QList<qsizetype>{picture}) << "the code is drawn from what was typed";
    f.pickSource(u"barcode"_qs);
    EXPECT_EQ(pieceKinds(), QList<qsizetype>{picture});

    f.later();
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    // Clearing the field leaves no runs at all, not one empty run, and with nothing to encode the
    // frame takes the code's place.
    EXPECT_TRUE(f.block->text.isEmpty());
    EXPECT_EQ(pieceKinds(), QList<qsizetype>{missing});
}

TEST(PaperPicture, EveryPropertyABlocksKindOffersHasAFieldInItsCard)
{
    // Walks all kinds of the enum, so a newly added kind is covered without a change here. Each
    // gets a fixture of its own, and offered() is asked about that fresh block, so the fields
    // required are those a new block of the kind offers.
    for (const PaperBlockKind kind : allCases<PaperBlockKind>()) {
        PictureFixture f(kind);
        ASSERT_NE(f.card(), nullptr) << rawText(kind).toStdString();
        for (const PaperBlockProperty& row : PaperBlockProperties::rows())
            if (PaperBlockProperties::offered(*f.block, row.key)) {
                EXPECT_TRUE(f.card()->bindsProperty(row.key))
                    << rawText(kind).toStdString() << " " << row.key.toStdString();
            }
    }
}
