// The controls row, the bands, the printed-by line, trying a sheet and the paper window.

#include "PaperSupport.h"
#include "ai/PaperFactory.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"

#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KelvasterObjectFactory.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/PdfWheelZoom.h"
#include "designer/kit/SegmentedPicker.h"
#include "designer/kit/Theme.h"
#include "designer/papers/PaperBands.h"
#include "designer/papers/PaperControlsRow.h"
#include "designer/papers/PaperEditorTexts.h"
#include "designer/papers/PaperWindow.h"
#include "designer/sessions/ProjectSessions.h"
#include "support/StoreMarks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QPdfView>
#include <QWheelEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Two letters made through the store for the same table. The second is the one the editor shows,
// so the controls in these tests write to letter, while other is there to hold the name that is
// already taken.
struct SheetFixture : PaperFixture
{
    KelvasterPaperPtr letter;
    KelvasterPaperPtr other;

    SheetFixture()
    {
        store->addPaper(PaperFactory::Purpose::letter, project->schema.table(u"Customers"_qs));
        // The new sheet is read back as the first of the project, which holds only while the base
        // fixture brings no sheets of its own.
        other = project->papers.first();
        // The name Letter is taken by now, so this sheet is called "Letter 2". Tests below rely on
        // that name in status messages and in the steps that print the sheet.
        letter = store->addPaper(PaperFactory::Purpose::letter, project->schema.table(u"Customers"_qs));
        StoreCore::of(*store).resetHistory();
    }
};

} // namespace

TEST(PaperControls, EveryControlWritesOneFieldAsOneUndoStep)
{
    SheetFixture f;
    PaperControlsRow* row = f.editor->controls();
    ASSERT_EQ(f.letter->name, u"Letter 2"_qs);

    // A name another sheet has is refused with a sentence; the field shows the name again.
    QLineEdit* name = row->nameField()->edit();
    name->setFocus();
    // The old name is selected so that the typed one replaces it; otherwise the keys would go into
    // the middle or the end of "Letter 2".
    name->selectAll();
    QTest::keyClicks(name, u"Letter"_qs);
    // Return hands in the name. It is refused here, so the sheet keeps its name and the reason
    // goes to the status message.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(f.letter->name, u"Letter 2"_qs);
    EXPECT_EQ(f.store->statusMessage(), u"There is already a sheet called Letter."_qs);
    name->selectAll();
    QTest::keyClicks(name, u"Reminder"_qs);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(f.letter->name, u"Reminder"_qs);
    // Only the accepted name counts. The refused one left no step, or there would be two here.
    EXPECT_EQ(f.store->undoStack().size(), 1);

    EXPECT_EQ(row->tableMenu()->selection(), u"Customers"_qs);
    f.later();
    // Entry 0 stands for no table. It is stored as an empty name, while the menu shows words for
    // it.
    row->tableMenu()->choose(0);
    EXPECT_EQ(f.letter->tableName, QString());
    EXPECT_EQ(row->tableMenu()->shownText(), u"no table"_qs);
    EXPECT_EQ(f.store->undoStack().size(), 2);

    QMenu* looks = row->lookButton()->menu();
    // The looks are picked by position below, so their number is checked first: Historic is the
    // fifth, at index 4.
    ASSERT_EQ(looks->actions().size(), 5);
    EXPECT_EQ(looks->actions().at(4)->text(),
              u"Historic — Wide margins, black only, small caps — deeds, certificates"_qs);
    f.later();
    looks->actions().at(4)->trigger();
    EXPECT_EQ(f.letter->look, PaperLook::historic);
    EXPECT_TRUE(row->lookButton()->text().endsWith(u"Historic"_qs));
    EXPECT_EQ(row->swatches()->toolTip(), u"Historic prints in black only"_qs);

    // A swatch still writes the accent in a black-only look.
    PaperAccentSwatches* swatches = row->swatches();
    f.later();
    // All swatches belong to one widget, so a single colour is chosen by clicking the middle of
    // its rectangle.
    QTest::mouseClick(swatches, Qt::LeftButton, {}, swatches->swatchRect(3).center());
    EXPECT_EQ(f.letter->accent, u"F97316"_qs);

    f.later();
    QTest::mouseClick(row->densityPicker(), Qt::LeftButton, {},
                      row->densityPicker()->segmentRect(2).center());
    EXPECT_EQ(f.letter->density, PaperDensity::airy);
    // Name, table, look, accent and density make five. The calls of later() before the last four
    // keep neighbouring edits from becoming one step.
    EXPECT_EQ(f.store->undoStack().size(), 5);
    EXPECT_EQ(row->tryButton()->toolTip(), u"Make the PDF from the first sample row and open it"_qs);
    EXPECT_EQ(row->serialButton()->toolTip(), u"Over every sample row — the serial letter"_qs);
}

