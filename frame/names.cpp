// The catalogue of gauge names, exported by the native module only: each
// gauge file that names its elements defines its GaugeNames, and a gauge that
// does not leaves its entry null (the references are weak).
#include "frame/names.h"

#if !defined(_WIN32)
#define KV_WEAK_NAMES(g) extern GaugeNames g##_names __attribute__((weak));
KV_GAUGES(KV_WEAK_NAMES)
#undef KV_WEAK_NAMES

namespace {
#define KV_NAMES_ADDRESS(g) &g##_names,
const GaugeNames* const all_names[] = {KV_GAUGES(KV_NAMES_ADDRESS)};
#undef KV_NAMES_ADDRESS
}  // namespace

KV_EXPORT const NameCatalogue KalverNames;
const NameCatalogue KalverNames = {names_version, gauge_count, all_names};
#endif
