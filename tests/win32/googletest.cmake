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
# It names its targets GTest::gtest and GTest::gtest_main as well.

# Tests that look at what only POSIX systems have (the results file's tests
# make named pipes and links), and the mixer's tests: its speech-speed
# stretcher needs SoundTouch, which has no mingw-w64 build in Debian (the
# Windows program plays through the system's own sound).
set(PINORAMA_POSIX_ONLY_TESTS
  ${PROJECT_SOURCE_DIR}/tests/game/results_file_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/platform/audio_mixer_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/platform/mixer_settings_test.cpp)

# Cases that look at what Windows does otherwise, left out of the Windows run:
# - the settings file is read with Windows' own private-profile rules, which
#   know no comment after a value;
# - Windows has no /dev/full, and cannot remove the current folder.
set(PINORAMA_NOT_ON_WINDOWS
  DisplaySettingsTest.ReadsEachCase
  ComfortSettingsTest.ReadsEachCase
  Failures/SaveFailureTest.EndsWithTheErrorBoxAndLosesNoRecord/disk_full
  Failures/SaveFailureTest.EndsWithTheErrorBoxAndLosesNoRecord/directory_gone)
list(JOIN PINORAMA_NOT_ON_WINDOWS ":" pinorama_wine_exclusions)

# Starting Wine costs seconds, so a test program is one test: it runs all of
# its cases in one Wine process.
function(pinorama_wine_test target)
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1
           --gtest_filter=-${pinorama_wine_exclusions})
  set_tests_properties(${target} PROPERTIES TIMEOUT 180 LABELS wine)
endfunction()
