# ov_add_test(NAME SOURCES <files...> [XVFB] [SANITIZE] [CORE <target>] [LIBS <targets...>])
#
# Makes one QtTest program linked with olvane_core and registers it with
# CTest. Every run gets a fresh temporary HOME and XDG folders (so no test
# touches the real user's settings) and the offscreen platform, or a real X
# server from xvfb-run when XVFB is given. OV_TEST_DATA names the fixture
# folder tests/<subsystem>/data beside the test's source. CORE names a lower
# library to link in place of olvane_core. SANITIZE marks a test of hostile
# input: it carries the label "sanitize" and ov_sanitize_tests builds it, so
# that a build with OV_SANITIZE builds and runs just those (scripts/test.sh).
add_custom_target(ov_sanitize_tests)
function(ov_add_test name)
  cmake_parse_arguments(T "XVFB;SANITIZE" "CORE" "SOURCES;LIBS" ${ARGN})
  if(NOT T_CORE)
    set(T_CORE olvane_core)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_CORE} Qt5::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    OV_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    OV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(T_XVFB)
    set(platform xvfb)
  else()
    set(platform offscreen)
  endif()
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/run-test.sh ${platform} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  if(T_SANITIZE)
    set_tests_properties(${name} PROPERTIES LABELS sanitize)
    add_dependencies(ov_sanitize_tests ${name})
  endif()
  if(OV_SANITIZE)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1")
  endif()
endfunction()
