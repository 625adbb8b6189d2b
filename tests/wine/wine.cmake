# The Wine suite (tests/wine/suite.sh): the Windows build's module and host
# run under Wine and checked against this native build. It runs when this
# build is told where the Windows build is:
#   cmake -B build -DKV_WIN32_BUILD=$PWD/build-win32   (make test does so)
# The checks share one Wine prefix under this build folder, made by
# wine.setup and removed by wine.cleanup; they run one at a time.
set(KV_WIN32_BUILD "" CACHE PATH "The Windows build the Wine suite checks (empty: no Wine suite)")

# The native side: our converter's samples, the pack's sizes, tone finding.
add_executable(wine_check ${CMAKE_CURRENT_LIST_DIR}/wine_check.cpp
                          ${CMAKE_CURRENT_LIST_DIR}/wave_dump.cpp)
target_link_libraries(wine_check PRIVATE kvmodule kvresources)
set_target_properties(wine_check PROPERTIES BUILD_RPATH "${KV_SIM_DIR}")

# The timed scripts written for the real clock pass on the native clock too.
file(GLOB KV_TIMED_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/timed/*.scn)
foreach(scn IN LISTS KV_TIMED_SCENARIOS)
  get_filename_component(name ${scn} NAME_WE)
  add_test(NAME scenario.timed.${name} COMMAND panelhost run ${scn} WORKING_DIRECTORY ${KV_SIM_DIR})
endforeach()

if(KV_WIN32_BUILD AND NOT KV_SANITIZE)
  set(KV_WINE_ENV
    KV_WIN32_SIM=${KV_WIN32_BUILD}/sim
    KV_NATIVE_SIM=${KV_SIM_DIR}
    KV_WINE_CHECK=$<TARGET_FILE:wine_check>
    KV_WINE_WORK=${CMAKE_BINARY_DIR}/wine
    KV_SOURCE_DIR=${CMAKE_SOURCE_DIR}
    KV_VERSION=${PROJECT_VERSION})
  set(KV_WINE_SUITE ${CMAKE_CURRENT_LIST_DIR}/suite.sh)

  add_test(NAME wine.setup COMMAND ${KV_WINE_SUITE} setup)
  set_tests_properties(wine.setup PROPERTIES FIXTURES_SETUP wine_prefix)
  add_test(NAME wine.cleanup COMMAND ${KV_WINE_SUITE} cleanup)
  set_tests_properties(wine.cleanup PROPERTIES FIXTURES_CLEANUP wine_prefix)
  set(KV_WINE_TESTS wine.setup wine.cleanup)
  foreach(check module version abi catalogue bitmaps voices broken_waves convert scenarios
                realtime dist)
    add_test(NAME wine.${check} COMMAND ${KV_WINE_SUITE} ${check})
    set_tests_properties(wine.${check} PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT 300)
    list(APPEND KV_WINE_TESTS wine.${check})
  endforeach()
  set_tests_properties(${KV_WINE_TESTS} PROPERTIES
    LABELS wine RESOURCE_LOCK wine_prefix ENVIRONMENT "${KV_WINE_ENV}")
endif()
