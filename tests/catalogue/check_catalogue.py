#!/usr/bin/env python3
"""The gauge catalogue as a panel builder opens it.

    check_catalogue.py PANELHOST SOURCE_DIR WORK_DIR

Writes the catalogue with `panelhost doc` into WORK_DIR/catalogue and checks:
every page is valid HTML (a strict reading with html.parser, and tidy finds no
error); every link and image resolves, fragments included; each gauge page's
image map holds the child rectangles `panelhost tree` lists, at the picture's
scale, and the index's map one area per placed gauge; headless Chromium opens
the index and a gauge page, finds no broken image and draws them (the
screenshots are kept in WORK_DIR to look at).
"""
import html.parser
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from urllib.parse import unquote, urlsplit

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}
# Elements whose end tag HTML lets a page leave out; the catalogue writes them all.
failures = []


def fail(msg):
    failures.append(msg)
    print("FAIL: " + msg)


class Strict(html.parser.HTMLParser):
    """Every element closed in order, no duplicate id, attributes given values
    where they need them; collects links, images, ids and image maps."""

    def __init__(self, path):
        super().__init__(convert_charrefs=True)
        self.path = path
        self.stack = []
        self.ids = set()
        self.links = []   # (attribute, value)
        self.maps = {}    # name -> [(coords, href, data-rect)]
        self.imgs = []    # attribute dicts
        self.current_map = None
        self.doctype = False
        self.svg_depth = 0

    def error_at(self, msg):
        line, col = self.getpos()
        fail(f"{os.path.basename(self.path)}:{line}:{col}: {msg}")

    def handle_decl(self, decl):
        if decl.lower() == "doctype html":
            self.doctype = True

    def handle_starttag(self, tag, attrs):
        self._open(tag, attrs, closed=False)

    def handle_startendtag(self, tag, attrs):
        self._open(tag, attrs, closed=True)

    def _open(self, tag, attrs, closed):
        a = dict(attrs)
        if len(a) != len(attrs):
            self.error_at(f"<{tag}> repeats an attribute")
        if "id" in a:
            if a["id"] in self.ids:
                self.error_at(f"id \"{a['id']}\" used twice")
            self.ids.add(a["id"])
        if tag == "map":
            self.current_map = a.get("name")
            self.maps[self.current_map] = []
            if a.get("id") not in (None, a.get("name")):
                self.error_at("a map's id differs from its name")
        if tag == "area":
            if self.current_map is None:
                self.error_at("<area> outside a <map>")
            else:
                self.maps[self.current_map].append(a)
            if not a.get("alt"):
                self.error_at("<area> without alt text")
        if tag == "img":
            if not a.get("alt"):
                self.error_at("<img> without alt text")
            self.imgs.append(a)
        for attr in ("href", "src"):
            if attr in a:
                self.links.append((attr, a[attr]))
        in_svg = self.svg_depth > 0 or tag == "svg"
        if tag in VOID or (closed and in_svg):
            return
        if closed:
            self.error_at(f"<{tag}/> is not a void element")
        if tag == "svg":
            self.svg_depth += 1
        elif self.svg_depth:
            self.svg_depth += 1
        self.stack.append((tag, self.getpos()))

    def handle_endtag(self, tag):
        if tag in VOID:
            self.error_at(f"</{tag}> of a void element")
            return
        if not self.stack:
            self.error_at(f"</{tag}> closes nothing")
            return
        open_tag, pos = self.stack.pop()
        if open_tag != tag:
            self.error_at(f"</{tag}> closes <{open_tag}> of line {pos[0]}")
        if self.svg_depth:
            self.svg_depth -= 1
        if tag == "map":
            self.current_map = None

    def close(self):
        super().close()
        if not self.doctype:
            fail(f"{os.path.basename(self.path)}: no <!DOCTYPE html>")
        for tag, pos in self.stack:
            fail(f"{os.path.basename(self.path)}:{pos[0]}: <{tag}> never closed")


def parse(path):
    p = Strict(path)
    with open(path, encoding="utf-8") as f:
        p.feed(f.read())
    p.close()
    return p


def tree_rects(panelhost, gauge):
    out = subprocess.run([panelhost, "tree", gauge], check=True, capture_output=True,
                         text=True).stdout
    rects = []
    for line in out.splitlines():
        m = re.match(r"\s*child\s+\[(\d+)\].*box=\((-?\d+),(-?\d+),(-?\d+),(-?\d+)\)", line)
        if m:
            i, x, y, w, h = map(int, m.groups())
            assert i == len(rects)
            rects.append((x, y, w, h))
    return rects


def gauge_names(panelhost):
    out = subprocess.run([panelhost, "list"], check=True, capture_output=True, text=True).stdout
    return [line.split()[1] for line in out.splitlines()[1:] if line.strip()]


