# ov_add_test(NAME SOURCES <files...> [XVFB] [SCREEN WxH] [LIBS <targets...>])
#
# Makes one QtTest program linked with olvane_core and registers it with
# CTest. Every run gets a fresh temporary HOME and XDG folders (so no test
# touches the real user's settings) and the offscreen platform, or a real X
# server from xvfb-run when XVFB is given. OV_TEST_DATA names the fixture
# folder tests/<subsystem>/data beside the test's source. SCREEN gives the X
# server's screen another size than the usual 1280x1024.
function(ov_add_test name)
  cmake_parse_arguments(T "XVFB" "SCREEN" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE olvane_core Qt5::Test ${T_LIBS})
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
  if(T_SCREEN)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT OV_XVFB_SCREEN=${T_SCREEN})
  endif()
endfunction()
