# isle_library(<name> [EXCLUDE <subdir>...] DEPS <targets>...)
# One static library per layer folder, made of every source under the folder, so
# adding a class never means editing a build file.
function(isle_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${excluded}/")
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/CMakeLists.txt$")
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    # A layer with no sources yet still carries its dependencies.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Layer libraries in dependency order. Registration of types sits in static initialisers, so
# executables link the layers whole: a class nobody names directly must still be registered.
set(ISLE_LAYERS engine framework devtools_menu services presentation game devtools)

# isle_link_layers(<target> <top layer>): links every layer up to <top layer>, whole.
function(isle_link_layers target top)
  set(libs "")
  foreach(layer ${ISLE_LAYERS})
    get_target_property(kind ${layer} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      list(APPEND libs "-Wl,--whole-archive" "$<TARGET_FILE:${layer}>" "-Wl,--no-whole-archive")
    endif()
    list(APPEND libs ${layer})
    if(layer STREQUAL top)
      break()
    endif()
  endforeach()
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()

# isle_test(<name> DIR <folder under tests/> DEPS <top layer>)
# One GoogleTest program per layer; ctest runs every case in its own process.
function(isle_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  isle_link_layers(${name} ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE engine_testing GTest::gtest GTest::gmock GTest::gtest_main PkgConfig::HTTPLIB)
  target_compile_definitions(${name} PRIVATE ISLE_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
