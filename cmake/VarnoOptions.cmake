# Project-wide compiler settings shared by every target.
add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(VARNO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Qt's meta-object, resource and form compilers for every target that asks for them.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)

# varno_add_test(NAME SOURCES... LIBS ...): one GoogleTest executable registered with CTest.
# Window tests run on Qt's offscreen platform.
function(varno_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VARNO_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# varno_add_fuzzer(NAME SOURCES... LIBS ...): a libFuzzer target, built only with VARNO_FUZZ.
function(varno_add_fuzzer name)
  if(NOT VARNO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()
