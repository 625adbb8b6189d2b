#!/usr/bin/env python3
"""bench/perf_table.py and tests/perf/check_perf_rows.py on small fixtures:
the table written from a bench run's output and make test's records, the
inputs it refuses, and the row check's verdict on trees that drift.
   perf_table_test.py SOURCE_DIR"""
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
import tempfile

SRC = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else "."
TABLE = os.path.join(SRC, "bench", "perf_table.py")
CHECK = os.path.join(SRC, "tests", "perf", "check_perf_rows.py")
START = "<!-- perf-table: written by bench/perf_table.py (make bench); do not edit -->"
END = "<!-- perf-table end -->"
PAGE = f"# Performance\n\nBefore the table.\n\n{START}\nold table\n{END}\n\nAfter the table.\n"

failures = []


def expect(what, ok):
    if not ok:
        failures.append(what)


def run(*args):
    return subprocess.run([sys.executable, *args], capture_output=True, text=True)


def listed():
    with open(os.path.join(SRC, "bench", "perf_rows.txt")) as f:
        return [l.strip() for l in f if l.strip() and not l.startswith("#")]


def table_rows(page):
    table = page.split(START, 1)[1].split(END, 1)[0]
    return {l.split("|")[1].strip(): [c.strip() for c in l.split("|")[2:-1]]
            for l in table.splitlines() if l.startswith("| ") and not l.startswith("| Row")}


def record(start, seconds, status, commit="abc1234"):
    return (f"start={start}\tseconds={seconds}\tstatus={status}\tbuilds=fresh\thost=box\t"
            f"cores=15\tjobs=15\tcommit={commit}\tdir=/src\tcpu=Some CPU\n")


def table_cases(tmp):
    """perf_table.py: what it writes, and what it refuses without touching the page."""
    names = listed()
    one, two = names[0], names[1]
    good = (f"noise\nperf-row|{one}|9.44 us|5.30 us|1.78|<= 1.3\n"
            f"perf-row|{two}|100|200|0.50|<= 1.3\n"
            "flight, fit                        frames 240, frame median 8.00 ms\n"
            "bench-run|commit=feedbee+changes|load=3.25\n")
    times = (record("2026-12-25T01:00:00Z", 600, "passed", "1111111")
             + "a line that is no record\n"
             + record("2026-12-25T02:00:00Z", 300, "passed", "2222222+changes")
             + record("2026-12-25T03:00:00Z", 12, "failed"))
    cases = [
        # name, bench output, make-test-times text (None: no file), exit ok, checks on the page
        ("rows, the view bench and the latest passed make test", good, times, True,
         lambda rows, page: [
             (f"{one} figure", rows[one][:4] == ["9.44 us", "5.30 us", "1.78", "<= 1.3"]),
             (f"{one} missed", rows[one][4] == "no"),
             (f"{two} met", rows[two][4] == "yes"),
             ("view fps from the median", rows["view at 3840x2160 fit, flight"][0] == "125 fps (8.00 ms)"),
             ("view met", rows["view at 3840x2160 fit, flight"][4] == "yes"),
             ("make test: the latest passed run, not the later failed one",
              rows["make test wall time"][0] == "5.0 min (300 s)"),
             ("make test against the CI limit", rows["make test wall time"][2] == "0.056"),
             ("make test met", rows["make test wall time"][4] == "yes"),
             ("where make test ran", "started 2026-12-25 02:00:00 UTC on box (Some CPU, 15 cores"
              in page and "commit 2222222 with uncommitted changes" in page),
             ("the failed run since", "1 failed run(s) since" in page),
             ("the passed runs' span", "the file holds 2 passed runs, 5.0 to 10.0 min." in page),
             ("a row not printed", rows[names[2]][0] == "not measured"),
             ("not measured listed under the table", "Not measured in this run: " in page),
             ("every listed row, in order", list(rows) == names),
             ("the goals counted", f"Goals met: 3 of the 4 rows measured against a goal; missed: {one}."
              in page),
             ("the tree and load of the run", "from commit feedbee with uncommitted changes;" in page
              and "load average 3.2 at the end of the run" in page),
             ("text around the table kept", page.startswith("# Performance\n\nBefore the table.")
              and page.endswith(f"{END}\n\nAfter the table.\n") and "old table" not in page),
         ]),
        ("no make test record", good, None, True,
         lambda rows, page: [("make test not measured, its reference and goal shown",
                              rows["make test wall time"][:4] == ["not measured", "90 min (CI limit)", "-",
                                                                  "<= 0.111 (10 min)"])]),
        ("only failed make test runs", good, record("2026-12-25T03:00:00Z", 12, "failed"), True,
         lambda rows, page: [("make test not measured", rows["make test wall time"][0] == "not measured"),
                             ("the failed run said", "no passed run recorded" in page and "(1 failed)" in page)]),
        ("an empty bench output", "", None, True,
         lambda rows, page: [("all not measured", all(r[0] == "not measured" for r in rows.values()))]),
        ("a row not on the list", good + "perf-row|no such row|1|2|0.5|<= 1\n", None, False, None),
        ("a line of four fields", f"perf-row|{one}|1|2|0.5\n", None, False, None),
    ]
    for name, output, test_times, ok, checks in cases:
        out = os.path.join(tmp, "bench-output.txt")
        page = os.path.join(tmp, "performance.md")
        with open(out, "w") as f:
            f.write(output)
        with open(page, "w") as f:
            f.write(PAGE)
        args = [TABLE, out, page]
        if test_times is not None:
            args.append(os.path.join(tmp, "make-test-times.txt"))
            with open(args[-1], "w") as f:
                f.write(test_times)
        else:
            args.append(os.path.join(tmp, "no-such-file.txt"))
        r = run(*args)
        written = open(page).read()
        expect(f"{name}: exit {r.returncode} ({r.stderr.strip()})", (r.returncode == 0) == ok)
        if not ok:
            expect(f"{name}: the page was changed", written == PAGE)
            expect(f"{name}: no one-line reason", len(r.stderr.strip().splitlines()) == 1)
            continue
        for what, good_ in checks(table_rows(written), written):
            expect(f"{name}: {what}", good_)
    # A page without the markers is refused and left alone.
    page = os.path.join(tmp, "performance.md")
    with open(page, "w") as f:
        f.write("# Performance\n")
    r = run(TABLE, os.path.join(tmp, "bench-output.txt"), page)
    expect("a page without markers refused", r.returncode != 0 and open(page).read() == "# Performance\n")
    r = run(TABLE)
    expect("no arguments: a one-line usage error", r.returncode == 2 and len(r.stderr.strip().splitlines()) == 1)


