// The alerting units: the ground proximity warning (GPWS) with its GND OP lamp
// (GOP), the traffic display (TCAS), the annunciator and indication panels
// (ANN, IND) and the landing-gear panel (GEAR). Their module-wide state, and
// every element callback and mouse function their rows and rectangles name.
#pragma once

#include <cstdint>

#include "frame/records.h"

// GPWS: the warning modes of the last update, the glide-slope inhibit and the
// self-test. Flags hold 0 or 1; time stamps hold the millisecond clock.
extern int32_t gpws_gs_alert;            // the glide-slope mode is active
extern int32_t gpws_warning_lamp;        // a warning mode lights TERRAIN in this update
extern int32_t gpws_gs_inhibited;        // set by BELOW G/S during an alert, never cleared
extern double gpws_test_running;         // 0 or 1
extern double gpws_test_start_ms;
extern double gpws_test_phase;           // 0 outside a test, 1 its first second, then 2
extern int32_t gpws_test_terrain_lamp;   // TERRAIN lit in test phase 2
extern int32_t gpws_test_gs_voiced;      // the test's glide-slope call has been made
extern int32_t gpws_test_pullup_voiced;  // this window's pull-up call has been made

// TCAS: the clock reading at which the self-test started (tcas_mode and
// tcas_test_phase are shared cockpit state).
extern double tcas_test_start_ms;

// GPWS lamps and buttons.
double KV_CALL gpws_gs_lamp_cb(Element*);
double KV_CALL gpws_terrain_lamp_cb(Element*);
int32_t KV_CALL gpws_terrain_click(const Point*, uint32_t);
int32_t KV_CALL gpws_gs_inhibit_click(const Point*, uint32_t);

// TCAS screen and its test. The test click is also the radio panel's TCAS
// TEST button.
double KV_CALL tcas_display_cb(Element*);
int32_t KV_CALL tcas_test_click(const Point*, uint32_t);

// ANN lamps.
double KV_CALL ann_l_oil_press_cb(Element*);
double KV_CALL ann_r_oil_press_cb(Element*);
double KV_CALL ann_one_gen_off_cb(Element*);
double KV_CALL ann_ext_power_cb(Element*);
double KV_CALL ann_air_cond_cb(Element*);
double KV_CALL ann_park_brake_cb(Element*);
double KV_CALL ann_doors_cb(Element*);

// IND lamps.
double KV_CALL ind_fi_stop_cb(Element*);
double KV_CALL ind_l_apr_cb(Element*);
double KV_CALL ind_r_apr_cb(Element*);
double KV_CALL ind_autocoarsen_high_cb(Element*);
double KV_CALL ind_autocoarsen_low_cb(Element*);
double KV_CALL ind_l_ign_cb(Element*);
double KV_CALL ind_r_ign_cb(Element*);
double KV_CALL ind_l_beta_cb(Element*);
double KV_CALL ind_r_beta_cb(Element*);

// GEAR lever, knob light, down lamps and lamp test.
double KV_CALL gear_lever_cb(Element*);
double KV_CALL gear_transit_cb(Element*);
double KV_CALL gear_left_lamp_cb(Element*);
double KV_CALL gear_nose_lamp_cb(Element*);
double KV_CALL gear_right_lamp_cb(Element*);
int32_t KV_CALL gear_test_click(const Point*, uint32_t);
