# Helpers shared by the subsystem CMakeLists.

# Sources of the toolkit-free core / of the GTK layer, relative to the caller.
function(kolvar_core_sources)
  target_sources(kolvar_core PRIVATE ${ARGN})
endfunction()
function(kolvar_gui_sources)
  if(TARGET kolvar_gui)
    target_sources(kolvar_gui PRIVATE ${ARGN})
  endif()
endfunction()

# kolvar_add_test(name SOURCES a.cpp b.cpp [GUI])
# A core test links only kolvar_core; a GUI test links the GTK layer and runs
# the real widgets, so it gets G_DEBUG=fatal-warnings and needs a display.
function(kolvar_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  if(T_GUI)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/gui_main.cpp)
    target_link_libraries(${name} PRIVATE kolvar_gui GTest::gtest ${T_LIBS})
  else()
    target_link_libraries(${name} PRIVATE kolvar_core GTest::gtest GTest::gtest_main ${T_LIBS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set(env "KOLVAR_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
          "KOLVAR_SHARED_DIR=${CMAKE_SOURCE_DIR}/../shared")
  if(T_GUI)
    list(APPEND env "G_DEBUG=fatal-warnings")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
endfunction()

# kolvar_add_fuzzer(name source.cpp): libFuzzer target over the core.
function(kolvar_add_fuzzer name)
  add_executable(${name} ${ARGN})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE kolvar_core)
endfunction()
