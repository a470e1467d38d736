/*
 * Checks how a running preview stores the variables and preferences of the designed app, and which
 * of them outlive a play. The tests declare variables or preferences on the project, start a play,
 * set values through the runtime and read them back by their declared names. Declarations have to
 * be in the project before start, because that is where the starting values are worked out. The
 * last two tests leave the runtime aside and check the settings file that keeps values on disk.
 */
#include "PreviewSupport.h"

#include "core/models/project/AppPreference.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kv;
using namespace kv::test;

namespace {

// The variable is not marked as remembered here; a test that needs that sets it on the result. The
// scale gives the decimals of a number: with 2, a decimal that starts as 1 reads 1.00.
ProjectVariable variable(const QString& name, ColumnType type, const QString& start,
                         ProjectVariable::Scope scope = ProjectVariable::Scope::app(), qint64 scale = 2)
{
    ProjectVariable made;
    made.name = name;
    made.type = type;
    made.startValue = start;
    made.scope = scope;
    made.scale = scale;
    return made;
}

TEST(Variables, SettingStoresUnderTheDeclaredName)
{
    Play p;
    auto home = p.addScreen(u"Home"_qs);
    p.project->variables = {variable(u"Total"_qs, ColumnType::decimal, u"1"_qs),
                            variable(u"Whole"_qs, ColumnType::integer, QString())};
    p.start(home);
    // Start values are already brought into the form of their type: 1 becomes 1.00 for the
    // decimal, and the empty start of the integer becomes 0.
    EXPECT_EQ(p.runtime->variableValues(),
              (QHash<QString, QString>{{u"Total"_qs, u"1.00"_qs}, {u"Whole"_qs, u"0"_qs}}));

    struct Case
    {
        QString name;
        QString value;
        QString key;
        QString stored;
        std::optional<QString> notice;
    };
    // Names match in any letter case, and a value that fits the type is normalised: 3,5 becomes
    // 3.50. A value that does not fit is stored unchanged with a notice, which spells the name as
    // the caller did. An undeclared name has no type to fit, so it is stored as given without a
    // notice.
    const Case cases[] = {
        {u"total"_qs, u"3,5"_qs, u"Total"_qs, u"3.50"_qs, std::nullopt},
        {u"total"_qs, u"abc"_qs, u"Total"_qs, u"abc"_qs,
         u"\u201Cabc\u201D is not number (decimal) \u2014 total kept it as it is."_qs},
        {u"WHOLE"_qs, u"12.5"_qs, u"Whole"_qs, u"12.5"_qs,
         u"\u201C12.5\u201D is not number (integer) \u2014 WHOLE kept it as it is."_qs},
        {u"Unknown"_qs, u"12.5"_qs, u"Unknown"_qs, u"12.5"_qs, std::nullopt},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a notice left by the one before cannot pass for this
        // one's.
        p.runtime->setNotice(std::nullopt);
        p.runtime->setVariable(c.name, c.value);
        EXPECT_EQ(p.runtime->variableValues().value(c.key), c.stored) << qPrintable(c.name);
        EXPECT_EQ(p.runtime->notice(), c.notice) << qPrintable(c.name);
    }
    // The caller's spelling must not leave a second entry beside the declared one.
    EXPECT_FALSE(p.runtime->variableValues().contains(u"total"_qs));
    EXPECT_FALSE(p.runtime->variableValues().contains(u"WHOLE"_qs));
}

TEST(Variables, TheInnermostScopeWins)
{
    Play p;
    auto home = p.addScreen(u"Home"_qs);
    auto module = KelvaModule::make(u"Counter"_qs);
    p.project->modules.append(module);
    // The two names differ in their first letter only, so each has its own entry in the values and
    // both can be read at any time.
    p.project->variables = {
        variable(u"Count"_qs, ColumnType::text, u"app"_qs),
        variable(u"count"_qs, ColumnType::amount, u"abc"_qs, ProjectVariable::Scope::module(module->id))};
    p.start(home);
    // An unreadable start value falls back to zero, whereas setVariable would keep the unreadable
    // text.
    EXPECT_EQ(p.runtime->variableValues().value(u"count"_qs), u"0.00");
    // COUNT matches neither spelling exactly, so scope decides: inside the module its amount takes
    // the 4 and shows 4.00. Outside, the app's text variable takes it and stays a plain 4.
    p.runtime->setInsideModule(module->id);
    p.runtime->setVariable(u"COUNT"_qs, u"4"_qs);
    EXPECT_EQ(p.runtime->variableValues().value(u"count"_qs), u"4.00");
    EXPECT_EQ(p.runtime->variableValues().value(u"Count"_qs), u"app");
    p.runtime->setInsideModule(std::nullopt);
    p.runtime->setVariable(u"COUNT"_qs, u"4"_qs);
    EXPECT_EQ(p.runtime->variableValues().value(u"Count"_qs), u"4");
}

TEST(Variables, AnotherLetterCaseNeverReachesAnotherScope)
{
    Play p;
    auto home = p.addScreen(u"Home"_qs);
    auto other = p.addScreen(u"Other"_qs);
    auto module = KelvaModule::make(u"Counter"_qs);
    p.project->modules.append(module);
    // The module's tally stands before the app's Tally, so a search that took the first match in
    // any letter case would pick the wrong one below.
    p.project->variables = {
        variable(u"Count"_qs, ColumnType::text, u"app"_qs),
        variable(u"count"_qs, ColumnType::integer, u"1"_qs, ProjectVariable::Scope::screen(other->id)),
        variable(u"tally"_qs, ColumnType::integer, u"1"_qs, ProjectVariable::Scope::module(module->id)),
        variable(u"Tally"_qs, ColumnType::text, u"app"_qs)};
    p.start(home);

    // On Home the screen variable count of Other is out of sight: neither it nor the app's Count
    // changes.
    p.runtime->setVariable(u"count"_qs, u"abc"_qs);
    EXPECT_EQ(p.runtime->variableValues().value(u"Count"_qs), u"app");
    EXPECT_EQ(p.runtime->variableValues().value(u"count"_qs), u"1");

    // Inside the module the exact spelling names the app's Tally, not the module's tally.
    p.runtime->setInsideModule(module->id);
    p.runtime->setVariable(u"Tally"_qs, u"abc"_qs);
    EXPECT_EQ(p.runtime->variableValues().value(u"Tally"_qs), u"abc");
    EXPECT_EQ(p.runtime->variableValues().value(u"tally"_qs), u"1");
    // The small spelling is the module's own, so this time the module's variable changes and the
    // app's keeps abc.
    p.runtime->setVariable(u"tally"_qs, u"5"_qs);
    EXPECT_EQ(p.runtime->variableValues().value(u"tally"_qs), u"5");
    EXPECT_EQ(p.runtime->variableValues().value(u"Tally"_qs), u"abc");
}

TEST(Variables, RememberedValuesLastFromPlayToPlay)
{
    Play p;
    auto home = p.addScreen(u"Home"_qs);
    ProjectVariable visits = variable(u"Visits"_qs, ColumnType::integer, u"1"_qs);
    // Only this variable is marked, so it alone may reach the defaults; Note is set as well to
    // show that an ordinary variable does not.
    visits.isRemembered = true;
    p.project->variables = {visits, variable(u"Flag"_qs, ColumnType::boolean, QString()),
                            variable(u"Note"_qs, ColumnType::text, u"start"_qs)};
    p.start(home);
    // Starting a play only reads the defaults; nothing is written until a value is set.
    EXPECT_TRUE(p.defaults->values().isEmpty());
    EXPECT_EQ(p.runtime->variableValues().value(u"Flag"_qs), u"no");

    p.runtime->setVariable(u"visits"_qs, u"7"_qs);
    p.runtime->setVariable(u"Note"_qs, u"changed"_qs);
    // The key is built from the app's bundle identifier and the declared name, so setting visits
    // still writes to Visits.
    EXPECT_EQ(
        p.defaults->values(),
        (QHash<QString, QString>{{u"kelvaster.com.example.test.kelvaster.variable.Visits"_qs, u"7"_qs}}));
    // On the second start the kept 7 wins over the start value 1, while Note goes back to its
    // start value.
    p.start(home);
    EXPECT_EQ(p.runtime->variableValues().value(u"Visits"_qs), u"7");
    EXPECT_EQ(p.runtime->variableValues().value(u"Note"_qs), u"start");
}

TEST(Variables, PreferencesAreKeptPerApp)
{
    // Both plays write to one store, so only the bundle identifier in the keys can keep their
    // values apart.
    auto shared = std::make_shared<MemoryPreviewDefaults>();
    Play first({nullptr, shared});
    Play second({nullptr, shared});
    second.project->bundleIdentifier = u"com.example.other"_qs;
    AppPreference sound;
    sound.name = u"Sound"_qs;
    sound.kind = AppPreference::Kind::toggle;
    for (Play* play : {&first, &second}) {
        play->project->preferences = {sound};
        play->start(play->addScreen(u"Home"_qs));
        EXPECT_EQ(play->runtime->preferenceValues().value(u"Sound"_qs), u"no");
    }
    int announced = 0;
    QObject::connect(first.runtime.get(), &PreviewRuntime::changed, [&](PreviewRuntime::Field field) {
        if (field == PreviewRuntime::Field::preferenceValues) ++announced;
    });
    first.runtime->setPreference(u"Sound"_qs, u"yes"_qs);
    first.runtime->setPreference(u"Sound"_qs, u"yes"_qs);
    // Setting the same value again is announced too: two calls, two signals.
    EXPECT_EQ(announced, 2);
    first.start(first.project->screens.first());
    second.start(second.project->screens.first());
    EXPECT_EQ(first.runtime->preferenceValues().value(u"Sound"_qs), u"yes");
    EXPECT_EQ(second.runtime->preferenceValues().value(u"Sound"_qs), u"no");
    // One entry only: the second app's no is a starting value and was never stored.
    EXPECT_EQ(shared->values(),
              (QHash<QString, QString>{{u"kelvaster.com.example.test.Sound"_qs, u"yes"_qs}}));
}

TEST(Variables, TheDesignedAppsDefaultsHaveAFileOfTheirOwn)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Preview Defaults.ini"_qs);
    {
        SettingsPreviewDefaults defaults(path);
        // QSettings takes a slash in a key as a group separator, and backslash and percent also
        // need care in an INI file. All three keys have to come back unchanged and distinct.
        defaults.setText(u"kelvaster.com.example.a/b"_qs, u"slash"_qs);
        defaults.setText(u"kelvaster.com.example.a\\b"_qs, u"backslash"_qs);
        defaults.setText(u"kelvaster.com.example.50%"_qs, u"percent"_qs);
    }
    SettingsPreviewDefaults reread(path);
    EXPECT_EQ(reread.text(u"kelvaster.com.example.a/b"_qs), u"slash");
    EXPECT_EQ(reread.text(u"kelvaster.com.example.a\\b"_qs), u"backslash");
    EXPECT_EQ(reread.text(u"kelvaster.com.example.50%"_qs), u"percent");
    EXPECT_FALSE(reread.text(u"kelvaster.com.example.a"_qs));
    // Read without the wrapper, the file must hold three flat keys; a group would mean that a
    // slash had split one.
    QSettings raw(path, QSettings::IniFormat);
    EXPECT_TRUE(raw.childGroups().isEmpty());
    EXPECT_EQ(raw.allKeys().size(), 3);

