// ANN: the annunciator panel, 154 by 146 (bitmap 6144): a grid of four columns
// (A to D) by ten rows of caption cells, ten of them with a lamp. Every lamp
// needs the DC bus and follows its rule over the generators, the parking
// brake, the main door, external power and the avionics. The gauge callback
// answers three values of a watched host variable with key events, at every
// pre-update for as long as it holds one of them.
#include "frame/catalogue.h"
#include "frame/cockpit_state.h"
#include "frame/element_model.h"
#include "frame/host_services.h"
#include "frame/names.h"
#include "gauges/alerting/alerting.h"

namespace {

constinit HostSlots<tok_engine1_generator_on, tok_engine2_generator_on, tok_parking_brake_set,
                    tok_ann_watched_code>
    ann_vars;

// Every row: failure list (20, 3); the lamps one frame, image flags 0x7. The
// columns A to D lie at x 20, 50, 81, 111.
extern Element* const ann_next[10][2];
constexpr Element lamp_row(int32_t bitmap, Point at, int depth) {
  return head(icon, bitmap, at, &gauge_ann, 0x7, fail_20_3, children_of(ann_next, depth));
}
constexpr IconElement lamp(int32_t bitmap, Point at, int depth, ElementCallback cb,
                           HostVariable v = no_var) {
  return make_icon(lamp_row(bitmap, at, depth), v, 1, cb);
}

// depth 0: the dark grid, columns A to D, rows 1 to 10
constinit StaticImageElement ann_grid =
    make_static(6144, {0, 0}, &gauge_ann, 0x1, fail_20_3, children_of(ann_next, 0));
// depth 1: A2 L ENG OIL PRESS, red
constinit IconElement ann_l_oil_press = lamp(6160, {20, 31}, 1, ann_l_oil_press_cb);
// depth 2: D2 R ENG OIL PRESS, red
constinit IconElement ann_r_oil_press = lamp(6176, {111, 31}, 2, ann_r_oil_press_cb);
// depth 3: B6 FUEL, amber
constinit IconElement ann_fuel = lamp(6192, {50, 80}, 3, ann_one_gen_off_cb);
// depth 4: C6 ELEC, amber
constinit IconElement ann_elec = lamp(6208, {81, 80}, 4, ann_ext_power_cb);
// depth 5: A7 ICE PROP, amber
constinit IconElement ann_ice_prop = lamp(6224, {20, 92}, 5, ann_one_gen_off_cb);
// depth 6: D7 AIR COND, amber
constinit IconElement ann_air_cond = lamp(6240, {111, 92}, 6, ann_air_cond_cb);
// depth 7: A8 PARK BRK ON, amber
constinit IconElement ann_park_brk = lamp(6256, {20, 104}, 7, ann_park_brake_cb);
// depth 8: C8 EMER LTS UNARMED, amber
constinit IconElement ann_emer_lts = lamp(6272, {81, 104}, 8, ann_one_gen_off_cb);
// depth 9: A9 A-SKID INOP, amber
constinit IconElement ann_a_skid = lamp(6288, {20, 116}, 9, ann_one_gen_off_cb);
// depth 10: D9 DOORS, amber, on its own main-door variable (bitmap 6293, off the step of 16)
constinit IconElement ann_doors =
    lamp(6293, {111, 116}, 10, ann_doors_cb, var(tok_main_door_open));

Element* const ann_next[10][2] = {
    {&ann_l_oil_press.head, nullptr}, {&ann_r_oil_press.head, nullptr},
    {&ann_fuel.head, nullptr},        {&ann_elec.head, nullptr},
    {&ann_ice_prop.head, nullptr},    {&ann_air_cond.head, nullptr},
    {&ann_park_brk.head, nullptr},    {&ann_emer_lts.head, nullptr},
    {&ann_a_skid.head, nullptr},      {&ann_doors.head, nullptr},
};
Element* const ann_elements[] = {&ann_grid.head, nullptr};

constinit MouseRect ann_rects[] = {
    rect_parent(),
    rect_end_parent(),
    rect_end(),
};

constexpr const char* ann_element_names[] = {
    "grid",     "l_eng_oil_press", "r_eng_oil_press",  "fuel",        "elec", "ice_prop",
    "air_cond", "park_brk_on",     "emer_lts_unarmed", "a_skid_inop", "doors",
};

bool gen1_off() { return ann_vars.value<tok_engine1_generator_on>() == 0.0; }
bool gen2_off() { return ann_vars.value<tok_engine2_generator_on>() == 0.0; }

}  // namespace

constinit GaugeHeader gauge_ann = gauge_header("ANN", ann_elements, 153, ann_rects, ann_callback);
constinit GaugeNames gauge_ann_names = gauge_names(gauge_ann, ann_element_names);

// Element callbacks: every lamp needs the DC bus.

double KV_CALL ann_l_oil_press_cb(Element*) { return lit(has_dc_power() && gen1_off()); }
double KV_CALL ann_r_oil_press_cb(Element*) { return lit(has_dc_power() && gen2_off()); }
double KV_CALL ann_one_gen_off_cb(Element*) {
  return lit(has_dc_power() && (gen1_off() || gen2_off()));
}
double KV_CALL ann_ext_power_cb(Element*) {
  return lit(has_dc_power() && ext_power_available != 0 && ext_power_sw != 0);
}
double KV_CALL ann_air_cond_cb(Element*) {
  return lit(has_dc_power() && (!has_avionics_power() || gen2_off() || gen1_off()));
}
double KV_CALL ann_park_brake_cb(Element*) {
  return lit(has_dc_power() && ann_vars.is_set<tok_parking_brake_set>());
}
double KV_CALL ann_doors_cb(Element* e) {
  return lit(has_dc_power() && as<IconElement>(e).var.current != 0.0);
}

// Pre-update steps, in the order ann_callback runs them.

namespace {

// The watched values, compared exactly, and the first key event each sends.
struct CodeKey {
  double code;
  uint32_t key;
  int32_t value;
};
constexpr CodeKey code_keys[] = {
    {70, key_ann_code_70_75, 0},
    {75, key_ann_code_70_75, 1},
    {79, key_ann_code_79, 1},
};

// No memory: the pair is sent again at every pre-update while the value holds.
void ann_update_keys() {
  const double code = ann_vars.value<tok_ann_watched_code>();
  for (const CodeKey& k : code_keys) {
    if (code == k.code) {
      send_key_event(k.key, k.value);
      send_key_event(key_ann_code_done, 0);
      return;
    }
  }
}

}  // namespace

void KV_CALL ann_callback(GaugeHeader*, int32_t service, uint32_t) {
  if (!gauge_variables(ann_vars, service)) return;
  ann_update_keys();
}
