// Names holding line breaks and control characters, written through every file of an export:
// none of them may end a comment and leave the rest of the name standing as code.

#include "GeneratorSupport.h"

#include "generator/Code.h"
#include "generator/Templates.h"
#include "generator/export/ProjectExporter.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextField.h"
#include "core/models/objects/KTimer.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/AppPreference.h"
#include "core/models/project/KelvaModule.h"
#include "core/models/project/ModuleParameter.h"
#include "support/SwiftDeclarations.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// Each way a name can hold a break, every one followed by code that must never run.
const QStringList hostileBreaks{u"\n"_qs, u"\r\n"_qs, u"\"\"\"\n"_qs, u"\r"_qs, u"\u2028"_qs, u"\x0b"_qs};

QString hostile(const QString& name, int which)
{
    return name + hostileBreaks[which % hostileBreaks.size()] + u"kvEvil()"_qs;
}

// A project whose every name is hostile: the project, its screens, a table bound to a list, a
// button with a handler and a note, and a module with a summary.
KelvasterProjectPtr hostileProject()
{
    QList<KScreenPtr> screens;
    for (int i = 0; i < hostileBreaks.size(); ++i) {
        const auto made = screen(hostile(u"Screen"_qs + QString::number(i), i));
        place<KListBox>(made, hostile(u"List"_qs + QString::number(i), i + 1),
                        hostile(u"Orders"_qs + QString::number(i), i));
        const auto go = place<KButton>(made, hostile(u"Go"_qs + QString::number(i), i + 2), u"Go"_qs);
        go->handlers.append(std::make_shared<EventHandler>(
            ActionTrigger::tapped, QList<ActionRulePtr>{step(ActionVerb::goBack)},
            QList<HandlerNote>{
                HandlerNote{QUuid::createUuid(), hostile(u"Note"_qs, i), QDateTime::currentDateTimeUtc()}}));
        screens.append(made);
    }
    auto made = project(hostile(u"Shop"_qs, 0), screens);
    for (int i = 0; i < hostileBreaks.size(); ++i)
        made->schema.tables.append(
            table(hostile(u"Orders"_qs + QString::number(i), i), {hostile(u"Title"_qs, i + 3)}));
    auto module = KelvaModule::make(hostile(u"Module"_qs, 1));
    module->summary = hostile(u"Sums"_qs, 2) + u"\r\nkvEvil()"_qs;
    made->modules.append(module);
    return made;
}

} // namespace

TEST(HostileNames, CommentTextKeepsEveryBreakAndControlOutOfAComment)
{
    const QList<std::pair<QString, QString>> cases{
        {u"a\nb"_qs, u"a b"_qs},
        {u"a\r\nb"_qs, u"a b"_qs},
        {u"a\rb"_qs, u"a b"_qs},
        {u"a\n\nb"_qs, u"a  b"_qs},
        {u"a\u2028b\u2029c"_qs, u"a b c"_qs},
        {u"a\x01\x7f\u0085b"_qs, u"a   b"_qs},
        {u"\"\"\"\nx"_qs, u"\"\"\" x"_qs},
        {u"Jö · ok"_qs, u"Jö · ok"_qs},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Code::commentText(text), expected) << text.toStdString();

    Code code;
    code.line(u"/// One row of "_qs + hostile(u"T"_qs, 0));
    code.addLines({u"// "_qs + hostile(u"U"_qs, 1)});
    code.explain(hostile(u"V"_qs, 2));
    code.line(u"let a = 1"_qs);
    EXPECT_EQ(code.lines, (QStringList{u"/// One row of T kvEvil()"_qs, u"// U kvEvil()"_qs,
                                       u"// V\"\"\" kvEvil()"_qs, u"let a = 1"_qs}));
}

TEST(HostileNames, NoNameBreaksOutOfAnyCommentOfAnExport)
{
    const auto project = hostileProject();
    const SwiftGenerator analysis(*project);
    const auto files = swiftgen::files(analysis);
    ASSERT_FALSE(files.isEmpty());
    int seen = 0;
    for (const auto& file : files) {
        for (const QChar c : file.contents)
            EXPECT_TRUE(c == u'\n' || c == u'\t' ||
                        (c.category() != QChar::Other_Control && c.category() != QChar::Separator_Line))
                << file.path.toStdString() << " holds U+" << std::hex << int(c.unicode());
        for (const QString& line : linesOf(file.contents)) {
            const qsizetype at = line.indexOf(u"kvEvil()");
            if (at < 0) continue;
            ++seen;
            // Either inside a comment or inside a string literal; never a line of its own.
            const QStringView before = QStringView(line).first(at);
            EXPECT_TRUE(before.contains(u"//") || before.contains(u'"'))
                << file.path.toStdString() << ": " << line.toStdString();
            EXPECT_FALSE(before.trimmed().isEmpty()) << file.path.toStdString() << ": " << line.toStdString();
        }
    }
    // The names did reach the files, comments among them.
    EXPECT_GT(seen, 10);
    const QString database = contentsOf(files, u"Database.swift"_qs);
    EXPECT_TRUE(database.contains(u"/// One row of Orders0 kvEvil()."_qs)) << database.toStdString();
    // And what is left is Swift a compiler takes.
    EXPECT_EQ(exportFaultsOf(*project), QStringList());
}

