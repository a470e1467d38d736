/*
 * Keeps one folder path in the settings under a single key. Without settings, writing does nothing
 * and reading gives nullopt. The path is stored as UTF-8 bytes and decoded the same way.
 */
#include "store/RecentProject.h"

#include <QFileInfo>

namespace kv {

RecentProject::RecentProject(std::shared_ptr<QSettings> settings) : m_settings(std::move(settings)) {}

void RecentProject::remember(const QString& folder)
{
    const QFileInfo info(folder);
    if (!m_settings || !info.exists()) return;
    m_settings->setValue(key.toString(), info.absoluteFilePath().toUtf8());
    m_settings->sync();
}

std::optional<QString> RecentProject::stored() const
{
    if (!m_settings) return std::nullopt;
    const QByteArray bytes = m_settings->value(key.toString()).toByteArray();
    // A key never set reads as empty bytes, which counts as nothing remembered.
    if (bytes.isEmpty()) return std::nullopt;
    return QString::fromUtf8(bytes);
}

std::optional<QString> RecentProject::existing() const
{
    auto folder = stored();
    if (folder && QFileInfo::exists(*folder)) return folder;
    return std::nullopt;
}

void RecentProject::forget()
{
    if (!m_settings) return;
    m_settings->remove(key.toString());
    m_settings->sync();
}

} // namespace kv
