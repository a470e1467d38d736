#pragma once

// The designer's secrets in the keychain: the AI service key and the access tokens of web
// tables' write-back, one item per account.
//
// Write-back tokens are kept under accounts of their own ("writeback:" followed by the token's
// name), so a token name chosen in a project can never read or replace the AI key.

#include "storage/CredentialStore.h"

#include <QString>

#include <expected>
#include <memory>
#include <optional>

namespace kv {

class KeychainAccount
{
public:
    // The AI service key: "anthropic.apiKey".
    static KeychainAccount aiKey();
    // A write-back token, by the token name a table's write-back gives.
    static KeychainAccount writeBack(const QString& tokenName);

    // The account as the keychain knows it.
    const QString& name() const { return m_name; }
    // An account without a name of its own, which is never stored.
    bool isEmpty() const { return m_empty; }

    friend bool operator==(const KeychainAccount&, const KeychainAccount&) = default;

private:
    KeychainAccount(QString name, bool empty) : m_name(std::move(name)), m_empty(empty) {}
    QString m_name;
    bool m_empty = false;
};

class KeychainItem
{
public:
    explicit KeychainItem(std::shared_ptr<CredentialStore> store = CredentialStore::system());

    // The stored text, none when nothing is stored. A refusal other than a missing item leaves
    // one line in the log (naming the account, never a secret) and is answered as the failure.
    std::expected<std::optional<QString>, KeychainFailure> read(const KeychainAccount& account) const;
    // Replaces the account's secret; an empty value only removes it.
    std::expected<void, KeychainFailure> save(const QString& value, const KeychainAccount& account) const;
    std::expected<void, KeychainFailure> remove(const KeychainAccount& account) const;

private:
    std::shared_ptr<CredentialStore> m_store;
};

// A count with the current locale's digit grouping ("20,000" in English), for row-count messages.
QString groupedCount(qint64 count);

} // namespace kv
