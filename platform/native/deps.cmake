# Libraries of the native platform's converter: GSM 6.10 and MPEG layer 3.
find_package(PkgConfig REQUIRED)
pkg_check_modules(KV_MPG123 REQUIRED IMPORTED_TARGET libmpg123)
find_path(KV_GSM_INCLUDE gsm.h PATH_SUFFIXES gsm REQUIRED)
find_library(KV_GSM_LIBRARY gsm REQUIRED)
target_include_directories(kvplatform PRIVATE ${KV_GSM_INCLUDE})
target_link_libraries(kvplatform PRIVATE PkgConfig::KV_MPG123 ${KV_GSM_LIBRARY})
# The decoders' loops are worth vectorising (no FP traps are used, so float
# compares may become selects).
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/native/codecs.cpp PROPERTIES
  COMPILE_OPTIONS "-O3;-fno-trapping-math;-Wno-restrict")
