#pragma once

// The Tests tab: the person says an app test as a sentence (typed or dictated), reads every test of
// the project oldest first with its steps, its unclear parts and its last verdict, runs one or all,
// removes one, and clicks a failure to see what it names on the canvas. Every change goes through
// the store's test commands.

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
class QVBoxLayout;

namespace kv {

class ChromeButton;
class ProjectStore;

class TestsView final : public QWidget
{
    Q_OBJECT
public:
    using Dictation = MicButton::Dictation;

    explicit TestsView(ProjectStore& store, QWidget* parent = nullptr);

    void setDictation(Dictation dictation) { m_dictation = std::move(dictation); }

    // "green", "red", "proving nothing", or "not run yet" without a result.
    static QString verdictText(const std::optional<TestResult>& result);
    static QString unclearText(const QString& part);
    // The failure line of a failed run: the step it failed at, a colon, and the runner's reason.
    static QString failureText(const AppTest& test, const TestResult& result);

    // Hands the typed sentence to the store as a new test (Return does the same).
    void addTest();
    void dictate();
    void runTest(const QUuid& id);
    void runAll();
    void removeTest(const QUuid& id);

    bool isReading() const { return m_reading; }
    bool isRunning() const { return m_running > 0; }
    const std::optional<QString>& problem() const { return m_problem; }

    QLineEdit* field() const { return m_field; }
    MicButton* micButton() const { return m_mic; }
    ChromeButton* addButton() const { return m_add; }
    ChromeButton* runAllButton() const { return m_runAll; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* problemLabel() const { return m_problemLabel; }
    // The card of a test (object name "test"); null when the list does not show it.
    QWidget* card(const QUuid& id) const;
    // Within a card: "sentence", "verdict", "date", "step", "unclear", "failure"; buttons "Run", "Remove".
    static QList<QLabel*> labels(const QWidget* card, const QString& role);
    static ChromeButton* cardButton(const QWidget* card, const QString& title);

private:
    QCoro::Task<> read(QString sentence, bool spoken);
    QCoro::Task<> playOne(AppTest test);
    QCoro::Task<> playAll();
    void takeDictation(bool heard, const QString& text);
    void refreshStates();
    void refreshList();
    QWidget* makeCard(const AppTest& test, const std::optional<TestResult>& result);

    ProjectStore& m_store;
    Dictation m_dictation;
    bool m_reading = false;
    bool m_listening = false;
    qsizetype m_running = 0;
    std::optional<QString> m_problem;
    // What the cards show, so that they are made again only when it changes.
    QList<AppTest> m_shownTests;
    QHash<QUuid, TestResult> m_shownResults;

    MicButton* m_mic = nullptr;
    QLineEdit* m_field = nullptr;
    ChromeButton* m_add = nullptr;
    ChromeButton* m_runAll = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_lastRun = nullptr;
    QLabel* m_problemLabel = nullptr;
    QLabel* m_empty = nullptr;
    QVBoxLayout* m_cards = nullptr;
};

} // namespace kv
