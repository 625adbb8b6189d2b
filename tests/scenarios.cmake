# Every tests/scenarios/*.scn is a test: `panelhost run FILE` in the
# simulator's folder (the module finds its sounds relative to it). The files
# under selftest/ check the runner itself against the host's fixture module;
# the passing ones run here, the ones that must fail are driven by
# tests/unit/scenario_test.cpp.
file(GLOB KV_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/*.scn)
foreach(scn IN LISTS KV_SCENARIOS)
  get_filename_component(name ${scn} NAME_WE)
  add_test(NAME scenario.${name} COMMAND panelhost run ${scn} WORKING_DIRECTORY ${KV_SIM_DIR})
endforeach()

file(GLOB KV_SELFTEST_SCENARIOS CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/selftest/pass_*.scn)
foreach(scn IN LISTS KV_SELFTEST_SCENARIOS)
  get_filename_component(name ${scn} NAME_WE)
  add_test(NAME scenario.selftest.${name}
           COMMAND panelhost run --module $<TARGET_FILE:host_fixture> ${scn}
           WORKING_DIRECTORY ${KV_SIM_DIR})
endforeach()

# Pictures that scenarios draw as test artefacts go under build/out/: from the
# simulator's folder, `render ../out/NAME.png GAUGE`.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/out)
