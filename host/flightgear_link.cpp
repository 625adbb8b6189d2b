// The FlightGear link: endpoint and packet parsing, the mapping applied both
// ways (host/flightgear_table.cpp holds it), and the UDP sockets.
#include "host/flightgear_link.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/key_events.h"
#include "frame/tokens.h"
#include "host/cli.h"
#include "host/error.h"
#include "host/flightgear_table.h"
#include "host/names.h"
#include "host/variables.h"

#if !defined(_WIN32)
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

// Endpoints and aircraft

namespace {

// A decimal integer of digits only, within [low, high].
bool decimal_in(std::string_view s, unsigned long low, unsigned long high, unsigned long& out) {
  // Six characters at most keep v below 1000000, so the sum cannot overflow however long the text
  // is. out is written only on success.
  if (s.empty() || s.size() > 6) return false;
  unsigned long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned long>(c - '0');
  }
  if (v < low || v > high) return false;
  out = v;
  return true;
}

// A host part: letters, digits, '.', '-' (an IPv4 address or a name).
bool host_text(std::string_view s) {
  if (s.empty() || s.size() > 253) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '-';
  });
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

// Splits at the last colon: "localhost:5500" gives host and port, while a bare "5500" keeps the
// endpoint's default host. An address with colons of its own fails host_text(). The result is
// built in e and copied at the end, so out keeps its old value on failure.
bool parse_flightgear_endpoint(std::string_view text, FlightGearEndpoint& out, std::string& error) {
  FlightGearEndpoint e;
  std::string_view port = text;
  size_t colon = text.rfind(':');
  if (colon != std::string_view::npos) {
    std::string_view host = text.substr(0, colon);
    if (!host_text(host)) {
      error = "expected [HOST:]PORT with HOST an IPv4 address or a name, got " + quoted(text);
      return false;
    }
    e.host = std::string(host);
    port = text.substr(colon + 1);
  }
  unsigned long p = 0;
  if (!decimal_in(port, 1, 65534, p)) {
    error = "expected [HOST:]PORT with PORT 1 to 65534 (PORT+1 is FlightGear's input), got " +
            quoted(text);
    return false;
  }
  e.port = static_cast<uint16_t>(p);
  out = e;
  return true;
}

const char* flightgear_aircraft_name(FlightGearAircraft a) {
  return a == FlightGearAircraft::c172p ? "c172p" : "kvtwin";
}

bool parse_flightgear_aircraft(std::string_view text, FlightGearAircraft& out, std::string& error) {
  if (text == "kvtwin") {
    out = FlightGearAircraft::kvtwin;
    return true;
  }
  if (text == "c172p") {
    out = FlightGearAircraft::c172p;
    return true;
  }
  error = "expected an aircraft (kvtwin, c172p), got " + quoted(text);
  return false;
}

// Returns false when the link is not asked for; a malformed value throws instead. Without
// --flightgear-aircraft, out.aircraft keeps what the caller put there.
bool flightgear_choice(const ParsedArgs& p, FlightGearChoice& out) {
  if (!p.has("--flightgear")) {
    if (p.has("--flightgear-aircraft"))
      throw HostError("--flightgear-aircraft goes with --flightgear [HOST:]PORT");
    return false;
  }
  std::string why;
  if (!parse_flightgear_endpoint(p.value("--flightgear"), out.at, why))
    throw HostError("--flightgear: " + why);
  if (p.has("--flightgear-aircraft") &&
      !parse_flightgear_aircraft(p.value("--flightgear-aircraft"), out.aircraft, why))
    throw HostError("--flightgear-aircraft: " + why);
  return true;
}

// Packets

namespace {

// A field as FlightGear writes a number: an optional sign, digits with an
// optional point, an optional exponent; or nan / inf with a sign.
bool number_field(std::string_view s, double& out) {
  if (s.empty() || s.size() > 40) return false;
  std::string_view body = s;
  if (body[0] == '-' || body[0] == '+') body.remove_prefix(1);
  if (body == "nan" || body == "inf") {
    out = body == "nan" ? std::nan("") : (s[0] == '-' ? -INFINITY : INFINITY);
    return true;
  }
  size_t i = 0, digits = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
  }
  // digits counts both sides of the point, so "5." and ".5" pass while "." and "-" do not.
  if (digits == 0) return false;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '-' || body[i] == '+')) ++i;
    size_t exp = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++exp;
    if (exp == 0) return false;
  }
  if (i != body.size()) return false;
  // A view has no terminating zero, hence the copy. The checks above matter: strtod() alone would
  // also accept leading spaces, hexadecimal, or a number with other text behind it. A huge
  // exponent such as 1e999 comes out as infinity and still counts as a number; out_value() deals
  // with it.
  char buffer[48];
  std::memcpy(buffer, s.data(), s.size());
  buffer[s.size()] = '\0';
  out = std::strtod(buffer, nullptr);
  return true;
}

