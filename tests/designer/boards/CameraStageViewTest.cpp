/*
 * Drives a camera stage by giving it inputs, clicking at the rectangles it reports, and checking
 * both the callbacks it makes and the pixels it draws. Most tests go through a fixture that owns
 * the stage and records its callbacks, so the effect of a click can be read on the next line.
 * Places come from the stage's own accessors and are read again after inputs, size or scroll
 * change. With live inputs the controls answer; with design inputs the finds are framed from the
 * start and clicks call nothing. The picture tests compare grabs taken under different settings
 * rather than stored images.
 */
#include "designer/boards/CameraStageView.h"
#include "support/Eventually.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace kv;

namespace {

// The callbacks it hands to the stage capture `this`, so a fixture has to stay where it was built
// for as long as the stage may call them.
struct CameraStageFixture
{
    CameraStageView stage;
    QList<CameraDetection> recognised;
    // Holds what the stage passes on, the index of a capture, which need not be the chip's place
    // in the row: the second of two chips can report 2.
    QList<qint64> taps;
    int photos = 0;

    // Tests that need other settings change the returned copy and give it back through setInputs,
    // which keeps the callbacks wired to this fixture's records.
    CameraStageInputs inputs(bool live)
    {
        CameraStageInputs in;
        in.looksFor = {KCamera::Detector::barcodes, KCamera::Detector::text, KCamera::Detector::objects};
        // All seven samples pass this threshold when all three detectors are on, which is why the
        // design test expects seven revealed finds.
        in.minimumConfidence = 0.5;
        in.isLive = live;
        in.onRecognized = [this](const CameraDetection& d) { recognised.append(d); };
        in.onTap = [this](qint64 i) { taps.append(i); };
        in.onPhoto = [this] { ++photos; };
        return in;
    }

    explicit CameraStageFixture(bool live)
    {
        // The expected places and sampled pixels build on this size, for example a left edge at
        // 0.09 × 340.
        stage.resize(340, 420);
        stage.setInputs(inputs(live));
    }

    // QTest delivers the press and release before it returns, so callbacks made directly from the
    // click have run by then. The point is rounded to a whole pixel.
    void click(QPointF at) { QTest::mouseClick(&stage, Qt::LeftButton, {}, at.toPoint()); }
};

// The confidence is left at its default. The index is the number a tap hands back, so a test
// chooses it to tell captures apart.
CameraCapture cameraTestCapture(qint64 index, const QString& kind, const QString& value, qint64 count = 1)
{
    CameraCapture c;
    c.index = index;
    c.kind = kind;
    c.value = value;
    c.count = count;
    return c;
}

} // namespace

TEST(CameraStageView, StagedFindsFollowWhatTheCameraLooksFor)
{
    struct Case
    {
        QList<KCamera::Detector> looksFor;
        double minimum;
        QStringList values;
    };
    const auto& s = CameraDetection::samples();
    // Of the three text finds that pass 0.5, only the first is left at 0.96. An empty detector
    // list gives no finds even with a minimum of 0.
    const QList<Case> cases = {
        {{KCamera::Detector::text}, 0.5, {s[3].value, s[4].value, s[5].value}},
        {{KCamera::Detector::text}, 0.96, {s[3].value}},
        {{}, 0, {}},
        {{KCamera::Detector::objects}, 0.65, {u"cardboard box"_qs}},
    };
    for (const Case& c : cases) {
        CameraStageView stage;
        CameraStageInputs in;
        in.looksFor = c.looksFor;
        in.minimumConfidence = c.minimum;
        stage.setInputs(in);
        QStringList values;
        for (const auto& d : stage.stagedDetections()) values.append(d.value);
        EXPECT_EQ(values, c.values);
    }
}

