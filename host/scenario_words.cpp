// The scenario language's words: a line split into words and its comment,
// and the readers of numbers, names and element references that refuse what
// does not fit with "expected ..., got ...".
#include <cctype>
#include <charconv>
#include <limits>

#include "host/cli_suggest.h"
#include "host/names.h"
#include "host/scenario.h"

// Words and comments: white space separates words, "..." is one word (\" and
// \\ inside), and # at the start of the line or after white space starts the
// comment. This is the one reading of a line: its words and the command as
// written both come from it.
ScannedLine scan_line(const std::string& line) {
  ScannedLine out;
  size_t i = 0;
  const size_t n = line.size();
  auto space = [&](size_t k) { return std::isspace(static_cast<unsigned char>(line[k])) != 0; };
  while (i < n) {
    if (space(i)) {
      ++i;
      continue;
    }
    // This test is reached only between words, so the # inside a word such as fan#3 stays part of
    // that word.
    if (line[i] == '#') break;  // at the start or after white space: a comment
    Words::Word w;
    if (line[i] == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash escapes only a quote or another backslash; before any other character it is
        // kept as written, so \n stays two characters.
        if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) c = line[i++];
        w.text += c;
      }
      if (!closed) throw ScenarioError("expected a closing \" after \"" + w.text);
      // A # may follow the closing quote directly: the outer loop then meets it as the start of a
      // comment.
      if (i < n && !space(i) && line[i] != '#')
        throw ScenarioError("expected white space after the closing \"");
    } else {
      while (i < n && !space(i)) w.text += line[i++];
    }
    out.words.push_back(std::move(w));
  }
  // The command as written: up to its comment, without the white space
  // around it.
  size_t b = line.find_first_not_of(" \t\r");
  // Here i is the comment's # or the line's end. For "wait 5 # x" i is 7, the search runs back
  // from 6 and e is 5, which gives "wait 5". With i at 0 there is nothing before it, and i - 1
  // would wrap round.
  size_t e = i == 0 ? std::string::npos : line.find_last_not_of(" \t\r", i - 1);
  if (b != std::string::npos && e != std::string::npos && b <= e) out.command = line.substr(b, e - b + 1);
  return out;
}

std::vector<Words::Word> split_line(const std::string& line) { return scan_line(line).words; }

// Takes the whole string or nothing: a sign, trailing text as in "12ms", or a value beyond 64 bits
// gives nullopt. "0x" alone is too short for the hex branch and fails as decimal, since reading
// stops at the x.
std::optional<uint64_t> parse_unsigned(const std::string& s) {
  const char* b = s.data();
  const char* e = b + s.size();
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    b += 2;
    base = 16;
  }
  if (b == e) return std::nullopt;
  uint64_t v = 0;
  auto [p, ec] = std::from_chars(b, e, v, base);
  if (ec != std::errc() || p != e) return std::nullopt;
  return v;
}

std::optional<double> parse_double(const std::string& s) {
  if (s == "nan") return std::numeric_limits<double>::quiet_NaN();
  if (s == "inf" || s == "+inf") return std::numeric_limits<double>::infinity();
  if (s == "-inf") return -std::numeric_limits<double>::infinity();
  // The sign comes off first because from_chars takes no leading plus, and so that "-0x10" reaches
  // the hex branch and gives -16. The first character left must be a digit or a point, which
  // refuses a second sign and the words from_chars would itself read as infinity or NaN.
  std::string body = s;
  bool negative = false;
  if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
    negative = body[0] == '-';
    body.erase(0, 1);
  }
  if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    auto u = parse_unsigned(body);
    if (!u) return std::nullopt;
    return negative ? -static_cast<double>(*u) : static_cast<double>(*u);
  }
  // Digits, an optional point and an optional exponent; nothing else.
  if (body.empty() || !(std::isdigit(static_cast<unsigned char>(body[0])) || body[0] == '.'))
    return std::nullopt;
  double v = 0;
  auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), v,
                                 std::chars_format::general);
  if (ec != std::errc() || p != body.data() + body.size()) return std::nullopt;
  return negative ? -v : v;
}


// Returns a reference, so the end of the line needs a string that outlives the call. The text
// doesn't show whether the word was quoted.
const std::string& Words::peek() const {
  static const std::string none;
  return at_end() ? none : words_[pos_].text;
}

std::string Words::describe(const Word* w) {
  if (w == nullptr) return "end of line";
  return w->quoted ? "\"\\\"" + w->text + "\\\"\"" : "\"" + w->text + "\"";
}

// Always throws, so the readers below go on without a return after it. It names the word at pos_,
// which is why they move on only after their checks have passed.
void Words::fail(const std::string& what) const {
  throw ScenarioError("expected " + what + ", got " + describe(at_end() ? nullptr : &words_[pos_]));
}

