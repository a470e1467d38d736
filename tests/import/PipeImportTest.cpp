// A name that leads to a FIFO is refused at once: nothing waits for a writer that never comes.

#include "import/DelimitedRecords.h"
#include "import/ImportSupport.h"
#include "import/STLReader.h"
#include "import/TableImport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

using namespace kv;

namespace {

// Creates a FIFO and returns its path. A failed creation is recorded with EXPECT, since ASSERT
// cannot be used in a function that returns a value.
QString makePipe(const QString& name)
{
    const QString path = test::tempPath(name);
    // mkfifo fails when the name is taken, so a pipe left by an earlier run has to go first.
    QFile::remove(path);
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << name.toStdString();
    return path;
}

} // namespace

TEST(PipeImport, EveryKindOfTableRefusesAPipe)
{
    // The same sentence is expected for each ending and for no ending, so the refusal must not
    // depend on the kind of file the name suggests.
    for (const char* name : {"pipe.csv", "pipe.json", "pipe.sqlite", "pipe.xlsx", "pipe"}) {
        const auto reading = TableImport::read(makePipe(QString::fromUtf8(name)));
        ASSERT_FALSE(reading) << name;
        EXPECT_EQ(reading.error().sentence(), QString::fromUtf8(name) + u": it is not a regular file."_qs);
    }
    const auto counted = DelimitedRecords::count(makePipe(u"count.csv"_qs), u',');
    ASSERT_FALSE(counted);
    EXPECT_EQ(counted.error().sentence(), u"count.csv: it is not a regular file."_qs);
}

TEST(PipeImport, AModelRefusesAPipe)
{
    // Here the detail carries the reason without the file name.
    const auto mesh = STLReader::readFile(makePipe(u"part.stl"_qs), 1000);
    ASSERT_FALSE(mesh);
    EXPECT_EQ(mesh.error().reason, STLReader::Failure::Reason::unreadable);
    EXPECT_EQ(mesh.error().detail, u"it is not a regular file."_qs);
}