TEST(CameraStageView, InDesignEveryFindIsFramedAndNothingIsCalled)
{
    CameraStageFixture f(false);
    EXPECT_EQ(f.stage.revealed(), 7);
    EXPECT_EQ(f.stage.statusText(), u"Staged — no camera here"_qs);
    EXPECT_FALSE(f.stage.recogniseRect());
    // Stops the test here if there is no frame, because the optional is dereferenced below.
    ASSERT_TRUE(f.stage.highlightRect(0));
    f.click(f.stage.shutterRect().center());
    f.click(f.stage.highlightRect(0)->center());
    EXPECT_EQ(f.photos, 0);
    EXPECT_TRUE(f.taps.isEmpty());
    EXPECT_FALSE(f.stage.flash());

    // The barcode's frame is drawn in its colour where the sample says.
    const QImage picture = f.stage.grab().toImage();
    const QRectF box = *f.stage.highlightRect(0);
    // One point under the middle of the top edge lies on the frame's line. Widget points serve as
    // image pixels here, which agree only at a device pixel ratio of 1.
    const QColor edge = picture.pixelColor(QPointF(box.center().x(), box.top() + 1).toPoint());
    // High red and green with little blue is a yellow; the bounds leave room for blending with the
    // picture underneath.
    EXPECT_GT(edge.red(), 200);
    EXPECT_GT(edge.green(), 180);
    EXPECT_LT(edge.blue(), 90);
    EXPECT_NEAR(box.left(), 0.09 * 340, 0.5);
}

TEST(CameraStageView, RecogniseHandsTheFindsOnOneByOne)
{
    CameraStageFixture f(true);
    auto in = f.inputs(true);
    in.looksFor = {KCamera::Detector::barcodes, KCamera::Detector::text, KCamera::Detector::objects};
    in.minimumConfidence = 0;
    f.stage.setInputs(in);
    // A live stage starts with no find revealed, so even the first one has no frame to tap yet.
    EXPECT_EQ(f.stage.revealed(), 0);
    EXPECT_FALSE(f.stage.highlightRect(0));
    for (int i = 0; i < 7; ++i) {
        // Asked for again on each pass, since the button exists only while finds are left; after
        // the seventh press the optional is empty.
        const auto button = f.stage.recogniseRect();
        ASSERT_TRUE(button) << i;
        f.click(button->center());
    }
    EXPECT_FALSE(f.stage.recogniseRect());
    ASSERT_EQ(f.recognised.size(), 7);
    EXPECT_EQ(f.recognised[0].kind, u"Barcode"_qs);
    EXPECT_EQ(f.recognised[2].shownKind(), u"Link"_qs);
    EXPECT_TRUE(f.stage.highlightRect(6));
}

TEST(CameraStageView, ChipsShowTheCapturesAndAnswerTapsInPreview)
{
    CameraStageFixture f(true);
    auto in = f.inputs(true);
    const auto& s = CameraDetection::samples();
    // The indices 0 and 2 leave a gap on purpose for the check: if the stage handed on a chip's
    // place in the row, the second chip would report 1 instead of 2.
    in.captures = {cameraTestCapture(0, u"Barcode"_qs, s[0].value), cameraTestCapture(2, u"Link"_qs, s[2].value, 3)};
    in.selected = 2;
    f.stage.setInputs(in);
    const auto chips = f.stage.chipRects();
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[1].first, 2);
    // The counted chip is wider by its "×3".
    EXPECT_GT(chips[1].second.top(), f.stage.stageRect().bottom());
    // Clicked in reverse order, so the recorded list {2, 0} shows that each chip answers for
    // itself.
    f.click(chips[1].second.center());
    f.click(chips[0].second.center());
    EXPECT_EQ(f.taps, (QList<qint64>{2, 0}));

    // The QR find shows as a link, with the thick line of the selected capture.
    f.click(f.stage.recogniseRect()->center());
    // Each press reveals one more find in sample order, so three presses are needed before the
    // find at position 2 has a frame.
    f.click(f.stage.recogniseRect()->center());
    f.click(f.stage.recogniseRect()->center());
    EXPECT_EQ(f.stage.lineWidth(s[2]), 4);
    EXPECT_EQ(f.stage.lineWidth(s[0]), 2.5);
    // Its frame, now revealed, answers with its capture's index; a find without a capture does not.
    f.click(f.stage.highlightRect(2)->center());
    // No capture was given for the find at position 1, so this click leaves the list at three
    // entries.
    f.click(f.stage.highlightRect(1)->center());
    EXPECT_EQ(f.taps, (QList<qint64>{2, 0, 2}));

    // In design the chips call nothing.
    auto design = in;
    // The copy still carries the callbacks of `f`, so a call from the second stage would show up
    // as a fourth entry in `f.taps`.
    design.isLive = false;
    CameraStageView still;
    still.resize(340, 420);
    still.setInputs(design);
    QTest::mouseClick(&still, Qt::LeftButton, {}, still.chipRects()[0].second.center().toPoint());
    EXPECT_EQ(f.taps.size(), 3);
}

