/*
 * Checks the helpers that turn project data into the remote control's answers: lists of names,
 * lookups by name, and JSON entries for papers, fits, modules, areas, variables and the running
 * preview. Plain helpers are called directly on hand-built values. Where an entry depends on the
 * surrounding project, the test first changes the fixture's project in place and then asks for the
 * entry. The check of a screen on every phone goes through the sizes command itself, from the
 * form's height to the verdict.
 */
#include "remote/RemoteSupport.h"

#include "ai/PaperToApp.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSpacer.h"
#include "core/models/papers/PaperBlock.h"
#include "designer/canvas/FitResult.h"
#include "preview/PreviewRuntime.h"
#include "store/RuntimePreview.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

TEST(RemoteListsTest, ListsAndLookupsOfNames)
{
    // A table with rows but no columns: its parentheses stay empty, and the two rows are still
    // counted because the count comes from the sample rows.
    DatabaseTable bare;
    bare.name = u"Bare"_qs;
    bare.sampleRows = {{u"x"_qs}, {u"y"_qs}};
    DatabaseTable contacts;
    contacts.name = u"Contacts"_qs;
    contacts.columns = {DatabaseColumn{.name = u"Name"_qs}, DatabaseColumn{.name = u"Phone"_qs}};
    contacts.sampleRows = QList<QStringList>(12, QStringList{u"a"_qs, u"b"_qs});
    EXPECT_EQ(remote::tableSummaries({contacts, bare}),
              (QStringList{u"Contacts (Name, Phone) · 12 rows"_qs, u"Bare () · 2 rows"_qs}));
    EXPECT_EQ(remote::problemLines({ExportProblem::make(u"ScreenA"_qs, u"has no title"_qs)}),
              QStringList{u"ScreenA: has no title"_qs});
    EXPECT_EQ(remote::situationNames(), (QStringList{u"As Designed"_qs, u"Empty"_qs, u"One Row"_qs,
                                                     u"500 Rows"_qs, u"Slow Network"_qs, u"No Network"_qs}));
    EXPECT_EQ(remote::triggerNames({ActionTrigger::appears, ActionTrigger::tabSelected}),
              (QStringList{u"Shown"_qs, u"Selected"_qs}));

    // The text is cut at an "x" or a "×", empty pieces are dropped and spaces are kept. "x×x"
    // therefore leaves nothing at all, so a caller has to count the pieces before using them as
    // width and height.
    EXPECT_EQ(remote::splitSize(u"402x874"_qs), (QStringList{u"402"_qs, u"874"_qs}));
    EXPECT_EQ(remote::splitSize(u"402 × 874"_qs), (QStringList{u"402 "_qs, u" 874"_qs}));
    EXPECT_EQ(remote::splitSize(u"x×x"_qs), QStringList{});

    // Case is ignored, and both the form with a space and the joined form are accepted. Tapped is
    // a trigger too, but not one of the nine app events, so it finds nothing.
    EXPECT_EQ(remote::appEventNamed(u"put away"_qs), ActionTrigger::putAway);
    EXPECT_EQ(remote::appEventNamed(u"PUTAWAY"_qs), ActionTrigger::putAway);
    EXPECT_EQ(remote::appEventNamed(u"Tapped"_qs), std::nullopt);
    EXPECT_EQ(remote::appEvents().size(), 9);

    EXPECT_EQ(remote::sidebarTabNamed(u"palette"_qs), ProjectStore::SidebarTab::palette);
    EXPECT_EQ(remote::sidebarTabNamed(u"palettes"_qs), std::nullopt);
    EXPECT_EQ(remote::situationNamed(u"no network"_qs), DataSituation::failingNetwork);
    // Order and spelling come from the candidates, not from the request: asking for "items" and
    // "sheet1" gives Sheet1 first, then Items.
    EXPECT_EQ(remote::candidatesNamed({u"Sheet1"_qs, u"Orders"_qs, u"Items"_qs}, {u"items"_qs, u"sheet1"_qs}),
              (QStringList{u"Sheet1"_qs, u"Items"_qs}));
    // Only the lower-case "error:" counts, so a warning and a shouted "ERROR:" both drop out.
    EXPECT_EQ(remote::errorLines({u"a.swift:3:4: error: no such thing"_qs, u"a.swift:5:1: warning: unused"_qs,
                                  u"ERROR: loud"_qs}),
              QStringList{u"a.swift:3:4: error: no such thing"_qs});

    const auto first = std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Orders"_qs, PaperLook::ledger);
    const auto second = std::make_shared<KelvasterPaper>(u"Letter"_qs, u"Contacts"_qs, PaperLook::classic);
    // A paper is found without regard to case. An empty name stands for the first paper, and with
    // no papers the result is null, which callers have to expect.
    EXPECT_EQ(remote::paperNamed({first, second}, u"letter"_qs), second);
    EXPECT_EQ(remote::paperNamed({first, second}, QString()), first);
    EXPECT_EQ(remote::paperNamed({}, QString()), nullptr);
}

