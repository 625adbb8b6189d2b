// The FlightGear link: the protocol files and the page made from the mapping
// table, endpoints, strict packet checks, the start-up and peer rules, the
// command packet per aircraft, the hand-over of the cockpit's controls, a
// recorded stretch of FlightGear's real output replayed into the panel's
// gauges, and the link over real loopback sockets.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frame/key_events.h"
#include "frame/tokens.h"
#include "host/flightgear_link.h"
#include "host/flightgear_table.h"
#include "host/host.h"
#include "host/error.h"
#include "host/names.h"
#include "host/scenario.h"
#include "host/systems.h"
#include "host/variables.h"
#include "tests/unit/support.h"

namespace {

constexpr uint32_t loopback = 0x7F000001;

// A UDP socket bound to address:port (port 0: one the system hands out);
// -1 when it cannot be bound.
int bound_udp(uint32_t address, uint16_t port) {
  // SOCK_CLOEXEC keeps the descriptor out of any program this process executes, so closing it here
  // really gives the port back.
  int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(address);
  // The s >= 0 test comes first so that a failed socket() skips bind and close and falls through
  // to the last return with its own -1. Only a socket that opened but could not be bound is closed
  // here.
  if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

// The address and port a bound socket holds.
sockaddr_in bound_address(int s) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  // The port and address in the result are in network byte order: wrap sin_port in ntohs to read
  // it as a number, or pass the whole struct to sendto as it is.
  return a;
}

// Reads in binary so that line ends are compared byte for byte. A file that cannot be opened gives
// an empty string, so the caller's comparison fails with its own message and nothing is thrown
// here.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// An output packet: every field 0 but those named (by chunk name).
std::string packet(const std::map<std::string, std::string>& set) {
  // The fields go out in the table's order, whatever the order of the map. A name the table does
  // not have is passed over without a failure, so check the spelling when a test sees 0 where it
  // set a value.
  std::string out;
  for (const FgField& f : flightgear_out_fields()) {
    auto it = set.find(f.name);
    // The comma is left out while nothing has been written yet. The first field must therefore not
    // be given an empty text, or the packet would lose a separator; an empty text further on, such
    // as pitch in StrictChecks, keeps its commas.
    out += (out.empty() ? "" : ",") + (it == set.end() ? std::string("0") : it->second);
  }
  return out + "\n";
}

size_t out_index(const std::string& name) {
  auto fields = flightgear_out_fields();
  for (size_t i = 0; i < fields.size(); ++i)
    if (name == fields[i].name) return i;
  // ADD_FAILURE marks the test failed but does not stop it, so 0 is returned to keep the caller's
  // index within the sample's fields.
  ADD_FAILURE() << "no output field " << name;
  return 0;
}

// The command packet's fields by chunk name.
std::map<std::string, std::string> command_fields(const std::string& packet) {
  std::map<std::string, std::string> out;
  EXPECT_FALSE(packet.empty());
  EXPECT_EQ(packet.back(), '\n');
  std::vector<std::string> values;
  std::string cell;
  // Splits at the commas with the closing newline left off. Two commas side by side give an empty
  // cell, which must be kept: heading-lock and altitude-lock are sent empty when no mode is held,
  // and dropping them would shift every later value by one.
  for (char c : packet.substr(0, packet.size() - 1)) {
    if (c == ',') {
      values.push_back(cell);
      cell.clear();
    } else {
      cell += c;
    }
  }
  // No comma follows the last value, so the loop leaves it in cell and it is added here.
  values.push_back(cell);
  auto rows = flightgear_in_rows();
  EXPECT_EQ(values.size(), rows.size());
  // Values are paired with the rows by position. The loop is bounded by both counts, so a packet
  // of the wrong length fails the EXPECT above without a read past either list.
  for (size_t i = 0; i < rows.size() && i < values.size(); ++i) out[rows[i].field.name] = values[i];
  return out;
}

// The generated texts

TEST(FlightGearTable, TheProtocolFilesAreTheTables) {
  for (bool output : {true, false}) {
    std::string path = std::string(KV_SOURCE_DIR) + "/share/flightgear/Protocol/" +
                       (output ? "kalver-out.xml" : "kalver-in.xml");
    // The whole text is compared, blanks and line ends included. On a mismatch the message prints
    // what the table generates, which can be put in the file as it stands.
    EXPECT_EQ(read_text(path), flightgear_protocol_xml(output))
        << path << " is not the table's; it should read:\n"
        << flightgear_protocol_xml(output);
  }
  // The link reads the elapsed time first.
  EXPECT_STREQ(flightgear_out_fields()[0].property, "/sim/time/elapsed-sec");
}

TEST(FlightGearTable, ThePageShowsTheTable) {
  const std::string page = read_text(std::string(KV_SOURCE_DIR) + "/docs/flightgear.md");
  const std::string open = "<!-- the table: flightgear_table_markdown() -->\n";
  const std::string close = "<!-- end of the table -->";
  auto a = page.find(open);
  auto b = page.find(close);
  ASSERT_NE(a, std::string::npos) << "no opening marker in docs/flightgear.md";
  ASSERT_NE(b, std::string::npos) << "no closing marker in docs/flightgear.md";
  // Compares what lies between the end of the opening marker's line and the start of the closing
  // marker, so the table's own last newline counts. Both markers are asserted first because substr
  // throws when its start is npos.
  EXPECT_EQ(page.substr(a + open.size(), b - a - open.size()), flightgear_table_markdown())
      << "docs/flightgear.md's table is not the link's; it should read:\n"
      << flightgear_table_markdown();
}

// Every key event is carried by an input field or said to have no property;
// every row names host variables of the host's table.
TEST(FlightGearTable, EveryKeyEventAndTokenIsAccountedFor) {
  // Two sets, filled from the input rows and from the list of events without a property. Each key
  // event of the host has to end up in exactly one of them, so a new event fails this test until
  // it is put in a row or in the list.
  std::set<uint32_t> carried, kept;
  for (const FgInRow& r : flightgear_in_rows()) {
    // A 0 among a row's events is an unused slot, and a token of 0 below marks a row with no host
    // variable; both are skipped, since neither would be found in the host's tables.
    for (uint32_t e : r.events)
      if (e != 0) {
        EXPECT_NE(find_key_event(e), nullptr) << r.field.name;
        carried.insert(e);
      }
    if (r.token != 0) {
      EXPECT_NE(find_token(r.token), nullptr) << r.field.name;
    }
  }
  for (const FgKeptEvent& k : flightgear_kept_events()) {
    EXPECT_NE(find_key_event(k.event), nullptr);
    EXPECT_EQ(carried.count(k.event), 0u) << std::hex << k.event << " is carried and kept";
    kept.insert(k.event);
  }
  // The two counts are each 0 or 1, so a sum of 1 refuses both mistakes: 0 for an event nobody
  // accounts for and 2 for one that is both carried and kept.
  for (const KeyEventInfo& k : key_events())
    EXPECT_TRUE(carried.count(k.event) + kept.count(k.event) == 1)
        << "key_" << k.name << " is neither carried nor said to have no property";
  for (const FgOutRow& r : flightgear_out_rows()) {
    EXPECT_NE(find_token(r.token), nullptr);
    // An output row refers to its field by index, so the index has to stay below the number of
    // fields or a reader would run past the sample.
    EXPECT_LT(r.field, flightgear_output_fields());
  }
}

// Endpoints and aircraft

TEST(FlightGearEndpoint, ReadsHostAndPort) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    uint16_t port;
  };
  // A port alone means the host 127.0.0.1. 65534 is the highest port taken because commands go to
  // the port above it, here 65535. Signs, fractions, trailing letters and numbers too long for an
  // integer are refused whole, with no part of them read as a port.
  const Case cases[] = {
      {"5700", true, "127.0.0.1", 5700},
      {"10.0.0.7:5700", true, "10.0.0.7", 5700},
      {"localhost:1", true, "localhost", 1},
      {"65534", true, "127.0.0.1", 65534},
      {"65535", false, "", 0},  // PORT+1 would be no port
      {"0", false, "", 0},
      {"", false, "", 0},
      {"57x0", false, "", 0},
      {"-5700", false, "", 0},
      {"+5700", false, "", 0},
      {"5700.0", false, "", 0},
      {"99999999999999999999", false, "", 0},
      {":5700", false, "", 0},
      {"127.0.0.1:", false, "", 0},
      {"host name:5700", false, "", 0},
      {"[::1]:5700", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FlightGearEndpoint e;
    std::string why;
    EXPECT_EQ(parse_flightgear_endpoint(c.text, e, why), c.ok) << why;
    if (c.ok) {
      EXPECT_EQ(e.host, c.host);
      EXPECT_EQ(e.port, c.port);
    } else {
      // A refusal has to quote the expected form and stay on one line, because the command line
      // prints it as a one-line message.
      EXPECT_NE(why.find("[HOST:]PORT"), std::string::npos) << why;
      EXPECT_EQ(why.find('\n'), std::string::npos);
    }
  }
  FlightGearAircraft a;
  std::string why;
  EXPECT_TRUE(parse_flightgear_aircraft("c172p", a, why));
  EXPECT_EQ(a, FlightGearAircraft::c172p);
  // Aircraft names are matched by case: c172p is known and C172P is not. The refusal lists the
  // names that are accepted.
  EXPECT_FALSE(parse_flightgear_aircraft("C172P", a, why));
  EXPECT_NE(why.find("kvtwin, c172p"), std::string::npos);
}

