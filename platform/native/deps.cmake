# The library of the native platform's converter: MPEG layer 3. (GSM 6.10
# is decoded by platform/native/gsm610.cpp.)
find_package(PkgConfig REQUIRED)
pkg_check_modules(KV_MPG123 REQUIRED IMPORTED_TARGET libmpg123)
target_link_libraries(kvplatform PRIVATE PkgConfig::KV_MPG123)
# The decoders' loops are worth vectorising (no FP traps are used, so float
# compares may become selects).
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/native/codecs.cpp
  ${CMAKE_SOURCE_DIR}/platform/native/gsm610.cpp PROPERTIES
  COMPILE_OPTIONS "-O3;-fno-trapping-math;-Wno-restrict")
