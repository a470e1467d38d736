#pragma once

// The remembered values of the app being designed (its own settings page and its remembered
// variables), kept from one play to the next. They live in a settings file of their own, so a
// designed app can never read or overwrite a setting of the designer itself.

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace kv {

class PreviewDefaults
{
public:
    virtual ~PreviewDefaults() = default;
    virtual std::optional<QString> text(const QString& key) const = 0;
    virtual void setText(const QString& key, const QString& value) = 0;

    // "kelvaster." + bundle identifier + "." + preference name.
    static QString preferenceKey(const QString& bundleIdentifier, const QString& name);
    // "kelvaster." + bundle identifier + "." + "kelvaster.variable." + variable name.
    static QString variableKey(const QString& bundleIdentifier, const QString& name);

    // The one file of the running designer, "Preview Defaults.ini" in its data folder.
    static std::shared_ptr<PreviewDefaults> shared();
};

// Values in a settings file. A key is stored as it is spelled; the characters that a settings
// file would read as a group separator ("/" and "\") are escaped, so every key stays one key.
class SettingsPreviewDefaults final : public PreviewDefaults
{
public:
    explicit SettingsPreviewDefaults(const QString& path);
    ~SettingsPreviewDefaults() override;

    std::optional<QString> text(const QString& key) const override;
    void setText(const QString& key, const QString& value) override;

    // The settings file the values are kept in.
    QString fileName() const;

    // "%" → "%25", "/" → "%2F", "\" → "%5C".
    static QString escapedKey(const QString& key);

private:
    std::unique_ptr<QSettings> m_settings;
};

// Values in memory only; for tests and for plays that must leave nothing behind.
class MemoryPreviewDefaults final : public PreviewDefaults
{
public:
    std::optional<QString> text(const QString& key) const override;
    void setText(const QString& key, const QString& value) override;

    const QHash<QString, QString>& values() const { return m_values; }

private:
    QHash<QString, QString> m_values;
};

} // namespace kv
