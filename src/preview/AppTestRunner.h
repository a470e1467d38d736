#pragma once

// Plays an app test against a fresh preview runtime of the project, the way a person would play it
// in the preview, and gives its verdict, the sentence that explains a failure and the last lines of
// the step trace. Screens, controls and tables are found by the words the test uses.

#include "core/models/project/AppTest.h"
#include "core/models/project/TestResult.h"
#include "preview/PreviewRuntime.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kv {

class KelvasterProject;
class KScreen;

class AppTestRunner
{
public:
    // How many steps of the designed app one test may run in all: a screen whose handlers open it
    // again would otherwise run for ever.
    static constexpr qint64 stepBudget = 250;

    // The services of each test's runtime; the performer defaults to the preview's own.
    explicit AppTestRunner(PreviewRuntime::Services services = {});

    QCoro::Task<TestResult> run(AppTest test, std::shared_ptr<KelvasterProject> project,
                                std::optional<QString> projectFolder) const;

    // What a run meets on its way: every alert that came up (each text once, first first), the
    // notices shown since the last action, and whether the app is put away.
    struct Met
    {
        // The test's sentence, whose words a reason quotes as the person wrote them.
        QString sentence;
        QStringList alerts;
        QStringList notices;
        bool away = false;
        void take(const PreviewRuntime& runtime, PreviewRuntime::Field field);
    };
    // "On the way the app showed an alert: “…”." for the alerts a failed run met; empty for none.
    static QString metSentence(const QStringList& alerts);

    // None when the step holds, else the sentence that says why not.
    static QCoro::Task<std::optional<QString>> playStep(TestStep step,
                                                        std::shared_ptr<PreviewRuntime> runtime,
                                                        std::shared_ptr<KelvasterProject> project,
                                                        std::shared_ptr<Met> met = nullptr);

    // What of the app the test's steps name that is gone or no longer answers to the sentence's
    // words, one sentence each ("Nothing is called Button10 any more — the sentence calls it
    // “Save”."); empty while every step finds what it names. The run fails at the first of them.
    static QStringList outdated(const AppTest& test, const KelvasterProject& project);

    // ---- Finding things by the person's words ------------------------------------------------------
    static std::shared_ptr<KScreen> screenNamed(const KelvasterProject& project, const QString& name);
    static KelvasterObjectPtr controlNamed(const KScreen& screen, const QString& name);
    static QString visibleLabel(const KelvasterObject& object);
    static bool isShownAsSheet(const KelvasterProject& project, const KScreen& screen);
    static QString shownScreenName(const PreviewRuntime& runtime, const KelvasterProject& project);
    struct Reached
    {
        KelvasterObjectPtr control;
        std::shared_ptr<KScreen> screen;
    };
    // The control named, searched on the screen on show first; its screen is brought up first
    // when it lies elsewhere.
    static QCoro::Task<std::optional<Reached>> reachControlNamed(QString name,
                                                                 std::shared_ptr<PreviewRuntime> runtime,
                                                                 std::shared_ptr<KelvasterProject> project);

    // ---- What the running app shows -----------------------------------------------------------------
    static QString shownText(const PreviewRuntime& runtime, const KelvasterObject& control);
    static std::optional<QList<QStringList>> shownRows(const PreviewRuntime& runtime,
                                                       const KelvasterObject& control);
    static bool rowHolds(const QStringList& row, const QString& text);
    static QString rowsSummary(const QList<QStringList>& rows);
    // The trace's last six entries as "text [outcome]", oldest first.
    static QStringList trail(const PreviewRuntime& runtime);

private:
    PreviewRuntime::Services m_services;
};

} // namespace kv
