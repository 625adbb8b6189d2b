#!/usr/bin/env python3
"""Writes the table of docs/performance.md from a bench run's output
(bench/run.sh keeps it in BUILD/bench-output.txt): the perf-row lines the
benches print (perf-row|name|figure|reference|ratio|goal), the view bench's
lines and the latest passed run of `make test` in TEST_TIMES (the Makefile's
test target appends one line a run), in the order of bench/perf_rows.txt.
Only the part of the page between the table's two marker lines is replaced.
A row the benches printed that the list does not hold is an error; a listed
row they did not print is written as "not measured".
   perf_table.py OUTPUT PAGE [TEST_TIMES]"""
import datetime
import os
import platform
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
START = "<!-- perf-table: written by bench/perf_table.py (make bench); do not edit -->"
END = "<!-- perf-table end -->"
VIEW_ROWS = (("flight, fit", "view at 3840x2160 fit, flight"),
             ("every gauge drawn, fit", "view at 3840x2160 fit, every gauge drawn"))
MAKE_TEST_ROW = "make test wall time"
# The rows this program fills in itself rather than from perf-row lines.
OWN_ROWS = tuple(name for _, name in VIEW_ROWS) + (MAKE_TEST_ROW,)
CI_LIMIT_MIN = 90  # a CI run of make test is stopped after 90 minutes
MAKE_TEST_GOAL_MIN = 10


def row_names():
    with open(os.path.join(HERE, "perf_rows.txt")) as f:
        return [l.strip() for l in f if l.strip() and not l.startswith("#")]


def view_rows(text):
    rows = {}
    for label, name in VIEW_ROWS:
        m = re.search(r"^" + re.escape(label) + r"\s+frames \d+, frame median ([0-9.]+) ms",
                      text, re.M)
        if m:
            ms = float(m.group(1))
            rows[name] = [f"{1000 / ms:.0f} fps ({ms:.2f} ms)", "60 fps", f"{1000 / ms / 60:.2f}",
                          ">= 1 (60 fps)"]
    return rows


def test_records(path):
    """The records of a make-test-times file, oldest first, each a dict of
    its key=value fields; lines that are not records are passed over."""
    records = []
    try:
        lines = open(path, errors="replace").read().splitlines()
    except OSError:
        return records
    for line in lines:
        fields = dict(f.split("=", 1) for f in line.split("\t") if "=" in f)
        if fields.get("status") in ("passed", "failed") and fields.get("seconds", "").isdigit():
            records.append(fields)
    return records


def make_test_goal():
    return f"<= {MAKE_TEST_GOAL_MIN / CI_LIMIT_MIN:.3f} ({MAKE_TEST_GOAL_MIN} min)"


def make_test_row(path):
    """The make test row from the latest passed record, and a sentence on
    where and when it was measured (None, None without one)."""
    records = test_records(path) if path else []
    passed = [r for r in records if r["status"] == "passed"]
    if not passed:
        failed = len(records)
        note = (f"`make test` wall time: no passed run recorded in `{path}`"
                + (f" ({failed} failed)" if failed else "") + ".") if path else None
        return None, note
    r = passed[-1]
    seconds = int(r["seconds"])
    minutes = seconds / 60
    row = [f"{minutes:.1f} min ({seconds} s)", f"{CI_LIMIT_MIN} min (CI limit)",
           f"{minutes / CI_LIMIT_MIN:.3f}", make_test_goal()]
    start = r.get("start", "?").replace("T", " ").replace("Z", " UTC")
    tree = described(r.get("commit", "?"))
    later = [x for x in records[records.index(r) + 1:] if x["status"] == "failed"]
    spans = sorted(int(x["seconds"]) / 60 for x in passed)
    others = (f"; the file holds {len(passed)} passed runs, {spans[0]:.1f} to {spans[-1]:.1f} min"
              if len(passed) > 1 else "")
    note = (f"`make test` wall time: the latest passed run in `{path}`, started {start} on "
            f"{r.get('host', '?')} ({r.get('cpu', '?')}, {r.get('cores', '?')} cores, "
            f"{r.get('jobs', '?')} jobs), {r.get('builds', '?')} build folders, {tree}"
            + (f"; {len(later)} failed run(s) since" if later else "") + others + ".")
    return row, note


def met(ratio, goal):
    m = re.match(r"(<=|>=) ([0-9.]+)", goal)
    try:
        r = float(ratio)
    except ValueError:
        return "-"
    if not m:
        return "-"
    return "yes" if (r <= float(m.group(2)) if m.group(1) == "<=" else r >= float(m.group(2))) else "no"


