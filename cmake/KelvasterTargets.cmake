# One library per source folder; each links only to the folders beneath it.

include(${CMAKE_CURRENT_LIST_DIR}/TestGroups.cmake)

# Files of a library or a test folder are compiled in batches (unity builds): one compiler run
# reads the shared headers once for several files. KV_UNITY=OFF compiles file by file, which is the
# quick way to tell whether a file includes everything it uses itself.
option(KV_UNITY "Compile the files of a library in batches" ON)
set(KV_UNITY_BATCH 8 CACHE STRING "Files compiled together in one batch")
# A file-local helper must be named for its own file: files compiled in one batch share one scope,
# so two helpers of one name (or a `using namespace` at file scope) meet there.

set(KV_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# A coroutine frame whose locals are of a file-local type is such a "subobject" once several files
# are compiled as one; that is harmless here.
if(KV_UNITY)
  list(APPEND KV_WARNINGS -Wno-subobject-linkage)
endif()
if(KV_WERROR)
  list(APPEND KV_WARNINGS -Werror)
endif()
# Every target shares one precompiled header, so every target compiles with the same flags.
add_compile_options(${KV_WARNINGS})
# GCC collects its garbage from 4 MB of heap on, a unit of ours peaks near a gigabyte: collecting
# from 512 MB on, and seldom, saves a tenth of each unit's compile for a fifth more memory.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(--param=ggc-min-expand=400 --param=ggc-min-heapsize=524288)
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(KV_SANITIZE)
  # Overflows of globals are not checked (./test.sh turns their reports off, since registering every
  # global at start-up cost half of a test's start-up), so globals get no red zones either: padding
  # every string literal of every object made each test program more than twice its size, and a full
  # build with its benchmark programs outgrew the free disk of a build machine.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                      --param=asan-globals=0)
  add_link_options(-fsanitize=address,undefined)
endif()

# The code of test and benchmark programs (not the libraries they test) is compiled without
# optimisation and, in a sanitizer build, checked by AddressSanitizer alone: its long test bodies
# cost more to optimise and to instrument for undefined behaviour than everything they test.
set(KV_TEST_OPTIONS -O0)
if(KV_SANITIZE)
  list(APPEND KV_TEST_OPTIONS -fno-sanitize=undefined)
endif()

# A program names only the shared libraries it calls (a library linked for one folder's sake is not
# loaded by a program that uses nothing of it), and the loader's lookup tables are built for speed:
# every test is a process of its own, and before its first line the loader opens and binds each of them.
add_link_options(LINKER:--as-needed LINKER:-O1)
# LLVM's linker links a test program in a fifth of the CPU time of the GNU linker (ld.lld from
# Debian's lld package, which scripts/install-deps.sh installs); without it the default linker serves.
find_program(KV_LLD ld.lld)
if(KV_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(-fuse-ld=lld)
endif()

# Paths in objects are relative to the checkout so that a clone in another folder reuses the cache.
add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)

# Moc runs for a test or benchmark program only when one of its files declares a QObject: running it
# for every program costs a moc pass and one more compiled file each. (Libraries always run it, so a
# QObject added to one later needs no new configure run.)
function(kv_moc_only_when_needed target)
  set(needed OFF)
  foreach(file ${ARGN})
    file(STRINGS ${file} declarations REGEX "Q_OBJECT|Q_GADGET")
    if(declarations)
      set(needed ON)
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC ${needed})
endfunction()


function(kv_unity target batch)
  if(KV_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch}
                                               UNITY_BUILD_MODE BATCH)
  endif()
endfunction()

# The Qt and standard headers that nearly every file includes, precompiled once for the libraries
# (kv_pch) and once for the tests (kv_test_pch, made with the tests' options).
set(KV_PCH_HEADERS
  <QString> <QStringList> <QList> <QHash> <QMap> <QUuid> <QDateTime> <QJsonObject> <QJsonArray>
  <QJsonValue> <QJsonDocument> <QRegularExpression> <QLocale>
  <memory> <optional> <expected> <vector> <functional> <algorithm> <span> <array> <string_view>)

# A test or benchmark program starts for every single test: linked at a fixed address, it has no
# millions of relocations for the loader to apply first (half of a test's start-up otherwise).
# The shipped program keeps its randomised address.
function(kv_fixed_address target)
  target_link_options(${target} PRIVATE -no-pie)
endfunction()

# kv_library(NAME kv_models FOLDER core/models LINKS Qt6::Core kv_values [BATCH 12])
# A folder without sources yet gives an interface library, so later folders can already name it.
function(kv_library)
  cmake_parse_arguments(KV "" "NAME;FOLDER;BATCH" "LINKS;RESOURCES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${KV_FOLDER}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${KV_FOLDER}/*.h)
  if(NOT sources)
    add_library(${KV_NAME} INTERFACE)
    target_include_directories(${KV_NAME} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${KV_NAME} INTERFACE ${KV_LINKS})
    return()
  endif()
  add_library(${KV_NAME} STATIC ${sources} ${headers} ${KV_RESOURCES})
  target_include_directories(${KV_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${KV_NAME} PUBLIC ${KV_LINKS})
  target_precompile_headers(${KV_NAME} REUSE_FROM kv_pch)
  if(NOT KV_BATCH)
    set(KV_BATCH ${KV_UNITY_BATCH})
  endif()
  kv_unity(${KV_NAME} ${KV_BATCH})
endfunction()

# kv_tests(FOLDER core/models LINKS kv_models [GUI] [ALSO sub ...] [ENVIRONMENT NAME=value ...]
#          [FILTER gtest-filter] [GROUP n] [COST n])
# A folder's tests are one program (t_core_models), compiled in batches like the libraries; CTest
# runs them a suite at a time (see TestGroups.cmake). ALSO names subfolders whose tests join the folder's program
# (small folders, whose own programs would cost more to link than their tests take to run).
function(kv_tests)
  cmake_parse_arguments(KV "GUI" "FOLDER;FILTER;GROUP;COST" "LINKS;ENVIRONMENT;ALSO" ${ARGN})
  set(globs ${CMAKE_SOURCE_DIR}/tests/${KV_FOLDER}/*Test.cpp ${CMAKE_SOURCE_DIR}/tests/${KV_FOLDER}/*Support.cpp)
  foreach(sub ${KV_ALSO})
    list(APPEND globs ${CMAKE_SOURCE_DIR}/tests/${KV_FOLDER}/${sub}/*Test.cpp
         ${CMAKE_SOURCE_DIR}/tests/${KV_FOLDER}/${sub}/*Support.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" prefix "${KV_FOLDER}")
  set(name "t_${prefix}")
  set(environment "QT_QPA_PLATFORM=offscreen" ${KV_ENVIRONMENT})
  add_executable(${name} ${sources})
  kv_moc_only_when_needed(${name} ${sources})
  if(KV_GUI)
    target_link_libraries(${name} PRIVATE kv_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE kv_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${KV_LINKS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${KV_TEST_OPTIONS})
  kv_fixed_address(${name})
  target_precompile_headers(${name} REUSE_FROM kv_test_pch)
  kv_unity(${name} ${KV_UNITY_BATCH})
  # Labelled by folder: `ctest -L core_models` runs one folder's tests.
  if(NOT KV_FILTER)
    set(KV_FILTER "*")
  endif()
  kv_test_groups(TARGET ${name} FILTER "${KV_FILTER}" GROUP "${KV_GROUP}" COST "${KV_COST}"
                 PROPERTIES ENVIRONMENT "${environment}" LABELS "${prefix}")
endfunction()