    const auto shared = std::dynamic_pointer_cast<SettingsPreviewDefaults>(PreviewDefaults::shared());
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->fileName().endsWith(u"/Kelvaster Zoruri/Preview Defaults.ini"));
    // The designed app's values must not mix with the designer's own settings.
    EXPECT_NE(shared->fileName(), QSettings().fileName());
}

TEST(Variables, TheDefaultsFileMakesTheDesignersFolderForThisUserAlone)
{
    QTemporaryDir data;
    const QString root = data.filePath(u"share/Kelvaster Zoruri"_qs);
    SettingsPreviewDefaults defaults(root + u"/Preview Defaults.ini"_qs);
    defaults.setText(u"kelvaster.com.example.seen"_qs, u"yes"_qs);
    // Neither folder existed before setText, and both must be there as soon as it returns. The
    // mask keeps the permission bits, and 0700 gives access to the owner alone.
    for (const QString& made : {root, data.filePath(u"share"_qs)}) {
        struct stat info
        {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(made).constData(), &info), 0) << made.toStdString();
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made.toStdString();
    }
    EXPECT_EQ(SettingsPreviewDefaults(root + u"/Preview Defaults.ini"_qs).text(u"kelvaster.com.example.seen"_qs),
              u"yes"_qs);
}

} // namespace
