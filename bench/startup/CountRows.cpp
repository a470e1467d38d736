// Counts the rows of a data file as a program of its own and prints the count and the file's name,
// as `wc -l` prints its lines: the big-table line count measured as a whole process, start-up
// included, side by side with the tool.

#include "storage/BulkRows.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: b_count_rows FILE\n", stderr);
        return 2;
    }
    const auto count = kv::BulkRows::countRows(QString::fromLocal8Bit(argv[1]), false);
    if (!count) {
        std::fprintf(stderr, "%s\n", count.error().description().toLocal8Bit().constData());
        return 1;
    }
    std::printf("%lld %s\n", static_cast<long long>(*count), argv[1]);
    return 0;
}
