#include "designer/kit/ElidedLabel.h"

#include "designer/kit/Theme.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace kv;

// Shortened at its end or in its middle, a kept tail left whole, the whole text in the tooltip
// exactly while it is shortened.
TEST(ElidedLabelTest, ShortensWhereToldKeepsItsTailAndShowsTheWholeTextInItsTooltip)
{
    struct Case
    {
        const char* name;
        Qt::TextElideMode mode;
        qsizetype keptTail;
        QString starts;
        QString ends;
    };
    const QString text = u"Quarterly report of the trading business.pdf"_qs;
    const Case cases[] = {
        {"end", Qt::ElideRight, 0, u"Quar"_qs, u"…"_qs},
        {"middle", Qt::ElideMiddle, 0, u"Quar"_qs, u".pdf"_qs},
        {"end, tail kept", Qt::ElideRight, 4, u"Quar"_qs, u"….pdf"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ElidedLabel label(text);
        label.setFont(Theme::font(Theme::Font::note));
        label.setElideMode(c.mode);
        label.setKeptTail(c.keptTail);
        label.show();
        label.resize(label.fontMetrics().horizontalAdvance(text) / 2, 20);
        EXPECT_TRUE(label.isShortened());
        EXPECT_TRUE(label.shownText().contains(u'…')) << label.shownText().toStdString();
        EXPECT_TRUE(label.shownText().startsWith(c.starts)) << label.shownText().toStdString();
        EXPECT_TRUE(label.shownText().endsWith(c.ends)) << label.shownText().toStdString();
        EXPECT_LE(label.fontMetrics().horizontalAdvance(label.shownText()), label.width());
        EXPECT_EQ(label.toolTip(), text);

        label.resize(label.fontMetrics().horizontalAdvance(text) + 10, 20);
        EXPECT_EQ(label.shownText(), text);
        EXPECT_EQ(label.toolTip(), QString());
    }
}
