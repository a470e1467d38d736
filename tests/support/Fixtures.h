#pragma once

#include <QString>
#include <QStringView>

namespace kv::test {

// The folder of the tests' fixture files (tests/fixtures of this checkout), with `below` appended:
// fixtures(u"/import/people.csv"). The folder is compiled into the test main alone, so that the
// test files themselves compile to the same objects in every checkout and share the compiler cache.
QString fixtures(QStringView below = {});

} // namespace kv::test
