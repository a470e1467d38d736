/*
 * Draws single controls and the whole phone canvas into off-screen images, then checks the outcome
 * through pixels, clickable places, painted texts and measured heights. A test fills a fixture's
 * project, draws it through a control renderer, a stage or a view, and compares the result with a
 * second drawing or with worked-out numbers. Tests that edit a stage's project after it was drawn
 * must mark the store changed or refresh the stage before they read its places again. The helpers
 * at the top serve single controls, while the scroll fixture further down builds a stage around
 * one control with ready tables.
 */
#include "designer/canvas/CanvasSupport.h"

#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KCalendar.h"
#include "core/models/objects/KCanvas.h"
#include "core/models/objects/KChart.h"
#include "core/models/objects/KGantt.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KNavigationBar.h"
#include "core/models/objects/KPhotoGrid.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSlider.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/canvas/ControlRenderer.h"
#include "designer/canvas/ListBoxRenderer.h"
#include "designer/canvas/PhoneCanvasView.h"
#include "designer/canvas/PhoneGeometry.h"
#include "designer/canvas/PhoneStage.h"
#include "support/StoreMarks.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Paints one control alone, without a stage. The image is 8 pixels larger than the control in both
// directions and the control starts at (4, 4), so strokes that reach slightly past its box still
// land in the picture. A pixel at (40, 40) therefore lies 36 points inside the control.
QImage controlPicture(const KelvasterObjectPtr& object, ProjectStore& store, const KScreenPtr& screen)
{
    const CanvasContext context{&store, screen, store.revision()};
    const double width = 361;
    // The height is asked for with the same width and context that the painting uses; a different
    // width could wrap text differently and leave the box too short or too tall.
    const double height = ControlRenderer::idealHeight(*object, width, context);
    // The height is rounded up and held to at least 1 before the margin is added, so a control
    // that reports zero still gives a valid image of 9 rows.
    QImage image(QSize(int(width) + 8, std::max(1, qCeil(height)) + 8), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PhonePainter phonePainter(painter, context);
    ControlRenderer::paint(phonePainter, object, QRectF(4, 4, width, height));
    return image;
}

// Looks at alpha alone, so white paint counts as ink too. This works only on a picture that was
// filled with transparent before it was drawn, as controlPicture does.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

// Lives at namespace level because a Qt message handler is a plain function pointer and can't
// capture a local list. Whoever installs the handler has to clear the list first.
QStringList warnings;
void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    // The offscreen platform says this of every window whose size hints change; it is about the
    // test platform, not the drawing.
    if (message.startsWith(u"This plugin does not support"_qs)) return;
    // Keeps warnings and anything more severe; debug and info messages are dropped.
    if (type != QtDebugMsg && type != QtInfoMsg) warnings.append(message);
}

TEST(CanvasRender, EveryKindDrawsItsOwnPictureInDesign)
{
    CanvasFixture f;
    f.addEveryKind();
    // The loop below covers just what the fixture adds, so the count is pinned: a kind that goes
    // missing, or a new one, fails here instead of passing unnoticed.
    ASSERT_EQ(f.screen->scrollForm->fields.size(), 24);
    for (const auto& object : f.screen->scrollForm->fields) {
        // Names the control's kind in a failure message, since all kinds run through the same two
        // expectations.
        SCOPED_TRACE(object->kindName().toStdString());
        const CanvasContext context{f.store.get(), f.screen, 0};
        EXPECT_GT(ControlRenderer::idealHeight(*object, 361, context), 0);
        EXPECT_TRUE(hasInk(controlPicture(object, *f.store, f.screen)));
    }
}

TEST(CanvasRender, AScreenOfEveryKindRendersWithoutWarningsAndDiffersFromAnEmptyOne)
{
    CanvasFixture empty;
    CanvasFixture f;
    f.addEveryKind();
    PhoneCanvasView emptyView(*empty.store);
    PhoneCanvasView view(*f.store);
    // Both views get the same size, so that their grabs can be compared pixel by pixel; with
    // unequal sizes the images would differ whatever was drawn.
    for (auto* v : {&emptyView, &view}) {
        v->resize(520, 1000);
        v->show();
    }
    settle();
    warnings.clear();
    // The handler is in place just around the three grabs, so messages from building and showing
    // the views don't count. It is put back before the first assertion, because a failing ASSERT
    // leaves the test at once and would otherwise leave the handler installed for later tests.
    const auto previous = qInstallMessageHandler(collect);
    const QImage full = view.stage()->grab().toImage();
    const QImage bare = emptyView.stage()->grab().toImage();
    f.store->setMode(DesignerMode::preview);
    const QImage played = view.stage()->grab().toImage();
    qInstallMessageHandler(previous);
    // Comparing with an empty list, not just checking a count, prints the collected messages when
    // the test fails.
    EXPECT_EQ(warnings, QStringList{});
    ASSERT_EQ(full.size(), bare.size());
    EXPECT_NE(full, bare);
    EXPECT_NE(played, full);
}