// The lists the paper, area and alert answers are made of, each in the order it was given.
TEST(RemoteListsTest, TitlesFieldsAreaNamesAndButtonTitles)
{
    DatabaseTable orders;
    orders.name = u"Orders"_qs;
    DatabaseTable lines;
    lines.name = u"OrderLines"_qs;
    EXPECT_EQ(remote::titleList(QList<DatabaseTable>{orders, lines}),
              (QJsonArray{u"Orders"_qs, u"OrderLines"_qs}));
    // The element type is spelled out because a bare {} could not tell titleList which kind of
    // list is meant.
    EXPECT_EQ(remote::titleList(QList<DatabaseTable>{}), QJsonArray{});
    AreaTab quotes = AreaTab::fresh();
    quotes.caption = u"Quotes"_qs;
    AreaTab invoices = AreaTab::fresh();
    invoices.caption = u"Invoices"_qs;
    EXPECT_EQ(remote::titleList(QList<AreaTab>{quotes, invoices}),
              (QJsonArray{u"Quotes"_qs, u"Invoices"_qs}));

    EXPECT_EQ(remote::paperFields({{u"Customer"_qs, u"Miller"_qs}, {u"Date"_qs, QString()}}),
              (QJsonArray{QJsonObject{{u"caption"_qs, u"Customer"_qs}, {u"example"_qs, u"Miller"_qs}},
                          QJsonObject{{u"caption"_qs, u"Date"_qs}, {u"example"_qs, u""_qs}}}));

    const auto area = [](const QString& name) {
        return std::make_shared<AppArea>(QUuid::createUuid(), name, QString(), u"square"_qs, u"3D8BFF"_qs,
                                         QList<AreaTab>{}, QString());
    };
    EXPECT_EQ(remote::areaNames({area(u"Sales"_qs), area(u"Service"_qs)}),
              (QStringList{u"Sales"_qs, u"Service"_qs}));
    EXPECT_EQ(remote::areaNames({}), QStringList{});

    // In Qt button text a single & marks the shortcut letter and && stands for a literal
    // ampersand. The titles are what a person reads: "&Save" becomes Save and "Don&&t Save"
    // becomes Don&t Save.
    QPushButton save(u"&Save"_qs);
    QPushButton keep(u"Don&&t Save"_qs);
    EXPECT_EQ(remote::buttonTitles({&save, &keep}), (QStringList{u"Save"_qs, u"Don&t Save"_qs}));
}