// Packets

TEST(FlightGearPacket, StrictChecks) {
  const std::string good = packet({{"elapsed", "12.5"}, {"altitude", "3000.25"}});
  // Cutting at the last comma takes away the last field together with the newline, leaving a
  // packet one field short; the case below puts the newline back so that the count is the only
  // thing wrong.
  std::string shorter = good.substr(0, good.rfind(','));
  std::string with_nul = good;
  // Puts a NUL where the second field begins. The string keeps its full length, so a reader that
  // stopped at the NUL as C strings do would miss the rest of the packet; the check has to see it
  // as a bad number.
  with_nul[good.find(',') + 1] = '\0';
  struct Case {
    std::string what, text;
    bool ok;
    const char* says;
  };
  // Each bad text differs from a good packet in one respect. The closing newline may be CR LF or
  // missing, and a NaN is allowed in a field, but elapsed must be finite because the start-up rule
  // rests on it. Two packets run together fail since the newline between them becomes part of a
  // field. The number form is narrower than strtod's: hex, a leading space and an exponent without
  // digits are all refused.
  const std::vector<Case> cases = {
      {"good", good, true, ""},
      {"CR LF", good.substr(0, good.size() - 1) + "\r\n", true, ""},
      {"no newline", good.substr(0, good.size() - 1), true, ""},
      {"nan in a field", packet({{"elapsed", "12.5"}, {"nav2-bearing", "-nan"}}), true, ""},
      {"one field short", shorter + "\n", false, "fields, expected"},
      {"one field more", good.substr(0, good.size() - 1) + ",1\n", false, "more than"},
      {"empty field", packet({{"elapsed", "1"}, {"pitch", ""}}), false, "(pitch) is not a number"},
      {"a word", packet({{"elapsed", "1"}, {"bank", "level"}}), false, "(bank) is not a number"},
      {"hex", packet({{"elapsed", "1"}, {"bank", "0x10"}}), false, "not a number"},
      {"two points", packet({{"elapsed", "1"}, {"bank", "1.2.3"}}), false, "not a number"},
      {"exponent without digits", packet({{"elapsed", "1"}, {"bank", "1e"}}), false, "not a number"},
      {"space", packet({{"elapsed", "1"}, {"bank", " 1"}}), false, "not a number"},
      {"NUL inside", with_nul, false, "not a number"},
      {"two lines", good + good, false, "not a number"},
      {"elapsed not finite", packet({{"elapsed", "inf"}}), false, "elapsed"},
      {"empty", "", false, "not a number"},
      {"too long", std::string(5000, '1'), false, "longer than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlightGearSample s;
    std::string why;
    EXPECT_EQ(parse_flightgear_packet(c.text, s, why), c.ok) << why;
    if (c.ok) {
      EXPECT_EQ(s.fields.size(), flightgear_output_fields());
    } else {
      EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
  }
}

// The start-up rule, the peer check and bad packets, as the link counts them;
// of several packets waiting, the newest is written.
TEST(FlightGearLinkRules, CountsDropsAndKeepsTheNewest) {
  VariableStore v;
  FlightGearLink link(FlightGearAircraft::kvtwin);
  struct Step {
    std::string text;
    uint32_t from;
    PacketVerdict verdict;
  };
  const Step steps[] = {
      {packet({{"elapsed", "0.000"}, {"altitude", "-9999"}}), loopback, PacketVerdict::before_fdm},
      {packet({{"elapsed", "2.0"}, {"altitude", "1000"}}), 0x0A000001, PacketVerdict::foreign},
      {"garbage\n", loopback, PacketVerdict::bad},
      {packet({{"elapsed", "2.0"}, {"altitude", "1000"}}), loopback, PacketVerdict::applied},
      {packet({{"elapsed", "2.1"}, {"altitude", "2000"}}), loopback, PacketVerdict::applied},
  };
  // receive() checks and keeps a packet but writes no variable: it answers applied for both good
  // ones, yet has_data stays false until run() has written one to the store.
  for (const Step& s : steps) EXPECT_EQ(link.receive(s.text, s.from), s.verdict);
  EXPECT_FALSE(link.has_data(5000));
  link.run(v, 5000);
  // 2000 ft times 0.3048 is 609.6 m; the earlier packet's 1000 ft would have shown as 304.8.
  EXPECT_NEAR(v.get(tok_altitude_m), 2000 * 0.3048, 1e-9);
  const FlightGearStats& st = link.stats();
  EXPECT_EQ(st.received, 5u);
  EXPECT_EQ(st.before_fdm, 1u);
  EXPECT_EQ(st.foreign, 1u);
  EXPECT_EQ(st.bad, 1u);
  EXPECT_EQ(st.applied, 1u);  // two waited; the newest was written
  EXPECT_NE(st.last_bad.find("not a number"), std::string::npos);
  // Data counts as present for 1000 ms after the last write, the end included: written at 5000, it
  // still holds at 6000 and is gone at 6001.
  EXPECT_TRUE(link.has_data(5000));
  EXPECT_TRUE(link.has_data(6000));
  EXPECT_FALSE(link.has_data(6001));
  // Nothing more: the panel keeps the last values, even when the systems
  // model or a var line moves them between packets.
  v.set(tok_altitude_m, 0);
  // With nothing new waiting, run() writes the last sample again, which puts the 0 set just above
  // back to 609.6. The repeat does not count as applied and does not renew has_data, so a silent
  // FlightGear still shows as silent.
  link.run(v, 7000);
  EXPECT_NEAR(v.get(tok_altitude_m), 2000 * 0.3048, 1e-9);
  EXPECT_EQ(link.stats().applied, 1u);
  EXPECT_FALSE(link.has_data(7000));
  // Only a pre-FDM packet: nothing written, nothing sent.
  VariableStore fresh;
  // A link of its own, because the first one already holds a good sample and would write that.
  FlightGearLink early(FlightGearAircraft::kvtwin);
  early.receive(packet({{"elapsed", "0"}, {"altitude", "-9999"}}), loopback);
  early.run(fresh, 100);
  EXPECT_EQ(fresh.get(tok_altitude_m), 0);
  EXPECT_TRUE(early.sent_packets().empty());
}

// The conversions of the output rows, a case a kind.
TEST(FlightGearMapping, OutputConversions) {
  struct Case {
    std::map<std::string, std::string> fields;
    uint32_t token;
    double want;
  };
  // Some of the sums: 700 °C of ITT is 700 * 1.8 + 491.67 = 1751.67 °R. Bearing 10 less true
  // heading 350 is -340, brought into the circle as 20. 118.975 drops its leading 1 and its last
  // digit to give 0x1897. Frequencies are rounded, not cut: 113.0999985 gives 0x1310 where cutting
  // would give 0x1309, and 1799.96 kHz rounds up through the tenths to 1800.
  const std::vector<Case> cases = {
      {{{"altitude", "10000"}}, tok_altitude_m, 3048},
      {{{"vertical-speed", "768.84375"}}, tok_vertical_speed_raw, 1000},
      {{{"ground-speed", "100"}}, tok_ground_speed_mps, 51.4444},
      {{{"bank", "-20"}}, tok_bank_deg, -20},
      {{{"bank", "-20"}}, tok_bank_360_deg, 340},
      {{{"heading", "-0.5"}}, tok_heading_deg, 359.5},
      {{{"heading", "360"}}, tok_heading_deg, 0},
      {{{"slip-ball", "9"}}, tok_slip_ball_raw, 127},
      {{{"slip-ball", "-1"}}, tok_slip_ball_raw, -63.5},
      {{{"on-ground", "1"}}, tok_on_ground, 1},
      {{{"left-gear", "1"}}, tok_left_gear_raw, 16384},
      {{{"flap-position", "0.5"}}, tok_flap_extension_raw, 8192},
      {{{"fuel-right", "669.922"}}, tok_engine2_fuel_quantity_raw, 100},
      {{{"engine1-torque", "100"}}, tok_engine1_torque_raw, 9000},
      {{{"engine2-itt", "0"}}, tok_engine2_turbine_temp_rankine, 491.67},
      {{{"engine2-itt", "700"}}, tok_engine2_turbine_temp_rankine, 1751.67},
      {{{"engine1-prop-rpm", "1300"}}, tok_engine1_prop_rpm_raw, 100},
      {{{"engine1-oil-pressure", "55"}}, tok_engine1_oil_press_raw, 16382},
      {{{"engine2-oil-temperature", "140"}}, tok_engine2_oil_temp_raw, 16382},
      {{{"engine2-generator", "1"}}, tok_engine2_generator_on, 1},
      {{{"nav1-in-range", "1"}, {"nav1-localizer", "1"}}, tok_nav1_flags, 0x87},
      {{{"nav1-localizer", "1"}}, tok_nav1_flags, 0x80},
      {{{"nav2-in-range", "1"}}, tok_nav2_flags, 0x07},
      {{{"nav1-deflection", "-0.5"}}, tok_nav1_deviation_raw, -63.5},
      {{{"nav1-deflection", "-3"}}, tok_nav1_deviation_raw, -127},
      {{{"glideslope-deflection", "1"}}, tok_glideslope_deviation_raw, -119},  // below the slope
      {{{"nav1-to", "1"}}, tok_nav1_to_from, 1},
      {{{"nav1-from", "1"}}, tok_nav1_to_from, 2},
      {{{"nav2-bearing", "10"}, {"true-heading", "350"}}, tok_double_bar_bearing_deg, 20},
      {{{"nav2-distance", "18520"}}, tok_nav2_dme_nm, 10},
      {{{"com-frequency", "118.975"}}, tok_com_mhz_bcd, 0x1897},
      {{{"com-frequency", "121.5"}}, tok_com_mhz_bcd, 0x2150},
      {{{"nav1-frequency", "110.9000015"}}, tok_left_nav_mhz_bcd, 0x1090},
      {{{"nav2-frequency", "113.0999985"}}, tok_right_nav_mhz_bcd, 0x1310},
      {{{"adf-frequency", "350.5"}}, tok_adf_khz_bcd, 0x0350},
      {{{"adf-frequency", "350.5"}}, tok_adf_tenths_bcd, 5},
      {{{"adf-frequency", "1799.96"}}, tok_adf_khz_bcd, 0x1800},
      {{{"transponder-code", "7000"}}, tok_transponder_code_bcd, 0x7000},
      {{{"transponder-code", "4521"}}, tok_transponder_code_bcd, 0x4521},
      {{{"marker-middle", "1"}}, tok_marker_beacon, 2},
      {{{"marker-inner", "1"}}, tok_marker_beacon, 3},
      {{{"utc-minute", "42"}}, tok_clock_minute, 42},
      {{{"gear-lever", "1"}}, tok_gear_lever, 1},
      {{{"engine2-power-lever", "0.5"}}, tok_engine2_power_lever_raw, 8192},
      {{{"heading-bug", "370"}}, tok_heading_bug_deg, 10},
      {{{"director-bank", "-12.5"}}, tok_fd_bank_cmd_deg, -12.5},
  };
  // The cases with two fields need both: the nav flags are joined from 0x07 for in range and 0x80
  // for a localizer, giving 0x87, and the bearing pointer needs the heading as well.
  for (const Case& c : cases) {
    std::map<std::string, std::string> f = c.fields;
    f["elapsed"] = "10";
    FlightGearSample s;
    std::string why;
    ASSERT_TRUE(parse_flightgear_packet(packet(f), s, why)) << why;
    VariableStore v;
    // With true as the last argument the call writes the cockpit's controls too, such as the gear
    // lever, the radios and the heading bug, which several cases above depend on.
    apply_flightgear_sample(s, FlightGearAircraft::kvtwin, v, true);
    const TokenInfo* t = find_token(c.token);
    EXPECT_NEAR(v.get(c.token), c.want, 1e-3) << t->name << " from " << c.fields.begin()->first;
  }
  // A field that is no number leaves its variable as it was.
  VariableStore v;
  // 45 is set beforehand so that a variable left alone can be told from one written as 0, the
  // value a fresh store might show anyway.
  v.set(tok_double_bar_bearing_deg, 45);
  FlightGearSample s;
  std::string why;
  ASSERT_TRUE(parse_flightgear_packet(packet({{"elapsed", "1"}, {"nav2-bearing", "nan"}}), s, why));
  apply_flightgear_sample(s, FlightGearAircraft::kvtwin, v, true);
  EXPECT_EQ(v.get(tok_double_bar_bearing_deg), 45);
}

// Per aircraft: the gear lever, the engine's lever and the c172p's own RPM
// come from each aircraft's own properties; the standby attitude is the
// attitude indicator's for both.
TEST(FlightGearMapping, PerAircraftReadings) {
  // Each pair of fields gets two different values, so reading the other aircraft's property shows
  // up in the result. Pitch and standby pitch differ for the same reason.
  const std::string text = packet({{"elapsed", "10"},
                                   {"gear-lever", "0"},
                                   {"gear-lever-c172p", "1"},
                                   {"engine1-power-lever", "0.25"},
                                   {"power-lever-c172p", "0.75"},
                                   {"engine1-prop-rpm", "1040"},
                                   {"engine1-rpm", "2340"},
                                   {"pitch", "3"},
                                   {"standby-pitch", "12"}});
  FlightGearSample s;
  std::string why;
  ASSERT_TRUE(parse_flightgear_packet(text, s, why)) << why;
  struct Case {
    FlightGearAircraft a;
    double gear, power, prop_raw, standby_pitch;
  };
  // The lever is a fraction of 16384: 0.25 gives 4096 for the twin and 0.75 gives 12288 for the
  // c172p. Propeller speed is divided by 13: 1040 gives 80, and the c172p's own 2340 gives 180.
  for (const Case& c : {Case{FlightGearAircraft::kvtwin, 0, 4096, 80, 12},
                        Case{FlightGearAircraft::c172p, 1, 12288, 180, 12}}) {
    SCOPED_TRACE(flightgear_aircraft_name(c.a));
    VariableStore v;
    apply_flightgear_sample(s, c.a, v, true);
    EXPECT_EQ(v.get(tok_gear_lever), c.gear);
    EXPECT_EQ(v.get(tok_engine1_power_lever_raw), c.power);
    EXPECT_NEAR(v.get(tok_engine1_prop_rpm_raw), c.prop_raw, 1e-9);
    EXPECT_EQ(v.get(tok_standby_pitch_deg), c.standby_pitch);
  }
}

// The command packet for a cockpit state, per aircraft.
TEST(FlightGearCommands, EncodingPerAircraft) {
  struct Case {
    const char* what;
    std::map<uint32_t, double> vars;
    bool starter1;
    FlightGearAircraft a;
    std::map<std::string, std::string> want;
  };
  using A = FlightGearAircraft;
  // Levers are divided by 16384 and held to their range: 7022 becomes 0.428589, -4000 becomes 0
  // and a trim of 99999 becomes 1. Com 0x1897 regains its dropped digit as 118.975, while nav
  // 0x1302 stays 113.02. Engine 1's starter brings its ignition with it, though the ignition
  // variable is not set. The twin is steered through the lock texts and the c172p through its own
  // switches; the fields of the other autopilot stay empty or 0.
  const std::vector<Case> cases = {
      {"levers", {{tok_gear_lever, 1}, {tok_flap_handle_raw, 7022}, {tok_engine1_power_lever_raw, 16384},
                  {tok_engine2_power_lever_raw, -4000}, {tok_engine2_condition_lever_raw, 8192}},
       false, A::kvtwin,
       {{"gear-lever", "1"}, {"gear-lever-c172p", "1"}, {"flap-lever", "0.428589"},
        {"engine1-power-lever", "1"}, {"engine2-power-lever", "0"}, {"engine2-condition-lever", "0.5"},
        {"engine1-condition-lever", "0"}}},
      {"radios", {{tok_com_mhz_bcd, 0x1897}, {tok_left_nav_mhz_bcd, 0x1090}, {tok_right_nav_mhz_bcd, 0x1302},
                  {tok_adf_khz_bcd, 0x0350}, {tok_adf_tenths_bcd, 5}, {tok_transponder_code_bcd, 0x7000},
                  {tok_nav1_course_deg, 270}, {tok_baro_setting, 29.92}},
       false, A::kvtwin,
       {{"com-frequency", "118.975"}, {"nav1-frequency", "110.9"}, {"nav2-frequency", "113.02"},
        {"adf-frequency", "350.5"}, {"transponder-code", "7000"}, {"nav1-course", "270"},
        {"altimeter-setting", "29.92"}}},
      {"a lever below 0 is up, a light's flag not 0 is lit", {{tok_gear_lever, -1}, {tok_landing_lights_on, -1}},
       false, A::kvtwin, {{"gear-lever", "0"}, {"landing-lights", "1"}}},
      {"a start held", {{tok_engine2_ignition_on, 1}}, true, A::kvtwin,
       {{"engine1-starter", "1"}, {"engine1-ignition", "1"}, {"engine2-starter", "0"},
        {"engine2-ignition", "1"}}},
      {"lights and trims", {{tok_beacon_lights_on, 1}, {tok_strobe_lights_on, 0}, {tok_pitch_trim_raw, -4096},
                            {tok_roll_trim_raw, 99999}},
       false, A::kvtwin,
       {{"beacon", "1"}, {"strobe", "0"}, {"pitch-trim", "-0.25"}, {"roll-trim", "1"}}},
      {"director alone", {{tok_heading_mode_engaged, 1}}, false, A::kvtwin,
       {{"heading-lock", "dg-heading-hold"}, {"altitude-lock", ""}, {"director-only", "1"},
        {"heading-hold-c172p", "0"}}},
      {"autopilot on NAV with ALT", {{tok_autopilot_engaged, 1}, {tok_nav_mode_engaged, 1},
                                     {tok_altitude_hold_engaged, 1}, {tok_yaw_damper_engaged, 1},
                                     {tok_selected_altitude_ft, 5000}, {tok_heading_bug_deg, 123.5}},
       false, A::kvtwin,
       {{"heading-lock", "nav1-hold"}, {"altitude-lock", "altitude-hold"}, {"director-only", "0"},
        {"yaw-damper", "1"}, {"selected-altitude", "5000"}, {"heading-bug", "123.5"},
        {"autopilot-roll-c172p", "0"}, {"nav-hold-c172p", "0"}}},
      {"autopilot alone holds the vertical speed", {{tok_autopilot_engaged, 1}, {tok_vs_target_fpm, -500}},
       false, A::kvtwin,
       {{"heading-lock", ""}, {"altitude-lock", "vertical-speed-hold"}, {"vertical-speed-target", "-500"}}},
      {"c172p autopilot", {{tok_autopilot_engaged, 1}, {tok_heading_mode_engaged, 1}, {tok_altitude_hold_engaged, 1}},
       false, A::c172p,
       {{"autopilot-roll-c172p", "1"}, {"autopilot-pitch-c172p", "1"}, {"heading-hold-c172p", "1"},
        {"nav-hold-c172p", "0"}, {"altitude-hold-c172p", "1"}, {"heading-lock", ""},
        {"altitude-lock", ""}, {"director-only", "0"}, {"yaw-damper", "0"}}},
      {"c172p levers", {{tok_gear_lever, 1}, {tok_engine1_power_lever_raw, 12288}, {tok_engine1_condition_lever_raw, 16384}},
       false, A::c172p,
       {{"gear-lever-c172p", "1"}, {"power-lever-c172p", "0.75"}, {"engine1-power-lever", "0.75"},
        {"mixture-c172p", "1"}}},
      {"c172p start", {}, true, A::c172p, {{"starter-c172p", "1"}, {"engine1-starter", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VariableStore v;
    for (auto [token, value] : c.vars) v.set(token, value);
    // The starters are passed apart from the store because they come from key events being held,
    // not from a host variable.
    const bool starter[2] = {c.starter1, false};
    auto got = command_fields(encode_flightgear_command(v, c.a, starter));
    // Only the fields a case names are compared, so a case stays valid when the table gains a
    // field.
    for (const auto& [name, value] : c.want) EXPECT_EQ(got[name], value) << name;
  }
}

// Commands wait for FlightGear's start-up; until then the cockpit's controls
// follow FlightGear's, so the first packet sent is FlightGear's own state;
// then a click's effect goes out at the next frame, and the controls are the
// host's.
TEST(FlightGearCommands, HandOverThenCommand) {
  Host host(KV_MODULE_PATH, false);
  enable_systems(host);
  FlightGearLink link(FlightGearAircraft::kvtwin);
  link.attach(host);
  // Only elapsed, the flaps and the gear vary from packet to packet; the rest stays fixed so that
  // the first command can be checked against it.
  auto at = [&](const char* elapsed, const char* flaps, const char* gear) {
    return packet({{"elapsed", elapsed}, {"flap-lever", flaps}, {"gear-lever", gear},
                   {"engine1-power-lever", "0.75"}, {"engine1-condition-lever", "1"},
                   {"com-frequency", "121.5"}});
  };
  // At 5.0 s the flight model is running, so the packet is written to the panel, but commands wait
  // until 6 s. The flap lever's 0.25 arrives as 0.25 * 16384 = 4096.
  link.receive(at("5.0", "0.25", "1"), loopback);
  host.frame();
  EXPECT_FALSE(link.commanding());
  EXPECT_TRUE(link.sent_packets().empty());
  EXPECT_EQ(host.variables().get(tok_flap_handle_raw), 4096);
  EXPECT_EQ(host.variables().get(tok_engine1_power_lever_raw), 12288);
  EXPECT_EQ(host.variables().get(tok_com_mhz_bcd), 0x2150);
  // A click before the hand-over is overruled by FlightGear's controls.
  host.on_key_event(key_gear_lever_toggle, 0, false);
  host.advance_clock(33);
  // No packet came since the click. The link writes its last sample again, controls included, so
  // the lever the click had moved goes back to FlightGear's 1.
  host.frame();
  EXPECT_EQ(host.variables().get(tok_gear_lever), 1);
  EXPECT_TRUE(link.sent_packets().empty());

  // 6.5 s is past the start-up, so this one frame takes FlightGear's controls a last time and then
  // sends them. In that order the first command moves nothing in the simulator.
  link.receive(at("6.5", "0.25", "1"), loopback);
  host.advance_clock(33);
  host.frame();
  ASSERT_TRUE(link.commanding());
  ASSERT_EQ(link.sent_packets().size(), 1u);
  auto first = command_fields(link.sent_packets()[0]);
  EXPECT_EQ(first["flap-lever"], "0.25");
  EXPECT_EQ(first["gear-lever"], "1");
  EXPECT_EQ(first["engine1-power-lever"], "0.75");
  EXPECT_EQ(first["engine1-condition-lever"], "1");
  EXPECT_EQ(first["com-frequency"], "121.5");
  // Nothing moved: nothing more is sent within the resend time.
  host.advance_clock(33);
  host.frame();
  EXPECT_EQ(link.sent_packets().size(), 1u);
  // The gear lever goes up at the next frame; FlightGear's echo of the old
  // state no longer moves it.
  host.on_key_event(key_gear_lever_toggle, 0, false);
  // This packet stands for one that left FlightGear before the command reached it: it still says
  // gear down. Once the link commands, such an echo must not write the controls, or the lever
  // would spring back under the pilot's hand.
  link.receive(at("6.6", "0.25", "1"), loopback);
  host.advance_clock(33);
  host.frame();
  ASSERT_EQ(link.sent_packets().size(), 2u);
  EXPECT_EQ(command_fields(link.sent_packets()[1])["gear-lever"], "0");
  EXPECT_EQ(host.variables().get(tok_gear_lever), 0);
  // The same packet again after the resend time.
  host.advance_clock(FlightGearLink::resend_ms);
  // The resend time is counted from the last packet sent, and nothing has moved since then, so the
  // third packet has to be byte for byte the second. Repeating it makes up for a datagram lost on
  // the way.
  host.frame();
  ASSERT_EQ(link.sent_packets().size(), 3u);
  EXPECT_EQ(link.sent_packets()[2], link.sent_packets()[1]);
  // FlightGear started again: its controls are followed until 6 s.
  link.receive(at("1.0", "0", "0"), loopback);
  // Elapsed went back from 6.6 to 1.0, which the link takes as a new start of FlightGear. It stops
  // commanding and follows the controls again, so the flap handle drops from 4096 to FlightGear's
  // 0.
  host.advance_clock(33);
  host.frame();
  EXPECT_FALSE(link.commanding());
  EXPECT_EQ(host.variables().get(tok_flap_handle_raw), 0);
  link.detach();
  // Detaching has to take the link out of the host's feed, since the host could otherwise call a
  // link that has gone out of scope.
  EXPECT_EQ(host.feed(), nullptr);
}

// A key event, answered by the systems model, changes the next packet's
// field for that aircraft, from FlightGear's own state at the hand-over.
TEST(FlightGearCommands, KeyEventsPerAircraft) {
  using A = FlightGearAircraft;
  struct Case {
    A a;
    uint32_t event;
    int32_t value;
    const char* field;
    const char* before;
    const char* after;
  };
  // The before column is what the hand-over sends and the after column what the event makes of it.
  // One flap step is 3277 of 16384, printed as 0.200012; a turn of the trim wheel is 256 of 16384,
  // or 0.015625; a condition step is a quarter. The two power events carry the lever's position as
  // their value, so 8192 gives 0.5. 0.45 comes back as 0.45 because the store keeps 7372.8
  // unrounded; 7373 would print as 0.450012.
  const Case cases[] = {
      {A::kvtwin, key_gear_lever_toggle, 0, "gear-lever", "0", "1"},
      {A::c172p, key_gear_lever_toggle, 0, "gear-lever-c172p", "0", "1"},
      {A::kvtwin, key_flaps_extend_step, 0, "flap-lever", "0", "0.200012"},
      {A::kvtwin, key_engine2_condition_dec, 0, "engine2-condition-lever", "1", "0.75"},
      {A::c172p, key_engine1_condition_dec, 0, "mixture-c172p", "1", "0.75"},
      {A::kvtwin, key_engine1_power_idle, 8192, "engine1-power-lever", "0.45", "0.5"},
      {A::c172p, key_engine1_power_idle, 4096, "power-lever-c172p", "0.75", "0.25"},
      {A::kvtwin, key_com_fraction_inc, 0, "com-frequency", "121.5", "121.525"},
      {A::kvtwin, key_left_nav_mhz_inc, 0, "nav1-frequency", "110.9", "111.9"},
      {A::kvtwin, key_adf_tenths_inc, 0, "adf-frequency", "392", "392.1"},
      {A::kvtwin, key_transponder_digit1_inc, 0, "transponder-code", "1200", "2200"},
      {A::kvtwin, key_baro_setting_inc, 0, "altimeter-setting", "29.92", "29.93"},
      {A::kvtwin, key_heading_bug_inc, 0, "heading-bug", "45", "46"},
      {A::kvtwin, key_selected_altitude_inc, 0, "selected-altitude", "3000", "3100"},
      {A::kvtwin, key_heading_mode, 0, "heading-lock", "", "dg-heading-hold"},
      {A::kvtwin, key_autopilot_engage, 0, "director-only", "1", "0"},
      {A::kvtwin, key_yaw_damper_engage, 0, "yaw-damper", "0", "1"},
      {A::c172p, key_autopilot_engage, 0, "autopilot-roll-c172p", "0", "1"},
      {A::kvtwin, key_landing_lights_set, 1, "landing-lights", "0", "1"},
      {A::kvtwin, key_beacon_lights_toggle, 0, "beacon", "0", "1"},
      {A::kvtwin, key_trim_wheel_up, 0, "pitch-trim", "0", "0.015625"},
  };
  for (const Case& c : cases) {
    const KeyEventInfo* k = find_key_event(c.event);
    SCOPED_TRACE(std::string(flightgear_aircraft_name(c.a)) + " key_" + (k ? k->name : "?"));
    // Host and link are made anew for each case, so no lever or radio moved by one event carries
    // over into the next.
    Host host(KV_MODULE_PATH, false);
    enable_systems(host);
    FlightGearLink link(c.a);
    link.attach(host);
    // Elapsed 10 is past the 6 s start-up, so a single frame both takes over these controls and
    // sends them. The fields of both aircraft are filled, and each link picks its own.
    link.receive(packet({{"elapsed", "10"},
                         {"engine1-power-lever", "0.45"},
                         {"engine1-condition-lever", "1"},
                         {"engine2-condition-lever", "1"},
                         {"power-lever-c172p", "0.75"},
                         {"mixture-c172p", "1"},
                         {"com-frequency", "121.500"},
                         {"nav1-frequency", "110.900"},
                         {"adf-frequency", "392.0"},
                         {"transponder-code", "1200"},
                         {"altimeter-setting", "29.920"},
                         {"heading-bug", "45"},
                         {"selected-altitude", "3000"}}),
                 loopback);
    host.frame();
    // These sizes are asserted, not expected, because the lines after them index the list and a
    // missing packet would be read out of bounds.
    ASSERT_EQ(link.sent_packets().size(), 1u);
    EXPECT_EQ(command_fields(link.sent_packets()[0])[c.field], c.before);
    host.on_key_event(c.event, c.value, false);
    host.advance_clock(33);
    host.frame();
    // The event has to bring exactly one more packet at the next frame, 33 ms on, which is well
    // within the resend time; the packet is therefore due to the change and not to a repeat.
    ASSERT_EQ(link.sent_packets().size(), 2u);
    EXPECT_EQ(command_fields(link.sent_packets()[1])[c.field], c.after);
  }
}

// A start held on the overhead: the starter is on in each packet while the
// events come, and off in the next one after.
TEST(FlightGearCommands, StarterFollowsTheStartEvents) {
  VariableStore v;
  FlightGearLink link(FlightGearAircraft::kvtwin);
  // Elapsed 10 lets the link command at once, so the run at 0 ms sends packet 0 with the starters
  // off.
  link.receive(packet({{"elapsed", "10"}}), loopback);
  link.run(v, 0);
  ASSERT_EQ(link.sent_packets().size(), 1u);
  // Events at 33, 66 and 99 ms, each followed by a run. A held start sends a packet every time
  // even though no field differs from the one before, so these are packets 1 to 3.
  for (uint32_t t = 33; t <= 99; t += 33) {
    link.hear(key_engine2_start, 0, t);
    link.run(v, t);
  }
  // No event came before this run, and that alone ends the start: there is no release event to
  // wait for. The starter going off is a change, so it goes out as packet 4.
  link.run(v, 132);
  auto& sent = link.sent_packets();
  ASSERT_EQ(sent.size(), 5u);
  for (size_t i = 1; i <= 3; ++i) EXPECT_EQ(command_fields(sent[i])["engine2-starter"], "1") << i;
  EXPECT_EQ(command_fields(sent[4])["engine2-starter"], "0");
  // An event no input field carries sends nothing.
  link.hear(key_ann_code_79, 0, 150);
  link.run(v, 160);
  // sent is a reference to the link's own list, so it would show a packet added by the run just
  // above.
  EXPECT_EQ(sent.size(), 5u);
}

// A recorded stretch of FlightGear's output, replayed packet by packet into
// the panel's gauges through the link: the altimeter, the primary flight
// display's attitude, the airspeed indicator and both engines' dials show
// what FlightGear reported, within the tolerances below.
TEST(FlightGearReplay, RecordedStreamsShowOnTheGauges) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(KV_SOURCE_DIR) / "tests" / "fixtures" / "flightgear";
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".csv") files.push_back(e.path());
  // Without this an empty folder would pass, having checked nothing.
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    // The aircraft is read from the file's name: one with c172p in it is that aircraft's, and any
    // other counts as the twin's. A new recording has to be named to suit.
    FlightGearAircraft aircraft = file.filename().string().find("c172p") != std::string::npos
                                      ? FlightGearAircraft::c172p
                                      : FlightGearAircraft::kvtwin;
    Host host(KV_MODULE_PATH, false);
    for (const char* g : {"ALT", "PFD", "ASI", "TRQ1", "TRQ2", "TGT1", "TGT2", "PROP1", "PROP2",
                          "FF1", "FF2"})
      host.install(g);
    FlightGearLink link(aircraft);
    link.attach(host);
    std::ifstream in(file);
    std::string line;
    int packets = 0, checked = 0, before_fdm = 0;
    std::set<long> altitude_seen;
    FlightGearSample handover;
    double torque_seen = 0;
    // Recorded times are added to the host's clock as it stands now, so the clock does not jump
    // back when the replay begins.
    const uint32_t start = host.clock_ms();
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      ++packets;
      // getline took the newline off; it is put back so that the link gets the line as FlightGear
      // sends it.
      PacketVerdict verdict = link.receive(line + "\n", loopback);
      ASSERT_NE(verdict, PacketVerdict::bad) << line;
      if (verdict == PacketVerdict::before_fdm) {
        ++before_fdm;
        // No frame is drawn for a packet from before the flight model runs: there is nothing yet
        // that the gauges should show.
        continue;
      }
      FlightGearSample s;
      std::string why;
      // The line is parsed a second time to get the expected values straight from the packet,
      // apart from what the link wrote to the host's variables.
      ASSERT_TRUE(parse_flightgear_packet(line, s, why));
      auto f = [&](const char* name) { return s.fields[out_index(name)]; };
      // The clock follows the recording's own elapsed time, in milliseconds, so the gauges and the
      // link's timers see the recorded pace, however fast the test runs.
      host.set_clock(start + static_cast<uint32_t>(f("elapsed") * 1000));
      const bool was = link.commanding();
      host.frame();
      // Keeps the sample of the frame in which commanding turned on. The first command must match
      // this one, not the sample before or after it.
      if (!was && link.commanding()) handover = s;
      auto value = [&](const char* gauge, size_t element, int axis = 0) {
        return host.installed(gauge)->views[element].values[axis];
      };
      const double alt = f("indicated-altitude");
      altitude_seen.insert(std::lround(alt));
      torque_seen = std::max(torque_seen, f("engine2-torque"));
      char baro[16];
      std::snprintf(baro, sizeof baro, "%.2f", f("altimeter-setting"));
      EXPECT_EQ(host.installed("ALT")->views[1].text, baro);
      // The needle element shows the whole feet left over after the last full thousand, so 4321 ft
      // reads 321. The tolerance of 1 allows for a rounding to either side on the way through
      // metres.
      EXPECT_NEAR(value("ALT", 5), std::fmod(std::floor(alt), 1000.0), 1.0) << alt;
      EXPECT_NEAR(value("PFD", 1, 1), std::clamp(f("pitch"), -45.0, 45.0), 0.01);
      EXPECT_NEAR(value("PFD", 1, 2), f("bank"), 0.01);
      EXPECT_NEAR(value("ASI", 1), std::clamp(f("indicated-airspeed"), 0.0, 350.0), 0.01);
      const bool twin = aircraft == FlightGearAircraft::kvtwin;
      for (int e = 0; e < 2; ++e) {
        const std::string n = e == 0 ? "1" : "2", en = "engine" + n;
        EXPECT_NEAR(value(("TRQ" + n).c_str(), 1), std::clamp(f((en + "-torque").c_str()), 0.0, 120.0), 0.01);
        // The dial shows 0.88 of the reported temperature: 700 gives 616. As for the other dials,
        // the expectation is held to the scale's ends, since a needle stops there while the
        // reported value may go on.
        EXPECT_NEAR(value(("TGT" + n).c_str(), 1),
                    std::clamp(f((en + "-itt").c_str()) * 0.88, 0.0, 1000.0), 0.01);
        // The c172p's first propeller dial takes the engine's RPM. The second dial reads its
        // engine2 field for either aircraft.
        const double rpm = twin || e == 1 ? f((en + "-prop-rpm").c_str()) : f("engine1-rpm");
        EXPECT_NEAR(value(("PROP" + n).c_str(), 1), std::clamp(rpm, 0.0, 1500.0), 0.01);
        EXPECT_NEAR(value(("FF" + n).c_str(), 1), std::clamp(f((en + "-fuel-flow").c_str()), 0.0, 1000.0), 0.01);
      }
      ++checked;
    }
    // 150 is 5 s at 30 packets a second. Together with the counts below, it keeps a short or
    // frozen recording from passing because it gave the checks little to do.
    EXPECT_GE(checked, 150) << "a stretch of at least five seconds at 30 packets a second";
    // A stream that moves: the checks above saw more than one value.
    EXPECT_GT(altitude_seen.size(), 10u);
    if (aircraft == FlightGearAircraft::kvtwin) {
      EXPECT_GT(torque_seen, 10.0) << "the twin's engines run in its stream";
    }
    EXPECT_EQ(link.stats().bad, 0u);
    EXPECT_EQ(link.stats().before_fdm, static_cast<uint64_t>(before_fdm));
    // The hand-over: the first command packet gives FlightGear back its own
    // controls as the packet that started the commands had them.
    ASSERT_FALSE(handover.fields.empty()) << "the stretch passes FlightGear's start-up";
    ASSERT_FALSE(link.sent_packets().empty());
    auto first = command_fields(link.sent_packets()[0]);
    int compared = 0;
    for (const FgInRow& r : flightgear_in_rows()) {
      // Rows for the other aircraft are not expected to match, and string fields such as the lock
      // modes would make std::stod throw.
      if (!fg_serves(r.serves, aircraft) || r.field.type == FgType::string_) continue;
      for (size_t i = 0; i < flightgear_out_fields().size(); ++i) {
        // An input and an output field are the same control when they name the same property;
        // their positions and chunk names need not agree.
        if (std::string(flightgear_out_fields()[i].property) != r.field.property) continue;
        // 2e-4 leaves room for the rounding of numbers in the command's text, as when 7022 / 16384
        // is printed as 0.428589.
        EXPECT_NEAR(std::stod(first[r.field.name]), handover.fields[i], 2e-4) << r.field.property;
        ++compared;
      }
    }
    // Guards the search above: if the property names stopped matching, no pair would be compared
    // and the loop would pass in silence.
    EXPECT_GE(compared, 20);
    EXPECT_EQ(packets, checked + before_fdm);
  }
}

// Hostile datagrams: a real packet cut, stretched and with bytes changed,
// every byte value among them. Each is counted as one thing and none harms
// the link (the sanitizer build watches the reads).
TEST(FlightGearPacket, MangledPacketsAreCountedNeverHarm) {
  std::ifstream in(std::string(KV_SOURCE_DIR) + "/tests/fixtures/flightgear/kvtwin-inair.csv");
  std::string line, real;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#' && line.rfind("0.000,", 0) != 0) {
      // Takes the first recorded packet whose elapsed time is not 0. One from before the flight
      // model runs would be dropped on that ground, and few of its mangled copies could be
      // applied.
      real = line;
      break;
    }
  ASSERT_FALSE(real.empty());
  VariableStore v;
  FlightGearLink link(FlightGearAircraft::kvtwin);
  uint32_t state = 12345;
  // A small generator with a fixed seed, so every run mangles the packet the same way and a
  // failure can be repeated. It relies on unsigned wrap-around; the comma operator returns the new
  // state without its low 8 bits, which repeat after short cycles in a generator of this kind.
  auto next = [&] { return state = state * 1103515245u + 12345u, state >> 8; };
  uint64_t sent = 0;
  std::map<PacketVerdict, uint64_t> verdicts;
  for (int i = 0; i < 3000; ++i) {
    std::string p = real;
    switch (i % 4) {
      // The + 1 lets the length be anything from 0 to the full size, so the empty datagram and the
      // unharmed packet can both come up.
      case 0: p.resize(next() % (p.size() + 1)); break;
      case 1: p[next() % p.size()] = static_cast<char>(next() & 0xFF); break;
      // Copies up to 63 bytes of the packet into another place, which adds fields or joins two
      // numbers. substr stops at the end of the string by itself when fewer bytes are left.
      case 2: p.insert(next() % p.size(), p.substr(next() % p.size(), next() % 64)); break;
      case 3:
        for (int k = 0; k < 8; ++k) p[next() % p.size()] = static_cast<char>(next() & 0xFF);
        break;
    }
    ++verdicts[link.receive(p, loopback)];
    ++sent;
    // A run every 16 packets writes whatever still read as numbers into the store, so mangled
    // values go through the conversions and not just through the parser.
    if (i % 16 == 0) link.run(v, static_cast<uint32_t>(i));
  }
  const FlightGearStats& s = link.stats();
  EXPECT_EQ(s.received, sent);
  EXPECT_EQ(s.bad, verdicts[PacketVerdict::bad]);
  EXPECT_EQ(s.before_fdm, verdicts[PacketVerdict::before_fdm]);
  EXPECT_EQ(s.foreign, 0u);
  // Each datagram gets one verdict. With no foreign sender among them, the other three have to add
  // up to the number sent, or one was lost or counted twice.
  EXPECT_EQ(verdicts[PacketVerdict::bad] + verdicts[PacketVerdict::before_fdm] +
                verdicts[PacketVerdict::applied],
            sent);
  EXPECT_GT(s.bad, sent / 2);
  EXPECT_GT(verdicts[PacketVerdict::applied], 0u);  // some changed bytes still read as numbers
  // Looks at all the host's variables, including those no output row writes, for a NaN that
  // slipped through.
  for (const TokenInfo& t : host_tokens()) {
    double x = v.get(t.token);
    EXPECT_FALSE(std::isnan(x)) << t.name;
  }
}

