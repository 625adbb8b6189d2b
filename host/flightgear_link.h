// The live link between FlightGear and the host: FlightGear's generic
// protocol over UDP, as share/flightgear/Protocol/kalver-out.xml (FlightGear
// to the host, one CSV line a packet) and kalver-in.xml (the host's commands
// to FlightGear) lay it out. docs/flightgear.md tells how to start both ends.
//
// Each host frame, after the systems model and before the gauges' pre-update,
// the link drains every datagram waiting on its socket without blocking,
// keeps the newest good one, and writes its values into the host variables
// through the mapping table (host/flightgear_table.cpp). A datagram from any
// address but the configured one, of the wrong field count, or with a field
// that is no number is counted and dropped; a packet sent before the flight
// model runs (elapsed time 0) is counted and passed over. Nothing received
// leaves the panel on its last values.
//
// The commands: the panel's key events, answered by the systems model, move
// the cockpit's levers, switches, radios and selectors (host variables); the
// link sends their state as one input packet to HOST:PORT+1 after each frame
// that heard a key event or saw them move, once FlightGear's elapsed time has
// passed 6 s. Until then the cockpit's variables follow what FlightGear
// reports of its controls, so the first packet sent changes nothing.
//
//   FlightGearEndpoint at;
//   std::string why;
//   if (!parse_flightgear_endpoint("127.0.0.1:5700", at, why)) fail(why);
//   FlightGearLink link(at, FlightGearAircraft::kvtwin);  // throws HostError
//   link.attach(host);           // runs inside every host.frame() from here
//   ...
//   link.has_data(host.clock_ms())  // a packet applied within the last second
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

class VariableStore;
class Words;
struct Step;

// Where the link listens and sends: it receives FlightGear's output on UDP
// `port` and sends to `host`:`port`+1. `host` is an IPv4 address in dotted
// form (a name such as localhost is resolved when the link opens).
struct FlightGearEndpoint {
  std::string host = "127.0.0.1";
  uint16_t port = 5700;
};

// Reads "[HOST:]PORT": PORT 1 to 65534 (PORT+1 must be a port too), HOST
// defaults to 127.0.0.1. False with a one-line reason for anything else.
bool parse_flightgear_endpoint(std::string_view text, FlightGearEndpoint& out,
                               std::string& error);

// The aircraft whose command paths the link writes: the two differ where an
// aircraft's own rules overwrite the generic property every frame.
enum class FlightGearAircraft { kvtwin, c172p };
const char* flightgear_aircraft_name(FlightGearAircraft a);
bool parse_flightgear_aircraft(std::string_view text, FlightGearAircraft& out, std::string& error);

// The link a command line asks for with --flightgear [HOST:]PORT and
// --flightgear-aircraft NAME (the kvtwin when not given). False when it asks
// for none; a bad value, or an aircraft without an endpoint, throws
// HostError naming the option.
struct ParsedArgs;
struct FlightGearChoice {
  FlightGearEndpoint at;
  FlightGearAircraft aircraft = FlightGearAircraft::kvtwin;
};
bool flightgear_choice(const ParsedArgs& p, FlightGearChoice& out);

// FlightGear's output, one field per chunk of kalver-out.xml in order.
struct FlightGearSample {
  std::vector<double> fields;
  double elapsed_sec() const { return fields.empty() ? 0.0 : fields[0]; }
};

// What became of one datagram.
enum class PacketVerdict {
  applied,     // parsed and taken as the newest
  bad,         // wrong field count, a field that is no number, too long
  before_fdm,  // elapsed time not above 0: the flight model has not started
  foreign,     // from an address other than the configured one
};

// Parses one datagram's text (a trailing newline allowed). False with the
// reason for a wrong field count or a field that is not a number.
bool parse_flightgear_packet(std::string_view text, FlightGearSample& out, std::string& why);

// Writes a sample's values into the host variables, for that aircraft: the
// aircraft's own readings always; the cockpit's controls too when
// `with_controls` (before commanding starts).
void apply_flightgear_sample(const FlightGearSample& s, FlightGearAircraft a, VariableStore& v,
                             bool with_controls);

