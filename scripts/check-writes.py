#!/usr/bin/env python3
"""What the compiler cannot see of the write road.

A write is sent only with a WritePass (core/write_pass.h), which only the road makes: a form's
WriteOnce, the counter's TapRoad. The compiler refuses every other write. Left to this check:
- the tests' pass (WritePassForTests) is not named under src/;
- a pass is not kept: no pointer to one, no member holding one;
- the request layer's own write calls (ApiService::post and the like) are core's (private to it: the
  compiler refuses them elsewhere); a file outside core that still calls one is named in
  scripts/write-road.txt with the reason, and an entry there that names no file fails too.
Comments are read out first.
"""
import pathlib
import re
import sys

from house_code import code_only

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
RAW_WRITE = re.compile(r"\bApiService::(post|put|postMultipart|putMultipart)\s*\(")
TEST_PASS = re.compile(r"\bWritePassForTests\b")
KEPT_PASS = re.compile(r"\bWritePass\s*\*|\bconst\s+WritePass\s*&\s*m_\w+\s*[;={]|\bWritePass\s*&\s*m_\w+\s*[;={]")


def allowed():
    files = {}
    for line in (ROOT / "scripts" / "write-road.txt").read_text().splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        key, _, why = line.partition(" ")
        if not why.strip():
            sys.exit(f"write-road.txt: '{key}' needs a reason")
        files[key] = why.strip()
    return files


def main():
    files_allowed = allowed()
    problems = [f"write-road.txt: '{rel}' names nothing in src/; take it out"
                for rel in sorted(files_allowed) if not (SRC / rel).is_file()]
    for path in sorted(p for p in SRC.rglob("*") if p.suffix in (".cpp", ".h")):
        rel = path.relative_to(SRC).as_posix()
        text = code_only(path.read_text(errors="replace"))
        if rel != "core/write_pass.h" and TEST_PASS.search(text):
            problems.append(f"write road: src/{rel} names the tests' pass; a pass comes from the road")
        if KEPT_PASS.search(text):
            problems.append(f"write road: src/{rel} keeps a pass; take it as a parameter of the send it is for")
        if not rel.startswith("core/") and RAW_WRITE.search(text) and rel not in files_allowed:
            problems.append(f"write road: src/{rel} sends a write itself; writes go through ApiCall with a pass")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} problem(s) with the write road; see core/write_pass.h")
        return 1
    print("write road: every write takes the road's pass")
    return 0


if __name__ == "__main__":
    sys.exit(main())