namespace {

// The app model's members over every file of an export: its class and all its extensions.
QStringList appModelMembers(const QList<GeneratedFile>& files)
{
    QStringList members;
    for (const auto& file : files) {
        members += test::blockMembers(file.contents, u"final class AppModel: Tracking {"_qs);
        members += test::blockMembers(file.contents, u"extension AppModel {"_qs);
    }
    return members;
}

// The names of a list that occur more than once.
QStringList repeated(const QStringList& names)
{
    QStringList twice;
    for (const QString& name : names)
        if (names.count(name) > 1 && !twice.contains(name)) twice.append(name);
    return twice;
}

// An area, with one tab that shows the screen.
std::shared_ptr<AppArea> areaShowing(const QString& name, const KScreen& screen)
{
    AreaTab tab{QUuid::createUuid(), name, u"square"_qs, screen.id};
    return std::make_shared<AppArea>(QUuid::createUuid(), name, QString(), u"star"_qs, u"3D8BFF"_qs,
                                     QList<AreaTab>{tab}, QString());
}

} // namespace

// Screens named like the app model's own members, modules named like them, like a screen and like
// a handler, and tables named like SwiftUI's views and like a screen's state: every name the export
// declares stands once where Swift looks for it. (A screen "Preferences" gave a second preferences
// beside the settings; a table "Labels" a Label that hid SwiftUI's.)
TEST(ReservedNames, NamesOfTheDesignKeepClearOfWhatTheAppHolds)
{
    const auto home = screen(u"Home"_qs);
    QList<KScreenPtr> screens{home};
    for (const QString& name : {u"Preferences"_qs, u"Database"_qs, u"Path"_qs, u"Alert"_qs, u"Variables"_qs,
                                u"Selected Tab"_qs, u"Current Area"_qs, u"Raw Value"_qs})
        screens.append(screen(name));
    place<KAreaGrid>(home, u"Areas"_qs);
    const auto go = place<KButton>(home, u"Go"_qs, u"Go"_qs);
    handle(*go, ActionTrigger::tapped, {step(ActionVerb::goBack)});
    auto app = project(u"Clash"_qs, screens);
    app->areas = {areaShowing(u"Sales"_qs, *home)};
    AppPreference theme;
    theme.name = u"Theme"_qs;
    app->preferences = {theme};
    app->variables = {ProjectVariable{QUuid::createUuid(), u"Note"_qs}};
    for (const QString& name : {u"Alert"_qs, u"Leave Area"_qs, u"Home"_qs, u"Go Tapped"_qs, u"Enter"_qs})
        app->modules.append(KelvaModule::make(name));
    for (const QString& name : {u"Labels"_qs, u"Circles"_qs, u"Maps"_qs, u"Paths"_qs, u"Home States"_qs,
                                u"Tab Views"_qs, u"Clash Apps"_qs})
        app->schema.tables.append(table(name, {u"Title"_qs}));
    const SwiftGenerator analysis(*app);
    const QList<GeneratedFile> files = swiftgen::files(analysis);

    const QStringList members = appModelMembers(files);
    EXPECT_TRUE(repeated(members).isEmpty()) << repeated(members).join(u", "_qs).toStdString();
    EXPECT_TRUE(members.contains(u"preferences"_qs) && members.contains(u"preferencesScreen"_qs));
    EXPECT_TRUE(members.contains(u"leaveArea"_qs) && members.contains(u"leaveAreaFlow"_qs));
    EXPECT_TRUE(members.contains(u"home"_qs) && members.contains(u"homeFlow"_qs));
    EXPECT_TRUE(members.contains(u"goTapped"_qs) && members.contains(u"goTappedFlow"_qs));

    QStringList topLevel;
    for (const auto& file : files)
        for (const auto& [type, depth] : test::declaredTypes(file.contents))
            if (depth == 0) topLevel.append(type);
    EXPECT_TRUE(repeated(topLevel).isEmpty()) << repeated(topLevel).join(u", "_qs).toStdString();
    for (const QString& row : {u"LabelRow"_qs, u"CircleRow"_qs, u"MapRow"_qs, u"PathRow"_qs, u"HomeStateRow"_qs,
                               u"TabViewRow"_qs, u"ClashAppRow"_qs})
        EXPECT_TRUE(topLevel.contains(row)) << row.toStdString();
    for (const QString& type : topLevel)
        EXPECT_FALSE(type.endsWith(u"Row"_qs) && SwiftGenerator::isReservedTypeName(type)) << type.toStdString();
    // And the compiler agrees: the export builds.
    EXPECT_EQ(exportFaultsOf(*app), QStringList());
}

