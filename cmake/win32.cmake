# The 32-bit Windows build: the module KALVER.gau over the real Windows
# platform (platform/win32/), and panelhost.exe, the host's core for Windows.
# Configured through cmake/mingw-i686.cmake; the top CMakeLists.txt includes
# this file instead of the native targets.
#
# The artwork and the wave files are generated on the build machine by the
# native tools, so the Windows build takes them from a native build folder:
#   KV_NATIVE_BUILD/art/KALVER.rc, art/bmp/<id>.bmp   the bitmap resources
#   KV_NATIVE_BUILD/sim/gauges/KALVER/*.wav            the thirteen voices
# `make build-win32` builds the native folder first and points here.

set(KV_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH
    "The native build folder whose generated artwork and wave files the module takes")

# Doubles computed as IEEE doubles, as on the native build: the x87 unit
# would keep intermediates in 80 bits and decide edge cases otherwise (an
# altitude that is exactly a threshold in double arithmetic lands above it).
# SSE2 needs a Pentium 4 or later. The caller's stack is only 4-byte aligned.
add_compile_options(-msse2 -mfpmath=sse -mstackrealign)

# Everything static: the module must need no DLL beyond the system's own.
set(KV_WIN32_STATIC -static -static-libgcc -static-libstdc++)

# The module over the Windows platform.
file(GLOB KV_WIN32_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/win32/*.cpp)
add_library(kvmodule_objects OBJECT ${KV_MODULE_SOURCES} ${KV_WIN32_PLATFORM_SOURCES})
target_include_directories(kvmodule_objects PUBLIC ${CMAKE_SOURCE_DIR})
# <windows.h> stays lean and leaves std::min/std::max alone.
target_compile_definitions(kvmodule_objects PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX)

# The bitmaps, one BITMAP resource at each id, compiled from the native build's
# resource script.
set(KV_ART_DIR ${KV_NATIVE_BUILD}/art)
if(NOT EXISTS ${KV_ART_DIR}/KALVER.rc)
  message(WARNING "${KV_ART_DIR}/KALVER.rc does not exist yet: build the native folder "
                  "${KV_NATIVE_BUILD} before this one")
endif()
set(KV_RESOURCE_OBJECT ${CMAKE_BINARY_DIR}/kalver_resources.o)
add_custom_command(
  OUTPUT ${KV_RESOURCE_OBJECT}
  COMMAND ${CMAKE_RC_COMPILER} --input-format=rc --output-format=coff
          --include-dir ${KV_ART_DIR} -i ${KV_ART_DIR}/KALVER.rc -o ${KV_RESOURCE_OBJECT}
  WORKING_DIRECTORY ${KV_ART_DIR}
  # The pack is drawn with the BMPs, so it changes whenever a picture does.
  DEPENDS ${KV_ART_DIR}/KALVER.rc ${KV_NATIVE_BUILD}/sim/gauges/KALVER.pack
  COMMENT "Compiling the bitmap resources from ${KV_ART_DIR}/KALVER.rc"
  VERBATIM)

# The version resources (VERSIONINFO): file and product version, product
# name and description, from the project's one version number; one for the
# module, one for panelhost.exe.
function(kv_version_resource name file type description)
  set(KV_RC_NAME ${name})
  set(KV_RC_FILE ${file})
  set(KV_RC_FILETYPE ${type})
  set(KV_RC_DESCRIPTION ${description})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/version.rc.in ${CMAKE_BINARY_DIR}/${name}_version.rc @ONLY)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${name}_version.o
    COMMAND ${CMAKE_RC_COMPILER} --input-format=rc --output-format=coff
            -i ${CMAKE_BINARY_DIR}/${name}_version.rc -o ${CMAKE_BINARY_DIR}/${name}_version.o
    DEPENDS ${CMAKE_BINARY_DIR}/${name}_version.rc
    COMMENT "Compiling the version resource of ${file}, ${PROJECT_VERSION}"
    VERBATIM)
endfunction()
kv_version_resource(KALVER KALVER.gau VFT_DLL
  "KALVER panel gauges: the instrument panel of a twin-turboprop regional airliner")
kv_version_resource(panelhost panelhost.exe VFT_APP
  "panelhost: runs and checks the KALVER panel module without the simulator")
set(KV_VERSION_OBJECT ${CMAKE_BINARY_DIR}/KALVER_version.o)
add_custom_target(kalver_resources DEPENDS ${KV_RESOURCE_OBJECT} ${KV_VERSION_OBJECT})

add_library(kalver_gau SHARED $<TARGET_OBJECTS:kvmodule_objects> ${KV_RESOURCE_OBJECT}
            ${KV_VERSION_OBJECT})
set_target_properties(kalver_gau PROPERTIES
  OUTPUT_NAME KALVER PREFIX "" SUFFIX ".gau"
  RUNTIME_OUTPUT_DIRECTORY ${KV_GAUGES_DIR}
  LIBRARY_OUTPUT_DIRECTORY ${KV_GAUGES_DIR})
# Only the two records are exported (dllexport); no import library is wanted.
target_link_options(kalver_gau PRIVATE ${KV_WIN32_STATIC} -Wl,--exclude-all-symbols
                    -Wl,--no-undefined -Wl,--subsystem,windows)
target_link_libraries(kalver_gau PRIVATE dsound winmm msacm32)
add_dependencies(kalver_gau kalver_resources)

# The thirteen wave files beside the module, copied from the native build.
add_custom_target(kalver_waves ALL
  COMMAND ${CMAKE_COMMAND} -DFROM=${KV_NATIVE_BUILD}/sim/gauges/KALVER
          -DTO=${KV_GAUGES_DIR}/KALVER -P ${CMAKE_SOURCE_DIR}/cmake/copy-waves.cmake
  COMMENT "Copying the wave files from ${KV_NATIVE_BUILD}/sim/gauges/KALVER"
  VERBATIM)

# The module's sources as a static library, for the Windows test drivers.
add_library(kvmodule STATIC $<TARGET_OBJECTS:kvmodule_objects>)
target_include_directories(kvmodule PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kvmodule PUBLIC dsound winmm msacm32)

# The layout table tool, for the 32-bit column of docs/abi.md.
add_executable(abi_layout ${CMAKE_SOURCE_DIR}/tools/abi/abi_layout.cpp)
target_include_directories(abi_layout PRIVATE ${CMAKE_SOURCE_DIR})
target_link_options(abi_layout PRIVATE ${KV_WIN32_STATIC})
set_target_properties(abi_layout PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KV_SIM_DIR})

# The host's core for Windows.
include(${CMAKE_SOURCE_DIR}/host/win32/win32.cmake)
target_sources(panelhost PRIVATE ${CMAKE_BINARY_DIR}/panelhost_version.o)
# The Windows side of the Wine suite.
include(${CMAKE_SOURCE_DIR}/tests/wine/win32.cmake OPTIONAL)
