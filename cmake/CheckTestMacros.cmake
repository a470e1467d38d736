# Checks that no test, benchmark or fuzz program uses QTest's own checks (its VERIFY and COMPARE
# families, its TRY_ waits, its FAIL, SKIP and EXPECT_FAIL). They report to QTest's logger, which a
# GoogleTest program never reads, and on failure they return from the test body: the test passes
# whatever happened. QTest's events (mouseClick, keyClicks, ...) and its other helpers are fine.
#
#   cmake -DROOT=<checkout> -P cmake/CheckTestMacros.cmake
#   cmake -DFIXTURE=<folder> -P cmake/CheckTestMacros.cmake
#
# Prints "<file>:<line>: <the line>" for each use under tests/, bench/ and fuzz/, and fails when
# there is any. With FIXTURE it first writes a small checkout into that folder, with one use of
# each check and a few of QTest's allowed helpers, and checks that instead (the check's own test).
cmake_minimum_required(VERSION 3.25)

# The names are put together from pieces, so that a plain search for them finds real uses only.
set(q "Q")
set(checks "${q}VERIFY[A-Z0-9_]*" "${q}COMPARE[A-Z0-9_]*" "${q}TRY_[A-Z0-9_]+" "${q}FAIL" "${q}SKIP"
           "${q}EXPECT_FAIL")
list(JOIN checks "|" alternatives)
# A use is one of the names as a whole word: QTest::qWaitForWindowExposed or a name that merely
# begins like one (QSKIPPED) is not.
set(use "(^|[^A-Za-z0-9_])(${alternatives})([^A-Za-z0-9_]|$)")

if(FIXTURE)
  set(ROOT "${FIXTURE}")
  file(REMOVE_RECURSE "${ROOT}")
  file(WRITE "${ROOT}/tests/boards/FixtureTest.cpp"
       "#include <QTest>\n"
       "TEST(Fixture, UsesQTestChecks)\n"
       "{\n"
       "    ${q}VERIFY(ready);\n"
       "    ${q}COMPARE(a, b);\n"
       "    ${q}TRY_VERIFY_WITH_TIMEOUT(done, 5000);\n"
       "    QTest::mouseClick(&w, Qt::LeftButton);\n"
       "    QTest::keyClicks(&w, \"text\");\n"
       "    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));\n"
       "    const int ${q}SKIPPED = 0;\n"
       "}\n")
  file(WRITE "${ROOT}/bench/FixtureBench.cpp"
       "static void bm(benchmark::State& s)\n"
       "{\n"
       "    if (s.range(0) < 0) ${q}FAIL(\"negative\");\n"
       "    if (s.range(0) == 0) ${q}SKIP(\"empty\");\n"
       "}\n")
  file(WRITE "${ROOT}/fuzz/FixtureFuzz.h" "#define EXPECTED_FAILURE() ${q}EXPECT_FAIL(\"\", \"\", Continue)\n")
elseif(NOT ROOT)
  message(FATAL_ERROR "Say which checkout to check: -DROOT=<folder>")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/ReportUses.cmake")
set(found 0)
foreach(top bench fuzz tests)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.hpp" "${ROOT}/${top}/*.cpp"
       "${ROOT}/${top}/*.cc" "${ROOT}/${top}/*.cxx" "${ROOT}/${top}/*.inl")
  kv_report_uses("${ROOT}" "${use}" found ${files})
endforeach()

if(found GREATER 0)
  message(FATAL_ERROR "QTest's checks report nowhere inside GoogleTest, so a test that uses them passes "
                      "whatever happens: use EXPECT_/ASSERT_ and, for something that comes later, "
                      "tests/support/Eventually.h.")
endif()
