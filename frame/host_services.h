// The module's calls into the host, all through the table the host stored in
// ImportTable. Before the host has stored one, they do nothing.
#pragma once

#include "frame/element_model.h"
#include "frame/records.h"

HostPanelTable* host_panels();

void send_key_event(uint32_t event, int32_t value);
void register_variable(HostVariable& v);
void refresh_variable(HostVariable& v);

// A host variable's current value read as a double, and its low 32 bits read
// as an integer (the frequency, code and flag-word tokens).
inline double var_value(const HostVariable& v) { return v.current; }
inline uint32_t var_u32(const HostVariable& v) { return v.current_u32; }

// Passes every slot of a gauge's variable list to register (install) or
// refresh (pre-update), in list order. Answers true on pre-update.
// Each slot of a list through the host's service, the table looked up once.
void register_variables(HostVariable* vars, int count);
void refresh_variables(HostVariable* vars, int count);

template <int N>
bool gauge_variables(HostVariable (&vars)[N], int32_t service) {
  if (service == service_install) {
    register_variables(vars, N);
  } else if (service == service_pre_update) {
    refresh_variables(vars, N);
    return true;
  }
  return false;
}

template <uint32_t... Tokens>
bool gauge_variables(HostSlots<Tokens...>& slots, int32_t service) {
  return gauge_variables(slots.vars, service);
}
