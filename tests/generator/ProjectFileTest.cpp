// The project file, the scheme and the README of an exported folder.

#include "GeneratorSupport.h"

#include "generator/export/ProjectExporter.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// Keeps the names, the bundle identifier and the display name the same in the tests that call it,
// so a test passes just what it is about. The expected texts below spell out "MyShop", "My Shop"
// and "com.example.shop", so a change here breaks them.
QString projectFile(const QList<AppCapability>& capabilities, const AppSettings& settings = {},
                    const QMap<QString, QString>& extra = {}, const std::optional<QString>& entitlements = {})
{
    return ProjectExporter::projectFile(u"MyShop"_qs, u"Sources"_qs, settings, u"com.example.shop"_qs,
                                        u"My Shop"_qs, capabilities, extra, entitlements, QString());
}

// The usage sentence is overwritten even when the caller gives none. A default sentence in the
// written file, like the camera's below, therefore comes from the exporter and not from
// switchedOn.
AppCapability capability(AppCapability::Kind kind, const QString& usage = {})
{
    AppCapability made = AppCapability::switchedOn(kind);
    made.usageDescription = usage;
    return made;
}

// The target's settings of the Debug configuration, one per entry, without their indentation.
QStringList targetSettings(const QString& file)
{
    // The search for the end begins at the start marker, so a match further up can't be taken. The
    // end marker itself is cut off, which is why TARGETED_DEVICE_FAMILY is missing from the
    // expected lists.
    const qsizetype start = file.indexOf(u"ASSETCATALOG_COMPILER"_qs);
    const qsizetype end = file.indexOf(u"TARGETED_DEVICE_FAMILY = 1;"_qs, start);
    QStringList settings;
    // Trimming lets the lists be compared without regard to depth. A test about indentation has to
    // look at the raw file text instead.
    for (const QString& line : file.mid(start, end - start).split(u'\n'))
        if (!line.trimmed().isEmpty()) settings.append(line.trimmed());
    return settings;
}

} // namespace

TEST(ProjectFile, StartsAndEndsInTheXcodeLayout)
{
    const QString file = projectFile({});
    const QStringList lines = linesOf(file);
    // The null QString at the end stands for the blank line before the first section; Qt compares
    // a null and an empty string as equal.
    EXPECT_EQ(lines.mid(0, 8), (QStringList{u"// !$*UTF8*$!"_qs, u"{"_qs, u"\tarchiveVersion = 1;"_qs,
                                            u"\tclasses = {"_qs, u"\t};"_qs, u"\tobjectVersion = 77;"_qs,
                                            u"\tobjects = {"_qs, QString()}));
    EXPECT_EQ(lines.at(8), u"/* Begin PBXFileReference section */"_qs);
    // The object ids are written out because they are constants: ...0C is the built app here,
    // ...0A the project object and ...10 to ...12 the build phases below. The objects refer to
    // each other by these ids, so changing one means changing each place that names it.
    EXPECT_EQ(lines.at(9), u"\t\tE0000000000000000000000C /* MyShop.app */ = {isa = PBXFileReference; "
                           u"explicitFileType = wrapper.application; includeInIndex = 0; path = \"MyShop.app\"; "
                           u"sourceTree = BUILT_PRODUCTS_DIR; };"_qs);
    // The last entry is the closing brace, not an empty string, so linesOf gives no entry for the
    // text after the final line break. That break needs its own check on the raw text.
    EXPECT_EQ(lines.mid(lines.size() - 5),
              (QStringList{u"\t\t};"_qs, u"/* End XCConfigurationList section */"_qs, u"\t};"_qs,
                           u"\trootObject = E0000000000000000000000A /* Project object */;"_qs, u"}"_qs}));
    EXPECT_TRUE(file.endsWith(u"}\n"_qs));
    EXPECT_TRUE(holdsRun(lines, {u"\t\t\tbuildConfigurationList = E00000000000000000000014 /* Build configuration "
                                 u"list for PBXNativeTarget \"MyShop\" */;"_qs,
                                 u"\t\t\tbuildPhases = ("_qs,
                                 u"\t\t\t\tE00000000000000000000010 /* Sources */,"_qs,
                                 u"\t\t\t\tE00000000000000000000011 /* Frameworks */,"_qs,
                                 u"\t\t\t\tE00000000000000000000012 /* Resources */,"_qs, u"\t\t\t);"_qs}));
    // Target settings are laid out with blanks, the closing brace with tabs.
    EXPECT_TRUE(file.contains(u"\t\t\tbuildSettings = {\n                ASSETCATALOG_COMPILER_GENERATE_SWIFT_ASSET_"
                              u"SYMBOL_EXTENSIONS = YES;\n                CODE_SIGN_STYLE = Automatic;\n"_qs));
    EXPECT_TRUE(file.contains(u"TARGETED_DEVICE_FAMILY = 1;\n\t\t\t};\n\t\t\tname = Debug;"_qs));
    // The target's Debug settings hold this line once, so the other three come from further
    // configurations in the file. Raising the deployment target in just some of them makes the
    // count fall short.
    EXPECT_EQ(file.count(u"IPHONEOS_DEPLOYMENT_TARGET = 26.0;"_qs), 4);
}