TEST(CanvasRender, ASelectedControlIsOutlinedInAccentBlueOnlyWhileDesigning)
{
    CanvasFixture f;
    auto label = f.add(ObjectKind::label);
    auto button = f.add(ObjectKind::button);
    PhoneCanvasView view(*f.store);
    view.resize(600, 1000);
    view.show();
    settle();
    f.store->select(button);
    // The stage is refreshed after the fields were added and the selection was made, so the
    // rectangles read next belong to the current layout.
    view.stage()->refresh();
    const QRectF buttonRect = *view.stage()->fieldRect(button->id);
    const QRectF labelRect = *view.stage()->fieldRect(label->id);
    // Three phone points in widget units: the place above a control's top edge where the selection
    // outline is looked for. It is scaled because the stage draws the phone at its own zoom.
    const double outside = 3 * view.stage()->scale();
    // Each channel may be off by up to 23, which lets through blending at the outline's edge: red
    // 38 to 84, green 116 to 162, blue 232 to 255.
    const auto isAccent = [](QRgb pixel) {
        return qAbs(qRed(pixel) - 0x3D) < 24 && qAbs(qGreen(pixel) - 0x8B) < 24 &&
               qAbs(qBlue(pixel) - 0xFF) < 24;
    };
    // Samples the middle of the top edge, away from the corners. The widget position is used
    // directly as a pixel position, which holds for a grab with a device pixel ratio of 1.
    const auto edgePixel = [&](const QImage& image, const QRectF& rect) {
        return image.pixel(QPointF(rect.center().x(), rect.top() - outside).toPoint());
    };
    QImage image = view.stage()->grab().toImage();
    EXPECT_TRUE(isAccent(edgePixel(image, buttonRect)));
    // The unselected label is the counter-check: were the blue part of the form's own background,
    // it would show up here as well.
    EXPECT_FALSE(isAccent(edgePixel(image, labelRect)));

    // The selection isn't cleared by the test, so the missing outline has to come from the mode
    // change.
    f.store->setMode(DesignerMode::preview);
    image = view.stage()->grab().toImage();
    EXPECT_FALSE(isAccent(edgePixel(image, buttonRect)));
}

TEST(CanvasRender, TheNavigationTitleNeverLiesUnderItsBarButtons)
{
    CanvasFixture f;
    auto& bar = *f.screen->navigationBar;
    // Three captions of different lengths take up a good part of the bar's right side, so a long
    // title has to give way to them.
    for (const QString& caption : {u"+"_qs, u"Edit"_qs, u"Share"_qs})
        bar.rightButtons.append(std::make_shared<KBarButton>(u"Bar"_qs + caption, caption));
    PhoneCanvasView view(*f.store);
    view.resize(600, 1000);
    view.show();
    settle();
    // The stage drawn in a mode with the title given, with the places of the right buttons in it.
    const auto drawn = [&](DesignerMode mode, const QString& title, QList<QRect>* boxes) {
        // Goes back to design before the title is changed and enters the wanted mode afterwards,
        // so a preview pass starts from a project that already holds the new title.
        f.store->setMode(DesignerMode::design);
        bar.title = title;
        f.store->setMode(mode);
        settle();
        view.stage()->refresh();
        const QRectF frame = view.stage()->frameRect();
        const double scale = view.stage()->scale();
        for (const CanvasHit& hit : view.stage()->hits())
            if (boxes && hit.object && bar.rightButtons.contains(hit.object)) {
                // Places are kept in phone points relative to the phone's frame, while the grab is
                // in widget units. With a scale of 0.5 and a frame that starts at x = 50, a place
                // at x = 300 lands at 50 + 150 = 200.
                const QRectF onStage(frame.topLeft() + hit.rect.topLeft() * scale, hit.rect.size() * scale);
                // The box is drawn in by 2 on each side, which leaves out blended edge pixels
                // shared with whatever lies next to the button.
                boxes->append(onStage.toAlignedRect().adjusted(2, 2, -2, -2));
            }
        return view.stage()->grab().toImage();
    };
    for (const DesignerMode mode : {DesignerMode::design, DesignerMode::preview}) {
        SCOPED_TRACE(int(mode));
        QList<QRect> boxes;
        const QImage titled = drawn(mode, u"Appointments of the week"_qs, &boxes);
        // No list is passed this time: the boxes of the titled drawing are used to cut both
        // images, so that the same areas are compared.
        const QImage bare = drawn(mode, QString(), nullptr);
        // Without this, a stage that reports no button places would let the loop below pass
        // without comparing anything. More than three are allowed, since one button may report
        // several places.
        ASSERT_GE(boxes.size(), 3);
        const double ratio = titled.devicePixelRatio();
        // The boxes are in widget units, and the grabbed image has that many units times the
        // device pixel ratio in pixels, so both position and size are multiplied before cutting.
        for (const QRect& box : boxes) {
            const QRect pixels((QPointF(box.topLeft()) * ratio).toPoint(),
                               QSize(qRound(box.width() * ratio), qRound(box.height() * ratio)));
            // Equal pixels with and without the title show that the title neither runs under a
            // button nor moves one.
            EXPECT_EQ(titled.copy(pixels), bare.copy(pixels)) << box.x() << "," << box.y();
        }
        EXPECT_NE(titled, bare); // the title is drawn
    }
    f.store->setMode(DesignerMode::design);
}

// The clickable places as text, to compare two passes of the drawing.
QStringList describedHits(const PhoneStage& stage)
{
    QStringList described;
    for (const CanvasHit& hit : stage.hits()) {
        // Rectangles are widened to whole units, which keeps the text short and the comparison
        // exact. A place without an object is written with an empty name.
        const QRect r = hit.rect.toAlignedRect();
        described.append(u"%1 %2,%3 %4x%5 %6 %7 %8"_qs.arg(int(hit.action))
                             .arg(r.x())
                             .arg(r.y())
                             .arg(r.width())
                             .arg(r.height())
                             .arg(hit.object ? hit.object->name : QString())
                             .arg(hit.index)
                             .arg(hit.text));
    }
    return described;
}