TEST(RemoteListsTest, PreviewViewReadsThePlayAndItsLists)
{
    // The runtime is held here and also by the preview service inside the store, so what the test
    // sets on it is what previewView reads through the store.
    auto runtime = PreviewRuntime::make();
    ProjectStore::Services services;
    services.preview = std::make_shared<RuntimePreview>(runtime);
    services.clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(9, 0), QTimeZone::utc()));
    RemoteFixture f;
    ProjectStore store(f.store->project(), std::nullopt, services);
    const auto contacts = remote::screenNamed(u"ScreenContacts"_qs, store);
    const auto detail = remote::screenNamed(u"ScreenContactDetail"_qs, store);
    const auto newContact = remote::screenNamed(u"ScreenNewContact"_qs, store);

    // Before anything is played the keys are present with empty values: comparing with an empty
    // QString would fail on a missing key, which reads as undefined.
    QJsonObject view = remote::previewView(store);
    EXPECT_EQ(view.value(u"screen"_qs), QString());
    EXPECT_EQ(view.value(u"modal"_qs), QString());
    EXPECT_EQ(view.value(u"canGoBack"_qs), false);

    // Two screens on the stack are what makes going back possible. The modal lies over them, so it
    // is reported as the current screen as well as the modal one.
    runtime->setNavigationStack({contacts->id, detail->id});
    runtime->setModalScreenID(newContact->id);
    runtime->setAlertMessage(u"Saved"_qs);
    const auto list = remote::objectNamed(u"ListBoxContacts"_qs, store);
    // The runtime keys its rows by object id, while the answer is keyed by the list box's name.
    // These rows are reported for ListBoxContacts; a list box without runtime rows, such as the
    // one changed next, reports the rows it holds itself.
    runtime->setListRows({{list->id, {{u"Only"_qs, u"Row"_qs}}}});
    // A list box of the same name on a later screen stands for both.
    const auto later = std::static_pointer_cast<KListBox>(remote::objectNamed(u"ListBoxTasks"_qs, store));
    later->name = u"ListBoxNotes"_qs;
    later->rows = {{u"Later"_qs}};

    view = remote::previewView(store);
    EXPECT_EQ(view.value(u"screen"_qs), u"ScreenNewContact"_qs);
    EXPECT_EQ(view.value(u"modal"_qs), u"ScreenNewContact"_qs);
    EXPECT_EQ(view.value(u"alert"_qs), u"Saved"_qs);
    EXPECT_EQ(view.value(u"notice"_qs), QString());
    EXPECT_EQ(view.value(u"canGoBack"_qs), true);
    const QJsonObject lists = view.value(u"lists"_qs).toObject();
    EXPECT_EQ(lists.value(u"ListBoxContacts"_qs), parse(R"({"x": [["Only", "Row"]]})").value(u"x"_qs));
    EXPECT_EQ(lists.value(u"ListBoxNotes"_qs), parse(R"({"x": [["Later"]]})").value(u"x"_qs));
}

TEST(RemoteListsTest, PaperEntriesCountNestedBlocksAndTheStepsThatPrint)
{
    RemoteFixture f;
    ProjectStore& store = *f.store;
    // Blocks are counted through the children: the repeating block plus the table row and the sum
    // inside it make 3. The letter has no blocks and gives 0.
    auto outer = std::make_shared<PaperBlock>(PaperBlockKind::repeatRows);
    outer->children = {std::make_shared<PaperBlock>(PaperBlockKind::tableRow),
                       std::make_shared<PaperBlock>(PaperBlockKind::sum)};
    const auto invoice = std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Contacts"_qs, PaperLook::ledger,
                                                          QList<PaperBlockPtr>{outer});
    const auto letter = std::make_shared<KelvasterPaper>(u"Letter"_qs, u"Contacts"_qs, PaperLook::classic);
    store.project()->papers = {invoice, letter};
    // One step prints the invoice from inside a branch of a module.
    auto branch = ActionRule::make(ActionVerb::branch);
    // The printing step refers to its paper by name, and it sits in the else steps to prove that
    // the count goes down into branches. Only the invoice is named, so the letter's printedBy
    // stays 0.
    auto print = ActionRule::make(ActionVerb::printDocument);
    print->paperName = u"Invoice"_qs;
    branch->elseSteps = {print};
    store.project()->modules.first()->steps.append(branch);

    EXPECT_EQ(
        remote::paperEntry(*invoice, store),
        parse(R"({"name": "Invoice", "table": "Contacts", "look": "ledger", "blocks": 3, "printedBy": 1})"));
    EXPECT_EQ(
        remote::paperEntry(*letter, store),
        parse(R"({"name": "Letter", "table": "Contacts", "look": "classic", "blocks": 0, "printedBy": 0})"));
    EXPECT_EQ(f.send(R"({"cmd": "sheets"})").value(u"result"_qs).toArray().size(), 2);
}