// Every field at an extreme FlightGear could send (or a forger could): the
// host variables stay finite numbers within their ranges, packed tokens
// packed digits, and the command packet made from them holds numbers only.
TEST(FlightGearPacket, ExtremeValuesStayInRange) {
  // These hold four decimal digits, one to each 4 bits. The ADF tenths are a single digit and are
  // checked as a range of 0 to 9 below.
  const std::set<uint32_t> packed = {tok_com_mhz_bcd, tok_left_nav_mhz_bcd, tok_right_nav_mhz_bcd,
                                     tok_adf_khz_bcd, tok_transponder_code_bcd};
  const std::map<uint32_t, std::pair<double, double>> ranges = {
      {tok_adf_tenths_bcd, {0, 9}},         {tok_nav1_flags, {0, 0x87}},
      {tok_nav2_flags, {0, 0x87}},          {tok_nav1_to_from, {0, 2}},
      {tok_marker_beacon, {0, 3}},          {tok_heading_deg, {0, 360}},
      {tok_bank_360_deg, {0, 360}},         {tok_double_bar_bearing_deg, {0, 360}},
      {tok_single_bar_bearing_deg, {0, 360}}, {tok_heading_bug_deg, {0, 360}},
      {tok_slip_ball_raw, {-127, 127}},     {tok_nav1_deviation_raw, {-127, 127}},
      {tok_glideslope_deviation_raw, {-119, 119}},
  };
  // The values are picked for where conversions break: 1e308 can overflow when scaled, 1e-320 is
  // below the normal doubles, 4294967296 is one more than 32 unsigned bits hold and -2147483649
  // one less than a signed 32-bit integer holds. Turning such a double into an integer without a
  // range check is undefined in C++.
  for (const char* x : {"1e308", "-1e308", "inf", "-inf", "nan", "1e-320", "4294967296", "-2147483649"}) {
    SCOPED_TRACE(x);
    std::map<std::string, std::string> all;
    for (const FgField& f : flightgear_out_fields()) all[f.name] = x;
    // Elapsed keeps an ordinary value, because the parser refuses a packet whose elapsed is not
    // finite and nothing after it would be tested.
    all["elapsed"] = "10";
    for (FlightGearAircraft a : {FlightGearAircraft::kvtwin, FlightGearAircraft::c172p}) {
      FlightGearSample s;
      std::string why;
      ASSERT_TRUE(parse_flightgear_packet(packet(all), s, why)) << why;
      VariableStore v;
      apply_flightgear_sample(s, a, v, true);
      for (const FgOutRow& r : flightgear_out_rows()) {
        const double got = v.get(r.token);
        const char* name = find_token(r.token)->name;
        EXPECT_TRUE(std::isfinite(got)) << name << " is " << got;
        if (packed.count(r.token)) {
          // The range and the whole number are checked before the cast below, whose result would
          // mean nothing for a negative or huge value.
          EXPECT_TRUE(got >= 0 && got <= 0x9999 && got == std::floor(got)) << name << " is " << got;
          uint32_t bcd = static_cast<uint32_t>(got);
          // Walks the four digits from the right: 0x1897 gives 7, 9, 8, 1. A digit above 9 would
          // mean that plain binary got into a packed variable.
          for (int d = 0; d < 4; ++d, bcd >>= 4) EXPECT_LE(bcd & 0xF, 9u) << name;
        }
        auto range = ranges.find(r.token);
        if (range != ranges.end()) {
          EXPECT_GE(got, range->second.first) << name;
          EXPECT_LE(got, range->second.second) << name;
        }
      }
      const bool none[2] = {false, false};
      for (const auto& [field, text] : command_fields(encode_flightgear_command(v, a, none))) {
        // The two locks carry the names of autopilot modes and may be empty, so the rules for
        // numbers do not apply to them.
        if (field == "heading-lock" || field == "altitude-lock") continue;
        // Letters are left out on purpose: this catches inf and nan, and also an exponent such as
        // 1e+06.
        EXPECT_EQ(text.find_first_not_of("-.0123456789"), std::string::npos) << field << " is " << text;
        EXPECT_FALSE(text.empty()) << field;
      }
    }
  }
}

