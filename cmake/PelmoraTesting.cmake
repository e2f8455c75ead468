# pelmora_isolate_test(<test> [GUI])
#
# Gives a registered test a home, configuration, cache and data location of
# its own below the build folder, so no test ever reads or writes the user's
# settings, caches or snapshots. Sound goes to ALSA's null device: the
# machines that run the tests have no sound card, and libVLC would log an
# error per audio block. The locale is fixed, as the first start's language
# and unit follow it. GUI tests run one at a time.
function(pelmora_isolate_test name)
  cmake_parse_arguments(T "GUI" "" "" ${ARGN})
  set(home ${CMAKE_BINARY_DIR}/test-homes/${name})
  file(MAKE_DIRECTORY ${home}/.config ${home}/.cache ${home}/.local/share)
  file(WRITE ${home}/asound.conf "pcm.!default {\n  type null\n}\nctl.!default {\n  type hw\n  card 0\n}\n")
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "LC_ALL=C.UTF-8;LANG=C.UTF-8;LANGUAGE=;HOME=${home};ALSA_CONFIG_PATH=${home}/asound.conf;XDG_CONFIG_HOME=${home}/.config;XDG_CACHE_HOME=${home}/.cache;XDG_DATA_HOME=${home}/.local/share;PELMORA_SOURCE_DIR=${PROJECT_SOURCE_DIR};PELMORA_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(T_GUI)
    # One X server serves every GUI test: windows of tests running side by
    # side would overlap and take the pointer and the focus from each other.
    set_tests_properties(${name} PROPERTIES LABELS gui RUN_SERIAL TRUE)
  else()
    set_tests_properties(${name} PROPERTIES LABELS core)
  endif()
endfunction()

# pelmora_add_test(<name> SOURCES <files...> [LIBS <targets...>] [GUI])
#
# One Qt Test executable, registered with CTest and isolated as above.
function(pelmora_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  if(T_GUI)
    pelmora_isolate_test(${name} GUI)
  else()
    pelmora_isolate_test(${name})
  endif()
endfunction()
