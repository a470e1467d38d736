/*
 * Drives the console through its question field, its buttons and the store's log, and reads the
 * result back from labels found by object name. A question goes from the field to the answerer
 * given to the constructor. The answer returns through a callback, and both are then written to
 * the store's log, whose entries the console shows as rows with the newest on top. Some tests pass
 * their own answerer to hold the answer back, others use the one that reads the running app's
 * trace. The rest measure colours, focus and heights on the widgets.
 */
#include "designer/console/ConsoleView.h"

#include "designer/kit/ChromeButton.h"
#include "preview/PreviewRuntime.h"
#include "store/StorePreview.h"
#include "support/Eventually.h"
#include "support/FocusMarks.h"
#include "support/WidgetFit.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kv;

namespace {

// Gives the log's messages in its own order, newest first, with one ">" for each level of indent:
// an entry "Done" at indent 1 becomes ">Done", at indent 0 it stays "Done".
QStringList messages(const ActivityLog& log)
{
    QStringList result;
    for (const auto& entry : log.entries())
        result << QString(int(entry.indent), u'>') + entry.message;
    return result;
}

// The rows of the log, top to bottom.
QList<QWidget*> shownRows(const ConsoleView& console)
{
    QList<QWidget*> rows;
    // Walking the layout gives the order on screen, which a search for children would not promise.
    // Items without a widget, such as spacing, and widgets with another object name are passed
    // over.
    auto* list = console.findChild<QWidget*>(u"rows"_qs)->layout();
    for (int i = 0; i < list->count(); ++i)
        if (QWidget* row = list->itemAt(i)->widget())
            if (row->objectName() == u"entry"_qs) rows << row;
    return rows;
}

// Visibility is asked relative to the parent, so a button counts even when the console itself was
// never shown, as in most of these tests. A hidden button gives nullptr, just like a missing one.
ChromeButton* buttonTitled(const QWidget& parent, const QString& title)
{
    for (auto* button : parent.findChildren<ChromeButton*>())
        if (button->title() == title && button->isVisibleTo(&parent)) return button;
    return nullptr;
}

} // namespace

TEST(ConsoleViewTest, AnEmptyLogSaysSoAndTheFirstEntryBringsClear)
{
    ProjectStore store;
    ConsoleView console(store, {}, {});
    EXPECT_TRUE(console.findChild<QLabel*>(u"empty"_qs)->isVisibleTo(&console));
    EXPECT_EQ(console.findChild<QLabel*>(u"empty"_qs)->text(),
              u"Nothing yet. Runs, exports and fetches show up here."_qs);
    EXPECT_EQ(buttonTitled(console, u"Clear"_qs), nullptr);

    store.log().add(ActivityLog::Kind::success, u"Saved Orders"_qs);
    ASSERT_NE(buttonTitled(console, u"Clear"_qs), nullptr);
    EXPECT_FALSE(console.findChild<QLabel*>(u"empty"_qs)->isVisibleTo(&console));
    buttonTitled(console, u"Clear"_qs)->click();
    // The button empties the store's log itself, not just the rows on screen.
    EXPECT_TRUE(store.log().entries().isEmpty());
    EXPECT_EQ(buttonTitled(console, u"Clear"_qs), nullptr);
}

TEST(ConsoleViewTest, AskingLogsTheTrimmedQuestionWithTheAnswerAboveIt)
{
    ProjectStore store;
    QStringList asked;
    // The answerer only stores the callback here, so the test decides when the answer arrives and
    // can look at the console while it is still thinking.
    std::function<void(QString)> pending;
    ConsoleView console(store,
                        [&](const QString& question, std::function<void(QString)> answered) {
                            asked << question;
                            pending = std::move(answered);
                        },
                        {});
    console.questionField()->setText(u"  why is the list empty? \t"_qs);
    QTest::keyClick(console.questionField(), Qt::Key_Return);
    QTest::keyClick(console.questionField(), Qt::Key_Return); // refused while the answer is worked out
    // Two presses of Return lead to one question, and the spaces and the tab around it are gone
    // before the answerer sees it.
    EXPECT_EQ(asked, QStringList{u"why is the list empty?"_qs});
    EXPECT_TRUE(console.isThinking());
    pending(u"The table has no rows."_qs);
    // The answer is the newer entry and so comes first, indented by one under which the ">"
    // appears; the question follows without indent.
    EXPECT_EQ(messages(store.log()),
              (QStringList{u">The table has no rows."_qs, u"You asked: why is the list empty?"_qs}));
    EXPECT_EQ(console.questionField()->text(), QString());
    EXPECT_FALSE(console.isThinking());

    // A blank question sends nothing.
    console.questionField()->setText(u" \t "_qs);
    // The console has stopped thinking by now, so it is the blank text that holds this question
    // back, not a pending answer.
    console.ask();
    EXPECT_EQ(asked.size(), 1);
}

