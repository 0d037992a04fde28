# Project-wide compiler settings shared by every target.
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# AddressSanitizer and UndefinedBehaviorSanitizer over everything built, with GCC or Clang. The fuzz
# targets need them too.
if(VARNO_SANITIZE OR VARNO_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# libFuzzer steers by the coverage of the code under test, so every library is built with its
# coverage counters; only the fuzz targets link libFuzzer's main.
if(VARNO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VARNO_FUZZ needs Clang: configure with -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Clang keeps its sanitizer runtimes in the executable: a shared object built with them has undefined
# references until it is loaded, so it cannot be linked with --no-undefined.
if((VARNO_SANITIZE OR VARNO_FUZZ) AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(VARNO_NO_UNDEFINED_LINK_OPTION "")
else()
  set(VARNO_NO_UNDEFINED_LINK_OPTION "-Wl,--no-undefined")
endif()

# Qt's meta-object, resource and form compilers for every target that asks for them.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

# varno_add_test(NAME SOURCES... LIBS ... [RESOURCE_LOCK NAME]): one GoogleTest executable registered
# with CTest.
# Window tests run on Qt's offscreen platform.
function(varno_add_test name)
  cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Tests that share something outside the program (a server's database) name it as a lock, so
  # that ctest never runs two of them at once.
  set(lock "")
  if(ARG_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  # Each test carries its program's name as a label, so that a pass can pick programs (ctest -L).
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${name} ${lock} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VARNO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# varno_add_fuzzer(NAME SOURCES... LIBS ...): a libFuzzer target, built only with VARNO_FUZZ; the target
# varno_fuzzers builds them all. A target's seeds live in the folder "corpus" beside its source.
function(varno_add_fuzzer name)
  if(NOT VARNO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TARGET varno_fuzzers)
    add_custom_target(varno_fuzzers)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  add_dependencies(varno_fuzzers ${name})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
