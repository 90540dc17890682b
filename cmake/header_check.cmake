# Every header must compile on its own: one tiny source file per header that includes only
# it, built without the precompiled header (which would hide a missing include).
file(GLOB_RECURSE dormek_check_headers CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/*.h ${CMAKE_SOURCE_DIR}/tests/*.h
  ${CMAKE_SOURCE_DIR}/tools/*.h ${CMAKE_SOURCE_DIR}/bench/*.h)
list(FILTER dormek_check_headers EXCLUDE REGEX ".*/src/pch\\.h$")

set(dormek_check_sources)
foreach(header ${dormek_check_headers})
  # Included as the code includes it: "core/json.h" from src/, "tests/support/x.h" from the top.
  file(RELATIVE_PATH in_src ${CMAKE_SOURCE_DIR}/src ${header})
  if(in_src MATCHES "^\\.\\./")
    file(RELATIVE_PATH include_name ${CMAKE_SOURCE_DIR} ${header})
  else()
    set(include_name ${in_src})
  endif()
  string(MAKE_C_IDENTIFIER ${include_name} stem)
  set(check_source ${CMAKE_BINARY_DIR}/header_check/${stem}.cpp)
  file(CONFIGURE OUTPUT ${check_source} CONTENT "#include \"${include_name}\"\n")
  list(APPEND dormek_check_sources ${check_source})
endforeach()

add_library(dormek_header_check OBJECT ${dormek_check_sources})
target_include_directories(dormek_header_check PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests
  ${CMAKE_SOURCE_DIR}/tools/fake-backend)
target_link_libraries(dormek_header_check PRIVATE dormek_app Qt6::Test)
if(TARGET benchmark::benchmark)
  target_link_libraries(dormek_header_check PRIVATE benchmark::benchmark)
endif()
set_target_properties(dormek_header_check PROPERTIES
  AUTOMOC OFF DISABLE_PRECOMPILE_HEADERS ON UNITY_BUILD OFF)
# Only whether it compiles matters: no optimisation, no debug information.
target_compile_options(dormek_header_check PRIVATE -O0 -g0)
dormek_warnings(dormek_header_check)
