// The app model, the areas with their hub, and the variables and settings of the exported app.

#include "GeneratorSupport.h"
#include "generator/Templates.h"
#include "support/ExportCheck.h"

#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KDocument.h"
#include "core/models/objects/KListBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// Makes an area with a fresh id, the symbol "star" and a subtitle made from its name, so Sales
// gets "Sales things". An empty badgeTable stands for no badge: the exported enum answers nil for
// it.
std::shared_ptr<AppArea> area(const QString& name, const QString& tint, QList<AreaTab> tabs,
                              const QString& badgeTable = {})
{
    return std::make_shared<AppArea>(QUuid::createUuid(), name, name + u" things"_qs, u"star"_qs, tint,
                                     std::move(tabs), badgeTable);
}

// A tab without a screenID, or with one that no screen of the project has, can be made here on
// purpose; the area tests use both to show that such tabs are left out of the export.
AreaTab tab(const QString& caption, std::optional<QUuid> screenID)
{
    AreaTab made;
    made.id = QUuid::createUuid();
    made.caption = caption;
    made.icon = u"list.bullet"_qs;
    made.screenID = screenID;
    return made;
}

} // namespace

// Compares the whole class line by line, so a member added to what a plain app holds has to be
// added here too. The screen named Index also shows a renamed property: its state is indexField,
// while Home keeps the plain name home.
TEST(AppModel, PlainProjectHoldsOnlyWhatEveryAppHas)
{
    const auto shop = project(u"Shop"_qs, {screen(u"Home"_qs), screen(u"Index"_qs)});
    const QStringList lines = linesOf(swiftgen::appModelFile(SwiftGenerator(*shop)));
    EXPECT_EQ(lines.mid(0, 3), (QStringList{u"//"_qs, u"//  AppModel.swift"_qs, u"//"_qs}));
    const qsizetype classLine = lines.indexOf(u"final class AppModel: Tracking {"_qs);
    ASSERT_GT(classLine, 0);
    // The search is for a line that is exactly a closing brace. Braces that close members are
    // indented, so the first match after the class line is the end of the class itself.
    const qsizetype classEnd = lines.indexOf(u"}"_qs, classLine);
    ASSERT_GT(classEnd, classLine);
    // The slice begins six lines above the class, at the last line of the file's header, and ends
    // with the closing brace. That makes 6 lines before it plus classEnd - classLine + 1 of the
    // class, hence the 7.
    EXPECT_EQ(lines.mid(classLine - 6, classEnd - classLine + 7),
                                        (QStringList{u"//"_qs,
                                                     u""_qs,
                                                     u"import SwiftUI"_qs,
                                                     u"import Observation"_qs,
                                                     u""_qs,
                                                     u"@MainActor"_qs,
                                                     u"final class AppModel: Tracking {"_qs,
                                                     u"    let tracker = ObservationRegistrar()"_qs,
                                                     u"    // Typed where it is made: worked out of the call, the type checker"_qs,
                                                     u"    // would first look through every member of a big app's database."_qs,
                                                     u"    let database: Database = Database()"_qs,
                                                     u""_qs,
                                                     u"    // Where the user is"_qs,
                                                     u"    @Tracked var path: [Route] = []"_qs,
                                                     u"    @Tracked var modal: Route? = nil"_qs,
                                                     u"    /// The alerts raised and not yet seen, first raised first; the first is on show."_qs,
                                                     u"    @Tracked var alerts: [String] = []"_qs,
                                                     u"    /// The alert on show. Setting one lets it wait behind those up already, so two"_qs,
                                                     u"    /// alerts raised one after the other are both seen; setting nil shows the next."_qs,
                                                     u"    var alert: String? {"_qs,
                                                     u"        get { alerts.first }"_qs,
                                                     u"        set { if let newValue { alerts.append(newValue) } else if !alerts.isEmpty { alerts.removeFirst() } }"_qs,
                                                     u"    }"_qs,
                                                     u"    @Tracked var notice: String? = nil"_qs,
                                                     u"    /// A flow waiting for a yes."_qs,
                                                     u"    @Tracked var confirmation: Confirmation? = nil"_qs,
                                                     u""_qs,
                                                     u"    // What each screen is showing"_qs,
                                                     u"    @Tracked var home = HomeState()"_qs,
                                                     u"    @Tracked var indexField = IndexState()"_qs,
                                                     u"}"_qs}));
    // Only the start of the description is compared, so the rest of its wording can change without
    // touching this test.
    EXPECT_TRUE(lines.at(3).startsWith(u"// Everything the app knows: "_qs));
}