// Keeps one picture alive across all cases and paints just the pending part over it, as a window
// would on a partial repaint. If the part were too small, stale pixels would remain and the
// picture would differ from a full drawing; if it were too large, the row checks would fail.
TEST(CanvasRender, ARevisionRedrawsOnlyTheRowsItChangedOrMovedAndGivesTheSamePicture)
{
    CanvasFixture f;
    auto label = std::static_pointer_cast<KLabel>(f.add(ObjectKind::label));
    auto button = f.add(ObjectKind::button);
    auto toggle = f.add(ObjectKind::switchControl);
    auto slider = std::static_pointer_cast<KSlider>(f.add(ObjectKind::slider));
    // The order matches the order in which the fields were added to the form; the row numbers in
    // the cases are indexes into this list.
    const QList<KelvasterObjectPtr> rows = {label, button, toggle, slider};
    PhoneStage stage(*f.store);
    stage.resize(520, 1000);
    // The first full drawing is the base the partial ones are laid over, and it gives the stage
    // something to measure a change against.
    QImage picture = wholePicture(stage);

    struct Case
    {
        const char* what;
        std::function<void()> change;
        qsizetype firstRow, lastRow; // the rows drawn again
    };
    // The cases run in order and build on one another: the label is one line high until the fourth
    // case makes it three, and the fifth relies on that to have something to shrink. Reordering
    // them changes which rows are expected to move.
    const QList<Case> cases = {
        {"a label's text of the same height", [&] { label->text = u"Total due"_qs; }, 0, 0},
        {"a button that gains a flow turns its badge solid",
         [&] { CanvasFixture::wire(*button, ActionTrigger::tapped); }, 1, 1},
        {"a slider's value", [&] { slider->value = slider->maximum; }, 3, 3},
        {"a label grown to three lines moves every row below it",
         [&] { label->text = u"One\nTwo\nThree"_qs; }, 0, 3},
        {"a label back to one line moves them up again", [&] { label->text = u"One"_qs; }, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rectangles are taken before the change, since the rows' old places have to be
        // cleared as well when they move.
        const QList<QRectF> before = [&] {
            QList<QRectF> rects;
            for (const auto& row : rows)
                rects.append(*stage.fieldRect(row->id));
            return rects;
        }();
        c.change();
        // The edits write straight into the model, so the store has to be told about them; the
        // pending part is read afterwards.
        kv::test::markChanged(*f.store);
        ASSERT_TRUE(stage.pendingPart().has_value());
        const QRect part = *stage.pendingPart();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const bool redrawn = i >= c.firstRow && i <= c.lastRow;
            // Two checks are needed for a sharp border: a redrawn row must lie wholly inside the
            // part, and an untouched row must not even be grazed by it. For the button, row 1 is
            // contained while rows 0, 2 and 3 don't intersect.
            EXPECT_EQ(part.contains(before[i].toAlignedRect()), redrawn) << "row " << i;
            EXPECT_EQ(part.intersects(before[i].toAlignedRect()), redrawn) << "row " << i;
        }
        {
            // The painter lives in a block of its own, so it has finished with the picture before
            // the picture is compared.
            QPainter painter(&picture);
            stage.render(painter, part);
        }
        // Drawing the part settles the change; if it stayed pending, the next case would start
        // with a part left over from this one.
        EXPECT_FALSE(stage.pendingPart().has_value());
        // Read before the whole phone is drawn again, because that pass may replace the places and
        // the comparison would then be between two full drawings.
        const QStringList partHits = describedHits(stage);
        const QImage whole = wholePicture(stage);
        EXPECT_TRUE(picture == whole);
        EXPECT_EQ(partHits, describedHits(stage));
        picture = whole;
    }
}

