/*
 * Checks how a change to a row is carried back to the source of its table, and what happens to the
 * local rows when that fails. Shop sets up a web table against a loopback server, which records
 * the requests and gives prepared answers. Changes enter either through a save step or by calling
 * writeBack directly. The local database changes first and the answer comes later, so the tests
 * wait for rows, requests or notices before they compare. Calendar and cloud destinations are only
 * staged and are checked by their notices.
 */
#include "PerformerSupport.h"

#include "storage/CredentialStore.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace kv;
using namespace kv::test;

namespace {

struct Shop : Performing
{
    std::shared_ptr<MemoryCredentialStore> keychain;
    Loopback server;
    std::shared_ptr<KTextField> name;

    // The base is built before the members, so the performer is given the store parameter and not
    // keychain, which is not set yet at that point.
    explicit Shop(QList<Loopback::Answer> answers,
                  std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>())
        : Performing(PreviewStepPerformer::make(PreviewStepPerformer::Services{store, nullptr, {}, {}, {}})),
          keychain(store), server(std::move(answers))
    {
        auto orders = table(u"Orders"_qs, {column(u"ID"_qs), column(u"Name"_qs)}, {{u"7"_qs, u"Ann"_qs}});
        orders.source.url = server.url(u"/orders"_qs);
        orders.source.headers.insert(u"X-Shop"_qs, u"north"_qs);
        // The column Name travels as customer, so a request body must use that key and not the
        // column's name.
        orders.source.fieldMap.insert(u"Name"_qs, u"customer"_qs);
        orders.source.writeBack.to = WriteBack::Destination::web;
        orders.source.writeBack.keyColumn = u"ID"_qs;
        orders.source.writeBack.tokenName = u"shop"_qs;
        project->schema.tables.append(orders);
        name = addField(u"entryName"_qs, u"Name"_qs);
        // The play starts last, so that it begins with the table and the field already in the
        // project.
        start(screen);
    }
    const DatabaseTable& orders() const { return project->schema.tables.first(); }
    // Gives each row as key/name in database order, for example 7/Ann; a row without a key begins
    // with the slash.
    QStringList rows() const
    {
        QStringList out;
        for (const Record& row : runtime->database().value(u"Orders"_qs))
            out.append(row.value(u"ID"_qs) + u"/"_qs + row.value(u"Name"_qs));
        return out;
    }
    void save(const QString& typed)
    {
        runtime->setTextValue(typed, *name);
        auto save = ActionRule::make(ActionVerb::saveRecord);
        save->targetTable = u"Orders"_qs;
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on after it.
        ASSERT_TRUE(perform(save));
    }
};

} // namespace

TEST(WriteBack, AnInsertIsPostedWithItsHeadersAndTheReturnedKeyStored)
{
    auto keychain = std::make_shared<MemoryCredentialStore>();
    // The token is looked up under an account name derived from the table's tokenName, not under
    // shop itself.
    ASSERT_TRUE(
        keychain->write(PreviewStepPerformer::writeBackTokenAccount(u"shop"_qs), u"s3cret"_qs).has_value());
    // A secret of the designer under the bare name is never sent.
    ASSERT_TRUE(keychain->write(u"shop"_qs, u"wrong"_qs).has_value());
    Shop s({{201, R"({"ID": 42})"}}, keychain);
    s.save(u"Cy"_qs);
    // The typed row has no key of its own. The server's answer supplies it, and the JSON number 42
    // is stored as the text 42.
    ASSERT_TRUE(waitUntil([&] { return s.rows().last() == u"42/Cy"; }));
    ASSERT_EQ(s.server.requests.size(), 1);
    const auto& sent = s.server.requests.first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/orders");
    EXPECT_EQ(sent.headers.value("authorization"), "Bearer s3cret");
    EXPECT_EQ(sent.headers.value("x-shop"), "north");
    EXPECT_EQ(sent.headers.value("content-type"), "application/json");
    // Only the mapped name is sent; the ID is left out because the server is the one to give it.
    EXPECT_EQ(QJsonDocument::fromJson(sent.body).object(), (QJsonObject{{u"customer"_qs, u"Cy"_qs}}));
    // The key goes into the row that was saved: no second copy of it appears, and Ann's row is
    // untouched.
    EXPECT_EQ(s.rows(), (QStringList{u"7/Ann"_qs, u"42/Cy"_qs}));
}