double wrap360(double v) {
  // fmod() keeps the sign of its input: -10 stays -10 and then becomes 350. A tiny negative value
  // plus 360 can round to exactly 360, which the last line turns into 0, keeping the result in [0,
  // 360).
  double w = std::fmod(v, 360.0);
  if (w < 0) w += 360.0;
  return w >= 360.0 ? 0.0 : w;
}

// The four packed digits of an ADF frequency's whole kHz, or its tenths.
double adf_part(double khz, bool tenths) {
  if (!std::isfinite(khz) || khz <= 0) return 0;
  // Rounding to tenths happens before the split, so both parts come from one number: 378.97 gives
  // 3790, that is 379 and 0, not 378 and 10. The cap keeps the whole part at four digits.
  long t = std::lround(std::min(khz, 9999.9) * 10.0);
  if (tenths) return static_cast<double>(t % 10);
  uint32_t whole = static_cast<uint32_t>(t / 10), bcd = 0;
  // Each decimal digit goes into its own four bits, lowest first: 379 becomes 0x379, returned as
  // the double 889.
  for (int i = 0; i < 4; ++i, whole /= 10) bcd |= (whole % 10) << (4 * i);
  return bcd;
}

// One row's host value, or NaN to leave the variable as it is.
double out_value(const FgOutRow& r, const std::vector<double>& f) {
  // f must hold all the table's fields, as these indexes are not checked;
  // apply_flightgear_sample() sees to that. other[] is read in every case, even where the row's
  // kind has no use for it, so it has to be a valid index in each row.
  const double x = f[r.field];
  const double a = f[r.other[0]], b = f[r.other[1]];
  switch (r.from) {
    case FgFrom::scale: {
      // An infinity, or a value the factor carries past the largest double,
      // is no reading: the variable keeps its value, as for NaN.
      const double y = x * r.factor + r.offset;
      return std::isfinite(y) ? std::clamp(y, r.low, r.high) : std::nan("");
    }
    // NaN passes through here and leaves the variable alone; in the cases below that combine
    // several flags, NaN counts as off.
    case FgFrom::flag: return std::isnan(x) ? x : (x != 0 ? 1.0 : 0.0);
    case FgFrom::wrap360: return std::isfinite(x) ? wrap360(x * r.factor) : std::nan("");
    case FgFrom::mhz_bcd: return std::isfinite(x) ? fg_mhz_to_bcd(x) : std::nan("");
    case FgFrom::khz_bcd: return std::isfinite(x) ? adf_part(x, false) : std::nan("");
    case FgFrom::khz_tenths_bcd: return std::isfinite(x) ? adf_part(x, true) : std::nan("");
    case FgFrom::code_bcd: return std::isfinite(x) ? fg_code_to_bcd(x) : std::nan("");
    case FgFrom::to_from: return x != 0 && !std::isnan(x) ? 1.0 : a != 0 && !std::isnan(a) ? 2.0 : 0.0;
    case FgFrom::nav_flags:
      return static_cast<double>((x != 0 && !std::isnan(x) ? nav_flags_signal : 0u) |
                                 (a != 0 && !std::isnan(a) ? nav_flag_localizer : 0u));
    case FgFrom::bearing:
      // A difference of two directions: 30 less 350 is -320, which wraps to 40.
      return std::isfinite(x) && std::isfinite(a) ? wrap360(x - a) : std::nan("");
    case FgFrom::marker: {
      auto on = [](double v) { return v != 0 && !std::isnan(v); };
      return on(b) ? 3.0 : on(a) ? 2.0 : on(x) ? 1.0 : 0.0;
    }
  }
  return std::nan("");
}

}  // namespace

