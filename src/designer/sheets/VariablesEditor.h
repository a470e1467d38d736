#pragma once

// The app's own variables in full rows under column headings, the "Add" button, and what Keep
// does, with the file and the key where the preview keeps remembered values.

#include "core/models/project/ProjectVariable.h"

#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace kv {

class ChromeButton;
class KelvasterProject;
class ProjectStore;
class VariableRow;

class VariablesEditor final : public QWidget
{
    Q_OBJECT
public:
    // `reveal` shows a file or folder in the file manager; none: the desktop's.
    explicit VariablesEditor(ProjectStore& store, std::function<void(const QString&)> reveal = {},
                             QWidget* parent = nullptr);

    // The app-scoped variables, in project order.
    static QList<ProjectVariable> appVariables(const KelvasterProject& project);
    // The file the preview keeps remembered values in.
    static QString previewPreferencesURL();
    // The key of the first kept app variable, else of the first app variable.
    static QString exampleKey(const KelvasterProject& project);
    // The preferences path for display: the home folder as "~", split at "/".
    static QStringList pathParts(const QString& path);

    ChromeButton* addButton() const { return m_add; }
    QList<VariableRow*> rows() const { return m_rows; }
    QLabel* emptyText() const { return m_empty; }
    QWidget* headings() const { return m_headings; }
    QWidget* keepExplanation() const { return m_explanation; }
    QLabel* keyLine() const { return m_key; }
    QWidget* pathChip() const { return m_chip; }
    ChromeButton* showButton() const { return m_show; }
    void showInFileManager();

private:
    void refresh();

    ProjectStore& m_store;
    std::function<void(const QString&)> m_reveal;
    ChromeButton* m_add = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_headings = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QList<VariableRow*> m_rows;
    QList<QUuid> m_rowIDs;
    QWidget* m_explanation = nullptr;
    QWidget* m_chip = nullptr;
    QLabel* m_key = nullptr;
    ChromeButton* m_show = nullptr;
};

} // namespace kv
