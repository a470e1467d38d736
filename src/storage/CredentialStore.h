#pragma once

// Where the designer keeps secrets that must never be written into a project or a settings
// file: one secret per account name under one fixed service name. The real store is the
// user's keychain through QtKeychain (Secret Service); tests use the in-memory store.

#include <QHash>
#include <QString>

#include <expected>
#include <memory>
#include <optional>

namespace kv {

// Why the keychain did not do what was asked. The sentences name the account, never a secret.
struct KeychainFailure
{
    enum class Kind { unavailable, denied, failed };
    Kind kind = Kind::failed;
    QString sentence;
    // The keychain's own code and words, for the log only.
    int code = 0;
    QString systemMessage;

    enum class Operation { read, save, remove };
    static KeychainFailure make(Operation operation, Kind kind, const QString& account, int code = 0,
                                const QString& systemMessage = {});

    friend bool operator==(const KeychainFailure&, const KeychainFailure&) = default;
};

class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    // The secret stored under the account, none when there is none.
    virtual std::expected<std::optional<QString>, KeychainFailure> read(const QString& account) = 0;
    // Stores the secret under the account, replacing the one it held in the same step: when this
    // fails, the account keeps what it held.
    virtual std::expected<void, KeychainFailure> write(const QString& account, const QString& secret) = 0;
    // Removes the account's secret; removing an account without one is no failure.
    virtual std::expected<void, KeychainFailure> remove(const QString& account) = 0;

    // The store the designer uses: the user's keychain.
    static std::shared_ptr<CredentialStore> system();
};

// The user's keychain through QtKeychain. Never falls back to a plain-text file. Each call waits
// for its job to finish.
class QtKeychainCredentialStore final : public CredentialStore
{
public:
    // The fixed service name under which every secret of the designer is kept.
    static QString serviceName();

    std::expected<std::optional<QString>, KeychainFailure> read(const QString& account) override;
    std::expected<void, KeychainFailure> write(const QString& account, const QString& secret) override;
    std::expected<void, KeychainFailure> remove(const QString& account) override;
};

// A keychain in memory, for tests: it counts the calls and can be told to refuse.
class MemoryCredentialStore final : public CredentialStore
{
public:
    std::expected<std::optional<QString>, KeychainFailure> read(const QString& account) override;
    std::expected<void, KeychainFailure> write(const QString& account, const QString& secret) override;
    std::expected<void, KeychainFailure> remove(const QString& account) override;

    // From now on every call, or every call of the one operation given, fails with this kind (none:
    // calls work again).
    void setRefusal(std::optional<KeychainFailure::Kind> kind,
                    std::optional<KeychainFailure::Operation> only = std::nullopt)
    {
        m_refusal = kind;
        m_refusedOperation = only;
    }

    const QHash<QString, QString>& items() const { return m_items; }
    int calls() const { return m_calls; }

private:
    bool refuses(KeychainFailure::Operation operation) const;

    QHash<QString, QString> m_items;
    std::optional<KeychainFailure::Kind> m_refusal;
    std::optional<KeychainFailure::Operation> m_refusedOperation;
    int m_calls = 0;
};

} // namespace kv