// These changes reach beyond the rows of single controls, so no part may be offered. An empty
// pending part here means that everything must be drawn, whereas after a finished partial drawing
// it means that nothing is waiting.
TEST(CanvasRender, ARevisionAroundTheFormRedrawsTheWholePhone)
{
    CanvasFixture f;
    f.addEveryKind();
    PhoneStage stage(*f.store);
    stage.resize(520, 1000);
    wholePicture(stage);
    const QList<std::pair<const char*, std::function<void()>>> changes = {
        {"the navigation bar's title", [&] { f.screen->navigationBar->title = u"Basket"_qs; }},
        {"a table's sample rows", [&] { f.project->schema.tables.first().sampleRows.append({u"x"_qs}); }},
        {"the form's spacing", [&] { f.screen->scrollForm->spacing = 20; }},
        {"the order of the fields",
         [&] { f.screen->scrollForm->move(f.screen->scrollForm->fields[2]->id, 0); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // A full drawing before each change makes sure that the missing part is due to this change
        // and not to the one before.
        wholePicture(stage);
        change();
        kv::test::markChanged(*f.store);
        EXPECT_FALSE(stage.pendingPart().has_value());
        // A part drawn on its own is then no shortcut: the whole phone is drawn.
        QImage picture(stage.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            // Asks for a corner of 10 by 10 only; the comparison below holds if the stage ignores
            // that limit and paints the whole phone into the transparent picture.
            stage.render(painter, QRect(0, 0, 10, 10));
        }
        EXPECT_TRUE(picture == wholePicture(stage));
    }
}

// A control made by `make` in a form of its own on an iPhone 13, with three small tables, drawn.
struct ScrollCase
{
    // Must stay ahead of the stage: members are built in the order they are declared and torn down
    // in reverse, and the stage is built on this fixture's store.
    CanvasFixture f;
    PhoneStage stage{*f.store};
    KelvasterObjectPtr control;

    explicit ScrollCase(const std::function<KelvasterObjectPtr(CanvasFixture&)>& make)
    {
        f.store->setDeviceSize(DeviceSize::iPhone13);
        const auto table = [](const QString& name, qsizetype rows, const QString& date = {}) {
            DatabaseTable made;
            made.name = name;
            for (const QString& column : {u"Picture"_qs, u"Title"_qs, u"Date"_qs}) {
                DatabaseColumn c;
                c.name = column;
                made.columns.append(c);
            }
            for (qsizetype i = 0; i < rows; ++i)
                made.sampleRows.append({u"star"_qs, u"Item %1"_qs.arg(i), date});
            return made;
        };
        f.project->schema.tables = {table(u"Five"_qs, 5), table(u"Four"_qs, 4),
                                    table(u"Visits"_qs, 6, u"2026-03-02"_qs)};
        // Runs after the tables are in the project, so the control can be bound to one of them by
        // name. The stage already exists by then, hence the resize and refresh that follow.
        control = make(f);
        stage.resize(520, 1000);
        stage.refresh();
    }
    // How far the control's content can be scrolled, in phone points. Zero means that everything
    // fits; no value means that the stage reports no scrolling place for this control at all,
    // which the tests treat as a failure.
    std::optional<double> extent() const
    {
        for (const CanvasHit& hit : stage.hits())
            if (hit.action == CanvasHit::Action::listScroll && hit.object == control) return hit.extent;
        return std::nullopt;
    }
};

// Adds a list box of fixed height with one column and rows of its own. Pass 0 rows when the list
// is to be bound to a table afterwards.
std::shared_ptr<KListBox> listOf(CanvasFixture& f, qsizetype rows)
{
    auto made = std::static_pointer_cast<KListBox>(f.add(ObjectKind::listBox));
    made->columnHeadings = {u"Name"_qs};
    made->height = 200;
    for (qsizetype i = 0; i < rows; ++i)
        made->rows.append({u"Row %1"_qs.arg(i)});
    return made;
}

TEST(CanvasRender, ListsGridsAndCalendarListsScrollInsideOnlyWhenTheirContentOutgrowsThem)
{
    const auto grid = [](const QString& bound, const QString& captions) {
        // Captures by copy, because the returned function is called long after the strings passed
        // to grid are gone.
        return [=](CanvasFixture& f) {
            auto made = std::static_pointer_cast<KPhotoGrid>(f.add(ObjectKind::photoGrid));
            made->boundTable = bound;
            made->imageColumn = u"Picture"_qs;
            made->captionColumn = captions;
            made->columns = 2;
            made->height = 400;
            return KelvasterObjectPtr(made);
        };
    };
    const auto calendar = [](bool fills) {
        return [=](CanvasFixture& f) {
            auto made = std::static_pointer_cast<KCalendar>(f.add(ObjectKind::calendar));
            made->boundTable = u"Visits"_qs;
            made->height = 420;
            made->fillsHeight = fills;
            return KelvasterObjectPtr(made);
        };
    };
    // Pairs just across the border: five tiles in two columns need three rows and outgrow the
    // height, four need two rows and fit, and captions make those same four too tall. The calendar
    // is tried with the same entries, once growing and once held to its height.
    const struct
    {
        const char* what;
        std::function<KelvasterObjectPtr(CanvasFixture&)> make;
        bool scrolls;
    } cases[] = {
        {"a list of 250 rows", [](CanvasFixture& f) { return KelvasterObjectPtr(listOf(f, 250)); }, true},
        {"a list of two rows", [](CanvasFixture& f) { return KelvasterObjectPtr(listOf(f, 2)); }, false},
        {"five tiles in two columns, 400 high", grid(u"Five"_qs, {}), true},
        {"four tiles in two columns, 400 high", grid(u"Four"_qs, {}), false},
        {"four captioned tiles, 400 high", grid(u"Four"_qs, u"Title"_qs), true},
        {"a calendar that grows with its six entries", calendar(false), false},
        {"a calendar that fills the height", calendar(true), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollCase shown(c.make);
        ASSERT_TRUE(shown.extent().has_value());
        // Checks just whether there is anything to scroll; the exact distance is worked out once,
        // after the loop, for the list of 250 rows: 11000 - 132 = 10868.
        EXPECT_EQ(*shown.extent() > 0, c.scrolls);
    }
    // 250 rows of 44 points under a scrolling part of 132.
    EXPECT_EQ(ScrollCase(cases[0].make).extent(), 250 * 44 - 132);
}

// An entry's start and end, too wide together for the 54-point time column, stand one under the
// other, each whole: the end time is never cut off.
TEST(CanvasRender, ACalendarEntryShowsItsEndTimeWhole)
{
    ScrollCase shown([](CanvasFixture& f) {
        DatabaseTable visits;
        visits.name = u"Appointments"_qs;
        for (const QString& column : {u"Date"_qs, u"Time"_qs, u"Until"_qs, u"Subject"_qs}) {
            DatabaseColumn c;
            c.name = column;
            visits.columns.append(c);
        }
        visits.sampleRows = {{u"2026-03-02"_qs, u"09:30"_qs, u"10:30"_qs, u"Dentist"_qs},
                             {u"2026-03-02"_qs, u"11:00"_qs, QString(), u"Lunch"_qs}};
        f.project->schema.tables.append(visits);
        auto made = std::static_pointer_cast<KCalendar>(f.add(ObjectKind::calendar));
        made->boundTable = u"Appointments"_qs;
        // Names the column that holds the end time; without it the calendar would have no end to
        // show next to the start.
        made->endTimeColumn = u"Until"_qs;
        made->height = 420;
        return KelvasterObjectPtr(made);
    });
    (void)wholePicture(shown.stage, true);
    QStringList times;
    // Picks out the time texts by their colon. The limit of 13 characters still lets in a start
    // and end joined as "09:30 – 10:30", so a joined text that got shortened would be caught too.
    for (const PaintedText& text : shown.stage.paintedTexts())
        if (text.text.contains(u':') && text.text.size() <= 13) {
            times << text.shown;
            // The first is what the drawing put on the phone, the second the full wording; they
            // differ when a text was shortened to fit.
            EXPECT_EQ(text.shown, text.text) << text.text.toStdString();
        }
    // The list looks for whole strings, so these pass only if start and end were painted as
    // separate texts.
    EXPECT_TRUE(times.contains(u"09:30"_qs)) << times.join(u", "_qs).toStdString();
    EXPECT_TRUE(times.contains(u"10:30"_qs)) << times.join(u", "_qs).toStdString();
    EXPECT_TRUE(times.contains(u"11:00"_qs)) << times.join(u", "_qs).toStdString();
}

TEST(CanvasRender, AWheelTurnOverALongListScrollsItsRowsNotTheForm)
{
    std::shared_ptr<KListBox> list;
    // The list is assigned while the fixture is being constructed, because the maker runs in its
    // constructor; the pointer therefore has to be declared first.
    ScrollCase shown([&](CanvasFixture& f) { return KelvasterObjectPtr(list = listOf(f, 250)); });
    PhoneStage& stage = shown.stage;
    // Refreshes before reading, so the places match the current scroll position. The fallback is
    // written as qint64 because the lambda's return type is deduced and both returns must agree.
    const auto firstRowShown = [&] {
        stage.refresh();
        for (const CanvasHit& hit : stage.hits())
            if (hit.action == CanvasHit::Action::listRow && hit.object == list) return hit.index;
        return qint64(-1);
    };
    const QRectF before = *stage.fieldRect(list->id);
    EXPECT_EQ(firstRowShown(), 0);
    const QPointF at = before.center();
    // A turn of -360 is three notches of a common mouse wheel, at 120 each. The test expects 120
    // points of scrolling from it, a third of the turn.
    QWheelEvent turn(at, stage.mapToGlobal(at), {}, QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    // Delivered at once rather than queued, so the scroll position can be read on the next line.
    QCoreApplication::sendEvent(&stage, &turn);
    EXPECT_EQ(stage.viewState().scrollOf(list->id), 120);
    // With rows of 44 points, row 1 ends at 88 and row 2 at 132, so row 2 is still partly in view
    // at 120.
    EXPECT_EQ(firstRowShown(), 2); // 120 points down: rows 0 and 1 are gone
    // The field's unchanged place shows that the form didn't take the turn as well.
    EXPECT_EQ(*stage.fieldRect(list->id), before);
}

TEST(CanvasRender, ALongListScrollsToEveryRowItHoldsAndItsCountLineCountsThem)
{
    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "while playing" : "while designing");
        std::shared_ptr<KListBox> list;
        ScrollCase shown([&](CanvasFixture& f) {
            DatabaseTable customers;
            customers.name = u"Customers"_qs;
            customers.columns.append(DatabaseColumn{.name = u"Name"_qs});
            for (int i = 0; i < 1000; ++i)
                customers.sampleRows.append({u"Customer %1"_qs.arg(i)});
            // The table holds 1000 rows but is said to have 60000 at its source; the two numbers
            // differ so that the count line and the scrolling length can be told apart.
            customers.source.knownRowCount = 60000;
            f.project->schema.tables.append(customers);
            // The list gets no rows of its own, so what it shows comes from the bound table.
            list = listOf(f, 0);
            list->boundTable = customers.name;
            return KelvasterObjectPtr(list);
        });
        if (playing) {
            bool started = false;
            auto switching = shown.f.store->switchMode(DesignerMode::preview).then([&] { started = true; });
            // The switch finishes later, through the event loop, so the test waits for its
            // continuation before it looks at the stage. If it never finishes, the test stops
            // here.
            ASSERT_TRUE(runUntil([&] { return started; }));
            settle();
        }
        PhoneStage& stage = shown.stage;
        stage.refresh();
        const CanvasContext context{shown.f.store.get(), shown.f.screen, shown.f.store->revision()};
        EXPECT_EQ(ListBoxRenderer::countLine(*list, context), u"1,000 of 60,000"_qs);
        // 1,000 rows of 44 points under a scrolling part of 132.
        EXPECT_EQ(shown.extent(), 1000 * 44 - 132);
        const QPointF at = stage.fieldRect(list->id)->center();
        // Far more than needed: at a third of the turn this would be about 66667 points, while the
        // list can move 43868. The scroll has to stop at the end for the last row to be in view.
        QWheelEvent turn(at, stage.mapToGlobal(at), {}, QPoint(0, -200000), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&stage, &turn);
        stage.refresh();
        // Takes the highest index among the visible rows; the -1 stays if no row is reported,
        // which then fails clearly against 999.
        qint64 lastRowShown = -1;
        for (const CanvasHit& hit : stage.hits())
            if (hit.action == CanvasHit::Action::listRow && hit.object == list)
                lastRowShown = std::max(lastRowShown, hit.index);
        EXPECT_EQ(lastRowShown, 999);
    }
}

TEST(CanvasRender, ARowThePlaySavedBesideAListLeavesItWithoutACountLine)
{
    std::shared_ptr<KListBox> list;
    ScrollCase shown([&](CanvasFixture& f) {
        list = listOf(f, 0);
        list->boundTable = u"Five"_qs;
        return KelvasterObjectPtr(list);
    });
    bool started = false;
    auto switching = shown.f.store->switchMode(DesignerMode::preview).then([&] { started = true; });
    ASSERT_TRUE(runUntil([&] { return started; }));
    settle();
    // What a Save step does to the play's table: one more row, which no list shows yet.
    auto rows = shown.f.runtime->database().value(u"Five"_qs);
    // The added record fills just one column; the row count is what matters here.
    rows.append(Record{{u"Title"_qs, u"Saved"_qs}});
    shown.f.runtime->setTableRows(u"Five"_qs, rows);
    const CanvasContext context{shown.f.store.get(), shown.f.screen, shown.f.store->revision()};
    // The table now has six rows, yet the list still shows the five it had when the play began.
    // The difference must not be mistaken for a source with more rows than are held.
    EXPECT_EQ(shown.f.runtime->rows(*list).size(), 5);
    EXPECT_EQ(ListBoxRenderer::countLine(*list, context), QString());
}

TEST(CanvasRender, EachListRowDrawsItsTextsInsideItsOwnLine)
{
    std::shared_ptr<KListBox> list;
    ScrollCase shown([&](CanvasFixture& f) { return KelvasterObjectPtr(list = listOf(f, 2)); });
    const QImage picture = wholePicture(shown.stage, true);
    // The rows' places are used directly as pixel areas of this picture, without the frame and
    // scale conversion that a grab of the stage needs.
    QList<QRectF> lines;
    for (const CanvasHit& hit : shown.stage.hits())
        if (hit.action == CanvasHit::Action::listRow && hit.object == list) lines.append(hit.rect);
    // Stops the test here if a row is missing, since both entries are indexed below.
    ASSERT_EQ(lines.size(), 2);
    // Dark pixels of a row's text inside the band, its edges left out.
    const auto darkPixels = [&](const QRectF& band) {
        int count = 0;
        // Leaves out 2 pixels along the border, so separators and neighbouring strokes don't count
        // as text, and clips to the picture, so no pixel outside it is read.
        const QRect inside = band.toAlignedRect().adjusted(2, 2, -2, -2).intersected(picture.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if (qAlpha(picture.pixel(x, y)) > 200 && qGray(picture.pixel(x, y)) < 110) ++count;
        return count;
    };
    EXPECT_GT(darkPixels(lines[0]), 0) << "the first row shows no text";
    EXPECT_GT(darkPixels(lines[1]), 0) << "the second row shows no text";
    // Below the last row the list is empty.
    EXPECT_EQ(darkPixels(lines[1].translated(0, lines[1].height())), 0);
}

// A chart of 300 orders with bars by customer draws what the exported app's chart draws: one bar
// per customer, its orders' amounts added, each under its customer's name written whole.
TEST(CanvasRender, AChartDrawsOneBarPerLabelWithItsValuesAddedAndReadableLabels)
{
    CanvasFixture f;
    const QStringList customers = {u"Acme Tools"_qs, u"Brandt"_qs, u"Carlsen"_qs, u"Dorn GmbH"_qs, u"Eberle"_qs};
    DatabaseTable orders;
    orders.name = u"Orders"_qs;
    DatabaseColumn number, customer, amount;
    number.name = u"Number"_qs;
    customer.name = u"Customer"_qs;
    amount.name = u"Amount"_qs;
    orders.columns = {number, customer, amount};
    // Each of customer k's sixty orders is worth k + 1: the sums stand 1 : 2 : 3 : 4 : 5.
    for (int i = 0; i < 300; ++i)
        orders.sampleRows.append({QString::number(1000 + i), customers[i % 5], QString::number(i % 5 + 1)});
    f.project->schema.tables = {orders};
    auto chart = std::static_pointer_cast<KChart>(f.add(ObjectKind::chart));
    chart->boundTable = u"Orders"_qs;
    chart->labelColumn = u"Customer"_qs;
    chart->valueColumn = u"Amount"_qs;
    // A pure red lets the bars be found by colour alone, apart from the white ground and the
    // texts.
    chart->tint = u"FF0000"_qs;
    chart->height = 200;

    const auto paint = [&](QList<PaintedText>& texts) {
        const CanvasContext context{f.store.get(), f.screen, f.store->revision()};
        const QRectF box(4, 4, 361, ControlRenderer::idealHeight(*chart, 361, context));
        QImage picture((box.size() + QSizeF(8, 8)).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        PhonePainter phonePainter(painter, context);
        // Has to be set before painting, as the texts are collected while they are drawn.
        phonePainter.setTextSink(&texts);
        ControlRenderer::paint(phonePainter, chart, box);
        return picture;
    };
    // Every label written whole, each clear of the next.
    const auto labelsOf = [](const QList<PaintedText>& texts) {
        QStringList labels;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            labels.append(texts[i].text);
            EXPECT_EQ(texts[i].shown, texts[i].text) << "a label written whole";
            // Neighbours are compared by the room they take up, so even touching labels fail.
            if (i > 0) {
                EXPECT_LT(texts[i - 1].room.right(), texts[i].room.left()) << texts[i].text.toStdString();
            }
        }
        return labels;
    };
    QList<PaintedText> texts;
    const QImage picture = paint(texts);
    // Compares the complete list of painted texts, so it also fails if the chart writes anything
    // besides these five names.
    EXPECT_EQ(labelsOf(texts), customers);
    // The bars: runs of red columns, each as tall as its customer's sum.
    QList<int> heights;
    bool inBar = false;
    // Walks the picture from left to right. A red column after one without red opens a new bar,
    // and the bar's height is the largest red count among its columns. Counts of 0, 12, 12, 0, 24
    // would give two bars, 12 and 24 high.
    for (int x = 0; x < picture.width(); ++x) {
        int red = 0;
        for (int y = 0; y < picture.height(); ++y) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
        }
        if (red > 0 && !inBar) heights.append(0);
        if (red > 0) heights.last() = std::max(heights.last(), red);
        inBar = red > 0;
    }
    ASSERT_EQ(heights.size(), 5);
    // Heights are measured against the fifth bar, the tallest, so the chart's scale doesn't
    // matter: 0.2, 0.4, 0.6, 0.8 and 1 are expected, give or take 0.02.
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(double(heights[k]) / heights[4], (k + 1) / 5.0, 0.02) << k;

    // By order number, 300 labels: every so many of them stands, whole, in the order of the bars.
    chart->labelColumn = u"Number"_qs;
    QList<PaintedText> numbers;
    paint(numbers);
    const QStringList shown = labelsOf(numbers);
    EXPECT_GE(shown.size(), 5);
    EXPECT_LT(shown.size(), 60);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), u"1000"_qs);
    // The step is read from the first two labels rather than fixed, as it depends on the room
    // there is. If the second label were 1008, the step would be 8 and the third would have to be
    // 1016.
    const qsizetype every = shown.size() > 1 ? shown[1].toInt() - 1000 : 1;
    for (qsizetype i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], QString::number(1000 + i * every));
}