// The input packet for the cockpit's present state (one CSV line, newline
// ended), for that aircraft; `starter` holds, per engine, whether a start
// event was heard since the last packet.
std::string encode_flightgear_command(const VariableStore& v, FlightGearAircraft a,
                                      const bool starter[2]);

// The fields of kalver-out.xml and kalver-in.xml, in order.
size_t flightgear_output_fields();
size_t flightgear_input_fields();

// The mapping table as docs/flightgear.md holds it between its markers.
std::string flightgear_table_markdown();

// The scenario command `flightgear wait MS [commands | until TOKEN above|below
// VALUE]` (host/flightgear_scenario.cpp; its row is in the command table).
Step parse_flightgear(Words& w);

struct FlightGearStats {
  uint64_t received = 0;    // datagrams read
  uint64_t applied = 0;     // good packets written into the host variables
  uint64_t bad = 0;         // malformed: dropped
  uint64_t before_fdm = 0;  // elapsed time 0: passed over
  uint64_t foreign = 0;     // from another address: dropped
  uint64_t sent = 0;        // command packets sent
  uint64_t send_errors = 0; // sends the system refused (FlightGear not listening yet)
  double elapsed_sec = 0;   // FlightGear's, in the newest packet applied
  std::optional<uint32_t> last_data_ms;  // host clock at the newest packet applied
  std::string last_bad;     // why the last bad datagram was dropped
};

// The link of one host. Opening binds the UDP socket (non-blocking) and
// throws HostError for a port in use or an address that does not resolve.
class FlightGearLink : public HostFeed {
 public:
  FlightGearLink(const FlightGearEndpoint& at, FlightGearAircraft aircraft);
  // A link without sockets, for tests: datagrams are given to receive(), and
  // the command packets it would send are kept (sent_packets()).
  explicit FlightGearLink(FlightGearAircraft aircraft);
  ~FlightGearLink() override;
  FlightGearLink(const FlightGearLink&) = delete;
  FlightGearLink& operator=(const FlightGearLink&) = delete;

  // Makes the link the host's feed (host.set_feed) until detached or destroyed.
  void attach(Host& host);
  void detach();

  // HostFeed: key events heard (a start event holds the starter until the
  // next packet), and the frame's work: drain, apply, send.
  void hear(uint32_t event, int32_t value, uint32_t at_ms) override;
  void run(VariableStore& v, uint32_t now_ms) override;

  // One datagram as from `from_ipv4` (host byte order): the socketless
  // link's input, and the socket's path too. The newest applied is written at
  // the next run().
  PacketVerdict receive(std::string_view datagram, uint32_t from_ipv4);

  // A packet applied within the last `within_ms` of the host clock.
  bool has_data(uint32_t now_ms, uint32_t within_ms = 1000) const;
  // Commands go out: FlightGear's elapsed time has passed commands_after_sec.
  bool commanding() const { return commanding_; }
  const FlightGearStats& stats() const { return stats_; }
  const FlightGearEndpoint& endpoint() const { return at_; }
  FlightGearAircraft aircraft() const { return aircraft_; }
  // The socketless link's packets, in order (the socket link keeps none).
  const std::vector<std::string>& sent_packets() const { return sent_; }

  // FlightGear's elapsed time after which commands are sent: some aircraft
  // set their own controls in the first seconds of an in-air start.
  static constexpr double commands_after_sec = 6.0;
  // Longest datagram read; a longer one is bad.
  static constexpr size_t datagram_ceiling = 4096;
  // A command packet is sent again after this long without one, so a
  // packet lost or sent before FlightGear listened is made good.
  static constexpr uint32_t resend_ms = 1000;

 private:
  void drain();
  void send(const std::string& packet);

  FlightGearEndpoint at_;
  FlightGearAircraft aircraft_;
  int socket_ = -1;
  uint32_t peer_ipv4_ = 0;  // host byte order
  Host* host_ = nullptr;
  std::optional<FlightGearSample> newest_;
  bool fresh_ = false;  // newest_ not yet applied
  bool commanding_ = false;
  bool heard_ = false;
  bool starter_[2] = {false, false};
  std::string last_sent_;
  std::optional<uint32_t> last_sent_ms_;
  std::vector<std::string> sent_;
  FlightGearStats stats_;
};
