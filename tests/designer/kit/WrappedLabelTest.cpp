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
    plain.setWordWrap(true);
    plain.setFont(label.font());
    struct Case
    {
        const char* name;
        std::function<void(QLabel&)> change;
    };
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
        for (const int width : {120, 240, 480, 120}) {
            SCOPED_TRACE(width);
            EXPECT_EQ(label.heightForWidth(width), plain.heightForWidth(width));
        }
    }
    EXPECT_GT(label.heightForWidth(120), label.heightForWidth(480)) << "a narrow width wraps into more lines";
}
