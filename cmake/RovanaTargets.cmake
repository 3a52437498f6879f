# SPDX-FileCopyrightText: 2026 The Rovana developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers shared by the layer, test, benchmark and fuzz folders.

# rovana_test(NAME SOURCES ... LIBS ... [WINDOW] [WHOLE] [EXCLUSIVE])
#   A GoogleTest executable. Its cases are found when the tests run (not at build time,
#   since window tests need the X server that the test script starts). WINDOW labels it
#   "window" (needs a display); WHOLE registers the executable as one test, for suites
#   whose cases share a costly set-up such as a browser. EXCLUSIVE is for suites that play
#   video or drive the browser: no two of them run at once, since on two cores they would
#   starve each other's real-time playback and page loads.
function(rovana_test name)
  cmake_parse_arguments(T "WINDOW;WHOLE;EXCLUSIVE" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  set(labels plain)
  if(T_WINDOW)
    set(labels window)
  endif()
  # Tests never reach the network: no online map tiles (a test that wants them serves its own).
  set(lock ENVIRONMENT ROVANA_ONLINE_TILES=0)
  if(T_EXCLUSIVE)
    list(APPEND lock RESOURCE_LOCK display_heavy)
  endif()
  if(T_WHOLE)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 600 ${lock})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
      PROPERTIES LABELS "${labels}" TIMEOUT 300 ${lock})
  endif()
endfunction()

# rovana_bench(NAME SOURCES ... LIBS ...): a Google Benchmark executable.
function(rovana_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()

# Sanitizers of the fuzz build: an undefined-behaviour report stops the run like a crash.
set(ROVANA_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined)

# Builds a library, and the libraries it links in turn, with coverage feedback and the
# sanitizers: the fuzzer steers by the edges of the code under test, not of the harness.
# Whatever else links the library (rovana-gps) gets the sanitizer runtimes with it.
function(rovana_fuzz_instrument lib)
  get_target_property(imported ${lib} IMPORTED)
  get_target_property(done ${lib} ROVANA_FUZZ_INSTRUMENTED)
  if(imported OR done)
    return()
  endif()
  set_target_properties(${lib} PROPERTIES ROVANA_FUZZ_INSTRUMENTED ON)
  target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link ${ROVANA_FUZZ_SANITIZERS})
  target_link_options(${lib} INTERFACE ${ROVANA_FUZZ_SANITIZERS})
  get_target_property(deps ${lib} LINK_LIBRARIES)
  foreach(dep IN LISTS deps)
    if(TARGET ${dep})
      rovana_fuzz_instrument(${dep})
    endif()
  endforeach()
endfunction()

# rovana_fuzz(NAME SOURCES ... LIBS ...): a libFuzzer target, built with clang, over
# instrumented libraries.
function(rovana_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${ROVANA_FUZZ_SANITIZERS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer ${ROVANA_FUZZ_SANITIZERS})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  foreach(lib IN LISTS F_LIBS)
    rovana_fuzz_instrument(${lib})
  endforeach()
endfunction()