TEST(RemoteListsTest, FitEntriesReportOneSize)
{
    struct Case
    {
        const char* what;
        FitResult fit;
        // JSON text, parsed before the comparison. The raw strings use the delimiter j because a
        // name such as "iPhone SE (1st gen)" contains )" and would end a plain raw string early.
        QByteArray expected;
    };
    // Heights are reported rounded and the overflow agrees with them: 700.9 becomes 701, 548.5
    // becomes 549, and 701 - 549 is 152. Fitting needs both directions: the chart case has no
    // overflow at all and still does not fit, because something is too wide.
    const QList<Case> cases{
        {"exactly as tall as the glass",
         {.size = DeviceSize::iPhone16Pro, .contentHeight = 700, .usableHeight = 700},
         R"j({"size": "iPhone 16 Pro", "fits": true, "overflow": 0, "content": 700, "usable": 700,
             "belowTheFold": [], "tooWide": [], "line": "iPhone 16 Pro: everything fits"})j"},
        // What the answer says is in whole points, and its figures agree with one another and the
        // verdict: a form a fraction of a point taller than the glass fits, as "0pt" says.
        {"a fraction of a point taller than the glass",
         {.size = DeviceSize::iPhone16, .contentHeight = 720.4, .usableHeight = 720},
         R"j({"size": "iPhone 16", "fits": true, "overflow": 0, "content": 720, "usable": 720,
             "belowTheFold": [], "tooWide": [], "line": "iPhone 16: everything fits"})j"},
        {"below the fold, in whole points",
         {.size = DeviceSize::iPhoneSE1,
          .contentHeight = 700.9,
          .usableHeight = 548.5,
          .belowTheFold = {u"Notes"_qs, u"Save"_qs}},
         R"j({"size": "iPhone SE (1st gen)", "fits": false, "overflow": 152, "content": 701, "usable": 549,
             "belowTheFold": ["Notes", "Save"], "tooWide": [],
             "line": "iPhone SE (1st gen): 152pt below the fold — Notes, Save"})j"},
        {"too wide though short",
         {.size = DeviceSize::iPhone16, .contentHeight = 100, .usableHeight = 700, .tooWide = {u"Chart"_qs}},
         R"j({"size": "iPhone 16", "fits": false, "overflow": 0, "content": 100, "usable": 700,
             "belowTheFold": [], "tooWide": ["Chart"], "line": "iPhone 16: Chart is wider than the screen"})j"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(remote::fitEntry(c.fit), parse(c.expected)) << c.what;
}

