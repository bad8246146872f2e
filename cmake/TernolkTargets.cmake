# How every library, program and test of Ternolk is made: one call per target,
# listing its sources and what it links. The calls also give the Qt and test
# targets the shared precompiled header of their kind, so the large headers
# (Qt, GoogleTest) are parsed once per build, not once per file. Core libraries
# have none: the standard headers alone cost them little.
#
#   ternolk_core_library(NAME SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
#       Qt-free library (codecs, rules, editor state); headers only when no .cpp is listed.
#   ternolk_qt_library(NAME SOURCES ... [LINKS ...])
#       library on Qt's non-widget modules (name the Qt6:: targets in LINKS).
#   ternolk_window_library(NAME SOURCES ... [LINKS ...])
#       editor windows and the UI kit: Qt Widgets, moc.
#   ternolk_window_program(NAME SOURCES ... [LINKS ...])
#       a windowed program, written to the top of the build folder.
#   ternolk_core_test(NAME SOURCES ... [LIBS ...] [CLI] [QT])
#       GoogleTest program over the core, label "core". CLI: runs the built
#       ternolk-cli (TERNOLK_CLI names it). QT: links a Qt module, so it cannot
#       share the other core tests' precompiled header.
#   Without TERNOLK_WITH_QT the Qt kinds of target (and QT tests) are left out.
#   ternolk_window_test(NAME SOURCES ... [LIBS ...])
#       Qt Test program under the offscreen platform, label "window".
#   ternolk_preview(NAME SOURCES ... [LIBS ...])
#       a program that shows a window on synthetic data and saves its picture
#       (TERNOLK_BUILD_PREVIEWS).
#
# A precompiled header is only used where the compiler flags match the ones it
# was made with (CMake adds -Winvalid-pch, an error here): each kind of target
# therefore shares the header of a small host target with the same links.

set(TERNOLK_PCH_STD
  <algorithm> <array> <cstddef> <cstdint> <filesystem> <functional> <map> <memory>
  <optional> <span> <string> <string_view> <utility> <variant> <vector>)
set(TERNOLK_PCH_WIDGETS
  ${TERNOLK_PCH_STD}
  <QApplication> <QComboBox> <QDialog> <QDir> <QImage> <QKeyEvent> <QLabel> <QLineEdit>
  <QMessageBox> <QMouseEvent> <QPainter> <QPixmap> <QPushButton> <QString> <QTimer> <QWidget>)

# A host target owns one precompiled header; the targets of its kind reuse it.
function(_ternolk_pch_host name)
  cmake_parse_arguments(H "" "" "LINKS;HEADERS;OPTIONS" ${ARGN})
  set(src ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// Host of a shared precompiled header.\n")
  endif()
  add_library(${name} OBJECT ${src})
  target_link_libraries(${name} PRIVATE ${H_LINKS})
  target_compile_options(${name} PRIVATE ${H_OPTIONS})
  target_precompile_headers(${name} PRIVATE ${H_HEADERS})
endfunction()

if(TERNOLK_WITH_QT)
  _ternolk_pch_host(ternolk_pch_widgets LINKS Qt6::Widgets HEADERS ${TERNOLK_PCH_WIDGETS})
endif()

function(ternolk_core_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  set(compiled ${A_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled)
    add_library(${name} INTERFACE)
    target_sources(${name} INTERFACE ${A_SOURCES})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_LINKS})
    return()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LINKS} PRIVATE ${A_PRIVATE_LINKS})
endfunction()

function(ternolk_qt_library name)
  if(NOT TERNOLK_WITH_QT)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LINKS})
endfunction()

function(ternolk_window_library name)
  if(NOT TERNOLK_WITH_QT)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LINKS} Qt6::Widgets)
  target_precompile_headers(${name} REUSE_FROM ternolk_pch_widgets)
endfunction()

