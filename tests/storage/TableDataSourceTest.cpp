#include "storage/TableDataSource.h"
#include "support/Eventually.h"
#include "support/ProjectFixtures.h"
#include "support/Rows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using namespace kv;
using kv::test::rows;

namespace {

DatabaseTable makeTable(QStringList columns, TableSource::Kind kind)
{
    return kv::test::table(u"Customers"_qs, columns, kind);
}

// Calls the loader and waits for its answer; also tells whether the answer came after the call
// had returned.
struct Loaded
{
    TableRowsAnswer answer = std::unexpected(DataSourceError::noSource());
    bool cameLater = false;
};

Loaded load(const DatabaseTable& table, const std::optional<QString>& folder, qint64 offset, qint64 limit,
            QNetworkAccessManager* network = nullptr)
{
    Loaded loaded;
    bool returned = false;
    bool done = false;
    loadTableRows(
        table, folder, offset, limit,
        [&](TableRowsAnswer answer) {
            loaded.answer = std::move(answer);
            loaded.cameLater = returned;
            done = true;
        },
        network);
    returned = true;
    EXPECT_TRUE(kv::test::eventually([&] { return done; }));
    return loaded;
}

class DataFolder
{
public:
    DataFolder() { QDir(m_dir.path()).mkpath(u"data"_qs); }
    QString folder() const { return m_dir.path(); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(QDir(m_dir.path()).filePath(u"data/"_qs + name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    QTemporaryDir m_dir;
};

DatabaseTable fileTable(const char* fileName, QStringList columns = {u"name"_qs, u"price"_qs})
{
    DatabaseTable table = makeTable(columns, TableSource::Kind::file);
    table.source.fileName = QString::fromUtf8(fileName);
    return table;
}

} // namespace

TEST(TableDataSource, SourcesWithoutFileOrWebAndMissingFiles)
{
    DataFolder data;
    struct Case
    {
        DatabaseTable table;
        std::optional<QString> folder;
        const char* sentence;
    };
    const Case cases[] = {
        {makeTable({}, TableSource::Kind::local), data.folder(), "This table has no source to load from."},
        {makeTable({}, TableSource::Kind::cloud), data.folder(), "This table has no source to load from."},
        {fileTable("customers.csv"), std::nullopt, "data/customers.csv is not in the project folder."},
        {fileTable("customers.csv"), data.folder(), "data/customers.csv is not in the project folder."},
        {fileTable("../../etc/passwd"), data.folder(), "data/../../etc/passwd is not in the project folder."},
        {fileTable("/etc/passwd"), data.folder(), "data//etc/passwd is not in the project folder."},
    };
    for (const auto& c : cases) {
        const Loaded loaded = load(c.table, c.folder, 0, 10);
        ASSERT_FALSE(loaded.answer.has_value()) << c.sentence;
        EXPECT_EQ(loaded.answer.error().description(), QString::fromUtf8(c.sentence));
        EXPECT_TRUE(loaded.cameLater);
    }
}

TEST(TableDataSource, SmallFiles)
{
    DataFolder data;
    QByteArray twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += "n" + QByteArray::number(i) + ",1\n";
    data.write(u"twelve.csv"_qs, twelve);
    data.write(u"header.csv"_qs, "Name;Price\nTea;2\n");
    data.write(u"extra.csv"_qs, "Name;Price;Extra\nTea;2;x\n");
    data.write(u"orders.csv"_qs, R"([{"name":"Tea","price":2.5},{"NAME":"Cake"}])");
    data.write(u"binary.csv"_qs, QByteArray("\xFF\xFE\x00\x01\xC0", 5));
    data.write(u"mixed.csv"_qs, "Tea,2\nCake,3\nPie;4\n");

    struct Case
    {
        const char* file;
        qint64 offset, limit;
        QList<QStringList> rows;
        qint64 total;
    };
    const Case cases[] = {
        {"twelve.csv", 5, 10,
         rows({{"n6", "1"}, {"n7", "1"}, {"n8", "1"}, {"n9", "1"}, {"n10", "1"}, {"n11", "1"}, {"n12", "1"}}),
         12},
        {"twelve.csv", 20, 10, {}, 12},
        {"twelve.csv", -3, 1, rows({{"n1", "1"}}), 12},
        {"header.csv", 0, 10, rows({{"Tea", "2"}}), 1},
        {"extra.csv", 0, 10, rows({{"Name", "Price"}, {"Tea", "2"}}), 2},
        {"orders.csv", 0, 10, rows({{"Tea", "2.5"}, {"Cake", ""}}), 2},
        // One delimiter for the whole file: the odd line stays one cell.
        {"mixed.csv", 0, 10, rows({{"Tea", "2"}, {"Cake", "3"}, {"Pie;4", ""}}), 3},
    };
    for (const auto& c : cases) {
        const Loaded loaded = load(fileTable(c.file), data.folder(), c.offset, c.limit);
        ASSERT_TRUE(loaded.answer.has_value()) << c.file;
        EXPECT_EQ(loaded.answer->rows, c.rows) << c.file << " " << c.offset;
        EXPECT_EQ(loaded.answer->total, c.total) << c.file;
        EXPECT_EQ(loaded.answer->offset, std::max<qint64>(c.offset, 0)) << c.file;
    }

    const Loaded binary = load(fileTable("binary.csv"), data.folder(), 0, 10);
    ASSERT_FALSE(binary.answer.has_value());
    EXPECT_EQ(binary.answer.error().description(), u"Could not read the data: not text, and not JSON"_qs);
}

// Whole files up to 512 KiB, paged ones beyond: a JSON text in a .csv file shows which way it went.
TEST(TableDataSource, ThresholdBetweenWholeAndPagedFiles)
{
    DataFolder data;
    const auto jsonOfSize = [](qsizetype size) {
        QByteArray bytes = R"([{"name":"Tea","price":1}])";
        return bytes + QByteArray(size - bytes.size(), ' ');
    };
    data.write(u"exact.csv"_qs, jsonOfSize(wholeFileLimit));
    data.write(u"over.csv"_qs, jsonOfSize(wholeFileLimit + 1));
    data.write(u"big.json"_qs, jsonOfSize(5 * 1024 * 1024));

    const Loaded exact = load(fileTable("exact.csv"), data.folder(), 0, 10);
    ASSERT_TRUE(exact.answer.has_value());
    EXPECT_EQ(exact.answer->rows, rows({{"Tea", "1"}}));
    const Loaded big = load(fileTable("big.json"), data.folder(), 0, 10);
    ASSERT_TRUE(big.answer.has_value());
    EXPECT_EQ(big.answer->rows, rows({{"Tea", "1"}}));
    const Loaded over = load(fileTable("over.csv"), data.folder(), 0, 10);
    ASSERT_TRUE(over.answer.has_value());
    ASSERT_EQ(over.answer->rows.size(), 1);
    EXPECT_EQ(over.answer->rows.first().first(), u"[{\"name\":\"Tea\""_qs);
}

// The same lines give the same rows whether the file is read whole or paged.
TEST(TableDataSource, SmallAndBigFilesFollowOneLineRule)
{
    DataFolder data;
    const QByteArray head = "name;price\rTea;1\r\xFF\xFE;2\r\"Cake\nwith cream\";3\rPie;4\r";
    QByteArray big = head;
    while (big.size() <= wholeFileLimit)
        big += "Filler;0\r";
    data.write(u"small.csv"_qs, head);
    data.write(u"big.csv"_qs, big);

    const Loaded small = load(fileTable("small.csv"), data.folder(), 0, 3);
    const Loaded paged = load(fileTable("big.csv"), data.folder(), 0, 3);
    ASSERT_TRUE(small.answer.has_value());
    ASSERT_TRUE(paged.answer.has_value());
    const auto expected = rows({{"Tea", "1"}, {"Cake\nwith cream", "3"}, {"Pie", "4"}});
    EXPECT_EQ(small.answer->rows, expected);
    EXPECT_EQ(paged.answer->rows, expected);
    EXPECT_EQ(small.answer->skippedLines, 1);
    EXPECT_EQ(paged.answer->skippedLines, 1);
}

TEST(TableDataSource, JsonRecords)
{
    DatabaseTable table = makeTable({u"name"_qs, u"city"_qs, u"tags"_qs, u"n"_qs}, TableSource::Kind::web);
    table.source.recordsPath = u" data.items "_qs;
    table.source.fieldMap = {{u"city"_qs, u"address.town"_qs}};
    const QByteArray json = R"({"data":{"items":[
        {"NAME":"Ann","address":{"town":"Köln"},"tags":["a","b"],"n":2.0},
        {"name":"Bob","n":2.5},
        {"name":true,"n":null},
        {"name":"Eve","n":-7},
        ["x","y"],
        42
    ]}})";
    const auto page = TableDataSource::pageFromPayload(json, table, 0, 10);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->rows, rows({{"Ann", "Köln", "[\"a\",\"b\"]", "2"},
                                {"Bob", "", "", "2.5"},
                                {"true", "", "", ""},
                                {"Eve", "", "", "-7"},
                                {"x", "y", "", ""},
                                {"42", "", "", ""}}));

    struct Failure
    {
        const char* path;
        QByteArray json;
        const char* sentence;
    };
    const Failure failures[] = {
        {"", R"({"rows":[]})", "Could not read the data: no array at 'the top level'"},
        {"rows", R"([{"a":1}])", "Could not read the data: no array at 'rows'"},
    };
    for (const auto& f : failures) {
        table.source.recordsPath = QString::fromUtf8(f.path);
        const auto failed = TableDataSource::pageFromPayload(f.json, table, 0, 10);
        ASSERT_FALSE(failed.has_value());
        EXPECT_EQ(failed.error().description(), QString::fromUtf8(f.sentence));
    }
    table.source.recordsPath.clear();
    EXPECT_EQ(TableDataSource::pageFromPayload("[]", table, 0, 10)->rows, QList<QStringList>());
}