TEST(ProjectFile, NoCapabilitiesNoPermissionSettings)
{
    // The whole list is compared, not single entries, so an added, missing or reordered setting
    // fails too. With no capabilities, extra keys or entitlements there is neither a usage
    // sentence nor a CODE_SIGN_ENTITLEMENTS line.
    const QStringList settings = targetSettings(projectFile({}));
    EXPECT_EQ(settings, (QStringList{u"ASSETCATALOG_COMPILER_GENERATE_SWIFT_ASSET_SYMBOL_EXTENSIONS = YES;"_qs,
                                     u"CODE_SIGN_STYLE = Automatic;"_qs,
                                     u"CURRENT_PROJECT_VERSION = 1;"_qs,
                                     u"DEVELOPMENT_TEAM = \"\";"_qs,
                                     u"ENABLE_PREVIEWS = YES;"_qs,
                                     u"GENERATE_INFOPLIST_FILE = YES;"_qs,
                                     u"INFOPLIST_KEY_CFBundleDisplayName = \"My Shop\";"_qs,
                                     u"INFOPLIST_KEY_UIApplicationSceneManifest_Generation = YES;"_qs,
                                     u"INFOPLIST_KEY_UILaunchScreen_Generation = YES;"_qs,
                                     u"INFOPLIST_KEY_UISupportedInterfaceOrientations = "
                                     u"\"UIInterfaceOrientationPortrait\";"_qs,
                                     u"IPHONEOS_DEPLOYMENT_TARGET = 26.0;"_qs,
                                     u"MARKETING_VERSION = 1.0;"_qs,
                                     u"PRODUCT_BUNDLE_IDENTIFIER = \"com.example.shop\";"_qs,
                                     u"PRODUCT_NAME = \"$(TARGET_NAME)\";"_qs,
                                     u"SUPPORTED_PLATFORMS = \"iphoneos iphonesimulator\";"_qs,
                                     u"SWIFT_EMIT_LOC_STRINGS = YES;"_qs,
                                     u"SWIFT_VERSION = 5.0;"_qs}));
}

