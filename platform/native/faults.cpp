// The fault switches and the resource counts (see faults.h).
#include "platform/native/faults.h"

namespace {
NativeFaults active_faults;
NativeResources counts;
}  // namespace

namespace native {
NativeFaults& faults() { return active_faults; }
NativeResources& resources() { return counts; }
}  // namespace native

void native_faults_set(const NativeFaults& f) { active_faults = f; }
NativeResources native_resources() { return counts; }
