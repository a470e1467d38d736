#pragma once

// The designer's own preferences, which belong to the person and the computer, never to a
// project: the AI model that designs apps, the AI workspace id, the address of the Messages API
// and whether a phone run installs the player under the project's own identity. The AI key itself
// lives in the keychain.

#include "core/values/EnumTable.h"
#include "storage/KeychainItem.h"

#include <QObject>
#include <QSettings>

#include <memory>

namespace kv {

class DesignerSettings final : public QObject
{
    Q_OBJECT
public:
    enum class Model { opus, sonnet, haiku };

    // Reads the stored values (nothing is written while reading). Tests pass a QSettings over a
    // temporary file and an in-memory keychain.
    DesignerSettings(std::unique_ptr<QSettings> settings, KeychainItem keychain, QObject* parent = nullptr);

    // The one instance of the running designer, made on first use over the user's settings
    // and keychain.
    static DesignerSettings& shared();

    Model model() const { return m_model; }
    const QString& workspaceID() const { return m_workspaceID; }
    bool brandsThePlayer() const { return m_brandsThePlayer; }
    // Where design requests go: scheme, host and port of the Messages API, without a path.
    const QString& endpoint() const { return m_endpoint; }

    // Each setter writes through at once, also when the value did not change; observers hear
    // only of real changes.
    void setModel(Model model);
    // The field keeps the text as given; the stored text is trimmed of blanks.
    void setWorkspaceID(const QString& workspaceID);
    void setBrandsThePlayer(bool brands);
    // Stored trimmed of white space; an empty text goes back to the service's own address.
    void setEndpoint(const QString& endpoint);

    // Whether an AI key is stored (a refused keychain read answers false).
    bool hasAPIKey() const;
    // Stores the key without surrounding white space (a pasted key often ends in a line
    // break); a text of white space only removes the stored key.
    std::expected<void, KeychainFailure> saveAPIKey(const QString& key);

    const KeychainItem& keychain() const { return m_keychain; }

    static constexpr QStringView modelKey = u"ai.model";
    static constexpr QStringView workspaceIDKey = u"anthropic.workspaceID";
    static constexpr QStringView brandsThePlayerKey = u"run.brandsThePlayer";
    static constexpr QStringView endpointKey = u"anthropic.endpoint";
    static constexpr QStringView defaultEndpoint = u"https://api.anthropic.com";

signals:
    void modelChanged();
    void workspaceIDChanged();
    void brandsThePlayerChanged();
    void endpointChanged();

private:
    std::unique_ptr<QSettings> m_settings;
    KeychainItem m_keychain;
    Model m_model = Model::opus;
    QString m_workspaceID;
    bool m_brandsThePlayer = true;
    QString m_endpoint = defaultEndpoint.toString();
};

template <> struct EnumTable<DesignerSettings::Model>
{
    static constexpr std::array rows = std::to_array<EnumRow<DesignerSettings::Model>>({
        {DesignerSettings::Model::opus, u"claude-opus-5"},
        {DesignerSettings::Model::sonnet, u"claude-sonnet-5"},
        {DesignerSettings::Model::haiku, u"claude-haiku-4-5"},
    });
};
static_assert(tableIsInDeclarationOrder<DesignerSettings::Model>());

} // namespace kv