TEST(ProjectFile, PermissionSentencesInProjectOrderThenExtraKeys)
{
    AppSettings settings;
    // Landscape alone has to yield both the left and the right orientation, while the default
    // settings in the test above yield portrait only.
    settings.supportsPortrait = false;
    settings.supportsLandscape = true;
    // The blank and the semicolon force quotes: written bare, the value would end at its own
    // semicolon. The plain 1.0 of the default settings is written without quotes.
    settings.version = u"2.0 beta;"_qs;
    // The camera is passed twice, with and without a sentence, and both lines are expected, in the
    // order given and not sorted or merged. Photos and notifications lie between the others and
    // must leave no line of their own. The Face ID key arrives through the extra map and follows
    // the capabilities.
    const QString file = projectFile(
        {capability(AppCapability::Kind::camera), capability(AppCapability::Kind::photos),
         capability(AppCapability::Kind::contacts, u"Say \"hi\" \\ bye"_qs),
         capability(AppCapability::Kind::notifications), capability(AppCapability::Kind::camera, u"Scan"_qs)},
        settings, {{u"NSFaceIDUsageDescription"_qs, u"My Shop unlocks with Face ID."_qs}},
        u"Sources/MyShop.entitlements"_qs);
    const QStringList settingsLines = targetSettings(file);
    const qsizetype first = settingsLines.indexOf(
        u"INFOPLIST_KEY_NSCameraUsageDescription = \"This app uses the camera to scan codes, read text and take "
        u"pictures.\";"_qs);
    // A missing line gives -1, and at(first) below would then read outside the list, so the test
    // has to stop here instead of carrying on.
    ASSERT_GE(first, 0);
    // The first entry is compared with itself and was already proven by the search. The check lies
    // in the three after it: they must follow directly, with each quote and backslash of the
    // contacts sentence escaped by one more backslash.
    EXPECT_EQ(settingsLines.mid(first, 4),
              (QStringList{settingsLines.at(first),
                           u"INFOPLIST_KEY_NSContactsUsageDescription = \"Say \\\"hi\\\" \\\\ bye\";"_qs,
                           u"INFOPLIST_KEY_NSCameraUsageDescription = \"Scan\";"_qs,
                           u"INFOPLIST_KEY_NSFaceIDUsageDescription = \"My Shop unlocks with Face ID.\";"_qs}));
    EXPECT_TRUE(settingsLines.contains(u"INFOPLIST_KEY_UISupportedInterfaceOrientations = "
                                       u"\"UIInterfaceOrientationLandscapeLeft UIInterfaceOrientationLandscapeRight\";"_qs));
    EXPECT_TRUE(settingsLines.contains(u"MARKETING_VERSION = \"2.0 beta;\";"_qs));
    // The lines after the entitlements and each sentence sit deeper.
    EXPECT_TRUE(file.contains(u"CODE_SIGN_ENTITLEMENTS = \"Sources/MyShop.entitlements\";\n"_qs + QString(28, u' ') +
                              u"CODE_SIGN_STYLE"_qs));
    // This reads the raw file because targetSettings would have trimmed the 28 blanks away.
    EXPECT_TRUE(file.contains(u"unlocks with Face ID.\";\n"_qs + QString(28, u' ') + u"IPHONEOS_"_qs));
}