TEST(CameraStageView, TheShutterFlashesAndAStoppedCameraIsVeiled)
{
    CameraStageFixture f(true);
    f.click(f.stage.shutterRect().center());
    EXPECT_EQ(f.photos, 1);
    EXPECT_TRUE(f.stage.flash());
    // The flash ends by itself after a while, so the test waits for it. It has to be over before
    // the grab below, which checks how dark the picture is.
    ASSERT_TRUE(test::eventually([&] { return !f.stage.flash(); }));

    auto in = f.inputs(true);
    // The stage stays live but its camera is off: the status text is empty, the recognise button
    // is gone, and a click on the shutter leaves the count at 1.
    in.isOn = false;
    f.stage.setInputs(in);
    EXPECT_EQ(f.stage.statusText(), QString());
    EXPECT_FALSE(f.stage.recogniseRect());
    f.click(f.stage.shutterRect().center());
    EXPECT_EQ(f.photos, 1);
    const QImage picture = f.stage.grab().toImage();
    const QColor middle = picture.pixelColor(QPoint(170, 60));
    EXPECT_LT(middle.lightness(), 90); // the poster is veiled
}

TEST(CameraStageView, HighlightsFollowTheHighlightSetting)
{
    // Design inputs show the finds without any presses, so the three grabs differ only in the
    // highlight setting.
    CameraStageFixture f(false);
    auto in = f.inputs(false);
    in.highlight = KCamera::Highlight::none;
    f.stage.setInputs(in);
    const QImage none = f.stage.grab().toImage();
    in.highlight = KCamera::Highlight::frames;
    f.stage.setInputs(in);
    const QImage frames = f.stage.grab().toImage();
    in.highlight = KCamera::Highlight::labels;
    f.stage.setInputs(in);
    const QImage labels = f.stage.grab().toImage();
    const QRectF box = *f.stage.highlightRect(0);
    const QPoint edge = QPointF(box.center().x(), box.top() + 1).toPoint();
    EXPECT_NE(none.pixelColor(edge), frames.pixelColor(edge));
    // The label sits 26 points above the box, only with labels (the bottle's, over the plain wall).
    const QRectF bottle = *f.stage.highlightRect(1);
    // With the label's top 26 points above the box, 16 above it is 10 points down into the label,
    // and 6 points in from its left end.
    const QPoint label = QPointF(bottle.left() + 6, bottle.top() - 16).toPoint();
    // Frames alone must leave this spot as it was, so that the difference checked next can come
    // only from the label.
    EXPECT_EQ(none.pixelColor(label), frames.pixelColor(label));
    EXPECT_NE(frames.pixelColor(label), labels.pixelColor(label));
}