// The model's values are declared with the file's own Tracked wrapper: a read of one is heard by
// observation and a change to it is told once; a change in place (a field of a state set, a row
// appended) reaches the stored value itself, with no copy of it made first.
TEST(AppModel, TrackedValuesAreHeardAndChangedInPlace)
{
    // An empty absence means a compiler was found. Otherwise the test is skipped with the reason
    // given, not failed.
    if (const QString absence = test::swiftCompilerAbsence(); !absence.isEmpty()) GTEST_SKIP() << absence.toStdString();
    const QStringList lines = linesOf(Templates::text(u"Tracked.swift"_qs));
    // The wrapper's source is taken from this line to its end, and what stands above it is dropped
    // because the program brings its own import. A line that is not found gives -1, which the
    // check below catches as well.
    const qsizetype tracking = lines.indexOf(u"protocol Tracking: AnyObject, Observable {"_qs);
    ASSERT_GT(tracking, 0);
    // Two things are measured in one run. The closure given to withObservationTracking counts how
    // often a change to rows is told, and Counted adds one to copies whenever its box is shared at
    // the moment of a change, which happens if a getter handed out a second copy of the value
    // first. The wrapper's types are appended after the code that uses them, which Swift allows
    // for types declared at the top level of a file.
    const QString program = uR"swift(import Observation

final class Box {}
/// A value that counts the copies a change to it had to make of its storage.
struct Counted {
    var box = Box()
    var copies = 0
    mutating func change() {
        if !isKnownUniquelyReferenced(&box) { copies += 1; box = Box() }
    }
}

final class Model: Tracking {
    let tracker = ObservationRegistrar()
    @Tracked var rows: [Int] = []
    @Tracked var counted = Counted()
}

let model = Model()
var heard = 0
withObservationTracking { _ = model.rows } onChange: { heard += 1 }
model.rows.append(1)
model.rows.append(2)
model.counted.change()
model.counted.change()
print(heard, model.rows, model.counted.copies)
)swift"_qs + lines.mid(tracking).join(u'\n') + u'\n';
    const QTemporaryDir folder;
    QFile main(folder.filePath(u"main.swift"_qs));
    ASSERT_TRUE(main.open(QIODevice::WriteOnly));
    main.write(program.toUtf8());
    // Closing writes out what the file still buffers, so the compiler reads the whole program.
    main.close();
    const test::SwiftProgram built = test::buildSwiftProgram(folder.path(), u"Tracked"_qs);
    ASSERT_TRUE(built.faults.isEmpty()) << built.faults.join(u'\n').toStdString();
    const QTemporaryDir home;
    const test::SwiftProgramRun ran = test::runSwiftProgram(built.path, {}, home.path());
    ASSERT_TRUE(ran.failure.isEmpty()) << ran.failure.toStdString();
    // Observation tells the first change once and then forgets; the counted value was changed where
    // it is stored, so neither change copied it.
    EXPECT_EQ(ran.output.trimmed(), u"1 [1, 2] 0"_qs);
}

// One project serves three questions: where the app starts when its start screen is unknown, when
// the model keeps the name of the screen on show, and which lists the initialiser fills.
TEST(AppModel, StartRouteScreenNameAndBoundLists)
{
    const auto home = screen(u"Home"_qs);
    const auto orders = screen(u"Orders"_qs);
    orders->showTabBar = true; // a bar of no tabs: the app's root is no tab view
    place<KListBox>(orders, u"Open orders"_qs, u"Orders"_qs);
    place<KListBox>(orders, u"All orders"_qs, u"Orders"_qs);
    // This list is bound to a table the schema does not have. The initialiser expected at the end
    // of the test has no line for it, just those of the two lists bound to Orders.
    place<KListBox>(orders, u"Gone"_qs, u"Deleted"_qs);
    const auto shop = project(u"Shop"_qs, {home, orders});
    // With an id that matches no screen the start falls back to Home, the first screen of the
    // project, as the "var shown = Route.home" expected below shows.
    shop->startScreenID = QUuid::createUuid(); // names no screen
    shop->schema.tables = {table(u"Orders"_qs, {u"Name"_qs})};
    // Generates the model anew for a launch step that asks the app for the given fact, or for
    // nothing when there is no column. The handlers are cleared first, since a question left from
    // an earlier call would keep its member in the model.
    const auto appModel = [&shop](const std::optional<QString>& column) {
        shop->app->handlers.clear();
        handle(*shop->app, ActionTrigger::launched, {step(ActionVerb::showAlert, [&](ActionRule& r) {
                   if (column)
                       r.valueRef = ValueRef{.objectID = shop->app->id, .property = ValueRef::Property::cell,
                                             .column = column};
               })});
        SwiftGenerator analysis(*shop);
        // The property name is put in by hand to show that the initialiser takes it from this map:
        // it reads database.orderRows here, while a table called Orders otherwise gives
        // database.orders.
        analysis.tableProperties.insert(u"Orders"_qs, u"orderRows"_qs);
        return linesOf(swiftgen::appModelFile(analysis));
    };
    // The app is asked which screen is on show, in any case: the model answers with the screen's
    // own name, as the preview does.
    for (const QString& column : {rawText(KApp::Fact::screen), rawText(KApp::Fact::screen).toLower()}) {
        SCOPED_TRACE(column.toStdString());
        EXPECT_TRUE(holdsRun(appModel(column),
                             {u"    var currentScreenName: String {"_qs, u"        var shown = Route.home"_qs,
                              u"        if let last = path.last { shown = last }"_qs,
                              u"        if let modal { shown = modal }"_qs, u"        switch shown {"_qs,
                              u"        case .home: return \"Home\""_qs, u"        case .orders: return \"Orders\""_qs,
                              u"        }"_qs, u"    }"_qs}));
    }
    // Asked another fact, or nothing, the model keeps no screen name; and with no tab view it keeps
    // no tab chosen. It keeps the colour scheme only where it is asked whether it is dark.
    for (const std::optional<QString>& column : {std::optional<QString>(rawText(KApp::Fact::dark)), std::optional<QString>()}) {
        const QStringList lines = appModel(column);
        // The loop has two cases, the dark fact and no fact at all, so having a column is the same
        // as asking whether the app is dark.
        EXPECT_EQ(lines.contains(u"    @Tracked var colourSchemeIsDark = false"_qs), column.has_value());
        EXPECT_FALSE(lines.join(u'\n').contains(u"currentScreenName"_qs)) << column.value_or(u"nothing"_qs).toStdString();
        EXPECT_FALSE(lines.join(u'\n').contains(u"selectedTab"_qs));
    }
    // Empty braces make an empty optional, so the step has no value to read and the class ends
    // right after the initialiser.
    EXPECT_TRUE(holdsRun(appModel({}), {u""_qs, u"    /// A list bound to a table starts out showing it."_qs,
                                        u"    init() {"_qs, u"        orders.openOrders = database.orderRows"_qs,
                                        u"        orders.allOrders = database.orderRows"_qs, u"    }"_qs, u"}"_qs}));
}

