# One static library per folder, built from every .cpp below it except its tests,
# benchmarks and fuzz targets; those are picked up from tests/, bench/ and tests/fuzz/.
#
#   vant_folder(name DEPS lib...)
#
#   tests/*.cpp        -> <name>_tests, registered with CTest
#   tests/fuzz/*.cpp   -> one executable per file, run briefly by CTest on generated input
#   bench/*.cpp        -> <name>_bench, not run by the tests (VANT_BENCHMARKS)
#
# VANT_SANITIZE builds everything with ASan and UBSan (any undefined behaviour stops the test)
# and keeps asserts, which are the table bounds checks, on. VANT_LIBFUZZER (clang) builds the
# same way and links the fuzz targets with libFuzzer instead of the deterministic driver.
if(VANT_SANITIZE OR VANT_LIBFUZZER)
  set(vant_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  # -g1 keeps the line tables the reports need at a fraction of the full debug info's build time.
  add_compile_options(${vant_sanitizers} -fno-omit-frame-pointer -O1 -g1 -UNDEBUG)
  add_link_options(${vant_sanitizers})
endif()
if(VANT_SANITIZE)
  # Every test program runs through testing/run_sanitized, which sets up the leak check.
  # gcc links the sanitizers' runtime as a shared library that must be loaded first; clang links
  # it into each program, and there is nothing to load before the others.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(vant_asan_library -)
  else()
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                    OUTPUT_VARIABLE vant_asan_library OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  # The Mesa driver run_sanitized loads first, found once here rather than at every test's start.
  execute_process(COMMAND sh -c "ldconfig -p | grep -m1 -o '/[^ ]*/libGLX_mesa.so.0'"
                  OUTPUT_VARIABLE vant_glx OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(vant_dri_driver -)
  if(vant_glx)
    get_filename_component(vant_glx_folder ${vant_glx} DIRECTORY)
    if(EXISTS ${vant_glx_folder}/dri/swrast_dri.so)
      set(vant_dri_driver ${vant_glx_folder}/dri/swrast_dri.so)
    endif()
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/testing/run_sanitized ${vant_asan_library} ${vant_dri_driver})
  # The tree's programs are tests' programs: linked at a fixed address, they start without the
  # loader first relocating the million pointers of their sanitizer data.
  add_link_options(-no-pie)
endif()
if(VANT_LIBFUZZER)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
# VANT_TSAN builds everything with ThreadSanitizer, for the soak of whole flights (scripts/soak):
# the program's own threads, the sound library's mixer and the software renderer's workers meet
# in the flights' memory. It cannot be combined with VANT_SANITIZE.
if(VANT_TSAN)
  if(VANT_SANITIZE OR VANT_LIBFUZZER)
    message(FATAL_ERROR "VANT_TSAN cannot be combined with VANT_SANITIZE or VANT_LIBFUZZER")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=thread)
endif()

# A test program's own code (test bodies, fixtures, drivers) is built unoptimised under the
# sanitizers: the code under test stays at -O1, and the test bodies, most of the build, compile in
# little more than half the time. Benchmarks built in that tree are never timed.
function(vant_test_program target)
  if(VANT_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# A test program of many files reads GoogleTest's headers once, precompiled, instead of once in
# every file: they are a quarter of the compile of a small test file. A compiler cache does not
# keep what is compiled with a precompiled header, so a tree built through one goes without.
function(vant_test_headers target)
  if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <filesystem> <map> <sstream> <string> <vector>)
  endif()
endfunction()

# The menu's front end and its dialogs read Qt's widget headers in most of their files, and those
# files are the costliest of the build: such a folder and its tests read them once, precompiled, as
# the test programs read GoogleTest's (and not through a compiler cache either). A folder where
# few files read them is better off without: each file would load the headers it does not need.
function(vant_qt_headers name)
  if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(qt <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QComboBox> <QListWidget>
           <QScrollBar> <QGridLayout> <QKeyEvent> <QMouseEvent> <QTimer> <QPainter> <QImage>)
    target_precompile_headers(${name} PRIVATE ${qt} <map> <string> <vector>)
    if(TARGET ${name}_tests)
      target_precompile_headers(${name}_tests PRIVATE ${qt} <QTest>)
    endif()
  endif()
endfunction()

# ctest's slots are half cores: scripts/test runs ctest at vant_slots_per_core slots a core (it
# reads the count from the tree), a test that keeps a core busy takes a whole core's slots, and a
# test whose programs mostly wait on the real clock (a network session's programs held to the wall
# clock, a minute for a freed place, 15 s for a silent peer) takes only what it uses, so that such
# tests wait side by side instead of each holding a core.
set(vant_slots_per_core 2)
file(WRITE ${CMAKE_BINARY_DIR}/test_slots_per_core "${vant_slots_per_core}\n")
# A test program runs flat out on one core, unless it says otherwise.
set(vant_one_core PROCESSORS ${vant_slots_per_core})
# Network sessions on the loopback interface (a test's RESOURCE_GROUPS vant_sessions:1) fly two at
# a time, each on ports of its own: some measure their peers' delays and silences on the wall
# clock, and three at once on a crowded machine made those delays the machine's rather than the
# link's (a host stalled past 15 s, a relaunch missed by seconds). The flights on their own clocks
# beside them run at a lower priority, so that a session's programs get the processor when they ask.
set(vant_sessions_at_once 2)
file(WRITE ${CMAKE_BINARY_DIR}/test_resources.json
     "{\"version\": {\"major\": 1, \"minor\": 0},\n"
     " \"local\": [{\"vant_sessions\": [{\"id\": \"0\", \"slots\": ${vant_sessions_at_once}}]}]}\n")
