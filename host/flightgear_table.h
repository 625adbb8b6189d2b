// The FlightGear link's mapping, as data (host/flightgear_table.cpp): the
// fields of FlightGear's output in order, each written into host variables by
// rows with a conversion; the fields of the host's input packet, each read
// from host variables; and the key events whose effect each input field
// carries. The protocol files, share/flightgear/Protocol/kalver-out.xml and
// kalver-in.xml, and the table of docs/flightgear.md are made from it (unit
// tests keep them equal).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/flightgear_link.h"

// Which aircraft a row serves.
enum class FgFor : uint8_t { both, kvtwin, c172p };
bool fg_serves(FgFor f, FlightGearAircraft a);

// A chunk's type as the generic protocol names it.
enum class FgType : uint8_t { float_, bool_, int_, string_ };

// One chunk of a protocol file.
struct FgField {
  const char* name;      // the chunk's name: ours, for the page and the file
  const char* property;  // FlightGear's property
  FgType type;
  const char* format;    // printf form FlightGear writes the value with (output)
};

// How an output row makes a host value of its field (and `other` fields).
enum class FgFrom : uint8_t {
  scale,           // field * factor + offset, held within low..high
  flag,            // 1 when the field is not 0, else 0
  wrap360,         // field * factor, wrapped into 0 to 360
  mhz_bcd,         // MHz as four packed digits, the leading 1 implied (NAV, COM)
  khz_bcd,         // kHz: the four whole digits, packed (ADF)
  khz_tenths_bcd,  // kHz: the tenths digit, packed (ADF)
  code_bcd,        // a four-digit code written in decimal, packed (transponder)
  to_from,         // TO flag (field), FROM flag (other[0]): 1 TO, 2 FROM, 0 neither
  nav_flags,       // in range (field), localizer (other[0]): the receiver's flag word
  bearing,         // bearing (field) less heading (other[0]), wrapped into 0 to 360
  marker,          // outer (field), middle, inner (other[0], other[1]): 1, 2, 3, else 0
};

// One host variable written from FlightGear's output.
struct FgOutRow {
  uint32_t token;
  uint8_t field;  // index into flightgear_out_fields()
  FgFrom from;
  double factor, offset;
  double low, high;
  uint8_t other[2];
  FgFor serves;
  bool control;  // the cockpit's own control: followed only until commands start
};

// How an input field is made from host variables.
enum class FgTo : uint8_t {
  scale,        // token * factor, held within low..high
  flag,         // 1 when the token is not 0 (and a number), else 0
  positive,     // 1 when the token is above 0, else 0 (the gear lever)
  mhz,          // four packed digits (the leading 1 implied) as MHz
  adf_khz,      // the ADF's two packed tokens as kHz
  code,         // packed digits as the decimal code
  starter,      // a start event of engine `index` was heard since the last packet
  ignition,     // starter, or the engine's ignition flag (token)
  heading_lock, // the lateral mode as FlightGear's heading lock word
  altitude_lock,// the vertical mode as FlightGear's altitude lock word
  passive,      // 1 while the autopilot is not engaged (the director alone)
  ap_lateral,   // c172p: 1 while the autopilot is engaged with lateral mode `token`
  ap_engaged,   // c172p: 1 while the autopilot is engaged
};

// One field of the host's input packet.
struct FgInRow {
  FgField field;
  FgTo to;
  uint32_t token;
  double factor, low, high;
  int index;
  FgFor serves;
  uint32_t events[4];  // the key events whose effect this field carries (0-ended)
};

// A key event that moves nothing FlightGear has, and why.
struct FgKeptEvent {
  uint32_t event;
  const char* why;
};

std::span<const FgField> flightgear_out_fields();
std::span<const FgOutRow> flightgear_out_rows();
std::span<const FgInRow> flightgear_in_rows();
std::span<const FgKeptEvent> flightgear_kept_events();

// The protocol files' text: kalver-out.xml (output) and kalver-in.xml (input).
std::string flightgear_protocol_xml(bool output);

// Packed-decimal conversions, exposed for the tests.
uint32_t fg_mhz_to_bcd(double mhz);   // 118.975 -> 0x1897
double fg_bcd_to_mhz(uint32_t bcd, bool quarter);  // 0x1897 -> 118.975 (quarter: COM's 25 kHz)
uint32_t fg_code_to_bcd(double code); // 7000 -> 0x7000
double fg_bcd_to_code(uint32_t bcd);  // 0x7000 -> 7000
