// The checks of an exported folder find the faults they are for, and the samples' exports pass them.

#include "support/ExportCheck.h"
#include "support/Fixtures.h"
#include "support/SdkCatalogue.h"

#include "generator/export/ProjectExporter.h"
#include "samples/AddressBookExample.h"
#include "samples/SampleProject.h"
#include "samples/VidozoExampleBuilder.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KTextField.h"
#include "support/ProjectFixtures.h"
#include "support/QStringPrinting.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace kv;
using namespace kv::test;

namespace {

QString exportCheckJoined(const QStringList& faults)
{
    return faults.join(u'\n');
}

// The project exported into `into`; its folder, empty (and a failure) when it was refused.
QString exportCheckExport(KelvasterProject& project, const QString& into, const std::optional<QString>& projectFolder)
{
    const auto exported = ProjectExporter::exportProject(project, into, projectFolder);
    if (!exported) {
        ADD_FAILURE() << exported.error().description().toStdString();
        return {};
    }
    return exported->folderURL;
}

} // namespace

// The grammar is installed only where no Swift compiler is found: there it is what parses exports.
TEST(SwiftCheck, EveryKnownGrammarGapIsStillRejectedAndRecognised)
{
    if (swiftCompilerFound()) GTEST_SKIP() << "a Swift compiler parses the exports here, not the tree-sitter grammar";
    const auto run = runSwiftCheck({u"--gaps"_qs});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString() << run.messages.toStdString();
    EXPECT_TRUE(run.messages.contains(u"2 known grammar gaps, 0 problems"_qs)) << run.messages.toStdString();
}

// Whichever parses (the compiler, else the grammar with its known gaps tolerated), each error is
// named by its file and line, and valid Swift passes.
TEST(SwiftCheck, ReportsEachErrorWithFileAndLineAndPassesValidSwift)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"Sources/Good.swift"_qs), "import SwiftUI\n\nstruct A: View {\n    var body: some View { Text(\"a\") }\n}\n");
    // Valid Swift the grammar rejects, at both of its known gaps.
    writeFile(dir.filePath(u"Sources/Gaps.swift"_qs),
              "func load() async throws -> Int { 1 }\n"
              "func show() async throws {\n    if let count = try await load() {\n        print(count)\n    }\n}\n"
              "let b = Button {\n    go()\n}\nlabel: {\n    Text(\"a\")\n}\n");
    // Not Swift: a doubled equals sign, and a bracket never closed.
    writeFile(dir.filePath(u"Sources/Screens/Bad.swift"_qs), "let a = 1\nlet total = = 3\n");
    writeFile(dir.filePath(u"Sources/Screens/Unclosed.swift"_qs), "struct B {\n    func f() {\n        let x = (1\n    }\n}\n");

    const auto faults = swiftFaults({dir.path()});
    ASSERT_GE(faults.size(), 2) << exportCheckJoined(faults).toStdString();
    EXPECT_TRUE(faults.first().startsWith(u"Sources/Screens/Bad.swift:2: "_qs)) << exportCheckJoined(faults).toStdString();
    EXPECT_TRUE(std::ranges::all_of(faults, [](const QString& f) {
        return f.startsWith(u"Sources/Screens/Bad.swift:2: "_qs) || f.startsWith(u"Sources/Screens/Unclosed.swift:"_qs);
    })) << exportCheckJoined(faults).toStdString();
    EXPECT_TRUE(std::ranges::any_of(faults, [](const QString& f) { return f.startsWith(u"Sources/Screens/Unclosed.swift:"_qs); }))
        << exportCheckJoined(faults).toStdString();

    // A folder with no Swift at all, or none at all, does not pass.
    QTemporaryDir empty;
    EXPECT_FALSE(swiftFaults({empty.path()}).isEmpty());
    EXPECT_FALSE(swiftFaults({empty.filePath(u"missing"_qs)}).isEmpty());
}