// Over real sockets on the loopback: a packet from the configured address
// is written at the next frame and the command goes to PORT+1; one from
// another loopback address is dropped by the peer check.
TEST(FlightGearSockets, LoopbackRoundTrip) {
  // Two free ports side by side: the link's and FlightGear's input.
  int fg_in = -1;
  std::unique_ptr<FlightGearLink> link;
  uint16_t port = 0;
  // Tries up to 200 pairs, 47211 with 47212 and so on. The step of 2 keeps the pairs from
  // overlapping, and the loop ends with the first link that could be made.
  for (uint16_t p = 47211; p < 47611 && !link; p += 2) {
    fg_in = bound_udp(loopback, static_cast<uint16_t>(p + 1));
    // The upper port is taken first, as FlightGear's input would hold it. If it is busy the pair
    // is given up before a link is made.
    if (fg_in < 0) continue;
    try {
      link = std::make_unique<FlightGearLink>(FlightGearEndpoint{"127.0.0.1", p}, FlightGearAircraft::kvtwin);
      port = p;
    } catch (const std::exception&) {
      ::close(fg_in);
      // Back to -1 together with the close, so that fg_in does not name a closed descriptor when
      // the next pair is tried.
      fg_in = -1;
    }
  }
  ASSERT_TRUE(link) << "no two free UDP ports";
  // A second link on the same port is refused in one line.
  try {
    FlightGearLink again(FlightGearEndpoint{"127.0.0.1", port}, FlightGearAircraft::kvtwin);
    ADD_FAILURE() << "a second link bound the same port";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("cannot listen on UDP port"), std::string::npos) << e.what();
  }
  auto send_from = [&](uint32_t address, const std::string& text) {
    // The source address is what the peer check sees, so the sender is bound to it by hand; the
    // source port is left to the system. An ASSERT in here leaves this lambda but not the test.
    int s = bound_udp(address, 0);
    ASSERT_GE(s, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(loopback);
    ASSERT_EQ(::sendto(s, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(text.size()));
    ::close(s);
  };
  VariableStore v;
  // Nothing waiting: the frame goes on at once.
  link->run(v, 0);
  EXPECT_EQ(link->stats().received, 0u);
  send_from(0x7F000002, packet({{"elapsed", "20"}, {"altitude", "5000"}}));
  send_from(loopback, packet({{"elapsed", "20"}, {"altitude", "1000"}}));
  // Datagrams on the loopback arrive at once; a few tries cover a busy machine.
  for (int i = 0; i < 200 && link->stats().received < 2; ++i) {
    // The clock stays at 10 ms for every try, so however many runs are needed, the resend time
    // does not pass and the count of packets sent stays at 1.
    link->run(v, 10);
    if (link->stats().received < 2) ::usleep(5000);
  }
  EXPECT_EQ(link->stats().foreign, 1u);
  EXPECT_EQ(link->stats().applied, 1u);
  EXPECT_NEAR(v.get(tok_altitude_m), 304.8, 1e-9);
  ASSERT_EQ(link->stats().sent, 1u);
  pollfd pfd{fg_in, POLLIN, 0};
  // Waits at most 5 s, so a command that never arrives fails the test instead of hanging it in
  // recv.
  ASSERT_EQ(::poll(&pfd, 1, 5000), 1);
  char buffer[4096];
  ssize_t n = ::recv(fg_in, buffer, sizeof buffer, 0);
  ASSERT_GT(n, 0);
  bool none[2] = {false, false};
  // The store has not changed since the link's last run, so encoding it again has to give the very
  // bytes received.
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)),
            encode_flightgear_command(v, FlightGearAircraft::kvtwin, none));
  ::close(fg_in);
}

}  // namespace

