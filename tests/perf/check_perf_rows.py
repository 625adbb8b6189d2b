#!/usr/bin/env python3
"""docs/performance.md's table rows against what the benches produce (not
their numbers): the page's rows, in order, are bench/perf_rows.txt's; every
row name a bench prints is on the list, and every listed row has a bench that
prints it.
   check_perf_rows.py SOURCE_DIR"""
import glob
import os
import re
import sys

START = "<!-- perf-table: written by bench/perf_table.py (make bench); do not edit -->"
END = "<!-- perf-table end -->"


def main():
    src = sys.argv[1]
    with open(os.path.join(src, "bench", "perf_rows.txt")) as f:
        listed = [l.strip() for l in f if l.strip() and not l.startswith("#")]
    page = open(os.path.join(src, "docs", "performance.md")).read()
    faults = []
    if START not in page or END not in page:
        sys.exit("docs/performance.md: the table's marker lines are missing")
    table = page.split(START, 1)[1].split(END, 1)[0]
    rows = [l.split("|")[1].strip() for l in table.splitlines() if l.startswith("| ")]
    rows = [r for r in rows if r != "Row"]
    if rows != listed:
        faults.append("docs/performance.md's rows differ from bench/perf_rows.txt (run make bench):"
                      f"\n  page only: {[r for r in rows if r not in listed]}"
                      f"\n  list only: {[r for r in listed if r not in rows]}"
                      + ("\n  (same rows, other order)" if sorted(rows) == sorted(listed) else ""))
    # The names the benches print: perf-row literals, a %s standing for a part
    # filled in at run time; the view bench's rows are named by perf_table.py.
    printed = []
    for path in glob.glob(os.path.join(src, "bench", "*")):
        if not path.endswith((".cpp", ".sh", ".py")) or path.endswith("perf_table.py"):
            continue
        text = open(path, errors="replace").read()
        printed += [(os.path.basename(path), m) for m in re.findall(r"perf-row\|([^|\"]+?)\|", text)]
        printed += [(os.path.basename(path), m) for m in
                    re.findall(r'"(view at 3840x2160 fit, [^"]+)"', text)]
    patterns = []
    for where, name in printed:
        if "$" in name:
            name = re.sub(r"\$\{?\w+\}?", "%s", name)
        pattern = re.compile("^" + ".+".join(map(re.escape, re.split(r"%\w", name))) + "$")
        patterns.append(pattern)
        if not any(pattern.match(r) for r in listed):
            faults.append(f"bench/{where} prints row \"{name}\", which bench/perf_rows.txt lacks")
    for r in listed:
        if not any(p.match(r) for p in patterns):
            faults.append(f"bench/perf_rows.txt lists \"{r}\", which no bench prints")
    for f in faults:
        print(f)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
