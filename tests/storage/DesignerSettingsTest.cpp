#include "storage/DesignerSettings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace kv;

namespace {

using Model = DesignerSettings::Model;

struct Fixture
{
    QTemporaryDir dir;
    QString file = dir.filePath(u"designer.ini"_qs);
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>();

    std::unique_ptr<QSettings> settings() const
    {
        return std::make_unique<QSettings>(file, QSettings::IniFormat);
    }
    std::unique_ptr<DesignerSettings> open() const
    {
        return std::make_unique<DesignerSettings>(settings(), KeychainItem(store));
    }
    void store_(const QString& key, const QVariant& value) const
    {
        auto s = settings();
        s->setValue(key, value);
    }
    QVariant stored(QStringView key) const { return settings()->value(key.toString()); }
};

struct Counts
{
    int model = 0;
    int workspace = 0;
    int brands = 0;
};

void count(DesignerSettings& settings, Counts& counts)
{
    QObject::connect(&settings, &DesignerSettings::modelChanged, [&] { ++counts.model; });
    QObject::connect(&settings, &DesignerSettings::workspaceIDChanged, [&] { ++counts.workspace; });
    QObject::connect(&settings, &DesignerSettings::brandsThePlayerChanged, [&] { ++counts.brands; });
}

} // namespace

TEST(DesignerSettings, DefaultsWithoutStoredValues)
{
    Fixture f;
    auto s = f.open();
    EXPECT_EQ(s->model(), Model::opus);
    EXPECT_EQ(s->workspaceID(), QString());
    EXPECT_TRUE(s->brandsThePlayer());
    EXPECT_FALSE(s->hasAPIKey());
    EXPECT_TRUE(f.settings()->allKeys().isEmpty());
}

TEST(DesignerSettings, ModelsByTheirExactNames)
{
    struct Case
    {
        const char* stored;
        Model read;
        std::optional<Model> fromRaw;
    };
    const Case cases[] = {
        {"claude-opus-5", Model::opus, Model::opus},      {"claude-sonnet-5", Model::sonnet, Model::sonnet},
        {"claude-haiku-4-5", Model::haiku, Model::haiku}, {"CLAUDE-SONNET-5", Model::opus, std::nullopt},
        {"claude-3-opus", Model::opus, std::nullopt},     {"", Model::opus, std::nullopt},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.store_(u"ai.model"_qs, QString::fromUtf8(c.stored));
        EXPECT_EQ(f.open()->model(), c.read) << c.stored;
        EXPECT_EQ(enumFromRaw<Model>(QString::fromUtf8(c.stored)), c.fromRaw) << c.stored;
    }
    const auto all = allCases<Model>();
    EXPECT_EQ((std::vector<Model>(all.begin(), all.end())),
              (std::vector<Model>{Model::opus, Model::sonnet, Model::haiku}));
}

TEST(DesignerSettings, BrandingFlagMustBeAFlag)
{
    struct Case
    {
        QVariant stored;
        bool read;
    };
    const Case cases[] = {
        {QVariant(false), false},   {QVariant(true), true},    {QVariant(u"false"_qs), false},
        {QVariant(u"no"_qs), true}, {QVariant(u"0"_qs), true},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.store_(u"run.brandsThePlayer"_qs, c.stored);
        EXPECT_EQ(f.open()->brandsThePlayer(), c.read) << c.stored.toString().toStdString();
    }
}

TEST(DesignerSettings, SettersWriteThroughAndTellOnlyOfChanges)
{
    Fixture f;
    auto s = f.open();
    Counts counts;
    count(*s, counts);

    s->setModel(Model::opus);
    EXPECT_EQ(counts.model, 0);
    EXPECT_EQ(f.stored(u"ai.model"), QVariant(u"claude-opus-5"_qs));
    s->setModel(Model::haiku);
    EXPECT_EQ(counts.model, 1);
    EXPECT_EQ(f.stored(u"ai.model"), QVariant(u"claude-haiku-4-5"_qs));

    s->setBrandsThePlayer(true);
    EXPECT_EQ(counts.brands, 0);
    EXPECT_EQ(f.stored(u"run.brandsThePlayer").toString(), u"true"_qs);
    s->setBrandsThePlayer(false);
    EXPECT_EQ(counts.brands, 1);

    s->setWorkspaceID(u"  wrkspc_01\u00A0"_qs);
    EXPECT_EQ(counts.workspace, 1);
    EXPECT_EQ(s->workspaceID(), u"  wrkspc_01\u00A0"_qs);
    EXPECT_EQ(f.stored(u"anthropic.workspaceID"), QVariant(u"wrkspc_01"_qs));
    s->setWorkspaceID(u"  wrkspc_01\u00A0"_qs);
    EXPECT_EQ(counts.workspace, 1);

    auto next = f.open();
    EXPECT_EQ(next->model(), Model::haiku);
    EXPECT_FALSE(next->brandsThePlayer());
    EXPECT_EQ(next->workspaceID(), u"wrkspc_01"_qs);

    // Line breaks are not blanks.
    s->setWorkspaceID(u"\nws\t"_qs);
    EXPECT_EQ(f.stored(u"anthropic.workspaceID"), QVariant(u"\nws"_qs));
}

TEST(DesignerSettings, TheAIKeyLivesInTheKeychainWithoutSurroundingWhiteSpace)
{
    Fixture f;
    auto s = f.open();
    ASSERT_TRUE(s->saveAPIKey(u"  sk-ant-123\r\n"_qs));
    EXPECT_EQ(f.store->items().value(u"anthropic.apiKey"_qs), u"sk-ant-123"_qs);
    EXPECT_TRUE(s->hasAPIKey());
    EXPECT_TRUE(f.settings()->allKeys().isEmpty());

    ASSERT_TRUE(s->saveAPIKey(u"   "_qs));
    EXPECT_FALSE(s->hasAPIKey());
    EXPECT_TRUE(f.store->items().isEmpty());

    ASSERT_TRUE(s->saveAPIKey(u"sk-ant-456"_qs));
    f.store->setRefusal(KeychainFailure::Kind::denied);
    EXPECT_FALSE(s->hasAPIKey());
    const auto refused = s->saveAPIKey(u"sk-ant-789"_qs);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().sentence,
              u"The secret for “anthropic.apiKey” could not be saved: the keychain refused access."_qs);
    EXPECT_FALSE(refused.error().sentence.contains(u"sk-ant"_qs));
}

TEST(DesignerSettings, TheMessagesAddressFallsBackToTheServiceOwn)
{
    Fixture f;
    auto s = f.open();
    EXPECT_EQ(s->endpoint(), u"https://api.anthropic.com"_qs);
    int changes = 0;
    QObject::connect(s.get(), &DesignerSettings::endpointChanged, [&] { ++changes; });

    s->setEndpoint(u" http://127.0.0.1:8080\n"_qs);
    EXPECT_EQ(s->endpoint(), u"http://127.0.0.1:8080"_qs);
    EXPECT_EQ(f.stored(u"anthropic.endpoint"), QVariant(u"http://127.0.0.1:8080"_qs));
    EXPECT_EQ(f.open()->endpoint(), u"http://127.0.0.1:8080"_qs);
    EXPECT_EQ(changes, 1);

    s->setEndpoint(u"  "_qs);
    EXPECT_EQ(s->endpoint(), u"https://api.anthropic.com"_qs);
    EXPECT_FALSE(f.settings()->contains(u"anthropic.endpoint"_qs));
    EXPECT_EQ(f.open()->endpoint(), u"https://api.anthropic.com"_qs);
    EXPECT_EQ(changes, 2);
}
