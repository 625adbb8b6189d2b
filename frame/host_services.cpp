/*
 * Forwards key events and variable slots to the service table the host supplies. Each call fetches
 * the table again through host_panels and tests both the pointer and the one service it needs, so
 * a null in either place makes the call a silent no-op. The list forms make those tests once, then
 * hand over the slots one at a time in array order.
 */
#include "frame/host_services.h"

#include "frame/catalogue.h"

// The import entry holds an untyped pointer, so this cast rests on the host having written a
// HostPanelTable there. A null address stays null through the cast, which is what the callers test
// for.
HostPanelTable* host_panels() { return static_cast<HostPanelTable*>(ImportTable.panels.address); }

void send_key_event(uint32_t event, int32_t value) {
  if (auto* t = host_panels(); t && t->send_key_event) t->send_key_event(event, value);
}
// The host is given the address of the caller's own slot, not a copy, so what it fills in lands
// where var_value and var_u32 read it.
void register_variable(HostVariable& v) {
  if (auto* t = host_panels(); t && t->register_variable) t->register_variable(&v);
}
void refresh_variable(HostVariable& v) {
  if (auto* t = host_panels(); t && t->refresh_variable) t->refresh_variable(&v);
}
// The caller must pass a count no larger than the array; gauge_variables takes it from the array's
// type. A count of zero or less passes nothing.
void register_variables(HostVariable* vars, int count) {
  if (auto* t = host_panels(); t && t->register_variable)
    for (int i = 0; i < count; ++i) t->register_variable(&vars[i]);
}
// Tests its own service, separately from registering: a table with a null refresh_variable leaves
// the slots holding their earlier values.
void refresh_variables(HostVariable* vars, int count) {
  if (auto* t = host_panels(); t && t->refresh_variable)
    for (int i = 0; i < count; ++i) t->refresh_variable(&vars[i]);
}
