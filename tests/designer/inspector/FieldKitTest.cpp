#include "designer/kit/FieldKit.h"
#include "designer/kit/Theme.h"
#include "designer/kit/ChromeButton.h"
#include "support/FocusMarks.h"
#include "support/QStringPrinting.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace kv {
namespace {

// A window that takes keyboard focus, with a second field to move focus to.
struct FieldKitWindow
{
    QWidget window;
    QLineEdit* elsewhere = new QLineEdit(&window);

    explicit FieldKitWindow(QWidget* field)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(elsewhere);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

struct LocaleScope
{
    QLocale saved;
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved); }
};

TEST(FieldKit, CommitFieldHandsOverOnReturnAndOnLeavingAndKeepsItsDraftMeanwhile)
{
    QStringList commits;
    auto* field = new InspectorCommitField(u"Total"_qs, [&](const QString& text) { commits.append(text); });
    FieldKitWindow w(field);

    field->edit()->setFocus();
    QTest::keyClick(field->edit(), Qt::Key_Return);
    EXPECT_EQ(commits, QStringList{u"Total"_qs}); // unchanged text, once
    // The keyboard stays in the field, its text chosen from the start.
    EXPECT_TRUE(field->edit()->hasFocus());
    EXPECT_EQ(field->edit()->selectedText(), u"Total"_qs);
    EXPECT_EQ(field->edit()->cursorPosition(), 0);

    field->edit()->setFocus();
    field->edit()->selectAll();
    EXPECT_FALSE(field->showsReturnMarker());
    QTest::keyClicks(field->edit(), u"Sum"_qs);
    EXPECT_TRUE(field->showsReturnMarker());
    field->setValue(u"Changed elsewhere"_qs); // a value from outside leaves the draft alone
    EXPECT_EQ(field->draft(), u"Sum");
    w.elsewhere->setFocus();
    EXPECT_EQ(commits, (QStringList{u"Total"_qs, u"Sum"_qs}));
    EXPECT_EQ(field->draft(), u"Changed elsewhere"); // the caller's value once focus left
    EXPECT_FALSE(field->showsReturnMarker());

    // Typed back to the value, the marker goes; leaving hands nothing over.
    field->setValue(u"Ab"_qs);
    field->edit()->setFocus();
    field->edit()->end(false);
    QTest::keyClick(field->edit(), Qt::Key_C);
    EXPECT_TRUE(field->showsReturnMarker());
    QTest::keyClick(field->edit(), Qt::Key_Backspace);
    EXPECT_FALSE(field->showsReturnMarker());
    w.elsewhere->setFocus();
    EXPECT_EQ(commits.size(), 2);
}

