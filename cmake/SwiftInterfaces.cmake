# The interface modules the exported Swift is type-checked against: each folder of
# tests/swift-sdk is one module (SwiftUI, UIKit, MapKit, …) written from Apple's public
# documentation, declarations only. A module is built after the modules of the folder that its files
# import, into ${KV_SWIFT_INTERFACES}. Nothing here runs without a Swift compiler; the tests then say
# that the type checks are skipped.
find_program(KV_SWIFTC swiftc PATHS /opt/swift/usr/bin)
set(KV_SWIFT_INTERFACES ${CMAKE_BINARY_DIR}/swift-sdk)
set(KV_SWIFT_RUNNABLE ${CMAKE_BINARY_DIR}/swift-run)

function(kv_swift_interfaces)
  if(NOT KV_SWIFTC)
    message(STATUS "No Swift compiler: exported Swift is parsed by the tree-sitter grammar, not type-checked")
    return()
  endif()
  # The macros some frameworks declare (FoundationModels' @Generable and @Guide) expand through
  # compiler plugins of our own, built against the toolchain's own SwiftSyntax.
  execute_process(COMMAND ${KV_SWIFTC} -print-target-info OUTPUT_VARIABLE target_info RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${KV_SWIFTC} -print-target-info failed")
  endif()
  string(JSON resources GET "${target_info}" paths runtimeResourcePath)
  string(JSON triple GET "${target_info}" target triple)
  get_filename_component(toolchain_bin ${KV_SWIFTC} DIRECTORY)
  set(host ${resources}/host)
  file(GLOB plugin_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/swift-sdk-macros/*.swift)
  set(plugins)
  foreach(source ${plugin_sources})
    get_filename_component(name ${source} NAME_WE)
    set(plugin ${KV_SWIFT_INTERFACES}/lib${name}.so)
    add_custom_command(
      OUTPUT ${plugin}
      COMMAND ${KV_SWIFTC} -emit-library -module-name ${name} -I ${host} -L ${host} -lSwiftSyntax -lSwiftSyntaxMacros
              -lSwiftSyntaxBuilder -Xlinker -rpath -Xlinker ${host} -diagnostic-style llvm -o ${plugin} ${source}
      DEPENDS ${source}
      COMMENT "Swift macro plugin ${name}"
      VERBATIM)
    list(APPEND plugins ${plugin})
  endforeach()

  set(root ${CMAKE_SOURCE_DIR}/tests/swift-sdk)
  file(MAKE_DIRECTORY ${KV_SWIFT_RUNNABLE})
  file(GLOB entries LIST_DIRECTORIES true ${root}/*)
  set(modules)
  foreach(entry ${entries})
    if(IS_DIRECTORY ${entry})
      get_filename_component(name ${entry} NAME)
      list(APPEND modules ${name})
    endif()
  endforeach()
  set(outputs)
  foreach(module ${modules})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${root}/${module}/*.swift)
    set(depends)
    foreach(source ${sources})
      file(STRINGS ${source} imports REGEX "^(@_exported +)?import +[A-Za-z_]+")
      foreach(line ${imports})
        string(REGEX REPLACE "^(@_exported +)?import +([A-Za-z_]+).*" "\\2" imported "${line}")
        if(NOT imported STREQUAL module AND imported IN_LIST modules)
          list(APPEND depends ${KV_SWIFT_INTERFACES}/${imported}.swiftmodule)
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES depends)
    add_custom_command(
      OUTPUT ${KV_SWIFT_INTERFACES}/${module}.swiftmodule
      COMMAND ${KV_SWIFTC} -emit-module -parse-as-library -swift-version 5 -module-name ${module}
              -I ${KV_SWIFT_INTERFACES} -emit-module-path ${KV_SWIFT_INTERFACES}/${module}.swiftmodule
              -experimental-skip-non-inlinable-function-bodies -diagnostic-style llvm ${sources}
      DEPENDS ${sources} ${depends}
      COMMENT "Swift interface module ${module}"
      VERBATIM)
    # Its symbol graph: every declaration it holds, with the precise name the indexer gives its uses,
    # its declaration as Apple's pages print theirs, and its availability. The export checks read
    # what an export uses through it (tests/support/SdkCatalogue.h).
    add_custom_command(
      OUTPUT ${KV_SWIFT_INTERFACES}/graphs/${module}/${module}.symbols.json
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${KV_SWIFT_INTERFACES}/graphs/${module}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_SWIFT_INTERFACES}/graphs/${module}
      COMMAND ${toolchain_bin}/swift-symbolgraph-extract -module-name ${module} -I ${KV_SWIFT_INTERFACES}
              -target ${triple} -output-dir ${KV_SWIFT_INTERFACES}/graphs/${module} -minimum-access-level public
              -skip-synthesized-members -skip-inherited-docs
      DEPENDS ${KV_SWIFT_INTERFACES}/${module}.swiftmodule
      COMMENT "Swift symbol graph ${module}"
      VERBATIM)
    list(APPEND outputs ${KV_SWIFT_INTERFACES}/${module}.swiftmodule ${KV_SWIFT_INTERFACES}/graphs/${module}/${module}.symbols.json)
    # The same module built to run: a library of its code beside a module of its own, which the
    # tests link the exported app model with (tests/support/ExportedModel.h). A body that the model
    # does not reach stops the program with the declaration's place, as it is written.
    set(run_depends)
    foreach(depend ${depends})
      get_filename_component(imported ${depend} NAME_WE)
      list(APPEND run_depends ${KV_SWIFT_RUNNABLE}/lib${imported}.a)
    endforeach()
    add_custom_command(
      OUTPUT ${KV_SWIFT_RUNNABLE}/lib${module}.a
      COMMAND ${KV_SWIFTC} -emit-library -static -wmo -parse-as-library -swift-version 5 -module-name ${module}
              -I ${KV_SWIFT_RUNNABLE} -emit-module -emit-module-path ${KV_SWIFT_RUNNABLE}/${module}.swiftmodule
              -diagnostic-style llvm -o ${KV_SWIFT_RUNNABLE}/lib${module}.a ${sources}
      DEPENDS ${sources} ${run_depends}
      COMMENT "Swift runnable module ${module}"
      VERBATIM)
    list(APPEND outputs ${KV_SWIFT_RUNNABLE}/lib${module}.a)
  endforeach()
  add_custom_target(kv_swift_interfaces ALL DEPENDS ${outputs} ${plugins})
endfunction()

# A test program that compiles exported Swift: it finds the compiler and the interface modules, and
# is built after them.
function(kv_uses_swift_interfaces target)
  if(KV_SWIFTC)
    target_compile_definitions(${target} PRIVATE KV_SWIFTC="${KV_SWIFTC}" KV_SWIFT_INTERFACES="${KV_SWIFT_INTERFACES}"
                               KV_SWIFT_RUNNABLE="${KV_SWIFT_RUNNABLE}")
    add_dependencies(${target} kv_swift_interfaces)
  else()
    target_compile_definitions(${target} PRIVATE KV_SWIFTC="" KV_SWIFT_INTERFACES="" KV_SWIFT_RUNNABLE="")
  endif()
endfunction()
