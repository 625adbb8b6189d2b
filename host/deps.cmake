# The host draws with cairo (fonts through fontconfig, PNG output).
find_package(PkgConfig REQUIRED)
pkg_check_modules(KV_CAIRO REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(kvhost PUBLIC PkgConfig::KV_CAIRO)
# The resource pack format (resources/), read for the bitmaps.
target_link_libraries(kvhost PUBLIC kvresources)
# PNG files written by libpng itself, at a fast compression (host/png_writer.cpp).
pkg_check_modules(KV_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(kvhost PUBLIC PkgConfig::KV_PNG)