TEST(PaperControls, TheSwatchesStayWholeInANarrowWindow)
{
    SheetFixture f;
    // Takes the larger of the layout's least width and the one set on the widget, which is the
    // narrowest the editor can become. At any greater width a cut-off swatch might go unnoticed.
    f.editor->resize(f.editor->minimumSizeHint().expandedTo(f.editor->minimumSize()).width(), 600);
    QApplication::processEvents();
    PaperAccentSwatches* swatches = f.editor->controls()->swatches();
    ASSERT_TRUE(swatches->isVisible());
    EXPECT_GE(swatches->width(), swatches->sizeHint().width());
    EXPECT_GE(swatches->height(), swatches->sizeHint().height());
    // The last swatch lies inside the row that shows it.
    const QRect last = swatches->swatchRect(PaperAccentSwatches::presets().size() - 1);
    EXPECT_LE(swatches->mapTo(f.editor.get(), last.bottomRight()).x(), f.editor->width());
}

// Starts from a page fitted to the width and compares the scale after zooming with one worked out
// here, so a zoom that starts from some other scale than the one on the screen is caught.
TEST(PaperControls, CtrlAndTheWheelZoomThePdfAndTheWheelAloneScrollsIt)
{
    SheetFixture f;
    f.editor->resize(1040, 700);
    f.editor->show();
    QTest::mouseClick(f.editor->controls()->tryButton(), Qt::LeftButton);
    QPdfView* view = f.editor->pdfView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(f.editor->pdfDocument()->status(), QPdfDocument::Status::Ready);
    QApplication::processEvents();
    // In a scrolling view the wheel goes to the viewport and not to the frame around it, so the
    // events are sent there.
    QWidget* pages = view->viewport();
    // One notch is 120 units of angle, and a positive number turns away from the user. The event
    // is made by hand to carry the modifier, then sent and followed by a turn of the event loop so
    // that layout and scroll bars are up to date.
    const auto wheel = [&](int notches, Qt::KeyboardModifiers modifiers) {
        const QPointF at = QRectF(pages->rect()).center();
        QWheelEvent event(at, pages->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pages, &event);
        QApplication::processEvents();
    };
    // Fitted to the width, the page needs no sideways scrolling.
    ASSERT_EQ(view->zoomMode(), QPdfView::ZoomMode::FitToWidth);
    ASSERT_EQ(view->horizontalScrollBar()->maximum(), 0);
    // The greatest scroll position plus the part in view gives the height of all pages at this
    // scale, which can be compared with the height after zooming.
    const int fittedHeight = view->verticalScrollBar()->maximum() + pages->height();
    // The scale fitting the page's width into the room inside the margins.
    const double pageWidth = f.editor->pdfDocument()->pagePointSize(0).width() * view->screen()->logicalDotsPerInch() / 72;
    // With such a page and 640 pixels between the margins the scale would be 0.8. It is worked out
    // here because the view's own zoom factor does not tell the scale while it fits the page to
    // the width.
    const double fitted =
        (pages->width() - view->documentMargins().left() - view->documentMargins().right()) / pageWidth;

    wheel(1, Qt::NoModifier);
    EXPECT_EQ(view->zoomMode(), QPdfView::ZoomMode::FitToWidth) << "the wheel alone scrolls";

    // Two notches in one event multiply the scale twice, so the result is the fitted scale times
    // the square of the notch.
    wheel(2, Qt::ControlModifier);
    EXPECT_GT(view->horizontalScrollBar()->maximum(), 0) << "zoomed in, the page is wider than the view";
    EXPECT_GT(view->verticalScrollBar()->maximum() + pages->height(), fittedHeight);
    EXPECT_NEAR(view->zoomFactor(), fitted * PdfWheelZoom::notch * PdfWheelZoom::notch, 0.01) << "two notches from the scale it showed";

    // Four notches back from two above the fit end two below it, so the fitted scale is divided by
    // the square of the notch and the page is narrower than the view again.
    wheel(-4, Qt::ControlModifier);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_NEAR(view->zoomFactor(), fitted / (PdfWheelZoom::notch * PdfWheelZoom::notch), 0.01) << "zoomed out below the fit";
}

