#pragma once

// Answers to a person's question about the app playing in the preview, in English or German: fixed
// rules read the trace and the preview's state first; when none applies the on-device model is
// asked with the facts of that moment, and without it the answer is a plain "I don't know".

#include "core/models/objects/KScreen.h"
#include "core/models/project/ProjectVariable.h"
#include "preview/StepTrace.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <utility>

namespace kv {

class DeviceIntelligence;
class KelvasterProject;
class PreviewRuntime;

// What the answers read of a project window.
struct RunningApp
{
    std::shared_ptr<const KelvasterProject> project;
    std::shared_ptr<const PreviewRuntime> runtime;
    // The window plays the app (rather than showing its design).
    bool previewing = false;
    // The screen the designer shows; the fallback when the preview shows none.
    KScreenPtr designerScreen;
};

struct AppAnswer
{
    QString text;
    // A rule wrote it (or it is the fixed "I don't know"); false when the model wrote it.
    bool byRule = true;

    bool operator==(const AppAnswer&) const = default;
};

inline constexpr char16_t dontKnowAnswer[] =
    u"I don't know \u2014 the trace and the state say nothing about that.";

// The rule answer, else the model's answer when the model may be asked, else "I don't know".
QCoro::Task<AppAnswer> answerAboutRunningApp(QString question, RunningApp app, bool modelAllowed,
                                             std::shared_ptr<DeviceIntelligence> intelligence);
// The answer of the first rule that applies; none when no rule does.
std::optional<QString> ruleAnswerAboutRunningApp(const QString& question, const RunningApp& app);
// The sentences of the steps after the traced step in its own step list; none when it is not found.
std::optional<QStringList> narratedStepsAfterTracedStep(const StepTrace& entry, const RunningApp& app);

// The model's answer from the facts of this moment, or "I don't know" with the first facts.
QCoro::Task<AppAnswer> modelAnswerAboutRunningApp(QString question, RunningApp app,
                                                  std::shared_ptr<DeviceIntelligence> intelligence);
// Plain English lines about the app and the preview's state right now.
QStringList runningAppFacts(const RunningApp& app, const QString& question);
// "Count = "3"", "Count = empty (kept between runs)".
QString variableFactText(const ProjectVariable& variable, const PreviewRuntime& runtime);
// The control the question names, with the screen it lies on.
std::optional<std::pair<KelvasterObjectPtr, KScreenPtr>> controlNamedInQuestion(const QString& question,
                                                                                const RunningApp& app);
// The rows a list-like control shows; none for other kinds of control.
std::optional<QList<QStringList>> rowsOfListControl(const KelvasterObject& control,
                                                    const PreviewRuntime& runtime);
// How a traced outcome reads in an answer: "ran", "skipped — its condition was false", ….
QString outcomeWords(StepTrace::Outcome outcome);

} // namespace kv
