# Checks that a program loads none of the libraries the designer opens only when a service is first
# used (text recognition, ...): every library the loader would open at the program's start, and every
# library those open in turn, is compared with the list.
#
#   cmake -DPROGRAM=<program file> -DNOT_LOADED="libtesseract;libleptonica" -P cmake/CheckLoads.cmake
#
# Prints each such library with the program and fails when there is any.
cmake_minimum_required(VERSION 3.25)
foreach(argument PROGRAM NOT_LOADED)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "CheckLoads needs -D${argument}=…")
  endif()
endforeach()
if(NOT EXISTS "${PROGRAM}")
  message(FATAL_ERROR "There is no program ${PROGRAM}: build it first")
endif()

set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM linux+elf)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
find_program(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND objdump REQUIRED)
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${PROGRAM}" RESOLVED_DEPENDENCIES_VAR loaded
     UNRESOLVED_DEPENDENCIES_VAR unresolved)

set(found 0)
foreach(library IN LISTS loaded unresolved)
  get_filename_component(name "${library}" NAME)
  foreach(late IN LISTS NOT_LOADED)
    if(name MATCHES "^${late}\\.so")
      message("${PROGRAM} loads ${name} at its start")
      math(EXPR found "${found} + 1")
    endif()
  endforeach()
endforeach()
if(found GREATER 0)
  message(FATAL_ERROR "${found} librar(ies) loaded at start that should be opened when first used")
endif()
list(LENGTH loaded count)
message("${PROGRAM} loads ${count} libraries at its start, none of them opened only when first used.")