TEST(ConsoleViewTest, APromptForEachModeAndDictationStaysOnThePhone)
{
    ProjectStore store;
    ConsoleView console(store, {}, {});
    EXPECT_EQ(console.questionField()->placeholderText(),
              u"Ask the app — switch to Preview and it answers from what it just did"_qs);
    // The default locale belongs to the whole process. It is kept here and put back below so that
    // later tests do not inherit German or English.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(
        ConsoleView::prompt(DesignerMode::preview),
        u"Ask the running app — „Warum ist die Liste leer?“ or \"what happens when I tap Save Contact?\""_qs);
    // An English desk asks its example in English.
    QLocale::setDefault(QLocale(QLocale::English));
    EXPECT_EQ(ConsoleView::prompt(DesignerMode::preview),
              u"Ask the running app — “Why is the list empty?” or \"what happens when I tap Save Contact?\""_qs);
    store.setMode(DesignerMode::preview);
    // Changing the mode rewrites the placeholder of the console already built. The English locale
    // must still be set at this point, since the prompt depends on it.
    EXPECT_EQ(console.questionField()->placeholderText(),
              u"Ask the running app — “Why is the list empty?” or \"what happens when I tap Save Contact?\""_qs);
    QLocale::setDefault(before);
    console.dictate();
    EXPECT_EQ(console.problem(), u"Dictate listens on the phone — this computer stages nothing here."_qs);
    EXPECT_TRUE(store.log().entries().isEmpty());
}

TEST(ConsoleViewTest, RowsShowDurationsAttachmentsAndJumps)
{
    ProjectStore store;
    QStringList opened;
    ConsoleView console(store, {}, [&](const QString& path) { opened << path; });
    ActivityLog::Entry picture;
    picture.message = u"Screenshot taken"_qs;
    picture.attachment = u"/tmp/shot.png"_qs;
    // The duration is in seconds: 125 is 2 times 60 plus 5, shown as "2m 05s" with the seconds
    // padded to two digits.
    picture.duration = 125;
    store.log().add(picture);
    ActivityLog::Entry report;
    report.message = u"Report written"_qs;
    report.attachment = u"/tmp/report.PNG"_qs;
    report.jump = ActivityLog::Jump{u"Home"_qs, std::nullopt};
    store.log().add(report);

    auto rows = shownRows(console);
    // The report was added last, so it is row 0 and the picture is row 1.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_NE(buttonTitled(*rows[0], u"Open"_qs), nullptr);
    EXPECT_NE(rows[0]->findChild<QLabel*>(u"jump"_qs), nullptr);
    EXPECT_NE(buttonTitled(*rows[1], u"Picture"_qs), nullptr);
    EXPECT_EQ(rows[1]->findChild<QLabel*>(u"duration"_qs)->text(), u"2m 05s"_qs);
    buttonTitled(*rows[1], u"Picture"_qs)->click();
    EXPECT_EQ(opened, QStringList{u"/tmp/shot.png"_qs});
}

// A failure reads in red; a success does not.
TEST(ConsoleViewTest, AFailureReadsInRed)
{
    ProjectStore store;
    ConsoleView console(store, {}, {});
    store.log().add(ActivityLog::Kind::success, u"Tests: 2 green, 0 red"_qs);
    store.log().add(ActivityLog::Kind::failure, u"Tests: 1 green, 1 red"_qs);
    ASSERT_EQ(shownRows(console).size(), 2);
    // Finds the row by its text and returns the colour its label is drawn in. If no row matches,
    // the test is marked failed and an invalid colour is returned.
    const auto ink = [&](const QString& message) {
        for (QWidget* row : shownRows(console))
            if (auto* label = row->findChild<QLabel*>(u"message"_qs); label->text() == message)
                return label->palette().color(QPalette::WindowText);
        ADD_FAILURE() << "no row says " << message.toStdString();
        return QColor();
    };
    // Red: a strong colour within 15 degrees of pure red.
    const auto red = [](const QColor& colour) {
        // Hue runs in a circle, so red lies at both ends: 10 and 350 are each 10 degrees away from
        // 0. A grey has no hue and reports -1, which the first condition turns down.
        const int hue = colour.hsvHue();
        return hue >= 0 && (hue <= 15 || hue >= 345) && colour.hsvSaturation() > 150;
    };
    EXPECT_TRUE(red(ink(u"Tests: 1 green, 1 red"_qs))) << ink(u"Tests: 1 green, 1 red"_qs).name().toStdString();
    EXPECT_FALSE(red(ink(u"Tests: 2 green, 0 red"_qs)));
}

