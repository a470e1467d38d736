#pragma once

// The modules editor of one project in a window of its own, beside its project window.

#include "designer/common/ProjectSideWindow.h"

namespace kv {

class ModuleSheetView;

class ModuleWindow final : public ProjectSideWindow
{
    Q_OBJECT
public:
    static constexpr QSize defaultSize{1180, 780};

    ModuleWindow(std::optional<SideWindowTarget> target, ProjectSessions& sessions, QWidget* parent = nullptr);
    ModuleSheetView* editor() const;

protected:
    QWidget* makeContent(ProjectStore& store) override;
};

} // namespace kv
