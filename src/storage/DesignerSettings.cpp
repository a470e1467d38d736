/*
 * Keeps the designer's preferences in memory and mirrors them to QSettings, while the AI key goes
 * straight to the keychain and is never cached here. The constructor loads each preference once,
 * replacing unusable values with defaults; after that the getters answer from the fields. Each
 * setter updates its field, writes and syncs, then signals.
 */
#include "storage/DesignerSettings.h"
#include "core/values/TextRules.h"

#include <QVariant>

namespace kv {

namespace {

// A stored flag counts only when it is one; a settings file keeps flags as the words true and false.
std::optional<bool> storedFlag(const QVariant& value)
{
    // Other values, such as "1" or "TRUE", give nullopt, so the caller's default applies.
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        if (value.toString() == u"true") return true;
        if (value.toString() == u"false") return false;
    }
    return std::nullopt;
}

} // namespace

DesignerSettings::DesignerSettings(std::unique_ptr<QSettings> settings, KeychainItem keychain,
                                   QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_keychain(std::move(keychain))
{
    const QString key = modelKey.toString();
    // An unknown model name falls back to opus, and the stored text stays until setModel
    // overwrites it.
    if (m_settings->contains(key))
        m_model = enumFromRaw<Model>(m_settings->value(key).toString()).value_or(Model::opus);
    m_brandsThePlayer = storedFlag(m_settings->value(brandsThePlayerKey.toString())).value_or(true);
    m_workspaceID = m_settings->value(workspaceIDKey.toString()).toString();
    const QString endpoint = m_settings->value(endpointKey.toString()).toString().trimmed();
    if (!endpoint.isEmpty()) m_endpoint = endpoint;
}

DesignerSettings& DesignerSettings::shared()
{
    // Kept for the life of the process.
    static DesignerSettings* instance = new DesignerSettings(std::make_unique<QSettings>(), KeychainItem());
    return *instance;
}

void DesignerSettings::setModel(Model model)
{
    // Compared before the field is overwritten; the signal comes last, so a directly connected
    // slot already reads the new model.
    const bool changed = model != m_model;
    m_model = model;
    m_settings->setValue(modelKey.toString(), rawText(model));
    m_settings->sync();
    if (changed) emit modelChanged();
}

void DesignerSettings::setWorkspaceID(const QString& workspaceID)
{
    const bool changed = workspaceID != m_workspaceID;
    m_workspaceID = workspaceID;
    // Field and store can differ: "ws " stays so in memory but is stored as "ws", which the next
    // start loads.
    m_settings->setValue(workspaceIDKey.toString(), trimBlanks(workspaceID).toString());
    m_settings->sync();
    if (changed) emit workspaceIDChanged();
}

void DesignerSettings::setBrandsThePlayer(bool brands)
{
    const bool changed = brands != m_brandsThePlayer;
    m_brandsThePlayer = brands;
    m_settings->setValue(brandsThePlayerKey.toString(), brands);
    m_settings->sync();
    if (changed) emit brandsThePlayerChanged();
}

void DesignerSettings::setEndpoint(const QString& endpoint)
{
    const QString trimmed = endpoint.trimmed();
    const QString next = trimmed.isEmpty() ? defaultEndpoint.toString() : trimmed;
    const bool changed = next != m_endpoint;
    m_endpoint = next;
    // Removing the entry, rather than storing the default, lets later starts follow
    // defaultEndpoint if it changes.
    if (trimmed.isEmpty())
        m_settings->remove(endpointKey.toString());
    else
        m_settings->setValue(endpointKey.toString(), trimmed);
    m_settings->sync();
    if (changed) emit endpointChanged();
}

bool DesignerSettings::hasAPIKey() const
{
    const auto stored = m_keychain.read(KeychainAccount::aiKey());
    // The order matters: the read must have succeeded and found an item before its text can be
    // examined.
    return stored && *stored && !(*stored)->isEmpty();
}

std::expected<void, KeychainFailure> DesignerSettings::saveAPIKey(const QString& key)
{
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty()) return m_keychain.remove(KeychainAccount::aiKey());
    return m_keychain.save(trimmed, KeychainAccount::aiKey());
}

} // namespace kv
