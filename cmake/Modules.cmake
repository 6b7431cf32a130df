# Warnings for our own code only; system headers are SYSTEM and stay quiet.
add_library(party_warnings INTERFACE)
target_compile_options(party_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)
# g++ 12 at -O3 reports overlaps inside std::string's own operator+ that cannot happen (GCC bug 105329).
target_compile_options(party_warnings INTERFACE -Wno-restrict)

set_property(GLOBAL PROPERTY PARTY_LIBS "")

# party_module(NAME [SUBDIRS folders...] [DEPS targets...]): a static library from every .cpp in the
# current folder and in the named subfolders, named party_NAME, included as <folder/Header.h> from the
# repository root.
function(party_module name)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS" ${ARGN})
  set(patterns "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(sub ${ARG_SUBDIRS})
    list(APPEND patterns "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  add_library(party_${name} STATIC ${sources})
  target_include_directories(party_${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(party_${name} PUBLIC ${ARG_DEPS} PRIVATE party_warnings)
  # The sanitizer build's whole matches spend their time in the game's own code: at -O1 it runs
  # several times faster with every sanitizer check kept. Test sources stay at -O0, quick to build.
  if(PARTY_SANITIZE)
    target_compile_options(party_${name} PRIVATE -O1)
  endif()
  set_property(GLOBAL APPEND PROPERTY PARTY_LIBS party_${name})
endfunction()

# party_discover_tests(TARGET LONG [PROPERTIES...]): the target's gtest cases as ctest tests, labelled "quick"
# (`ctest -L quick`, the run after each change) but for those the gtest filter LONG names ("Suite.*:Other.Case"):
# whole matches and real processes, labelled "long" and started first, so that a few cores end together.
function(party_discover_tests target long)
  if(long)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${long}" PROPERTIES LABELS quick ${ARGN})
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "${long}" PROPERTIES LABELS long COST 1000 ${ARGN})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS quick ${ARGN})
  endif()
endfunction()

# party_test(NAME [LIBS targets...] [LONG filter]): one test binary from every .cpp in the current folder, its
# tests labelled as party_discover_tests says.
function(party_test name)
  cmake_parse_arguments(ARG "" "LONG" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    message(STATUS "test_${name}: no sources yet")
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} party_test_support GTest::gtest_main GTest::gmock party_warnings)
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  party_discover_tests(test_${name} "${ARG_LONG}" ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()

# Adds every direct subfolder of FOLDER that has a CMakeLists.txt, in alphabetical order.
macro(party_add_folders folder)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_SOURCE_DIR}/${folder}/*")
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endmacro()

# party_fuzz(NAME SOURCES files... [LIBS targets...]): a fuzz target defining LLVMFuzzerTestOneInput.
# Always: test_fuzz_NAME, a ctest that replays fuzz/corpus/NAME/* and many random inputs through it (g++, sanitizers
# of the test build). With clang++: also the target fuzz_NAME, a real libFuzzer binary (`cmake --build B -t fuzz_NAME`),
# built from SOURCES alone, so list every .cpp the decoder needs.
find_program(PARTY_CLANGXX clang++)
function(party_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT PARTY_TESTS)
    return()
  endif()
  add_executable(test_fuzz_${name} ${ARG_SOURCES} "${CMAKE_SOURCE_DIR}/fuzz/ReplayMain.cpp")
  target_include_directories(test_fuzz_${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(test_fuzz_${name} PRIVATE ${ARG_LIBS} party_warnings)
  set_target_properties(test_fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  add_test(NAME fuzz_replay.${name} COMMAND test_fuzz_${name} "${CMAKE_SOURCE_DIR}/fuzz/corpus/${name}")
  set_tests_properties(fuzz_replay.${name} PROPERTIES LABELS quick)
  if(PARTY_CLANGXX)
    set(out "${CMAKE_BINARY_DIR}/fuzz/fuzz_${name}")
    add_custom_command(OUTPUT "${out}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/fuzz"
      COMMAND "${PARTY_CLANGXX}" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I "${CMAKE_SOURCE_DIR}"
              ${ARG_SOURCES} -o "${out}" -lfmt -lcrypto -lz
      DEPENDS ${ARG_SOURCES} VERBATIM)
    add_custom_target(fuzz_${name} DEPENDS "${out}")
  endif()
endfunction()