// Each way a design asks the app which screen is on show leaves the model able to answer: a
// condition on the fact, a step's value, a module's argument and a document's address. The app is
// built and played beside the preview with all of them.
TEST(AppModel, EveryWayOfAskingTheScreenIsAnswered)
{
    const auto home = screen(u"Home"_qs);
    const auto go = place<KButton>(home, u"Go"_qs, u"Go"_qs);
    const auto shop = project(u"Shop"_qs, {home, screen(u"Other"_qs)});
    const QString asked = rawText(KApp::Fact::screen);
    // A fact about the app is asked for like a cell of a table: the object is the app itself and
    // the column is the name of the fact.
    const ValueRef theScreen{.objectID = shop->app->id, .property = ValueRef::Property::cell, .column = asked};
    // The module's own step reads its parameter and never the screen fact. The question therefore
    // lies in the argument the caller passes, and that is where the generator has to find it.
    auto tell = KelvaModule::make(u"Tell"_qs);
    tell->parameters = {std::make_shared<ModuleParameter>(u"Where"_qs)};
    tell->steps = {step(ActionVerb::showAlert, [](ActionRule& r) { r.valueRef = ValueRef::parameter(u"Where"_qs); })};
    // The closures work on the same project and are run in this order. The document comes last
    // because it stays on the screen once placed: with it in front, the ways after it would find
    // the member there already and prove nothing.
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"a condition",
         [&] {
             handle(*go, ActionTrigger::tapped, {step(ActionVerb::showAlert, [&](ActionRule& r) {
                        r.stringValue = u"home"_qs;
                        r.condition = std::make_shared<ActionCondition>(shop->app->id, ActionCondition::Test::equals, u"home"_qs, asked);
                    })});
         }},
        {"a value", [&] { handle(*go, ActionTrigger::tapped, {step(ActionVerb::showAlert, [&](ActionRule& r) { r.valueRef = theScreen; })}); }},
        {"an argument",
         [&] {
             // The module stays in the project after this way. That does not disturb the next one,
             // since the module asks nothing by itself once the calling step has been cleared.
             shop->modules.append(tell);
             handle(*go, ActionTrigger::tapped, {step(ActionVerb::callModule, [&](ActionRule& r) {
                        r.moduleID = tell->id;
                        r.arguments.insert(u"Where"_qs, ModuleArgument{QString(), theScreen});
                    })});
         }},
        {"a document", [&] {
             // A document placed on the screen asks by itself, through its source object and
             // column, with no step on the button.
             const auto viewer = place<KDocument>(home, u"Viewer"_qs, KDocument::Source::column);
             viewer->sourceObjectID = shop->app->id;
             viewer->column = asked;
         }},
    };
    for (const auto& [way, ask] : ways) {
        SCOPED_TRACE(way);
        // Takes away the question of the way before, so that the member found below can come from
        // the present way alone.
        go->handlers.clear();
        ask();
        EXPECT_TRUE(swiftgen::appModelFile(SwiftGenerator(*shop)).contains(u"    var currentScreenName: String {"_qs));
    }
    // The button has no handlers at this point, as the last way added none. These two steps join
    // the document left on Home and the module already in the project, so one export holds a
    // value, an argument and a document's address together.
    handle(*go, ActionTrigger::tapped, {step(ActionVerb::showAlert, [&](ActionRule& r) { r.valueRef = theScreen; }),
                                        step(ActionVerb::callModule, [&](ActionRule& r) {
                                            r.moduleID = tell->id;
                                            r.arguments.insert(u"Where"_qs, ModuleArgument{QString(), theScreen});
                                        })});
    EXPECT_EQ(exportFaultsOf(*shop), QStringList());
}

// More than a dozen bound lists are shown their tables a dozen at a time, each dozen in a method of
// its own that the initialiser calls, so that the compiler checks each quickly.
TEST(AppModel, ManyBoundListsStartADozenAtATime)
{
    // Thirteen is the smallest number that needs a second method: lists 1 to 12 fill the first and
    // list 13 stands alone in the next. A method is named after its first and last list, or after
    // its one list when it holds no more.
    const auto orders = screen(u"Orders"_qs);
    for (int i = 1; i <= 13; ++i) place<KListBox>(orders, u"List "_qs + QString::number(i), u"Orders"_qs);
    const auto shop = project(u"Shop"_qs, {orders});
    shop->schema.tables = {table(u"Orders"_qs, {u"Name"_qs})};
    const QStringList lines = linesOf(swiftgen::appModelFile(SwiftGenerator(*shop)));
    QStringList first{u"    private func showList1ThroughList12() {"_qs};
    for (int i = 1; i <= 12; ++i) first.append(u"        orders.list"_qs + QString::number(i) + u" = database.orders"_qs);
    EXPECT_TRUE(holdsRun(lines, {u"    /// A list bound to a table starts out showing it."_qs, u"    init() {"_qs,
                                 u"        showList1ThroughList12()"_qs, u"        showList13()"_qs, u"    }"_qs, u""_qs}));
    // Both methods are compared as one run, which also fixes their order and the empty line
    // between them.
    EXPECT_TRUE(holdsRun(lines, first + QStringList{u"    }"_qs, u""_qs, u"    private func showList13() {"_qs,
                                                    u"        orders.list13 = database.orders"_qs, u"    }"_qs}));
}

