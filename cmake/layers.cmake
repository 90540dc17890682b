# The program's code in layers, one library each, so that an include against the layering does
# not compile and a call against it does not link (scripts/check-rules.py names the same rules):
#   dormek_core      src/core, which uses nothing of ours
#   dormek_platform  src/platform, on core
#   dormek_ui        src/ui, on core
#   dormek_<area>    each other folder of src/, on core, platform and ui, and on the areas
#                    DORMEK_AREA_USES_<area> names (the services and dialogs one area lends another)
#   dormek_app       src/app without main.cpp, on all of them; the application is main.cpp on it
# Every folder is read with its sub-folders. Each layer compiles once, as an object library
# (dormek_<layer>_objects); the library of that name holds its objects, static or (with
# DORMEK_SHARED_CORE) shared. Shared, each library is linked with every symbol it uses defined
# below it (-z defs), so a call upwards or into an area not named fails the link. The
# application links the objects themselves: it loads no library of ours at start-up, whichever
# kind the tests and tools link.
#
# A layer sees the headers of the layers it uses and no others: its include folder is a view, a
# folder of the build tree holding a link to src/<layer> for itself and each layer it uses, so
# "#include "sales/x.h"" in a layer that may not use sales finds no file. A layer's private folder
# (src/core/private, src/ui/private) is seen by that layer alone. The application's
# library sees src/ whole, and so do the tests, tools and benchmarks, which link it.

# The areas that use other areas; an area not named here uses only the ground.
set(DORMEK_AREA_USES_parties purchases)
set(DORMEK_AREA_USES_pos printing)
set(DORMEK_AREA_USES_settings auth)

# The libraries outside Qt's Core, Gui, Widgets and Network that a layer's own code needs.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
set(DORMEK_LAYER_LIBRARIES_core qt6keychain)
set(DORMEK_LAYER_LIBRARIES_ui Qt6::Svg)
set(DORMEK_LAYER_LIBRARIES_chat Qt6::WebSockets)
set(DORMEK_LAYER_LIBRARIES_printing PkgConfig::QRENCODE)

set(DORMEK_LAYERS)

