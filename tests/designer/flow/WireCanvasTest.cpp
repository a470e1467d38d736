// A step card's summary is wrapped into at most its lines; a longer one says it was cut.

#include "core/models/behaviour/ActionRule.h"
#include "core/models/behaviour/ActionVerb.h"
#include "designer/flow/WireCanvas.h"
#include "designer/flow/WireLook.h"

#include "support/QStringPrinting.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace kv;

TEST(WireCanvas, ASummaryLongerThanItsLinesEndsWithAnEllipsis)
{
    const QFont font = WireLook::font(11);
    const QString text = u"Make a PDF of \u201CInvoice\u201D over every row and put it in InvoiceViewer"_qs;
    // A width that needs three lines for the whole sentence.
    const double width = QFontMetricsF(font).horizontalAdvance(text) / 2.6;

    const QStringList three = WireCanvas::summaryLines(text, font, width, 3);
    ASSERT_EQ(three.size(), 3) << three.join(u" / "_qs).toStdString();
    EXPECT_EQ(three.join(u' '), text);

    const QStringList two = WireCanvas::summaryLines(text, font, width, 2);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], three[0]);
    EXPECT_TRUE(two[1].endsWith(u"\u2026"_qs)) << two[1].toStdString();
    EXPECT_TRUE(text.startsWith(two.join(u' ').chopped(1))) << two.join(u" / "_qs).toStdString();
    for (const auto& line : two) EXPECT_LE(QFontMetricsF(font).horizontalAdvance(line), width + 0.5) << line.toStdString();

    // What fits stays whole; nothing gives no lines.
    EXPECT_EQ(WireCanvas::summaryLines(u"Go back"_qs, font, width, 2), QStringList{u"Go back"_qs});
    EXPECT_TRUE(WireCanvas::summaryLines(QString(), font, width, 2).isEmpty());
}

// Every step's title is written whole on its card, also beside a run mark ("Update Selected
// Record" was cut before).
TEST(WireCanvas, EveryStepsTitleFitsItsCard)
{
    for (const auto& row : EnumTable<ActionVerb>::rows) {
        WireNode node;
        node.step = ActionRule::make(row.value);
        node.frame = QRectF(40, 60, WireLayout::stepWidth, 90);
        const QString title = shortTitle(row.value);
        const double room = WireCanvas::stepTitleRoom(node, true);
        const QFont font = WireCanvas::stepTitleFont(title, room);
        EXPECT_LE(QFontMetricsF(font).horizontalAdvance(title), room) << title.toStdString();
        EXPECT_GE(font.pixelSize(), 9) << title.toStdString();
    }
    // A short title keeps the card's own size.
    WireNode node;
    node.step = ActionRule::make(ActionVerb::goBack);
    node.frame = QRectF(0, 0, WireLayout::stepWidth, 90);
    EXPECT_EQ(WireCanvas::stepTitleFont(u"Go Back"_qs, WireCanvas::stepTitleRoom(node, false)).pixelSize(), 12);
}