// Moves on only when it matches, so a parser can try one keyword after another on the same word. A
// quoted word is never a keyword.
bool Words::accept(const std::string& w) {
  if (at_end() || words_[pos_].quoted || words_[pos_].text != w) return false;
  ++pos_;
  return true;
}

void Words::keyword(const std::string& w) {
  if (!accept(w)) fail("\"" + w + "\"");
}

std::string Words::word(const std::string& what) {
  if (at_end() || words_[pos_].quoted) fail(what);
  return words_[pos_++].text;
}

std::string Words::quoted(const std::string& what) {
  if (at_end() || !words_[pos_].quoted) fail(what);
  return words_[pos_++].text;
}

// The limit is inclusive and there is no lower one: a caller that can't take 0, such as the replay
// command, checks for it itself.
uint64_t Words::unsigned_int(const std::string& what, uint64_t max) {
  if (at_end() || words_[pos_].quoted) fail(what);
  auto v = parse_unsigned(words_[pos_].text);
  if (!v || *v > max) fail(what);
  ++pos_;
  return *v;
}

int32_t Words::i32(const std::string& what) {
  if (at_end() || words_[pos_].quoted) fail(what);
  std::string t = words_[pos_].text;
  bool negative = !t.empty() && t[0] == '-';
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.erase(0, 1);
  bool is_hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
  auto u = parse_unsigned(t);
  std::optional<int32_t> v;
  if (u && is_hex && !negative && *u <= 0xFFFFFFFFu) {
    // Hex is a bit pattern, so 0xFFFFFFFF becomes -1; with a minus sign it is refused.
    v = static_cast<int32_t>(static_cast<uint32_t>(*u));  // the 32 bits as written
  } else if (u && !is_hex && *u <= (negative ? 0x80000000u : 0x7FFFFFFFu)) {
    // The negation is done in 64 bits because 2147483648, allowed after a minus sign, does not fit
    // an int32_t until it is negated.
    v = static_cast<int32_t>(negative ? -static_cast<int64_t>(*u) : static_cast<int64_t>(*u));
  }
  if (!v) fail(what);
  ++pos_;
  return *v;
}

double Words::number(const std::string& what) {
  if (at_end() || words_[pos_].quoted) fail(what);
  auto v = parse_double(words_[pos_].text);
  if (!v) fail(what);
  ++pos_;
  return *v;
}

// Names are 1 to 63 characters and start with a lowercase letter, so no number can pass for one.
// The readers below rely on this to tell the two apart.
bool is_name(const std::string& s) {
  if (s.empty() || s.size() > 63 || !(s[0] >= 'a' && s[0] <= 'z')) return false;
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

ElementRef Words::element(const std::string& what) {
  if (at_end() || words_[pos_].quoted) fail(what);
  const std::string& t = words_[pos_].text;
  size_t hash = t.find('#');
  // The part before the # must not be empty, as it names the gauge.
  if (hash == 0 || hash == std::string::npos) fail(what);
  std::string after = t.substr(hash + 1);
  if (is_name(after)) {  // a name starts with a letter: never a number
    ++pos_;
    // The index 0 only fills the field: ScenarioRun::element_index looks the name up whenever
    // there is one.
    return {t.substr(0, hash), 0, after};
  }
  auto n = parse_unsigned(after);
  if (!n || *n > 100000 || t.compare(hash + 1, 2, "0x") == 0) fail(what);
  ++pos_;
  return {t.substr(0, hash), static_cast<int>(*n), {}};
}

RectRef Words::rect(const std::string& what) {
  if (!at_end() && !words_[pos_].quoted && is_name(words_[pos_].text))
    return {0, words_[pos_++].text};
  // Anything that isn't a name is left to unsigned_int, which also reports a quoted word or the
  // end of the line.
  return {static_cast<int>(unsigned_int(what, 10000)), {}};
}

uint32_t Words::key_event(const std::string& what) {
  if (!at_end() && !words_[pos_].quoted && is_name(words_[pos_].text)) {
    std::string n = words_[pos_].text;
    // The "key_" prefix is optional: key_heading_mode and heading_mode find the same event.
    const KeyEventInfo* k = find_key_event_named(n.rfind("key_", 0) == 0 ? n.substr(4) : n);
    if (k == nullptr) {
      std::vector<std::string> names;
      for (const KeyEventInfo& e : key_events()) names.emplace_back(e.name);
      std::string hint = did_you_mean(n, names);
      // Thrown here and not through fail, so that the message can end with a suggestion or with
      // where the names are listed.
      throw ScenarioError("expected " + what + ", got \"" + n + "\"" +
                          (hint.empty() ? " (docs/host-variables.md lists the key events)" : hint));
    }
    ++pos_;
    return k->event;
  }
  return u32(what);
}

// Called once a command has read all it knows, so that a leftover word is an error and not
// silently ignored.
void Words::end() {
  if (!at_end()) fail("end of line");
}
