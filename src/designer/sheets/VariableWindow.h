#pragma once

// The app's variables of one project in a window of their own, beside its project window.

#include "designer/common/ProjectSideWindow.h"

#include <functional>

namespace kv {

class VariablesEditor;

class VariableWindow final : public ProjectSideWindow
{
    Q_OBJECT
public:
    static constexpr QSize defaultSize{720, 520};

    VariableWindow(std::optional<SideWindowTarget> target, ProjectSessions& sessions,
                   std::function<void(const QString&)> reveal = {}, QWidget* parent = nullptr);
    VariablesEditor* editor() const;

protected:
    QWidget* makeContent(ProjectStore& store) override;

private:
    std::function<void(const QString&)> m_reveal;
};

} // namespace kv