// Brings together the parts of a design that add members to the model: a step that uses a feature
// of the phone, a sort of rows kept in a file, and an area with a grid that opens it. None of the
// members checked here are in the plain project's class.
TEST(AppModel, PickersProgressAndAreas)
{
    const auto home = screen(u"Home"_qs);
    const auto list = place<KListBox>(home, u"Orders"_qs, u"Orders"_qs);
    place<KAreaGrid>(home, u"Hub"_qs);
    handle(*home, ActionTrigger::tapped,
           {step(ActionVerb::pickContact),
            step(ActionVerb::sortList, [&](ActionRule& s) { s.targetObjectID = list->id; })});
    const auto shop = project(u"Shop"_qs, {home});
    // The list that is sorted above is bound to this table. Its file source makes the sort the
    // disk sort that the progress member's own comment speaks of.
    auto orders = table(u"Orders"_qs, {u"Name"_qs}, TableSource::Kind::file);
    orders.source.fileName = u"orders.csv"_qs;
    shop->schema.tables = {orders};
    // An area without tabs is enough for the model to get the members that open and leave areas.
    // In the exported enter, such an area sets areaTab to nil, because tabs.first finds nothing.
    shop->areas = {area(u"Sales"_qs, u"3D8BFF"_qs, {})};
    const QStringList lines = linesOf(swiftgen::appModelFile(SwiftGenerator(*shop)));
    // PhotosPickerItem, the type of pickedPhotoItem below, is declared in PhotosUI, so the model
    // needs the import to compile. The design picks a contact, yet the photo members are expected
    // beside the contact ones.
    EXPECT_TRUE(lines.contains(u"import PhotosUI"_qs));
    EXPECT_TRUE(holdsRun(
        lines, {u""_qs, u"    /// Work that takes long enough to be worth a bar — the disk sort, and"_qs,
                u"    /// nothing else today. A caption and a count, drawn at the bottom of"_qs,
                u"    /// the app; nil when nothing is running."_qs, u"    @Tracked var progress: WorkNote? = nil"_qs}));
    EXPECT_TRUE(holdsRun(
        lines, {u""_qs, u"    // The phone's own features, presented by RootView"_qs,
                u"    @Tracked var showPhotoPicker = false"_qs, u"    @Tracked var pickedPhotoItem: PhotosPickerItem? = nil"_qs,
                u"    @Tracked var photoHandler: ((Data) -> Void)? = nil"_qs, u"    @Tracked var showContactPicker = false"_qs,
                u"    @Tracked var contactHandler: (([String: String]) -> Void)? = nil"_qs}));
    // With areas, path is no longer stored but passes on to one of two stacks. While currentArea
    // is nil, a pushed route lands in hubPath; inside an area it lands in areaPath. Entering and
    // leaving both empty areaPath and leave hubPath alone, which is how the hub comes back with
    // its pushed screens still there.
    EXPECT_TRUE(holdsRun(
        lines,
        {u"    @Tracked private(set) var currentArea: AppArea? = nil"_qs, u"    /// The tab chosen inside the open area."_qs,
         u"    @Tracked var areaTab: Route? = nil"_qs,
         u"    /// The screens pushed on the hub's stack; they wait there while an area is open."_qs,
         u"    @Tracked var hubPath: [Route] = []"_qs, u"    /// The screens pushed on the open area's tab."_qs,
         u"    @Tracked var areaPath: [Route] = []"_qs,
         u"    /// The screens pushed on the stack on show: the open area's, else the hub's. A"_qs,
         u"    /// screen opened inside an area is pushed there, above the area's tab."_qs,
         u"    var path: [Route] {"_qs, u"        get { currentArea == nil ? hubPath : areaPath }"_qs,
         u"        set { if currentArea == nil { hubPath = newValue } else { areaPath = newValue } }"_qs,
         u"    }"_qs, u""_qs, u"    /// Goes into the area: its first tab comes up alone."_qs,
         u"    func enter(_ area: AppArea) {"_qs, u"        areaTab = area.tabs.first?.route"_qs,
         u"        areaPath = []"_qs, u"        modal = nil"_qs,
         u"        withAnimation(AreaMotion.dive) { currentArea = area }"_qs, u"    }"_qs, u""_qs,
         u"    /// Back to the hub, as it was left."_qs, u"    func leaveArea() {"_qs,
         u"        guard currentArea != nil else { return }"_qs, u"        areaPath = []"_qs,
         u"        modal = nil"_qs, u"        withAnimation(AreaMotion.dive) { currentArea = nil }"_qs,
         u"    }"_qs}));
}

// A channel is its byte divided by 255 to three places: 3D is 61, which gives 0.239, and 8B is
// 139, which gives 0.545. A leading # is passed over. Of eight digits the last six count, so AB is
// dropped. Reading ends at the first character that is no hex digit: "teal" gives nothing and so
// black, while "FFzz" gives FF, which lands in the lowest byte and makes blue.
TEST(Areas, ColourLiterals)
{
    const std::pair<QString, QString> cases[] = {
        {u"3D8BFF"_qs, u"Color(red: 0.239, green: 0.545, blue: 1.000)"_qs},
        {u"#E11D48"_qs, u"Color(red: 0.882, green: 0.114, blue: 0.282)"_qs},
        {u"teal"_qs, u"Color(red: 0.000, green: 0.000, blue: 0.000)"_qs},
        {u"AB3D8BFF"_qs, u"Color(red: 0.239, green: 0.545, blue: 1.000)"_qs},
        {u"FFzz"_qs, u"Color(red: 0.000, green: 0.000, blue: 1.000)"_qs},
    };
    for (const auto& [tint, expected] : cases)
        EXPECT_EQ(swiftgen::colourLiteral(tint), expected) << tint.toStdString();
}

