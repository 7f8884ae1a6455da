# corvelle_module(<nom> SOURCES ... DEPENDS ...)
# One static library per module of app/ (shared in sanitizer builds); the
# shared library `app` gathers them.
set_property(GLOBAL PROPERTY CORVELLE_MODULES "")
function(corvelle_module nom)
  cmake_parse_arguments(M "" "" "SOURCES;DEPENDS" ${ARGN})
  corvelle_sources_ecrans(ecrans ${M_SOURCES})
  if(ecrans)
    list(REMOVE_ITEM M_SOURCES ${ecrans})
  endif()
  # Sanitized, every test program would carry its own instrumented copy of
  # the modules it links (some hundreds of MB each): they are shared there.
  if(CORVELLE_SANITIZER)
    add_library(module_${nom} SHARED ${M_SOURCES})
  else()
    add_library(module_${nom} STATIC ${M_SOURCES})
  endif()
  target_include_directories(module_${nom} PUBLIC "${PROJECT_SOURCE_DIR}/app")
  target_link_libraries(module_${nom} PUBLIC ${M_DEPENDS})
  target_compile_definitions(module_${nom} PRIVATE QT_NO_KEYWORDS)
  corvelle_module_accelere(module_${nom})
  # The module's screens, at -O1 (cmake/construction_rapide.cmake), go into
  # the same library; their headers stay above, so moc runs once for them.
  if(ecrans)
    add_library(module_${nom}_ecrans OBJECT ${ecrans})
    target_include_directories(module_${nom}_ecrans PRIVATE "${PROJECT_SOURCE_DIR}/app")
    target_link_libraries(module_${nom}_ecrans PRIVATE ${M_DEPENDS})
    target_compile_definitions(module_${nom}_ecrans PRIVATE QT_NO_KEYWORDS)
    corvelle_o1(module_${nom}_ecrans)
    set_target_properties(module_${nom}_ecrans PROPERTIES AUTOMOC OFF)
    corvelle_module_accelere(module_${nom}_ecrans)
    target_sources(module_${nom} PRIVATE $<TARGET_OBJECTS:module_${nom}_ecrans>)
  endif()
  # moc reads only the module's own headers: it need not wait for the modules below to be built.
  set_target_properties(module_${nom} PROPERTIES AUTOGEN_ORIGIN_DEPENDS OFF)
  # The meta-object code that moc writes (nine in ten of its classes are screens).
  if(CORVELLE_ECRANS_O1 AND CORVELLE_CONFIGS_O2)
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/module_${nom}_autogen/mocs_compilation.cpp"
      TARGET_DIRECTORY module_${nom} PROPERTIES COMPILE_OPTIONS $<$<CONFIG:${CORVELLE_CONFIGS_O2}>:-O1>)
  endif()
  set_property(GLOBAL APPEND PROPERTY CORVELLE_MODULES module_${nom})
endfunction()

# Every tests/<module>/test_*.cpp is one test program, linked with its
# module. Suites that use TestAvecBase get their own database on the shared
# server, which ctest starts once per run. The programs are many and each
# links whole modules, so their debug info is left out unless asked for.
option(CORVELLE_TESTS_DEBOGAGE "Keep debug info in the test programs" OFF)
# Their objects carry none either: it would be stripped at the link.
set(CORVELLE_OPTIONS_TESTS "")
if(NOT CORVELLE_TESTS_DEBOGAGE AND NOT CORVELLE_SANITIZER AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(CORVELLE_OPTIONS_TESTS -g0)
endif()
# Sanitized programs run several times slower.
set(CORVELLE_DELAI_TEST 900)
if(CORVELLE_SANITIZER)
  set(CORVELLE_DELAI_TEST 2700)
endif()
function(corvelle_tests_module m)
  file(GLOB_RECURSE fichiers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${m}/test_*.cpp")
  foreach(f ${fichiers})
    get_filename_component(nom "${f}" NAME_WE)
    string(REGEX REPLACE "^test_" "" nom "${nom}")
    set(cible test_${m}_${nom})
    add_executable(${cible} "${f}")
    set_target_properties(${cible} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    target_link_libraries(${cible} PRIVATE module_${m} corvelle_test_main GTest::gtest GTest::gmock)
    target_compile_options(${cible} PRIVATE ${CORVELLE_OPTIONS_TESTS})
    # The test headers precompiled once (tests/CMakeLists.txt).
    if(TARGET corvelle_entetes_tests)
      target_precompile_headers(${cible} REUSE_FROM corvelle_entetes_tests)
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CCACHE_PROGRAM)
        target_compile_options(${cible} PRIVATE -fpch-preprocess)
      endif()
    endif()
    if(NOT CORVELLE_TESTS_DEBOGAGE AND NOT CORVELLE_SANITIZER AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
      target_link_options(${cible} PRIVATE -Wl,--strip-debug)
    endif()
    add_test(NAME ${cible} COMMAND ${cible})
    set_tests_properties(${cible} PROPERTIES
      ENVIRONMENT "CORVELLE_DATA_DIR=${CORVELLE_DATA};QT_QPA_PLATFORM=offscreen;CORVELLE_TEST_CONNEXION=${CORVELLE_TEST_CONNEXION};CORVELLE_TEST_COURSES=${CMAKE_BINARY_DIR}/tests/courses"
      FIXTURES_REQUIRED serveur_mariadb
      TIMEOUT ${CORVELLE_DELAI_TEST})
    # Several workstations, a worker thread or a screen loading off the UI thread.
    file(READ "${f}" contenu)
    if(contenu MATCHES "course[A-Za-z]*\\(|<thread>|QThread|QtConcurrent|std::async|executerAsync|lireEnArrierePlan|/ecrans/|ecrans?_|dialogue_|qWait")
      set_tests_properties(${cible} PROPERTIES LABELS concurrence)
    endif()
  endforeach()
endfunction()
