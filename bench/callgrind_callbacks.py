#!/usr/bin/env python3
"""Reads a callgrind output file of bench/frame_bench (bench/callgrind.sh) and
prints the instructions per frame and the module's most expensive callbacks:
the functions of the module's library called straight from the host's frame
(Host::frame, Host::ask), by inclusive instructions per frame.
   callgrind_callbacks.py FILE FRAMES [COUNT]"""
import re
import sys


def names(kind, value, table):
    m = re.match(r"\((\d+)\)(?: (.*))?", value)
    if not m:
        return value
    if m.group(2) is not None:
        table[(kind, m.group(1))] = m.group(2)
        return m.group(2)
    return table.get((kind, m.group(1)), value)


def main():
    path, frames = sys.argv[1], int(sys.argv[2])
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    table = {}
    fn = ob = cfn = cob = None
    pending = False
    total = 0
    callees = {}
    for line in open(path, errors="replace"):
        line = line.rstrip("\n")
        if line.startswith("totals:") or line.startswith("summary:"):
            total = int(line.split()[1])
            continue
        key, _, value = line.partition("=")
        if key == "ob":
            ob = names("ob", value, table)
        elif key == "fn":
            fn = names("fn", value, table)
            cob = None
        elif key == "cob":
            cob = names("ob", value, table)
        elif key == "cfn":
            cfn = names("fn", value, table)
        elif key == "calls":
            pending = True
        elif pending and line and line[0] in "0123456789+-*":
            pending = False
            cost = int(line.split()[1]) if len(line.split()) > 1 else 0
            callee_ob = cob or ob
            if fn and fn.startswith("Host::") and callee_ob and callee_ob.endswith(".gau"):
                callees[cfn] = callees.get(cfn, 0) + cost
            cob = None
    print(f"instructions per frame: {total / frames:.0f}")
    for name, cost in sorted(callees.items(), key=lambda kv: -kv[1])[:count]:
        print(f"  {cost / frames:10.0f}  {name}")


if __name__ == "__main__":
    main()