TEST(CameraStageView, ASmallFindIsTappableOverTwentyFourPoints)
{
    CameraStageFixture f(false);
    f.stage.resize(100, 100);
    auto in = f.inputs(false);
    in.looksFor = {KCamera::Detector::text};
    f.stage.setInputs(in);
    // The phone line is 0.3 × 0.045 of the stage: 30 × 4.5 points.
    const QRectF phone = *f.stage.highlightRect(1);
    // The height of 4.5 is raised to 24, while the width of 30 is already above that and stays.
    EXPECT_DOUBLE_EQ(phone.height(), 24);
    EXPECT_DOUBLE_EQ(phone.width(), 30);
    // The extra 19.5 points are shared equally above and below, so the centre stays at 86 + 2.25 =
    // 88.25.
    EXPECT_NEAR(phone.center().y(), 86 + 4.5 / 2, 1e-9);
}

TEST(CameraStageView, ARecognisedFindsFrameFadesInAndSettles)
{
    double now = 20;
    CameraStageFixture f(true);
    // The stage reads `now` through this reference, so time moves only when the test changes it,
    // and a slow grab cannot advance the fade. `now` is declared before the fixture and so
    // outlives it.
    f.stage.setAnimationClock([&now] { return now; });
    const QImage before = f.stage.grab().toImage();
    f.click(f.stage.recogniseRect()->center());
    ASSERT_EQ(f.recognised.size(), 1);
    ASSERT_TRUE(f.stage.highlightRect(0));
    // The frame answers taps at once but is not seen yet.
    EXPECT_EQ(f.stage.shownHighlight(0), 0);
    const QRectF box = *f.stage.highlightRect(0);
    const QPoint edge = QPointF(box.center().x(), box.top() + 1).toPoint();
    EXPECT_EQ(f.stage.grab().toImage().pixelColor(edge), before.pixelColor(edge));

    // The bounds are wide because only being partly faded in matters here, not the exact curve.
    now += 0.1;
    const double midway = f.stage.shownHighlight(0);
    EXPECT_GT(midway, 0.2);
    EXPECT_LT(midway, 0.9);
    EXPECT_TRUE(f.stage.isAnimating());

    now += 5;
    EXPECT_FALSE(f.stage.isAnimating());
    EXPECT_EQ(f.stage.shownHighlight(0), 1);
    const QImage settled = f.stage.grab().toImage();
    EXPECT_NE(settled.pixelColor(edge), before.pixelColor(edge));
    // Settled, it is drawn as the design canvas draws a find that is shown from the start.
    CameraStageFixture design(false);
    auto in = design.inputs(false);
    // Looking only for barcodes keeps the frames of text and objects, which the live stage has not
    // revealed, out of the compared picture.
    in.looksFor = {KCamera::Detector::barcodes};
    design.stage.setInputs(in);
    EXPECT_EQ(settled.pixelColor(edge), design.stage.grab().toImage().pixelColor(edge));
}