function(ternolk_window_program name)
  if(NOT TERNOLK_WITH_QT)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINKS} Qt6::Widgets)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  target_precompile_headers(${name} REUSE_FROM ternolk_pch_widgets)
endfunction()

# The tests' own code (set-up and checks) compiles in about half the time at -O1
# with -g1, which still gives file and line in a backtrace; the libraries under
# test keep the build type's flags. Not -O0: the fixtures that fill large picture
# files run ten times slower unoptimised. A Debug build keeps its own flags.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(TERNOLK_TEST_OPTIONS "")
else()
  set(TERNOLK_TEST_OPTIONS -O1 -g1)
endif()

if(TERNOLK_BUILD_TESTS)
  _ternolk_pch_host(ternolk_pch_core_tests LINKS GTest::gtest GTest::gmock OPTIONS ${TERNOLK_TEST_OPTIONS}
    HEADERS ${TERNOLK_PCH_STD} <gtest/gtest.h> <gmock/gmock.h>)
  if(TERNOLK_WITH_QT)
    _ternolk_pch_host(ternolk_pch_window_tests LINKS Qt6::Widgets Qt6::Test GTest::gtest OPTIONS ${TERNOLK_TEST_OPTIONS}
      HEADERS ${TERNOLK_PCH_WIDGETS} <QtTest> <QAbstractButton> <QAbstractItemView> <QListWidget> <QSignalSpy>)
  endif()

  # Every core test, so a build can make just these (the sanitizer build does):
  # cmake --build DIR --target ternolk_core_checks; ctest -L core.
  add_custom_target(ternolk_core_checks)
  # Every window test (ctest -L window).
  add_custom_target(ternolk_window_checks)
endif()

function(ternolk_core_test name)
  cmake_parse_arguments(T "CLI;QT" "" "SOURCES;LIBS" ${ARGN})
  if(T_QT AND NOT TERNOLK_WITH_QT)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ternolk_test_support ternolk_test_env ${T_LIBS} GTest::gtest_main GTest::gmock)
  target_compile_options(${name} PRIVATE ${TERNOLK_TEST_OPTIONS})
  if(NOT T_QT)
    target_precompile_headers(${name} REUSE_FROM ternolk_pch_core_tests)
  endif()
  if(T_CLI)
    target_compile_definitions(${name} PRIVATE TERNOLK_CLI="$<TARGET_FILE:ternolk-cli>")
    add_dependencies(${name} ternolk-cli)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS core)
  add_dependencies(ternolk_core_checks ${name})
endfunction()

function(ternolk_window_test name)
  if(NOT TERNOLK_WITH_QT)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ternolk_test_support ternolk_test_env ${T_LIBS} Qt6::Test Qt6::Widgets)
  target_compile_options(${name} PRIVATE ${TERNOLK_TEST_OPTIONS})
  target_precompile_headers(${name} REUSE_FROM ternolk_pch_window_tests)
  add_test(NAME ${name} COMMAND ${name})
  if(WIN32)
    # Under wine: Qt's own Windows platform, its windows drawn on wine's X
    # display, and Qt Test's log on the standard output (with no console
    # attached Qt for Windows sends it to the debugger). One window test at a
    # time: as on Windows, the active window and the keyboard focus are the
    # desktop's, and two programs showing windows at once take them from each
    # other.
    set(platform "QT_QPA_PLATFORM=windows;QT_FORCE_STDERR_LOGGING=1")
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK desktop)
  else()
    set(platform "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS window
    ENVIRONMENT "${platform};TERNOLK_SETTINGS=${CMAKE_CURRENT_BINARY_DIR}/${name}_settings.tmx;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}_config")
  add_dependencies(ternolk_window_checks ${name})
endfunction()

function(ternolk_preview name)
  if(NOT TERNOLK_BUILD_PREVIEWS OR NOT TERNOLK_WITH_QT)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ternolk_test_support Qt6::Widgets)
  target_compile_options(${name} PRIVATE ${TERNOLK_TEST_OPTIONS})
endfunction()
