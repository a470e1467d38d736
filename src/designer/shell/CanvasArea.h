#pragma once

// The middle of the designer window: the phone canvas of the window's store.

#include "designer/kit/SingleShotTimer.h"
#include "store/ProjectStore.h"

#include <QWidget>

namespace kv {

class PhoneCanvasView;

class CanvasArea final : public QWidget
{
    Q_OBJECT
public:
    // The canvas's waits come from makeTimer; none: the event loop's.
    explicit CanvasArea(ProjectStore& store, QWidget* parent = nullptr,
                        const std::function<std::unique_ptr<SingleShotTimer>()>& makeTimer = {});
    // The text shown: the current screen's name, empty when the project has no screen.
    QString shownText() const;

    PhoneCanvasView* view() const { return m_view; }

private:
    ProjectStore& m_store;
    PhoneCanvasView* m_view = nullptr;
};

} // namespace kv
