#pragma once

// Two rows of the modules editor: when the shown module runs by itself (unless it has inputs, which
// a clock cannot pass), and the strip of its inputs with their names and kinds.

#include "core/models/project/KelvaModule.h"

#include <QWidget>

#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace kv {

class FlowRow;

class ChromeButton;
class InspectorMenu;
class InspectorNumberField;
class InspectorTextField;
class ProjectStore;
class PropertyFields;

class ModuleScheduleRow final : public QWidget
{
    Q_OBJECT
public:
    ModuleScheduleRow(ProjectStore& store, KelvaModulePtr module, QWidget* parent = nullptr);
    void setModule(KelvaModulePtr module);

    QLabel* symbol() const { return m_symbol; }
    QLabel* inputsSentence() const { return m_inputsSentence; }
    InspectorMenu* menu() const { return m_menu; }
    InspectorNumberField* hourField() const { return m_hour; }
    InspectorNumberField* minuteField() const { return m_minute; }
    QLabel* footnote() const { return m_footnote; }
    void refresh();

private:
    ProjectStore& m_store;
    KelvaModulePtr m_module;
    std::shared_ptr<PropertyFields> m_fields; // made from the schedule's rows
    QLabel* m_symbol = nullptr;
    QLabel* m_inputsSentence = nullptr;
    InspectorMenu* m_menu = nullptr;
    InspectorNumberField* m_hour = nullptr;
    QLabel* m_colon = nullptr;
    InspectorNumberField* m_minute = nullptr;
    QLabel* m_footnote = nullptr;
};

class ModuleInputsStrip final : public QWidget
{
    Q_OBJECT
public:
    ModuleInputsStrip(ProjectStore& store, KelvaModulePtr module, QWidget* parent = nullptr);
    void setModule(KelvaModulePtr module);

    struct Chip
    {
        QWidget* chip = nullptr;
        InspectorTextField* name = nullptr;
        InspectorMenu* kind = nullptr;
        ChromeButton* remove = nullptr;
        std::shared_ptr<PropertyFields> fields; // made from the input's rows
    };
    const QList<Chip>& chips() const { return m_chips; }
    QLabel* emptyText() const { return m_empty; }
    void refresh();

private:
    ProjectStore& m_store;
    KelvaModulePtr m_module;
    QLabel* m_empty = nullptr;
    // The chips wrap onto further rows where the window is too narrow for them side by side.
    QWidget* m_strip = nullptr;
    FlowRow* m_stripLayout = nullptr;
    QList<Chip> m_chips;
    QList<const ModuleParameter*> m_chipInputs; // the objects the chips write into
};

} // namespace kv
