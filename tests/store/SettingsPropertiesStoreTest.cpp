/*
 * Checks the writing of single properties by key, through setSettingsProperty for the app's
 * settings and setPreferenceProperty for one preference found by id. Tables of cases run against
 * one store: accepted writes go through expectOneStep, which watches the edited signal, the undo
 * count and the saved bytes, while refused writes must leave revision and bytes alone. In the
 * accepted tables a case starts from what the ones before it wrote, so the order of rows matters.
 * The last test needs no store and checks how a switch's start text is read.
 */
#include "store/StoreSupport.h"

#include "core/authoring/PreferenceProperties.h"
#include "core/authoring/SettingsProperties.h"
#include "core/models/objects/KScreen.h"
#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// The project's saved bytes as the undo history keeps them.
QByteArray savedBytes(const ProjectStore& store)
{
    // Comparing bytes covers the whole saved project, so a change to a saved field that no case
    // looks at shows up as well.
    const auto snapshot = store.makeSnapshot();
    return snapshot ? snapshot->bytes() : QByteArray();
}

// Runs the write as a gesture of its own: it succeeds, the store tells exactly the edit expected,
// it is one undo step, and undo brings back the very bytes it started from (redo those it made).
// `check` looks at the project right after the write.
void expectOneStep(StoreFixture& f, const char* what, const StoreEdit& expected, const std::function<bool()>& write,
                   const std::function<void()>& check)
{
    // Sets the write apart in time from the one before it. Were the two joined into one gesture,
    // the undo count would not rise by one.
    f.wait(5000);
    const QByteArray before = savedBytes(*f.store);
    const qint64 undoCount = f.store->undoCount();
    QList<StoreEdit> told;
    // The slot holds told by reference, so the connection has to end before this function returns.
    // It is cut right after the write, ahead of the first assertion that can return early, and so
    // signals from undo and redo are not collected either.
    const auto connection =
        QObject::connect(f.store.get(), &ProjectStore::edited, f.store.get(), [&](const StoreEdit& edit) { told.append(edit); });
    const bool written = write();
    QObject::disconnect(connection);
    // A failed ASSERT returns from this helper alone; the caller's loop goes on with the next
    // case.
    ASSERT_TRUE(written) << what;
    check();
    ASSERT_EQ(told.size(), 1) << what;
    EXPECT_EQ(told[0], expected) << what;
    EXPECT_EQ(f.store->undoCount(), undoCount + 1) << what << ": one undo step";

    // Kept for the redo check. Ending on redo and not on undo leaves the write in the project, and
    // later cases build on that.
    const QByteArray after = savedBytes(*f.store);
    f.store->undo();
    EXPECT_EQ(savedBytes(*f.store), before) << what << ": undo brings back the very bytes";
    f.store->redo();
    EXPECT_EQ(savedBytes(*f.store), after) << what;
}

AppPreference preference(const QString& name, const QString& group, AppPreference::Kind kind,
                         QStringList options = {})
{
    AppPreference p;
    p.id = QUuid::createUuid();
    p.name = name;
    p.group = group;
    p.kind = kind;
    p.options = std::move(options);
    return p;
}

} // namespace