// Checks everything before touching out, so a refused packet leaves the caller's sample as it was.
// The number of fields must match the table exactly, because the rows find their values by
// position.
bool parse_flightgear_packet(std::string_view text, FlightGearSample& out, std::string& why) {
  if (text.size() > FlightGearLink::datagram_ceiling) {
    why = "longer than " + std::to_string(FlightGearLink::datagram_ceiling) + " bytes";
    return false;
  }
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  const auto fields = flightgear_out_fields();
  std::vector<double> values;
  values.reserve(fields.size());
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string_view field =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // Tested before the field is parsed, so that fields[values.size()] in the message below stays
    // within the table and an overlong packet is given up at the first extra field.
    if (values.size() >= fields.size()) {
      why = "more than " + std::to_string(fields.size()) + " fields";
      return false;
    }
    double v = 0;
    if (!number_field(field, v)) {
      // The text comes from the network: it is cut to 24 characters and what is not printable
      // ASCII becomes '?', so that the message stays short and on one line.
      std::string shown(field.substr(0, 24));
      for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
      why = "field " + std::to_string(values.size() + 1) + " (" + fields[values.size()].name +
            ") is not a number: " + quoted(shown);
      return false;
    }
    values.push_back(v);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (values.size() != fields.size()) {
    why = std::to_string(values.size()) + " fields, expected " + std::to_string(fields.size());
    return false;
  }
  if (!std::isfinite(values[0])) {
    why = "the elapsed time is not a finite number";
    return false;
  }
  out.fields = std::move(values);
  return true;
}

void apply_flightgear_sample(const FlightGearSample& s, FlightGearAircraft a, VariableStore& v,
                             bool with_controls) {
  if (s.fields.size() != flightgear_output_fields()) return;
  for (const FgOutRow& r : flightgear_out_rows()) {
    // Control rows are skipped once the host sends commands, or the values coming back from
    // FlightGear would overwrite what was just set on the host.
    if (!fg_serves(r.serves, a) || (r.control && !with_controls)) continue;
    const double value = out_value(r, s.fields);
    if (!std::isnan(value)) v.set(r.token, value);
  }
}

// Commands

namespace {

void append_number(std::string& out, double v) {
  char b[40];
  if (!std::isfinite(v)) v = 0;
  std::snprintf(b, sizeof b, "%.6f", std::clamp(v, -1e9, 1e9));
  // Trailing zeros say nothing: "0.250000" is "0.25", "3.000000" is "3".
  std::string_view t(b);
  if (t.find('.') != std::string_view::npos) {
    while (t.back() == '0') t.remove_suffix(1);
    if (t.back() == '.') t.remove_suffix(1);
  }
  out += t;
}

// The host's packed tokens as read by a gauge: the low 32 bits.
uint32_t packed(const VariableStore& v, uint32_t token) { return to_u32(v.get(token)).value_or(0); }

}  // namespace

// Writes the table's rows in order as one comma-separated line. It only reads its inputs, so the
// same host state and starter flags give the same text, which run() relies on to see whether
// anything changed.
std::string encode_flightgear_command(const VariableStore& v, FlightGearAircraft a,
                                      const bool starter[2]) {
  std::string out;
  const bool ap = v.get(tok_autopilot_engaged) > 0;
  for (const FgInRow& r : flightgear_in_rows()) {
    if (!out.empty()) out += ',';
    const bool serves = fg_serves(r.serves, a);
    const double x = r.token != 0 ? v.get(r.token) : 0.0;
    switch (r.to) {
      case FgTo::scale: append_number(out, std::clamp(x * r.factor, r.low, r.high)); break;
      case FgTo::flag: out += x != 0 && !std::isnan(x) ? '1' : '0'; break;
      case FgTo::positive: out += x > 0 ? '1' : '0'; break;
      case FgTo::mhz: append_number(out, fg_bcd_to_mhz(packed(v, r.token), r.index == 1)); break;
      case FgTo::adf_khz: {
        double whole = fg_bcd_to_code(packed(v, tok_adf_khz_bcd));
        // Only the lowest four bits count, and a value above 9 is held at 9, so the tenths cannot
        // spill into the whole kHz: 379 with 5 gives 379.5.
        double tenths = static_cast<double>(std::min(packed(v, tok_adf_tenths_bcd) & 0xFu, 9u));
        append_number(out, whole + tenths / 10.0);
        break;
      }
      case FgTo::code: append_number(out, fg_bcd_to_code(packed(v, r.token))); break;
      case FgTo::starter: out += starter[r.index & 1] ? '1' : '0'; break;
      case FgTo::ignition: out += starter[r.index & 1] || x > 0 ? '1' : '0'; break;
      // The autopilot's words: the lateral and vertical modes engaged, the
      // autopilot flying them or the director showing them (passive).
      case FgTo::heading_lock:
        // Approach and nav mode share one word and win over heading mode. The field stays empty
        // when none is engaged or the row does not serve the aircraft.
        if (!serves) break;
        if (v.get(tok_approach_mode_engaged) > 0 || v.get(tok_nav_mode_engaged) > 0)
          out += "nav1-hold";
        else if (v.get(tok_heading_mode_engaged) > 0)
          out += "dg-heading-hold";
        break;
      case FgTo::altitude_lock:
        if (!serves) break;
        if (v.get(tok_altitude_hold_engaged) > 0)
          out += "altitude-hold";
        else if (ap)
          out += "vertical-speed-hold";
        break;
      case FgTo::passive: out += serves && !ap ? '1' : '0'; break;
      case FgTo::ap_engaged: out += serves && ap ? '1' : '0'; break;
      case FgTo::ap_lateral: out += serves && ap && x > 0 ? '1' : '0'; break;
    }
  }
  out += '\n';
  return out;
}