TEST(CameraStageView, LabelsStayInsideTheStageAndApart)
{
    struct Case
    {
        QSize size;
        bool elided; // whether the e-mail label is too wide for the stage (then the stage is crowded)
    };
    for (const Case& c : {Case{{340, 420}, false}, Case{{260, 300}, false}, Case{{150, 260}, true}}) {
        CameraStageView stage;
        stage.resize(c.size);
        CameraStageInputs in;
        in.looksFor = {KCamera::Detector::barcodes, KCamera::Detector::text, KCamera::Detector::objects};
        in.minimumConfidence = 0.5;
        stage.setInputs(in);
        const QRectF room = stage.stageRect();
        const auto labels = stage.labels();
        const auto staged = stage.stagedDetections();
        ASSERT_EQ(labels.size(), staged.size()) << c.size.width();
        for (int i = 0; i < labels.size(); ++i) {
            const auto& label = labels[i];
            EXPECT_TRUE(room.contains(label.rect)) << label.text.toStdString() << " at " << c.size.width();
            if (!c.elided) { // where there is room beside its frame, off the status text and the shutter
                const QRectF frame = *stage.highlightRect(label.position);
                // The area a label could take beside its frame: its own width to either side and
                // 26 points above and below. If a control reaches into it, the label may have no
                // free place, so overlap with that control is not checked.
                const QRectF beside = frame.adjusted(-label.rect.width(), -26, label.rect.width(), 26);
                for (const QRectF& control : {stage.statusRect(), stage.shutterRect()}) {
                    if (beside.intersects(control)) continue;
                    EXPECT_FALSE(label.rect.intersects(control)) << label.text.toStdString() << " at " << c.size.width();
                }
            }
            // Comparing only with earlier labels covers each pair once.
            for (int j = 0; j < i; ++j)
                EXPECT_FALSE(label.rect.intersects(labels[j].rect))
                    << label.text.toStdString() << " / " << labels[j].text.toStdString() << " at " << c.size.width();
            const CameraDetection& find = staged[label.position];
            // Builds the unshortened text from the find's shown kind, value and confidence, to
            // compare with what the stage placed.
            CameraCapture made;
            made.kind = find.shownKind();
            made.value = find.value;
            made.confidence = find.confidence;
            const QString full = CameraCapture::label(made);
            if (find.kind == u"Email"_qs && c.elided) {
                // A shortened label ends in an ellipsis; with that one character cut off, the rest
                // must be the beginning of the full text.
                EXPECT_TRUE(label.text.endsWith(QChar(0x2026))) << label.text.toStdString();
                EXPECT_TRUE(full.startsWith(label.text.chopped(1))) << label.text.toStdString();
            } else if (find.kind == u"Email"_qs) {
                EXPECT_EQ(label.text, full);
            }
        }
    }
    // Without labels there are none to place.
    CameraStageView plain;
    plain.resize(340, 420);
    CameraStageInputs in;
    in.looksFor = {KCamera::Detector::text};
    in.highlight = KCamera::Highlight::frames;
    plain.setInputs(in);
    EXPECT_TRUE(plain.labels().isEmpty());
}

// At any size a label stays beside its frame (above or under it no further off than the 26-point
// lift leaves, across its edge or inside it) and is drawn there and nowhere else; a label with no
// room beside its frame is left out.
TEST(CameraStageView, LabelsStayOnTheirFramesAtAnySize)
{
    // Builds two stages that differ only in their highlight setting. They are returned by pointer
    // because a widget cannot be copied.
    const auto stageAt = [](QSize size, KCamera::Highlight highlight) {
        auto stage = std::make_unique<CameraStageView>();
        stage->resize(size);
        CameraStageInputs in;
        in.looksFor = {KCamera::Detector::barcodes, KCamera::Detector::text, KCamera::Detector::objects};
        in.minimumConfidence = 0.5;
        in.highlight = highlight;
        stage->setInputs(in);
        return stage;
    };
    for (const QSize size : {QSize(340, 420), QSize(260, 300), QSize(120, 150), QSize(80, 100), QSize(50, 60)}) {
        const std::string where = std::to_string(size.width()) + "x" + std::to_string(size.height());
        const auto stage = stageAt(size, KCamera::Highlight::labels);
        const auto labels = stage->labels();
        // From a width of 260 upwards every find must have its label; at the smaller sizes some
        // may be left out.
        if (size.width() >= 260) {
            EXPECT_EQ(labels.size(), stage->stagedDetections().size()) << where;
        }
        for (const auto& label : labels) {
            const QRectF frame = *stage->highlightRect(label.position);
            // The gap the lift can leave between label and frame, plus half a point for rounding.
            // A label 20 high may be 6.5 away; one of 26 or more only 0.5.
            const double reach = std::max(0.0, 26 - label.rect.height()) + 0.5;
            EXPECT_TRUE(label.rect.adjusted(-reach, -reach, reach, reach).intersects(frame))
                << label.text.toStdString() << " at " << where;
            EXPECT_TRUE(stage->stageRect().contains(label.rect)) << label.text.toStdString() << " at " << where;
        }
        // The picture: what labels add to the framed finds lies on the labels' capsules only, and
        // every capsule is drawn.
        const QImage labelled = stage->grab().toImage();
        const QImage framed = stageAt(size, KCamera::Highlight::frames)->grab().toImage();
        // The loop reads both images at the same coordinates, so they must be equally large.
        ASSERT_EQ(labelled.size(), framed.size());
        QList<int> drawn(labels.size(), 0);
        int astray = 0;
        for (int y = 0; y < labelled.height(); ++y)
            for (int x = 0; x < labelled.width(); ++x) {
                if (labelled.pixel(x, y) == framed.pixel(x, y)) continue;
                bool onLabel = false;
                // Tests the pixel's centre against the capsule grown by one point, which allows
                // for its smoothed edge. A pixel within two grown capsules counts for both.
                for (qsizetype i = 0; i < labels.size(); ++i)
                    if (labels[i].rect.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5))) {
                        ++drawn[i];
                        onLabel = true;
                    }
                if (!onLabel) ++astray;
            }
        EXPECT_EQ(astray, 0) << where;
        for (qsizetype i = 0; i < labels.size(); ++i)
            EXPECT_GT(drawn[i], 0) << labels[i].text.toStdString() << " at " << where;
    }
}