namespace {

// An app that turns on what the model and the generated files can hold: areas, a tab bar, settings,
// variables, a module with an input on a schedule, pictures and contacts, the language model, a timer
// and the app's own events. Every name its design gives holds "Zq".
KelvasterProjectPtr everythingApp()
{
    const auto home = screen(u"Zq Home"_qs);
    const auto other = screen(u"Zq Other"_qs);
    place<KAreaGrid>(home, u"Zq Areas"_qs);
    const auto field = place<KTextField>(home, u"Zq Field"_qs);
    place<KListBox>(home, u"Zq List"_qs, u"Zq Items"_qs);
    place<KTimer>(home, u"Zq Clock"_qs);
    place<KLabel>(home, u"Zq Label"_qs, u"zq"_qs);
    const auto face = place<KImageView>(home, u"Zq Face"_qs);
    const auto go = place<KButton>(home, u"Zq Go"_qs, u"Go"_qs);
    handle(*go, ActionTrigger::tapped,
           {step(ActionVerb::pickPhoto, [&](ActionRule& r) { r.targetObjectID = face->id; }),
            step(ActionVerb::translate, [&](ActionRule& r) { r.targetObjectID = field->id; })});
    auto itemOne = std::make_shared<KTabItem>(u"Zq One"_qs, u"One"_qs);
    itemOne->linkedScreenID = home->id;
    auto itemTwo = std::make_shared<KTabItem>(u"Zq Two"_qs, u"Two"_qs);
    itemTwo->linkedScreenID = other->id;
    home->showTabBar = true;
    home->tabBar = std::make_shared<KTabBar>(u"Zq Bar"_qs, 0, QList<std::shared_ptr<KTabItem>>{itemOne, itemTwo});
    handle(*home->tabBar, ActionTrigger::tabSelected, {step(ActionVerb::goBack)});
    auto app = project(u"Zq Shop"_qs, {home, other});
    app->areas = {areaShowing(u"Zq Sales"_qs, *other)};
    app->schema.tables = {table(u"Zq Items"_qs, {u"Zq Name"_qs})};
    AppPreference theme;
    theme.name = u"Zq Theme"_qs;
    app->preferences = {theme};
    app->variables = {ProjectVariable{QUuid::createUuid(), u"Zq Note"_qs}};
    auto module = KelvaModule::make(u"Zq Flow"_qs);
    module->parameters = {std::make_shared<ModuleParameter>(u"Zq Input"_qs)};
    auto scheduled = KelvaModule::make(u"Zq Daily"_qs);
    scheduled->schedule.kind = ModuleSchedule::Kind::everyHour;
    app->modules = {module, scheduled};
    handle(*app->app, ActionTrigger::launched, {step(ActionVerb::goBack)});
    app->capabilities = {AppCapability::switchedOn(AppCapability::Kind::photos)};
    return app;
}

} // namespace

// Every capitalised name the exported files and the templates use, besides the design's own, is a
// reserved type name, so no table's row type can hide it; every member the app model declares of its
// own is reserved for screens and modules. The lists are read off what is exported, not kept apart.
TEST(ReservedNames, EveryNameTheExportHoldsBesideTheDesignsIsReserved)
{
    const auto app = everythingApp();
    const SwiftGenerator analysis(*app);
    QList<GeneratedFile> sources = swiftgen::files(analysis);
    ASSERT_FALSE(Templates::text(u"Calc.swift"_qs).isEmpty());
    for (const QString& name : QDir(u":/templates"_qs).entryList(QDir::Files))
        sources.append({name, Templates::text(name)});
    ASSERT_GT(sources.size(), 30);

    QSet<QString> nested;
    QSet<QString> topLevel;
    QSet<QString> used;
    for (const auto& file : sources) {
        for (const auto& [type, depth] : test::declaredTypes(file.contents)) (depth == 0 ? topLevel : nested).insert(type);
        used.unite(test::capitalisedNames(file.contents));
    }
    QStringList missing;
    for (const QString& name : used) {
        // A type declared inside another only stands inside it, before any row type.
        if (name.contains(u"Zq"_qs) || (nested.contains(name) && !topLevel.contains(name))) continue;
        if (!SwiftGenerator::isReservedTypeName(name)) missing.append(name);
    }
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u", "_qs).toStdString();

    QStringList own;
    for (const QString& member : test::blockMembers(contentsOf(sources, u"AppModel.swift"_qs), u"final class AppModel: Tracking {"_qs))
        if (!member.contains(u"zq"_qs) && !SwiftGenerator::isModelMember(member)) own.append(member);
    EXPECT_TRUE(own.isEmpty()) << own.join(u", "_qs).toStdString();
    const QStringList members = appModelMembers(sources);
    for (const QString& expected : {u"path"_qs, u"hubPath"_qs, u"areaStack"_qs, u"chooseTab"_qs, u"clockTicked"_qs,
                                    u"currentScreenName"_qs, u"photoHandler"_qs})
        EXPECT_TRUE(members.contains(expected)) << expected.toStdString();
    EXPECT_EQ(exportFaultsOf(*app), QStringList());
}
