/*
 * Defines the module's two exported records and forwards the generic gauge routines to the host's
 * panels table, doing nothing when host_panels() returns null.
 */
#include "frame/catalogue.h"

#include "frame/host_services.h"
#include "sound/voices.h"

#define KV_GAUGE_ADDRESS(g) &g,

// KV_GAUGES fills the list in catalogue order, and the nullptr after the last gauge closes it.
constinit ModuleLinkage Linkage = {
    0x13, module_init, module_deinit, 0, 0, 0x800, {KV_GAUGES(KV_GAUGE_ADDRESS) nullptr}};

constinit ImportTableRecord ImportTable = {{import_panels_id, nullptr}, {0, nullptr}};

namespace {
// Entry 0 is gauge_oh because KV_GAUGES names it first; putting another gauge there would change
// the element that all seven routines pass.
Element* oh_background() { return Linkage.gauges[0]->elements[0]; }
}  // namespace

void KV_CALL gauge_query() {
  if (auto* t = host_panels()) t->list_query(oh_background());
}
void KV_CALL gauge_install(uint32_t value) {
  if (auto* t = host_panels()) t->list_install(oh_background(), value);
}
void KV_CALL gauge_initialize() {
  if (auto* t = host_panels()) t->list_initialize(oh_background());
}
void KV_CALL gauge_update() {
  if (auto* t = host_panels()) t->list_update(oh_background());
}
void KV_CALL gauge_generate(uint32_t value) {
  if (auto* t = host_panels()) t->list_generate(oh_background(), value);
}
void KV_CALL gauge_draw() {
  if (auto* t = host_panels()) t->list_plot(oh_background());
}
void KV_CALL gauge_kill() {
  if (auto* t = host_panels()) t->list_kill(oh_background());
}

#if defined(_WIN32)
#include <windows.h>
// The library's load and unload notifications do nothing.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
#endif
