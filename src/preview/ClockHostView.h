#pragma once

// The one-second clock of a project window's preview. While it runs it starts one tick of the
// playing app every second, each tick a task of its own; it draws nothing.

#include <QObject>
#include <QTimer>

#include <memory>

namespace kv {

class KelvasterProject;
class PreviewRuntime;

class ClockHostView final : public QObject
{
    Q_OBJECT

public:
    explicit ClockHostView(QObject* parent = nullptr);

    // The play the ticks advance and the project whose timers and modules they tick.
    void setRuntime(const std::shared_ptr<PreviewRuntime>& runtime) { m_runtime = runtime; }
    void setProject(const std::shared_ptr<KelvasterProject>& project) { m_project = project; }
    // On exactly while the window's store is in preview mode.
    void setRunning(bool running) { m_isRunning = running; }
    bool isRunning() const { return m_isRunning; }

    // What each second does: starts a tick when running, nothing otherwise.
    void clockFired();

private:
    QTimer m_timer;
    std::weak_ptr<PreviewRuntime> m_runtime;
    std::shared_ptr<KelvasterProject> m_project;
    bool m_isRunning = false;
};

} // namespace kv
