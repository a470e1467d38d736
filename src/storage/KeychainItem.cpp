/*
 * Passes reads, writes and removals of secrets on to a shared credential store, under the name the
 * account gives. The store's refusals come back to the caller as they are, and a refused read is
 * logged too.
 */
#include "storage/KeychainItem.h"

#include <QLocale>
#include <QLoggingCategory>

namespace kv {

namespace {
Q_LOGGING_CATEGORY(lcKeychain, "kv.keychain")
} // namespace

KeychainAccount KeychainAccount::aiKey()
{
    return {u"anthropic.apiKey"_qs, false};
}

KeychainAccount KeychainAccount::writeBack(const QString& tokenName)
{
    // An empty token name still gives the text "writeback:", so the flag, not the name, tells that
    // the account is empty.
    return {u"writeback:"_qs + tokenName, tokenName.isEmpty()};
}

KeychainItem::KeychainItem(std::shared_ptr<CredentialStore> store) : m_store(std::move(store)) {}

std::expected<std::optional<QString>, KeychainFailure>
KeychainItem::read(const KeychainAccount& account) const
{
    // The store is not asked about an empty account: the answer is none, not a failure.
    if (account.isEmpty()) return std::nullopt;
    auto answer = m_store->read(account.name());
    if (!answer) {
        const KeychainFailure& failure = answer.error();
        qCWarning(lcKeychain).noquote() << u"Keychain read of %1 refused: %2 (%3)"_qs.arg(account.name())
                                               .arg(failure.code)
                                               .arg(failure.systemMessage);
    }
    return answer;
}

std::expected<void, KeychainFailure> KeychainItem::save(const QString& value,
                                                        const KeychainAccount& account) const
{
    // Answered as a success although nothing is stored.
    if (account.isEmpty()) return {};
    if (value.isEmpty()) return remove(account);
    // Replaced in one step: removing first would lose the old secret whenever the new one is refused.
    return m_store->write(account.name(), value);
}

std::expected<void, KeychainFailure> KeychainItem::remove(const KeychainAccount& account) const
{
    return m_store->remove(account.name());
}

QString groupedCount(qint64 count)
{
    return QLocale().toString(count);
}

} // namespace kv
