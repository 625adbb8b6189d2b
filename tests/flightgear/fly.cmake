# panelhost fly: its command line and process handling against a stand-in
# for fgfs (fly_test.sh), and the live test with FlightGear itself
# (fly_live_check, under its own Xvfb; skipped, 77, without FlightGear).
add_test(NAME flightgear.fly_cli
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/fly_test.sh $<TARGET_FILE:panelhost> ${CMAKE_BINARY_DIR}/fly-cli)
set_tests_properties(flightgear.fly_cli PROPERTIES LABELS flightgear TIMEOUT 180)
# Sanitized: the window's libraries keep allocations for the life of the
# process, as in the view's own tests (tests/view/view.cmake).
if(KV_SANITIZE)
  set_tests_properties(flightgear.fly_cli PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# The live test: once, in the native tree. FlightGear is not ours to
# sanitize, and one start of it is all make test spends on it.
if(NOT KV_SANITIZE)
  add_executable(fly_live_check ${CMAKE_CURRENT_LIST_DIR}/fly_live_check.cpp)
  target_link_libraries(fly_live_check PRIVATE kvmodule kvhost)
  add_dependencies(fly_live_check kalver_gau)
  # FlightGear's home folder stays in the build folder: the second run starts
  # warm (8 to 13 s to its first packet instead of 30 to 45).
  add_test(NAME flightgear.live
    COMMAND xvfb-run -a -s "-screen 0 640x480x24"
            $<TARGET_FILE:fly_live_check> $<TARGET_FILE:kalver_gau> ${CMAKE_BINARY_DIR}/fg-home)
  # Alone: FlightGear takes a core or two and about 2 GB, and its stream's
  # rate follows its frame rate.
  set_tests_properties(flightgear.live PROPERTIES LABELS flightgear RUN_SERIAL TRUE TIMEOUT 200
    SKIP_RETURN_CODE 77)
endif()