TEST(CanvasRender, NumbersTakeTheSameWidthWhateverTheirDigits)
{
    for (const double size : {11.0, 17.0, 34.0}) {
        SCOPED_TRACE(size);
        const QFont font = PhonePainter::font(size, PhonePainter::Weight::semibold);
        // In many fonts a 1 is narrower than an 8, so these two texts would differ in width if the
        // digits kept their own advances.
        const double ones = PhonePainter::tabularWidth(u"11:11"_qs, font);
        EXPECT_DOUBLE_EQ(PhonePainter::tabularWidth(u"88:88"_qs, font), ones);
        EXPECT_DOUBLE_EQ(PhonePainter::tabularWidth(u"10:47"_qs, font), ones);
        EXPECT_DOUBLE_EQ(PhonePainter::tabularWidth(u"1.5"_qs, font),
                         PhonePainter::tabularWidth(u"9.0"_qs, font));
        // Guards against a width that ignores the text: one digit more must still take more room.
        EXPECT_GT(PhonePainter::tabularWidth(u"100"_qs, font), PhonePainter::tabularWidth(u"99"_qs, font));
    }
}

TEST(CanvasRender, PhoneGeometryFollowsTheSizeTable)
{
    struct Case
    {
        DeviceSize size;
        QSizeF frame;
        double statusBar;
        double side;
        double home;
    };
    // Expected values in phone points, compared exactly. The first device has no home indicator,
    // so its height there is 0.
    const Case cases[] = {
        {DeviceSize::iPhoneSE1, {332, 680}, 20, 80, 0},
        {DeviceSize::iPhone13Mini, {372, 800}, 52, 103, 34},
        {DeviceSize::iPhoneX, {387, 832}, 52, 106.5, 34},
        {DeviceSize::iPhone13, {402, 864}, 52, 114, 34},
        {DeviceSize::iPhone16Pro, {414, 894}, 58, 120, 34},
        {DeviceSize::iPhone16ProMax, {452, 976}, 58, 120, 34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rawText(c.size).toStdString());
        EXPECT_EQ(PhoneGeometry::frameSize(c.size), c.frame);
        // The frame size is available from two functions; both must give the table's value, or
        // code that uses one would disagree with code that uses the other.
        EXPECT_EQ(QSizeF(frameSize(c.size)), c.frame);
        EXPECT_EQ(PhoneGeometry::statusBarHeight(c.size), c.statusBar);
        EXPECT_EQ(PhoneGeometry::sideWidth(c.size), c.side);
        EXPECT_EQ(PhoneGeometry::homeIndicatorHeight(c.size), c.home);
    }
}

