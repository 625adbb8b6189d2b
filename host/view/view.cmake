# panelhost view: the panel in an SDL2 window, its side panel drawn with Dear
# ImGui (Debian's libimgui-dev, whose library holds the SDL2 and
# SDL_Renderer backends).
find_package(PkgConfig REQUIRED)
pkg_check_modules(KV_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(KV_IMGUI REQUIRED IMPORTED_TARGET imgui)
find_path(KV_IMGUI_INCLUDE imgui.h PATH_SUFFIXES imgui REQUIRED)
find_package(Freetype QUIET)
# The SDL_Renderer backend's source, which the package ships beside its
# examples rather than in its library.
find_file(KV_IMGUI_SDLRENDERER imgui_impl_sdlrenderer.cpp
  PATHS /usr/share/doc/libimgui-dev/examples/backends NO_DEFAULT_PATH)
if(NOT KV_IMGUI_SDLRENDERER)
  message(FATAL_ERROR "libimgui-dev's imgui_impl_sdlrenderer.cpp is not in "
    "/usr/share/doc/libimgui-dev/examples/backends: install libimgui-dev "
    "(tools/install-deps.sh), on a system that keeps /usr/share/doc (no dpkg path-exclude for it)")
endif()
target_sources(kvhost PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/cmd_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view_audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view_side.cpp
  ${KV_IMGUI_SDLRENDERER})
set_source_files_properties(${KV_IMGUI_SDLRENDERER} PROPERTIES
  COMPILE_OPTIONS "-w" INCLUDE_DIRECTORIES "${KV_IMGUI_INCLUDE};${KV_IMGUI_INCLUDE}/backends")
target_include_directories(kvhost SYSTEM PRIVATE ${KV_IMGUI_INCLUDE})
target_link_libraries(kvhost PUBLIC PkgConfig::KV_SDL2 PkgConfig::KV_IMGUI)
if(Freetype_FOUND)
  target_link_libraries(kvhost PUBLIC Freetype::Freetype)
endif()
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/cmd_view.cpp PROPERTIES
  COMPILE_DEFINITIONS "KV_SOURCE_SHARE=\"${CMAKE_SOURCE_DIR}/share\"")
