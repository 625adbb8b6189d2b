// The electronic flight displays PFD, ND and ASI: their module-wide state and
// every element callback and mouse function their rows and rectangles name
// (the gauge callbacks are declared with the catalogue). Their pre-update
// steps are their own files'.
#pragma once

#include <cmath>
#include <cstdint>

#include "frame/numeric.h"
#include "frame/records.h"

// PFD state.
extern double dh_inhibit;            // 1.0 blocks the start of a decision-height alert
extern int32_t dh_blink_on;          // the DH legend is in a lit phase
extern int32_t pfd_vor_scale_shown;  // written by pfd_vor_scale_cb, read by pfd_callback

// ND state.
extern int32_t hdg_bug_side;    // 0 within reach, 1 off to the left, 2 off to the right
extern double nd_course_angle;  // degrees: the deviation bar's last rotation value
extern double tas_kt;

// ASI state.
extern double asi_bug_kt;

// PFD attitude, flight director, bank pointer and DH legend.
double KV_CALL pfd_pitch_cb(Element*);
double KV_CALL pfd_fd_pitch_cb(Element*);
double KV_CALL pfd_fd_roll_cb(Element*);
double KV_CALL pfd_bank_pointer_cb(Element*);
double KV_CALL pfd_dh_cb(Element*);
// PFD annunciations, deviation scales and readouts.
double KV_CALL pfd_ap_cb(Element*);
double KV_CALL pfd_lateral_mode_cb(Element*);
double KV_CALL pfd_vertical_mode_cb(Element*);
double KV_CALL pfd_vs_target_cb(Element*);
double KV_CALL pfd_alts_armed_cb(Element*);
double KV_CALL pfd_climb_mode_cb(Element*);
double KV_CALL pfd_marker_cb(Element*);
double KV_CALL pfd_loc_scale_cb(Element*);
double KV_CALL pfd_vor_scale_cb(Element*);
double KV_CALL gs_scale_cb(Element*);  // also the ND glideslope scale
double KV_CALL pfd_ra_readout_cb(Element*);
double KV_CALL pfd_dh_readout_cb(Element*);
double KV_CALL pfd_speed_dev_cb(Element*);

// ND.
double KV_CALL nd_rose_cb(Element*);
double KV_CALL nd_hdg_bug_cb(Element*);
double KV_CALL nd_course_cb(Element*);
double KV_CALL nd_to_from_cb(Element*);
double KV_CALL nd_deviation_cb(Element*);
double KV_CALL nd_course_bar_cb(Element*);
double KV_CALL nd_nav1_source_cb(Element*);
double KV_CALL nd_nav2_source_cb(Element*);
double KV_CALL nd_degrees_cb(Element*);
double KV_CALL nd_dme_cb(Element*);
double KV_CALL nd_dme_point_cb(Element*);
double KV_CALL nd_dme_tenths_cb(Element*);
double KV_CALL nd_bug_left_cb(Element*);
double KV_CALL nd_bug_right_cb(Element*);
double KV_CALL nd_tas_cb(Element*);
double KV_CALL nd_gsp_cb(Element*);

// ASI.
double KV_CALL asi_needle_cb(Element*);
double KV_CALL asi_bug_cb(Element*);
double KV_CALL asi_ref_cb(Element*);
int32_t KV_CALL asi_bug_dec_click(const Point*, uint32_t);
int32_t KV_CALL asi_bug_inc_click(const Point*, uint32_t);
int32_t KV_CALL asi_ref_dec_click(const Point*, uint32_t);
int32_t KV_CALL asi_ref_inc_click(const Point*, uint32_t);

