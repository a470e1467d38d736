#pragma once

// The Settings tab of the app sheet: the designed app's own settings page, grouped by group text,
// with groups and settings added, renamed, moved and removed, and one setting at a time opened
// for its fields. Each setting says how often it is used.

#include "core/models/project/AppPreference.h"

#include <QWidget>

#include <memory>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace kv {

class ChromeButton;
class InspectorCommitField;
class InspectorMenu;
class InspectorStringList;
class InspectorTextField;
class InspectorToggle;
class ProjectStore;
class PropertyFields;

class PreferencesEditor final : public QWidget
{
    Q_OBJECT
public:
    explicit PreferencesEditor(ProjectStore& store, QWidget* parent = nullptr);

    static QString kindLabel(AppPreference::Kind kind);
    static QString kindSymbol(AppPreference::Kind kind);

    const std::optional<QUuid>& editing() const { return m_editing; }
    void setEditing(std::optional<QUuid> id);
    void toggleEditing(const QUuid& id);
    void addGroup();
    void addSetting(const QString& group);

    struct GroupBlock
    {
        QString group;
        InspectorCommitField* name = nullptr;
        QLabel* count = nullptr;
        ChromeButton* add = nullptr;
    };
    struct SettingRow
    {
        QUuid id;
        QWidget* summary = nullptr;
        QLabel* title = nullptr;
        QLabel* name = nullptr;
        QLabel* kind = nullptr;
        QLabel* usage = nullptr;
        ChromeButton* up = nullptr;
        ChromeButton* down = nullptr;
        ChromeButton* edit = nullptr;
        ChromeButton* trash = nullptr;
        // The open editor's fields; none while closed.
        QWidget* editor = nullptr;
        InspectorCommitField* nameField = nullptr;
        QLabel* duplicate = nullptr;
        InspectorTextField* shownAs = nullptr;
        InspectorMenu* groupMenu = nullptr;
        InspectorMenu* kindMenu = nullptr;
        InspectorStringList* choices = nullptr;
        InspectorToggle* defaultSwitch = nullptr;
        InspectorMenu* defaultMenu = nullptr;
        InspectorTextField* defaultText = nullptr;
        InspectorTextField* footnote = nullptr;
        // The editor's fields made from the setting's rows.
        std::shared_ptr<PropertyFields> fields;
    };
    const QList<GroupBlock>& groups() const { return m_groups; }
    const QList<SettingRow>& settingRows() const { return m_rows; }
    const SettingRow* row(const QUuid& id) const;
    ChromeButton* addGroupButton() const { return m_addGroup; }
    ChromeButton* addSettingButton() const { return m_addSetting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void rebuild();
    void buildEditor(SettingRow& row, const AppPreference& setting, QVBoxLayout* into, QWidget* parent);
    void update(SettingRow& row, const AppPreference& setting);

    ProjectStore& m_store;
    std::optional<QUuid> m_editing;
    QVBoxLayout* m_groupsLayout = nullptr;
    QWidget* m_groupsBox = nullptr;
    QList<GroupBlock> m_groups;
    QList<SettingRow> m_rows;
    QString m_signature;
    ChromeButton* m_addGroup = nullptr;
    ChromeButton* m_addSetting = nullptr;
};

} // namespace kv
