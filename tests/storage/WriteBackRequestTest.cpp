/*
 * Checks how a changed row becomes an HTTP request, without sending one. The first test runs a
 * table of cases for the address alone, including those that must give no request. The second
 * takes one row through PUT, POST and DELETE and looks at headers, timeout and body; it edits the
 * table's headers on the way, so its blocks depend on their order.
 */
#include "storage/WriteBackRequest.h"

#include "support/WriteBackTables.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace kv;

namespace {

using test::ordersTable;
using test::writeBackTo;

QJsonObject bodyOf(const WriteBackRequest& request)
{
    // A request without a body reads as an empty object here, so a comparison fails instead of
    // dereferencing an empty optional.
    return QJsonDocument::fromJson(request.body.value_or(QByteArray())).object();
}

using D = WriteBack::Destination;

} // namespace

TEST(WriteBackRequest, Addresses)
{
    struct Case
    {
        WriteBack::Change change;
        WriteBack writeBack;
        QString url;
        QString key;
        std::optional<QString> address;
    };
    const auto C = WriteBack::Change::changed;
    // A changed row's key is appended percent-encoded with its slashes kept: ä?# becomes
    // %C3%A4%3F%23, 12/3 stays, and a base ending in a slash gets no second one. An added row goes
    // to the bare base, so its key may be empty; a delete without a key gives no request.
    const Case cases[] = {
        {C,
         writeBackTo(D::web, u"id"_qs, u"https://api.test/orders"_qs),
         {},
         u"A 7"_qs,
         u"https://api.test/orders/A%207"_qs},
        {C,
         writeBackTo(D::web, u"id"_qs, u"https://api.test/orders/"_qs),
         {},
         u"12/3"_qs,
         u"https://api.test/orders/12/3"_qs},
        {C, writeBackTo(D::web, u"id"_qs), u"https://src.test/rows"_qs, u"ä?#"_qs,
         u"https://src.test/rows/%C3%A4%3F%23"_qs},
        {WriteBack::Change::added, writeBackTo(D::web, u"id"_qs), u"https://src.test/rows"_qs, u"5"_qs,
         u"https://src.test/rows"_qs},
        {WriteBack::Change::added, writeBackTo(D::web, u"id"_qs), u"https://src.test/rows"_qs, QString(),
         u"https://src.test/rows"_qs},
        {WriteBack::Change::deleted, writeBackTo(D::web, u"id"_qs), u"https://src.test/rows"_qs, QString(),
         std::nullopt},
        {C, writeBackTo(D::web, u"id"_qs), {}, u"5"_qs, std::nullopt},
        {C, writeBackTo(D::cloud, u"id"_qs), u"https://src.test/rows"_qs, u"5"_qs, std::nullopt},
        {C, writeBackTo(D::web, u"id"_qs, u"http://bad host/x"_qs), {}, u"5"_qs, std::nullopt},
    };
    for (const Case& c : cases) {
        // The write-back names its key column id while the row spells it Id, so the lookup must
        // ignore case.
        const auto request = WriteBackRequest::make(c.change, {{u"Id"_qs, c.key}, {u"Name"_qs, u"Ann"_qs}},
                                                    ordersTable(c.writeBack, c.url), std::nullopt);
        ASSERT_EQ(request.has_value(), c.address.has_value()) << c.key.toStdString();
        if (request) {
            // QUrl's default text form would turn %20 back into a space and hide the escaping
            // under test.
            EXPECT_EQ(request->request.url().toString(QUrl::FullyEncoded), *c.address);
        }
    }
}

TEST(WriteBackRequest, MethodsHeadersAndBody)
{
    DatabaseTable t = ordersTable(writeBackTo(D::web, u"ID"_qs), u"https://api.test/orders"_qs);
    // Lower-case names on purpose: header names ignore case, so these two must not survive beside
    // the request's own.
    t.source.headers = {{u"X-Api"_qs, u"k1"_qs},
                        {u"authorization"_qs, u"Basic old"_qs},
                        {u"content-type"_qs, u"text/csv"_qs}};
    t.source.fieldMap = {{u"Name"_qs, u"fullName"_qs}};
    const QMap<QString, QString> row{{u"ID"_qs, u"7"_qs}, {u"Name"_qs, u"Ann"_qs}, {u"City"_qs, u"Graz"_qs}};

    const auto put = WriteBackRequest::make(WriteBack::Change::changed, row, t, u"tok"_qs);
    ASSERT_TRUE(put.has_value());
    EXPECT_EQ(put->method, QByteArray("PUT"));
    EXPECT_EQ(put->request.rawHeader("X-Api"), QByteArray("k1"));
    EXPECT_EQ(put->request.rawHeader("Authorization"), QByteArray("Bearer tok"));
    EXPECT_EQ(put->request.rawHeaderList().size(), 3); // the token and JSON replace the source's own
    EXPECT_EQ(put->request.rawHeader("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(put->request.transferTimeout(), 60000);
    EXPECT_EQ(bodyOf(*put),
              (QJsonObject{{u"ID"_qs, u"7"_qs}, {u"fullName"_qs, u"Ann"_qs}, {u"City"_qs, u"Graz"_qs}}));

    const auto post = WriteBackRequest::make(WriteBack::Change::added, row, t, QString());
    ASSERT_TRUE(post.has_value());
    EXPECT_EQ(post->method, QByteArray("POST"));
    EXPECT_EQ(post->request.rawHeader("Authorization"), QByteArray("Basic old"));

    // With neither a token nor a source header, Authorization must be absent, not an empty Bearer.
    t.source.headers.clear();
    const auto plain = WriteBackRequest::make(WriteBack::Change::added, row, t, QString());
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->request.hasRawHeader("Authorization"));

    // The source headers are still cleared, so a Content-Type here could only come from make
    // itself.
    const auto del = WriteBackRequest::make(WriteBack::Change::deleted, row, t, u"tok"_qs);
    ASSERT_TRUE(del.has_value());
    EXPECT_EQ(del->method, QByteArray("DELETE"));
    EXPECT_FALSE(del->request.hasRawHeader("Content-Type"));
    EXPECT_FALSE(del->body.has_value());
}
