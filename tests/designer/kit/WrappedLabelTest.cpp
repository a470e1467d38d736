/*
 * Checks a wrapped label against Qt's own QLabel with word wrap on, comparing numbers measured at
 * run time, so no pixel size is written down and the tests don't depend on the fonts of the
 * machine. One test keeps a single pair of labels and changes both step by step, which shows an
 * answer kept from before a change. The other makes a fresh pair for each mix of font, text and
 * limit. In both, the two labels must get the same font and the same changes before they are
 * asked.
 */
#include "designer/kit/WrappedLabel.h"

#include "designer/kit/Theme.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>

using namespace kv;

// A wrapped label answers each width's height as a plain wrapping label of the same text, font,
// format and margins does, also after any of them changes and when a width is asked again.
TEST(WrappedLabelTest, TheHeightForAWidthFollowsTheTextFontFormatAndMargins)
{
    const QString words = u"Start from a list of customers with their orders, each order with its lines"_qs;
    WrappedLabel label(words);
    label.setFont(Theme::font(Theme::Font::note));
    QLabel plain(words);
    // Only the plain label is told to wrap; without this it would answer with the height of
    // unwrapped text.
    plain.setWordWrap(true);
    plain.setFont(label.font());
    struct Case
    {
        const char* name;
        // Takes a QLabel so that one function serves both labels. QLabel's setters are not
        // virtual, so the wrapped label has to notice a change made through its base class.
        std::function<void(QLabel&)> change;
    };
    // The changes add up, as both labels live through the whole list: the margins, for instance,
    // are tested on rich text in the title font.
    const Case cases[] = {
        {"as made", [](QLabel&) {}},
        {"shorter text", [](QLabel& each) { each.setText(u"Orders"_qs); }},
        {"longer text", [&](QLabel& each) { each.setText(words + u' ' + words); }},
        {"larger font", [](QLabel& each) { each.setFont(Theme::font(Theme::Font::title)); }},
        {"rich text", [&](QLabel& each) {
             each.setTextFormat(Qt::RichText);
             each.setText(u"<b>"_qs + words + u"</b><br>"_qs + words);
         }},
        {"margins", [](QLabel& each) { each.setContentsMargins(30, 4, 30, 4); }},
        {"indent", [](QLabel& each) { each.setIndent(40); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(label);
        c.change(plain);
        // 120 comes back after 480, so an answer remembered for the last width alone, or for the
        // wrong one, shows up.
        for (const int width : {120, 240, 480, 120}) {
            SCOPED_TRACE(width);
            EXPECT_EQ(label.heightForWidth(width), plain.heightForWidth(width));
        }
        EXPECT_EQ(label.sizeHint(), plain.sizeHint());
        EXPECT_EQ(label.minimumSizeHint(), plain.minimumSizeHint());
    }
    // Equal heights alone would also pass if neither label wrapped. Here the side margins (30 +
    // 30) and the indent (40) leave about 20 pixels for text at 120, and 380 at 480.
    EXPECT_GT(label.heightForWidth(120), label.heightForWidth(480)) << "a narrow width wraps into more lines";
}

// The sizes a layout asks a wrapped label for are those of a plain wrapping label, for the notes of
// a sheet, in its fonts, at the widths a sheet settles through, with the label's limits and alignment.
TEST(WrappedLabelTest, EverySizeIsThatOfAPlainWrappingLabel)
{
    const QString texts[] = {
        u"Orders"_qs,
        u"Pick a .kelvaster folder."_qs,
        u"What you had open last — ~/Projects/Apps"_qs,
        u"A picture of a delivery note, a timesheet, an order form: this computer reads it, the fields become a "
        u"form with Save and Cancel, the table becomes a table. Offline, on this computer, nothing leaves it."_qs,
        u"A whole business: quotes and orders with the customers on a map, delivery notes, invoices, service "
        u"tickets with a calendar of what is due, an inbox that reads and translates by itself, a parts "
        u"catalogue in 3D, travel expenses — and a schedule of jobs you drag. Written to disk the first time."_qs,
        u"Unbreakable-words-like-this-one-and-some/paths/that/run/on and a few short ones"_qs,
        u"  Blanks at either end, and  two  between  words  "_qs,
        u"Fish & chips, 2 × 3 = 6, “quoted”, ‘single’ and an ellipsis…"_qs,
    };
    struct Limit
    {
        const char* name;
        std::function<void(QLabel&)> apply;
    };
    // Unlike the changes above, each limit meets a new pair of labels, so none carries over to the
    // next.
    const Limit limits[] = {
        {"none", [](QLabel&) {}},
        {"minimum width", [](QLabel& each) { each.setMinimumWidth(150); }},
        {"maximum width", [](QLabel& each) { each.setMaximumWidth(260); }},
        {"margin", [](QLabel& each) { each.setMargin(3); }},
        {"aligned right", [](QLabel& each) { each.setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
        {"aligned top", [](QLabel& each) { each.setAlignment(Qt::AlignLeft | Qt::AlignTop); }},
        {"plain format", [](QLabel& each) { each.setTextFormat(Qt::PlainText); }},
        {"selectable", [](QLabel& each) { each.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
    };
    for (const Theme::Font font : {Theme::Font::note, Theme::Font::strong, Theme::Font::title}) {
        for (const QString& text : texts) {
            for (const auto& limit : limits) {
                SCOPED_TRACE(text.left(24).toStdString() + " / " + limit.name);
                WrappedLabel label(text);
                label.setFont(Theme::font(font));
                limit.apply(label);
                QLabel plain(text);
                plain.setWordWrap(true);
                plain.setFont(label.font());
                limit.apply(plain);
                // The hints are asked before any height here, and after the heights in the test
                // above, so both orders are covered.
                EXPECT_EQ(label.sizeHint(), plain.sizeHint());
                EXPECT_EQ(label.minimumSizeHint(), plain.minimumSizeHint());
                // 0 and 40 are narrower than a long word, 4000 leaves room to spare, and 512 is
                // asked again after six other widths.
                for (const int width : {574, 512, 702, 264, 188, 40, 0, 4000, 512}) {
                    SCOPED_TRACE(width);
                    EXPECT_EQ(label.heightForWidth(width), plain.heightForWidth(width));
                }
            }
        }
    }
}
