/*
 * Exercises saving, reading and removing secrets through a KeychainItem that works on an in-memory
 * store, and the grouping of large numbers by locale. Each keychain test builds its own Keychain,
 * acts through the item and then looks into the store to see what really happened. Refusals are
 * switched on in the store and have to come back as sentences and log lines that hold no secret.
 * Log lines pass through Qt's process-wide message handler into one shared list, so two captures
 * must not be alive at once.
 */
#include "storage/KeychainItem.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace kv;

namespace {

// A Qt message handler is a plain function pointer and cannot carry an object, so the lines go to
// a list outside the class.
QStringList g_log;

void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log.append(message);
}

// Collects every log line written while it lives.
class LogCapture
{
public:
    // Installing a handler returns the one it replaces, which is kept so that the destructor can
    // put it back. The list is shared, so it is emptied here to drop the lines of an earlier
    // capture.
    LogCapture() : m_previous(qInstallMessageHandler(capture)) { g_log.clear(); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    const QStringList& lines() const { return g_log; }

private:
    QtMessageHandler m_previous;
};

struct Keychain
{
    // Members are initialised in the order they are declared, so the store has to stand before the
    // item that is built from it.
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>();
    KeychainItem item{store};
};

// The answer of a read that the keychain did not refuse.
std::optional<QString> readOk(const KeychainItem& item, const KeychainAccount& account)
{
    // The answer has two layers: the outer one tells whether the keychain refused, the inner
    // optional whether a secret exists. After a refusal the check has already failed, and the test
    // goes on with an empty optional.
    const auto answer = item.read(account);
    EXPECT_TRUE(answer) << answer.error().sentence.toStdString();
    return answer.value_or(std::nullopt);
}

} // namespace

TEST(KeychainItem, ReadsSavesAndRemoves)
{
    Keychain k;
    const auto account = KeychainAccount::aiKey();
    EXPECT_EQ(account.name(), u"anthropic.apiKey"_qs);
    {
        // A secret that was never saved is an ordinary empty answer, not a refusal, so nothing may
        // be logged.
        LogCapture log;
        EXPECT_EQ(readOk(k.item, account), std::optional<QString>());
        EXPECT_TRUE(log.lines().isEmpty());
    }

    ASSERT_TRUE(k.item.save(u"first"_qs, account));
    ASSERT_TRUE(k.item.save(u"sëcond"_qs, account));
    // The second save replaces the first under the same account name, which leaves one item and
    // not two.
    EXPECT_EQ(k.store->items().size(), 1);
    EXPECT_EQ(readOk(k.item, account), std::optional<QString>(u"sëcond"_qs));

    // Saving an empty text removes the item instead of storing an empty secret.
    ASSERT_TRUE(k.item.save(QString(), account));
    EXPECT_TRUE(k.store->items().isEmpty());
    EXPECT_EQ(readOk(k.item, account), std::optional<QString>());

    ASSERT_TRUE(k.item.save(u"again"_qs, account));
    ASSERT_TRUE(k.item.remove(account));
    // The second removal finds nothing and still has to succeed.
    ASSERT_TRUE(k.item.remove(account));
    EXPECT_TRUE(k.store->items().isEmpty());
}

TEST(KeychainItem, AnEmptyAccountNeverReachesTheKeychain)
{
    Keychain k;
    const auto empty = KeychainAccount::writeBack(QString());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(readOk(k.item, empty), std::optional<QString>());
    // Saving under an empty account reports success although nothing is stored. The call count of
    // 0 covers the read above as well.
    EXPECT_TRUE(k.item.save(u"secret"_qs, empty));
    EXPECT_EQ(k.store->calls(), 0);
    EXPECT_TRUE(k.store->items().isEmpty());
}

