# Helpers shared by the subsystem CMakeLists.

# kolvar_floor_library(name sources...): the static library of one floor;
# its includes are named from the source root.
function(kolvar_floor_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# The toolkit-free floors together, for tools and fuzz targets.
set(KOLVAR_CORE_LIBS kolvar_engine_core kolvar_histo kolvar_editors_core kolvar_nucdata kolvar_ground)

# The library a core test links, by the test's folder under tests/ (which
# mirrors the product's): the floor it tests, and with it the floors below.
set(KOLVAR_TEST_FLOORS
  "ground=kolvar_ground"
  "nucdata=kolvar_nucdata"
  "plots/histo=kolvar_histo"
  "editors/core=kolvar_editors_core"
  "engine=kolvar_engine_core")

# kolvar_add_test(name SOURCES a.cpp b.cpp [GUI] [LIBS ...])
# A core test links only the toolkit-free floor of its folder; a GUI test
# links the whole program and runs the real widgets, so it gets
# G_DEBUG=fatal-warnings and needs a display.
function(kolvar_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  if(T_GUI)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/gui_main.cpp)
    target_link_libraries(${name} PRIVATE kolvar_app GTest::gtest ${T_LIBS})
  else()
    file(RELATIVE_PATH area ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    set(floor "")
    foreach(row IN LISTS KOLVAR_TEST_FLOORS)
      string(REPLACE "=" ";" pair "${row}")
      list(GET pair 0 dir)
      list(GET pair 1 lib)
      if(floor STREQUAL "" AND (area STREQUAL dir OR area MATCHES "^${dir}/"))
        set(floor ${lib})
      endif()
    endforeach()
    if(floor STREQUAL "")
      message(FATAL_ERROR "tests/${area}: no toolkit-free floor for core test ${name}")
    endif()
    target_link_libraries(${name} PRIVATE ${floor} GTest::gtest GTest::gtest_main ${T_LIBS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set(env "KOLVAR_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(T_GUI)
    list(APPEND env "G_DEBUG=fatal-warnings")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
endfunction()

# kolvar_add_fuzzer(name source.cpp): libFuzzer target over the toolkit-free
# floors.
function(kolvar_add_fuzzer name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${KOLVAR_CORE_LIBS})
endfunction()