TEST(Areas, EnumAndViewFollowTheAreasAndTheirTabs)
{
    const auto home = screen(u"Home"_qs);
    const auto orders = screen(u"Orders"_qs);
    const auto shop = project(u"Shop"_qs, {home, orders});
    shop->schema.tables = {table(u"Orders"_qs, {u"Name"_qs})};
    // Three kinds of tab are given: one with a real screen, one with none and one whose id belongs
    // to no screen. The last two vanish from the export, so Sales keeps a single tab and Old keeps
    // none, which gives it an empty list in the enum and an EmptyView with no tab function of its
    // own.
    shop->areas = {area(u"Sales"_qs, u"#E11D48"_qs,
                        {tab(u"Orders"_qs, orders->id), tab(u"Lost"_qs, std::nullopt)}, u"Orders"_qs),
                   area(u"Old"_qs, u"3D8BFF"_qs, {tab(u"Gone"_qs, QUuid::createUuid())})};
    // The app opens its areas from a hub.
    place<KAreaGrid>(home, u"Hub"_qs);
    // Made once the project is complete, areas, table and grid included, and then used for both
    // the enum and the app's entry file.
    const SwiftGenerator analysis(*shop);
    EXPECT_EQ(swiftgen::areaEnumLines(analysis),
              (QStringList{
                  u"/// The parts of the app big enough to have their own tab bar."_qs,
                  u"enum AppArea: String, CaseIterable, Identifiable, Hashable {"_qs,
                  u"    case sales"_qs,
                  u"    case old"_qs,
                  u""_qs,
                  u"    var id: String { rawValue }"_qs,
                  u""_qs,
                  u"    var title: String {"_qs,
                  u"        switch self {"_qs,
                  u"            case .sales: return \"Sales\""_qs,
                  u"            case .old: return \"Old\""_qs,
                  u"        }"_qs,
                  u"    }"_qs,
                  u"    var subtitle: String {"_qs,
                  u"        switch self {"_qs,
                  u"            case .sales: return \"Sales things\""_qs,
                  u"            case .old: return \"Old things\""_qs,
                  u"        }"_qs,
                  u"    }"_qs,
                  u"    var symbol: String {"_qs,
                  u"        switch self {"_qs,
                  u"            case .sales: return \"star\""_qs,
                  u"            case .old: return \"star\""_qs,
                  u"        }"_qs,
                  u"    }"_qs,
                  u"    var tint: Color {"_qs,
                  u"        switch self {"_qs,
                  u"            case .sales: return Color(red: 0.882, green: 0.114, blue: 0.282)"_qs,
                  u"            case .old: return Color(red: 0.239, green: 0.545, blue: 1.000)"_qs,
                  u"        }"_qs,
                  u"    }"_qs,
                  u"    /// The table whose row count shows on the tile, if any."_qs,
                  u"    var badgeTable: String? {"_qs,
                  u"        switch self {"_qs,
                  u"            case .sales: return \"Orders\""_qs,
                  u"            case .old: return nil"_qs,
                  u"        }"_qs,
                  u"    }"_qs,
                  u"    /// The route each of its tabs shows."_qs,
                  u"    var tabs: [(caption: String, symbol: String, route: Route)] {"_qs,
                  u"        switch self {"_qs,
                  u"            case .sales: return [(\"Orders\", \"list.bullet\", .orders)]"_qs,
                  u"            case .old: return []"_qs,
                  u"        }"_qs,
                  u"    }"_qs,
                  u"}"_qs,
              }));
    // The area views stand in the app's entry file, the fixed functions from its template and the
    // cases and the tab bars of the areas from the C++.
    EXPECT_TRUE(holdsRun(
        linesOf(swiftgen::appFile(analysis)),
        (QStringList{
            u"/// One tab of an area: its screen on a stack of its own, which a screen opened"_qs,
            u"/// inside the area is pushed on, under the tab's caption and symbol."_qs,
            u"@MainActor"_qs,
            u"func areaTabStack(_ tab: Route, caption: String, symbol: String, model: AppModel, screen: some View) -> "
            u"some View {"_qs,
            u"    NavigationStack(path: model.areaStack(of: tab)) {"_qs,
            u"        screen"_qs,
            u"            .navigationDestination(for: Route.self) { (next: Route) in screenView(for: next) }"_qs,
            u"    }"_qs,
            u"    .tabItem { Label(caption, systemImage: symbol) }"_qs,
            u"    .tag(tab)"_qs,
            u"}"_qs,
            u""_qs,
            u"/// The tab on show in the open area, its first until one is chosen; choosing one"_qs,
            u"/// brings its screen up alone."_qs,
            u"@MainActor"_qs,
            u"func areaTabSelection(model: AppModel, first: Route) -> Binding<Route> {"_qs,
            u"    Binding<Route>(get: { () -> Route in model.areaTab ?? first },"_qs,
            u"                   set: { (tab: Route) in model.areaTab = tab; model.areaPath = [] })"_qs,
            u"}"_qs,
            u""_qs,
            u"/// What an area looks like from the inside: its own tabs, its own"_qs,
            u"/// colour, and one gesture back out to the hub."_qs,
            u"/// Each tab has a stack of its own: a screen opened inside the area is pushed"_qs,
            u"/// on the tab on show, and choosing a tab brings its screen up alone."_qs,
            u"@MainActor"_qs,
            u"@ViewBuilder"_qs,
            u"func areaView(_ area: AppArea, model: AppModel) -> some View {"_qs,
            u"    switch area {"_qs,
            u"        case .sales:"_qs,
            u"            salesAreaTabs(model: model)"_qs,
            u"        case .old:"_qs,
            u"            EmptyView()"_qs,
            u"    }"_qs,
            u"}"_qs,
            u""_qs,
            u"/// The tabs of Sales."_qs,
            u"@MainActor"_qs,
            u"func salesAreaTabs(model: AppModel) -> some View {"_qs,
            u"    TabView(selection: areaTabSelection(model: model, first: Route.orders)) {"_qs,
            u"        areaTabStack(Route.orders, caption: \"Orders\", symbol: \"list.bullet\", model: model, "
            u"screen: OrdersScreen())"_qs,
            u"    }"_qs,
            u"    .tint(AppArea.sales.tint)"_qs,
            u"}"_qs,
        })));
}

