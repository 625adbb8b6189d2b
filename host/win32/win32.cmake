# panelhost.exe: the host's core for Windows. It loads KALVER.gau with the
# Windows loader and runs the catalogue verbs and scenario files on the host's
# own clock (or the real one), from a top-level window of class "FS98MAIN"
# (host/win32/platform_controls.cpp); drawing and the sound log stay with the
# native host.
# Every host source but the verbs and the drawing that need the native
# libraries (cairo, SDL) and the native platform's sound log.
file(GLOB KV_WIN32_HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/*.cpp)
# doc and film draw with cairo too, the PNG writer is libpng's, and the film's
# encoder runs ffmpeg through POSIX pipes; view (host/view/) is SDL's and not globbed here.
list(FILTER KV_WIN32_HOST_SOURCES EXCLUDE REGEX "/host/(main|cmd_render|cmd_sounds|cmd_doc|cmd_film|film_encoder|png_writer|render[^/]*|panel_render[^/]*)\\.cpp$")
file(GLOB KV_WIN32_HOST_OWN CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/win32/*.cpp)
# host/win32/clock.cpp is the clock the module reads (its timeGetTime import
# is pointed there) and the trace stamps lines with.
list(APPEND KV_WIN32_HOST_SOURCES ${KV_WIN32_HOST_OWN})

add_library(kvhost STATIC ${KV_WIN32_HOST_SOURCES})
target_include_directories(kvhost PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(kvhost PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX)
# kvmodule: the gauges' names (host/win32/names.cpp), which the module does
# not export.
target_link_libraries(kvhost PUBLIC winmm kvmodule)

add_executable(panelhost ${CMAKE_SOURCE_DIR}/host/main.cpp)
target_link_libraries(panelhost PRIVATE kvhost)
target_link_options(panelhost PRIVATE ${KV_WIN32_STATIC})
set_target_properties(panelhost PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KV_SIM_DIR})
add_dependencies(panelhost kalver_gau)
