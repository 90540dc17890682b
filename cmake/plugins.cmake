# The heavy capabilities are plugins (platform/plugin_modules.h), loaded when a screen first needs
# one: the web engine (and with it OpenGL and Qt Quick), the charts, the camera, the system
# printers (Qt Print Support and CUPS with the libraries it brings), Bluetooth printers, the
# device's position and the reader of codes in pictures (zxing-cpp). Neither the application nor
# the library links them, so starting maps none of them. A plugin links Qt and its capability's own
# libraries only: it implements a small interface of platform/ and never reaches into our
# libraries, so it works with them built static or shared.
#
# Built into plugins/ of the build tree, where the application (the build's root), its tests,
# tools and benchmarks (one folder down) find them; installed into lib/dormek/plugins, found
# relative to the installed program.
include(GNUInstallDirs)
set(DORMEK_PLUGIN_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/dormek/plugins)
file(RELATIVE_PATH dormek_plugin_relative_dir ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
  ${CMAKE_INSTALL_PREFIX}/${DORMEK_PLUGIN_INSTALL_DIR})
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/platform/plugin_modules.cpp PROPERTIES
  COMPILE_DEFINITIONS DORMEK_PLUGIN_INSTALL_DIR="${dormek_plugin_relative_dir}"
  SKIP_UNITY_BUILD_INCLUSION ON)

# A plugin sees platform/'s headers alone: the interface it implements.
dormek_include_view(platform-modules platform)
set(DORMEK_PLUGIN_VIEW ${DORMEK_INCLUDE_VIEW})

function(dormek_plugin name)
  cmake_parse_arguments(PLUGIN "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${name} MODULE ${PLUGIN_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins)
  target_include_directories(${name} PRIVATE ${DORMEK_PLUGIN_VIEW})
  target_compile_definitions(${name} PRIVATE QT_NO_KEYWORDS)
  target_link_libraries(${name} PRIVATE ${PLUGIN_LIBRARIES})
  dormek_warnings(${name})
  # Whatever links platform/ (the application, tests, benchmarks) may load the plugins.
  add_dependencies(dormek ${name})
  add_dependencies(dormek_platform ${name})
  install(TARGETS ${name} LIBRARY DESTINATION ${DORMEK_PLUGIN_INSTALL_DIR})
endfunction()

find_package(Qt6 6.4 REQUIRED COMPONENTS WebEngineWidgets Quick)
# Loaded after the application exists, it makes the shared OpenGL context itself (Qt's private API).
dormek_plugin(dormek-webengine SOURCES ${CMAKE_SOURCE_DIR}/src/platform/modules/web_engine_plugin.cpp
  LIBRARIES Qt6::WebEngineWidgets Qt6::Quick Qt6::GuiPrivate)

find_package(Qt6 6.4 REQUIRED COMPONENTS Charts)
dormek_plugin(dormek-charts SOURCES ${CMAKE_SOURCE_DIR}/src/platform/modules/chart_plugin.cpp
  LIBRARIES Qt6::Charts)

find_package(Qt6 6.4 REQUIRED COMPONENTS Multimedia MultimediaWidgets)
dormek_plugin(dormek-camera SOURCES ${CMAKE_SOURCE_DIR}/src/platform/modules/camera_plugin.cpp
  LIBRARIES Qt6::Multimedia Qt6::MultimediaWidgets QCoro6::Core)

find_package(Qt6 6.4 REQUIRED COMPONENTS PrintSupport)
find_library(CUPS_LIBRARY cups REQUIRED)
find_path(CUPS_INCLUDE_DIR cups/cups.h REQUIRED)
dormek_plugin(dormek-printing SOURCES ${CMAKE_SOURCE_DIR}/src/platform/modules/printing_plugin.cpp
  LIBRARIES Qt6::PrintSupport ${CUPS_LIBRARY} QCoro6::Core)
target_include_directories(dormek-printing SYSTEM PRIVATE ${CUPS_INCLUDE_DIR})

find_package(Qt6 6.4 REQUIRED COMPONENTS Bluetooth)
dormek_plugin(dormek-bluetooth SOURCES ${CMAKE_SOURCE_DIR}/src/platform/modules/bluetooth_plugin.cpp
  LIBRARIES Qt6::Bluetooth QCoro6::Core)

find_package(Qt6 6.4 REQUIRED COMPONENTS Positioning)
dormek_plugin(dormek-positioning SOURCES ${CMAKE_SOURCE_DIR}/src/platform/modules/positioning_plugin.cpp
  LIBRARIES Qt6::Positioning QCoro6::Core)

find_package(ZXing REQUIRED)
dormek_plugin(dormek-codes SOURCES ${CMAKE_SOURCE_DIR}/src/platform/modules/code_reader_plugin.cpp
  LIBRARIES Qt6::Gui ZXing::ZXing)

install(TARGETS dormek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
