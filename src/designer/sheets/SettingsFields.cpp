#include "designer/sheets/SettingsFields.h"

#include "core/authoring/SettingsProperties.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/FieldKit.h"
#include "store/ProjectStore.h"

#include <QLineEdit>

namespace kv {

namespace {

const SettingsProperty& settingsRow(const QString& key)
{
    return PropertyTable::row(SettingsProperties::rows(), key);
}

} // namespace

SettingsFields::SettingsFields(ProjectStore& store, QWidget* owner) : m_store(store), m_owner(owner) {}

InspectorTextField* SettingsFields::text(const QString& key, bool monospaced)
{
    const SettingsProperty& row = settingsRow(key);
    auto* field = new InspectorTextField(row.hint, monospaced, m_owner);
    QObject::connect(field, &InspectorTextField::textEdited, m_owner,
                     [this, key](const QString& typed) { m_store.setSettingsProperty(key, typed); });
    m_bound.append({key, [this, &row, field] {
                        field->setText(std::get<QString>(row.read(*m_store.project())));
                    }});
    return field;
}

InspectorToggle* SettingsFields::toggle(const QString& key)
{
    const SettingsProperty& row = settingsRow(key);
    auto* toggle =
        new InspectorToggle(row.caption, [this, key](bool on) { m_store.setSettingsProperty(key, on); }, m_owner);
    m_bound.append({key, [this, &row, toggle] { toggle->setOn(std::get<bool>(row.read(*m_store.project()))); }});
    return toggle;
}

InspectorMenu* SettingsFields::menu(const QString& key)
{
    const SettingsProperty& row = settingsRow(key);
    QList<InspectorMenu::Item> items;
    for (const auto& choice : row.choices)
        items << InspectorMenu::Item{choice.raw, choice.title, choice.symbol, {}};
    auto* menu = new InspectorMenu(items, u"—"_qs,
                                   [this, key](const QString& raw) { m_store.setSettingsProperty(key, raw); }, m_owner);
    m_bound.append(
        {key, [this, &row, menu] { menu->setSelection(std::get<QString>(row.read(*m_store.project()))); }});
    return menu;
}

InspectorRow* SettingsFields::labelled(const QString& key, QWidget* field) const
{
    return new InspectorRow(settingsRow(key).label, field, m_owner);
}

void SettingsFields::show() const
{
    for (const auto& bound : m_bound)
        bound.show();
}

bool SettingsFields::touches(const StoreEdit& edit)
{
    return edit.projectParts || edit.wrote(PropertyTarget::settings);
}

} // namespace kv
