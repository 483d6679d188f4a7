# The Windows build: programs that run under Wine at build and test time find Qt's DLLs.
if(NOT (WIN32 AND CMAKE_CROSSCOMPILING))
  return()
endif()
enable_language(RC)  # the program's icon
if(QT_TOOLCHAIN_RELOCATABLE_INSTALL_PREFIX)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/wine-run.sh
      --dlls ${QT_TOOLCHAIN_RELOCATABLE_INSTALL_PREFIX}/bin)
endif()

# Qt's offscreen platform on Windows reads its fonts from one folder: the window tests get the
# fonts the Debian build draws with.
file(GLOB NUVARO_TEST_FONT_FILES /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf
                                 /usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-*.ttf)
file(COPY ${NUVARO_TEST_FONT_FILES} DESTINATION ${CMAKE_BINARY_DIR}/test-fonts)
set(NUVARO_WINDOWS_TEST_ENVIRONMENT "QT_QPA_FONTDIR=Z:${CMAKE_BINARY_DIR}/test-fonts")

# libcsv for Windows, cross-built from Debian's source package by tools/build-libcsv-windows.sh.
if(NUVARO_WINDOWS_LIBCSV)
  list(APPEND CMAKE_FIND_ROOT_PATH ${NUVARO_WINDOWS_LIBCSV})
endif()