namespace {

// The command lines that take a link refuse a bad one in a line.
TEST(FlightGearCli, RefusesBadOptions) {
  // Each line pairs a command with the text its refusal must hold. The aircraft option is refused
  // by itself because it has no meaning without a link, and the port's upper limit is 65534 here
  // as well.
  expect_refusals({
      {"run --flightgear 0 x.scn", "--flightgear: expected [HOST:]PORT"},
      {"run --flightgear 127.0.0.1:65535 x.scn", "PORT 1 to 65534"},
      {"run --flightgear 5700 --flightgear-aircraft dc3 x.scn", "expected an aircraft (kvtwin, c172p)"},
      {"run --flightgear-aircraft c172p x.scn", "goes with --flightgear"},
      {"run --flightgear", "--flightgear needs [HOST:]PORT"},
      {"view --flightgear nowhere:x", "--flightgear: expected [HOST:]PORT"},
      {"view --flightgear-aircraft c172p", "goes with --flightgear"},
  });
  CliResult help = panelhost("run --help");
  EXPECT_NE(help.out.find("--flightgear [HOST:]PORT"), std::string::npos);
  EXPECT_NE(help.out.find("flightgear wait MS"), std::string::npos);
  EXPECT_NE(panelhost("view --help").out.find("--flightgear [HOST:]PORT"), std::string::npos);
}

// The scenario line: what it reads, and what it waits for, on a link
// without sockets (its packets given to it beforehand).
TEST(FlightGearScenario, WaitLines) {
  struct Refusal {
    const char* line;
    const char* says;
  };
  // The wait may be up to 600000 ms. main_door_open and 0x9999 are refused although they are well
  // written: a condition on a variable that FlightGear's output does not write could not come true
  // through a packet.
  for (const Refusal& r : {Refusal{"flightgear", "expected \"wait\""},
                           Refusal{"flightgear wait", "milliseconds of real time"},
                           Refusal{"flightgear wait 600001", "milliseconds of real time"},
                           Refusal{"flightgear wait 10 soon", "\"commands\", \"until\""},
                           Refusal{"flightgear wait 10 until altitude above 1", "host variable's name"},
                           Refusal{"flightgear wait 10 until altitude_m over 1", "\"above\" or \"below\""},
                           Refusal{"flightgear wait 10 until main_door_open above 0", "FlightGear's output writes"},
                           Refusal{"flightgear wait 10 until 0x9999 above 0", "FlightGear's output writes"},
                           Refusal{"flightgear wait 10 until altitude_m above", "a value"},
                           Refusal{"flightgear wait 10 commands now", "end of line"}}) {
    SCOPED_TRACE(r.line);
    try {
      parse_scenario("w.scn", std::string(r.line) + "\n");
      ADD_FAILURE() << "accepted";
    } catch (const ScenarioError& e) {
      EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("w.scn:1: "), std::string::npos) << e.what();
    }
  }