// The link

FlightGearLink::FlightGearLink(FlightGearAircraft aircraft) : aircraft_(aircraft) {
  peer_ipv4_ = 0x7F000001;  // 127.0.0.1
}

#if defined(_WIN32)

FlightGearLink::FlightGearLink(const FlightGearEndpoint& at, FlightGearAircraft aircraft)
    : at_(at), aircraft_(aircraft) {
  throw HostError("--flightgear is the native host's: this host has no FlightGear link");
}

FlightGearLink::~FlightGearLink() { detach(); }

void FlightGearLink::drain() {}
void FlightGearLink::send(const std::string& packet) {
  sent_.push_back(packet);
  ++stats_.sent;
}

#else

FlightGearLink::FlightGearLink(const FlightGearEndpoint& at, FlightGearAircraft aircraft)
    : at_(at), aircraft_(aircraft) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  // The hints limit the search to IPv4, so the cast to sockaddr_in below holds. Only the first
  // address found is used, and it is kept in host byte order so that its top byte can be tested
  // with a shift.
  int rc = getaddrinfo(at.host.c_str(), nullptr, &hints, &found);
  if (rc != 0 || found == nullptr)
    throw HostError("--flightgear: cannot resolve \"" + at.host + "\" to an IPv4 address (" +
                    gai_strerror(rc) + ")");
  peer_ipv4_ = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);

  // Non-blocking, so that drain() can read until nothing is left without stalling a frame; closed
  // on exec, so programs the host starts do not inherit the port.
  socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket_ < 0) throw HostError(std::string("--flightgear: cannot open a UDP socket: ") + std::strerror(errno));
  // A peer on this machine is heard on the loopback address only; one
  // elsewhere on every address.
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(at.port);
  local.sin_addr.s_addr = htonl((peer_ipv4_ >> 24) == 127 ? INADDR_LOOPBACK : INADDR_ANY);
  if (::bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    // errno is saved because close() may change it. The socket has to be closed here: a
    // constructor that throws gets no destructor call.
    int err = errno;
    ::close(socket_);
    socket_ = -1;
    throw HostError("--flightgear: cannot listen on UDP port " + std::to_string(at.port) + ": " +
                    std::strerror(err));
  }
}

FlightGearLink::~FlightGearLink() {
  detach();
  if (socket_ >= 0) ::close(socket_);
}

void FlightGearLink::drain() {
  if (socket_ < 0) return;
  char buffer[datagram_ceiling + 1];
  // Every datagram waiting, without blocking; a bounded number a frame so
  // that a flood cannot hold the frame.
  for (int i = 0; i < 4096; ++i) {
    sockaddr_in from{};
    socklen_t from_len = sizeof from;
    // MSG_TRUNC makes recvfrom() return the datagram's full length even when it was cut to the
    // buffer, which is how an overlong one is recognised below.
    ssize_t n = ::recvfrom(socket_, buffer, sizeof buffer, MSG_TRUNC,
                           reinterpret_cast<sockaddr*>(&from), &from_len);
    if (n < 0) break;  // EAGAIN: nothing more; any other error: try at the next frame
    uint32_t from_ipv4 = from_len >= sizeof from && from.sin_family == AF_INET ? ntohl(from.sin_addr.s_addr) : 0;
    if (static_cast<size_t>(n) > datagram_ceiling) {
      ++stats_.received;
      if (from_ipv4 != peer_ipv4_) {
        ++stats_.foreign;
      } else {
        ++stats_.bad;
        stats_.last_bad = "longer than " + std::to_string(datagram_ceiling) + " bytes";
      }
      continue;
    }
    receive(std::string_view(buffer, static_cast<size_t>(n)), from_ipv4);
  }
}

