#pragma once

// The project's app tests in a window of their own, beside its project window.

#include "designer/common/ProjectSideWindow.h"

namespace kv {

class TestsView;

class TestWindow final : public ProjectSideWindow
{
    Q_OBJECT
public:
    static constexpr QSize defaultSize{640, 560};

    TestWindow(std::optional<SideWindowTarget> target, ProjectSessions& sessions, QWidget* parent = nullptr);
    TestsView* view() const;

protected:
    QWidget* makeContent(ProjectStore& store) override;
};

} // namespace kv