TEST(RemoteListsTest, SizesChecksAScreenOnEveryPhone)
{
    RemoteFixture f;
    // Spacers are exactly as high as they say: 18 + 512 + 20 + 100 + 18 points of form.
    auto screen = KScreen::make(u"ScreenTall"_qs, u"Tall"_qs);
    screen->showNavigationBar = false;
    screen->scrollForm->spacing = 20;
    for (const auto& [name, height] : {std::pair{u"Top"_qs, 512.0}, std::pair{u"Below"_qs, 100.0}}) {
        auto spacer = std::make_shared<KSpacer>(name);
        spacer->height = height;
        screen->scrollForm->append(spacer);
    }
    f.store->project()->screens.append(screen);
    // The project targets one size; the check still covers every phone.
    f.store->project()->supportedDeviceSizes = {DeviceSize::iPhone16};

    const QJsonObject answer = f.send(R"j({"cmd": "sizes", "screen": "ScreenTall"})j");
    ASSERT_EQ(answer.value(u"ok"_qs), true);
    const QJsonObject result = answer.value(u"result"_qs).toObject();
    EXPECT_EQ(result.value(u"screen"_qs), u"ScreenTall"_qs);
    EXPECT_EQ(result.value(u"fits"_qs), false);
    // Lists what is on the glass on some sizes and not on others. Top ends at 18 + 512 = 530,
    // inside even the smallest height of 548, so only Below is named.
    EXPECT_EQ(result.value(u"varies"_qs), QJsonArray{u"Below"_qs});
    EXPECT_EQ(result.value(u"verdict"_qs),
              u"Below is on the glass on the biggest size and a scroll away on the smallest."_qs);
    const QJsonArray sizes = result.value(u"sizes"_qs).toArray();
    ASSERT_EQ(sizes.size(), 13);
    QStringList names;
    for (const auto& size : sizes)
        names.append(size.toObject().value(u"size"_qs).toString());
    QStringList expected;
    for (const auto& row : EnumTable<DeviceSize>::rows)
        expected.append(displayName(row.value));
    EXPECT_EQ(names, expected);
    // 668 points of form on 548 of glass leave 120 over; Below starts at 550, past the edge.
    EXPECT_EQ(sizes.first().toObject(),
              parse(R"j({"size": "iPhone SE (1st gen)", "fits": false, "overflow": 120, "content": 668,
                  "usable": 548, "belowTheFold": ["Below"], "tooWide": [],
                  "line": "iPhone SE (1st gen): 120pt below the fold — Below"})j"));
    EXPECT_EQ(sizes.last().toObject(),
              parse(R"j({"size": "iPhone 16 Pro Max", "fits": true, "overflow": 0, "content": 668,
                  "usable": 868, "belowTheFold": [], "tooWide": [], "line": "iPhone 16 Pro Max: everything fits"})j"));

    // A form as tall as the glass of the tallest phone, to a fraction of a point, fits there.
    auto exact = KScreen::make(u"ScreenExact"_qs, u"Exact"_qs);
    exact->showNavigationBar = false;
    auto spacer = std::make_shared<KSpacer>(u"Whole"_qs);
    // The 36 are the form's two margins of 18, so the whole form is 868.4 points high, which
    // rounds to the 868 of the tallest phone and counts as no overflow.
    spacer->height = 868 - 36 + 0.4;
    exact->scrollForm->append(spacer);
    f.store->project()->screens.append(exact);
    const QJsonArray exactSizes = f.send(R"j({"cmd": "sizes", "screen": "ScreenExact"})j")
                                      .value(u"result"_qs)
                                      .toObject()
                                      .value(u"sizes"_qs)
                                      .toArray();
    ASSERT_EQ(exactSizes.size(), 13);
    EXPECT_EQ(exactSizes.last().toObject(),
              parse(R"j({"size": "iPhone 16 Pro Max", "fits": true, "overflow": 0, "content": 868,
                  "usable": 868, "belowTheFold": [], "tooWide": [], "line": "iPhone 16 Pro Max: everything fits"})j"));

    // Without a screen name the current screen is checked.
    EXPECT_EQ(f.send(R"j({"cmd": "sizes", "screen": "Nowhere"})j")
                  .value(u"result"_qs)
                  .toObject()
                  .value(u"screen"_qs),
              u"ScreenDashboard"_qs);
    // A name no screen bears falls back to the current screen, as just seen; with the screens gone
    // there is nothing to fall back on and the command fails. This comes last because it empties
    // the fixture's project.
    f.store->project()->screens.clear();
    EXPECT_EQ(f.send(R"({"cmd": "sizes"})"), parse(R"({"ok": false, "error": "Unknown screen"})"));
}