  struct Case {
    const char* line;
    std::vector<std::string> packets;  // waiting when the line runs
    bool passes;
    const char* says;
  };
  // The commands cases sit on either side of the 6 s start-up, 5.9 and 6.1. A left gear of 1 is
  // 16384, which is above 15500 but not below 100, and a variable may be given by name or by
  // number. A failed wait reports its counts, the last bad packet or the value it found.
  const std::vector<Case> cases = {
      {"flightgear wait 0", {packet({{"elapsed", "1"}})}, true, ""},
      {"flightgear wait 0", {}, false, "not in 0 ms: 0 datagrams read"},
      {"flightgear wait 0", {packet({{"elapsed", "0"}}), "bad\n"}, false, "the last bad one"},
      {"flightgear wait 0 commands", {packet({{"elapsed", "5.9"}})}, false, "1 written"},
      {"flightgear wait 0 commands", {packet({{"elapsed", "6.1"}})}, true, ""},
      {"flightgear wait 0 until left_gear_raw above 15500", {packet({{"elapsed", "9"}, {"left-gear", "1"}})}, true, ""},
      {"flightgear wait 0 until 0x14d below 100", {packet({{"elapsed", "9"}, {"left-gear", "1"}})}, false,
       "0x14d is 16384"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Scenario s = parse_scenario("w.scn", std::string(c.line) + "\n");
    Host host(KV_MODULE_PATH, false);
    FlightGearLink link(FlightGearAircraft::kvtwin);
    link.attach(host);
    // The packets are handed over before the line runs, so a wait of 0 ms finds them without any
    // real time passing.
    for (const std::string& p : c.packets) link.receive(p, loopback);
    ScenarioRun run(host, "w.scn");
    // The wait's report goes to standard output, so it is captured to be searched for the expected
    // text.
    testing::internal::CaptureStdout();
    run_lines(s, run);
    std::string out = testing::internal::GetCapturedStdout();
    // Each line counts as one check, passed or failed. A wait that times out is a failed check and
    // not an exception, unlike the missing link below.
    EXPECT_EQ(run.passed(), c.passes ? 1 : 0);
    EXPECT_EQ(run.failed(), c.passes ? 0 : 1);
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
  }
  // Without a link the line stops the file.
  Host host(KV_MODULE_PATH, false);
  ScenarioRun run(host, "w.scn");
  // Waiting with no link attached is a mistake in how the file is run and not something FlightGear
  // failed to do, so it throws and ends the run.
  EXPECT_THROW(run_lines(parse_scenario("w.scn", "flightgear wait 0\n"), run), HostError);
}

// A port another program holds: the file stops, saying so, and the run
// answers 2.
TEST(FlightGearCli, PortInUseStopsTheFile) {
  // Port 0 lets the system choose a free port, so the test does not depend on a fixed number being
  // unused. The socket stays open until the command has finished, which is what makes the port
  // taken.
  int s = bound_udp(loopback, 0);
  ASSERT_GE(s, 0);
  const uint16_t port = ntohs(bound_address(s).sin_port);
  const std::string dir = ::testing::TempDir() + "flightgear_cli";
  std::filesystem::create_directories(dir);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the command below opens it.
  std::ofstream(dir + "/one.scn") << "install ALT\nframe\n";
  CliResult r = panelhost("run --flightgear " + std::to_string(port) + " " + dir + "/one.scn");
  ::close(s);
  // 2 marks a run that could not be carried out. The script itself holds nothing that could fail,
  // so the status comes from the port.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("cannot listen on UDP port " + std::to_string(port)), std::string::npos) << r.out;
}

}  // namespace

