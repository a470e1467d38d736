#pragma once

// One variable of the designed app in a variables editor: a full line of columns (the app's
// variables) or a compact line whose start value and places open below it (a screen's or a
// module's). Every edit goes through the store by the variable's id; the editor hands the row a
// fresh copy after each change.

#include "core/models/project/ProjectVariable.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace kv {

class ChromeButton;
class InspectorCommitField;
class InspectorNumberField;
class InspectorTextField;
class ProjectStore;

class VariableRow final : public QWidget
{
    Q_OBJECT
public:
    VariableRow(ProjectStore& store, const ProjectVariable& variable, bool compact, QWidget* parent = nullptr);

    const ProjectVariable& variable() const { return m_variable; }
    bool isCompact() const { return m_compact; }
    bool isOpen() const { return m_isOpen; }
    // Shows the stored values of the variable, keeping the caret of a field being typed into.
    void setVariable(const ProjectVariable& variable);

    // The start value's hint for a type.
    static QString placeholder(ColumnType type);
    // Whether the type has decimal places.
    static bool hasPlaces(ColumnType type);

    QToolButton* typeMenu() const { return m_type; }
    InspectorCommitField* nameField() const { return m_name; }
    // Why the last name typed was refused; hidden while there is nothing to say.
    QLabel* nameRefusal() const { return m_nameNote; }
    InspectorTextField* startField() const { return m_start; }
    InspectorNumberField* placesField() const { return m_places; }
    QWidget* placesBlock() const { return m_placesBlock; }
    QWidget* startBlock() const { return m_startBlock; }
    QToolButton* keepSwitch() const { return m_keep; }
    ChromeButton* deleteButton() const { return m_delete; }
    QToolButton* disclosure() const { return m_disclosure; }
    // Flips the compact row open or closed, as its disclosure button does.
    void toggleOpen();

private:
    void refresh();

    ProjectStore& m_store;
    ProjectVariable m_variable;
    bool m_compact = false;
    bool m_isOpen = false;
    QToolButton* m_type = nullptr;
    InspectorCommitField* m_name = nullptr;
    QLabel* m_nameNote = nullptr;
    InspectorTextField* m_start = nullptr;
    InspectorNumberField* m_places = nullptr;
    QWidget* m_placesBlock = nullptr;
    QWidget* m_placesFiller = nullptr;
    QWidget* m_startBlock = nullptr;
    QToolButton* m_keep = nullptr;
    ChromeButton* m_delete = nullptr;
    QToolButton* m_disclosure = nullptr;
};

} // namespace kv
