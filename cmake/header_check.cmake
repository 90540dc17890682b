# Every header must compile on its own: one tiny source file per header that includes only
# it, built without the precompiled header (which would hide a missing include).
file(GLOB_RECURSE dormek_check_headers CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/tests/*.h
  ${CMAKE_SOURCE_DIR}/tools/*.h ${CMAKE_SOURCE_DIR}/bench/*.h)
list(FILTER dormek_check_headers EXCLUDE REGEX ".*/src/pch\\.h$")

# A header of src/ compiles with its own layer's include folder (cmake/layers.cmake), so a wrong
# include in a header that no file of its layer includes fails here too; the tests', tools' and
# benchmarks' headers see everything, as their programs do.
set(dormek_check_groups)
foreach(header ${dormek_check_headers})
  # Included as the code includes it: "core/json.h" from src/, "tests/support/x.h" from the top.
  file(RELATIVE_PATH in_src ${CMAKE_SOURCE_DIR}/src ${header})
  if(in_src MATCHES "^\\.\\./")
    file(RELATIVE_PATH include_name ${CMAKE_SOURCE_DIR} ${header})
    set(group outside)
  else()
    set(include_name ${in_src})
    string(REGEX REPLACE "/.*" "" group ${in_src})
  endif()
  string(MAKE_C_IDENTIFIER ${include_name} stem)
  set(check_source ${CMAKE_BINARY_DIR}/header_check/${stem}.cpp)
  file(CONFIGURE OUTPUT ${check_source} CONTENT "#include \"${include_name}\"\n")
  list(APPEND dormek_check_sources_${group} ${check_source})
  list(APPEND dormek_check_groups ${group})
endforeach()
list(REMOVE_DUPLICATES dormek_check_groups)

add_custom_target(dormek_header_check)
foreach(group IN LISTS dormek_check_groups)
  set(target dormek_header_check_${group})
  add_library(${target} OBJECT ${dormek_check_sources_${group}})
  if(group STREQUAL "outside")
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests
      ${CMAKE_SOURCE_DIR}/tools/fake-backend)
    # What the test support links beside the application (its position source among them).
    target_link_libraries(${target} PRIVATE dormek_app Qt6::Test Qt6::Positioning)
    if(TARGET benchmark::benchmark)
      target_link_libraries(${target} PRIVATE benchmark::benchmark)
    endif()
  else()
    # The layer's usage (Qt, definitions, the libraries it uses) without its objects.
    target_link_libraries(${target} PRIVATE dormek_${group}_objects)
    if(NOT group STREQUAL "app")
      target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/include-views/${group})
    endif()
  endif()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF DISABLE_PRECOMPILE_HEADERS ON UNITY_BUILD OFF)
  # Only whether it compiles matters: no optimisation, no debug information.
  target_compile_options(${target} PRIVATE -O0 -g0)
  dormek_warnings(${target})
  add_dependencies(dormek_header_check ${target})
endforeach()
