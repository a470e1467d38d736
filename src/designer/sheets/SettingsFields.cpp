/*
 * Binds the settings table's rows to form fields and reports refused writes beside the field that
 * made them. The field makers pass straight through to the shared field set, which reads from the
 * store's current project and sends edits back to write(). That method hands the value to the
 * store and passes the outcome to the note registered for the key. A key gets such a note through
 * addLabelled(), so a refusal on a key placed by other means is dropped here.
 */
#include "designer/sheets/SettingsFields.h"

#include "core/authoring/SettingsProperties.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/SheetKit.h"
#include "designer/kit/Theme.h"
#include "store/ProjectStore.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kv {

// The write callback keeps this object's address and a reference to the store, so the object must
// stay where it was built and the store must outlive it.
SettingsFields::SettingsFields(ProjectStore& store, QWidget* owner)
    : m_fields(PropertyFields::over<KelvasterProject>(
                   SettingsProperties::rows(), [&store] { return store.project().get(); },
                   [&store] { return store.project().get(); }),
               [this, &store](const QString& key, const PropertyValue& value) { write(store, key, value); }, owner),
      m_owner(owner)
{
}

void SettingsFields::write(ProjectStore& store, const QString& key, const PropertyValue& value)
{
    if (store.setSettingsProperty(key, value))
        sayRefusal(key, std::nullopt);
    else
        sayRefusal(key, store.statusMessage());
}

InspectorTextField* SettingsFields::text(const QString& key, bool monospaced)
{
    return m_fields.text(key, monospaced, PropertyFields::TextWrites::whenEditEnds);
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

InspectorRow* SettingsFields::addLabelled(QVBoxLayout* section, const QString& key, QWidget* field)
{
    auto* row = labelled(key, field);
    section->addWidget(row);
    auto* note = sheets::footnote(QString(), m_owner);
    note->setObjectName(u"refusalNote"_qs);
    note->setProperty("propertyKey", key);
    Theme::setInk(note, Theme::failure());
    note->hide();
    section->addWidget(note);
    m_notes.insert(key, note);
    return row;
}

void SettingsFields::sayRefusal(const QString& key, const std::optional<QString>& sentence)
{
    // A key without a note yields a null pointer, and so does a note whose label was already
    // deleted, since the hash holds QPointers.
    QLabel* note = m_notes.value(key);
    if (!note) return;
    note->setText(sentence.value_or(QString()));
    note->setVisible(sentence && !sentence->isEmpty());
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
