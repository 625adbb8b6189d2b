# panelhost view's scripted session under Xvfb (xvfb-run starts its own
# server; SDL's dummy audio driver keeps it silent).
find_package(PkgConfig REQUIRED)
pkg_check_modules(KV_DIFF_CAIRO REQUIRED IMPORTED_TARGET cairo)
add_executable(png_diff ${CMAKE_CURRENT_LIST_DIR}/png_diff.cpp)
target_link_libraries(png_diff PRIVATE PkgConfig::KV_DIFF_CAIRO)
add_test(NAME view.session
  COMMAND xvfb-run -a -s "-screen 0 1600x2000x24"
          env SDL_AUDIODRIVER=dummy
          ${CMAKE_CURRENT_LIST_DIR}/session_test.sh $<TARGET_FILE:panelhost> $<TARGET_FILE:png_diff>
          ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/view-session)
set_tests_properties(view.session PROPERTIES LABELS view TIMEOUT 120)
# Live sound through a PulseAudio null sink, recorded from its monitor.
add_test(NAME view.live_sound
  COMMAND xvfb-run -a -s "-screen 0 1600x2000x24"
          ${CMAKE_CURRENT_LIST_DIR}/live_sound_test.sh $<TARGET_FILE:panelhost>
          $<TARGET_FILE:wine_check> ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/view-live-sound)
set_tests_properties(view.live_sound PROPERTIES LABELS view TIMEOUT 120)
# Both run on the real clock and the live one times its tones: alone, so that
# the other tests' load does not stretch their frames.
set_tests_properties(view.session view.live_sound PROPERTIES RUN_SERIAL TRUE)
# Sanitized: the window and sound libraries (libdbus under SDL, PulseAudio's
# client, which SDL unloads before the exit, so that the leak checker cannot
# name them) keep allocations for the life of the process; the leak checker
# is off for these two, the address and undefined-behaviour checks are on.
if(KV_SANITIZE)
  set_tests_properties(view.session view.live_sound PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()
