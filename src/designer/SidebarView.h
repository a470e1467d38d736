#pragma once

// The right column: a switch between the inspector of the selection and the palette. The chosen
// tab lives in the store, so other parts of the designer can switch it too.

#include "store/ProjectStore.h"

#include <QWidget>

namespace kv {

class SegmentedPicker;

class SidebarView final : public QWidget
{
    Q_OBJECT
public:
    explicit SidebarView(ProjectStore& store, QWidget* parent = nullptr);
    SegmentedPicker* picker() const { return m_picker; }
    // The content shown for the chosen tab.
    QWidget* content() const { return m_content; }

private:
    void refresh();

    ProjectStore& m_store;
    SegmentedPicker* m_picker = nullptr;
    QWidget* m_content = nullptr;
    std::optional<ProjectStore::SidebarTab> m_shown;
};

} // namespace kv