TEST(TableDataSource, JsonNumbersAsCells)
{
    // A whole number the payload wrote is kept digit for digit, not through a double; a fraction
    // is written in plain digits down to 0.0001.
    const DatabaseTable table = makeTable({u"n"_qs}, TableSource::Kind::web);
    const QByteArray json = R"([{"n":12345678901234567},{"n":-9007199254740993},{"n":3.0},{"n":1e20},
        {"n":0.0001},{"n":0.0005},{"n":123.456},{"n":0.00001},{"n":-1.5e-7}])";
    const auto page = TableDataSource::pageFromPayload(json, table, 0, 20);
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->rows, rows({{"12345678901234567"}, {"-9007199254740993"}, {"3"}, {"100000000000000000000"},
                                {"0.0001"}, {"0.0005"}, {"123.456"}, {"1e-05"}, {"-1.5e-07"}}));
}

TEST(TableDataSource, PageNoticeAndHeaderLines)
{
    EXPECT_EQ(pageNotice(1000, 1000), QString());
    EXPECT_EQ(pageNotice(1000, 25000), u"Showing 1,000 of 25,000 — the rest stays on disk."_qs);
    EXPECT_EQ(headerLines({{u"Accept"_qs, u"text/csv"_qs}}), QStringList{u"Accept: text/csv"_qs});
}

