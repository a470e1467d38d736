#pragma once

// The Cloud tab of the app sheet: the designed app's iCloud option, its container and what is
// wrong with the container's name, and where the option is real.

#include "designer/sheets/SettingsFields.h"

#include <QWidget>

class QLabel;

namespace kv {

class InspectorTextField;
class InspectorToggle;
class ProjectStore;

class CloudTab final : public QWidget
{
    Q_OBJECT
public:
    explicit CloudTab(ProjectStore& store, QWidget* parent = nullptr);

    InspectorToggle* cloudToggle() const { return m_toggle; }
    QWidget* containerRow() const { return m_containerRow; }
    InspectorTextField* containerField() const { return m_container; }
    QLabel* containerNote() const { return m_note; }
    QLabel* problem() const { return m_problem; }

private:
    void refresh();
    // The container check of the name as the field holds it, typed or kept.
    void showProblem(const QString& container);

    ProjectStore& m_store;
    SettingsFields m_fields;
    InspectorToggle* m_toggle = nullptr;
    QWidget* m_containerRow = nullptr;
    InspectorTextField* m_container = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_problem = nullptr;
};

} // namespace kv
