/*
 * Turns message-format text with numbered inserts into the string a tooltip shows. format_message
 * walks the text once, copying plain characters, resolving escapes and handing each insert that
 * has a value to format_insert, which checks the conversion before it builds a printf format from
 * it. An insert that fails the check is copied as written. gauge_tooltip picks the rectangle,
 * refreshes its variable's slot from the store and passes the scaled value on as insert 1.
 */
#include "host/tooltip.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "host/variables.h"

namespace {

// printf of one value with a checked conversion SPEC ("03d"); none when SPEC
// is not a conversion this host formats.
std::optional<std::string> format_insert(const std::string& insert_format, double value) {
  size_t i = 0;
  while (i < insert_format.size() && std::string("-+ #0").find(insert_format[i]) != std::string::npos) ++i;
  // Consumes the whole run of digits and then judges its length. An empty run passes, so width and
  // precision may both be left out.
  auto digits = [&](size_t max) {
    size_t n = 0;
    while (i < insert_format.size() && std::isdigit(static_cast<unsigned char>(insert_format[i]))) ++i, ++n;
    return n <= max;
  };
  if (!digits(3)) return std::nullopt;
  if (i < insert_format.size() && insert_format[i] == '.') {
    ++i;
    if (!digits(3)) return std::nullopt;
  }
  // Cut off before any length modifier, so that the format built below matches the 32-bit or
  // double argument really passed.
  const std::string printf_part = insert_format.substr(0, i);
  while (i < insert_format.size() && (insert_format[i] == 'l' || insert_format[i] == 'h')) ++i;
  // Exactly one character must be left. This turns away an empty SPEC and also trailing text,
  // which could otherwise bring a second conversion into the format.
  if (i + 1 != insert_format.size()) return std::nullopt;
  const char conversion = insert_format[i];
  // Only the combinations printf defines: no '#' on decimal conversions, and a
  // character takes no flag but '-' and no precision.
  const std::string flags = printf_part.substr(0, printf_part.find_first_not_of("-+ #0"));
  if (std::string("diu").find(conversion) != std::string::npos &&
      flags.find('#') != std::string::npos)
    return std::nullopt;
  if (conversion == 'c' && (flags.find_first_not_of('-') != std::string::npos ||
                            printf_part.find('.') != std::string::npos))
    return std::nullopt;
  const std::string format = "%" + printf_part + conversion;
  auto print = [&](auto value) {
    // The first call just measures. The buffer has one more byte for the terminator, which resize
    // then drops.
    const int n = std::snprintf(nullptr, 0, format.c_str(), value);
    if (n < 0) return std::string();
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), value);
    out.resize(static_cast<size_t>(n));
    return out;
  };
  if (std::string("diuxXoc").find(conversion) != std::string::npos) {
    double t = std::isnan(value) ? 0.0 : std::trunc(value);
    // Clamped while still a double, because converting an out-of-range double to an integer is
    // undefined.
    t = std::fmin(std::fmax(t, -2147483648.0), 4294967295.0);
    const bool is_signed = conversion == 'd' || conversion == 'i' || conversion == 'c';
    if (is_signed) return print(static_cast<int32_t>(std::fmin(t, 2147483647.0)));
    // A negative value goes through int32_t first, as a direct conversion to unsigned would be
    // undefined: -1 prints as ffffffff with x.
    return print(t < 0 ? static_cast<uint32_t>(static_cast<int32_t>(t)) : static_cast<uint32_t>(t));
  }
  if (std::string("eEfgG").find(conversion) != std::string::npos) return print(value);
  return std::nullopt;
}

}  // namespace

std::string format_message(const std::string& text, std::span<const double> inserts) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    // A percent sign at the very end has nothing to introduce and is copied.
    if (text[i] != '%' || i + 1 >= text.size()) {
      out += text[i++];
      continue;
    }
    const char c = text[i + 1];
    if (c == '0') break;
    if (c == 'n') {
      out += '\n';
      i += 2;
      continue;
    }
    if (c == '%' || c == '!' || c == '.' || c == ' ') {
      out += c;
      i += 2;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c))) {
      out += text[i++];
      continue;
    }
    // %N or %NN, then an optional !SPEC!.
    size_t j = i + 1;
    int number = 0;
    while (j < text.size() && j < i + 3 && std::isdigit(static_cast<unsigned char>(text[j])))
      number = number * 10 + (text[j++] - '0');
    std::optional<std::string> insert_format;
    size_t end = j;
    // Without a closing mark the insert counts as having no SPEC, and the exclamation mark is
    // copied as plain text.
    if (j < text.size() && text[j] == '!') {
      const size_t close = text.find('!', j + 1);
      if (close != std::string::npos) {
        insert_format = text.substr(j + 1, close - j - 1);
        end = close + 1;
      }
    }
    std::optional<std::string> shown;
    if (number >= 1 && static_cast<size_t>(number) <= inserts.size()) {
      const double value = inserts[number - 1];
      shown = insert_format ? format_insert(*insert_format, value) : format_insert("g", value);
    }
    // The text from the percent sign to the end of the insert stands in for a value that could not
    // be shown.
    out += shown ? *shown : text.substr(i, end - i);
    i = end;
  }
  return out;
}

std::optional<std::string> gauge_tooltip(GaugeHeader* g, const VariableStore& variables) {
  if (g == nullptr || g->mouse_rects == nullptr) return std::nullopt;
  for (MouseRect* r = g->mouse_rects; r->kind != end_of_list; ++r) {
    if (r->kind != tooltip || r->tooltip_text == nullptr) continue;
    auto* args = static_cast<TooltipArgs*>(r->argument);
    // With no inserts at all, a %1 in the text stays as written.
    if (args == nullptr) return format_message(r->tooltip_text, {});
    variables.refresh(args->var);
    const double insert = variables.slot_value(args->var) * args->scale;
    return format_message(r->tooltip_text, std::span<const double>(&insert, 1));
  }
  return std::nullopt;
}