TEST(PaperControls, TryShowsThePdfInTheWindowAndTheSerialLetterHasOneCopyPerRow)
{
    SheetFixture f;
    // There is no view until a sheet has been tried for the first time, so other code has to
    // reckon with null here.
    EXPECT_EQ(f.editor->pdfView(), nullptr);
    QTest::mouseClick(f.editor->controls()->tryButton(), Qt::LeftButton);
    EXPECT_EQ(f.store->statusMessage(), u"Letter 2 — 1 page(s)."_qs);
    ASSERT_NE(f.editor->pdfView(), nullptr);
    EXPECT_TRUE(f.editor->pdfView()->isVisible());
    EXPECT_EQ(f.editor->pdfDocument()->status(), QPdfDocument::Status::Ready);
    EXPECT_EQ(f.editor->pdfDocument()->pageCount(), 1);

    // The serial letter replaces the trial in the same document: one page before, then two, as the
    // table has two sample rows and each copy takes one page.
    QTest::mouseClick(f.editor->controls()->serialButton(), Qt::LeftButton);
    EXPECT_EQ(f.store->statusMessage(), u"Letter 2 — 2 of them in one document."_qs);
    EXPECT_EQ(f.editor->pdfDocument()->pageCount(), 2);
    // A copy prints the row's name where the letter's address holds its chip.
    EXPECT_TRUE(f.editor->pdfDocument()->getAllText(1).text().contains(u"Bea"_qs));
}

// The number is that of the steps and not of the buttons or handlers: three steps in a single
// handler of one button count as three.
TEST(PaperControls, ThePrintedByLineCountsTheStepsThatNameTheSheet)
{
    SheetFixture f;
    EXPECT_EQ(f.editor->printedByLabel()->text(),
              u"Nothing prints this yet. Add a Make a PDF step to a button and pick it there."_qs);
    auto button = KelvasterObjectFactory::makeNew(ObjectKind::button, u"Print"_qs);
    f.project->screens.first()->scrollForm->append(button);
    auto handler = std::make_shared<EventHandler>(ActionTrigger::tapped);
    for (int i = 0; i < 3; ++i) {
        auto step = ActionRule::make(ActionVerb::makeDocument);
        // A step points to its sheet by name, so this has to be exactly the name the second letter
        // was given.
        step->paperName = u"Letter 2"_qs;
        handler->steps.append(step);
    }
    button->handlers.append(handler);
    // The button and its steps were added to the project directly. The line is written anew only
    // when the store learns of the change.
    kv::test::markChanged(*f.store);
    EXPECT_EQ(f.editor->printedByLabel()->text(), u"Printed by 3 steps."_qs);
    // The button shares this handler, so cutting its list to one step changes the project itself.
    // One step also needs the singular in the sentence.
    handler->steps.resize(1);
    kv::test::markChanged(*f.store);
    EXPECT_EQ(f.editor->printedByLabel()->text(), u"Printed by 1 step."_qs);
}

