// The HTML that `panelhost doc` writes: one page at a time, escaped text, and
// the catalogue's one style sheet.
#pragma once

#include <sstream>
#include <string>

// Text for HTML content and attribute values: & < > " ' escaped, control
// characters as spaces; bytes above 0x7f kept as UTF-8, or read as Latin-1
// where `latin1` (the module's own texts are).
std::string html_escape(const std::string& text, bool latin1 = false);

class HtmlPage {
 public:
  // `css` is the style sheet's address relative to the page.
  HtmlPage(std::string title, std::string css) : title_(std::move(title)), css_(std::move(css)) {}
  std::ostringstream& body() { return body_; }
  // A script run when the page has loaded (hover only: the page reads without it).
  void script(std::string js) { script_ = std::move(js); }
  // Throws HostError naming the file when it cannot be written whole.
  void write(const std::string& path) const;

 private:
  std::string title_, css_, script_;
  std::ostringstream body_;
};

void write_css(const std::string& path);
