# Checks that every include points down the layer order: a file under src/<layer>/ (or a test
# under tests/<layer>/) includes headers of its own layer or of the layers before it.
#
#   cmake -DROOT=<checkout> -P cmake/CheckLayers.cmake
#
# Prints one line per upward include and fails when there is any.
set(layers platform core/values core/models core/authoring storage import core/preview analysis generator ai
           samples devices store designer remote app)

function(layer_rank path out)
  set(rank -1)
  set(i 0)
  foreach(layer ${layers})
    string(LENGTH "${layer}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${layer}/")
      set(rank ${i})
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

if(NOT ROOT)
  message(FATAL_ERROR "Say which checkout to check: -DROOT=<folder>")
endif()

set(upward 0)
foreach(top src tests)
  file(GLOB_RECURSE files RELATIVE "${ROOT}/${top}" "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.cpp")
  foreach(file ${files})
    if(file MATCHES "^fixtures/")
      continue()
    endif()
    layer_rank("${file}" own)
    if(own LESS 0)
      continue()
    endif()
    file(STRINGS "${ROOT}/${top}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      layer_rank("${header}" theirs)
      if(theirs GREATER own)
        message("${top}/${file} includes ${header}, which lies in a later layer")
        math(EXPR upward "${upward} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(upward GREATER 0)
  message(FATAL_ERROR "${upward} include(s) point up the layer order")
endif()
message("Every include points down the layer order.")
