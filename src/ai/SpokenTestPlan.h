#pragma once

// Turning a sentence about testing the app into test steps: the rules read it first, and only the
// parts they leave unclear go to the on-device model, when there is one. Each step the model
// answers is matched against the project before it becomes a test step.

#include "ai/TestSentenceClauses.h"
#include "preview/OnDeviceModel.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <expected>
#include <memory>

namespace kv {

class KelvasterProject;

namespace SpokenTestPlan {

using Reading = TestSentenceParser::Reading;

// The rules' steps followed by the model's; fails only when the model's answer fails, with a
// sentence for the person.
QCoro::Task<std::expected<Reading, QString>> read(QString sentence, std::shared_ptr<KelvasterProject> project,
                                                  std::shared_ptr<OnDeviceModel> model);

// What the model is told about the project before the sentence.
QString contextText(const KelvasterProject& project);
// The raw names of every test step kind, in their order.
const QStringList& allowedKinds();
// What the model is asked: the context and the unclear parts.
QString prompt(const KelvasterProject& project, const QStringList& unclear);
// How the model is told to answer.
QString instructions();

} // namespace SpokenTestPlan

} // namespace kv