// A display name or sentence holding control characters stays on its setting's line: every one is
// written as an escape, none is copied raw into the file.
TEST(ProjectFile, ControlCharactersInQuotedValuesAreEscaped)
{
    // The display name as typed, and the value expected in the file with its quotes but without
    // the closing semicolon.
    struct Case
    {
        QString shown;
        QString written;
    };
    // Carriage return, line feed and tab have short escapes; the others become \U with four
    // upper-case hex digits, so 0x1B turns into \U001B. The last case is the counterpart: accented
    // letters and curly quotes pass through unchanged, and just the straight quote and the
    // backslash are escaped.
    const QList<Case> cases{
        {u"My\rShop"_qs, u"\"My\\rShop\""_qs},
        {u"My\r\nShop"_qs, u"\"My\\r\\nShop\""_qs},
        {u"My\nShop"_qs, u"\"My\\nShop\""_qs},
        {u"My\tShop"_qs, u"\"My\\tShop\""_qs},
        {u"My"_qs + QChar(0x07) + u"Shop"_qs, u"\"My\\U0007Shop\""_qs},
        {u"My"_qs + QChar(0x1B) + QChar(0x7F) + u"Shop"_qs, u"\"My\\U001B\\U007FShop\""_qs},
        {u"My"_qs + QChar(0x85) + u"Shop"_qs, u"\"My\\U0085Shop\""_qs},
        {u"My"_qs + QChar(0x2028) + u"Shop"_qs + QChar(0x2029), u"\"My\\U2028Shop\\U2029\""_qs},
        {u"Café “Süd” \\ \"x\""_qs, u"\"Café “Süd” \\\\ \\\"x\\\"\""_qs},
    };
    for (const auto& [shown, written] : cases) {
        // Calls the exporter directly, since the helper above fixes the display name.
        const QString file = ProjectExporter::projectFile(u"MyShop"_qs, u"Sources"_qs, AppSettings{},
                                                          u"com.example.shop"_qs, shown, {}, {}, {}, QString());
        // The entry has to match as a whole. A raw line feed in the name would split the setting
        // over two entries, and neither would match.
        EXPECT_TRUE(targetSettings(file).contains(u"INFOPLIST_KEY_CFBundleDisplayName = "_qs + written + u';'))
            << written.toStdString();
        // Line feeds and tabs are left out of the count because the file's own layout uses them. A
        // raw one inside the name is caught by the check above instead. 0x7F and 0x85 belong to
        // this category as well and are counted.
        EXPECT_EQ(std::ranges::count_if(file, [](QChar c) {
                      return c != u'\n' && c != u'\t' && c.category() == QChar::Other_Control;
                  }),
                  0)
            << written.toStdString();
        // The line and paragraph separators have Unicode categories of their own, so the count of
        // control characters passes over them.
        EXPECT_FALSE(file.contains(QChar(0x2028)));
        EXPECT_FALSE(file.contains(QChar(0x2029)));
    }
}

TEST(ProjectFile, TheSchemeNamesTheFixedTarget)
{
    // The scheme is built from the name alone, so the target's id must be a constant shared with
    // the project file. If the two drift apart, Xcode can't find the target the scheme refers to.
    const QString scheme = ProjectExporter::scheme(u"MyShop"_qs);
    const QStringList lines = linesOf(scheme);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_qs, u"<Scheme"_qs,
                                            u"   LastUpgradeVersion = \"2630\""_qs, u"   version = \"1.7\">"_qs}));
    EXPECT_EQ(scheme.count(u"BlueprintIdentifier = \"E0000000000000000000000B\""_qs), 2);
    EXPECT_TRUE(holdsRun(lines, {u"            <BuildableReference"_qs,
                                 u"               BuildableIdentifier = \"primary\""_qs,
                                 u"               BlueprintIdentifier = \"E0000000000000000000000B\""_qs,
                                 u"               BuildableName = \"MyShop.app\""_qs,
                                 u"               BlueprintName = \"MyShop\""_qs,
                                 u"               ReferencedContainer = \"container:MyShop.xcodeproj\">"_qs,
                                 u"            </BuildableReference>"_qs}));
    EXPECT_TRUE(holdsRun(lines, {u"   <ArchiveAction"_qs, u"      buildConfiguration = \"Release\""_qs,
                                 u"      revealArchiveInOrganizer = \"YES\">"_qs, u"   </ArchiveAction>"_qs,
                                 u"</Scheme>"_qs}));
    EXPECT_TRUE(scheme.endsWith(u"</Scheme>\n"_qs));
}