// What only a compiler sees: each fixture is the clean app with one fault, and the type check names
// the fixture, the line and the compiler's sentence, and no other line of it; the clean app passes.
TEST(SwiftCompile, EachKindOfFaultFailsTheTypeCheckAtItsLine)
{
    if (!swiftCompilerFound()) GTEST_SKIP() << swiftCompilerAbsence().toStdString();
    const struct
    {
        const char* fixture;
        int line;
        QString sentence; // the start of the compiler's first sentence
    } cases[] = {
        {"Clean", 0, {}},
        {"WrongLabel", 21, u"incorrect argument label in call (have 'aligment:spacing:_:', expected 'alignment:spacing:_:')"_qs},
        {"WrongType", 22, u"cannot convert value of type 'Double' to expected argument type"_qs},
        {"MissingMember", 23, u"type 'Color' has no member 'darkRed'"_qs},
        {"Redeclaration", 10, u"invalid redeclaration of 'preferences'"_qs},
        // A table's row type named like a SwiftUI view: the tab's label is no longer SwiftUI's.
        {"ShadowedType", 25, u"static method 'buildExpression' requires that 'Label' conform to 'View'"_qs},
        // Code that checks only after a long search: the solver gives up on it at its line.
        {"SlowExpression", 28, u"the compiler is unable to type-check this expression in reasonable time"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        QTemporaryDir dir;
        const QString file = QString::fromLatin1(c.fixture) + u".swift"_qs;
        ASSERT_TRUE(QFile::copy(kv::test::fixtures() + u"/swift-faults/"_qs + file, dir.filePath(file)));
        const QStringList faults = swiftTypeFaults(dir.path());
        if (c.line == 0) {
            EXPECT_EQ(faults, QStringList());
            continue;
        }
        // The fault is named where it is; whatever else the compiler says follows from it, on that line.
        const QString at = file + u':' + QString::number(c.line) + u": "_qs;
        EXPECT_TRUE(std::ranges::any_of(faults, [&](const QString& f) { return f.startsWith(at + c.sentence); }))
            << exportCheckJoined(faults).toStdString();
        EXPECT_TRUE(std::ranges::all_of(faults, [&](const QString& f) { return f.startsWith(at) || !f.startsWith(file); }))
            << exportCheckJoined(faults).toStdString();
    }
}

// The interface modules say what Apple's documentation says. For each framework, the fixtures of
// tests/fixtures/swift-sdk/<Framework> are type-checked as one module: each top-level declaration
// of Accepts.swift is a documented form and type-checks; each one of Refuses.swift named below is
// code Xcode refuses and fails with the named error, inside that declaration or in the expansion of
// a macro attached to it; no other declaration fails. A use of a declaration introduced after iOS
// 26.0, the first iOS the exports target, fails as Xcode says it.
namespace {

struct InterfaceFixtures
{
    const char* folder;
    SwiftMode mode;
    std::vector<std::pair<QString, QString>> refusals; // the declaration, the start of the compiler's sentence
};
// The framework names a failure of the table's row.
[[maybe_unused]] void PrintTo(const InterfaceFixtures& fixtures, std::ostream* out)
{
    *out << fixtures.folder;
}

std::vector<InterfaceFixtures> interfaceFixtureTable()
{
    std::vector<InterfaceFixtures> table{
        {"AVFoundation",
         SwiftMode::swift5,
         {{u"inputWithoutTry"_qs, u"call can throw, but it is not marked with 'try' and the error is not handled"_qs},
          {u"photoWithoutADelegate"_qs, u"missing argument for parameter 'delegate' in call"_qs},
          {u"playerOfAPath"_qs, u"cannot convert value of type 'String' to expected argument type 'URL'"_qs}}},
        {"Charts",
         SwiftMode::swift5,
         {{u"PlottableWithoutPrimitive"_qs, u"type 'PlottableWithoutPrimitive' does not conform to protocol 'Plottable'"_qs},
          {u"LineMarkWithAWrongLabel"_qs, u"incorrect argument label in call (have 'x:y:group:', expected 'x:y:series:')"_qs},
          {u"BarOfAURL"_qs, u"initializer 'init(x:y:width:stacking:)' requires that 'URL' conform to 'Plottable'"_qs}}},
        {"Combine",
         SwiftMode::swift5,
         {{u"SchedulerWithoutScheduling"_qs, u"type 'SchedulerWithoutScheduling' does not conform to protocol 'Scheduler'"_qs},
          {u"SubjectWithoutSubscription"_qs, u"type 'SubjectWithoutSubscription' does not conform to protocol 'Subject'"_qs}}},
        {"Contacts",
         SwiftMode::swift5,
         {{u"streetOnAnImmutableAddress"_qs, u"cannot assign to property: 'street' is a get-only property"_qs}}},
        {"CoreLocation",
         SwiftMode::swift5,
         {{u"locationWithoutLabels"_qs, u"missing argument labels 'latitude:longitude:' in call"_qs},
          {u"ValueDelegate"_qs, u"non-class type 'ValueDelegate' cannot conform to class protocol 'CLLocationManagerDelegate'"_qs}}},
        {"EventKit",
         SwiftMode::swift5,
         {{u"eventWithAWrongLabel"_qs, u"incorrect argument label in call (have 'store:', expected 'eventStore:')"_qs},
          {u"saveWithoutASpan"_qs, u"missing argument for parameter 'span' in call"_qs}}},
        {"FoundationModels",
         SwiftMode::swift5,
         {{u"HandWrittenGenerable"_qs, u"type 'HandWrittenGenerable' does not conform to protocol 'Generable'"_qs},
          {u"GenerableWithADate"_qs, u"type 'Date' does not conform to protocol 'Generable'"_qs},
          {u"ToolWithoutCall"_qs, u"type 'ToolWithoutCall' does not conform to protocol 'Tool'"_qs},
          {u"switchOverThreeGenerationErrors"_qs, u"switch must be exhaustive"_qs},
          {u"GuideWithANumberForItsDescription"_qs, u"cannot convert value of type 'Int' to expected argument type 'String'"_qs},
          {u"sessionWithAWrongLabel"_qs, u"extra argument 'prompt' in call"_qs},
          {u"GuideOfARangeOnAText"_qs, u"referencing static method 'range' on 'GenerationGuide' requires the types 'String' and 'Int' be equivalent"_qs}}},
        {"LocalAuthentication",
         SwiftMode::swift5,
         {{u"evaluationWithoutAReason"_qs, u"missing argument for parameter 'localizedReason' in call"_qs},
          {u"policyOfAPassword"_qs, u"type 'LAPolicy' has no member 'deviceOwnerAuthenticationWithPassword'"_qs},
          {u"switchOverTwoErrorCodes"_qs, u"switch must be exhaustive"_qs}}},
        {"MapKit",
         SwiftMode::swift5,
         {{u"MarkerAtAText"_qs, u"cannot convert value of type 'String' to expected argument type 'CLLocationCoordinate2D'"_qs},
          {u"MapOfAView"_qs, u"static method 'buildExpression' requires that 'Text' conform to 'MapContent'"_qs}}},
        {"PhotosUI",
         SwiftMode::swift5,
         {{u"PickerWithATextCount"_qs, u"cannot convert value of type 'String' to expected argument type 'Int'"_qs},
          {u"PickerOfOneWithACount"_qs,
           u"cannot convert value of type 'Binding<PhotosPickerItem?>' to expected argument type 'Binding<[PhotosPickerItem]>'"_qs}}},
        {"SwiftUI",
         SwiftMode::swift5,
         {{u"ToggleStyleWithoutBody"_qs, u"type 'ToggleStyleWithoutBody' does not conform to protocol 'ToggleStyle'"_qs},
          {u"LabelStyleWithTheWrongConfiguration"_qs,
           u"type 'LabelStyleWithTheWrongConfiguration' does not conform to protocol 'LabelStyle'"_qs},
          {u"HomemadeTextFieldStyle"_qs, u"type 'HomemadeTextFieldStyle' does not conform to protocol 'TextFieldStyle'"_qs},
          {u"TransferableWithoutRepresentation"_qs,
           u"type 'TransferableWithoutRepresentation' does not conform to protocol 'Transferable'"_qs},
          {u"NavigationLinkWithAWrongLabel"_qs, u"incorrect argument label in call (have 'target:_:', expected 'destination:_:')"_qs},
          {u"ListRowsOfTheWrongType"_qs, u"cannot convert value of type '(String) -> Text' to expected argument type '(Int) -> Text'"_qs},
          {u"DatePickerWithARangeOfNumbers"_qs, u"no exact matches in call to initializer"_qs},
          {u"BadgeOfADouble"_qs, u"cannot convert value of type 'Double' to expected argument type 'Int'"_qs},
          {u"TabOfAnotherValueType"_qs, u"cannot convert value of type 'String' to expected argument type 'Int'"_qs},
          {u"rendererPictureAsData"_qs, u"value of type 'ImageRenderer<Text>' has no member 'pngData'"_qs},
          {u"ShapeWithoutPath"_qs, u"type 'ShapeWithoutPath' does not conform to protocol 'Shape'"_qs},
          {u"LayoutWithoutPlacement"_qs, u"type 'LayoutWithoutPlacement' does not conform to protocol 'Layout'"_qs},
          {u"ShareOfANoteWithoutPreview"_qs, u"no exact matches in call to initializer"_qs},
          {u"TaskWithAnExecutorPreference"_qs, u"'task(id:name:executorPreference:priority:file:line:_:)' is only available in iOS 26.4 or newer"_qs}}},
        {"UserNotifications",
         SwiftMode::swift5,
         {{u"titleOnImmutableContent"_qs, u"cannot assign to property: 'title' is a get-only property"_qs},
          {u"requestWithoutATrigger"_qs, u"missing argument for parameter 'trigger' in call"_qs},
          {u"ValueReminderDelegate"_qs,
           u"non-class type 'ValueReminderDelegate' cannot conform to class protocol 'UNUserNotificationCenterDelegate'"_qs}}},
    };
    // The fixtures of isolation, in both language modes, each with warnings as errors: what Swift 6
    // refuses is a warning in Swift 5, and Xcode shows it.
    for (const SwiftMode mode : {SwiftMode::swift5Clean, SwiftMode::swift6Clean})
        table.push_back(
            {"SwiftUI-Isolation",
             mode,
             {{u"rendererMadeAnywhere"_qs, u"call to main actor-isolated initializer 'init(content:)' in a synchronous nonisolated context"_qs},
              {u"ShelfWithoutAwait"_qs, u"expression is 'async' but is not marked with 'await'"_qs},
              {u"mapMadeAnywhere"_qs,
               u"call to main actor-isolated initializer 'init(position:bounds:interactionModes:scope:)' in a synchronous nonisolated context"_qs}}});
    return table;
}

const std::vector<InterfaceFixtures>& interfaceFixtures()
{
    static const std::vector<InterfaceFixtures> table = interfaceFixtureTable();
    return table;
}

// A top-level declaration of a fixture file: its name and its lines, from the attributes above it
// to the line before the next declaration.
struct SwiftDeclaration
{
    QString name;
    int first = 0;
    int last = 0;
};

QList<SwiftDeclaration> topLevelDeclarations(const QString& path)
{
    static const QRegularExpression head(
        u"^(?:@\\w+(?:\\([^)]*\\))?\\s+)*(?:(?:nonisolated|public|final|private|fileprivate|indirect)\\s+)*"
        u"(?:struct|class|enum|actor|protocol|func|extension|let|var)\\s+(\\w+)"_qs);
    const QStringList lines = QString::fromUtf8(readFile(path)).split(u'\n');
    QList<SwiftDeclaration> found;
    for (int i = 0; i < lines.size(); ++i) {
        const auto match = head.match(lines.at(i));
        if (!match.hasMatch()) continue;
        int first = i;
        while (first > 0 && lines.at(first - 1).startsWith(u'@')) --first;
        if (!found.isEmpty()) found.last().last = first;
        found.append({match.captured(1), first + 1, int(lines.size())});
    }
    return found;
}

// The declaration a fault of the type check belongs to: by its line in its file, or, in a macro's
// expansion, by the declaration's name in the expansion's name ("…@__swiftmacro_4main18GenerableWithADate…").
QString faultOwner(const QString& fault, const QMap<QString, QList<SwiftDeclaration>>& files)
{
    static const QRegularExpression placed(u"^(.+):(\\d+): "_qs);
    const auto match = placed.match(fault);
    if (!match.hasMatch()) return {};
    const QString file = match.captured(1);
    if (file.contains(u"@__swiftmacro_"_qs)) {
        for (const auto& declarations : files)
            for (const SwiftDeclaration& declaration : declarations)
                if (file.contains(QString::number(declaration.name.size()) + declaration.name)) return declaration.name;
        return {};
    }
    const int line = match.captured(2).toInt();
    for (const SwiftDeclaration& declaration : files.value(file))
        if (line >= declaration.first && line <= declaration.last) return declaration.name;
    return {};
}

class InterfaceModules : public testing::TestWithParam<InterfaceFixtures>
{
};

} // namespace

TEST_P(InterfaceModules, AcceptTheDocumentedFormsAndRefuseWrongCodeWithTheNamedError)
{
    if (!swiftCompilerFound()) GTEST_SKIP() << swiftCompilerAbsence().toStdString();
    const InterfaceFixtures& fixtures = GetParam();
    const QString folder = kv::test::fixtures() + u"/swift-sdk/"_qs + QString::fromLatin1(fixtures.folder);
    const QMap<QString, QList<SwiftDeclaration>> files{
        {u"Accepts.swift"_qs, topLevelDeclarations(folder + u"/Accepts.swift"_qs)},
        {u"Refuses.swift"_qs, topLevelDeclarations(folder + u"/Refuses.swift"_qs)}};
    ASSERT_FALSE(files.value(u"Accepts.swift"_qs).isEmpty());
    ASSERT_FALSE(files.value(u"Refuses.swift"_qs).isEmpty());
    const SwiftTypeCheck check = swiftTypeCheck(folder, fixtures.mode);
    const QStringList faults = check.faults + availabilityFaults(check.uses, u"26.0"_qs);

    QMap<QString, QStringList> faultsOf;
    for (const QString& fault : faults) faultsOf[faultOwner(fault, files)] << fault;
    QSet<QString> refused;
    for (const auto& [name, sentence] : fixtures.refusals) {
        refused.insert(name);
        EXPECT_TRUE(std::ranges::any_of(files.value(u"Refuses.swift"_qs), [&](const SwiftDeclaration& d) { return d.name == name; }))
            << name.toStdString() << " is not a declaration of Refuses.swift";
        const QStringList own = faultsOf.value(name);
        EXPECT_TRUE(std::ranges::any_of(own, [&](const QString& f) { return f.section(u": "_qs, 1).startsWith(sentence); }))
            << name.toStdString() << " does not fail with “" << sentence.toStdString() << "”: " << exportCheckJoined(own).toStdString();
    }
    // A documented form that fails, a declaration that fails with no error named for it, or an
    // error outside every declaration.
    for (auto it = faultsOf.cbegin(); it != faultsOf.cend(); ++it)
        EXPECT_TRUE(refused.contains(it.key()))
            << (it.key().isEmpty() ? std::string("outside every declaration") : it.key().toStdString()) << " fails: "
            << exportCheckJoined(it.value()).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachFramework, InterfaceModules, testing::ValuesIn(interfaceFixtures()),
                         [](const testing::TestParamInfo<InterfaceFixtures>& info) {
                             const QString mode = info.param.mode == SwiftMode::swift5Clean   ? u"_Swift5"_qs
                                                  : info.param.mode == SwiftMode::swift6Clean ? u"_Swift6"_qs
                                                                                              : QString();
                             return (QString::fromLatin1(info.param.folder).replace(u'-', u'_') + mode).toStdString();
                         });

// CHECKED.md says only what the modules hold: each line names a declaration of its module as the
// module declares it, so a declaration changed after it was read drops out of the list.
TEST(CheckedDeclarations, EveryLineNamesADeclarationTheModulesHoldAsTheyHoldIt)
{
    if (!swiftCompilerFound()) GTEST_SKIP() << swiftCompilerAbsence().toStdString();
    ASSERT_FALSE(sdkDeclarations().isEmpty());
    const CheckedList list = checkedList(checkedText());
    EXPECT_TRUE(std::ranges::any_of(list.declarations, [](const CheckedDeclaration& c) { return c.read; }));
    EXPECT_EQ(checkedFaults(list), QStringList());

    // The task with an executor preference is listed with the iOS version it came in: without it, or
    // with another declaration, the line names nothing.
    const auto task = std::ranges::find_if(list.declarations, [](const CheckedDeclaration& c) {
        return c.page.startsWith(u"swiftui/view/task(id:name:executorpreference:"_qs);
    });
    ASSERT_NE(task, list.declarations.end());
    EXPECT_EQ(task->introduced, u"26.4"_qs);
    CheckedDeclaration withoutVersion = *task;
    withoutVersion.introduced.clear();
    CheckedDeclaration withAnotherLabel = *task;
    withAnotherLabel.declaration.replace(u"executorPreference taskExecutor"_qs, u"executor taskExecutor"_qs);
    EXPECT_EQ(checkedFaults({{withoutVersion, withAnotherLabel}, {}}).size(), 2);
}

// What an export uses is read from the type check itself: a declaration no line names fails at its
// first use, one introduced after the project's deployment target at each use, in the compiler's words.
TEST(CheckedDeclarations, AnExportFailsAtTheFirstUseOfAnUnlistedOrNewerDeclaration)
{
    if (!swiftCompilerFound()) GTEST_SKIP() << swiftCompilerAbsence().toStdString();
    QTemporaryDir dir;
    writeFile(dir.filePath(u"Sources/Rows.swift"_qs),
              "import SwiftUI\n\nstruct Rows: View {\n    let executor: any TaskExecutor\n    var body: some View {\n"
              "        Text(\"Rows\")\n            .padding(8)\n            .padding(8)\n"
              "            .task(id: 1, executorPreference: executor) {}\n    }\n}\n");
    const SwiftTypeCheck check = swiftTypeCheck(dir.path());
    ASSERT_EQ(check.faults, QStringList());
    const auto& declarations = sdkDeclarations();
    const auto usrOf = [&](const QString& path, const QString& start) {
        for (auto it = declarations.cbegin(); it != declarations.cend(); ++it)
            if (it->path.join(u'.') == path && it->declaration.startsWith(start)) return it.key();
        return QString();
    };
    const QString padding = usrOf(u"View.padding(_:)"_qs, u"nonisolated func padding(_ length: CGFloat)"_qs);
    const QString task = usrOf(u"View.task(id:name:executorPreference:priority:file:line:_:)"_qs, u"nonisolated"_qs);
    ASSERT_FALSE(padding.isEmpty());
    ASSERT_FALSE(task.isEmpty());
    EXPECT_TRUE(check.uses.contains(SdkUse{padding, u"Sources/Rows.swift"_qs, 7}));
    EXPECT_TRUE(check.uses.contains(SdkUse{padding, u"Sources/Rows.swift"_qs, 8}));
    EXPECT_TRUE(check.uses.contains(SdkUse{task, u"Sources/Rows.swift"_qs, 9}));

    // Listed, a use passes; not listed, its first use is named.
    QList<CheckedDeclaration> listed;
    for (const SdkUse& use : check.uses) {
        const SdkDeclaration& d = declarations.value(use.usr);
        if (use.usr != padding)
            listed.append({d.module, u"x/"_qs + d.path.join(u'/').toLower(), d.declaration, d.introduced, 1, true});
    }
    EXPECT_EQ(uncheckedUseFaults(check.uses, listed),
              QStringList{u"Sources/Rows.swift:7: SwiftUI `nonisolated func padding(_ length: CGFloat) -> some View` "
                          u"(View.padding(_:)) is not in tests/swift-sdk/CHECKED.md"_qs});
    EXPECT_EQ(availabilityFaults(check.uses, u"26.0"_qs),
              QStringList{u"Sources/Rows.swift:9: 'task(id:name:executorPreference:priority:file:line:_:)' is only available in iOS 26.4 or newer"_qs});
    EXPECT_EQ(availabilityFaults(check.uses, u"26.4"_qs), QStringList());
}

TEST(SwiftCheck, FindsACommaAfterTheLastArgumentOfACall)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"Sources/Board.swift"_qs),
              "let a = Board(parts: parts,\n    onTap: { tap() },\n)\n"
              "let b = f(1, )\n"
              "let c = [1,\n    2,\n]\n"
              "// f(x,\n// )\n"
              "let d = Board(parts: parts,\n    onTap: { tap() }\n)\n");
    EXPECT_EQ(trailingCommaFaults(dir.path()),
              (QStringList{u"Sources/Board.swift:3: a comma after the last argument of a call"_qs,
                           u"Sources/Board.swift:4: a comma after the last argument of a call"_qs}));
}

