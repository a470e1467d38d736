#include "designer/settings/SettingsSheet.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/PaneLayout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kv;

namespace {

struct SettingsSheetFixture
{
    QTemporaryDir folder;
    std::shared_ptr<MemoryCredentialStore> keychain = std::make_shared<MemoryCredentialStore>();
    std::unique_ptr<DesignerSettings> settings;
    int closes = 0;

    SettingsSheetFixture() { settings = std::make_unique<DesignerSettings>(makeSettings(), KeychainItem(keychain)); }
    std::unique_ptr<QSettings> makeSettings() const
    {
        return std::make_unique<QSettings>(folder.filePath(u"settings.ini"_qs), QSettings::IniFormat);
    }
    std::unique_ptr<SettingsSheet> sheet(PaneLayout* layout = nullptr)
    {
        return std::make_unique<SettingsSheet>(*settings, layout,
                                               SettingsSheet::Actions{[this] { ++closes; }});
    }
    QString statusText(const SettingsSheet& sheet) const
    {
        return sheet.findChild<QLabel*>(u"keyStatus"_qs)->text();
    }
};

const QString twentyOne = u"sk-ant-12345678901234"_qs;

} // namespace

TEST(SettingsSheetTest, KeyStatusJudgesPrefixAndLength)
{
    struct Case
    {
        QString key;
        QString text;
    };
    const Case cases[] = {
        {QString(), u"No key yet"_qs},
        {u" \t"_qs, u"No key yet"_qs},
        {twentyOne, u"Looks right"_qs},
        {twentyOne.chopped(1), u"Not an Anthropic key"_qs},
        {u" "_qs + twentyOne + u"\t"_qs, u"Looks right"_qs},
        {u"sk-proj-abcdefghijklmnopqrstuvwxyz"_qs, u"Not an Anthropic key"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsSheet::keyStatus(c.key).text, c.text) << c.key.toStdString();
}

TEST(SettingsSheetTest, OpensEmptyWithoutAStoredKeyAndStoresEveryEdit)
{
    SettingsSheetFixture f;
    auto sheet = f.sheet();
    EXPECT_EQ(sheet->key(), QString());
    EXPECT_EQ(sheet->savedButtonTitle(), u"Not saved yet"_qs);
    EXPECT_EQ(f.statusText(*sheet), u"No key yet"_qs);
    EXPECT_EQ(sheet->findChild<QLineEdit*>(u"maskedKey"_qs)->echoMode(), QLineEdit::Password);

    sheet->setKey(u" "_qs + twentyOne + u"\t"_qs);
    EXPECT_EQ(f.keychain->items().value(u"anthropic.apiKey"_qs), twentyOne);
    EXPECT_EQ(sheet->savedButtonTitle(), u"Saved in the keyring"_qs);
    EXPECT_EQ(f.statusText(*sheet), u"Looks right"_qs);

    // A key that does not look right is stored all the same.
    sheet->setKey(twentyOne.chopped(1));
    EXPECT_EQ(f.keychain->items().value(u"anthropic.apiKey"_qs), twentyOne.chopped(1));
    EXPECT_EQ(f.statusText(*sheet), u"Not an Anthropic key"_qs);

    sheet->removeKey();
    EXPECT_FALSE(f.keychain->items().contains(u"anthropic.apiKey"_qs));
    EXPECT_EQ(sheet->key(), QString());
    EXPECT_EQ(sheet->savedButtonTitle(), u"Not saved yet"_qs);
    EXPECT_EQ(f.statusText(*sheet), u"No key yet"_qs);
}

TEST(SettingsSheetTest, AStoredKeyShowsAsSaved)
{
    SettingsSheetFixture f;
    ASSERT_TRUE(f.settings->saveAPIKey(twentyOne));
    auto sheet = f.sheet();
    EXPECT_EQ(sheet->key(), twentyOne);
    EXPECT_EQ(sheet->savedButtonTitle(), u"Saved in the keyring"_qs);
}

TEST(SettingsSheetTest, AKeychainThatRefusesLeavesTheKeyNotSaved)
{
    SettingsSheetFixture f;
    ASSERT_TRUE(f.settings->saveAPIKey(twentyOne));
    f.keychain->setRefusal(KeychainFailure::Kind::denied);
    auto sheet = f.sheet();
    // The refused read shows an empty field and does not delete what is stored.
    EXPECT_EQ(sheet->key(), QString());
    sheet->setKey(u"sk-ant-another-key-typed"_qs);
    EXPECT_EQ(sheet->savedButtonTitle(), u"Not saved yet"_qs);
    sheet->storeKey();
    EXPECT_EQ(sheet->savedButtonTitle(), u"Not saved yet"_qs);
    f.keychain->setRefusal(std::nullopt);
    EXPECT_EQ(f.keychain->items().value(u"anthropic.apiKey"_qs), twentyOne);
    sheet->storeKey();
    EXPECT_EQ(sheet->savedButtonTitle(), u"Saved in the keyring"_qs);
}

// With no keyring on the desktop a key that looks right is not dropped without a word: the sheet
// says under the field that it is not kept and why, as long as it stands there.
TEST(SettingsSheetTest, AKeyNoKeyringKeepsIsSaidToBeNotKeptWhereItWasTyped)
{
    SettingsSheetFixture f;
    f.keychain->setRefusal(KeychainFailure::Kind::unavailable);
    auto sheet = f.sheet();
    sheet->resize(520, 700);
    sheet->show();
    auto* field = sheet->findChild<QLineEdit*>(u"maskedKey"_qs);
    ASSERT_NE(field, nullptr);
    auto* note = sheet->findChild<QLabel*>(u"keyNotKept"_qs);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisibleTo(sheet.get()));
    field->setFocus();
    QTest::keyClicks(field, twentyOne);
    EXPECT_EQ(f.statusText(*sheet), u"Looks right"_qs);
    EXPECT_EQ(sheet->savedButtonTitle(), u"Not saved yet"_qs);
    EXPECT_TRUE(note->isVisibleTo(sheet.get()));
    EXPECT_EQ(note->text(), u"This key is not kept: no keyring answers on this computer (the desktop's Secret "
                            u"Service), and the designer keeps no key in a plain file. Design with AI will ask "
                            u"for it again."_qs);
    // Once a keyring answers, the next edit keeps the key and the note goes.
    f.keychain->setRefusal(std::nullopt);
    QTest::keyClick(field, Qt::Key_5);
    EXPECT_EQ(sheet->savedButtonTitle(), u"Saved in the keyring"_qs);
    EXPECT_FALSE(note->isVisibleTo(sheet.get()));
}

