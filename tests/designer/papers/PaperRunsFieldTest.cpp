// The runs field: typing, chips, the words button, leaving an empty run, and the row rule of its
// wrapping line.

#include "designer/papers/PaperRunsField.h"
#include "ai/PaperFactory.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/papers/RunFlow.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kv;

namespace {

// A field whose caller stores every reported list, as a block card does.
struct RunsHost
{
    QWidget window;
    QList<PaperRun> runs;
    int reports = 0;
    // A child of the window, which deletes it; the host holds a plain pointer.
    PaperRunsField* field = nullptr;

    explicit RunsHost(QList<PaperRun> start)
        : runs(std::move(start))
    {
        // The list goes back into the field from inside the field's own report, so setRuns() has
        // to cope with being called while a keystroke or click is still being handled. The lambda
        // reads the field pointer through the host when it runs, as it is still null while the
        // constructor call is under way.
        field = new PaperRunsField(u"Type here"_qs, [this](const QList<PaperRun>& changed) {
            ++reports;
            runs = changed;
            field->setRuns(runs);
        }, &window);
        // The group without names is there for the menu test, which expects its entry to be
        // disabled.
        field->setChips({{u"Customers"_qs, {u"Name"_qs, u"City"_qs}}, {u"Empty"_qs, {}},
                         {u"The sheet"_qs, {u"@Today"_qs, u"@Page"_qs, u"@Pages"_qs}}});
        field->setRuns(runs);
        field->resize(400, 60);
        window.resize(420, 80);
        window.show();
        // A widget has the keyboard focus in an active window only, so the tests on hasFocus() and
        // on leaving a run depend on this wait.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

QList<QSize> flowSizes(std::initializer_list<std::pair<int, int>> sizes)
{
    QList<QSize> made;
    for (const auto& [w, h] : sizes)
        made.append(QSize(w, h));
    return made;
}

QList<QList<qsizetype>> rowIndices(const QList<RunFlow::Row>& rows)
{
    QList<QList<qsizetype>> indices;
    for (const auto& row : rows)
        indices.append(row.indices);
    return indices;
}

} // namespace

TEST(PaperRunsField, TypingReplacesTheRunAndLeavingItEmptyRemovesIt)
{
    RunsHost host({PaperRun{false, u"Dear "_qs}, PaperRun{true, u"Name"_qs}});
    auto* words = qobject_cast<RunTextField*>(host.field->runView(0));
    ASSERT_NE(words, nullptr);
    words->setFocus();
    // Puts the cursor at the end without selecting, so that the letters are added after "Dear "
    // and do not replace it.
    words->end(false);
    QTest::keyClicks(words, u"Ms"_qs);
    EXPECT_EQ(host.runs, (QList<PaperRun>{{false, u"Dear Ms"_qs}, {true, u"Name"_qs}}));
    EXPECT_EQ(host.reports, 2) << "one report per keystroke";

    words->selectAll();
    QTest::keyClick(words, Qt::Key_Backspace);
    EXPECT_EQ(host.runs.size(), 2) << "an emptied run stays while it has focus";
    EXPECT_EQ(host.runs.first(), (PaperRun{false, QString()}));
    EXPECT_EQ(words->placeholderText(), u"Type here"_qs);
    // Losing the focus is what removes the empty run. The chip then moves from index 1 to 0, which
    // is why the view is asked for again below and the old pointer is left alone.
    host.window.setFocus();
    words->clearFocus();
    EXPECT_EQ(host.runs, (QList<PaperRun>{{true, u"Name"_qs}}));
    EXPECT_NE(qobject_cast<RunChip*>(host.field->runView(0)), nullptr);
}

// An empty paragraph shows a field to type into, with its prompt; typing there makes the first
// run, and the words button puts the keyboard there.
TEST(PaperRunsField, AnEmptyFieldCanBeTypedIntoAtOnce)
{
    RunsHost host({});
    // With no runs at all there is still a view at index 0, so callers must not take the number of
    // views for the number of runs.
    auto* words = qobject_cast<RunTextField*>(host.field->runView(0));
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(words->isVisible());
    EXPECT_EQ(words->placeholderText(), u"Type here"_qs);
    QTest::mouseClick(host.field->wordsButton(), Qt::LeftButton);
    EXPECT_TRUE(host.runs.isEmpty()) << "no empty run is kept for it";
    EXPECT_TRUE(words->hasFocus());
    QTest::keyClicks(words, u"Dear"_qs);
    EXPECT_EQ(host.runs, (QList<PaperRun>{{false, u"Dear"_qs}}));
    // Each of the four keystrokes sent the list through setRuns(). The same widget has to survive
    // that, or the focus and the cursor would be lost after the first letter.
    EXPECT_EQ(host.field->runView(0), words) << "the field stays the one being typed into";
}

TEST(PaperRunsField, ChipsAndWordsAreAppendedAndChipsRemoved)
{
    RunsHost host({});
    QMenu* menu = host.field->placeholderMenu();
    EXPECT_EQ(host.field->placeholderButton()->toolTip(), u"Put a placeholder in"_qs);
    EXPECT_EQ(host.field->wordsButton()->toolTip(), u"Put words in"_qs);
    // Marks entries that open a submenu and those that are disabled, so one comparison covers
    // titles, order and state.
    QStringList titles;
    for (QAction* action : menu->actions())
        titles.append(action->text() + (action->menu() ? u" ▸"_qs : QString()) +
                      (action->isEnabled() ? QString() : u" (inert)"_qs));
    EXPECT_EQ(titles, (QStringList{u"Customers ▸"_qs, u"Empty (inert)"_qs, u"The sheet ▸"_qs}));

    menu->actions().at(0)->menu()->actions().at(1)->trigger(); // City
    // The same placeholder may stand in a paragraph more than once, so the second pick adds a
    // second run.
    menu->actions().at(0)->menu()->actions().at(1)->trigger(); // City again
    // Here the list ends in a chip, so the button appends an empty run to type into, unlike in an
    // empty field, where the prompt's field is already there.
    QTest::mouseClick(host.field->wordsButton(), Qt::LeftButton);
    EXPECT_EQ(host.runs, (QList<PaperRun>{{true, u"City"_qs}, {true, u"City"_qs}, {false, QString()}}));
    auto* appended = qobject_cast<RunTextField*>(host.field->runView(2));
    ASSERT_NE(appended, nullptr);
    EXPECT_TRUE(appended->placeholderText().isEmpty()) << "only a run at the start shows the prompt";
    EXPECT_TRUE(appended->hasFocus()) << "the words asked for take the keyboard";

    auto* chip = qobject_cast<RunChip*>(host.field->runView(0));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->name(), u"City"_qs);
    EXPECT_FALSE(chip->isMissing());
    // A placeholder no group offers any more is shown as missing, and its picture changes.
    const QImage offered = chip->grab().toImage();
    host.field->setChips({{u"The sheet"_qs, {u"@Today"_qs}}});
    // The chip fetched before setChips() is asked again, so the existing view has to be updated in
    // place. Offering City again below clears the way for the removal.
    EXPECT_TRUE(chip->isMissing());
    EXPECT_NE(chip->grab().toImage(), offered);
    host.field->setChips({{u"Customers"_qs, {u"Name"_qs, u"City"_qs}}});
    // Two equal chips stand side by side, so the removal has to go by position; going by name
    // would take both.
    QTest::mouseClick(chip->removeButton(), Qt::LeftButton);
    EXPECT_EQ(host.runs, (QList<PaperRun>{{true, u"City"_qs}, {false, QString()}}));
}

TEST(PaperRunsField, TheRowRuleCountsTheSpacingAfterEveryEarlierChild)
{
    struct Case
    {
        const char* what;
        QList<QSize> sizes;
        int width;
        QList<QList<qsizetype>> rows;
        int height;
    };
    // Rows are 4 apart and as high as their tallest child, but the whole is at least 20 high: one
    // row of 12 gives 20, and so does no row. 58 + 4 + 58 is exactly 120 and fits, while 59 makes
    // 121 and breaks. A child wider than the line gets a row to itself, so the fourth case is 10 +
    // 4 + 16 + 4 + 10 = 44.
    const Case cases[] = {
        // 50 + 4 + 60 = 114 fits 120; the third starts at 118 and 118 + 30 passes it.
        {"fits up to the width", flowSizes({{50, 10}, {60, 20}, {30, 10}}), 120, {{0, 1}, {2}}, 20 + 4 + 10},
        {"exactly the width", flowSizes({{58, 12}, {58, 12}}), 120, {{0, 1}}, 20},
        {"one point over", flowSizes({{58, 12}, {59, 12}}), 120, {{0}, {1}}, 12 + 4 + 12},
        {"wider than the width", flowSizes({{30, 10}, {200, 16}, {30, 10}}), 100, {{0}, {1}, {2}}, 44},
        {"narrower than every child", flowSizes({{30, 10}, {30, 10}}), 20, {{0}, {1}}, 24},
        {"empty", {}, 120, {}, 20},
    };
    for (const Case& c : cases) {
        const auto rows = RunFlow::rows(c.sizes, c.width, 4);
        EXPECT_EQ(rowIndices(rows), c.rows) << c.what;
        EXPECT_EQ(RunFlow::heightOf(rows, 4), c.height) << c.what;
    }

    // Placed: children centred on their row, rows exactly 4 apart; open width measures 400.
    QWidget host;
    auto* flow = new RunFlow(&host, 4, 4);
    QList<QWidget*> children;
    for (const QSize& size : flowSizes({{50, 10}, {60, 20}, {30, 10}})) {
        auto* child = new QWidget(&host);
        child->setFixedSize(size);
        flow->addWidget(child);
        children.append(child);
    }
    // The host is not shown, so the layout is run by hand.
    flow->setGeometry(QRect(0, 0, 120, 100));
    // The first row is 20 high, so the child of 10 sits (20 - 10) / 2 = 5 down. The second starts
    // at 50 + 4 = 54, and the next row at 20 + 4 = 24.
    EXPECT_EQ(children[0]->geometry(), QRect(0, 5, 50, 10));
    EXPECT_EQ(children[1]->geometry(), QRect(54, 0, 60, 20));
    EXPECT_EQ(children[2]->geometry(), QRect(0, 24, 30, 10));
    // The hint does not depend on the 120 just set: at 400 the children need 50 + 4 + 60 + 4 + 30
    // = 148 and share one row.
    EXPECT_EQ(flow->sizeHint(), QSize(400, 20));
}
