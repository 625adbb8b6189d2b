# The release of the module and its host (docs/install.md), included by the
# top CMakeLists.txt:
#   build/man/panelhost.1   panelhost's man page, written by help2man from its
#                           --help and every VERB --help (tools/dist/man.sh)
#   build/docs/panel.png    share/panel.cfg as panelhost draws it: the picture the
#                           README opens with is docs/panel.png, which the test
#                           docs.panel_picture holds to this one
#                           (`make panel-picture` refreshes it)
#   target dist             build/dist/KALVER-<version>.zip and its unpacked tree,
#                           from the Windows build named by KV_WIN32_BUILD
#                           (tools/dist/dist.sh; `make dist` builds both first)
set(KV_DIST_TOOLS ${CMAKE_SOURCE_DIR}/tools/dist)

# The man page.
find_program(KV_HELP2MAN help2man)
set(KV_MAN_PAGE ${CMAKE_BINARY_DIR}/man/panelhost.1)
if(KV_HELP2MAN)
  add_custom_command(
    OUTPUT ${KV_MAN_PAGE}
    COMMAND ${KV_DIST_TOOLS}/man.sh $<TARGET_FILE:panelhost> ${KV_MAN_PAGE}
    DEPENDS panelhost ${KV_DIST_TOOLS}/man.sh
    COMMENT "Writing the man page panelhost.1 with help2man"
    VERBATIM)
  add_custom_target(man_page ALL DEPENDS ${KV_MAN_PAGE})
else()
  message(WARNING "help2man is not installed: no man page (tools/install-deps.sh installs it)")
endif()

# The panel's picture, as panelhost draws share/panel.cfg after one frame.
set(KV_PANEL_PICTURE_ARGS --panel ${CMAKE_SOURCE_DIR}/share/panel.cfg --scale 1)
set(KV_PANEL_PICTURE ${CMAKE_BINARY_DIR}/docs/panel.png)
add_custom_command(
  OUTPUT ${KV_PANEL_PICTURE}
  COMMAND panelhost render ${KV_PANEL_PICTURE_ARGS} -o ${KV_PANEL_PICTURE}
  DEPENDS panelhost kalver_gau kvpack ${KV_GAUGES_DIR}/KALVER.pack
          ${CMAKE_SOURCE_DIR}/share/panel.cfg
  WORKING_DIRECTORY ${KV_SIM_DIR}
  COMMENT "Drawing the panel's picture build/docs/panel.png"
  VERBATIM)
add_custom_target(panel_picture ALL DEPENDS ${KV_PANEL_PICTURE})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/docs)

# Compares two pictures pixel for pixel.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KV_DIST_CAIRO REQUIRED IMPORTED_TARGET cairo)
add_executable(png_same ${KV_DIST_TOOLS}/png_same.cpp)
target_link_libraries(png_same PRIVATE PkgConfig::KV_DIST_CAIRO)

# The release zip, of the Windows build's module.
set(KV_WIN32_BUILD "" CACHE PATH "The Windows build the Wine suite checks (empty: no Wine suite)")
if(KV_WIN32_BUILD)
  add_custom_target(dist
    COMMAND ${KV_DIST_TOOLS}/dist.sh --gauges ${KV_WIN32_BUILD}/sim/gauges
            --version ${PROJECT_VERSION} --out ${CMAKE_BINARY_DIR}/dist
    COMMENT "Writing ${CMAKE_BINARY_DIR}/dist/KALVER-${PROJECT_VERSION}.zip from ${KV_WIN32_BUILD}"
    VERBATIM)
else()
  add_custom_target(dist
    COMMAND ${CMAKE_COMMAND} -E echo
            "dist: no Windows build: configure with -DKV_WIN32_BUILD=DIR, or run make dist"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()

# The release's tests: the version and help verbs, the man page, completion,
# install and the picture. The zip of the Windows module is checked under Wine
# (tests/wine/suite.sh dist).
if(KV_TESTS)
  set(KV_DIST_TESTS ${CMAKE_SOURCE_DIR}/tests/dist)
  set(KV_DIST_SCRATCH ${CMAKE_BINARY_DIR}/dist-tests)
  add_test(NAME dist.cli
           COMMAND ${KV_DIST_TESTS}/cli_test.sh $<TARGET_FILE:panelhost> ${PROJECT_VERSION})
  add_test(NAME dist.completion
           COMMAND ${KV_DIST_TESTS}/completion_test.sh ${KV_DIST_TOOLS}/panelhost.bash
                   $<TARGET_FILE:panelhost> ${KV_DIST_SCRATCH}/completion)
  add_test(NAME dist.install
           COMMAND ${KV_DIST_TESTS}/install_test.sh ${KV_SIM_DIR} ${KV_MAN_PAGE}
                   ${PROJECT_VERSION} ${KV_DIST_SCRATCH}/install)
  if(KV_HELP2MAN)
    add_test(NAME dist.man_page
             COMMAND ${KV_DIST_TESTS}/man_test.sh ${KV_MAN_PAGE} $<TARGET_FILE:panelhost>
                     ${PROJECT_VERSION})
  endif()
  add_test(NAME docs.panel_picture
           COMMAND ${KV_DIST_TESTS}/panel_picture_test.sh $<TARGET_FILE:png_same>
                   ${CMAKE_SOURCE_DIR}/docs/panel.png ${KV_DIST_SCRATCH}/panel.png
                   $<TARGET_FILE:panelhost> ${KV_PANEL_PICTURE_ARGS}
           WORKING_DIRECTORY ${KV_SIM_DIR})
endif()