namespace {

// A loopback HTTP server with one canned reply; it remembers the last request it read.
class CannedServer : public QObject
{
public:
    CannedServer(QByteArray status, QByteArray body) : m_status(std::move(status)), m_body(std::move(body))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            QTcpSocket* socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
                m_request += socket->readAll();
                if (!m_request.contains("\r\n\r\n")) return;
                socket->write("HTTP/1.1 " + m_status + "\r\nContent-Length: " +
                              QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }
    QString url(const char* path = "/rows") const
    {
        return u"http://127.0.0.1:%1%2"_qs.arg(m_server.serverPort()).arg(QString::fromUtf8(path));
    }
    const QByteArray& request() const { return m_request; }

private:
    QTcpServer m_server;
    QByteArray m_status;
    QByteArray m_body;
    QByteArray m_request;
};

DatabaseTable webTable(const QString& url, const char* method = "")
{
    DatabaseTable table = makeTable({u"name"_qs, u"price"_qs}, TableSource::Kind::web);
    table.source.url = url;
    table.source.method = QString::fromUtf8(method);
    return table;
}

} // namespace

TEST(TableDataSource, WebSources)
{
    QNetworkAccessManager network;
    struct Case
    {
        QByteArray status;
        QByteArray body;
        const char* method;
        std::optional<QList<QStringList>> rows;
        const char* sentence;
        const char* requestLine;
    };
    const Case cases[] = {
        {"200 OK", R"([{"name":"Tea","price":2}])", "", rows({{"Tea", "2"}}), "", "GET /rows HTTP/1.1"},
        {"200 OK", "name,price\nTea,2\n", "POST", rows({{"Tea", "2"}}), "", "POST /rows HTTP/1.1"},
        {"404 Not Found", "missing", "", std::nullopt, "The server answered with status 404.", "GET /rows"},
        {"200 OK", "", "", std::nullopt, "The response contained no rows.", "GET /rows"},
    };
    for (const auto& c : cases) {
        CannedServer server(c.status, c.body);
        DatabaseTable table = webTable(server.url(), c.method);
        table.source.headers = {{u"Authorization"_qs, u"Bearer s3cret"_qs}};
        const Loaded loaded = load(table, std::nullopt, 0, 10, &network);
        EXPECT_TRUE(loaded.cameLater);
        EXPECT_TRUE(server.request().startsWith(c.requestLine)) << server.request().toStdString();
        EXPECT_TRUE(server.request().contains("Authorization: Bearer s3cret\r\n"));
        if (c.rows) {
            ASSERT_TRUE(loaded.answer.has_value()) << c.status.toStdString();
            EXPECT_EQ(loaded.answer->rows, *c.rows);
        } else {
            ASSERT_FALSE(loaded.answer.has_value());
            EXPECT_EQ(loaded.answer.error().description(), QString::fromUtf8(c.sentence));
            EXPECT_FALSE(loaded.answer.error().description().contains(u"s3cret"));
        }
    }
}