// Of a long row of chips only those in sight are drawn: the chip cut by the right edge shows the
// part of it in sight, and chips the wheel scrolls in show at their places, with the gaps between
// them left empty.
TEST(CameraStageView, ChipsCutByTheEdgeAndScrolledInAreDrawn)
{
    CameraStageFixture f(false);
    auto in = f.inputs(false);
    // The counts run 1, 2, 3 and round again, so chips with and without a count both occur in the
    // row.
    for (int i = 0; i < 40; ++i)
        in.captures.append(cameraTestCapture(i, u"Barcode"_qs, u"Find "_qs + QString::number(i), 1 + i % 3));
    f.stage.setInputs(in);
    const QColor base = f.stage.palette().color(QPalette::Base);
    const double right = f.stage.width();
    for (int scroll = 0; scroll < 3; ++scroll) {
        const auto chips = f.stage.chipRects();
        const QImage picture = f.stage.grab().toImage();
        int cut = -1;
        // At least 4 points of the chip must be in sight for it to count as cut by the edge.
        for (int i = 0; i < chips.size(); ++i)
            if (chips[i].second.left() < right - 4 && chips[i].second.right() > right) cut = i;
        if (cut < 0) {
            // A gap between two chips lies on the edge: the chip before it is drawn whole.
            for (int i = 0; i < chips.size(); ++i)
                if (chips[i].second.right() <= right) cut = i;
        }
        // The chip before the cut one is looked at too, so the cut one cannot be the first.
        ASSERT_GT(cut, 0) << "scroll " << scroll;
        const QRectF chip = chips[cut].second;
        const int y = int(chip.top()) + 3;
        // Near the chip's top edge, clear of its text and of its rounded ends.
        EXPECT_NE(picture.pixelColor(int(std::min(chip.right(), right) - 14), y), base) << "scroll " << scroll;
        const QRectF before = chips[cut - 1].second;
        EXPECT_NE(picture.pixelColor(int(before.center().x()), y), base) << "scroll " << scroll;
        // Halfway between the two chips the background must show; a chip drawn at a wrong place or
        // too wide would cover it.
        EXPECT_EQ(picture.pixelColor(int((before.right() + chip.left()) / 2), y), base) << "scroll " << scroll;
        const QPointF under(right / 2, chip.center().y());
        // The pixel delta is empty, so the movement is carried by the angle delta alone; its
        // negative x moves the row to the left.
        QWheelEvent wheel(under, f.stage.mapToGlobal(under), QPoint(), QPoint(-173, 0), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&f.stage, &wheel);
        ASSERT_TRUE(wheel.isAccepted());
        // Without movement the next round would only repeat the same picture, so the same chip
        // must now lie further left.
        ASSERT_LT(f.stage.chipRects()[cut].second.left(), chip.left()) << "the row moved";
    }
}