TEST(Readme, NamesTheFilesAndEndsWithTheFlows)
{
    // The project's own name becomes the heading, while the second argument of readme names the
    // files and the Xcode project.
    auto shop = project(u"my shop"_qs, {screen(u"Home"_qs)});
    QString text = ProjectExporter::readme(*shop, u"MyShop"_qs);
    EXPECT_TRUE(text.startsWith(u"# my shop\n\nA SwiftUI app, generated from a Kelvaster project. There is no "
                                u"Kelvaster\ncode in here — open `MyShop.xcodeproj` and carry on"_qs));
    EXPECT_TRUE(text.contains(u"- `Sources/MyShopApp.swift` — the entry point, the routes, the root view\n"_qs));
    // A file is listed only when the project has something to put in it; this one has neither
    // flows nor tables yet.
    EXPECT_FALSE(text.contains(u"Modules.swift"_qs));
    EXPECT_FALSE(text.contains(u"StartingRows.json"_qs));
    // Without tests nothing follows the closing fence of the code block. The next tests rely on
    // that when they look for the notes right after it.
    EXPECT_TRUE(text.endsWith(u"\n```\n"_qs));

    // The same project grows step by step, so the text is made anew after each change. The
    // expected run also pins the place of the line: straight after the screens and last before the
    // next heading.
    shop->modules.append(KelvaModule::make(u"Tidy"_qs));
    text = ProjectExporter::readme(*shop, u"MyShop"_qs);
    EXPECT_TRUE(text.contains(u"one file per screen: its state, its view, what it does\n- `Sources/Modules.swift` "
                              u"— the reusable flows\n\n## Before you build"_qs));

    auto notes = table(u"Notes"_qs, {u"Text"_qs});
    // One sample row is enough for StartingRows.json to be listed beside Database.swift.
    notes.sampleRows = {{u"first"_qs}};
    shop->schema.tables = {notes};
    EXPECT_TRUE(ProjectExporter::readme(*shop, u"MyShop"_qs)
                    .contains(u"- `Sources/Database.swift` — the tables, as real types\n- `Sources/StartingRows.json` — "
                              u"the rows the tables start with, read when the app starts\n"_qs));
}

TEST(Readme, TestsAreListedWithHowAndWhen)
{
    auto shop = project(u"my shop"_qs, {screen(u"Home"_qs)});
    AppTest spoken;
    spoken.sentence = u"Saving adds a row"_qs;
    spoken.spoken = true;
    // Date and time are given in the machine's own zone, so the expected 09:05 holds wherever the
    // test runs.
    spoken.date = QDateTime(QDate(2026, 3, 3), QTime(9, 5), QTimeZone::systemTimeZone());
    TestStep tap;
    tap.kind = TestStep::Kind::back;
    spoken.steps.append(tap);
    // The copy keeps the date, so the two entries differ in sentence, in how they were made and in
    // having steps. With its steps cleared, the second must show no indented line.
    AppTest typed = spoken;
    typed.sentence = u"Nothing"_qs;
    typed.spoken = false;
    typed.steps.clear();
    shop->tests = {spoken, typed};
    const QString notes = ProjectExporter::testNotes(*shop);
    // The whole text is compared, including the line break at its start and the lack of one at its
    // end. Green and red are counted even at 0, while "proving nothing" is left out when no test
    // has that verdict. No verdicts are passed, so both tests count as not run.
    EXPECT_EQ(notes, u"\n# How it was tested\n\nEach test is a sentence somebody said about the app, and the steps "
                     u"it\nbecame, with what its last run in the designer's preview showed.\n"
                     u"At this export: 0 green, 0 red, 2 not run.\n\n"
                     u"- **Saving adds a row** (spoken on 3 Mar 2026, 09:05) \u2014 not run in the designer\n    - "_qs +
                         tap.sentence() + u"\n- **Nothing** (typed on 3 Mar 2026, 09:05) \u2014 not run in the designer"_qs);
    // The line break that opens the notes makes the blank line between the fence and their
    // heading.
    EXPECT_TRUE(ProjectExporter::readme(*shop, u"MyShop"_qs).endsWith(u"```\n"_qs + notes));
    // A project without tests gets no text at all, not even the heading.
    EXPECT_TRUE(ProjectExporter::testNotes(*project(u"x"_qs, {})).isEmpty());
}

