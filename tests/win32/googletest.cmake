# GoogleTest for the Windows cross build, from the sources Debian's
# libgtest-dev installs.
set(PINORAMA_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT EXISTS ${PINORAMA_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "The Windows tests need the GoogleTest sources in "
    "${PINORAMA_GOOGLETEST_SOURCE} (Debian: libgtest-dev)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${PINORAMA_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
add_library(GTest::gtest ALIAS gtest)
add_library(GTest::gtest_main ALIAS gtest_main)

# Tests that look at what only POSIX systems have.
set(PINORAMA_POSIX_ONLY_TESTS
  ${PROJECT_SOURCE_DIR}/tests/platform/config_lookup_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/platform/posix_file_system_test.cpp)

# Starting Wine costs seconds, so a test program is one test: it runs all of
# its cases in one Wine process.
function(pinorama_wine_test target)
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES TIMEOUT 600 LABELS wine)
endfunction()
