# Every source compiles alone. In a unity batch a neighbour's include can stand in for one a file
# forgot, and the build then breaks for whoever batches otherwise (another batch size, a file
# added). So each source of every unity target is parsed once more by itself (-fsyntax-only), with
# its target's flags, include folders and precompiled header: a missing include fails the build
# and names the file. The launcher writes an empty object, so ninja parses again only what changed.

function(dormek_collect_targets folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    dormek_collect_targets(${child} child_targets)
    list(APPEND targets ${child_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(dormek_check_includes_of target)
  get_target_property(folder ${target} SOURCE_DIR)
  get_target_property(binary_folder ${target} BINARY_DIR)
  get_target_property(sources ${target} SOURCES)
  set(alone_sources)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$" OR source MATCHES "_autogen/")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
    # A file kept out of the batches already compiles alone.
    get_source_file_property(skipped ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT skipped)
      list(APPEND alone_sources ${source})
    endif()
  endforeach()
  if(NOT alone_sources)
    return()
  endif()

  set(twin ${target}_alone)
  add_library(${twin} OBJECT EXCLUDE_FROM_ALL ${alone_sources})
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES
                   POSITION_INDEPENDENT_CODE)
    get_target_property(value ${target} ${property})
    if(value)
      set_property(TARGET ${twin} PROPERTY ${property} ${value})
    endif()
  endforeach()
  # The moc output a source includes is its target's ("x.moc").
  target_include_directories(${twin} PRIVATE ${binary_folder}/${target}_autogen/include)
  add_dependencies(${twin} ${target}_autogen)
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  get_target_property(own ${target} PRECOMPILE_HEADERS)
  if(reused)
    target_precompile_headers(${twin} REUSE_FROM ${reused})
  elseif(own)
    target_precompile_headers(${twin} REUSE_FROM ${target})
  endif()
  target_compile_options(${twin} PRIVATE -fsyntax-only)
  # The launcher reads the target's batches: the first file of a batch is compiled alone already.
  set_target_properties(${twin} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF
    CXX_COMPILER_LAUNCHER "${CMAKE_SOURCE_DIR}/cmake/parse_alone.sh;${binary_folder}/CMakeFiles/${target}.dir/Unity")
  add_dependencies(dormek_include_check ${twin})
endfunction()

add_custom_target(dormek_include_check ALL)
dormek_collect_targets(${CMAKE_SOURCE_DIR} dormek_all_targets)
foreach(target IN LISTS dormek_all_targets)
  get_target_property(unity ${target} UNITY_BUILD)
  get_target_property(folder ${target} SOURCE_DIR)
  # The application's code and the demo store's. The test programs are left out for CI's time (their
  # files, the heaviest to parse, would add a tenth to a cold two-core run); each test file keeps its
  # helpers in a namespace of its own, so only an include can leak to it.
  if(unity AND NOT folder MATCHES "^${CMAKE_SOURCE_DIR}/tests")
    dormek_check_includes_of(${target})
  endif()
endforeach()

# The check catches its plant, and no batched source escapes it.
add_test(NAME rules_include_check_plant
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/test-check-rules.py IncludeCheckPlant)
set_tests_properties(rules_include_check_plant PROPERTIES
  ENVIRONMENT "DORMEK_INCLUDE_CHECK_BUILD=${CMAKE_BINARY_DIR}")