TEST(Areas, HubLinesOfAGrid)
{
    const auto home = screen(u"Home"_qs);
    const auto grid = place<KAreaGrid>(home, u"Area Hub"_qs);
    // A column count below one is written as 1 in the export, as the expected lines further down
    // show.
    grid->columns = -3;
    grid->style = KAreaGrid::Style::rows;
    grid->showsSubtitle = false;
    const auto shop = project(u"Shop"_qs, {home});
    const auto sales = area(u"Sales"_qs, u"3D8BFF"_qs, {});
    const auto stock = area(u"Stock"_qs, u"3D8BFF"_qs, {});
    shop->areas = {sales, stock};

    // The project has two areas, but the grid names one that is not among them. What counts is the
    // areas the grid can find, so it shows the line for an empty hub.
    grid->areaIDs = {QUuid::createUuid()};
    EXPECT_EQ(swiftgen::areaHubLines(SwiftGenerator(*shop), *grid, *home),
              (QStringList{u"Text(\"No areas yet\").foregroundStyle(.secondary)"_qs,
                           u"    .frame(maxWidth: .infinity, minHeight: 90)"_qs}));

    // The grid lists Stock before Sales, yet the export gives Sales first: the order is that of
    // the project's areas, and the grid's ids only choose among them.
    grid->areaIDs = {stock->id, sales->id};
    const QStringList quiet = {u"AreaHub(areas: [AppArea.sales, AppArea.stock],"_qs,
                               u"            style: .rows,"_qs,
                               u"            columns: 1,"_qs,
                               u"            showsSubtitle: false,"_qs,
                               u"            counts: model.database.areaCounts,"_qs,
                               u"            opened: model.currentArea) { index, area in"_qs,
                               u"        model.enter(area)"_qs,
                               u"}"_qs};
    // A handler without steps counts as no handler, so the tile still enters its area directly.
    handle(*grid, ActionTrigger::rowSelected, {});
    EXPECT_EQ(swiftgen::areaHubLines(SwiftGenerator(*shop), *grid, *home), quiet);

    // Clears the empty handler, so that the one with a step is the only one the grid has.
    grid->handlers.clear();
    handle(*grid, ActionTrigger::rowSelected, {step(ActionVerb::showAlert)});
    // The tile's steps run on the hub before the area opens.
    QStringList busy = quiet;
    // Index 6 is the line that enters the area. The steps are async, so they are awaited in a
    // task, and enter stands after the await in that same task because the area must not open
    // until they are done. The method's name joins the grid's name, Area Hub, to the trigger.
    busy.replace(6, u"        Task { @MainActor in await model.areaHubRowSelected(index); model.enter(area) }"_qs);
    EXPECT_EQ(swiftgen::areaHubLines(SwiftGenerator(*shop), *grid, *home), busy);
}