// A name too long for its field is written with "…" while nobody types into it, drawn where the
// edit writes its text, and whole again with the keyboard; the draft is the whole name throughout,
// so leaving the field hands nothing over and typing at the end extends the whole name.
TEST(FieldKit, CommitFieldWritesALongNameCutWithAnEllipsisUntilItIsEdited)
{
    const QString name = u"BarButtonAddTaskAndCloseTheSheet"_qs;
    QStringList commits;
    auto* field = new InspectorCommitField(name, [&](const QString& text) { commits.append(text); });
    field->setFixedWidth(160);
    FieldKitWindow w(field);
    const QFontMetrics metrics(field->edit()->font());
    ASSERT_GT(metrics.horizontalAdvance(name), field->edit()->width());

    const QString shown = field->shownText();
    EXPECT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
    EXPECT_TRUE(name.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_GE(shown.size(), 6) << shown.toStdString();
    EXPECT_LT(metrics.horizontalAdvance(shown), field->edit()->width() - 14);
    EXPECT_EQ(field->draft(), name);

    // Drawn as the edit draws a text of that length: the same pixels as a field holding it.
    auto* plain = new InspectorCommitField(shown, {});
    plain->setFixedWidth(160);
    w.window.layout()->addWidget(plain);
    plain->show();
    QApplication::processEvents();
    ASSERT_EQ(plain->shownText(), shown);
    ASSERT_EQ(plain->edit()->size(), field->edit()->size());
    EXPECT_EQ(field->edit()->grab().toImage(), plain->edit()->grab().toImage());

    // A name that fits is written whole.
    field->setValue(u"ScreenParts"_qs);
    EXPECT_EQ(field->shownText(), u"ScreenParts"_qs);
    field->setValue(name);

    QTest::mouseClick(field->edit(), Qt::LeftButton, {}, field->edit()->rect().center());
    ASSERT_TRUE(field->edit()->hasFocus());
    EXPECT_EQ(field->shownText(), name);
    w.elsewhere->setFocus();
    EXPECT_TRUE(commits.isEmpty());
    EXPECT_TRUE(field->shownText().endsWith(u'…'));
    field->edit()->setFocus();
    field->edit()->end(false);
    QTest::keyClicks(field->edit(), u"s"_qs);
    QTest::keyClick(field->edit(), Qt::Key_Return);
    EXPECT_EQ(commits, QStringList{name + u"s"_qs});
}

TEST(FieldKit, NumberFieldShowsAndReadsTheLocalesNumbersAndRefusesTheRest)
{
    {
        LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(InspectorNumberField::formatted(7), u"7");
        EXPECT_EQ(InspectorNumberField::formatted(1.234), u"1.23");
        EXPECT_EQ(InspectorNumberField::formatted(-0.001), u"0");
        struct Case
        {
            QString typed;
            std::optional<double> number;
            QString refusal;
        };
        const QList<Case> cases{
            {u"2.5"_qs, 2.5, {}},
            {u" 12 "_qs, 12, {}},
            {u"abc"_qs, std::nullopt, u"“abc” is not a number."_qs},
            {u"1e309"_qs, std::nullopt, u"“1e309” is too large a number to keep."_qs},
            {u""_qs, std::nullopt, u"Type a number here."_qs},
        };
        for (const Case& c : cases) {
            QString refusal;
            EXPECT_EQ(InspectorNumberField::read(c.typed, &refusal), c.number) << c.typed.toStdString();
            EXPECT_EQ(refusal, c.refusal);
        }
    }
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(InspectorNumberField::formatted(2.5), u"2,5");
    EXPECT_EQ(InspectorNumberField::read(u"2,5"_qs, nullptr), 2.5);

    QList<double> written;
    auto* field = new InspectorNumberField([&](double number) { written.append(number); });
    QStringList refusals;
    QObject::connect(field, &InspectorNumberField::refused, [&](const QString& s) { refusals.append(s); });
    FieldKitWindow w(field);
    field->setValue(3);
    field->edit()->setFocus();
    field->edit()->selectAll();
    QTest::keyClicks(field->edit(), u"zwei"_qs);
    QTest::keyClick(field->edit(), Qt::Key_Return);
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(refusals, QStringList{u"“zwei” is not a number."_qs});
    EXPECT_EQ(field->edit()->text(), u"3");
    field->edit()->selectAll();
    QTest::keyClicks(field->edit(), u"4,75"_qs);
    w.elsewhere->setFocus(); // leaving the field ends the edit too
    EXPECT_EQ(written, QList<double>{4.75});
}

TEST(FieldKit, ToggleMenuAndStringList)
{
    QList<bool> flips;
    InspectorToggle bare(QString(), [&](bool on) { flips.append(on); });
    InspectorToggle captioned(u"Show tab bar"_qs, [&](bool on) { flips.append(on); });
    EXPECT_EQ(bare.sizeHint().width(), 15);
    captioned.resize(captioned.sizeHint());
    QTest::mouseClick(&captioned, Qt::LeftButton, {}, QPoint(17, captioned.height() / 2)); // the gap
    QTest::mouseClick(&bare, Qt::LeftButton, {}, QPoint(7, 7));
    EXPECT_EQ(flips, (QList<bool>{true, true}));
    EXPECT_TRUE(captioned.isOn());

    QStringList chosen;
    InspectorMenu menu({{u"body"_qs, u"Body"_qs, u"text.alignleft"_qs, {}}, {u"big"_qs, u"Big"_qs, {}, {}}},
                       u"—"_qs, [&](const QString& key) { chosen.append(key); });
    EXPECT_EQ(menu.shownText(), u"—");
    menu.setSelection(u"big"_qs);
    EXPECT_EQ(menu.shownText(), u"Big");
    menu.menu()->actions().first()->trigger();
    EXPECT_EQ(chosen, QStringList{u"body"_qs});
    EXPECT_TRUE(menu.shownText().endsWith(u"  Body"));
    InspectorMenu empty({}, u"None"_qs, {});
    EXPECT_EQ(empty.shownText(), u"None");
    EXPECT_TRUE(empty.menu()->actions().isEmpty());

    QList<QStringList> lists;
    InspectorStringList list(u"Column"_qs, u"Add Column"_qs,
                             [&](const QStringList& values) { lists.append(values); });
    list.addButton()->click();
    EXPECT_EQ(lists.last(), QStringList{u"Column 1"_qs});
    list.setValues({u"A"_qs, u"B"_qs, u"C"_qs});
    list.removeButton(1)->click();
    EXPECT_EQ(lists.last(), (QStringList{u"A"_qs, u"C"_qs}));
    // A field not being typed into shows the start of its text; the person puts the caret at the end.
    list.field(1)->edit()->end(false);
    QTest::keyClicks(list.field(1)->edit(), u"!"_qs);
    EXPECT_EQ(lists.last(), (QStringList{u"A"_qs, u"C!"_qs}));
}

// A toggle's caption wraps at its width, word by word, and its height follows the lines; a new
// caption or a new width is wrapped anew, never drawn with the lines of the one before.
TEST(FieldKit, AToggleWrapsItsCaptionAtItsWidthAndFollowsANewCaption)
{
    const QFontMetricsF metrics(Theme::font(Theme::Font::body));
    const QString six = u"word word word word word word"_qs;
    const QString one = u"word"_qs;
    const int captionLeft = 21; // the box and its gap
    InspectorToggle toggle(six, {});
    const int narrow = captionLeft + int(std::ceil(metrics.horizontalAdvance(u"word word"_qs))) + 2;
    const int wide = captionLeft + int(std::ceil(metrics.horizontalAdvance(six))) + 10;
    // At the caption's own width it stands on one line; a pixel less and its last word wraps.
    const int whole = captionLeft + int(std::ceil(metrics.horizontalAdvance(six)));
    const int short1 = captionLeft + int(std::floor(metrics.horizontalAdvance(six))) - 1;
    struct Case
    {
        const char* name;
        QString caption;
        int width;
        qsizetype lines;
    };
    const Case cases[] = {
        {"six words, narrow", six, narrow, 3},
        {"six words, wide", six, wide, 1},
        {"six words, narrow again", six, narrow, 3},
        {"one word, same width", one, narrow, 1},
        {"six words once more", six, narrow, 3},
        {"six words, at their own width", six, whole, 1},
        {"six words, a pixel short", six, short1, 2},
        {"one word, at six words' width", one, whole, 1},
        {"six words, wide after narrow", six, wide, 1},
    };
    const int oneLine = toggle.heightForWidth(wide);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toggle.setText(c.caption);
        toggle.resize(c.width, toggle.heightForWidth(c.width));
        const QStringList shown = toggle.shownText().split(u'\n');
        EXPECT_EQ(shown.size(), c.lines);
        EXPECT_EQ(shown.join(u' '), c.caption);
        for (const QString& line : shown)
            EXPECT_LE(metrics.horizontalAdvance(line), c.width - captionLeft) << line.toStdString();
        EXPECT_EQ(toggle.heightForWidth(c.width) > oneLine, c.lines > 1);
    }
}

} // namespace
} // namespace kv


