#pragma once

// The App tab of the app sheet: the project's name, the name under the icon, the bundle
// identifier and the icon; release numbers and currency; the screens' animation; orientations.

#include "designer/sheets/SettingsFields.h"

#include <QWidget>

class QLabel;

namespace kv {

class ChromeButton;
class InspectorMenu;
class InspectorTextField;
class InspectorToggle;
class ProjectStore;

class AppTab final : public QWidget
{
    Q_OBJECT
public:
    explicit AppTab(ProjectStore& store, QWidget* parent = nullptr);

    // The placeholder of the currency field: this system's currency code, else "EUR".
    static QString currencyPlaceholder();

    InspectorTextField* projectField() const { return m_project; }
    InspectorTextField* displayNameField() const { return m_displayName; }
    InspectorTextField* bundleField() const { return m_bundle; }
    QLabel* iconTile() const { return m_tile; }
    // Whether the tile shows the icon image rather than the symbol.
    bool showsIconImage() const { return m_showsImage; }
    ChromeButton* importButton() const { return m_import; }
    ChromeButton* removeButton() const { return m_remove; }
    // The note under a row that says why the sheet's write of its key was refused.
    QLabel* refusalNote(const QString& key) const { return m_fields.refusalNote(key); }
    InspectorTextField* versionField() const { return m_version; }
    InspectorTextField* buildField() const { return m_build; }
    InspectorTextField* iosField() const { return m_ios; }
    InspectorTextField* currencyField() const { return m_currency; }
    InspectorMenu* animationMenu() const { return m_animation; }
    InspectorToggle* portraitToggle() const { return m_portrait; }
    InspectorToggle* landscapeToggle() const { return m_landscape; }

private:
    void importIcon();
    void refresh();

    ProjectStore& m_store;
    SettingsFields m_fields;
    InspectorTextField* m_project = nullptr;
    InspectorTextField* m_displayName = nullptr;
    InspectorTextField* m_bundle = nullptr;
    QLabel* m_tile = nullptr;
    bool m_showsImage = false;
    ChromeButton* m_import = nullptr;
    ChromeButton* m_remove = nullptr;
    InspectorTextField* m_version = nullptr;
    InspectorTextField* m_build = nullptr;
    InspectorTextField* m_ios = nullptr;
    InspectorTextField* m_currency = nullptr;
    InspectorMenu* m_animation = nullptr;
    InspectorToggle* m_portrait = nullptr;
    InspectorToggle* m_landscape = nullptr;
};

} // namespace kv
