# Registers a test program's tests with CTest in groups: one CTest test per test suite (a large
# suite in parts of at most KV_TEST_GROUP tests), each one process that runs its group's tests with
# --gtest_filter. A sanitized test program's start-up (the loader binding Qt, AddressSanitizer's
# shadow memory, the application object) cost more than most tests themselves when every test was
# a process of its own. Every test still runs, and one failing test fails its group and the run;
# the group's output names the test.
#
# The program is asked for its tests when CTest starts (as gtest_discover_tests' PRE_TEST mode
# does), so that building does not run the sanitized programs.
#
# kv_test_groups(TARGET t_store [FILTER gtest-filter] [SUFFIX text] [GROUP n] [COST n]
#                [PROPERTIES name value ...])
# GROUP overrides KV_TEST_GROUP (1 runs each test alone). A group's cost, which CTest starts the
# costliest first by until it has timings of its own, is its number of tests times COST (1).

set(KV_TEST_GROUP 25 CACHE STRING "Most tests of one suite that run in one process")
set(KV_TEST_GROUPS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestGroupsAdd.cmake)

function(kv_test_groups)
  cmake_parse_arguments(KV "" "TARGET;FILTER;SUFFIX;GROUP;COST" "PROPERTIES" ${ARGN})
  if(NOT KV_FILTER)
    set(KV_FILTER "*")
  endif()
  if(NOT KV_GROUP)
    set(KV_GROUP ${KV_TEST_GROUP})
  endif()
  if(NOT KV_COST)
    set(KV_COST 1)
  endif()
  get_property(counter TARGET ${KV_TARGET} PROPERTY KV_TEST_GROUP_COUNTER)
  if(NOT counter)
    set(counter 0)
  endif()
  math(EXPR counter "${counter} + 1")
  set_property(TARGET ${KV_TARGET} PROPERTY KV_TEST_GROUP_COUNTER ${counter})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${KV_TARGET}-groups-${counter}")
  set(tests_file "${base}_tests.cmake")
  string(CONCAT content
    "if(EXISTS \"$<TARGET_FILE:${KV_TARGET}>\")\n"
    "  if(NOT EXISTS \"${tests_file}\" OR\n"
    "     NOT \"${tests_file}\" IS_NEWER_THAN \"$<TARGET_FILE:${KV_TARGET}>\" OR\n"
    "     NOT \"${tests_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR\n"
    "     NOT \"${tests_file}\" IS_NEWER_THAN \"${KV_TEST_GROUPS_SCRIPT}\")\n"
    "    include(\"${KV_TEST_GROUPS_SCRIPT}\")\n"
    "    kv_add_test_groups(\n"
    "      EXECUTABLE [==[$<TARGET_FILE:${KV_TARGET}>]==]\n"
    "      FILTER [==[${KV_FILTER}]==]\n"
    "      SUFFIX [==[${KV_SUFFIX}]==]\n"
    "      GROUP [==[${KV_GROUP}]==]\n"
    "      COST [==[${KV_COST}]==]\n"
    "      CTEST_FILE [==[${tests_file}]==]\n"
    "      PROPERTIES [==[${KV_PROPERTIES}]==])\n"
    "  endif()\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${KV_TARGET}_NOT_BUILT ${KV_TARGET}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
