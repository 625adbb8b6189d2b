# The kvtwin aircraft flown in FlightGear and checked through its property
# server (aircraft_check.sh; skipped, 77, without FlightGear): about a minute
# with a warm FlightGear home, up to three the first time, while FlightGear
# builds its navigation data cache. The home stays in the build folder so
# that later runs start warm; it is the live test's (fly.cmake) too, so a
# fresh tree builds that cache once. Native tree only, and alone: fgfs takes a core
# or two and about 2 GB.
if(NOT KV_SANITIZE)
  add_test(NAME flightgear.aircraft
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/aircraft_check.sh ${CMAKE_BINARY_DIR}/fg-home)
  set_tests_properties(flightgear.aircraft PROPERTIES LABELS flightgear RUN_SERIAL TRUE
    TIMEOUT 240 SKIP_RETURN_CODE 77)
endif()