set(CTEST_RESOURCE_SPEC_FILE ${CMAKE_BINARY_DIR}/test_resources.json)

# The long tests, their seconds on two cores and the cores each keeps busy: ctest starts the
# costliest first, so that each runs beside the short ones instead of after them with a core idle.
# A fresh tree has no times of earlier runs for ctest to go by; these are what it has. Call it
# after the gtest_discover_tests whose TEST_LISTs it names; a name no program lists any more is
# passed over.
# A test keeps a core for every program it flies flat out side by side (all of them where it flies
# more than the run has): a sanitized program each flight takes half a gigabyte and more, and the
# costliest started together ran an 8-core machine of 24 GiB out of memory. So no more programs fly
# flat out at once than the run has cores, or than the one test that flies the most, while a test
# that flies one at a time leaves the second of two cores to the rest. A program held to the wall
# clock (a network session's host, a paced client) keeps half a core ("0.5"), and the test that
# flies two such keeps one.
#
#   vant_test_costs(LISTS test_list... COSTS "Suite.Test seconds cores"...)
function(vant_test_costs)
  cmake_parse_arguments(ARG "" "" "LISTS;COSTS" ${ARGN})
  set(text "set(vant_listed")
  foreach(list ${ARG_LISTS})
    string(APPEND text " \${${list}}")
  endforeach()
  string(APPEND text ")\n")
  foreach(entry ${ARG_COSTS})
    string(REGEX MATCH "^([^ ]+) ([0-9]+) ([0-9]+)(\\.5)?$" matched "${entry}")
    if(NOT matched OR "${CMAKE_MATCH_3}${CMAKE_MATCH_4}" STREQUAL "0")
      message(FATAL_ERROR "vant_test_costs: \"${entry}\" is not \"Suite.Test seconds cores\" (cores whole or .5)")
    endif()
    math(EXPR slots "${CMAKE_MATCH_3} * ${vant_slots_per_core}")
    if(CMAKE_MATCH_4)
      math(EXPR slots "${slots} + ${vant_slots_per_core} / 2")
    endif()
    string(APPEND text "set([==[vant_cost_${CMAKE_MATCH_1}]==] ${CMAKE_MATCH_2})\n")
    string(APPEND text "set([==[vant_slots_${CMAKE_MATCH_1}]==] ${slots})\n")
  endforeach()
  # A parameterised test's name goes on with its parameter after "  # GetParam() = ".
  string(APPEND text [==[
foreach(test IN LISTS vant_listed)
  string(REGEX REPLACE "  # GetParam.*" "" plain "${test}")
  if(DEFINED "vant_cost_${plain}")
    set_tests_properties("${test}" PROPERTIES COST "${vant_cost_${plain}}" PROCESSORS "${vant_slots_${plain}}")
  endif()
endforeach()
]==])
  get_property(count DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  list(LENGTH count count)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/test_costs_${count}.cmake)
  file(WRITE ${script} "${text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# A test that writes thousands of files keeps its temporary folders in memory where the machine
# has it: every file is synced to its disk as it is written, and on disk those syncs were most of
# such a test's time (a fuzz target of 3000 runs waited 80 s on them and ran 7 s).
function(vant_test_in_memory test)
  if(IS_DIRECTORY /dev/shm)
    set_tests_properties(${test} PROPERTIES ENVIRONMENT TMPDIR=/dev/shm)
  endif()
endfunction()

function(vant_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  list(FILTER sources EXCLUDE REGEX "/(tests|bench)/")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()

  file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(test_sources)
    add_executable(${name}_tests ${test_sources})
    vant_test_program(${name}_tests)
    vant_test_headers(${name}_tests)
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} vant_testing GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name}_tests PRIVATE VANT_TEST_DATA="${dir}/tests/data")
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${vant_one_core})
  endif()

  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${dir}/tests/fuzz/*.cpp)
  foreach(fuzz_source ${fuzz_sources})
    get_filename_component(fuzz_name ${fuzz_source} NAME_WE)
    add_executable(${name}_${fuzz_name} ${fuzz_source})
    vant_test_program(${name}_${fuzz_name})
    target_link_libraries(${name}_${fuzz_name} PRIVATE ${name} ${ARG_TEST_DEPS} vant_testing)
    # Inputs that once found a fault are kept as files beside the target and fed as seeds.
    set(seed_dir ${dir}/tests/fuzz/${fuzz_name}.seeds)
    if(VANT_LIBFUZZER)
      target_link_libraries(${name}_${fuzz_name} PRIVATE vant_libfuzzer_seeds -fsanitize=fuzzer)
    else()
      target_link_libraries(${name}_${fuzz_name} PRIVATE vant_fuzz_driver)
      add_test(NAME ${name}.${fuzz_name} COMMAND ${name}_${fuzz_name} --runs=3000 --seeds=${seed_dir})
      set_tests_properties(${name}.${fuzz_name} PROPERTIES ${vant_one_core})
      vant_test_in_memory(${name}.${fuzz_name})
    endif()
  endforeach()

  file(GLOB bench_sources CONFIGURE_DEPENDS ${dir}/bench/*.cpp)
  if(bench_sources AND VANT_BENCHMARKS)
    add_executable(${name}_bench ${bench_sources})
    vant_test_program(${name}_bench)
    target_link_libraries(${name}_bench PRIVATE ${name} ${ARG_TEST_DEPS} benchmark::benchmark_main)
  endif()
endfunction()