TEST(KeychainItem, WriteBackTokensCannotReachTheAIKey)
{
    Keychain k;
    ASSERT_TRUE(k.item.save(u"sk-ai"_qs, KeychainAccount::aiKey()));

    // The prefix keeps the two kinds of account apart, even when a write-back account is given the
    // very name of the AI key.
    const auto disguised = KeychainAccount::writeBack(u"anthropic.apiKey"_qs);
    EXPECT_EQ(disguised.name(), u"writeback:anthropic.apiKey"_qs);
    EXPECT_EQ(readOk(k.item, disguised), std::optional<QString>());
    ASSERT_TRUE(k.item.save(u"token"_qs, disguised));
    ASSERT_TRUE(k.item.remove(KeychainAccount::writeBack(u"anthropic.apiKey"_qs)));

    EXPECT_EQ(readOk(k.item, KeychainAccount::aiKey()), std::optional<QString>(u"sk-ai"_qs));
    EXPECT_EQ(k.store->items().keys(), QStringList{u"anthropic.apiKey"_qs});
}

TEST(KeychainItem, RefusalsAreToldInSentencesWithoutTheSecret)
{
    Keychain k;
    ASSERT_TRUE(k.item.save(u"sk-very-secret"_qs, KeychainAccount::aiKey()));
    struct Case
    {
        KeychainFailure::Kind kind;
        const char* reason;
    };
    const Case cases[] = {
        {KeychainFailure::Kind::unavailable, "no keychain is available on this computer."},
        {KeychainFailure::Kind::denied, "the keychain refused access."},
        {KeychainFailure::Kind::failed, "the keychain reported an error."},
    };
    for (const auto& c : cases) {
        // Without an operation the refusal applies to reading, saving and removing alike.
        k.store->setRefusal(c.kind);
        // A new capture in each pass starts with an empty list, which the exact comparison after
        // the read depends on.
        LogCapture log;
        const auto read = k.item.read(KeychainAccount::aiKey());
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().sentence,
                  u"The secret for “anthropic.apiKey” could not be read: "_qs + QString::fromUtf8(c.reason));
        EXPECT_EQ(
            log.lines(),
            QStringList{u"Keychain read of anthropic.apiKey refused: -1 (refused by the test keychain)"_qs});

        const auto saved = k.item.save(u"sk-new-secret"_qs, KeychainAccount::writeBack(u"crm"_qs));
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().sentence,
                  u"The secret for “writeback:crm” could not be saved: "_qs + QString::fromUtf8(c.reason));
        const auto removed = k.item.remove(KeychainAccount::aiKey());
        ASSERT_FALSE(removed);
        EXPECT_EQ(removed.error().kind, c.kind);
        // Both secret texts contain the word “secret”, so one search covers them. The sentences
        // contain that word themselves, so the search is made in the log lines alone.
        for (const QString& line : log.lines())
            EXPECT_FALSE(line.contains(u"secret"_qs));
    }
    k.store->setRefusal(std::nullopt);
    EXPECT_EQ(readOk(k.item, KeychainAccount::aiKey()), std::optional<QString>(u"sk-very-secret"_qs));
}

// Only the new secret is refused: the one stored before stays.
TEST(KeychainItem, ARefusedSaveKeepsTheSecretStoredBefore)
{
    Keychain k;
    ASSERT_TRUE(k.item.save(u"sk-old"_qs, KeychainAccount::aiKey()));
    // Removing stays allowed here. A save that removed the old item before writing the new one
    // would therefore lose the old secret and fail the last check.
    k.store->setRefusal(KeychainFailure::Kind::failed, KeychainFailure::Operation::save);
    const auto saved = k.item.save(u"sk-new"_qs, KeychainAccount::aiKey());
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().sentence,
              u"The secret for “anthropic.apiKey” could not be saved: the keychain reported an error."_qs);
    k.store->setRefusal(std::nullopt);
    EXPECT_EQ(readOk(k.item, KeychainAccount::aiKey()), std::optional<QString>(u"sk-old"_qs));
}

TEST(KeychainItem, GroupedCountFollowsTheLocale)
{
    struct Case
    {
        QLocale locale;
        qint64 count;
        const char* text;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 20000, "20,000"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 999, "999"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 1234567, "1,234,567"},
        {QLocale(QLocale::German, QLocale::Germany), 20000, "20.000"},
    };
    // groupedCount takes no locale and follows the default one, which is process-wide and has to
    // be put back for later tests.
    const QLocale saved;
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        EXPECT_EQ(groupedCount(c.count), QString::fromUtf8(c.text));
    }
    QLocale::setDefault(saved);
}