TEST(ConsoleViewTest, TheRunningAppAnswersFromItsTraceAndElseSaysWhatItKnows)
{
    ProjectStore store;
    ConsoleView console(store, ConsoleView::runningAppAnswerer(store), {});
    console.questionField()->setText(u"Nothing happened"_qs);
    console.ask();
    // This answerer may finish after ask has returned, so the test waits for the thinking to end
    // before it reads the log.
    ASSERT_TRUE(test::eventually([&] { return !console.isThinking(); }));
    // Reading with value gives an empty string for an empty log, so a missing answer fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(messages(store.log()).value(0), u">No step has run yet, so nothing was refused or skipped."_qs);

    // No rule knows about colours and this computer has no language model.
    console.questionField()->setText(u"Welche Farbe hat der Knopf?"_qs);
    console.ask();
    ASSERT_TRUE(test::eventually([&] { return !console.isThinking(); }));
    EXPECT_TRUE(
        messages(store.log())
            .value(0)
            .startsWith(
                u">I don't know \u2014 the trace and the state say nothing about that. (The app is \""_qs));
}

// A question typed into the console is answered from the trace the console lists: the step that
// opened the screen shown.
TEST(ConsoleViewTest, WhyAScreenOpenedIsAnsweredFromTheTrace)
{
    ProjectStore store;
    const auto home = store.project()->screens.first();
    const auto detail = store.addScreen();
    ConsoleView console(store, ConsoleView::runningAppAnswerer(store), {});
    const auto runtime = store.runtime()->playing();
    ASSERT_NE(runtime, nullptr);
    runtime->setTrace({StepTrace{1, u"ListBoxContacts"_qs, home->name, u"OpenScreen"_qs, u"Open "_qs + detail->name,
                                 StepTrace::Outcome::ran, 0, std::nullopt}});
    // The stack ends in the detail screen, which makes it the one shown, while the trace holds the
    // step that opened it. The answer needs both.
    runtime->setNavigationStack({home->id, detail->id});
    QTest::keyClicks(console.questionField(), u"Why did this screen open?"_qs);
    console.ask();
    ASSERT_TRUE(test::eventually([&] { return !console.isThinking(); }));
    EXPECT_EQ(messages(store.log()).value(0), u">"_qs + detail->name + u" is shown because this step ran: ListBoxContacts on "_qs +
                                                  home->name + u": Open "_qs + detail->name + u" [ran]."_qs);
}

// A full log that gains an entry shows it at the top and loses its oldest: the rows of the entries
// that stay are the same rows, so a line logged costs its own row, not the log's 200. Entries put
// in another order are shown in that order.
TEST(ConsoleViewTest, ALoggedLineMakesOnlyItsOwnRow)
{
    ProjectStore store;
    ConsoleView console(store, {}, {});
    // The log is filled exactly to its limit, so the next line has to push out the oldest.
    for (qsizetype i = 0; i < ActivityLog::limit; ++i)
        store.log().add(ActivityLog::Kind::info, u"Line "_qs + QString::number(i));
    // The rows are compared by their label pointers: a row built anew with the same text would
    // have another address, and so count as another row.
    const auto rows = [&] {
        QList<QLabel*> shown;
        for (QWidget* row : shownRows(console))
            shown << row->findChild<QLabel*>(u"message"_qs);
        return shown;
    };
    const auto texts = [&] {
        QStringList shown;
        for (const QLabel* message : rows())
            shown << message->text();
        return shown;
    };
    const QList<QLabel*> before = rows();
    ASSERT_EQ(before.size(), ActivityLog::limit);
    store.log().add(ActivityLog::Kind::info, u"New"_qs);
    const QList<QLabel*> after = rows();
    ASSERT_EQ(after.size(), ActivityLog::limit);
    // Every kept row moves down by one: the label at 1 is the one that was at 0, and so on. The
    // last label from before belonged to the oldest entry and is left out of the comparison.
    EXPECT_EQ(after.mid(1), before.mid(0, ActivityLog::limit - 1));
    EXPECT_EQ(after.first()->text(), u"New"_qs);
    EXPECT_EQ(texts(), messages(store.log()));

    auto reversed = store.log().entries();
    std::reverse(reversed.begin(), reversed.end());
    store.log().setEntries(reversed);
    EXPECT_EQ(texts(), messages(store.log()));
    // Entries 3 to 7 remain, so this covers a list that shrinks at both ends.
    store.log().setEntries(reversed.mid(3, 5));
    EXPECT_EQ(texts(), messages(store.log()));
}

