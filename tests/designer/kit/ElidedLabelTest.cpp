/*
 * Checks how a label shortens text that is wider than itself and when it offers the full text as a
 * tooltip. The first test tries each way of shortening on a fresh label, once too narrow and once
 * wide enough. The second keeps one label in a window, changes one input after another and
 * compares the drawn text with a result worked out separately from the font metrics.
 */
#include "designer/kit/ElidedLabel.h"

#include "designer/kit/Theme.h"

#include <QApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace kv;

// Shortened at its end or in its middle, a kept tail left whole, the whole text in the tooltip
// exactly while it is shortened.
TEST(ElidedLabelTest, ShortensWhereToldKeepsItsTailAndShowsTheWholeTextInItsTooltip)
{
    struct Case
    {
        const char* name;
        Qt::TextElideMode mode;
        // Number of characters at the end that must survive whole; 4 keeps .pdf.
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
        // Half the text's width in the current font forces shortening whatever font is installed.
        label.resize(label.fontMetrics().horizontalAdvance(text) / 2, 20);
        EXPECT_TRUE(label.isShortened());
        EXPECT_TRUE(label.shownText().contains(u'…')) << label.shownText().toStdString();
        EXPECT_TRUE(label.shownText().startsWith(c.starts)) << label.shownText().toStdString();
        EXPECT_TRUE(label.shownText().endsWith(c.ends)) << label.shownText().toStdString();
        EXPECT_LE(label.fontMetrics().horizontalAdvance(label.shownText()), label.width());
        EXPECT_EQ(label.toolTip(), text);

        // With room to spare the text is drawn whole, and the earlier tooltip must be cleared.
        label.resize(label.fontMetrics().horizontalAdvance(text) + 10, 20);
        EXPECT_EQ(label.shownText(), text);
        EXPECT_EQ(label.toolTip(), QString());
    }
}

// What is drawn follows every change of what it is measured by: the text, the kept tail, the way of
// shortening, the font and the width; and a label laid out before its window is shown has its
// tooltip once it is.
TEST(ElidedLabelTest, WhatIsDrawnFollowsTheTextFontAndWidthAndAHiddenLabelGetsItsTooltipWhenShown)
{
    const QString text = u"Quarterly report of the trading business.pdf"_qs;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* label = new ElidedLabel(text, &window);
    label->setFont(Theme::font(Theme::Font::note));
    column->addWidget(label);
    window.setFixedWidth(label->fontMetrics().horizontalAdvance(text) / 2);
    window.show();
    ASSERT_TRUE(label->isShortened());
    EXPECT_EQ(label->toolTip(), text);

    // Both parts are functions, so the expected text is computed after the change, with the font
    // and width then in force.
    struct Case
    {
        const char* name;
        std::function<void()> change;
        std::function<QString()> expected;
    };
    // Sets the tail's width aside, shortens the rest to the remaining room and appends the tail. A
    // tail of 0 shortens the whole text.
    const auto elided = [label](const QString& whole, Qt::TextElideMode mode, qsizetype tail) {
        const QString kept = whole.right(tail);
        const int room = label->contentsRect().width() - label->fontMetrics().horizontalAdvance(kept);
        return label->fontMetrics().elidedText(whole.chopped(tail), mode, room) + kept;
    };
    const QString other = u"Annual statement of the shipping company.pdf"_qs;
    // The changes build on each other, so their order matters: the tail of 4 set in the second
    // case still applies in the later ones.
    const Case cases[] = {
        {"text", [&] { label->setFullText(other); }, [&] { return elided(other, Qt::ElideRight, 0); }},
        {"tail", [&] { label->setKeptTail(4); }, [&] { return elided(other, Qt::ElideRight, 4); }},
        {"mode", [&] { label->setElideMode(Qt::ElideMiddle); }, [&] { return elided(other, Qt::ElideMiddle, 4); }},
        {"font", [&] { label->setFont(Theme::font(Theme::Font::title)); },
         [&] { return elided(other, Qt::ElideMiddle, 4); }},
        {"width", [&] { window.setFixedWidth(window.width() - 40); }, [&] { return elided(other, Qt::ElideMiddle, 4); }},
        {"whole", [&] { window.setFixedWidth(label->fontMetrics().horizontalAdvance(other) + 40); },
         [&] { return other; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each change must alter the drawn text, so a label that ignored it could not pass by
        // chance.
        const QString before = label->shownText();
        c.change();
        // Lets the layout hand a new window width to the label before it is measured.
        QApplication::processEvents();
        EXPECT_EQ(label->shownText(), c.expected());
        EXPECT_NE(label->shownText(), before);
        EXPECT_EQ(label->toolTip(), label->isShortened() ? other : QString());
    }
}
