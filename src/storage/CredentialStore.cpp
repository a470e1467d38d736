#include "storage/CredentialStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QStringDecoder>

namespace kv {

namespace {

QString reason(KeychainFailure::Kind kind)
{
    switch (kind) {
    case KeychainFailure::Kind::unavailable:
        return u"no keychain is available on this computer."_qs;
    case KeychainFailure::Kind::denied:
        return u"the keychain refused access."_qs;
    case KeychainFailure::Kind::failed:
        break;
    }
    return u"the keychain reported an error."_qs;
}

KeychainFailure::Kind kindOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return KeychainFailure::Kind::unavailable;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return KeychainFailure::Kind::denied;
    default:
        return KeychainFailure::Kind::failed;
    }
}

// QtKeychain reports through a signal; the designer's keychain calls wait for the answer.
void runToEnd(QKeychain::Job& job)
{
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.start();
    if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
}

KeychainFailure failureOf(const QKeychain::Job& job, KeychainFailure::Operation operation,
                          const QString& account)
{
    return KeychainFailure::make(operation, kindOf(job.error()), account, int(job.error()),
                                 job.errorString());
}

KeychainFailure memoryFailure(KeychainFailure::Operation operation, KeychainFailure::Kind kind,
                              const QString& account)
{
    return KeychainFailure::make(operation, kind, account, -1, u"refused by the test keychain"_qs);
}

} // namespace

KeychainFailure KeychainFailure::make(Operation operation, Kind kind, const QString& account, int code,
                                      const QString& systemMessage)
{
    QString start;
    switch (operation) {
    case Operation::read:
        start = u"The secret for “%1” could not be read: "_qs;
        break;
    case Operation::save:
        start = u"The secret for “%1” could not be saved: "_qs;
        break;
    case Operation::remove:
        start = u"The secret for “%1” could not be removed: "_qs;
        break;
    }
    return {kind, start.arg(account) + reason(kind), code, systemMessage};
}

std::shared_ptr<CredentialStore> CredentialStore::system()
{
    static const auto store = std::make_shared<QtKeychainCredentialStore>();
    return store;
}

QString QtKeychainCredentialStore::serviceName()
{
    return u"com.kelvaster.zoruri"_qs;
}

std::expected<std::optional<QString>, KeychainFailure> QtKeychainCredentialStore::read(const QString& account)
{
    QKeychain::ReadPasswordJob job(serviceName());
    job.setKey(account);
    runToEnd(job);
    if (job.error() == QKeychain::EntryNotFound) return std::nullopt;
    if (job.error() != QKeychain::NoError)
        return std::unexpected(failureOf(job, KeychainFailure::Operation::read, account));
    // Bytes that are not UTF-8 text read like an account with nothing stored.
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(job.binaryData());
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// The keychain replaces an item of the same account in the same step.
std::expected<void, KeychainFailure> QtKeychainCredentialStore::write(const QString& account,
                                                                      const QString& secret)
{
    QKeychain::WritePasswordJob job(serviceName());
    job.setKey(account);
    job.setBinaryData(secret.toUtf8());
    runToEnd(job);
    if (job.error() != QKeychain::NoError)
        return std::unexpected(failureOf(job, KeychainFailure::Operation::save, account));
    return {};
}

std::expected<void, KeychainFailure> QtKeychainCredentialStore::remove(const QString& account)
{
    QKeychain::DeletePasswordJob job(serviceName());
    job.setKey(account);
    runToEnd(job);
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        return std::unexpected(failureOf(job, KeychainFailure::Operation::remove, account));
    return {};
}

bool MemoryCredentialStore::refuses(KeychainFailure::Operation operation) const
{
    return m_refusal && (!m_refusedOperation || *m_refusedOperation == operation);
}

std::expected<std::optional<QString>, KeychainFailure> MemoryCredentialStore::read(const QString& account)
{
    ++m_calls;
    if (refuses(KeychainFailure::Operation::read))
        return std::unexpected(memoryFailure(KeychainFailure::Operation::read, *m_refusal, account));
    if (!m_items.contains(account)) return std::nullopt;
    return m_items.value(account);
}

std::expected<void, KeychainFailure> MemoryCredentialStore::write(const QString& account,
                                                                  const QString& secret)
{
    ++m_calls;
    if (refuses(KeychainFailure::Operation::save))
        return std::unexpected(memoryFailure(KeychainFailure::Operation::save, *m_refusal, account));
    m_items.insert(account, secret);
    return {};
}

std::expected<void, KeychainFailure> MemoryCredentialStore::remove(const QString& account)
{
    ++m_calls;
    if (refuses(KeychainFailure::Operation::remove))
        return std::unexpected(memoryFailure(KeychainFailure::Operation::remove, *m_refusal, account));
    m_items.remove(account);
    return {};
}

} // namespace kv
