# The Windows sources of the host (core, Win32 platform layer, resources,
# entry) and their test programs, cross-compiled with mingw-w64; the tests run
# under Wine (tests/host).
find_program(CORVELLE_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
find_program(CORVELLE_MINGW_WINDRES NAMES x86_64-w64-mingw32-windres)
if(NOT CORVELLE_MINGW_CXX OR NOT CORVELLE_MINGW_WINDRES)
  message(FATAL_ERROR "mingw-w64 introuvable (x86_64-w64-mingw32-g++, x86_64-w64-mingw32-windres) : "
    "les sources Windows du programme hôte doivent être compilées. "
    "Installez g++-mingw-w64-x86-64 (scripts/installer-dependances.sh).")
endif()
find_program(CORVELLE_WINE64 NAMES wine64 PATHS /usr/lib/wine)
find_program(CORVELLE_WINESERVER NAMES wineserver PATHS /usr/lib/wine)
if(NOT CORVELLE_WINE64 OR NOT CORVELLE_WINESERVER)
  message(FATAL_ERROR "wine64 introuvable : les tests Windows du programme hôte tournent sous Wine. "
    "Installez wine64 (scripts/installer-dependances.sh).")
endif()
set(CORVELLE_GTEST_SOURCES "/usr/src/googletest" CACHE PATH "Sources of GoogleTest, built for the Windows tests")
if(NOT EXISTS "${CORVELLE_GTEST_SOURCES}/googletest/src/gtest-all.cc")
  message(FATAL_ERROR "Sources de GoogleTest introuvables dans ${CORVELLE_GTEST_SOURCES} (paquet libgtest-dev).")
endif()

include(ExternalProject)
set(binaires "${CMAKE_CURRENT_BINARY_DIR}/windows")
set(lanceur "")
if(CCACHE_PROGRAM)
  set(lanceur "-DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE_PROGRAM}")
endif()
ExternalProject_Add(hote_windows
  SOURCE_DIR "${CMAKE_CURRENT_SOURCE_DIR}/windows"
  BINARY_DIR "${binaires}"
  CMAKE_ARGS
    "-DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake"
    "-DCMAKE_BUILD_TYPE=Release"
    "-DCMAKE_COMPILE_WARNING_AS_ERROR=${CORVELLE_AVERTISSEMENTS_ERREURS}"
    "-DCORVELLE_MINGW_CXX=${CORVELLE_MINGW_CXX}"
    "-DCORVELLE_MINGW_WINDRES=${CORVELLE_MINGW_WINDRES}"
    "-DHOTE_SOURCES=${CMAKE_CURRENT_SOURCE_DIR}"
    "-DHOTE_TESTS=${PROJECT_SOURCE_DIR}/tests/host/windows"
    "-DGTEST_SOURCES=${CORVELLE_GTEST_SOURCES}"
    "-DHOTE_ICONE=${CORVELLE_ICONE}"
    "-DHOTE_MANIFESTE=${CORVELLE_MANIFESTE}"
    "-DCORVELLE_VERSION_TEXTE=${CORVELLE_VERSION_TEXTE}"
    "-DCORVELLE_VERSION_VIRGULES=${CORVELLE_VERSION_VIRGULES}"
    ${lanceur}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  DEPENDS hote_icone
  BUILD_BYPRODUCTS "${binaires}/test_hote_windows.exe" "${binaires}/hote_essai.exe")

set(CORVELLE_HOTE_WINDOWS "${binaires}" CACHE INTERNAL "")
