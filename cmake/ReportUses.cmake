# Shared by the suite's text checks: prints "file:line: text" for every line of the given files
# (relative to root) that matches the pattern, and adds the count of such lines to the variable named
# by found_var.
function(kv_report_uses root use found_var)
  set(found ${${found_var}})
  foreach(file ${ARGN})
    file(STRINGS "${root}/${file}" candidates REGEX "${use}")
    if(NOT candidates)
      continue()
    endif()
    # Read again line by line for the line numbers; empty lines are kept, so the count holds.
    file(STRINGS "${root}/${file}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "${use}")
        string(STRIP "${line}" shown)
        message("${file}:${number}: ${shown}")
        math(EXPR found "${found} + 1")
      endif()
    endforeach()
  endforeach()
  set(${found_var} ${found} PARENT_SCOPE)
endfunction()