def png_pixels(path):
    """Width, height and rows of (r, g, b) of an 8-bit RGB or RGBA PNG."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), f"PNG of depth {depth}, colour {colour}"
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, bpp)])
        prev = line
    return width, height, rows


def colours_in(rows, x1, y1, x2, y2):
    seen = set()
    for y in range(max(y1, 0), min(y2, len(rows)), 4):
        for x in range(max(x1, 0), min(x2, len(rows[0])), 4):
            seen.add(rows[y][x])
    return seen


def chromium(args, user_dir):
    cmd = ["chromium", "--headless", "--disable-gpu", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           f"--user-data-dir={user_dir}"]
    if os.geteuid() == 0:
        cmd.append("--no-sandbox")
    return subprocess.run(cmd + args, capture_output=True, text=True, timeout=180)


def main():
    panelhost, source, work = sys.argv[1:4]
    for tool in ("chromium", "tidy"):
        if shutil.which(tool) is None:
            fail(f"{tool} is not installed (tools/install-deps.sh installs it)")
            return
    work = os.path.abspath(work)
    panelhost = os.path.abspath(panelhost)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    out = os.path.join(work, "catalogue")
    run = subprocess.run([panelhost, "doc", "-o", out, "--panel",
                          os.path.join(source, "share/panel.cfg"), "--scenarios",
                          os.path.join(source, "tests/scenarios")],
                         capture_output=True, text=True)
    if run.returncode != 0 or not run.stdout.rstrip().endswith(out + "/index.html"):
        fail(f"panelhost doc exited {run.returncode}: {run.stdout[-500:]}{run.stderr[-500:]}")
        return
    if "expect" in run.stdout:
        fail("a scenario's expectation failed while the catalogue was drawn:\n" + run.stdout[-800:])

    gauges = gauge_names(panelhost)
    pages = {"index.html": None}
    pages.update({f"gauges/{g}.html": g for g in gauges})
    parsed = {}
    for page in pages:
        path = os.path.join(out, page)
        if not os.path.isfile(path):
            fail(f"{page} was not written")
            continue
        parsed[page] = parse(path)
        # A name the host's tables could not find shows as "?".
        for m in re.finditer(r"<(td|code)>\?</\1>", open(path, encoding="utf-8").read()):
            fail(f"{page}: a name not found in the host's tables")
    written = {os.path.relpath(os.path.join(d, f), out)
               for d, _, fs in os.walk(out) for f in fs if f.endswith(".html")}
    for extra in sorted(written - set(pages)):
        fail(f"{extra} is no page of the catalogue")

    # tidy: no error (exit status 2), and no warning either: each names a fault of ours
    # (an invalid character reference, an empty element, a misplaced tag).
    for page in parsed:
        t = subprocess.run(["tidy", "-q", "-e", os.path.join(out, page)],
                           capture_output=True, text=True)
        if t.returncode != 0:
            fail(f"tidy finds faults in {page}:\n{t.stderr}")

    # Every link and image resolves; a fragment names an id or a map of its page.
    for page, p in parsed.items():
        for attr, value in p.links:
            u = urlsplit(value)
            if u.scheme or u.netloc:
                fail(f"{page}: {attr}=\"{value}\" leaves the catalogue")
                continue
            target = os.path.normpath(os.path.join(os.path.dirname(page), unquote(u.path))) \
                if u.path else page
            if not os.path.isfile(os.path.join(out, target)):
                fail(f"{page}: {attr}=\"{value}\" does not resolve")
                continue
            if u.fragment:
                tp = parsed.get(target)
                if tp is None or (u.fragment not in tp.ids and u.fragment not in tp.maps):
                    fail(f"{page}: {attr}=\"{value}\": no such fragment")
        for img in p.imgs:
            if img.get("usemap") and img["usemap"][1:] not in p.maps:
                fail(f"{page}: usemap {img['usemap']} names no map")

    # The gauge pages' maps against `panelhost tree`.
    for page, gauge in pages.items():
        if gauge is None or page not in parsed:
            continue
        p = parsed[page]
        rects = tree_rects(panelhost, gauge)
        mapped = [i for i in p.imgs if i.get("usemap") == "#clickspots"]
        if not rects:
            if "clickspots" in p.maps or mapped:
                fail(f"{page}: an image map for a gauge without rectangles")
            continue
        if len(mapped) != 1 or "clickspots" not in p.maps:
            fail(f"{page}: the powered picture has no image map of its {len(rects)} rectangles")
            continue
        scale = int(mapped[0]["data-scale"])
        areas = p.maps["clickspots"]
        if len(areas) != len(rects):
            fail(f"{page}: {len(areas)} areas, tree lists {len(rects)} rectangles")
        for i, (area, (x, y, w, h)) in enumerate(zip(areas, rects)):
            want = f"{x * scale},{y * scale},{(x + w) * scale},{(y + h) * scale}"
            if area.get("coords") != want or area.get("data-rect") != str(i):
                fail(f"{page}: area {i} is {area.get('coords')}, tree's rectangle {i} at scale "
                     f"{scale} is {want}")
            if area.get("href") != f"#rect-{i}":
                fail(f"{page}: area {i} links to {area.get('href')}")

    # The index: one area per KALVER gauge the bundled panel places, each to its page.
    index = parsed.get("index.html")
    placed = re.findall(r"^\s*gauge\d+\s*=\s*KALVER!(\w+)",
                        open(os.path.join(source, "share/panel.cfg")).read(), re.M | re.I)
    if index is not None:
        areas = index.maps.get("panel-map", [])
        if sorted(a.get("href") for a in areas) != sorted(f"gauges/{g}.html" for g in placed):
            fail(f"index: the panel's map has {len(areas)} areas for {len(placed)} placed gauges")
        rows = [v for a, v in index.links if a == "href" and v.startswith("gauges/")]
        for g in gauges:
            if f"gauges/{g}.html" not in rows:
                fail(f"index: no link to {g}'s page")

    # Chromium: images loaded, and the screenshots drawn.
    probe = os.path.join(work, "probe.html")
    with open(probe, "w") as f:
        f.write("""<!DOCTYPE html><html><body><pre id="out">pending</pre>