TEST(CanvasRender, AGanttGrowsToItsLanesUpToSixtyAndTheCanvasGroundFollowsItsColourText)
{
    CanvasFixture f;
    DatabaseColumn title, start;
    title.name = u"Title"_qs;
    start.name = u"Start"_qs;
    DatabaseTable plan;
    plan.name = u"Plan"_qs;
    plan.columns = {title, start};
    // All tasks start on the same day, so none can share a lane and the number of rows equals the
    // number of lanes.
    for (int i = 0; i < 60; ++i)
        plan.sampleRows.append({u"Task"_qs, u"2026-03-02"_qs});
    f.project->schema.tables = {plan};
    auto gantt = std::static_pointer_cast<KGantt>(f.add(ObjectKind::gantt));
    gantt->boundTable = u"Plan"_qs;
    // An empty caption keeps its line out of the height, which the sum below doesn't allow for.
    gantt->caption.clear();
    const CanvasContext context{f.store.get(), f.screen, 0};
    // 60 lanes of 40 points plus 48 around them make 2448.
    EXPECT_EQ(ControlRenderer::idealHeight(*gantt, 361, context), 40 + 60 * 40 + 8);
    // One lane past the limit: the chart no longer grows and falls back to the height set on the
    // control.
    f.project->schema.tables[0].sampleRows.append({u"Task"_qs, u"2026-03-02"_qs});
    EXPECT_EQ(ControlRenderer::idealHeight(*gantt, 361, context), gantt->height);

    auto canvas = std::static_pointer_cast<KCanvas>(f.add(ObjectKind::canvas));
    // With no caption and no fixed proportions, the sampled point lies on the plain ground of the
    // canvas.
    canvas->caption.clear();
    canvas->keepsAspect = false;
    // A hex colour is taken with or without its leading sign. A colour name such as "red" isn't
    // read as a colour and gives a grey of its own, different from the one for "none".
    const std::pair<QString, QColor> grounds[] = {
        {u"none"_qs, QColor(0xE9, 0xE9, 0xEB)},
        {u""_qs, QColor(0xE9, 0xE9, 0xEB)},
        {u"FF3B30"_qs, QColor(0xFF, 0x3B, 0x30)},
        {u"#FF3B30"_qs, QColor(0xFF, 0x3B, 0x30)},
        {u"red"_qs, QColor(0x8E, 0x8E, 0x93)},
    };
    for (const auto& [text, colour] : grounds) {
        canvas->background = text;
        const QImage picture = controlPicture(canvas, *f.store, f.screen);
        EXPECT_EQ(picture.pixelColor(40, 40), colour) << text.toStdString();
    }
}

