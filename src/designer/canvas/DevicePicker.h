#pragma once

// The phone-size menu of the canvas bar: its label names the phone drawn, its menu lists the
// project's phones with how far the current screen overflows on each, then the other sizes.
// A moment after every change it measures the current screen on the project's phones again,
// measuring again only the controls the changes since the last time touched.

#include "core/models/project/DeviceSize.h"
#include "designer/canvas/FitResult.h"
#include "designer/kit/SingleShotTimer.h"

#include <QToolButton>

#include <functional>
#include <memory>

namespace kv {

class ProjectStore;

class DevicePicker final : public QToolButton
{
    Q_OBJECT
public:
    // The wait after a change runs on the timer given; none: the event loop's.
    DevicePicker(ProjectStore& store, bool addsToProject, QWidget* parent = nullptr,
                 std::unique_ptr<SingleShotTimer> wait = nullptr);

    static QList<DeviceSize> projectSizes(const ProjectStore& store);
    static QList<DeviceSize> otherSizes(const ProjectStore& store);
    QList<FitResult> overflowing() const;
    const QList<FitResult>& fit() const { return m_fit; }
    void setFit(QList<FitResult> fit);

    QString labelText() const;
    QString rowTitle(DeviceSize size) const;
    QString overText(DeviceSize size) const;
    QString projectHeader() const;
    QString helpText() const;
    // What choosing a size does: add it to the project when asked to, then show it.
    void choose(DeviceSize size);
    // The key of the waiting check: the current screen's id, "-" and the revision.
    QString refreshKey() const;
    // Runs the waiting check now, as the timer would.
    void refreshNow();
    // Whether a check waits for the changes to pause.
    bool isWaiting() const { return m_waiting; }
    const FitMeasures& measures() const { return m_measures; }
    // The menu as it is shown, built afresh.
    void rebuildMenu();

    // Compact: the phone symbol alone (the size named in the tooltip), where the bar has no room
    // for the label.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }

    QSize sizeHint() const override;
    // The least width it ever takes: compact, with the mark of a screen that does not fit.
    static int leastWidth();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void scheduleRefresh();

    ProjectStore& m_store;
    bool m_addsToProject;
    QList<FitResult> m_fit;
    FitMeasures m_measures;
    std::unique_ptr<SingleShotTimer> m_wait;
    bool m_waiting = false;
    QString m_key;
    bool m_compact = false;
};

} // namespace kv