// The verdict on a wrong key wraps on a line of its own: the sheet keeps its width.
TEST(SettingsSheetTest, TheKeysVerdictWrapsWithoutWideningTheSheet)
{
    SettingsSheetFixture f;
    auto sheet = f.sheet();
    const int before = sheet->minimumSizeHint().width();
    sheet->setKey(u"not a key at all"_qs);
    EXPECT_EQ(f.statusText(*sheet), u"Not an Anthropic key"_qs);
    EXPECT_LE(sheet->minimumSizeHint().width(), before);
    EXPECT_TRUE(sheet->findChild<QLabel*>(u"keyStatus"_qs)->wordWrap());
}

TEST(SettingsSheetTest, RevealingKeepsTheTypedText)
{
    SettingsSheetFixture f;
    auto sheet = f.sheet();
    sheet->setKey(u"sk-ant-typed"_qs);
    sheet->toggleRevealed();
    EXPECT_TRUE(sheet->isRevealed());
    EXPECT_EQ(sheet->key(), u"sk-ant-typed"_qs);
    sheet->toggleRevealed();
    EXPECT_EQ(sheet->findChild<QLineEdit*>(u"maskedKey"_qs)->text(), u"sk-ant-typed"_qs);
}

TEST(SettingsSheetTest, ModelWorkspaceAndPlayerAreStoredAtOnce)
{
    SettingsSheetFixture f;
    auto sheet = f.sheet();
    auto* picker = sheet->findChild<QComboBox*>(u"model"_qs);
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(2), u"Haiku 4.5"_qs);
    picker->setCurrentIndex(2);
    emit picker->activated(2);
    EXPECT_EQ(f.settings->model(), DesignerSettings::Model::haiku);
    EXPECT_EQ(sheet->findChild<QLabel*>(u"modelDescription"_qs)->text(),
              u"Quickest and cheapest. Small changes only — it plans a whole app less well."_qs);
    EXPECT_EQ(f.makeSettings()->value(u"ai.model"_qs).toString(), u"claude-haiku-4-5"_qs);

    auto* workspace = sheet->findChild<QWidget*>(u"workspace"_qs)->findChild<QLineEdit*>();
    EXPECT_EQ(picker->font().pointSizeF(), workspace->font().pointSizeF());
    workspace->setText(u"  wrkspc_01 "_qs);
    emit workspace->textEdited(workspace->text());
    EXPECT_EQ(f.makeSettings()->value(u"anthropic.workspaceID"_qs).toString(), u"wrkspc_01"_qs);
    EXPECT_EQ(workspace->text(), u"  wrkspc_01 "_qs);
}

TEST(SettingsSheetTest, ResetWindowLayoutPutsTheDefaultsBackAndDoneCloses)
{
    SettingsSheetFixture f;
    auto stored = std::make_shared<QSettings>(f.folder.filePath(u"panes.ini"_qs), QSettings::IniFormat);
    PaneLayout layout(stored);
    layout.setNavigatorWidth(400);
    layout.setSidebarWidth(500);
    layout.setBottomHeight(600);
    auto sheet = f.sheet(&layout);
    ASSERT_NE(sheet->button(u"Reset window layout"_qs), nullptr);
    sheet->button(u"Reset window layout"_qs)->click();
    EXPECT_EQ(layout.navigatorWidth(), 224);
    EXPECT_EQ(layout.sidebarWidth(), 304);
    EXPECT_EQ(layout.bottomHeight(), 220);
    EXPECT_EQ(stored->value(u"PaneLayout.sidebar"_qs).toDouble(), 304);

    sheet->button(u"Done"_qs)->click();
    EXPECT_EQ(f.closes, 1);

    auto withoutLayout = f.sheet();
    EXPECT_EQ(withoutLayout->button(u"Reset window layout"_qs), nullptr);
    EXPECT_NE(withoutLayout->button(u"Reports"_qs), nullptr);
    EXPECT_NE(withoutLayout->button(u"Example project"_qs), nullptr);
}