TEST(PropertyListCheck, AcceptsValidListsAndNamesTheFaultOfOthers)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    const struct
    {
        QByteArray body;
        QString fault; // empty: valid
    } cases[] = {
        {"<plist version=\"1.0\"><dict><key>a</key><true/><key>b</key><array><string>x</string><integer>-3</integer>"
         "<real>1.5</real></array><key>c</key><dict/></dict></plist>",
         {}},
        {"<plist version=\"1.0\"><dict/></plist>", {}},
        {"<plist version=\"1.0\"><dict><key>a</key></dict></plist>", u"the key “a” has no value"_qs},
        {"<plist version=\"1.0\"><dict><key>a</key><true/><key>a</key><false/></dict></plist>", u"the key “a” appears twice"_qs},
        {"<plist version=\"1.0\"><dict><string>a</string></dict></plist>", u"a dictionary holds “string” where a key belongs"_qs},
        {"<plist version=\"1.0\"><dict><key>n</key><integer>ten</integer></dict></plist>", u"“ten” is not an integer"_qs},
        {"<plist version=\"1.0\"><dict><key>a</key><yes/></dict></plist>", u"“yes” is not a property list element"_qs},
        {"<plist version=\"1.0\"><dict/><dict/></plist>", u"the property list holds more than one value"_qs},
        {"<plist version=\"1.0\"></plist>", u"the property list holds no value"_qs},
        {"<dict/>", u"the root element is “dict”, not “plist”"_qs},
        {"<plist version=\"1.0\"><dict><key>a</key><string>x</dict></plist>", u"“string” holds an element"_qs},
        {"<plist version=\"1.0\"><dict><key>a</key><true/></plist>", u"Opening and ending tag mismatch."_qs},
    };
    for (const auto& c : cases) {
        const QString fault = propertyListFault(head + c.body);
        if (c.fault.isEmpty()) EXPECT_EQ(fault, QString()) << c.body.toStdString();
        else EXPECT_TRUE(fault.endsWith(c.fault)) << c.body.toStdString() << " → " << fault.toStdString();
    }
}

