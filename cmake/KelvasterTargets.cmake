# One library per source folder; each links only to the folders beneath it.

set(KV_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(KV_WERROR)
  list(APPEND KV_WARNINGS -Werror)
endif()
# Every target shares one precompiled header, so every target compiles with the same flags.
add_compile_options(${KV_WARNINGS})
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(KV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Paths in objects are relative to the checkout so that a clone in another folder reuses the cache.
add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)

# kv_library(NAME kv_models FOLDER core/models LINKS Qt6::Core kv_platform)
function(kv_library)
  cmake_parse_arguments(KV "" "NAME;FOLDER" "LINKS;RESOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/src/${KV_FOLDER}/*.cpp
       ${CMAKE_SOURCE_DIR}/src/${KV_FOLDER}/*.h)
  add_library(${KV_NAME} STATIC ${sources} ${KV_RESOURCES})
  target_include_directories(${KV_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${KV_NAME} PUBLIC ${KV_LINKS})
  target_precompile_headers(${KV_NAME} REUSE_FROM kv_pch)
endfunction()

# kv_test(NAME kv_models_tests FOLDER core/models LINKS kv_models [GUI])
function(kv_test)
  cmake_parse_arguments(KV "GUI" "NAME;FOLDER" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${KV_FOLDER}/*.cpp)
  add_executable(${KV_NAME} ${sources})
  if(KV_GUI)
    target_link_libraries(${KV_NAME} PRIVATE kv_test_main_gui)
  else()
    target_link_libraries(${KV_NAME} PRIVATE kv_test_main)
  endif()
  target_link_libraries(${KV_NAME} PRIVATE ${KV_LINKS} GTest::gtest GTest::gmock)
  target_include_directories(${KV_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${KV_NAME} PRIVATE KV_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures")
  target_precompile_headers(${KV_NAME} REUSE_FROM kv_pch)
  gtest_discover_tests(${KV_NAME} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# kv_bench(NAME bench_cells SOURCES bench/CellTextsBench.cpp LINKS kv_models)
function(kv_bench)
  cmake_parse_arguments(KV "" "NAME" "SOURCES;LINKS" ${ARGN})
  add_executable(${KV_NAME} ${KV_SOURCES})
  target_link_libraries(${KV_NAME} PRIVATE ${KV_LINKS} benchmark::benchmark)
  target_precompile_headers(${KV_NAME} REUSE_FROM kv_pch)
endfunction()
