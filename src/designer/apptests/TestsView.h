#pragma once

// The Tests tab: the person says an app test as a sentence (typed or dictated), reads the tests of
// the project oldest first with their steps, their unclear parts and their last verdicts, a page of
// them at a time, runs one or all (a full run shows how far it is and can be stopped), removes one,
// and clicks a failure to see what it names on the canvas. Every change goes through the store's
// test commands.

#include "core/models/project/AppTest.h"
#include "core/models/project/TestResult.h"
#include "designer/kit/MicButton.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace kv {

class ChromeButton;
class ProjectStore;

class TestsView final : public QWidget
{
    Q_OBJECT
public:
    using Dictation = MicButton::Dictation;

    // The most tests shown at once; the others are a page away. A project may hold thousands of
    // tests, and a page is laid out again at every verdict a run gives in sight (about 1.5 ms a
    // card in a release build): a page of 25 keeps the window answering within 50 ms.
    static constexpr qsizetype pageSize = 25;

    explicit TestsView(ProjectStore& store, QWidget* parent = nullptr);

    void setDictation(Dictation dictation) { m_dictation = std::move(dictation); }

    // "green", "red", "proving nothing", or "not run yet" without a result.
    static QString verdictText(const std::optional<TestResult>& result);
    static QString unclearText(const QString& part);
    // The failure line of a failed run: the step it failed at, a colon, and the runner's reason.
    static QString failureText(const AppTest& test, const TestResult& result);
    // The line under a verdict made before the app last changed (an undo included).
    static QString staleText();
    // "3 green, 1 red, 2 not run yet; 1 verdict is from before the last change": the tests of the
    // project as their verdicts stand, counted over the verdicts of the app as it stands.
    QString tallyText() const;

    // Hands the typed sentence to the store as a new test (Return does the same).
    void addTest();
    void dictate();
    void runTest(const QUuid& id);
    void runAll();
    // Asks the full run under way to stop after the test it is running.
    void stopRun();
    void removeTest(const QUuid& id);
    // Reads the test's sentence again against the app as it stands (its card's "Read Again").
    void readAgain(const QUuid& id);
    // Shows the page of tests that begins with the test at `first` (counted from 0).
    void showPage(qsizetype first);
    qsizetype pageStart() const { return m_first; }

    bool isReading() const { return m_reading; }
    bool isRunning() const { return m_running > 0; }
    const std::optional<QString>& problem() const { return m_problem; }

    QLineEdit* field() const { return m_field; }
    MicButton* micButton() const { return m_mic; }
    ChromeButton* addButton() const { return m_add; }
    ChromeButton* runAllButton() const { return m_runAll; }
    ChromeButton* stopButton() const { return m_stop; }
    // "Tests 101–200 of 10,000", with the buttons to the pages before and after; hidden while every
    // test fits on one page.
    QLabel* pageLabel() const { return m_pageLabel; }
    ChromeButton* previousPageButton() const { return m_previousPage; }
    ChromeButton* nextPageButton() const { return m_nextPage; }
    QLabel* lastRunLabel() const { return m_lastRun; }
    // The count of the tests' verdicts; hidden without tests.
    QLabel* tallyLabel() const { return m_tally; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* problemLabel() const { return m_problemLabel; }
    // The card of a test (object name "test"); null when the list does not show it.
    QWidget* card(const QUuid& id) const;
    // Within a card: "sentence", "verdict", "date", "step", "unclear", "failure", "stale" (a verdict
    // from before the last change), "outdated" (what its steps name that is gone or renamed);
    // buttons "Run", "Remove", and "Read Again" under the lines while the test has unclear parts,
    // outdated steps or a red verdict.
    static QList<QLabel*> labels(const QWidget* card, const QString& role);
    static ChromeButton* cardButton(const QWidget* card, const QString& title);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> read(QString sentence, bool spoken);
    QCoro::Task<> playOne(AppTest test);
    QCoro::Task<> readOnceMore(QUuid id);
    QCoro::Task<> playAll();
    void takeDictation(bool heard, const QString& text);
    void refreshStates();
    void refreshList();
    void refreshPager();
    // What a card shows of its test beside its steps: its verdict, whether that is of the app as it
    // stands, and what of the app its steps name that is gone.
    struct CardState
    {
        std::optional<TestResult> result;
        bool current = true;
        QStringList outdated;
        bool operator==(const CardState&) const = default;
    };
    CardState stateOf(const AppTest& test) const;
    QWidget* makeCard(const AppTest& test, const CardState& state);
    // The verdict line of a card and its failure line, if any, for a result of its test.
    void showVerdict(QWidget* card, const AppTest& test, const CardState& state);
    static void dropCard(QWidget* card);

    ProjectStore& m_store;
    Dictation m_dictation;
    bool m_reading = false;
    bool m_listening = false;
    bool m_shownOnce = false;
    qsizetype m_running = 0;
    std::optional<QString> m_problem;
    // What the cards of the page show, so that they are made again only when it changes.
    qsizetype m_first = 0;
    QList<AppTest> m_shownTests;
    QList<CardState> m_shownStates;

    MicButton* m_mic = nullptr;
    QLineEdit* m_field = nullptr;
    ChromeButton* m_add = nullptr;
    ChromeButton* m_runAll = nullptr;
    ChromeButton* m_stop = nullptr;
    QWidget* m_pager = nullptr;
    QLabel* m_pageLabel = nullptr;
    ChromeButton* m_previousPage = nullptr;
    ChromeButton* m_nextPage = nullptr;
    QScrollArea* m_scroll = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_lastRun = nullptr;
    QLabel* m_tally = nullptr;
    QLabel* m_problemLabel = nullptr;
    QLabel* m_empty = nullptr;
    QVBoxLayout* m_cards = nullptr;
};

} // namespace kv