// The Cardlane sample, syncing through the cloud so that it has entitlements, exported with its
// asset catalogue and project file: each check finds what is then broken in the export.
TEST(ExportCheck, FindsAMissingNamedFileAStraySwiftFileAndBrokenJson)
{
    QTemporaryDir dir;
    auto project = SampleProject::build(QDate(2026, 3, 4));
    project->appSettings.cloud.isOn = true;
    const QString folder = exportCheckExport(*project, dir.path(), std::nullopt);
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_EQ(projectFileFaults(folder), QStringList());
    ASSERT_EQ(catalogueFaults(folder), QStringList());

    const auto entitlements = filesUnder(folder).filter(u".entitlements"_qs);
    ASSERT_EQ(entitlements.size(), 1);
    EXPECT_EQ(propertyListFault(readFile(folder + u'/' + entitlements.first())), QString());
    QFile::remove(folder + u'/' + entitlements.first());
    writeFile(folder + u"/Extra/Stray.swift"_qs, "let x = 1\n");
    const auto projectFaults = projectFileFaults(folder);
    ASSERT_EQ(projectFaults.size(), 2) << exportCheckJoined(projectFaults).toStdString();
    EXPECT_TRUE(projectFaults[0].endsWith(u"CODE_SIGN_ENTITLEMENTS “"_qs + entitlements.first() + u"” does not exist"_qs))
        << exportCheckJoined(projectFaults).toStdString();
    EXPECT_TRUE(projectFaults[1].endsWith(u"the Swift file “Extra/Stray.swift” is not part of the project"_qs))
        << exportCheckJoined(projectFaults).toStdString();

    // A picture's description in the asset catalogue that is not JSON.
    const QString broken = u"Sources/Assets.xcassets/Logo.imageset/Contents.json"_qs;
    writeFile(folder + u'/' + broken, "{\"images\": [}");
    const auto jsonFaults = catalogueFaults(folder);
    ASSERT_EQ(jsonFaults.size(), 1) << exportCheckJoined(jsonFaults).toStdString();
    EXPECT_TRUE(jsonFaults.first().startsWith(broken + u": not JSON"_qs)) << jsonFaults.first().toStdString();
}