# dormek_include_view(<view> <layers>...): the folder build/include-views/<view> holding a link to
# src/<layer> for each layer named (and nothing else); it is returned in DORMEK_INCLUDE_VIEW.
function(dormek_include_view view)
  set(folder ${CMAKE_BINARY_DIR}/include-views/${view})
  # Only the links go: the folders they point at stay.
  file(REMOVE_RECURSE ${folder})
  file(MAKE_DIRECTORY ${folder})
  foreach(layer IN LISTS ARGN)
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${layer}/private AND NOT view STREQUAL layer)
      # A layer's private folder is its own alone (core's: the envelope and the answer as it came;
      # ui's: the raw painting its parts are made with): above it the view holds a link to each other
      # entry of src/<layer>.
      file(MAKE_DIRECTORY ${folder}/${layer})
      file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/src/${layer} CONFIGURE_DEPENDS
           ${CMAKE_SOURCE_DIR}/src/${layer}/*)
      list(REMOVE_ITEM entries private)
      foreach(entry IN LISTS entries)
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer}/${entry} ${folder}/${layer}/${entry} SYMBOLIC)
      endforeach()
    else()
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${folder}/${layer} SYMBOLIC)
    endif()
  endforeach()
  set(DORMEK_INCLUDE_VIEW ${folder} PARENT_SCOPE)
endfunction()

# dormek_layer(<name> USES <layers>...): the layer of src/<name>.
function(dormek_layer name)
  cmake_parse_arguments(LAYER "" "" "USES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
  list(FILTER sources EXCLUDE REGEX ".*/src/app/main\\.cpp$")
  # The plugins' own code (platform/modules/) is built into the plugins.
  list(FILTER sources EXCLUDE REGEX ".*/src/platform/modules/.*")
  set(objects dormek_${name}_objects)
  add_library(${objects} OBJECT ${sources})
  if(DORMEK_SHARED_CORE)
    set_target_properties(${objects} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  set(uses)
  foreach(layer IN LISTS LAYER_USES)
    list(APPEND uses dormek_${layer}_objects)
  endforeach()
  target_link_libraries(${objects} PUBLIC ${uses} ${DORMEK_LAYER_LIBRARIES_${name}})
  if(name STREQUAL "app")
    target_include_directories(${objects} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  else()
    dormek_include_view(${name} ${name} ${LAYER_USES})
    target_include_directories(${objects} PRIVATE ${DORMEK_INCLUDE_VIEW})
  endif()
  if(name STREQUAL "core")
    target_precompile_headers(${objects} PRIVATE ${CMAKE_SOURCE_DIR}/src/pch.h)
  else()
    target_precompile_headers(${objects} REUSE_FROM dormek_core_objects)
  endif()
  dormek_warnings(${objects})
  if(DORMEK_UNITY_BUILD)
    dormek_unity_build(${objects} ${DORMEK_UNITY_BATCH_SIZE})
  endif()

  set(libraries)
  foreach(layer IN LISTS LAYER_USES)
    list(APPEND libraries dormek_${layer})
  endforeach()
  if(DORMEK_SHARED_CORE)
    add_library(dormek_${name} SHARED)
    # No export macro: every symbol is visible, and the compile lines stay those of the static build.
    set_target_properties(dormek_${name} PROPERTIES DEFINE_SYMBOL "")
    # Calls inside the library bind when it is linked, not by name at every start (Qt's own
    # libraries are linked so); every symbol used comes from the layers below.
    target_link_options(dormek_${name} PRIVATE -Wl,-Bsymbolic-functions -Wl,-z,defs)
  else()
    add_library(dormek_${name} STATIC)
  endif()
  # The objects come from the object library linked here directly; its usage (include folder,
  # definitions, Qt) passes on to whatever links this library.
  target_link_libraries(dormek_${name} PUBLIC ${objects} ${libraries})
  # Its objects were moc'ed in the object library.
  set_target_properties(dormek_${name} PROPERTIES AUTOMOC OFF LINKER_LANGUAGE CXX)
  set(DORMEK_LAYERS ${DORMEK_LAYERS} ${name} PARENT_SCOPE)
endfunction()

dormek_layer(core)
target_compile_definitions(dormek_core_objects PUBLIC
  QT_NO_KEYWORDS
  DORMEK_VERSION="${PROJECT_VERSION}"
  DORMEK_DEFAULT_API_BASE_URL="${DORMEK_API_BASE_URL}"
  DORMEK_DEFAULT_CHAT_BASE_URL="${DORMEK_CHAT_BASE_URL}"
  DORMEK_DEFAULT_WEBSITE_URL="${DORMEK_WEBSITE_URL}")
target_link_libraries(dormek_core_objects PUBLIC
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network QCoro6::Core QCoro6::Network nlohmann_json::nlohmann_json)
dormek_layer(platform USES core)
dormek_layer(ui USES core)

file(GLOB dormek_folders LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*)
list(SORT dormek_folders)
set(DORMEK_AREAS)
foreach(folder IN LISTS dormek_folders)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${folder} AND NOT folder MATCHES "^(core|platform|ui|app)$")
    list(APPEND DORMEK_AREAS ${folder})
  endif()
endforeach()
foreach(area IN LISTS DORMEK_AREAS)
  dormek_layer(${area} USES core platform ui ${DORMEK_AREA_USES_${area}})
endforeach()
dormek_layer(app USES core platform ui ${DORMEK_AREAS})

# The application: main.cpp and every layer's objects.
add_executable(dormek src/app/main.cpp)
foreach(layer IN LISTS DORMEK_LAYERS)
  target_link_libraries(dormek PRIVATE dormek_${layer}_objects)
endforeach()
dormek_warnings(dormek)