def run_facts(text):
    """The bench-run line bench/run.sh adds as the run ends: commit and load."""
    facts = {}
    for line in text.splitlines():
        if line.startswith("bench-run|"):
            facts = dict(f.split("=", 1) for f in line.split("|")[1:] if "=" in f)
    return facts


def described(commit):
    if commit.endswith("+changes"):
        return f"commit {commit[:-len('+changes')]} with uncommitted changes"
    return f"commit {commit}"


def commit():
    try:
        out = subprocess.run(["git", "-C", HERE, "rev-parse", "--short", "HEAD"],
                             capture_output=True, text=True, timeout=10)
        dirty = subprocess.run(["git", "-C", HERE, "status", "--porcelain", "--untracked-files=no"],
                               capture_output=True, text=True, timeout=10)
    except (OSError, subprocess.SubprocessError):
        return "an unknown commit"
    if out.returncode != 0:
        return "an unknown commit"
    changes = "+changes" if dirty.returncode == 0 and dirty.stdout.strip() else ""
    return described(out.stdout.strip() + changes)


def machine(load=None):
    model = "unknown processor"
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    if load is None:
        load = os.getloadavg()[0] if hasattr(os, "getloadavg") else 0
    return (f"{model}, {os.cpu_count()} cores, {platform.system()} {platform.release()}, "
            f"load average {load:.1f} at the end of the run")


def main():
    if len(sys.argv) > 1 and sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return
    if len(sys.argv) not in (3, 4):
        print("perf_table: usage: perf_table.py OUTPUT PAGE [TEST_TIMES]", file=sys.stderr)
        sys.exit(2)
    output, page = sys.argv[1], sys.argv[2]
    times = sys.argv[3] if len(sys.argv) == 4 else None
    try:
        text = open(output, errors="replace").read()
    except OSError as e:
        sys.exit(f"perf_table: cannot read the bench output {output}: {e.strerror}")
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
    test_row, test_note = make_test_row(times)
    if test_row:
        rows[MAKE_TEST_ROW] = test_row
    # Rows not printed, with what is known of them before a figure.
    blank = {MAKE_TEST_ROW: ["not measured", f"{CI_LIMIT_MIN} min (CI limit)", "-", make_test_goal()]}
    # When the run ended: its output's last change, not this program's run.
    when = datetime.datetime.fromtimestamp(os.path.getmtime(output), datetime.timezone.utc)
    when = when.strftime("%Y-%m-%d %H:%M UTC")
    facts = run_facts(text)
    tree = described(facts["commit"]) if "commit" in facts else commit()
    try:
        load = float(facts["load"])
    except (KeyError, ValueError):
        load = None
    out = [START, "",
           f"Written by `make bench` on {when} from {tree}; machine: {machine(load)}.", "",
           "| Row | Figure | Reference | Ratio | Goal | Met |", "|---|---|---|---|---|---|"]
    verdicts = {}
    for name in names:
        figure, reference, ratio, goal = rows.get(name, blank.get(name, ["not measured", "-", "-", "-"]))
        verdicts[name] = met(ratio, goal)
        out.append(f"| {name} | {figure} | {reference} | {ratio} | {goal} | {verdicts[name]} |")
    out.append("")
    judged = [n for n in names if verdicts[n] != "-"]
    if judged:
        missed = [n for n in judged if verdicts[n] == "no"]
        out += [f"Goals met: {len(judged) - len(missed)} of the {len(judged)} rows measured "
                "against a goal" + (f"; missed: {'; '.join(missed)}." if missed else "."), ""]
    if test_note:
        out += [test_note, ""]
    missing = [n for n in names if n not in rows]
    if missing:
        out += ["Not measured in this run: " + "; ".join(missing) + ".", ""]
    out.append(END)
    body = open(page).read() if os.path.exists(page) else f"# Performance\n\n{START}\n{END}\n"
    if START not in body or END not in body:
        sys.exit(f"perf_table: {page} has no table markers")
    head, rest = body.split(START, 1)
    _, tail = rest.split(END, 1)
    with open(page, "w") as f:
        f.write(head + "\n".join(out) + tail)
    if missing:
        print("perf_table: not measured: " + ", ".join(missing))
    print(f"perf_table: wrote {page}")


if __name__ == "__main__":
    main()