<iframe id="a" src="catalogue/index.html"></iframe><iframe id="b" src="catalogue/gauges/OH.html"></iframe>
<script>
var left = 2, report = [];
function look(id) {
  var d = document.getElementById(id).contentDocument;
  var imgs = Array.prototype.slice.call(d.images);
  var broken = imgs.filter(function(i){ return !(i.complete && i.naturalWidth > 0); });
  // Hovering a hotspot lights its row and its outline.
  var area = d.querySelector("area[data-rect='1']"), hover = "none";
  if (area && id == "b") {
    area.dispatchEvent(new MouseEvent("mouseenter"));
    hover = (d.getElementById("rect-1").classList.contains("hot") &&
             d.getElementById("svg-clickspots-1").classList.contains("hot")) ? "lit" : "dark";
  }
  report.push(id + " images=" + imgs.length + " broken=" + broken.map(function(i){return i.src;}).join(",")
              + " areas=" + d.querySelectorAll("area").length + " hover=" + hover);
  if (--left == 0) document.getElementById("out").textContent = "DONE\\n" + report.join("\\n");
}
document.getElementById("a").onload = function(){ look("a"); };
document.getElementById("b").onload = function(){ look("b"); };
</script></body></html>""")
    user_dir = tempfile.mkdtemp(prefix="chromium-", dir=work)
    r = chromium(["--allow-file-access-from-files", "--virtual-time-budget=20000", "--dump-dom",
                  "file://" + probe], user_dir)
    m = re.search(r"DONE\n(.*?)</pre>", r.stdout, re.S)
    if not m:
        fail(f"Chromium did not report on the pages: {r.stdout[-400:]}{r.stderr[-400:]}")
    else:
        for line in m.group(1).splitlines():
            print("chromium: " + line)
            n = int(re.search(r"images=(\d+)", line).group(1))
            if n == 0 or not re.search(r"broken=(\s|$)", line + " "):
                fail("broken or missing images: " + line)
            if line.startswith("b ") and "hover=lit" not in line:
                fail("hovering the OH page's hotspot [1] lights neither its row nor its outline")
    shots = {"index": ("catalogue/index.html", "1400,2400"),
             "OH": ("catalogue/gauges/OH.html", "1400,2400")}
    for name, (page, size) in shots.items():
        png = os.path.join(work, f"{name}.png")
        r = chromium([f"--window-size={size}", f"--screenshot={png}", "--hide-scrollbars",
                      "file://" + os.path.join(work, page)], user_dir)
        if not os.path.isfile(png):
            fail(f"no screenshot of {page}: {r.stderr[-400:]}")
            continue
        w, h, rows = png_pixels(png)
        print(f"screenshot {png}: {w} by {h}")
        if name == "index":
            # The panel picture (dark windows) under the heading, the table's rows below it.
            if len(colours_in(rows, 20, 200, 1200, 700)) < 50:
                fail(f"{png}: the panel picture is not drawn")
        else:
            # The powered picture with its yellow rectangle outlines.
            yellow = [c for c in colours_in(rows, 0, 300, 700, 700)
                      if c[0] > 200 and c[1] > 180 and c[2] < 80]
            if not yellow:
                fail(f"{png}: no clickspot outline drawn over the picture")


if __name__ == "__main__":
    main()
    if failures:
        print(f"{len(failures)} failures")
        sys.exit(1)
    print("catalogue checks passed")