TEST(SettingsPropertiesStoreTest, EachSettingIsWrittenThroughItsRowAsOneUndoStepNamingItsKey)
{
    NestedFixture n;
    // Both differ from what the table writes: an icon has to be there to be removed, and the app
    // has to start on another screen than detail for that row to change anything.
    n.project->appSettings.iconAsset = u"icon.png"_qs;
    n.project->startScreenID = n.orders->id;
    StoreFixture f(n.project);
    const QString detail = n.detail->id.toString(QUuid::WithoutBraces);

    struct Case
    {
        const char* key;
        PropertyValue value;
        std::function<bool(const KelvasterProject&)> holds;
    };
    // Choices are given by their label, as Slide for ScreenAnimation::slide, and texts are kept as
    // typed: neither the space in Com.My App nor the word in 2.0 beta is turned down or altered.
    const Case cases[] = {
        {"name", u"Till"_qs, [](const auto& p) { return p.name == u"Till"_qs; }},
        {"displayName", u"My Till"_qs, [](const auto& p) { return p.appSettings.displayName == u"My Till"_qs; }},
        {"bundleIdentifier", u"Com.My App"_qs, [](const auto& p) { return p.bundleIdentifier == u"Com.My App"_qs; }},
        {"iconAsset", QString(), [](const auto& p) { return p.appSettings.iconAsset.isEmpty(); }},
        {"version", u"2.0 beta"_qs, [](const auto& p) { return p.appSettings.version == u"2.0 beta"_qs; }},
        {"build", u"7"_qs, [](const auto& p) { return p.appSettings.build == u"7"_qs; }},
        {"deploymentTarget", u"18.0"_qs, [](const auto& p) { return p.appSettings.deploymentTarget == u"18.0"_qs; }},
        {"currency", u"CHF"_qs, [](const auto& p) { return p.appSettings.currency == u"CHF"_qs; }},
        {"animation", u"Slide"_qs, [](const auto& p) { return p.appSettings.animation == ScreenAnimation::slide; }},
        {"supportsPortrait", false, [](const auto& p) { return !p.appSettings.supportsPortrait; }},
        {"supportsLandscape", true, [](const auto& p) { return p.appSettings.supportsLandscape; }},
        {"requiresUnlock", true, [](const auto& p) { return p.appSettings.requiresUnlock; }},
        {"intelligenceFallback", u"Stop and say so"_qs,
         [](const auto& p) { return p.appSettings.intelligenceFallback == IntelligenceFallback::stop; }},
        {"cloud.isOn", true, [](const auto& p) { return p.appSettings.cloud.isOn; }},
        {"cloud.container", u"iCloud.x"_qs, [](const auto& p) { return p.appSettings.cloud.container == u"iCloud.x"_qs; }},
        {"startScreenID", detail, [&](const auto& p) { return p.startScreenID == n.detail->id; }},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        // Undo and redo put in a project read back from the bytes: the store's project is asked afresh.
        ASSERT_FALSE(c.holds(*f.store->project())) << c.key << ": the fixture already holds the value";
        // The expected edit carries no id, since these settings belong to the project as a whole;
        // the preference test passes one.
        expectOneStep(
            f, c.key, StoreEdit::ofProjectParts().writing(PropertyTarget::settings, {}, key),
            [&] { return f.store->setSettingsProperty(key, c.value); },
            [&] {
                EXPECT_TRUE(c.holds(*f.store->project())) << c.key;
                // The row's read must return the same form that was written: the label Slide, say,
                // and not the enum value.
                EXPECT_EQ(SettingsProperties::find(key)->read(*f.store->project()), c.value)
                    << c.key << ": read back as written";
            });
    }
}

TEST(SettingsPropertiesStoreTest, ARefusedSettingChangesNothingAndSaysWhy)
{
    NestedFixture n;
    n.project->appSettings.iconAsset = u"icon.png"_qs;
    StoreFixture f(n.project);
    const QString tooLong(100001, u'x');
    struct Case
    {
        const char* key;
        PropertyValue value;
        QString sentence; // the status line's, or how it begins
    };
    // An icon name is refused here, where the empty text was taken above. The two bad start
    // screens are a well-formed id that no screen has and a text that is no id; both get the same
    // sentence.
    const Case cases[] = {
        {"animation", u"Spin"_qs, u"“Spin” is not one of the choices."_qs},
        {"intelligenceFallback", true, u"That is not a text."_qs},
        {"requiresUnlock", u"yes"_qs, u"That is neither on nor off."_qs},
        {"iconAsset", u"other.png"_qs, u"An icon comes in through Import…; here it can only be removed."_qs},
        {"startScreenID", QUuid::createUuid().toString(QUuid::WithoutBraces), u"The app has no such screen to start on."_qs},
        {"startScreenID", u"Orders"_qs, u"The app has no such screen to start on."_qs},
        {"colour", u"Red"_qs, u"The app has no setting “colour”."_qs},
        // The numbers in it follow the locale.
        {"name", tooLong, u"A text here may hold at most "_qs},
    };
    for (const Case& c : cases) {
        // Cleared so that a sentence left by the case before cannot pass for this one's.
        f.store->setStatusMessage(std::nullopt);
        const QByteArray before = savedBytes(*f.store);
        const qint64 revision = f.store->revision();
        EXPECT_FALSE(f.store->setSettingsProperty(QString::fromLatin1(c.key), c.value)) << c.key;
        EXPECT_EQ(f.store->revision(), revision) << c.key;
        EXPECT_EQ(savedBytes(*f.store), before) << c.key;
        EXPECT_TRUE(f.store->statusMessage().value_or(QString()).startsWith(c.sentence))
            << c.key << ": " << f.store->statusMessage().value_or(QString()).toStdString();
        EXPECT_EQ(f.store->statusKind(), ProjectStore::StatusKind::warning) << c.key;
    }
}