namespace {

// The view with a link: FlightGear's packets (sent here all along, as
// FlightGear sends them) reach the panel it draws. The view runs on SDL's
// dummy driver; its trace tells what its gauges showed.
TEST(FlightGearView, TheViewsGaugesShowFlightGearsValues) {
  int s = bound_udp(loopback, 0);
  ASSERT_GE(s, 0);
  // A port for the view: one free a moment ago.
  int probe = bound_udp(loopback, 0);
  ASSERT_GE(probe, 0);
  // The address is read while the probe is still bound; after the close just below, the view can
  // bind the same port.
  const sockaddr_in p = bound_address(probe);
  ::close(probe);
  const uint16_t port = ntohs(p.sin_port);
  std::atomic<bool> done{false};
  // The view does not return until it has drawn its frames, so the packets have to come from
  // another thread. It starts first and repeats one packet every 20 ms; those sent before the view
  // listens are lost without harm, and the result of sendto is not looked at.
  std::thread sender([&] {
    const std::string text = packet({{"elapsed", "10"}, {"indicated-altitude", "4321"},
                                     {"altimeter-setting", "30.05"}});
    sockaddr_in to = p;
    while (!done) {
      ::sendto(s, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
      ::usleep(20000);
    }
  });
  const std::string trace = ::testing::TempDir() + "flightgear_view.jsonl";
  CliResult r = panelhost("view --flightgear " + std::to_string(port) + " --frames 90 --trace " + trace +
                              " ALT",
                          "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ");
  // The flag must be set before the join, or the sender would loop for ever. The socket is closed
  // after the join, when nobody uses it any more.
  done = true;
  sender.join();
  ::close(s);
  EXPECT_EQ(r.status, 0) << r.err;
  std::ifstream in(trace);
  std::string line;
  bool needle = false, setting = false;
  while (std::getline(in, line)) {
    if (line.find("\"type\":\"frame\"") == std::string::npos) continue;
    // 4321 ft leaves 321 for the needle. One frame is enough, because the first frames may be
    // drawn before a packet has arrived. The match takes in the trace's exact order of keys, so a
    // change in that format has to be made here too.
    needle = needle || line.find("\"name\":\"needle\",\"kind\":\"needle\",\"drawn\":true,\"value\":321}") !=
                           std::string::npos;
    setting = setting || line.find("\"text\":\"30.05\"") != std::string::npos;
  }
  EXPECT_TRUE(needle) << "no frame showed FlightGear's 4321 ft";
  EXPECT_TRUE(setting) << "no frame showed FlightGear's 30.05";
}

}  // namespace
