#pragma once

// The right column: a switch between the inspector of the selection and the palette. The chosen
// tab lives in the store, so other parts of the designer can switch it too.

#include "store/ProjectStore.h"

#include <QWidget>

#include <functional>

namespace kv {

class SegmentedPicker;

class SidebarView final : public QWidget
{
    Q_OBJECT
public:
    // `openWindow` opens an application window by its identifier, for the palette's own button.
    explicit SidebarView(ProjectStore& store, std::function<void(const QString&)> openWindow = {},
                         QWidget* parent = nullptr);
    SegmentedPicker* picker() const { return m_picker; }
    // The content shown for the chosen tab.
    QWidget* content() const { return m_content; }

private:
    void refresh();

    ProjectStore& m_store;
    std::function<void(const QString&)> m_openWindow;
    SegmentedPicker* m_picker = nullptr;
    QWidget* m_content = nullptr;
    std::optional<ProjectStore::SidebarTab> m_shown;
};

} // namespace kv