TEST(PaperControls, TheHeadBandOpensAndWritesTheSheetsHead)
{
    SheetFixture f;
    PaperBand* head = f.editor->headBand();
    EXPECT_FALSE(head->fields()->isVisible());
    PaperFixture::click(head->header());
    EXPECT_TRUE(head->fields()->isVisible());
    EXPECT_FALSE(f.editor->footBand()->fields()->isVisible()) << "each band opens on its own";
    QLineEdit* name = head->nameField()->edit();
    name->setFocus();
    name->selectAll();
    // No Return follows: the head takes over the words while they are typed.
    QTest::keyClicks(name, u"Vidozo"_qs);
    EXPECT_EQ(f.letter->head.name, u"Vidozo"_qs);
    // A new letter has its head switched on, so one click turns it off.
    QTest::mouseClick(head->onToggle(), Qt::LeftButton);
    EXPECT_FALSE(f.letter->head.isOn);
}

// Columns of the sheet's own table are offered by their bare names, those of other tables with the
// table in front, such as Orders.Amount, and the entries of the sheet itself begin with an @ sign.
TEST(PaperControls, ChipGroupsOfferTheSheetsTableFirstAndTheSheetLast)
{
    SheetFixture f;
    const auto groups = PaperEditorTexts::chipGroups(*f.project, *f.letter);
    EXPECT_EQ(groups, (QList<PaperChipGroup>{{u"Customers"_qs, {u"Name"_qs, u"City"_qs}},
                                             {u"Orders"_qs, {u"Orders.Amount"_qs, u"Orders.Date"_qs}},
                                             {u"The sheet"_qs, {u"@Today"_qs, u"@Page"_qs, u"@Pages"_qs}}}));
    // No table has this name, so none counts as the sheet's own. Customers still comes first, but
    // its columns now need the table in front. No mark is needed, since the groups are worked out
    // from the project and the sheet at each call.
    f.letter->tableName = u"Gone"_qs;
    EXPECT_EQ(PaperEditorTexts::chipGroups(*f.project, *f.letter).first().names,
              (QStringList{u"Customers.Name"_qs, u"Customers.City"_qs}));
}

TEST(PaperWindow, ShowsItsProjectThenTheFrontOneThenNone)
{
    PaperFixture f;
    // The sessions are given plain pointers to the stores. Locals go in reverse order, so the
    // window is destroyed first, then the sessions, and the stores they point to last.
    ProjectStore second(KelvasterProject::make(u"Second"_qs, u"com.example.second"_qs, {}), std::nullopt);
    ProjectSessions sessions;
    const QUuid own = QUuid::createUuid();
    const QUuid front = QUuid::createUuid();
    sessions.registerStore(f.store.get(), own);
    sessions.registerStore(&second, front);
    // The front project is deliberately not the one the window is opened for, so the checks below
    // can tell whether the window followed its target or the front.
    sessions.setFrontID(front);

    PaperWindow window(sessions, PaperWindow::Target{own});
    window.show();
    EXPECT_EQ(window.store(), f.store.get());
    EXPECT_EQ(window.windowTitle(), u"Sheets — Shop"_qs);
    ASSERT_NE(window.editor(), nullptr);
    EXPECT_EQ(&window.editor()->store(), f.store.get());
    EXPECT_GE(window.minimumWidth(), 880);

    // With its own project closed the window turns to the front one instead of closing or staying
    // empty.
    sessions.close(own);
    EXPECT_EQ(window.store(), &second);
    EXPECT_EQ(window.windowTitle(), u"Sheets — Second"_qs);
    // Now no project is left, so the store is null and a sentence takes the place of the editor.
    sessions.close(front);
    EXPECT_EQ(window.store(), nullptr);
    EXPECT_TRUE(window.noProject()->isVisible());
    EXPECT_EQ(window.noProject()->text(), u"No project is open."_qs);

    // A target has to survive being written and read back. The key is checked too, because a
    // target saved under another key, as in the last check, is read as none at all.
    const PaperWindow::Target target{own};
    EXPECT_EQ(PaperWindow::Target::decode(target.encode()), target);
    EXPECT_EQ(target.encode().keys(), QStringList{u"sessionID"_qs});
    EXPECT_EQ(PaperWindow::Target::decode(QJsonObject{{u"session"_qs, own.toString()}}), std::nullopt);
}