// The question field draws no frame inside its rounded box: the box wears the keyboard's ring
// while the field has the keys, and not before.
TEST(ConsoleViewTest, TheQuestionsBoxIsRingedWhileTheFieldHasTheKeys)
{
    // The store is declared before the window, so it is destroyed after it. The window owns the
    // field and the console, which uses the store until then.
    ProjectStore store;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* console = new ConsoleView(store, {}, {}, &window);
    column->addWidget(before);
    column->addWidget(console, 1);
    window.resize(420, 320);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* question = console->findChild<QLineEdit*>(u"question"_qs);
    ASSERT_NE(question, nullptr);
    QWidget* box = question->parentWidget();
    // The box's top edge, above the field and the buttons in it: only a ring draws there in the accent.
    const auto topEdge = [&] {
        const QImage picture = box->grab().toImage();
        return test::accentPixels(picture, QRect(0, 0, picture.width(), 3));
    };
    before->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(before->hasFocus());
    EXPECT_EQ(topEdge(), 0);
    // Tab walks from the field before the console into the question (past the microphone).
    for (int presses = 0; presses < 4 && !question->hasFocus(); ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(question->hasFocus());
    // Half the width is enough, as rounded corners leave parts of the top strip without the
    // accent: a box 400 wide needs 200 such pixels.
    EXPECT_GE(topEdge(), box->width() / 2);
    before->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(topEdge(), 0);
}

// However low the console is, its empty line is whole: the sentence where it has the room, else
// its first words, else nothing; never a line cut through.
TEST(ConsoleViewTest, TheEmptyLineIsWholeAtEveryHeight)
{
    ProjectStore store;
    ConsoleView console(store, {}, {});
    console.resize(340, 400);
    console.show();
    ASSERT_TRUE(test::settled());
    auto* empty = console.findChild<QLabel*>(u"empty"_qs);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), u"Nothing yet. Runs, exports and fetches show up here."_qs);
    // From the height where the question's row is whole (the log below it gives way first).
    auto* question = console.findChild<QLineEdit*>(u"question"_qs);
    ASSERT_NE(question, nullptr);
    int lowest = console.minimumSizeHint().height();
    // Grows the console one pixel at a time until the question has its full height. Passing 400
    // ends the loop even if that never happens.
    for (;; ++lowest) {
        console.resize(340, lowest);
        ASSERT_TRUE(test::settled());
        if (question->height() >= question->sizeHint().height() || lowest > 400) break;
    }
    QStringList faults;
    QSet<QString> said;
    // Steps of 3 over 160 pixels try 54 heights, from the lowest one found above up to 159 more.
    for (int height = lowest; height <= lowest + 160; height += 3) {
        console.resize(340, height);
        ASSERT_TRUE(test::settled());
        said.insert(empty->text());
        for (const QString& fault : test::WidgetFit{}.faults(console))
            faults << QString::number(height) + u": "_qs + fault;
        if (!empty->text().isEmpty()) {
            EXPECT_TRUE(empty->text() == u"Nothing yet."_qs ||
                        empty->text() == u"Nothing yet. Runs, exports and fetches show up here."_qs)
                << empty->text().toStdString();
        }
    }
    // Faults are gathered with their height and compared once, so a failure lists all the heights
    // at fault together.
    EXPECT_EQ(test::lines(faults), "");
    // The sweep has to meet both the short and the full sentence; a label that stayed empty
    // throughout would otherwise pass.
    EXPECT_TRUE(said.contains(u"Nothing yet."_qs));
    EXPECT_TRUE(said.contains(u"Nothing yet. Runs, exports and fetches show up here."_qs));
}