TEST(RemoteListsTest, ModuleAreaAndVariableEntries)
{
    RemoteFixture f;
    ProjectStore& store = *f.store;
    // An input may be given as a bare name, which makes it a Text, or as an object with its kind.
    // The answer is not looked at here; the check on the lookup that follows stops the test if no
    // module was made.
    f.send(
        R"j({"cmd": "module", "name": "Tally", "summary": "Counts", "inputs": ["Amount", {"name": "Done", "kind": "boolean"}],
               "steps": [{"verb": "PlayHaptic"}]})j");
    const auto tally = store.project()->moduleNamed(u"Tally"_qs);
    ASSERT_TRUE(tally);
    // Makes a fresh step at each use, so no two flows share one; the module is referred to by its
    // id.
    const auto call = [&] {
        auto step = ActionRule::make(ActionVerb::callModule);
        step->moduleID = tally->id;
        return step;
    };
    // Called twice by one handler, once by another module, and only from inside a branch elsewhere:
    // every flow that calls it is a user, wherever in it the call stands, as the Modules window
    // counts them and a removal names them; the app's own handlers too.
    const auto save = remote::objectNamed(u"ButtonSaveContact"_qs, store);
    save->handler(ActionTrigger::tapped)->steps.append({call(), call()});
    store.project()->modules.first()->steps.append(call());
    auto branch = ActionRule::make(ActionVerb::branch);
    branch->thenSteps = {call()};
    remote::objectNamed(u"ButtonFromContacts"_qs, store)
        ->setHandler(EventHandler::make(ActionTrigger::tapped, {branch}));
    auto loop = ActionRule::make(ActionVerb::forEachRow);
    loop->thenSteps = {call()};
    store.project()->app->setHandler(EventHandler::make(ActionTrigger::cameBack, {loop}));

    // ButtonSaveContact_Tapped stands once although it calls twice. The module comes first, then
    // the object handlers, then the app, which is not the order in which the calls were added. A
    // handler is named by its object and trigger, joined by an underscore.
    EXPECT_EQ(remote::moduleEntry(*tally, store), parse(R"j({"name": "Tally", "summary": "Counts",
                  "inputs": [{"name": "Amount", "kind": "Text"}, {"name": "Done", "kind": "Boolean"}],
                  "steps": 1, "usedBy": ["OpenContact", "ButtonFromContacts_Tapped", "ButtonSaveContact_Tapped",
                                         "App_CameBack"],
                  "readout": ["Play a short haptic"]})j"));

    const auto gallery = remote::screenNamed(u"ScreenGallery"_qs, store);
    // Three kinds of tab: one whose screen exists, one whose id no screen has, and one without a
    // screen. The last two both answer with an empty screen name, and the tab itself stays in the
    // list.
    AreaTab shown{QUuid::createUuid(), u"Photos"_qs, u"photo"_qs, gallery->id};
    AreaTab gone{QUuid::createUuid(), u"Old"_qs, u"trash"_qs, QUuid::createUuid()};
    AreaTab none{QUuid::createUuid(), u"Tab"_qs, u"square"_qs, std::nullopt};
    const AppArea area(QUuid::createUuid(), u"Studio"_qs, u"Pictures"_qs, u"camera"_qs, u"3366FF"_qs,
                       {shown, gone, none}, QString());
    EXPECT_EQ(remote::areaEntry(area, store),
              parse(R"j({"name": "Studio", "subtitle": "Pictures", "symbol": "camera", "tint": "3366FF",
                  "badgeTable": "", "tabs": [{"caption": "Photos", "icon": "photo", "screen": "ScreenGallery"},
                  {"caption": "Old", "icon": "trash", "screen": ""}, {"caption": "Tab", "icon": "square", "screen": ""}]})j"));

    // Only a screen the project still has names a variable's scope.
    ProjectVariable variable;
    variable.name = u"Count"_qs;
    variable.type = ColumnType::integer;
    variable.scale = 0;
    // One variable is reused and only its scope changes. An id that no screen has reads as app,
    // and so does a module's scope, even though that module exists.
    for (const auto& [scope, named] :
         {std::pair{ProjectVariable::Scope::screen(gallery->id), u"ScreenGallery"_qs},
          std::pair{ProjectVariable::Scope::screen(QUuid::createUuid()), u"app"_qs},
          std::pair{ProjectVariable::Scope::module(tally->id), u"app"_qs}}) {
        variable.scope = scope;
        EXPECT_EQ(remote::variableEntry(variable, store), (QJsonObject{{u"name"_qs, u"Count"_qs},
                                                                       {u"type"_qs, u"integer"_qs},
                                                                       {u"scope"_qs, named},
                                                                       {u"starts"_qs, QString()},
                                                                       {u"places"_qs, 0},
                                                                       {u"remembered"_qs, false}}));
    }
}