TEST(WriteBack, UpdatesAndDeletesGoToTheRowsKeyAsOnePathSegment)
{
    Shop s(QList<Loopback::Answer>{{200, {}}});
    // The slash and the space would change the path if sent as they are. Encoded as %2F and %20
    // they stay within one segment after /orders.
    const Record row{{u"ID"_qs, u"a/b c"_qs}, {u"Name"_qs, u"Ann"_qs}};
    s.steps->writeBack(s.runtime, RowChange::update, row, s.orders(), {});
    s.steps->writeBack(s.runtime, RowChange::remove, row, s.orders(), {});
    ASSERT_TRUE(waitUntil([&] { return s.server.requests.size() == 2; }));
    // The two requests travel side by side and may arrive in either order.
    const bool putFirst = s.server.requests.at(0).method == "PUT";
    const auto& put = s.server.requests.at(putFirst ? 0 : 1);
    const auto& remove = s.server.requests.at(putFirst ? 1 : 0);
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.path, "/orders/a%2Fb%20c");
    EXPECT_EQ(remove.method, "DELETE");
    EXPECT_EQ(remove.path, "/orders/a%2Fb%20c");
    // The key in the path is all a delete needs, so it has neither a body nor a content type.
    EXPECT_TRUE(remove.body.isEmpty());
    EXPECT_FALSE(remove.headers.contains("content-type"));
    // The table names a token, but this shop's store is empty, so the request goes out without the
    // header.
    EXPECT_FALSE(put.headers.contains("authorization"));
}

TEST(WriteBack, AFailedChangeIsTakenBackAloneWithItsSentence)
{
    struct Case
    {
        int status;
        QString notice;
    };
    // Three statuses have a sentence of their own; 500 shows the general one, which carries the
    // number.
    const Case cases[] = {
        {401, u"Orders would not take the change: not allowed. Check the credential."_qs},
        {404, u"Orders has no such row on the server any more."_qs},
        {409, u"Somebody else changed that row in Orders first \u2014 nothing was sent."_qs},
        {500, u"Orders would not take the change (500)."_qs},
    };
    for (const Case& c : cases) {
        Shop s(QList<Loopback::Answer>{{c.status, {}}});
        s.save(u"Cy"_qs);
        // A row saved after the failing one, before its answer came, stays.
        auto later = s.runtime->database();
        later[u"Orders"_qs].append(Record{{u"ID"_qs, u"9"_qs}, {u"Name"_qs, u"Dan"_qs}});
        s.runtime->setDatabase(later);
        ASSERT_TRUE(waitUntil([&] { return s.runtime->notice() == c.notice; })) << c.status;
        // Only Cy's row is taken out. Putting back the whole list from before the save would have
        // lost Dan's row as well.
        EXPECT_EQ(s.rows(), (QStringList{u"7/Ann"_qs, u"9/Dan"_qs}));
    }
}

