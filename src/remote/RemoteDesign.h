#pragma once

// What the remote control says of designing with AI: the shared design session's state, and the
// summary of a project built from a plan (its screens with their fields and handlers, its tables,
// the builder's notes and what the export would refuse).

#include "ai/AIDesignSession.h"

#include <QJsonArray>
#include <QJsonObject>

#include <qcoro/qcorotask.h>

#include <functional>

class QNetworkAccessManager;

namespace kv {

class DesignerSettings;
class KScreen;
class KelvasterProject;
class ProjectStore;

namespace RemoteDesign {

// The rounds of a conversation: kind, the first 80 characters of the ask, summary.
QJsonArray roundList(const QList<AIDesignSession::Round>& rounds);
// The session as "designstate" answers it; `hasKey` says whether an AI key is stored.
QJsonObject designState(const AIDesignSession& session, bool hasKey);

// One screen of a built project: name, title, whether it starts the app, its form's fields and
// every handler of its objects as "Object.Trigger: Verb → Verb".
QJsonObject screenSummary(const KelvasterProject& project, const KScreen& screen);
// A built project with the plan's name and summary, the builder's notes and the reply's tokens.
QJsonObject designSummary(const AIDesigner::Plan& plan, const KelvasterProject& project, const QStringList& notes,
                          const AIDesigner::Usage& usage);

// What the "design" command works with: the shared session and its settings, the window it shows
// its rounds in, and the front project a built design may replace.
struct DesignTools
{
    AIDesignSession& session;
    DesignerSettings& settings;
    std::function<void()> openWindow;
    QNetworkAccessManager* network = nullptr;
};

// The "design" command: straight from a description, from a plan file, as a round of the shared
// session, or as a replay of a stored reply through its window. Gives the whole answer.
QCoro::Task<QJsonObject> design(QJsonObject command, ProjectStore* store, DesignTools tools);

} // namespace RemoteDesign
} // namespace kv
