/*
 * Reads, writes and removes one secret per account, either in the user's keychain or in an
 * in-memory hash. The keychain store turns each call into one Job, which runs to its end inside a
 * separately loaded module and leaves its answer, bytes and error details in its fields. The store
 * then maps that answer to a result or to a KeychainFailure. Both stores build their failures
 * through KeychainFailure::make, so the sentences have the same form.
 */
#include "storage/CredentialStore.h"

#include "platform/ProgramModule.h"
#include "platform/SharedLibrary.h"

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

// The keychain module's answers (modules/KeychainModule.cpp).
enum class Answer { done = 0, notFound = 1, unavailable = 2, denied = 3, failed = 4 };
// These numbers are passed to the module as plain ints, so they must stay in step with it. This is
// not KeychainFailure::Operation, which only picks the wording of a failure.
enum class Operation { read = 0, write = 1, remove = 2 };

// Any answer without a kind of its own becomes failed, including numbers outside the enum. Callers
// must first handle the answers they count as success: a notFound from a write, for example, ends
// up here as failed.
KeychainFailure::Kind kindOf(Answer answer)
{
    switch (answer) {
    case Answer::unavailable:
        return KeychainFailure::Kind::unavailable;
    case Answer::denied:
        return KeychainFailure::Kind::denied;
    default:
        return KeychainFailure::Kind::failed;
    }
}

// One keychain job, run to its end in the keychain module; the module is opened with the first job.
struct Job
{
    Answer answer = Answer::failed;
    // Carries the secret's bytes into a write and the stored bytes out of a read.
    QByteArray data;
    QString errorText;
    int errorCode = -1;

    Job(Operation operation, const QString& account, QByteArray bytes = {}) : data(std::move(bytes))
    {
        using Run = int(int, const QString&, const QString&, QByteArray&, QString&, int&);
        // Set up once, by the first job, and kept until the process ends. If the module is not
        // located then, the null stays and every later job answers unavailable.
        static SharedLibrary* library = [] {
            const auto path = ProgramModule::locate(u"keychain"_qs);
            return path ? new SharedLibrary(*path, u"The keychain"_qs) : nullptr;
        }();
        Run* run = nullptr;
        if (!library) {
            errorText = ProgramModule::locate(u"keychain"_qs).error();
        } else if (auto opened = library->open(); !opened) {
            errorText = opened.error();
        } else if (run = library->function<Run>("kelvaster_keychain_run"); !run) {
            errorText = u"The keychain module "_qs + ProgramModule::fileName(u"keychain"_qs) +
                        u" does not fit the program."_qs;
        }
        // All three ways of not getting the function end here with errorText already set;
        // errorCode keeps its -1 because the keychain was never asked.
        if (!run) {
            answer = Answer::unavailable;
            return;
        }
        answer = Answer(run(int(operation), QtKeychainCredentialStore::serviceName(), account, data,
                            errorText, errorCode));
    }
};

KeychainFailure failureOf(const Job& job, KeychainFailure::Operation operation, const QString& account)
{
    return KeychainFailure::make(operation, kindOf(job.answer), account, job.errorCode, job.errorText);
}

KeychainFailure memoryFailure(KeychainFailure::Operation operation, KeychainFailure::Kind kind,
                              const QString& account)
{
    return KeychainFailure::make(operation, kind, account, -1, u"refused by the test keychain"_qs);
}

} // namespace

// A denied read for account "db" gives: The secret for “db” could not be read: the keychain
// refused access.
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
    const Job job(Operation::read, account);
    if (job.answer == Answer::notFound) return std::nullopt;
    if (job.answer != Answer::done)
        return std::unexpected(failureOf(job, KeychainFailure::Operation::read, account));
    // Bytes that are not UTF-8 text read like an account with nothing stored.
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder does its work on conversion to QString, so the text must be a QString, not auto,
    // before hasError is asked.
    QString text = decoder.decode(job.data);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// The keychain replaces an item of the same account in the same step.
std::expected<void, KeychainFailure> QtKeychainCredentialStore::write(const QString& account,
                                                                      const QString& secret)
{
    const Job job(Operation::write, account, secret.toUtf8());
    if (job.answer != Answer::done)
        return std::unexpected(failureOf(job, KeychainFailure::Operation::save, account));
    return {};
}

std::expected<void, KeychainFailure> QtKeychainCredentialStore::remove(const QString& account)
{
    const Job job(Operation::remove, account);
    // An account without a secret is already in the wanted state, so notFound counts as success.
    if (job.answer != Answer::done && job.answer != Answer::notFound)
        return std::unexpected(failureOf(job, KeychainFailure::Operation::remove, account));
    return {};
}

bool MemoryCredentialStore::refuses(KeychainFailure::Operation operation) const
{
    // With a refusal set for save only, write fails while read and remove still work; without an
    // operation, all three fail.
    return m_refusal && (!m_refusedOperation || *m_refusedOperation == operation);
}

std::expected<std::optional<QString>, KeychainFailure> MemoryCredentialStore::read(const QString& account)
{
    // Refused calls are counted too.
    ++m_calls;
    if (refuses(KeychainFailure::Operation::read))
        return std::unexpected(memoryFailure(KeychainFailure::Operation::read, *m_refusal, account));
    // Asking contains first keeps a stored empty secret distinct from no secret.
    if (!m_items.contains(account)) return std::nullopt;
    return m_items.value(account);
}

std::expected<void, KeychainFailure> MemoryCredentialStore::write(const QString& account,
                                                                  const QString& secret)
{
    ++m_calls;
    // Refusing before the insert leaves the account's earlier secret in place.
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