TEST(CanvasRender, PhotoTilesShowTheirAssetPicturesInDesignAndPreviewAndSymbolsOtherwise)
{
    CanvasFixture f;
    // Asset names are looked up in the document's assets folder, so the document needs a place on
    // disk before the picture is saved there.
    f.store->setDocumentURL(f.dir.filePath(u"Shop.kelvaster"_qs));
    ASSERT_TRUE(QDir().mkpath(f.dir.filePath(u"Shop.kelvaster/assets"_qs)));
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(QColor(220, 20, 20));
    ASSERT_TRUE(red.save(f.dir.filePath(u"Shop.kelvaster/assets/red.png"_qs)));
    DatabaseTable parts;
    parts.name = u"Parts"_qs;
    for (const QString& column : {u"Photo"_qs, u"Name"_qs}) {
        DatabaseColumn c;
        c.name = column;
        parts.columns.append(c);
    }
    // One row for each way a tile can go: a picture that exists, a symbol's name, and a file name
    // with nothing behind it.
    parts.sampleRows = {{u"red.png"_qs, u"Bolt"_qs}, {u"star"_qs, u"Nut"_qs}, {u"gone.png"_qs, u"Pin"_qs}};
    f.project->schema.tables = {parts};
    auto grid = std::static_pointer_cast<KPhotoGrid>(f.add(ObjectKind::photoGrid));
    grid->boundTable = u"Parts"_qs;
    grid->imageColumn = u"Photo"_qs;
    grid->columns = 3;
    grid->height = 300;
    PhoneStage stage(*f.store);
    stage.resize(520, 1000);
    // Finds the tiles through their clickable places instead of computing the grid's layout. It is
    // called anew for each mode, after a refresh.
    const auto tileCentres = [&] {
        stage.refresh();
        QList<QPoint> centres;
        for (const CanvasHit& hit : stage.hits())
            if (hit.action == CanvasHit::Action::boardRow && hit.object == grid)
                centres.append(hit.rect.center().toPoint());
        return centres;
    };
    const auto check = [&](const char* mode) {
        SCOPED_TRACE(mode);
        const auto centres = tileCentres();
        // Guards the three indexes below. A failure here leaves just this lambda, so the check in
        // the other mode still runs.
        ASSERT_EQ(centres.size(), 3);
        const QImage picture = wholePicture(stage, true);
        // The asset fills its tile; a symbol's tile and a missing file's tile show the symbol on
        // the phone's grey fill, never the asset's red.
        EXPECT_EQ(picture.pixelColor(centres[0]).rgb(), QColor(220, 20, 20).rgb());
        EXPECT_NE(picture.pixelColor(centres[1]).rgb(), QColor(220, 20, 20).rgb());
        EXPECT_NE(picture.pixelColor(centres[2]).rgb(), QColor(220, 20, 20).rgb());
    };
    check("design");
    bool started = false;
    // The preview check must wait for the switch to finish; otherwise it could look at the design
    // drawing a second time.
    auto switching = f.store->switchMode(DesignerMode::preview).then([&] { started = true; });
    ASSERT_TRUE(runUntil([&] { return started; }));
    settle();
    check("preview");
}

} // namespace
} // namespace kv::test