TEST(ExportCheck, TheCardlaneSamplePasses)
{
    QTemporaryDir dir;
    auto project = SampleProject::build(QDate(2026, 3, 4));
    const QString folder = exportCheckExport(*project, dir.path(), std::nullopt);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(exportFaults(folder), QStringList());
}

TEST(ExportCheck, TheAddressBookSamplePasses)
{
    QTemporaryDir dir;
    auto project = AddressBookExample::build(QDate(2026, 3, 4));
    const QString folder = exportCheckExport(*project, dir.path(), std::nullopt);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(exportFaults(folder), QStringList());
}

TEST(ExportCheck, TheTradingBusinessExamplePasses)
{
    QTemporaryDir dir;
    auto opened = VidozoExample::openOrBuildIn(dir.filePath(u"Samples"_qs), true, {}, {});
    ASSERT_TRUE(opened) << opened.error().toStdString();
    const QString folder = exportCheckExport(**opened, dir.filePath(u"Export"_qs), dir.filePath(u"Samples/Vidozo.kelvaster"_qs));
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(exportFaults(folder), QStringList());

    // The delivery note's and the expense claim's lines are the rows of the note or claim on show:
    // the key their look-ups compare with, and the heading of the paper made there, is the number the
    // tapped row put into the first label. Its designed text is only where the label starts out.
    for (const QString& screen : {u"DeliveryNoteDetailState.swift"_qs, u"ExpenseClaimDetailState.swift"_qs}) {
        const QStringList found = filesUnder(folder).filter(u'/' + screen);
        ASSERT_EQ(found.size(), 1) << screen.toStdString();
        const QStringList lines = QString::fromUtf8(readFile(folder + u'/' + found.first())).split(u'\n');
        EXPECT_FALSE(lines.filter(u"= database.related"_qs).isEmpty()) << screen.toStdString();
        for (const QString& line : lines.filter(u"\"Number\""_qs))
            EXPECT_TRUE(line.trimmed().startsWith(u"var "_qs)) << screen.toStdString() << ": " << line.toStdString();
    }
}