TEST(SettingsPropertiesStoreTest, EachFieldOfASettingIsWrittenAsOneUndoStepNamingTheSettingAndKey)
{
    NestedFixture n;
    // Sound can move to the group Look because other settings are in it already; the next test has
    // a group without settings refused.
    n.project->preferences = {preference(u"Sound"_qs, u"General"_qs, AppPreference::Kind::toggle),
                              preference(u"Size"_qs, u"Look"_qs, AppPreference::Kind::choice,
                                         {u"Small"_qs, u"Large"_qs}),
                              preference(u"Greeting"_qs, u"Look"_qs, AppPreference::Kind::text)};
    const QUuid sound = n.project->preferences[0].id, size = n.project->preferences[1].id,
                greeting = n.project->preferences[2].id;
    StoreFixture f(n.project);

    struct Case
    {
        QUuid id;
        const char* key;
        PropertyValue value;
        std::function<bool(const AppPreference&)> holds;
    };
    // Greeting's rows form a chain: Hello is written, stays when the kind becomes number, stays
    // when the options Hi and Hey arrive, since a number is not held to them, and gives way to Hi
    // once the kind is choice, because Hello is not among the options. Sound's on and off are
    // stored as the texts yes and no.
    const Case cases[] = {
        {sound, "title", u"Play sounds"_qs, [](const auto& p) { return p.title == u"Play sounds"_qs; }},
        {sound, "defaultValue", true, [](const auto& p) { return p.defaultValue == u"yes"_qs; }},
        {sound, "defaultValue", false, [](const auto& p) { return p.defaultValue == u"no"_qs; }},
        {sound, "group", u"Look"_qs, [](const auto& p) { return p.group == u"Look"_qs; }},
        {size, "defaultValue", u"Large"_qs, [](const auto& p) { return p.defaultValue == u"Large"_qs; }},
        // New choices without the start value: it becomes the first of them, one the editor can show.
        {size, "options", QStringList{u"S"_qs, u"M"_qs},
         [](const auto& p) { return p.options == QStringList{u"S"_qs, u"M"_qs} && p.defaultValue == u"S"_qs; }},
        {greeting, "defaultValue", u"Hello"_qs, [](const auto& p) { return p.defaultValue == u"Hello"_qs; }},
        {greeting, "kind", u"Number"_qs,
         [](const auto& p) { return p.kind == AppPreference::Kind::number && p.defaultValue == u"Hello"_qs; }},
        {greeting, "options", QStringList{u"Hi"_qs, u"Hey"_qs},
         [](const auto& p) { return p.options.size() == 2 && p.defaultValue == u"Hello"_qs; }},
        // A setting made a choice keeps a start value that is one of its choices.
        {greeting, "kind", u"Choice"_qs,
         [](const auto& p) { return p.kind == AppPreference::Kind::choice && p.defaultValue == u"Hi"_qs; }},
        {greeting, "footnote", u"Shown first"_qs, [](const auto& p) { return p.footnote == u"Shown first"_qs; }},
    };
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        expectOneStep(
            f, c.key, StoreEdit::ofProjectParts().writing(PropertyTarget::preference, c.id, key),
            [&] { return f.store->setPreferenceProperty(c.id, key, c.value); },
            [&] {
                // Looked up by id in the store's present project, because undo and redo in the
                // cases before replaced the objects the fixture made.
                const auto& settings = f.store->project()->preferences;
                EXPECT_TRUE(c.holds(*std::ranges::find(settings, c.id, &AppPreference::id))) << c.key;
            });
    }
}

