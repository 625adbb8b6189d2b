/*
 * Builds HTML pages in memory and writes them, together with their shared style sheet, to disk. A
 * page collects markup in its body stream and may get a script; write() wraps both in the document
 * frame and hands the finished text to write_file, which turns any failure into a HostError. Only
 * the title is escaped on the way out, so whoever fills the body must pass plain text through
 * html_escape first.
 */
#include "host/doc_html.h"

#include <fstream>

#include "host/error.h"

namespace {

// One test after close() covers opening, writing and flushing, because a stream keeps its failed
// state. Binary mode keeps each "\n" a single byte on Windows too.
void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) throw HostError("cannot write " + path);
}

}  // namespace

std::string html_escape(const std::string& text, bool latin1) {
  std::string s;
  // The unsigned type matters: as a signed char, a byte such as 0xE9 would be negative, pass for a
  // control character and miss its Latin-1 reference, "&#233;".
  for (unsigned char c : text) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      case '\'': s += "&#39;"; break;
      default:
        // Tabs and carriage returns become spaces as well; only the newline is kept.
        if (c < 0x20 && c != '\n')
          s += ' ';
        else if (c >= 0x80 && latin1)
          s += "&#" + std::to_string(c) + ";";
        else
          s += static_cast<char>(c);
    }
  }
  return s;
}

void HtmlPage::write(const std::string& path) const {
  std::string t = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                  html_escape(title_) + "</title>\n<link rel=\"stylesheet\" href=\"" + css_ +
                  "\">\n</head>\n<body>\n" + body_.str();
  // The script stands after the body, so the elements it looks up already exist when it runs.
  if (!script_.empty()) t += "<script>\n" + script_ + "\n</script>\n";
  t += "</body>\n</html>\n";
  write_file(path, t);
}

// The overlay lies at the top left of its .render box, which is positioned for that purpose, and
// lets the mouse through to the picture below.
void write_css(const std::string& path) {
  write_file(path,
             "body{font:14px/1.4 sans-serif;margin:1.5em;background:#f6f6f4;color:#222}\n"
             "h1{margin:.2em 0}h2{margin-top:1.4em;border-bottom:1px solid #ccc}\n"
             "table{border-collapse:collapse;margin:.5em 0}\n"
             "th,td{border:1px solid #ccc;padding:2px 6px;text-align:left;vertical-align:top}\n"
             "th{background:#e4e4e0}tr.hot td{background:#fff3a0}\n"
             "code,pre{font-family:monospace}pre.cfg{background:#fff;border:1px solid #ccc;"
             "padding:.5em}\n"
             ".dim{color:#666}.thumb{background:#222}img.bmp{background:#222;"
             "vertical-align:middle;max-height:48px}\n"
             ".pictures{display:flex;flex-wrap:wrap;gap:1em;align-items:flex-start}\n"
             "figure{margin:0;max-width:100%}figcaption{max-width:480px}\n"
             ".render{position:relative;display:inline-block;vertical-align:top;background:#222}\n"
             ".render img{display:block}figure{display:inline-block;vertical-align:top}\n"
             "svg.overlay{position:absolute;left:0;top:0;pointer-events:none}\n"
             "svg.overlay rect{fill:rgba(255,230,0,.12);stroke:#ffd700;stroke-width:1.5}\n"
             "svg.overlay rect.hot{fill:rgba(255,80,0,.45);stroke:#ff5000}\n"
             "svg.overlay text{fill:#ffd700;font:10px monospace}\n"
             ".panel{overflow:auto}\n");
}
