// Feeds arbitrary bytes, in memory, to the database reader as a database file: listing tables and
// views with their counts, and reading the preview rows of each, all under a short budget.

#include "import/SqliteReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    auto db = SqliteReader::openBytes(input);
    if (!db) return 0;
    SqliteReader::Budget budget;
    budget.withoutRow = std::chrono::milliseconds(200);
    const auto tables = SqliteReader::tables(db->get(), budget);
    if (!tables) return 0;
    for (const auto& table : *tables)
        (void)SqliteReader::query(
            u"SELECT * FROM %1 LIMIT 300 OFFSET 0"_qs.arg(SqliteReader::quoted(table.name)), db->get(),
            budget, table.name);
    return 0;
}