// Only http and https: a URL must not reach local files or other services.
TEST(TableDataSource, WebUrlsThatAreRefused)
{
    QNetworkAccessManager network;
    for (const char* url : {"example", "", "file:///etc/passwd", "ftp://127.0.0.1/rows", "http://"}) {
        const Loaded loaded = load(webTable(QString::fromUtf8(url)), std::nullopt, 0, 10, &network);
        ASSERT_FALSE(loaded.answer.has_value()) << url;
        EXPECT_EQ(loaded.answer.error().description(), QString::fromUtf8(url) + u" is not a valid URL."_qs);
    }
    // Keys and passwords in a refused address are not repeated in the sentence.
    const std::pair<const char*, const char*> secrets[] = {
        {"htp://me:hunter2@example.com/rows?api_key=abc123&page=2",
         "htp://•••@example.com/rows?api_key=•••&page=••• is not a valid URL."},
        {"example?token=s3cr3t&", "example?token=•••& is not a valid URL."},
        {"ftp://127.0.0.1/rows?s3cr3t#access_token=xyz",
         "ftp://127.0.0.1/rows?•••#access_token=••• is not a valid URL."},
    };
    for (const auto& [url, sentence] : secrets) {
        const Loaded loaded = load(webTable(QString::fromUtf8(url)), std::nullopt, 0, 10, &network);
        ASSERT_FALSE(loaded.answer.has_value()) << url;
        EXPECT_EQ(loaded.answer.error().description(), QString::fromUtf8(sentence));
    }
    const Loaded smuggled =
        load(webTable(u"http://127.0.0.1:1/x"_qs, "GET /a HTTP/1.1\r\nX:"), std::nullopt, 0, 10, &network);
    ASSERT_FALSE(smuggled.answer.has_value());
    EXPECT_EQ(smuggled.answer.error().description(), u"“GET /a HTTP/1.1\r\nX:” is not a request method."_qs);
}

// A web source whose answer is far larger than any table is read from (40 MB of valid JSON, sent as
// the connection takes it): the request is stopped once the answer passes the bound, with the data
// readers' sentence, and the rest is never sent.
TEST(TableDataSource, AWebAnswerLargerThanTheBoundIsStopped)
{
    QNetworkAccessManager network;
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    // Far more than the bound: the kernel's socket buffers on this machine take several megabytes the
    // reader never asks for, so an answer only a little larger could be written out whole even when
    // the reader stopped at the bound.
    constexpr qint64 size = qint64(160) * 1024 * 1024;
    const QByteArray record = R"({"name":"Tea","price":2},)";
    const QByteArray block = record.repeated(4096);
    auto sent = std::make_shared<qint64>(0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, sent, block, size] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, sent, block, size] {
            if (*sent > 0 || !socket->readAll().contains("\r\n\r\n")) return;
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                QByteArray::number(size) + "\r\n\r\n[");
            *sent = 1;
            const auto more = [socket, sent, block, size] {
                while (socket->state() == QAbstractSocket::ConnectedState && *sent < size &&
                       socket->bytesToWrite() < 4 * block.size()) {
                    const QByteArray piece =
                        *sent + block.size() + 1 < size ? block : QByteArray(size - *sent - 2, ' ') + "{}]";
                    socket->write(piece);
                    *sent += piece.size();
                }
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
        });
    });
    const Loaded loaded = load(webTable(u"http://127.0.0.1:%1/rows"_qs.arg(server.serverPort())),
                               std::nullopt, 0, 10, &network);
    ASSERT_FALSE(loaded.answer.has_value());
    EXPECT_EQ(loaded.answer.error().description(), u"Could not read the data: the server sent more than 32 "
                                                   u"MB, far more than a table is read from, so the "
                                                   "request was stopped."_qs);
    EXPECT_LT(*sent, size);
}