def check_cases(tmp):
    """check_perf_rows.py on a small tree: two benches, perf_table.py's own rows."""
    base = os.path.join(tmp, "tree")
    sys.path.insert(0, os.path.join(SRC, "bench"))
    import perf_table  # noqa: E402  (the rows it fills in itself)
    own = list(perf_table.OWN_ROWS)
    rows = ["alpha frame vs floor", "copy in cache", "copy out of cache", "conversion vs sox, PCM 8-bit"] + own
    bench_cpp = ('std::printf("perf-row|alpha frame vs floor|%.2f|%.2f|%.2f|<= 1.3\\n", a, b, a / b);\n'
                 'row("copy in cache", 1); row("copy out of cache", 2);\n'
                 'std::printf("perf-row|%s|%.0f us|%.0f us|%.2f|%s\\n", name, f, c, f / c, goal);\n'
                 'std::printf("perf-row|conversion vs sox, %s|%.1f ms|%.1f ms|%.2f|>= 1.5\\n", n, o, s, r);\n')

    def tree(listed_rows, page_rows, cpp=bench_cpp, sh=""):
        shutil.rmtree(base, ignore_errors=True)
        os.makedirs(os.path.join(base, "bench"))
        os.makedirs(os.path.join(base, "docs"))
        shutil.copy(TABLE, os.path.join(base, "bench", "perf_table.py"))
        with open(os.path.join(base, "bench", "perf_rows.txt"), "w") as f:
            f.write("# the rows\n" + "".join(r + "\n" for r in listed_rows))
        with open(os.path.join(base, "bench", "a_bench.cpp"), "w") as f:
            f.write(cpp)
        with open(os.path.join(base, "bench", "b.sh"), "w") as f:
            f.write(sh)
        with open(os.path.join(base, "docs", "performance.md"), "w") as f:
            f.write(f"{START}\n\n| Row | Figure |\n|---|---|\n"
                    + "".join(f"| {r} | 1 |\n" for r in page_rows) + f"\n{END}\n")

    cases = [
        # name, listed rows, page rows, bench source, shell bench, passes, words of the fault
        ("list, page and benches agree", rows, rows, bench_cpp, "", True, ""),
        ("a listed row no bench prints", rows + ["ghost row"], rows + ["ghost row"], bench_cpp, "",
         False, "lists \"ghost row\", which no bench prints"),
        ("a row named only where %s stands for it, gone",
         rows, rows, bench_cpp.replace('row("copy out of cache", 2);', ""), "",
         False, "lists \"copy out of cache\", which no bench prints"),
        ("a bench prints a row not listed", rows, rows, bench_cpp,
         'echo "perf-row|stray row|1|-|-|none set"\n', False, "prints row \"stray row\""),
        ("a shell row by variable, named in the script", rows + ["peak of x"], rows + ["peak of x"],
         bench_cpp, 'peak "peak of x" cmd\necho "perf-row|$row|1 MB|-|-|none set"\n', True, ""),
        ("the page in another order", rows, rows[1:] + rows[:1], bench_cpp, "", False, "other order"),
        ("the page lacks a row", rows, rows[:-1], bench_cpp, "", False, "list only"),
        ("a row listed twice", rows + rows[:1], rows + rows[:1], bench_cpp, "", False, "more than once"),
    ]
    for name, listed_rows, page_rows, cpp, sh, ok, words in cases:
        tree(listed_rows, page_rows, cpp, sh)
        r = run(CHECK, base)
        expect(f"check, {name}: exit {r.returncode}: {r.stdout.strip()}", (r.returncode == 0) == ok)
        expect(f"check, {name}: says \"{words}\": {r.stdout.strip()}", words in r.stdout)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        table_cases(tmp)
        check_cases(tmp)
    for f in failures:
        print("FAIL: " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
