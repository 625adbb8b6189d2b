// The exported records and the 49 gauge headers in catalogue order.
#pragma once

#include "frame/records.h"

KV_EXPORT ModuleLinkage Linkage;
KV_EXPORT ImportTableRecord ImportTable;

// The seven generic routines every header names. Each hands the OH background
// element to one host list service, whatever gauge it was called for.
void KV_CALL gauge_query();
void KV_CALL gauge_install(uint32_t value);
void KV_CALL gauge_initialize();
void KV_CALL gauge_update();
void KV_CALL gauge_generate(uint32_t value);
void KV_CALL gauge_draw();
void KV_CALL gauge_kill();

#define KV_GENERIC_ROUTINES \
  gauge_query, gauge_install, gauge_initialize, gauge_update, gauge_generate, gauge_draw, gauge_kill

// The header of one gauge: name, element list, size, mouse rectangles, callback.
constexpr GaugeHeader gauge_header(const char* name, Element* const* elements,
                                   uint32_t default_size_mm, MouseRect* rects,
                                   GaugeCallback callback) {
  return GaugeHeader{800,  name,    elements, KV_GENERIC_ROUTINES, 0, default_size_mm, nullptr, 0,
                     rects, callback, 0,       nullptr,            0};
}

// X(header variable) in catalogue order.
#define KV_GAUGES(X)                                                                             \
  X(gauge_oh) X(gauge_gs) X(gauge_pfd) X(gauge_asi) X(gauge_nd) X(gauge_ann) X(gauge_ind)        \
  X(gauge_gear) X(gauge_gpws) X(gauge_gop) X(gauge_clk) X(gauge_rmi) X(gauge_nav) X(gauge_tcas)  \
  X(gauge_vs) X(gauge_alt) X(gauge_salt) X(gauge_satt) X(gauge_sasi) X(gauge_trq1)               \
  X(gauge_trq2) X(gauge_tgt1) X(gauge_tgt2) X(gauge_rpm1) X(gauge_rpm2) X(gauge_prop1)           \
  X(gauge_prop2) X(gauge_ff1) X(gauge_ff2) X(gauge_fq1) X(gauge_fq2) X(gauge_oil1)               \
  X(gauge_oil2) X(gauge_poil1) X(gauge_poil2) X(gauge_ctrs) X(gauge_flap) X(gauge_slip)          \
  X(gauge_rdo) X(gauge_pwr) X(gauge_ohb) X(gauge_dhl) X(gauge_vgear) X(gauge_gps) X(gauge_ldg)   \
  X(gauge_taxi) X(gauge_navl) X(gauge_bec) X(gauge_str)

#define KV_DECLARE_GAUGE(g) extern GaugeHeader g;
KV_GAUGES(KV_DECLARE_GAUGE)
#undef KV_DECLARE_GAUGE

// Gauge callbacks named by the catalogue.
#define KV_GAUGE_CALLBACKS(X)                                                              \
  X(oh_callback) X(gs_callback) X(pfd_callback) X(nd_callback) X(ann_callback)             \
  X(ind_callback) X(gear_callback) X(gpws_callback) X(clk_callback) X(nav_callback)         \
  X(tcas_callback) X(vs_callback) X(rpm1_callback) X(rdo_callback) X(pwr_callback)          \
  X(vgear_callback) X(ldg_callback)

#define KV_DECLARE_CALLBACK(f) void KV_CALL f(GaugeHeader*, int32_t service, uint32_t extra);
KV_GAUGE_CALLBACKS(KV_DECLARE_CALLBACK)
#undef KV_DECLARE_CALLBACK
