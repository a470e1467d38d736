#include "designer/sheets/SettingsFields.h"

#include "core/authoring/SettingsProperties.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/FieldKit.h"
#include "store/ProjectStore.h"

namespace kv {

SettingsFields::SettingsFields(ProjectStore& store, QWidget* owner)
    : m_fields(PropertyFields::over<KelvasterProject>(
                   SettingsProperties::rows(), [&store] { return store.project().get(); },
                   [&store] { return store.project().get(); }),
               [&store](const QString& key, const PropertyValue& value) { store.setSettingsProperty(key, value); },
               owner)
{
}

InspectorTextField* SettingsFields::text(const QString& key, bool monospaced)
{
    return m_fields.text(key, monospaced);
}

InspectorToggle* SettingsFields::toggle(const QString& key)
{
    return m_fields.toggle(key);
}

InspectorMenu* SettingsFields::menu(const QString& key)
{
    return m_fields.menu(key);
}

InspectorRow* SettingsFields::labelled(const QString& key, QWidget* field) const
{
    return m_fields.labelled(key, field);
}

void SettingsFields::show() const
{
    m_fields.show();
}

bool SettingsFields::touches(const StoreEdit& edit)
{
    return edit.projectParts || edit.wrote(PropertyTarget::settings);
}

} // namespace kv