TEST(WriteBack, ChangesThatCannotBeSent)
{
    struct Case
    {
        QString address;
        DataSituation situation;
        RowChange change;
        QString key;
        QString notice;
    };
    // One sentence covers both reasons, so the cases for a missing key and for an unusable address
    // expect the same text.
    const QString noKey =
        u"Orders could not be written back \u2014 no address, or the row has no key yet."_qs;
    // The first case has no key, the second an address that is not a web address, and the third
    // fails only because of the staged network.
    const Case cases[] = {
        {QString(), DataSituation::designed, RowChange::update, QString(), noKey},
        {u"ftp://127.0.0.1/orders"_qs, DataSituation::designed, RowChange::insert, u"1"_qs, noKey},
        {QString(), DataSituation::failingNetwork, RowChange::insert, u"1"_qs,
         u"No network \u2014 the change to Orders was not sent."_qs},
    };
    for (const Case& c : cases) {
        Shop s(QList<Loopback::Answer>{{200, {}}});
        // A copy, so the changed address reaches writeBack through its argument while the
        // project's own table stays as it was.
        DatabaseTable orders = s.orders();
        if (!c.address.isEmpty()) orders.source.writeBack.address = c.address;
        s.runtime->setSituation(c.situation);
        const Record changed{{u"ID"_qs, c.key}, {u"Name"_qs, u"Bea"_qs}};
        // Taken before the change is put in, because writeBack needs the earlier rows to restore
        // them.
        const QList<Record> before = s.runtime->database().value(u"Orders"_qs);
        auto now = s.runtime->database();
        // The change is applied locally first, as writeBack expects. The update turns 7/Ann into
        // /Bea, and only the earlier rows can bring the key 7 back.
        if (c.change == RowChange::insert)
            now[u"Orders"_qs].append(changed);
        else
            now[u"Orders"_qs][0] = changed;
        s.runtime->setDatabase(now);
        s.steps->writeBack(s.runtime, c.change, changed, orders, before);
        // Checked without waiting: a change that cannot be sent is refused and undone before
        // writeBack returns.
        EXPECT_EQ(s.runtime->notice(), c.notice);
        EXPECT_EQ(s.rows(), QStringList{u"7/Ann"_qs});
        // Gives a request sent by mistake time to arrive, since an empty list right after the call
        // would prove little.
        settle();
        EXPECT_TRUE(s.server.requests.isEmpty());
    }
}

TEST(WriteBack, StagedCalendarAndCloud)
{
    Performing p;
    auto visits = table(u"Visits"_qs, {column(u"Key"_qs), column(u"Day"_qs)});
    visits.source.writeBack.to = WriteBack::Destination::calendar;
    p.project->schema.tables.append(visits);
    p.start(p.screen);
    const Record row{{u"Key"_qs, u"1"_qs}, {u"Day"_qs, u"2025-03-03"_qs}};
    p.steps->writeBack(p.runtime, RowChange::remove, row, visits, {});
    EXPECT_EQ(p.runtime->notice(), u"Would remove that appointment in the phone's calendar."_qs);

    // This changes the local copy only; writeBack goes by the table it is handed, not by the one
    // in the project.
    visits.source.kind = TableSource::Kind::cloud;
    visits.source.keyColumn = u"Key"_qs;
    visits.source.writeBack.to = WriteBack::Destination::cloud;
    visits.source.writeBack.keyColumn = u"Key"_qs;
    p.steps->writeBack(p.runtime, RowChange::insert, row, visits, {});
    // The calendar notice was there at once, but the cloud one comes later and has to be waited
    // for.
    EXPECT_TRUE(waitUntil([&] {
        return p.runtime->notice() == u"Staged iCloud \u2014 the change to Visits went nowhere real.";
    }));
}

TEST(WriteBack, AStagedCloudDeleteOfARowWithoutAKeyRemovesIt)
{
    Performing p;
    auto visits = table(u"Visits"_qs, {column(u"Key"_qs), column(u"Day"_qs)});
    visits.source.kind = TableSource::Kind::cloud;
    visits.source.keyColumn = u"Key"_qs;
    visits.source.writeBack.to = WriteBack::Destination::cloud;
    visits.source.writeBack.keyColumn = u"Key"_qs;
    p.project->schema.tables.append(visits);
    p.start(p.screen);
    const Record keyless{{u"Key"_qs, QString()}, {u"Day"_qs, u"2025-03-03"_qs}};
    const Record keyed{{u"Key"_qs, u"1"_qs}, {u"Day"_qs, u"2025-03-04"_qs}};
    auto database = p.runtime->database();
    // The database already lacks the keyless row, as after a local delete, while the earlier rows
    // passed below still hold both.
    database.insert(u"Visits"_qs, {keyed});
    p.runtime->setDatabase(database);
    p.steps->writeBack(p.runtime, RowChange::remove, keyless, visits, {keyless, keyed});
    EXPECT_TRUE(waitUntil([&] {
        return p.runtime->notice() == u"Staged iCloud \u2014 the change to Visits went nowhere real.";
    })) << qPrintable(p.runtime->notice().value_or(QString()));
    // The staged delete counts as done even without a key, so the keyless row must not come back
    // and the keyed one must stay.
    EXPECT_EQ(p.runtime->database().value(u"Visits"_qs), QList<Record>{keyed});
}
