/*
 * Builds the keys for remembered values and keeps the texts behind one interface, either in an INI
 * file through QSettings or in a hash in memory. A caller makes a key with one of the two key
 * builders, then reads or writes text under it. The file variant escapes the key the same way on
 * both paths, so a read finds what a write stored; the memory variant uses the key as given.
 */
#include "preview/PreviewDefaults.h"

#include "platform/AppDataFolders.h"

#include <QFileInfo>
#include <QSettings>

namespace kv {

QString PreviewDefaults::preferenceKey(const QString& bundleIdentifier, const QString& name)
{
    return u"kelvaster."_qs + bundleIdentifier + u'.' + name;
}

QString PreviewDefaults::variableKey(const QString& bundleIdentifier, const QString& name)
{
    return u"kelvaster."_qs + bundleIdentifier + u'.' + u"kelvaster.variable."_qs + name;
}

std::shared_ptr<PreviewDefaults> PreviewDefaults::shared()
{
    // Made on the first call, which is also when the data folder is looked up; later calls hand
    // out the same instance.
    static const std::shared_ptr<PreviewDefaults> instance =
        std::make_shared<SettingsPreviewDefaults>(AppDataFolders::root() + u"/Preview Defaults.ini"_qs);
    return instance;
}

SettingsPreviewDefaults::SettingsPreviewDefaults(const QString& path)
    : m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
}

SettingsPreviewDefaults::~SettingsPreviewDefaults() = default;

QString SettingsPreviewDefaults::fileName() const
{
    return m_settings->fileName();
}

QString SettingsPreviewDefaults::escapedKey(const QString& key)
{
    QString out;
    out.reserve(key.size());
    for (QChar c : key) {
        // "%" is escaped too, so two keys can't meet: "a/b" becomes "a%2Fb", while a literal
        // "a%2Fb" becomes "a%252Fb".
        if (c == u'%')
            out += u"%25"_qs;
        else if (c == u'/')
            out += u"%2F"_qs;
        else if (c == u'\\')
            out += u"%5C"_qs;
        else
            out += c;
    }
    return out;
}

std::optional<QString> SettingsPreviewDefaults::text(const QString& key) const
{
    const QVariant value = m_settings->value(escapedKey(key));
    // An invalid variant means nothing is stored under the key, which is kept apart from a stored
    // empty text.
    if (!value.isValid()) return std::nullopt;
    return value.toString();
}

void SettingsPreviewDefaults::setText(const QString& key, const QString& value)
{
    // QSettings would make a missing folder readable by everyone; the designer's folders are
    // made first, for this user alone.
    AppDataFolders::makePrivate(QFileInfo(m_settings->fileName()).absolutePath());
    m_settings->setValue(escapedKey(key), value);
    // Written out now instead of at QSettings' next automatic sync.
    m_settings->sync();
}

std::optional<QString> MemoryPreviewDefaults::text(const QString& key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd()) return std::nullopt;
    return *found;
}

void MemoryPreviewDefaults::setText(const QString& key, const QString& value)
{
    m_values.insert(key, value);
}

} // namespace kv