TEST(SettingsPropertiesStoreTest, ARefusedFieldOfASettingChangesNothingAndSaysWhy)
{
    NestedFixture n;
    n.project->preferences = {preference(u"Size"_qs, u"Look"_qs, AppPreference::Kind::choice, {u"Small"_qs, u"Large"_qs}),
                              preference(u"Bare"_qs, u"Look"_qs, AppPreference::Kind::choice),
                              preference(u"Greeting"_qs, QString(), AppPreference::Kind::text)};
    StoreFixture f(n.project);
    const QUuid size = n.project->preferences[0].id, bare = n.project->preferences[1].id,
                greeting = n.project->preferences[2].id;
    struct Case
    {
        QUuid id;
        const char* key;
        PropertyValue value;
        QString sentence; // none: refused without a word
    };
    // Small is a choice of Size but is refused for Bare, whose own list is empty. AppPreference
    // has a member called name, yet it is no field that can be written here. The last row uses an
    // id no setting has, and it is the one refusal without a sentence.
    const Case cases[] = {
        {size, "group", u"Elsewhere"_qs, u"No setting is in the group “Elsewhere”; Add Group makes a new one."_qs},
        {size, "kind", u"Dial"_qs, u"“Dial” is not one of the choices."_qs},
        {size, "defaultValue", u"Medium"_qs, u"“Medium” is not one of the choices."_qs},
        {bare, "defaultValue", u"Small"_qs, u"“Small” is not one of the choices."_qs},
        {greeting, "defaultValue", true, u"Only a switch starts on or off."_qs},
        {greeting, "options", u"A, B"_qs, u"That is not a list of texts."_qs},
        {greeting, "name", u"Hello"_qs, u"A setting has no field “name”."_qs},
        {QUuid::createUuid(), "title", u"Gone"_qs, QString()},
    };
    for (const Case& c : cases) {
        f.store->setStatusMessage(std::nullopt);
        const QByteArray before = savedBytes(*f.store);
        const qint64 revision = f.store->revision();
        EXPECT_FALSE(f.store->setPreferenceProperty(c.id, QString::fromLatin1(c.key), c.value)) << c.key;
        EXPECT_EQ(f.store->revision(), revision) << c.key;
        EXPECT_EQ(savedBytes(*f.store), before) << c.key;
        // The status was cleared before the call, so after a refusal without words it must still
        // be unset.
        if (c.sentence.isEmpty()) {
            EXPECT_EQ(f.store->statusMessage(), std::nullopt) << c.key;
        } else {
            EXPECT_EQ(f.store->statusMessage(), c.sentence) << c.key;
            EXPECT_EQ(f.store->statusKind(), ProjectStore::StatusKind::warning) << c.key;
        }
    }
    // A choice setting without choices offers the empty text alone.
    EXPECT_TRUE(f.store->setPreferenceProperty(bare, u"defaultValue", QString()));
}

TEST(SettingsPropertiesStoreTest, ASwitchStartsOnForTheWordsAYesNoColumnReadsAsYes)
{
    // White space at the ends and letter case do not count, as the rows for Ja and TRUE show, but
    // the whole word has to match: yess is off. An empty text is off too.
    const std::pair<const char*, bool> cases[] = {
        {" Ja", true}, {"yes", true}, {"TRUE\t", true}, {"1", true}, {"✓", true}, {"x", true},
        {"no", false}, {"", false},   {"0", false},     {"yess", false}, {"wahr ", true},
    };
    for (const auto& [text, on] : cases) {
        AppPreference setting = preference(u"Sound"_qs, QString(), AppPreference::Kind::toggle);
        // The check mark is not in Latin-1, so these texts are read as UTF-8, unlike the plain
        // ASCII keys above.
        setting.defaultValue = QString::fromUtf8(text);
        EXPECT_EQ(PreferenceProperties::find(u"defaultValue")->read(setting), PropertyValue(on)) << text;
    }
}