TEST(Variables, FileKeepsRemembersAndResets)
{
    // The exported function is clearOrder: the word Screen at the end of the name is dropped
    // there, while the comment above the function keeps the full name.
    const auto home = screen(u"Order Screen"_qs);
    const auto shop = project(u"Shop"_qs, {home});
    auto module = KelvaModule::make(u"close day"_qs);
    shop->modules = {module};
    // Without further arguments a variable has no start value and is forgotten when the app ends.
    const auto variable = [](const QString& name, ColumnType type, ProjectVariable::Scope scope,
                             const QString& start = {}, bool remembered = false) {
        ProjectVariable made;
        made.name = name;
        made.type = type;
        made.scope = scope;
        made.startValue = start;
        made.isRemembered = remembered;
        return made;
    };
    // The exported variables are all strings, and one with no usable start value gets the default
    // of its type: "0" for an integer, "0.00" for an amount, "no" for a boolean and empty text for
    // a date. Qty begins with "lots", which is no integer, so it falls back to "0" too.
    shop->variables = {
        variable(u"Count"_qs, ColumnType::integer, ProjectVariable::Scope::app()),
        variable(u"Total"_qs, ColumnType::amount, ProjectVariable::Scope::module(module->id)),
        variable(u"Paid"_qs, ColumnType::boolean, ProjectVariable::Scope::screen(home->id), {}, true),
        variable(u"Qty"_qs, ColumnType::integer, ProjectVariable::Scope::app(), u"lots"_qs),
        variable(u"Day"_qs, ColumnType::date, ProjectVariable::Scope::app()),
    };
    const QStringList lines = linesOf(swiftgen::variablesFile(SwiftGenerator(*shop)));
    EXPECT_EQ(lines.mid(0, 4),
              (QStringList{u"//"_qs, u"//  Variables.swift"_qs,
                           u"//  Named places the app keeps a value while it runs."_qs, u"//"_qs}));
    EXPECT_TRUE(
        lines.at(4).startsWith(u"//  Not settings — a setting is the person's choice and lives on a"_qs));
    EXPECT_EQ(lines.at(8), u"//  remembered outlive the run."_qs);
    const qsizetype start = lines.indexOf(u"@Observable"_qs);
    // The scope decides which function sets a variable back: Total belongs to a module and is
    // reset when that starts, Paid belongs to a screen and is reset when that is left, and the
    // app's own variables are in neither. Paid is also the remembered one, so it is written on a
    // change and read back in the initialiser. Clearing it is a change as well, so the "no" is
    // kept in turn.
    EXPECT_EQ(
        lines.mid(start),
        (QStringList{
            u"@Observable"_qs,
            u"final class Variables {"_qs,
            u"    var countField: String = \"0\""_qs,
            u"    var total: String = \"0.00\""_qs,
            u"    var paid: String = \"no\" {"_qs,
            u"        didSet { UserDefaults.standard.set(paid, forKey: \"kelvaster.variable.Paid\") }"_qs,
            u"    }"_qs,
            u"    var qty: String = \"0\""_qs,
            u"    var day: String = \"\""_qs,
            u""_qs,
            u"    init() {"_qs,
            u"        if let kept = UserDefaults.standard.string(forKey: \"kelvaster.variable.Paid\") { paid = kept }"_qs,
            u"    }"_qs,
            u""_qs,
            u"    /// close day is starting."_qs,
            u"    func startCloseDay() {"_qs,
            u"        total = \"0.00\""_qs,
            u"    }"_qs,
            u""_qs,
            u"    /// Order Screen has been left."_qs,
            u"    func clearOrder() {"_qs,
            u"        paid = \"no\""_qs,
            u"    }"_qs,
            u"}"_qs,
            u""_qs,
        }));
}

// With nothing remembered and no module or screen to reset for, the class ends right after its one
// property, without an initialiser or functions.
TEST(Variables, AppScopedForgottenVariablesNeedNoFunctions)
{
    const auto shop = project(u"Shop"_qs, {screen(u"Home"_qs)});
    ProjectVariable note;
    note.name = u"Note"_qs;
    // Quotes in a start value have to be escaped in the generated literal, or they would end the
    // Swift string early.
    note.startValue = u"say \"hi\""_qs;
    shop->variables = {note};
    const QString text = swiftgen::variablesFile(SwiftGenerator(*shop));
    EXPECT_TRUE(
        text.endsWith(u"final class Variables {\n    var note: String = \"say \\\"hi\\\"\"\n}\n\n"_qs));
}

// The whole file is compared, fixed functions included. A preference's title becomes the comment
// above its property, and its kind gives the value read when nothing is stored yet: "no" for the
// one left at its default kind, "0" for a number.
TEST(Settings, FileReadsAndWritesEveryPreference)
{
    const auto shop = project(u"Shop"_qs, {screen(u"Home"_qs)});
    AppPreference sound;
    sound.name = u"Sound"_qs;
    sound.title = u"Play sounds"_qs;
    AppPreference size;
    // The space shows the two names a preference has. The property becomes pageSize, while the
    // stored key keeps the name as it was written: the prefix followed by "Page size". Changing
    // how the key is made would lose the values people have already stored.
    size.name = u"Page size"_qs;
    size.kind = AppPreference::Kind::number;
    shop->preferences = {sound, size};
    EXPECT_EQ(linesOf(swiftgen::settingsFile(SwiftGenerator(*shop))),
              (QStringList{
                  u"//"_qs,
                  u"//  Settings.swift"_qs,
                  u"//  What the person using the app can change. Kept on the device,"_qs,
                  u"//  because a setting that forgets itself is not a setting."_qs,
                  u"//"_qs,
                  u""_qs,
                  u"import Foundation"_qs,
                  u"import Observation"_qs,
                  u""_qs,
                  u"@MainActor"_qs,
                  u"@Observable"_qs,
                  u"final class Settings {"_qs,
                  u"    /// Play sounds"_qs,
                  u"    var sound: String = Settings.read(\"Sound\", or: \"no\") {"_qs,
                  u"        didSet { Settings.write(\"Sound\", sound) }"_qs,
                  u"    }"_qs,
                  u"    /// Page size"_qs,
                  u"    var pageSize: String = Settings.read(\"Page size\", or: \"0\") {"_qs,
                  u"        didSet { Settings.write(\"Page size\", pageSize) }"_qs,
                  u"    }"_qs,
                  u""_qs,
                  u"    private static let prefix = \"kelvaster.com.example.app.\""_qs,
                  u"    static func read(_ name: String, or fallback: String) -> String {"_qs,
                  u"        UserDefaults.standard.string(forKey: prefix + name) ?? fallback"_qs,
                  u"    }"_qs,
                  u"    static func write(_ name: String, _ value: String) {"_qs,
                  u"        UserDefaults.standard.set(value, forKey: prefix + name)"_qs,
                  u"    }"_qs,
                  u""_qs,
                  u"    /// Reads \"yes\", \"true\", \"1\" and friends as true, as a switch takes them."_qs,
                  u"    static func isOn(_ raw: String) -> Bool {"_qs,
                  u"        [\"yes\", \"y\", \"true\", \"1\", \"on\", \"ja\", \"wahr\", \"x\", \"✓\"]"
                  u".contains(raw.trimmingCharacters(in: .whitespaces).lowercased())"_qs,
                  u"    }"_qs,
                  u"}"_qs,
              }));
}