// At the window's width of 1040 px the row shows every control whole on one line; after "Try" the
// page takes the larger share beside the sheet list and the controls wrap instead of being cut.
TEST(PaperControls, TheRowFitsTheWindowAndTryShowsAReadablePage)
{
    SheetFixture f;
    ASSERT_EQ(f.editor->width(), 1040);
    PaperControlsRow* row = f.editor->controls();
    const QList<QWidget*> controls{row->nameField(),   row->tableMenu(),     row->lookButton(),
                                   row->swatches(),    row->densityPicker(), row->tryButton(),
                                   row->serialButton()};
    // Gathers the faults of all controls as text, so a failure names each control and what is
    // wrong with it. An empty string means that every control lies inside the row, has at least
    // its least width and covers no other.
    const auto whole = [&] {
        QStringList faults;
        QList<QRect> places;
        for (QWidget* control : controls) {
            // Places are mapped into the row, so that they can be compared even if a control sits
            // inside another widget.
            const QRect place(control->mapTo(row, QPoint(0, 0)), control->size());
            if (!row->contentsRect().contains(place))
                faults << QString::fromLatin1(control->metaObject()->className()) +
                              u" lies outside the row"_qs;
            if (control->width() < control->minimumSizeHint().width())
                faults << QString::fromLatin1(control->metaObject()->className()) + u" is squeezed"_qs;
            // Each control is compared with those before it only, which covers every pair once.
            for (const QRect& other : places)
                if (other.intersects(place))
                    faults << QString::fromLatin1(control->metaObject()->className()) +
                                  u" lies over another"_qs;
            places << place;
        }
        return faults.join(u'\n').toStdString();
    };
    QApplication::processEvents();
    EXPECT_EQ(whole(), "");
    EXPECT_EQ(row->nameField()->width(), 150);
    EXPECT_EQ(row->tableMenu()->width(), 140);
    // Controls may differ in height, so equal tops are not asked for: a control is on the first
    // line when its top lies above the bottom of the name field.
    for (QWidget* control : controls)
        EXPECT_LT(control->mapTo(row, QPoint(0, 0)).y(), row->nameField()->geometry().bottom())
            << control->metaObject()->className() << " shares the name's line at the window's width";

    QTest::mouseClick(row->tryButton(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(f.editor->pdfView(), nullptr);
    // At the width of 1040 this asks for at least 416 pixels.
    EXPECT_GE(f.editor->pdfView()->width(), f.editor->width() * 40 / 100);
    EXPECT_LE(f.editor->pdfView()->mapTo(f.editor.get(), QPoint(f.editor->pdfView()->width(), 0)).x(),
              f.editor->width());
    EXPECT_EQ(whole(), "");
    // The row has less room beside the page, so the density control has to stand on a later line
    // than the name.
    EXPECT_GT(row->densityPicker()->y(), row->nameField()->y()) << "the controls wrap beside the page";
}

// Try prints a Sum as its column is shown: a count of items as its number, money only over an
// amount column.
TEST(PaperControls, TryPrintsASumOfAWholeNumberColumnAsItsNumber)
{
    PaperFixture f;
    DatabaseTable bakes;
    bakes.name = u"Bakes"_qs;
    // The types decide how a total is printed: Loaves is a whole number, Takings is an amount, and
    // Bread keeps the default type.
    bakes.columns = {DatabaseColumn{.name = u"Bread"_qs}, DatabaseColumn{.name = u"Loaves"_qs, .type = ColumnType::integer},
                     DatabaseColumn{.name = u"Takings"_qs, .type = ColumnType::amount}};
    // The totals to look for are 200 + 30 = 230 loaves and 600 + 90 = 690 of takings. Neither
    // number is in a row by itself, so finding one means that a sum was printed.
    bakes.sampleRows = {{u"Rye"_qs, u"200"_qs, u"600"_qs}, {u"Spelt"_qs, u"30"_qs, u"90"_qs}};
    f.project->schema.tables << bakes;
    // The report as the factory makes it already prints the total of the takings. The test adds
    // only the Sum of the loaves.
    const auto paper = f.store->addPaper(PaperFactory::Purpose::report, bakes);
    ASSERT_TRUE(paper);
    auto loaves = std::make_shared<PaperBlock>(PaperBlockKind::sum);
    loaves->label = u"Loaves baked"_qs;
    loaves->table = u"Bakes"_qs;
    loaves->column = u"Loaves"_qs;
    // The change is not marked in the store, and Try prints the block all the same, as it works
    // from the sheet as it stands.
    paper->blocks.append(loaves);
    f.editor->resize(1040, 700);
    f.editor->show();
    QTest::mouseClick(f.editor->controls()->tryButton(), Qt::LeftButton);
    ASSERT_EQ(f.editor->pdfDocument()->status(), QPdfDocument::Status::Ready);
    const QString printed = f.editor->pdfDocument()->getAllText(0).text();
    EXPECT_TRUE(printed.contains(u"Loaves baked"_qs)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"230"_qs)) << printed.toStdString();
    // The check before would also find "230" inside "230.00", so the form with decimals has to be
    // ruled out on its own.
    EXPECT_FALSE(printed.contains(u"230.00"_qs)) << printed.toStdString();
    // The takings are money.
    EXPECT_TRUE(printed.contains(u"€690.00"_qs) || printed.contains(u"$690.00"_qs)) << printed.toStdString();
}

// The trial shown is of the sheet it was made of: choosing another sheet puts it away, and the
// other sheet's blocks take the room again; Try on that sheet shows its own pages.
TEST(PaperControls, AnotherSheetChosenPutsTheTrialOfTheFirstAway)
{
    PaperFixture f;
    const auto letter = f.store->addPaper(PaperFactory::Purpose::letter, f.project->schema.table(u"Customers"_qs));
    const auto report = f.store->addPaper(PaperFactory::Purpose::report, f.project->schema.table(u"Customers"_qs));
    ASSERT_TRUE(letter && report);
    f.editor->resize(1040, 700);
    f.editor->show();
    QTest::mouseClick(f.editor->controls()->tryButton(), Qt::LeftButton);
    ASSERT_NE(f.editor->pdfView(), nullptr);
    ASSERT_TRUE(f.editor->pdfView()->isVisible());
    // The text is kept as a copy, because the next trial loads other pages into the document and
    // this one could not be read any more.
    const QString reportText = f.editor->pdfDocument()->getAllText(0).text();
    PaperSheetList* list = f.editor->sheetList();
    // The list shows the sheets in the order they were added, so row 0 is the letter. Adding the
    // report had selected that one.
    QTest::mouseClick(list, Qt::LeftButton, {}, list->rowRect(0).center());
    ASSERT_EQ(f.paper(), letter);
    // The view is only hidden and stays in place, so it can still be asked here and shown again by
    // the next Try.
    EXPECT_FALSE(f.editor->pdfView()->isVisible());
    QTest::mouseClick(f.editor->controls()->tryButton(), Qt::LeftButton);
    EXPECT_TRUE(f.editor->pdfView()->isVisible());
    // Different text shows that the PDF was made anew from the letter, and that the old pages were
    // not simply brought back.
    EXPECT_NE(f.editor->pdfDocument()->getAllText(0).text(), reportText);
}