// The parts of an export that only some apps need, and no sample has, are compiled too: the lock,
// iCloud tables, tag reading and reminders.
TEST(ExportCheck, TheLockCloudTagsAndRemindersTypeCheck)
{
    const auto home = screen(u"Home"_qs);
    const auto tag = place<KTextField>(home, u"Tag"_qs);
    const auto go = place<KButton>(home, u"Go"_qs, u"Go"_qs);
    handle(*go, ActionTrigger::tapped,
           {step(ActionVerb::readTag, [&](ActionRule& r) { r.targetObjectID = tag->id; }),
            step(ActionVerb::scheduleReminder, [&](ActionRule& r) { r.stringValue = u"Call back"_qs; }),
            step(ActionVerb::cancelReminders)});
    KelvasterProject::Parts parts;
    parts.screens = {home};
    auto project = KelvasterProject::make(u"Clinic"_qs, u"com.example.clinic"_qs, std::move(parts));
    DatabaseTable notes = table(u"Notes"_qs, {u"Title"_qs});
    notes.source.kind = TableSource::Kind::cloud;
    notes.source.keyColumn = u"Title"_qs;
    project->schema.tables = {notes};
    project->appSettings.cloud.isOn = true;
    project->appSettings.requiresUnlock = true;
    project->capabilities = {AppCapability::switchedOn(AppCapability::Kind::nfc),
                             AppCapability::switchedOn(AppCapability::Kind::notifications)};

    QTemporaryDir dir;
    const QString folder = exportCheckExport(*project, dir.path(), std::nullopt);
    ASSERT_FALSE(folder.isEmpty());
    const QStringList files = filesUnder(folder);
    for (const QString& part : {u"AppLock.swift"_qs, u"CloudStore.swift"_qs, u"TagReader.swift"_qs, u"Reminders.swift"_qs})
        EXPECT_TRUE(std::ranges::any_of(files, [&](const QString& f) { return f.endsWith(u'/' + part); })) << part.toStdString();
    EXPECT_EQ(exportFaults(folder), QStringList());
}