// Seven variables, preferences and tables are more than one holder keeps: the last of each stands in
// a holder of its own behind the class's own property, and the app still hears it change, remembers the
// variable, keeps the setting and saves the table's rows over the ones it came with.
TEST(Variables, ManyValuesAreHeldApartAndStillHeardKeptAndSaved)
{
    const auto shop = project(u"Shop"_qs, {screen(u"Home"_qs)});
    // Seven is one more than the six values a holder takes, so variables and settings need two
    // holders each. Tables go three to a holder, which makes 3 + 3 + 1, three holders. Golf is the
    // last of each kind and so stands alone in its holder, and that is why the program below tests
    // Golf.
    const QStringList names{u"Alpha"_qs, u"Bravo"_qs, u"Charlie"_qs, u"Delta"_qs, u"Echo"_qs, u"Foxtrot"_qs, u"Golf"_qs};
    for (const QString& name : names) {
        ProjectVariable variable;
        variable.name = name;
        variable.startValue = u"first"_qs;
        // Only Golf is remembered, so its new value alone among the variables is expected to
        // outlive the first run.
        variable.isRemembered = name == names.last();
        shop->variables.append(variable);
        AppPreference preference;
        preference.name = name;
        shop->preferences.append(preference);
        shop->schema.tables.append(test::table(name, {u"Name"_qs}));
    }
    // Golf starts with one row, so the second run can show that saved rows take the place of the
    // starting ones without losing any: Ann is still there, once, beside the added row.
    shop->schema.tables.last().sampleRows = {{u"Ann"_qs}};
    const SwiftGenerator analysis(*shop);
    const QList<GeneratedFile> files = swiftgen::files(analysis);
    const QTemporaryDir folder;
    // The file is closed when the lambda returns, since the QFile is destroyed there, so the text
    // is on disk before the build. A failed assertion leaves the lambda alone and not the test.
    const auto write = [&folder](const QString& name, const QString& text) {
        QFile file(folder.path() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    };
    for (const QString& file : {u"Variables.swift"_qs, u"Settings.swift"_qs, u"Database.swift"_qs, u"Tracked.swift"_qs,
                                u"StartingRows.json"_qs})
        write(file, contentsOf(files, file));
    // Each class is observed and its holders are watched: two of six values, three of three tables.
    for (const auto& [file, holders] : {std::pair{u"Variables.swift"_qs, 2}, std::pair{u"Settings.swift"_qs, 2},
                                        std::pair{u"Database.swift"_qs, 3}}) {
        // The class itself carries @Observable and its holders conform to Tracking, so the two
        // counts tell them apart: one class in each file, and as many holders as the values need.
        EXPECT_EQ(contentsOf(files, file).count(u"@Observable"_qs), 1) << file.toStdString();
        EXPECT_EQ(contentsOf(files, file).count(u": Tracking {"_qs), holders) << file.toStdString();
    }
    // The same program serves both runs. It prints what it finds first, before anything is
    // changed, and changes Golf only if it reads "change"; with no input readLine gives nil and
    // the branch is passed over. The name of the row type is spliced in from the analysis, so the
    // program follows whatever the generator calls it. The code at the top level runs on the main
    // thread, which assumeIsolated requires.
    write(u"main.swift"_qs, uR"swift(import Foundation
import Observation

MainActor.assumeIsolated {
    let variables = Variables()
    let preferences = Settings()
    let database = Database()
    print(variables.golf, preferences.golf == "chosen", database.golf.map(\.name).joined(separator: ","))
    withObservationTracking { _ = variables.golf } onChange: { print("variable heard") }
    withObservationTracking { _ = preferences.golf } onChange: { print("setting heard") }
    withObservationTracking { _ = database.golf } onChange: { print("table heard") }
    if readLine() == "change" {
        variables.golf = "kept"
        preferences.golf = "chosen"
        var row = )swift"_qs + analysis.rowType(u"Golf"_qs) + uR"swift(()
        row.name = "Added"
        database.golf.append(row)
        // Foundation here writes the defaults out only when asked to, and the app its saved tables
        // once the work lets go of the main actor, which a program that ends at once does not.
        UserDefaults.standard.synchronize()
        Database.saveChanged()
    }
}
)swift"_qs);
    const test::SwiftProgram program = test::buildSwiftProgram(folder.path(), u"Shop"_qs);
    ASSERT_EQ(program.faults, QStringList());
    // Both runs get this one home folder, so the second finds what the first has stored. A fresh
    // folder also keeps values from an earlier test run out of the first line printed.
    const QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(u"Documents"_qs));
    // The lambda returns a value, so it has to use EXPECT: a failing ASSERT returns nothing and
    // would not compile here.
    const auto run = [&](const QByteArray& input) {
        const test::SwiftProgramRun ran = test::runSwiftProgram(program.path, input, home.path());
        EXPECT_EQ(ran.failure, QString());
        return ran.output;
    };
    // The first line shows the untouched state: the start value, a setting that is not yet
    // "chosen" and the one starting row. The three lines after it come in the order of the
    // assignments, one for each value changed.
    EXPECT_EQ(run("change\n"), u"first false Ann\nvariable heard\nsetting heard\ntable heard\n"_qs);
    // Nothing changes in this run, so no line tells of a change. The printed line alone shows that
    // the variable, the setting and the added row were all read back from the home folder.
    EXPECT_EQ(run({}), u"kept true Ann,Added\n"_qs);
}
