#include "remote/RemoteSupport.h"

#include "core/models/objects/KListBox.h"
#include "core/models/papers/PaperBlock.h"
#include "core/preview/PreviewRuntime.h"
#include "store/RuntimePreview.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

TEST(RemoteListsTest, ListsAndLookupsOfNames)
{
    DatabaseTable bare;
    bare.name = u"Bare"_qs;
    bare.sampleRows = {{u"x"_qs}, {u"y"_qs}};
    DatabaseTable contacts;
    contacts.name = u"Contacts"_qs;
    contacts.columns = {DatabaseColumn{.name = u"Name"_qs}, DatabaseColumn{.name = u"Phone"_qs}};
    contacts.sampleRows = QList<QStringList>(12, QStringList{u"a"_qs, u"b"_qs});
    EXPECT_EQ(RemoteControl::tableSummaries({contacts, bare}),
              (QStringList{u"Contacts (Name, Phone) · 12 rows"_qs, u"Bare () · 2 rows"_qs}));
    EXPECT_EQ(RemoteControl::problemLines({ExportProblem::make(u"ScreenA"_qs, u"has no title"_qs)}),
              QStringList{u"ScreenA: has no title"_qs});
    EXPECT_EQ(RemoteControl::situationNames(),
              (QStringList{u"As Designed"_qs, u"Empty"_qs, u"One Row"_qs, u"500 Rows"_qs, u"Slow Network"_qs,
                           u"No Network"_qs}));
    EXPECT_EQ(RemoteControl::triggerNames({ActionTrigger::appears, ActionTrigger::tabSelected}),
              (QStringList{u"Shown"_qs, u"Selected"_qs}));

    EXPECT_EQ(RemoteControl::splitSize(u"402x874"_qs), (QStringList{u"402"_qs, u"874"_qs}));
    EXPECT_EQ(RemoteControl::splitSize(u"402 × 874"_qs), (QStringList{u"402 "_qs, u" 874"_qs}));
    EXPECT_EQ(RemoteControl::splitSize(u"x×x"_qs), QStringList{});

    EXPECT_EQ(RemoteControl::appEventNamed(u"put away"_qs), ActionTrigger::putAway);
    EXPECT_EQ(RemoteControl::appEventNamed(u"PUTAWAY"_qs), ActionTrigger::putAway);
    EXPECT_EQ(RemoteControl::appEventNamed(u"Tapped"_qs), std::nullopt);
    EXPECT_EQ(RemoteControl::appEvents().size(), 9);

    EXPECT_EQ(RemoteControl::sidebarTabNamed(u"palette"_qs), ProjectStore::SidebarTab::palette);
    EXPECT_EQ(RemoteControl::sidebarTabNamed(u"palettes"_qs), std::nullopt);
    EXPECT_EQ(RemoteControl::situationNamed(u"no network"_qs), DataSituation::failingNetwork);
    EXPECT_EQ(RemoteControl::candidatesNamed({u"Sheet1"_qs, u"Orders"_qs, u"Items"_qs},
                                             {u"items"_qs, u"sheet1"_qs}),
              (QStringList{u"Sheet1"_qs, u"Items"_qs}));
    EXPECT_EQ(RemoteControl::errorLines({u"a.swift:3:4: error: no such thing"_qs,
                                         u"a.swift:5:1: warning: unused"_qs, u"ERROR: loud"_qs}),
              QStringList{u"a.swift:3:4: error: no such thing"_qs});

    const auto first = std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Orders"_qs, PaperLook::ledger);
    const auto second = std::make_shared<KelvasterPaper>(u"Letter"_qs, u"Contacts"_qs, PaperLook::classic);
    EXPECT_EQ(RemoteControl::paperNamed({first, second}, u"letter"_qs), second);
    EXPECT_EQ(RemoteControl::paperNamed({first, second}, QString()), first);
    EXPECT_EQ(RemoteControl::paperNamed({}, QString()), nullptr);
}

TEST(RemoteListsTest, PreviewViewReadsThePlayAndItsLists)
{
    auto runtime = PreviewRuntime::make();
    ProjectStore::Services services;
    services.preview = std::make_shared<RuntimePreview>(runtime);
    services.clock =
        std::make_shared<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(9, 0), QTimeZone::utc()));
    RemoteFixture f;
    ProjectStore store(f.store->project(), std::nullopt, services);
    const auto contacts = RemoteControl::screenNamed(u"ScreenContacts"_qs, store);
    const auto detail = RemoteControl::screenNamed(u"ScreenContactDetail"_qs, store);
    const auto newContact = RemoteControl::screenNamed(u"ScreenNewContact"_qs, store);

    QJsonObject view = RemoteControl::previewView(store);
    EXPECT_EQ(view.value(u"screen"_qs), QString());
    EXPECT_EQ(view.value(u"modal"_qs), QString());
    EXPECT_EQ(view.value(u"canGoBack"_qs), false);

    runtime->setNavigationStack({contacts->id, detail->id});
    runtime->setModalScreenID(newContact->id);
    runtime->setAlertMessage(u"Saved"_qs);
    const auto list = RemoteControl::objectNamed(u"ListBoxContacts"_qs, store);
    runtime->setListRows({{list->id, {{u"Only"_qs, u"Row"_qs}}}});
    // A list box of the same name on a later screen stands for both.
    const auto later =
        std::static_pointer_cast<KListBox>(RemoteControl::objectNamed(u"ListBoxTasks"_qs, store));
    later->name = u"ListBoxNotes"_qs;
    later->rows = {{u"Later"_qs}};

    view = RemoteControl::previewView(store);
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
    auto outer = std::make_shared<PaperBlock>(PaperBlockKind::repeatRows);
    outer->children = {std::make_shared<PaperBlock>(PaperBlockKind::tableRow),
                       std::make_shared<PaperBlock>(PaperBlockKind::sum)};
    const auto invoice = std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Contacts"_qs, PaperLook::ledger,
                                                          QList<PaperBlockPtr>{outer});
    const auto letter = std::make_shared<KelvasterPaper>(u"Letter"_qs, u"Contacts"_qs, PaperLook::classic);
    store.project()->papers = {invoice, letter};
    // One step prints the invoice from inside a branch of a module.
    auto branch = ActionRule::make(ActionVerb::branch);
    auto print = ActionRule::make(ActionVerb::printDocument);
    print->paperName = u"Invoice"_qs;
    branch->elseSteps = {print};
    store.project()->modules.first()->steps.append(branch);

    EXPECT_EQ(
        RemoteControl::paperEntry(*invoice, store),
        parse(R"({"name": "Invoice", "table": "Contacts", "look": "ledger", "blocks": 3, "printedBy": 1})"));
    EXPECT_EQ(
        RemoteControl::paperEntry(*letter, store),
        parse(R"({"name": "Letter", "table": "Contacts", "look": "classic", "blocks": 0, "printedBy": 0})"));
    EXPECT_EQ(f.send(R"({"cmd": "sheets"})").value(u"result"_qs).toArray().size(), 2);
}