namespace kv {
namespace {

// Whether the picture holds the accent of a focus ring.
bool fieldKitShowsRing(QWidget& widget)
{
    return test::accentPixels(widget.grab().toImage()) > 0;
}

} // namespace

// Tab reaches a toggle and a menu, each shows a ring while it has the keyboard, Space flips the
// toggle, and the menu opens by key at its chosen value, from which the arrows and Return choose.
TEST(FieldKit, TabReachesTheToggleAndTheMenuWhichTheKeysWork)
{
    QList<bool> flips;
    QStringList chosen;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    auto* first = new QLineEdit(box);
    auto* toggle = new InspectorToggle(QString(), [&](bool on) { flips.append(on); }, box);
    auto* menu = new InspectorMenu({{u"body"_qs, u"Body"_qs, {}, {}}, {u"title"_qs, u"Title"_qs, {}, {}},
                                    {u"caption"_qs, u"Caption"_qs, {}, {}}},
                                   u"—"_qs, [&](const QString& key) { chosen.append(key); }, box);
    menu->setSelection(u"title"_qs);
    for (QWidget* part : {static_cast<QWidget*>(first), static_cast<QWidget*>(toggle), static_cast<QWidget*>(menu)})
        column->addWidget(part);
    FieldKitWindow w(box);
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    EXPECT_FALSE(fieldKitShowsRing(*toggle));

    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), toggle);
    EXPECT_TRUE(fieldKitShowsRing(*toggle));
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_EQ(flips, QList<bool>{true});
    EXPECT_TRUE(toggle->isOn());

    EXPECT_FALSE(fieldKitShowsRing(*menu));
    const QImage tickedWithKeyboard = toggle->grab().toImage();
    QTest::keyClick(toggle, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), menu);
    EXPECT_NE(toggle->grab().toImage(), tickedWithKeyboard) << "the ticked box keeps its mark";
    EXPECT_TRUE(fieldKitShowsRing(*menu));
    for (const auto key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Down}) {
        SCOPED_TRACE(key);
        chosen.clear();
        QTest::keyClick(menu, key);
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(open, menu->menu());
        ASSERT_NE(open->activeAction(), nullptr);
        EXPECT_EQ(open->activeAction()->text(), u"Title"_qs);
        QTest::keyClick(open, Qt::Key_Down);
        QTest::keyClick(open, Qt::Key_Return);
        EXPECT_EQ(chosen, QStringList{u"caption"_qs});
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        menu->setSelection(u"title"_qs);
    }
    // A click leaves the keyboard where it was.
    first->setFocus();
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(7, toggle->height() / 2));
    EXPECT_EQ(flips, (QList<bool>{true, false}));
    EXPECT_EQ(QApplication::focusWidget(), first);
}

} // namespace kv