// The README says what was true of each test when the app was exported: its last verdict in the
// preview (a red one with its reason), one from before the app last changed as such, and a test
// that never ran as not run. It never claims that every test ran green.
TEST(Readme, EachTestSaysItsLastVerdict)
{
    auto shop = project(u"my shop"_qs, {screen(u"Home"_qs)});
    // Verdicts are looked up by test id, so each test needs its own. The spoken flag stays
    // untouched, and the expected lines therefore say "typed".
    const auto made = [](const QString& sentence) {
        AppTest test;
        test.id = QUuid::createUuid();
        test.sentence = sentence;
        test.date = QDateTime(QDate(2026, 3, 3), QTime(9, 5), QTimeZone::systemTimeZone());
        return test;
    };
    shop->tests = {made(u"It opens"_qs), made(u"Saving adds a row"_qs), made(u"The list shows Anna"_qs),
                   made(u"It checks nothing"_qs), made(u"Nobody ran it"_qs)};
    // Each entry holds the verdict, its reason and whether it dates from before the app last
    // changed. The fifth test is left out on purpose: a missing entry is what "not run" means.
    const ExportedVerdicts verdicts{
        {shop->tests[0].id, {TestResult::Verdict::passed, {}, false}},
        {shop->tests[1].id, {TestResult::Verdict::failed, u"ListBoxOrders has 60 rows, not 61."_qs, false}},
        {shop->tests[2].id, {TestResult::Verdict::passed, {}, true}},
        {shop->tests[3].id,
         {TestResult::Verdict::unproven, u"The test checks nothing \u2014 say what has to be true at the end."_qs, false}},
    };
    const QString notes = ProjectExporter::testNotes(*shop, verdicts);
    const QStringList lines = notes.split(u'\n');
    // The third test counts as green although its verdict is old, which gives 2 green, 1 red, 1
    // proving nothing and 1 not run, five in all. The old verdict is then mentioned once more in
    // the brackets and isn't a sixth test.
    EXPECT_TRUE(lines.contains(u"At this export: 2 green, 1 red, 1 proving nothing, 1 not run (1 of these verdicts from "
                               u"before the app last changed)."_qs))
        << notes.toStdString();
    EXPECT_TRUE(lines.contains(u"- **It opens** (typed on 3 Mar 2026, 09:05) \u2014 green in the preview"_qs));
    EXPECT_TRUE(lines.contains(u"- **Saving adds a row** (typed on 3 Mar 2026, 09:05) \u2014 red in the preview: "
                               u"ListBoxOrders has 60 rows, not 61."_qs));
    // For an old verdict the words about the change take the place of "in the preview", so it
    // can't be read as a current result.
    EXPECT_TRUE(lines.contains(u"- **The list shows Anna** (typed on 3 Mar 2026, 09:05) \u2014 green before the app "
                               u"last changed"_qs));
    // A reason follows after a colon, as with the red test. The green ones have none and end
    // without the colon.
    EXPECT_TRUE(lines.contains(u"- **It checks nothing** (typed on 3 Mar 2026, 09:05) \u2014 proving nothing in the "
                               u"preview: The test checks nothing \u2014 say what has to be true at the end."_qs));
    EXPECT_TRUE(lines.contains(u"- **Nobody ran it** (typed on 3 Mar 2026, 09:05) \u2014 not run in the designer"_qs));
    const QString readme = ProjectExporter::readme(*shop, u"MyShop"_qs, verdicts);
    // Shows that readme hands the verdicts on to the notes; without them the ending would say "not
    // run" for each test.
    EXPECT_TRUE(readme.endsWith(notes));
    EXPECT_FALSE(readme.contains(u"ran green"_qs));
    // The notes word this differently ("became, with what"), so the match has to come from the
    // body of the README.
    EXPECT_TRUE(readme.contains(u"each with what its last run in the designer's preview showed."_qs));
}
