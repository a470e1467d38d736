/*
 * Holds MeasuredOnceLabel to the answers of a plain QLabel, which serves as the reference
 * throughout, so no pixel size is written down as expected. The labels get identical settings, are
 * asked for their size hints and heights, and are then changed and asked again, which would expose
 * a measurement kept too long. The last test compares the geometry a real layout gives rows of
 * both kinds.
 */
#include "designer/kit/MeasuredOnceLabel.h"

#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>

using namespace kv;

namespace {

// A named step applied through QLabel, so the same function changes the measured labels and the
// plain one alike.
struct Change
{
    const char* name;
    std::function<void(QLabel&)> apply;
};

// One setting after another, each kept for the ones after it: every setting a label's sizes follow.
const std::vector<Change>& changes()
{
    // The order matters, because the labels are never put back between steps: “two lines” is
    // measured in the bold title font, and “rich text” is still wrapped and limited to a width of
    // 180.
    static const std::vector<Change> all = {
        {"as made", [](QLabel&) {}},
        {"another symbol", [](QLabel& each) { each.setText(Symbol::glyph(u"flag.fill"_qs)); }},
        {"words", [](QLabel& each) { each.setText(u"Delivery notes"_qs); }},
        {"larger font", [](QLabel& each) { each.setFont(Theme::font(Theme::Font::title)); }},
        {"bold", [](QLabel& each) {
             // The label hands out its font as a copy, so the change has to be set back. Starting
             // from the current font keeps the title size of the step before.
             QFont font = each.font();
             font.setBold(true);
             each.setFont(font);
         }},
        {"two lines", [](QLabel& each) { each.setText(u"Delivery notes\nof this week"_qs); }},
        {"margin", [](QLabel& each) { each.setMargin(4); }},
        {"indent", [](QLabel& each) { each.setIndent(12); }},
        {"contents margins", [](QLabel& each) { each.setContentsMargins(3, 5, 7, 2); }},
        {"aligned centre", [](QLabel& each) { each.setAlignment(Qt::AlignCenter); }},
        {"fixed width", [](QLabel& each) { each.setFixedWidth(16); }},
        {"no fixed width", [](QLabel& each) { each.setMinimumWidth(0); }},
        {"least height", [](QLabel& each) { each.setMinimumHeight(40); }},
        {"frame", [](QLabel& each) { each.setFrameStyle(QFrame::Box | QFrame::Plain); }},
        {"long words", [](QLabel& each) {
             each.setText(u"A whole business: quotes and orders with the customers on a map, delivery notes, "
                          u"invoices and service tickets with a calendar of what is due"_qs);
         }},
        {"wrapped", [](QLabel& each) { each.setWordWrap(true); }},
        {"narrower limit", [](QLabel& each) { each.setMaximumWidth(180); }},
        {"rich text", [](QLabel& each) { each.setText(u"<b>Orders</b> and <i>invoices</i>"_qs); }},
        {"plain format", [](QLabel& each) { each.setTextFormat(Qt::PlainText); }},
        {"selectable", [](QLabel& each) { each.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
        {"mnemonic with a buddy", [](QLabel& each) {
             // The earlier “plain format” step is still in force, so the format is put back to
             // automatic first. QLabel treats the ampersand as a mnemonic only when it has a
             // buddy, so setting the buddy after the text changes what is measured without another
             // change of text.
             each.setTextFormat(Qt::AutoText);
             each.setText(u"&Name"_qs);
             each.setBuddy(each.parentWidget());
         }},
        {"empty", [](QLabel& each) { each.setText(QString()); }},
    };
    return all;
}

} // namespace

// A label measured once answers what a plain label of the same settings answers, after each setting
// changes on a label already measured, and for a second label alike that takes the measurement made
// for the first.
TEST(MeasuredOnceLabelTest, EveryHintIsThatOfAPlainLabelOfTheSameSettings)
{
    // Declared before the labels so that it is destroyed after them; a parent destroyed first
    // would try to delete children that live on the stack.
    QWidget parent;
    const QString symbol = Symbol::glyph(u"iphone"_qs);
    MeasuredOnceLabel first(symbol, &parent);
    MeasuredOnceLabel second(symbol, &parent);
    QLabel plain(symbol, &parent);
    for (QLabel* each : std::initializer_list<QLabel*>{&first, &second, &plain})
        each->setFont(Theme::font(Theme::Font::note));
    for (const auto& change : changes()) {
        SCOPED_TRACE(change.name);
        for (QLabel* each : std::initializer_list<QLabel*>{&first, &second, &plain})
            change.apply(*each);
        const QSize preferred = plain.sizeHint();
        const QSize least = plain.minimumSizeHint();
        EXPECT_EQ(first.sizeHint(), preferred);
        EXPECT_EQ(first.minimumSizeHint(), least);
        // The second label is asked in the opposite order, least size before preferred, so neither
        // answer may depend on the other having been asked for first.
        EXPECT_EQ(second.minimumSizeHint(), least);
        EXPECT_EQ(second.sizeHint(), preferred);
        // 92 comes back after 120 and 400, so a height kept from another width would show as a
        // difference.
        for (const int width : {92, 120, 400, 92}) {
            SCOPED_TRACE(width);
            const int height = plain.heightForWidth(width);
            EXPECT_EQ(first.heightForWidth(width), height);
            EXPECT_EQ(second.heightForWidth(width), height);
        }
    }
}

// A label showing a picture is measured by the picture, as a plain label is, and measured anew when
// it shows words again.
TEST(MeasuredOnceLabelTest, APictureIsMeasuredByItself)
{
    MeasuredOnceLabel label(u"Orders"_qs);
    QLabel plain(u"Orders"_qs);
    const QSize words = plain.sizeHint();
    EXPECT_EQ(label.sizeHint(), words);
    QPixmap picture(37, 23);
    picture.fill(Qt::red);
    label.setPixmap(picture);
    plain.setPixmap(picture);
    EXPECT_EQ(label.sizeHint(), plain.sizeHint());
    EXPECT_EQ(label.minimumSizeHint(), plain.minimumSizeHint());
    // Makes sure the picture's size differs from that of the words. Without this, the comparison
    // after the text returns could pass on a measurement that was never renewed.
    EXPECT_NE(label.sizeHint(), words);
    label.setText(u"Orders"_qs);
    EXPECT_EQ(label.sizeHint(), words);
}

// Rows of the same symbol and words, laid out, take the places rows of plain labels take.
TEST(MeasuredOnceLabelTest, RowsOfLabelsAlikeAreLaidOutAsPlainLabelsAre)
{
    // Builds one row from either kind of label with everything else equal. The names repeat every
    // three rows, so rows 0 and 3 both read “Screen 0” and the later one asks for a text already
    // measured.
    const auto rowOf = [](QWidget& column, int index, bool measuredOnce) {
        auto* row = new QWidget(&column);
        row->setGeometry(0, index * 26, 240, 26);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 0, 10, 0);
        line->setSpacing(7);
        const QString symbol = Symbol::glyph(u"iphone"_qs);
        const QString name = u"Screen "_qs + QString::number(index % 3);
        QLabel* parts[] = {measuredOnce ? new MeasuredOnceLabel(symbol, row) : new QLabel(symbol, row),
                           measuredOnce ? new MeasuredOnceLabel(name, row) : new QLabel(name, row)};
        // The left margin, this width and the spacing come to 12 + 14 + 7 = 33 pixels before the
        // name.
        parts[0]->setFixedWidth(14);
        for (QLabel* part : parts) {
            part->setFont(Theme::font(Theme::Font::body));
            line->addWidget(part);
        }
        // The stretch takes the spare width, leaving the name at its preferred width, so a wrong
        // hint shows in its geometry.
        line->addStretch(1);
        return row;
    };
    QWidget measured;
    QWidget plain;
    std::vector<QWidget*> measuredRows;
    std::vector<QWidget*> plainRows;
    for (int i = 0; i < 6; ++i) {
        measuredRows.push_back(rowOf(measured, i, true));
        plainRows.push_back(rowOf(plain, i, false));
    }
    measured.resize(240, 160);
    plain.resize(240, 160);
    measured.show();
    plain.show();
    for (std::size_t i = 0; i < measuredRows.size(); ++i) {
        // Carries out any pending layout now, so the geometry can be read without running the
        // event loop.
        measuredRows[i]->layout()->activate();
        plainRows[i]->layout()->activate();
        const auto mine = measuredRows[i]->findChildren<QLabel*>();
        const auto theirs = plainRows[i]->findChildren<QLabel*>();
        // Stops the test before the loop below indexes both lists with the same j.
        ASSERT_EQ(mine.size(), 2);
        ASSERT_EQ(theirs.size(), 2);
        for (qsizetype j = 0; j < mine.size(); ++j)
            EXPECT_EQ(mine[j]->geometry(), theirs[j]->geometry()) << "row " << i << ", part " << j;
    }
}
