#!/usr/bin/env python3
"""Writes the table of docs/performance.md from a bench run's output
(bench/run.sh keeps it in BUILD/bench-output.txt): the perf-row lines the
benches print (perf-row|name|figure|reference|ratio|goal) and the view
bench's lines, in the order of bench/perf_rows.txt. Only the part of the
page between the table's two marker lines is replaced. A row the benches
printed that the list does not hold is an error; a listed row they did not
print is written as "not measured".
   perf_table.py OUTPUT PAGE"""
import datetime
import os
import platform
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
START = "<!-- perf-table: written by bench/perf_table.py (make bench); do not edit -->"
END = "<!-- perf-table end -->"


def row_names():
    with open(os.path.join(HERE, "perf_rows.txt")) as f:
        return [l.strip() for l in f if l.strip() and not l.startswith("#")]


def view_rows(text):
    rows = {}
    for label, name in (("flight, fit", "view at 3840x2160 fit, flight"),
                        ("every gauge drawn, fit", "view at 3840x2160 fit, every gauge drawn")):
        m = re.search(r"^" + re.escape(label) + r"\s+frames \d+, frame median ([0-9.]+) ms",
                      text, re.M)
        if m:
            ms = float(m.group(1))
            rows[name] = [f"{1000 / ms:.0f} fps ({ms:.2f} ms)", "60 fps", f"{1000 / ms / 60:.2f}",
                          ">= 1 (60 fps)"]
    return rows


def met(ratio, goal):
    m = re.match(r"(<=|>=) ([0-9.]+)", goal)
    try:
        r = float(ratio)
    except ValueError:
        return "-"
    if not m:
        return "-"
    return "yes" if (r <= float(m.group(2)) if m.group(1) == "<=" else r >= float(m.group(2))) else "no"


def machine():
    model = "unknown processor"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    load = os.getloadavg()[0] if hasattr(os, "getloadavg") else 0
    return (f"{model}, {os.cpu_count()} cores, {platform.system()} {platform.release()}, "
            f"load average {load:.1f} at the end of the run")


def main():
    output, page = sys.argv[1], sys.argv[2]
    text = open(output, errors="replace").read()
    names = row_names()
    rows = view_rows(text)
    for line in text.splitlines():
        if line.startswith("perf-row|"):
            parts = line.split("|")[1:]
            if len(parts) != 5:
                sys.exit(f"perf_table: malformed line: {line}")
            if parts[0] not in names:
                sys.exit(f"perf_table: row \"{parts[0]}\" is not in bench/perf_rows.txt")
            rows[parts[0]] = parts[1:]
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    out = [START, "",
           f"Written by `make bench` on {when}; machine: {machine()}.", "",
           "| Row | Figure | Reference | Ratio | Goal | Met |", "|---|---|---|---|---|---|"]
    for name in names:
        figure, reference, ratio, goal = rows.get(name, ["not measured", "-", "-", "-"])
        out.append(f"| {name} | {figure} | {reference} | {ratio} | {goal} | {met(ratio, goal)} |")
    out += ["", END]
    body = open(page).read() if os.path.exists(page) else f"# Performance\n\n{START}\n{END}\n"
    if START not in body or END not in body:
        sys.exit(f"perf_table: {page} has no table markers")
    head, rest = body.split(START, 1)
    _, tail = rest.split(END, 1)
    with open(page, "w") as f:
        f.write(head + "\n".join(out) + tail)
    missing = [n for n in names if n not in rows]
    if missing:
        print("perf_table: not measured: " + ", ".join(missing))
    print(f"perf_table: wrote {page}")


if __name__ == "__main__":
    main()
