# Run by CTest as it starts (see TestGroups.cmake): asks a test program for its tests and writes one
# CTest test per suite, a large suite in parts, each running its tests in one process in an order
# shuffled afresh each run, so that no test leans on what another left behind. The output's first
# lines name the seed; --gtest_random_seed=<seed> with --gtest_shuffle runs that order again.

function(kv_add_test_groups)
  cmake_parse_arguments(KV "" "EXECUTABLE;FILTER;SUFFIX;GROUP;COST;CTEST_FILE" "PROPERTIES" ${ARGN})
  execute_process(COMMAND "${KV_EXECUTABLE}" --gtest_list_tests "--gtest_filter=${KV_FILTER}"
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${KV_EXECUTABLE} could not list its tests (${result}):\n${output}\n${errors}")
  endif()

  # The list reads "Suite." (a typed suite followed by "  # TypeParam = …") and under it
  # "  Test" (a parameterised one followed by "  # GetParam() = …").
  string(REPLACE ";" "\\;" output "${output}")
  string(REPLACE "\n" ";" lines "${output}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT suite MATCHES "^DISABLED_|/DISABLED_")
        list(APPEND suites "${suite}")
      endif()
      string(MAKE_C_IDENTIFIER "${suite}" key)
      set(tests_${key} "")
    elseif(line MATCHES "^  ([^ ]+)" AND suite)
      set(test "${CMAKE_MATCH_1}")
      if(NOT test MATCHES "^DISABLED_")
        list(APPEND tests_${key} "${suite}.${test}")
      endif()
    endif()
  endforeach()

  set(properties "")
  set(pairs ${KV_PROPERTIES})
  list(LENGTH pairs count)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE 0 ${last} 2)
      math(EXPR value_index "${index} + 1")
      list(GET pairs ${index} name)
      list(GET pairs ${value_index} value)
      string(APPEND properties " ${name} [==[${value}]==]")
    endforeach()
  endif()

  set(script "")
  get_filename_component(program "${KV_EXECUTABLE}" NAME)
  list(REMOVE_DUPLICATES suites)
  foreach(suite IN LISTS suites)
    string(MAKE_C_IDENTIFIER "${suite}" key)
    set(tests ${tests_${key}})
    list(LENGTH tests total)
    if(total EQUAL 0)
      continue()
    endif()
    # Parts of nearly equal size, none larger than the group.
    math(EXPR parts "(${total} + ${KV_GROUP} - 1) / ${KV_GROUP}")
    math(EXPR size "(${total} + ${parts} - 1) / ${parts}")
    set(part 0)
    set(first 0)
    while(first LESS total)
      math(EXPR part "${part} + 1")
      math(EXPR end "${first} + ${size}")
      if(end GREATER total)
        set(end ${total})
      endif()
      if(parts EQUAL 1)
        set(filter "${suite}.*")
        set(name "${suite}${KV_SUFFIX}")
      else()
        math(EXPR length "${end} - ${first}")
        list(SUBLIST tests ${first} ${length} chosen)
        string(REPLACE ";" ":" filter "${chosen}")
        if(length EQUAL 1)
          set(name "${chosen}${KV_SUFFIX}")
        else()
          set(name "${suite}${KV_SUFFIX}:${part}")
        endif()
      endif()
      math(EXPR cost "(${end} - ${first}) * ${KV_COST}")
      # Two programs may hold suites of one name: the later is named for its program as well, so
      # that each keeps its own properties.
      string(APPEND script
        "set(kv_name [==[${name}]==])\n"
        "list(FIND kv_test_names \"\${kv_name}\" kv_found)\n"
        "if(NOT kv_found EQUAL -1)\n"
        "  set(kv_name [==[${name}@${program}]==])\n"
        "endif()\n"
        "list(APPEND kv_test_names \"\${kv_name}\")\n"
        "add_test(\"\${kv_name}\" [==[${KV_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==] --gtest_shuffle)\n"
        "set_tests_properties(\"\${kv_name}\" PROPERTIES COST ${cost}${properties})\n")
      set(first ${end})
    endwhile()
  endforeach()
  file(WRITE "${KV_CTEST_FILE}" "${script}")
endfunction()
