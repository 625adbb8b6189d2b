# The Windows side of the Wine suite: kvwine.exe, built from the module's own
# sources over the Windows platform. The suite itself runs from the native
# build (tests/wine/wine.cmake).
add_executable(kvwine ${CMAKE_CURRENT_LIST_DIR}/kvwine.cpp ${CMAKE_CURRENT_LIST_DIR}/wave_dump.cpp)
# version: the system's version resource functions.
target_link_libraries(kvwine PRIVATE kvmodule version)
target_link_options(kvwine PRIVATE ${KV_WIN32_STATIC})
set_target_properties(kvwine PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KV_SIM_DIR})
