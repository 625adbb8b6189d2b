#!/usr/bin/env python3
"""docs/performance.md's table rows against what the benches produce (not
their numbers): the page's rows, in order, are bench/perf_rows.txt's, each
once; every row name a bench prints is on the list, and every listed row has
a bench that prints it (or is one bench/perf_table.py fills in itself).
   check_perf_rows.py SOURCE_DIR"""
import glob
import importlib.util
import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree

START = "<!-- perf-table: written by bench/perf_table.py (make bench); do not edit -->"
END = "<!-- perf-table end -->"
# A part of a printed name filled in at run time: printf's %s, the shell's $x.
PLACEHOLDER = re.compile(r"%\w|\$\{?\w+\}?")


def own_rows(src):
    """The rows bench/perf_table.py writes itself (the view bench's, make test's)."""
    path = os.path.join(src, "bench", "perf_table.py")
    spec = importlib.util.spec_from_file_location("perf_table", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return list(getattr(module, "OWN_ROWS", ()))


def printed_rows(src, listed, faults):
    """The listed rows some bench prints; names printed but not listed go to faults."""
    found = set()
    for path in sorted(glob.glob(os.path.join(src, "bench", "*"))):
        if not path.endswith((".cpp", ".sh", ".py")) or path.endswith("perf_table.py"):
            continue
        where = "bench/" + os.path.basename(path)
        text = open(path, errors="replace").read()
        literals = set(re.findall(r'"([^"\n]+)"', text))
        for name in re.findall(r"perf-row\|([^|\"]+?)\|", text):
            parts = PLACEHOLDER.split(name)
            if len(parts) == 1:  # a name written out whole
                if name in listed:
                    found.add(name)
                else:
                    faults.append(f"{where} prints row \"{name}\", which bench/perf_rows.txt lacks")
            elif not "".join(parts).strip():  # the whole name filled in: the file's strings
                found.update(r for r in listed if r in literals)
            else:
                pattern = re.compile("^" + ".+".join(map(re.escape, parts)) + "$")
                matched = [r for r in listed if pattern.match(r)]
                if not matched:
                    faults.append(f"{where} prints rows \"{PLACEHOLDER.sub('%s', name)}\", "
                                  "none of which bench/perf_rows.txt lists")
                found.update(matched)
    for name in own_rows(src):
        if name in listed:
            found.add(name)
        else:
            faults.append(f"bench/perf_table.py writes row \"{name}\", which bench/perf_rows.txt lacks")
    return found


def main():
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        sys.exit(0 if len(sys.argv) == 2 else 2)
    src = sys.argv[1]
    with open(os.path.join(src, "bench", "perf_rows.txt")) as f:
        listed = [l.strip() for l in f if l.strip() and not l.startswith("#")]
    page = open(os.path.join(src, "docs", "performance.md")).read()
    faults = []
    if START not in page or END not in page:
        sys.exit("docs/performance.md: the table's marker lines are missing")
    twice = sorted({r for r in listed if listed.count(r) > 1})
    if twice:
        faults.append(f"bench/perf_rows.txt lists these rows more than once: {twice}")
    table = page.split(START, 1)[1].split(END, 1)[0]
    rows = [l.split("|")[1].strip() for l in table.splitlines() if l.startswith("| ")]
    rows = [r for r in rows if r != "Row"]
    if rows != listed:
        faults.append("docs/performance.md's rows differ from bench/perf_rows.txt (run make bench):"
                      f"\n  page only: {[r for r in rows if r not in listed]}"
                      f"\n  list only: {[r for r in listed if r not in rows]}"
                      + ("\n  (same rows, other order or count)" if set(rows) == set(listed) else ""))
    found = printed_rows(src, listed, faults)
    for r in listed:
        if r not in found:
            faults.append(f"bench/perf_rows.txt lists \"{r}\", which no bench prints")
    for f in faults:
        print(f)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
