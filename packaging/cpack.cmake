# The Debian package, made with `cpack -G DEB` in the build folder. Included
# from the top-level CMakeLists.txt: CPack reads these settings from there.

set(CPACK_PACKAGE_NAME pinorama)
set(CPACK_PACKAGE_VENDOR "Pinorama developers")
set(CPACK_PACKAGE_CONTACT "Pinorama developers <pinorama@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "bowling game for blind and low-vision players, followed by ear")
# Below the summary line, as Debian shows it: lines of at most 72 characters,
# "." alone for an empty line.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Pinorama is a bowling game played entirely from the keyboard and"
  "followed by ear, in Brazilian Portuguese. A game has ten phases of ten"
  "throws; for each throw the player picks one of four directions with an"
  "arrow key, and the pins knocked down and the score are spoken. Results"
  "can be saved in a text file."
  "."
  "Every spoken screen is also shown in an 80x25 colour text window with"
  "large letters, a magnifier under the right mouse button and a six-key"
  "Braille chord keyboard.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pinorama)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

# Where Debian puts a package's files, whatever prefix this build was
# configured with; the game finds its data relative to its binary too.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_NAME pinorama)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pinorama developers <pinorama@localhost>")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries come from the binary's own links when dpkg-shlibdeps (package
# dpkg-dev) and `file` (which CPack runs to find the binaries) are at hand, else
# from this list. The window's font is loaded at run time; a build with the
# terminal alone (-DPINORAMA_BUILD_SDL=OFF) needs neither it nor the
# window's libraries.
find_program(PINORAMA_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(PINORAMA_FILE file)
if(PINORAMA_BUILD_SDL)
  set(pinorama_window_depends "libsdl2-ttf-2.0-0, libfontconfig1, ")
  set(pinorama_font_depends "fonts-dejavu-core")
else()
  set(pinorama_window_depends "")
  set(pinorama_font_depends "")
endif()
if(PINORAMA_DPKG_SHLIBDEPS AND PINORAMA_FILE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${pinorama_font_depends}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsdl2-2.0-0, ${pinorama_window_depends}libinih1, libsoundtouch1, libncursesw6, libspeechd2, libstdc++6, libc6")
  if(pinorama_font_depends)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${pinorama_font_depends}")
  endif()
endif()

# `cpack --config CPackSourceConfig.cmake`: the sources without build folders.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

include(CPack)
