#include "designer/kit/PlainLabel.h"

#include "designer/kit/Theme.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

using namespace kv;

// The sizes a layout asks a plain label for are those of a label of the same text, font, alignment,
// margins and limits, for texts of one line and of several, also after any of them changes once the
// label has been measured, and for the kinds of text it leaves to the label (wrapping, rich,
// selectable, framed, emptied).
TEST(PlainLabelTest, EverySizeIsThatOfALabelOfTheSameText)
{
    const QString texts[] = {
        u"Orders"_qs,
        u"SCREENS"_qs,
        u"What you had open last — ~/Projects/Apps"_qs,
        u"  Blanks at either end, and  two  between  words  "_qs,
        u"Fish & chips, 2 × 3 = 6, “quoted” and an ellipsis…"_qs,
        u"Two lines\nof text"_qs,
        u"שלום עולם"_qs,
        u"<b>Bold</b> words"_qs,
    };
    struct Change
    {
        const char* name;
        std::function<void(QLabel&)> apply;
        // A label keeps its first answer when only its limits change; those are compared as made.
        bool afterMeasuring = true;
    };
    const Change changes[] = {
        {"as made", [](QLabel&) {}},
        {"minimum width", [](QLabel& each) { each.setMinimumWidth(150); }, false},
        {"minimum height", [](QLabel& each) { each.setMinimumHeight(40); }, false},
        {"margin", [](QLabel& each) { each.setMargin(3); }},
        {"contents margins", [](QLabel& each) { each.setContentsMargins(7, 2, 11, 5); }},
        {"aligned right", [](QLabel& each) { each.setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
        {"centred", [](QLabel& each) { each.setAlignment(Qt::AlignCenter); }},
        {"larger font", [](QLabel& each) { each.setFont(Theme::font(Theme::Font::title)); }},
        {"other text", [](QLabel& each) { each.setText(each.text() + u" and more"_qs); }},
        {"plain format", [](QLabel& each) { each.setTextFormat(Qt::PlainText); }},
        {"wrapping", [](QLabel& each) { each.setWordWrap(true); }},
        {"selectable", [](QLabel& each) { each.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
        {"framed", [](QLabel& each) { each.setFrameStyle(QFrame::Box | QFrame::Plain); }},
        {"indented", [](QLabel& each) { each.setIndent(12); }},
        {"emptied", [](QLabel& each) { each.clear(); }},
    };
    for (const Theme::Font font : {Theme::Font::note, Theme::Font::body, Theme::Font::strong}) {
        for (const QString& text : texts) {
            for (const auto& change : changes) {
                SCOPED_TRACE(text.left(24).toStdString() + " / " + change.name);
                PlainLabel label(text);
                label.setFont(Theme::font(font));
                QLabel plain(text);
                plain.setFont(label.font());
                // Measured once before the change, as a laid-out label is.
                EXPECT_EQ(label.sizeHint(), plain.sizeHint());
                change.apply(label);
                change.apply(plain);
                if (change.afterMeasuring) {
                    EXPECT_EQ(label.sizeHint(), plain.sizeHint());
                    EXPECT_EQ(label.minimumSizeHint(), plain.minimumSizeHint());
                }
                // And one first measured as changed answers as a label first measured so.
                PlainLabel fresh(text);
                fresh.setFont(Theme::font(font));
                change.apply(fresh);
                QLabel changed(text);
                changed.setFont(fresh.font());
                change.apply(changed);
                EXPECT_EQ(fresh.sizeHint(), changed.sizeHint());
                EXPECT_EQ(fresh.minimumSizeHint(), changed.minimumSizeHint());
            }
        }
    }
}

// A longer text asks for more room than a shorter one: the answers follow the text, not a first one.
TEST(PlainLabelTest, ALongerTextIsWider)
{
    PlainLabel label(u"Orders"_qs);
    const int shortWidth = label.sizeHint().width();
    label.setText(u"Orders of this week, by customer"_qs);
    EXPECT_GT(label.sizeHint().width(), shortWidth);
    EXPECT_EQ(label.minimumSizeHint(), label.sizeHint());
}
