/*
 * Checks the settings by which a table sends changed rows back to where they came from. One test
 * puts settings into a table and asks for the sentence describing what is wrong, another turns the
 * status of an HTTP answer into a notice, and the last takes the settings to JSON and back. In the
 * first two, no value means there is nothing to report.
 */
#include "core/values/WriteBack.h"

#include "support/WriteBackTables.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

using test::ordersTable;
using test::writeBackTo;

using D = WriteBack::Destination;

} // namespace

TEST(WriteBack, Problems)
{
    struct Case
    {
        WriteBack writeBack;
        QString url;
        TableSource::Kind kind;
        std::optional<QString> problem;
    };
    // writeBackTo takes the destination, the key column, an address and the column watched for
    // changes. A web destination without an address of its own uses the table's, so either one is
    // enough and only the lack of both is a problem. With no destination, even a missing key
    // column passes.
    const Case cases[] = {
        {writeBackTo(D::none, {}), {}, TableSource::Kind::local, std::nullopt},
        {writeBackTo(D::web, {}), u"https://x.test"_qs, TableSource::Kind::web,
         u"Orders writes back but names no key column — nothing says which row the other side means."_qs},
        {writeBackTo(D::web, u"Code"_qs), u"https://x.test"_qs, TableSource::Kind::web,
         u"Orders writes back on the column Code, which the table does not have."_qs},
        {writeBackTo(D::web, u"id"_qs), u"https://x.test"_qs, TableSource::Kind::web, std::nullopt},
        {writeBackTo(D::web, u"id"_qs),
         {},
         TableSource::Kind::web,
         u"Orders writes back to the web with no address."_qs},
        {writeBackTo(D::web, u"id"_qs, u"https://y.test"_qs), {}, TableSource::Kind::web, std::nullopt},
        {writeBackTo(D::cloud, u"id"_qs), {}, TableSource::Kind::cloud, std::nullopt},
        {writeBackTo(D::cloud, u"id"_qs),
         {},
         TableSource::Kind::file,
         u"Orders writes back to iCloud but does not read from it — the rows would go up and never come down."_qs},
        {writeBackTo(D::calendar, u"id"_qs), {}, TableSource::Kind::local, std::nullopt},
        {writeBackTo(D::calendar, u"id"_qs, {}, u"stamp"_qs), {}, TableSource::Kind::local, std::nullopt},
        {writeBackTo(D::calendar, u"id"_qs, {}, u"Changed"_qs),
         {},
         TableSource::Kind::local,
         u"Orders watches the column Changed for changes, which the table does not have."_qs},
    };
    for (const Case& c : cases) {
        const DatabaseTable t = ordersTable(c.writeBack, c.url, c.kind);
        // The expected sentence labels a failure; the label is blank for cases that expect no
        // problem.
        EXPECT_EQ(t.writeBackProblem(), c.problem) << c.problem.value_or(QString()).toStdString();
    }
}

TEST(WriteBack, Answers)
{
    struct Case
    {
        int status;
        std::optional<QString> notice;
    };
    // 299 and 300 mark the upper edge of success. Statuses without a sentence of their own, 0
    // among them, fall to the general one, which carries the number.
    const Case cases[] = {
        {200, std::nullopt},
        {204, std::nullopt},
        {299, std::nullopt},
        {401, u"Orders would not take the change: not allowed. Check the credential."_qs},
        {403, u"Orders would not take the change: not allowed. Check the credential."_qs},
        {404, u"Orders has no such row on the server any more."_qs},
        {409, u"Somebody else changed that row in Orders first — nothing was sent."_qs},
        {412, u"Somebody else changed that row in Orders first — nothing was sent."_qs},
        {500, u"Orders would not take the change (500)."_qs},
        {0, u"Orders would not take the change (0)."_qs},
        {300, u"Orders would not take the change (300)."_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WriteBack::answer(c.status, u"Orders"_qs), c.notice) << c.status;
}

TEST(WriteBack, StoredForm)
{
    WriteBack w = writeBackTo(D::calendar, u"ID"_qs, u"https://a.test"_qs, u"Stamp"_qs);
    w.tokenName = u"orders-token"_qs;
    const QJsonObject json = w.encode();
    // The destination is stored as a word with a capital, and each other setting under its own
    // key.
    EXPECT_EQ(json, (QJsonObject{{u"to"_qs, u"Calendar"_qs},
                                 {u"keyColumn"_qs, u"ID"_qs},
                                 {u"address"_qs, u"https://a.test"_qs},
                                 {u"tokenName"_qs, u"orders-token"_qs},
                                 {u"changedColumn"_qs, u"Stamp"_qs}}));
    EXPECT_EQ(JsonReader::decode(json, WriteBack::decode), w);

    QJsonObject missing = json;
    // Reading fails when a key is absent, and the error's path names that key.
    missing.remove(u"tokenName"_qs);
    EXPECT_EQ(JsonReader::decode(missing, WriteBack::decode).error().path, u"tokenName"_qs);
    QJsonObject lower = json;
    // The stored word is matched by case, so "web" is refused and the error points at its key.
    lower[u"to"] = u"web"_qs;
    EXPECT_EQ(JsonReader::decode(lower, WriteBack::decode).error().path, u"to"_qs);

    WriteBack other = w;
    // Only the case of one letter changes, from Stamp to stamp. Equality and hash both have to
    // notice it, so the watched column must be part of each.
    other.changedColumn = u"stamp"_qs;
    EXPECT_NE(other, w);
    EXPECT_NE(qHash(other), qHash(w));
}
