#!/usr/bin/env python3
"""Fails when a write to the back-end can be sent outside the write road.

A write is a call that sends POST, PUT, PATCH or DELETE. Writes are made only by the area API files
(and core's typed calls); every file that calls one of those write functions must take the road:
hold a WriteOnce (core/write_once.h) or be a FormDialog's save (prepareSave). Calls that use POST to
read, and writes that are not a form's (a tap that adds to the cart, a print job's status), are named
in scripts/write-road.txt with the reason; an entry there that names nothing in src/ fails too.
Headers are read as sources are (a write can sit in an inline function), and comments are read
out: a "WriteOnce" in a comment holds no write.
"""
import pathlib
import re
import sys

from house_code import code_only

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
WRITE_VERB = re.compile(r"Verb::(Post|Put|Patch|Delete)\b|ApiCall::write(Form)?\(|ApiService::(post|put|postMultipart|putMultipart)\(")
DEFINITION = re.compile(r"^(?:[A-Za-z_][\w:<>,\s\*&]*?\s+)?(?:[\w]+::)*(\w+)\s*\(", re.M)
ROAD = re.compile(r"\bWriteOnce\b|\bprepareSave\b")


def allowed():
    names, files = {}, {}
    for line in (ROOT / "scripts" / "write-road.txt").read_text().splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        key, _, why = line.partition(" ")
        if not why.strip():
            sys.exit(f"write-road.txt: '{key}' needs a reason")
        (files if "/" in key else names)[key] = why.strip()
    return names, files


NAMESPACE = re.compile(r"^namespace\s*(\w*)\s*\{")
QUALIFIED = re.compile(r"^(?:[A-Za-z_][\w:<>,\s\*&]*?\s+)?((?:\w+::)*)(\w+)\s*\(")


def functions(text, raw=None):
    """(qualifier, name, body) of each top-level function definition: a line at column 0 up to the
    next '}' at column 0. The qualifier is the class or named namespace; '' in an unnamed one.
    text is the code without comments; a namespace's end is read from its closing comment in raw."""
    lines = text.split("\n")
    marks = (raw or text).split("\n")
    out, i, spaces = [], 0, []
    while i < len(lines):
        line = lines[i]
        ns = NAMESPACE.match(line)
        if ns:
            spaces.append(ns.group(1))
            i += 1
            continue
        if marks[i].startswith(("} // namespace", "}  // namespace")):
            if spaces:
                spaces.pop()
            i += 1
            continue
        m = QUALIFIED.match(line) if line and not line[0].isspace() and not line.startswith(("#", "//", "}")) else None
        if m and not line.rstrip().endswith(";"):
            j = i
            # A one-line body ends on its own line; else the body ends at the next '}' at column 0.
            braces = re.sub(r"\{\s*\}", "", line)   # a default argument's {} is no body
            if not (braces.count("{") and braces.count("{") == braces.count("}")):
                j = i + 1
                while j < len(lines) and not lines[j].startswith("}"):
                    j += 1
            # In an unnamed namespace a function is the file's own helper.
            qualifier = m.group(1).rstrip(":") or ("" if not spaces or not spaces[-1] else spaces[-1])
            out.append((qualifier, m.group(2), "\n".join(lines[i + 1:j + 1]) if j > i else line[line.index("{"):]))
            i = j + 1
            continue
        i += 1
    return out


def writers_of(text, reads, shared=frozenset(), raw=None):
    """The qualified names of the functions in an API file that send a write, directly or through
    another function of the same file."""
    funcs = functions(text, raw)
    seeds = [re.compile(r"\b" + re.escape(n) + r"\s*\(") for n in shared]
    found = {(q, n) for q, n, body in funcs if WRITE_VERB.search(body) or any(p.search(body) for p in seeds)}
    found = {(q, n) for q, n in found if n not in reads and f"{q}::{n}" not in reads}
    while True:
        names = {n for _, n in found}
        more = {(q, n) for q, n, body in funcs if (q, n) not in found and n not in reads and f"{q}::{n}" not in reads
                and any(re.search(r"\b" + re.escape(w) + r"\s*\(", body) for w in names)}
        if not more:
            return found
        found |= more


def is_api_file(path):
    rel = path.relative_to(SRC).as_posix()
    return rel.startswith("core/") or path.stem.endswith(("_api", "_service", "_job"))


QUALIFIED_CALL = re.compile(r"\b((?:\w+::)+)(\w+)\s*\(")
MEMBER_CALL = re.compile(r"(?:\.|->)\s*(\w+)\s*\(")


def called_writers(text, writers):
    """The writers text calls: Area::name( for a namespace's function, or an object's .name( /
    ->name( for a class's (core's service is called through an instance)."""
    qualified = set()
    for chain, name in QUALIFIED_CALL.findall(text):
        parts = chain.rstrip(":").split("::")
        qualified |= {"::".join(parts[k:] + [name]) for k in range(len(parts))}
    members = set(MEMBER_CALL.findall(text))
    return sorted(w for w in writers if w in qualified
                  or (w.rsplit("::", 1)[0].endswith("Service") and w.rsplit("::", 1)[1] in members))


def unnamed_entries(names_allowed, files_allowed, sources):
    """The entries of write-road.txt that name no function or file of src/ (left when code moved)."""
    defined = set()
    for raw, code in sources.values():
        for q, n, _ in functions(code, raw):
            defined |= {n, f"{q}::{n}"}
    stale = [name for name in names_allowed if name not in defined]
    stale += [rel for rel in files_allowed if not (SRC / rel).is_file()]
    return sorted(stale)


def main():
    names_allowed, files_allowed = allowed()
    # Headers too: a write can sit in an inline function.
    sources = {}
    for path in sorted(p for p in SRC.rglob("*") if p.suffix in (".cpp", ".h")):
        raw = path.read_text(errors="replace")
        sources[path] = (raw, code_only(raw))
    problems = [f"write-road.txt: '{entry}' names nothing in src/; take it out"
                for entry in unnamed_entries(names_allowed, files_allowed, sources)]
    writers = set()
    # Core's own helpers that send (postForMap and the like) make a write wherever they are called.
    shared = set()
    for path in sorted((SRC / "core").glob("*.cpp")):
        raw, text = sources[path]
        shared |= {n for q, n in writers_of(text, names_allowed, raw=raw) if q in ("", "ApiCall")}
    shared -= {"write", "writeForm", "send", "sendForm", "call", "responseMap"}
    for path, (raw, text) in sources.items():
        if not WRITE_VERB.search(text):
            continue
        rel = path.relative_to(SRC).as_posix()
        if not is_api_file(path):
            if rel not in files_allowed:
                problems.append(f"write road: src/{rel} sends a write itself; writes belong in the area's API file")
            continue
        writers |= {f"{q}::{n}" for q, n in writers_of(text, names_allowed, shared, raw) if q}
    writers -= {w for w in writers if w.split("::")[-1] in names_allowed or w in names_allowed}
    for path, (raw, text) in sources.items():
        rel = path.relative_to(SRC).as_posix()
        if is_api_file(path) or rel in files_allowed:
            continue
        called = called_writers(text, writers)
        if called and not ROAD.search(text):
            problems.append(f"write road: src/{rel} writes ({', '.join(called)}) without the write road (WriteOnce)")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} write(s) outside the road; see core/write_once.h, or name the call in scripts/write-road.txt with the reason")
        return 1
    print(f"write road: {len(writers)} write calls, every caller on the road")
    return 0


if __name__ == "__main__":
    sys.exit(main())
