# ov_add_test(NAME SOURCES <files...> [XVFB] [SCREEN WxH] [SANITIZE] [LEVEL <level>] [LIBS <targets...>])
#
# Makes one QtTest program and registers it with CTest. The program links
# the level library that holds the unit under test (LEVEL, for instance
# olvane_items; olvane_core, every level, when none is given) and, from the
# items level up, the shared test support (tests/support). Every run gets a
# fresh temporary HOME and XDG folders (so no test touches the real user's
# settings) and the offscreen platform, or a real X server from xvfb-run
# when XVFB is given, of the size SCREEN gives; every on-screen test names
# the size it was written for, and one started on an X server of another size
# (tests/run-test.sh without OV_XVFB_SCREEN gives 1280x1024) starts itself
# again on an X server of its own of that size (tests/support/OvTestScreen.cpp). OV_TEST_DATA names the fixture folder
# tests/<subsystem>/data beside the test's source; OV_TEST_SUPPORT_DIR the
# shared helpers of tests/support (the fixture HTTP server among them). The
# merge library (olvane_merge_lib) stands apart from the levels: its tests
# take neither resources nor test support. SANITIZE marks a test of hostile input,
# or of what owns and frees the page's items, the palettes and the drawing
# controllers: it carries the label "sanitize" and ov_sanitize_tests builds it,
# so that a build with OV_SANITIZE builds and runs just those (scripts/test.sh),
# with leak detection on and tests/lsan.supp naming the toolkit's own leaks.
add_custom_target(ov_sanitize_tests)
if(OV_SANITIZE)
  add_library(ov_keep_libraries_loaded OBJECT ${PROJECT_SOURCE_DIR}/tests/support/OvKeepLibrariesLoaded.cpp)
endif()

# What every test file of a level is compiled and linked with. A test's own
# code is compiled without optimisation and with line tables only: what it
# tests lives in the level libraries, built as the program is, and
# optimising the test files took about half of the whole build's compile
# time (their full debug information a fifth of what was left).
function(ov_test_compile_settings target level)
  target_compile_options(${target} PRIVATE -O0 -g1)
  target_link_libraries(${target} PRIVATE ${level} Qt5::Test)
  if(NOT level MATCHES "^olvane_(base|model|merge_lib)$")
    target_link_libraries(${target} PRIVATE ov_test_support)
  endif()
endfunction()

# Test programs share precompiled copies of the toolkit's and the standard
# library's headers: parsing those was half of a test file's compile time.
# One copy serves the items level and those above it (they differ in no
# macro those headers look at), one the two levels below; the merge
# library's tests, which link little of the toolkit, get one per set of
# toolkit modules they add. Each copy is
# made by a small object library with the tests' own compile settings; the
# compiler checks that a copy fits and parses the headers itself if not
# (clang refuses such a copy instead: its builds parse the headers).
function(ov_test_precompiled_headers target level libs)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  if(level STREQUAL "olvane_merge_lib")
    set(carrier ov_test_headers_merge_lib)
    set(carrier_libs)
    foreach(lib IN LISTS libs)
      if(lib MATCHES "^Qt5::(.*)$")
        string(APPEND carrier _${CMAKE_MATCH_1})
        list(APPEND carrier_libs ${lib})
      endif()
    endforeach()
    set(headers <QtTest> ${OV_PRECOMPILED_STANDARD_HEADERS})
  else()
    if(level MATCHES "^olvane_(base|model)$")
      set(carrier ov_test_headers_base)
      set(level olvane_base)
    else()
      set(carrier ov_test_headers)
      set(level olvane_items)
    endif()
    set(headers <QtTest> <QtWidgets> ${OV_PRECOMPILED_STANDARD_HEADERS})
  endif()
  if(NOT TARGET ${carrier})
    add_library(${carrier} OBJECT ${PROJECT_SOURCE_DIR}/tests/support/OvTestHeaders.cpp)
    ov_test_compile_settings(${carrier} ${level})
    target_link_libraries(${carrier} PRIVATE ${carrier_libs})
    target_precompile_headers(${carrier} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${carrier})
  # The file the toolkit's moc step makes is empty for a test (its moc
  # output is included by the test file itself): loading the headers would
  # cost more than it saves.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(ov_add_test name)
  cmake_parse_arguments(T "XVFB;SANITIZE" "LEVEL;SCREEN" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LEVEL)
    set(T_LEVEL olvane_core)
  endif()
  add_executable(${name} ${T_SOURCES})
  ov_test_compile_settings(${name} ${T_LEVEL})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  if(NOT T_LEVEL MATCHES "^olvane_(core|merge_lib)$")
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:olvane_resources>)
  endif()
  ov_test_precompiled_headers(${name} ${T_LEVEL} "${T_LIBS}")
  target_compile_definitions(${name} PRIVATE
    OV_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    OV_BINARY_DIR="${CMAKE_BINARY_DIR}"
    OV_TEST_SUPPORT_DIR="${PROJECT_SOURCE_DIR}/tests/support")
  if(T_XVFB)
    set(platform xvfb)
    # The on-screen tests take the longest: a parallel run starts them first,
    # so that none of them is left running alone at its end.
    set(cost COST 30)
  else()
    set(platform offscreen)
  endif()
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/run-test.sh ${platform} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ${cost})
  if(T_SANITIZE)
    set_tests_properties(${name} PROPERTIES LABELS sanitize)
    add_dependencies(ov_sanitize_tests ${name})
  endif()
  if(OV_SANITIZE)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1")
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:ov_keep_libraries_loaded>)
    target_link_options(${name} PRIVATE -Wl,--export-dynamic-symbol=dlclose)
  endif()
  if(T_SCREEN)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT OV_XVFB_SCREEN=${T_SCREEN})
    # Started on a screen of another size, the test starts itself again on
    # an X server of its own of this size.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/OvTestScreen.cpp)
    target_compile_definitions(${name} PRIVATE OV_TEST_SCREEN="${T_SCREEN}")
  endif()
endfunction()