void FlightGearLink::send(const std::string& packet) {
  if (socket_ < 0) {
    sent_.push_back(packet);
    ++stats_.sent;
    return;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(at_.port + 1));
  to.sin_addr.s_addr = htonl(peer_ipv4_);
  ssize_t n = ::sendto(socket_, packet.data(), packet.size(), MSG_DONTWAIT,
                       reinterpret_cast<sockaddr*>(&to), sizeof to);
  if (n == static_cast<ssize_t>(packet.size()))
    ++stats_.sent;
  else
    ++stats_.send_errors;
}

#endif

void FlightGearLink::attach(Host& host) {
  detach();
  host_ = &host;
  host.set_feed(this);
}

void FlightGearLink::detach() {
  // Cleared only if this link is still the feed; another feed set since then stays.
  if (host_ != nullptr && host_->feed() == this) host_->set_feed(nullptr);
  host_ = nullptr;
}

// Checks the sender before the text, so a foreign datagram is counted but not parsed. An accepted
// one is only stored in newest_; run() puts it into the variables, so of several packets read in
// one drain() the last accepted one is used.
PacketVerdict FlightGearLink::receive(std::string_view datagram, uint32_t from_ipv4) {
  ++stats_.received;
  if (from_ipv4 != peer_ipv4_) {
    ++stats_.foreign;
    return PacketVerdict::foreign;
  }
  FlightGearSample s;
  std::string why;
  if (!parse_flightgear_packet(datagram, s, why)) {
    ++stats_.bad;
    stats_.last_bad = why;
    return PacketVerdict::bad;
  }
  if (!(s.elapsed_sec() > 0)) {
    ++stats_.before_fdm;
    return PacketVerdict::before_fdm;
  }
  newest_ = std::move(s);
  fresh_ = true;
  return PacketVerdict::applied;
}

void FlightGearLink::hear(uint32_t event, int32_t, uint32_t) {
  // Only the events an input field carries call for a packet.
  for (const FgInRow& r : flightgear_in_rows())
    for (uint32_t e : r.events)
      if (e != 0 && e == event) heard_ = true;
  // Latched until the next run(), so a press between two frames is not lost before the command
  // line is built.
  if (event == key_engine1_start) starter_[0] = true;
  if (event == key_engine2_start) starter_[1] = true;
}

void FlightGearLink::run(VariableStore& v, uint32_t now_ms) {
  drain();
  if (newest_) {
    // Commands start once FlightGear's own start-up is over; when it starts
    // again (its time went back) its controls are followed again.
    const bool was = commanding_;
    commanding_ = newest_->elapsed_sec() > commands_after_sec;
    // The aircraft's readings at every frame, so that what else moves those
    // variables between packets (the systems model) does not show; the
    // cockpit's controls until commands start, the packet that starts them
    // included.
    apply_flightgear_sample(*newest_, aircraft_, v, !was || !commanding_);
    if (fresh_) {
      ++stats_.applied;
      stats_.elapsed_sec = newest_->elapsed_sec();
      stats_.last_data_ms = now_ms;
      fresh_ = false;
    }
  }
  // Presses made before commands start are dropped, not saved up, so that no engine start goes out
  // late.
  if (!commanding_) {
    heard_ = false;
    starter_[0] = starter_[1] = false;
    return;
  }
  std::string packet = encode_flightgear_command(v, aircraft_, starter_);
  // An unchanged line is still repeated after resend_ms, since UDP may lose a datagram without
  // notice.
  const bool due = !last_sent_ms_ || now_ms - *last_sent_ms_ >= resend_ms;
  if (heard_ || packet != last_sent_ || due) {
    send(packet);
    last_sent_ = std::move(packet);
    last_sent_ms_ = now_ms;
    heard_ = false;
    // A press lasts one packet: the next encoding has the starter field back at 0, so it differs
    // from last_sent_ and goes out at the next run().
    starter_[0] = starter_[1] = false;
  }
}

bool FlightGearLink::has_data(uint32_t now_ms, uint32_t within_ms) const {
  // False until a first packet has been applied; an age of exactly within_ms still counts.
  return stats_.last_data_ms && now_ms - *stats_.last_data_ms <= within_ms;
}
