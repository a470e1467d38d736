#pragma once

// What the on-device model is told about a flow before it reads the parts of a step sentence the
// rules left unclear: the flow, the screen's controls, what the event hands over, what a step can
// use, and the verbs it may choose from.

#include "core/models/behaviour/ActionTrigger.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KelvasterObject.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace kv {

class KelvasterProject;

namespace SpokenPlan {

// "The app is "Shop", about Orders; its tabs are Home, Stock; it has 3 screens."
QString appSummary(const KelvasterProject& project);
// The table a context names beside the object: its bound table, except for charts and 3D models,
// which the contexts show without one.
std::optional<QString> contextTable(const KelvasterObject& object);
// ", captioned "Save"", or nothing for an object without a caption.
QString captionPhrase(const KelvasterObject& object);
// Lines about the flow and the app; the level (0 to 2) shortens only the list of verbs.
QString contextText(const KelvasterObject& object, ActionTrigger trigger, const KScreen& screen,
                    const KelvasterProject& project, int level);

// The JSON object of a model's answer, also when the model wrapped it in a code fence or words;
// none when the answer holds no object.
std::optional<QJsonObject> answerObject(const QString& answer);
// The prompt followed by the shape the answer must have.
QString withAnswerShape(const QString& prompt, const QString& shape);

} // namespace SpokenPlan

} // namespace kv
