#!/usr/bin/env python3
"""The house rules that reviews used to carry, checked on every build.

  layering      core includes nothing above it; ui and platform include only core (and themselves);
                platform knows no area; an area includes another area only where scripts/rules-baseline.txt
                names the pair (services and dialogs one area lends another)
  envelope      no file outside core reads an answer's envelope ("response", "body", "pagination", "has_next",
                "total_count")
  colour        no colour literal (#rrggbb, rgb(r, g, b) or rgba(...) in a sheet, QColor(r, g, b),
                QColor(Qt::red)) outside the theme
  sheet         a widget asks ui/theme/look.h or a kit part for its look; setStyleSheet outside ui/ is
                only for what a look cannot say, and the files that keep one are counted here
  co_await      no braced temporary or lambda made inside a co_await's arguments (GCC 12 destroys it
                twice): name it first
  owner-words   no text for the owner is built outside core from a failure's text form (exceptionText,
                what(), ApiCall::failureText): core's ownerText words it; a log line may quote it, and
                LOG_ONLY names the few places that keep it for a log line elsewhere

What stands today is counted per file in scripts/rules-baseline.txt; a file may only go down from its
count. `--baseline` writes the counts anew (after a mend made them smaller).
"""
import collections
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
BASELINE = ROOT / "scripts" / "rules-baseline.txt"
GROUND = {"core", "ui", "platform", "app"}
THEME = {"ui/theme/app_theme.cpp", "ui/theme/app_theme.h", "ui/theme/app_theme_colors.cpp"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)
ENVELOPE = re.compile(r'"(response|body|pagination|has_next|total_count)"')
COLOUR = re.compile(r'(?<![\w&])#[0-9A-Fa-f]{6}(?:[0-9A-Fa-f]{2})?\b|QColor\(\s*\d|QColor\(\s*Qt::(?!transparent)\w+'
                    r'|\brgba?\(\s*\d')
SHEET = re.compile(r'\bsetStyleSheet\(')
STATEMENT_END = re.compile(r";")
LAMBDA = re.compile(r"[(,]\s*\[[^\]]*\]\s*(?:\([^)]*\))?\s*(?:mutable\s*)?(?:->\s*[\w:<>]+\s*)?\{")
BRACED = re.compile(r'\b[A-Z]\w*(?:<[^<>()]*>)?\s*\{(?!\s*\})|[(,]\s*\{(?!\s*\})')


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def co_await_braces(text):
    """co_await expressions whose arguments hold a braced temporary."""
    found = 0
    for m in re.finditer(r"\bco_await\b", text):
        end = STATEMENT_END.search(text, m.end())
        expression = text[m.end(): end.start() if end else len(text)]
        if "(" not in expression:
            continue
        arguments = expression[expression.index("("):]
        # A lambda made in the arguments is a temporary too (its captures are destroyed twice); past
        # it is its body, which is code.
        lambda_at = LAMBDA.search(arguments)
        if lambda_at or BRACED.search(arguments):
            found += 1
    return found


FAILURE_TEXT = re.compile(r"\bexceptionText\(|\.what\(\)|\bApiCall::failureText\(|\bwithoutExceptionWord\(")
LOG_STATEMENT = re.compile(r"\s*(?:(?:else\s+)?if\s*\([^;{}]*?\)\s*|else\s+)?"
                           r"(?:qC(?:Debug|Info|Warning|Critical)|q(?:Debug|Info|Warning|Critical)|logConsole|say|"
                           r"reportUncaught|\w+(?:->|\.)putAttribute)\b")
# Places outside core that keep a failure's text form for a log line written elsewhere, never for the owner.
LOG_ONLY = {
    "addresses/maps_web_service.cpp": 1,   # the look-up's failure, logged by the location picker
    "auth/sign_in_service.cpp": 1,         # a code request's failure, logged by the phone screen
    "platform/map_view.cpp": 1,            # a map tile's failure, logged once while tiles stay away
    "pos/pos_customer_capture.cpp": 1,     # a default address not made, logged
}


def owner_words(rel, text):
    """Statements outside core that build text from a failure's text form and are no log line."""
    if rel.startswith("core/"):
        return 0
    found = 0
    for m in FAILURE_TEXT.finditer(text):
        start = max(text.rfind(";", 0, m.start()), text.rfind("{", 0, m.start()), text.rfind("}", 0, m.start()))
        if not LOG_STATEMENT.match(text, start + 1):
            found += 1
    return max(0, found - LOG_ONLY.get(rel, 0))


def violations():
    counts = collections.Counter()
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        rel = path.relative_to(SRC).as_posix()
        top = rel.split("/")[0]
        if "/" not in rel:
            continue
        text = strip_comments(path.read_text(errors="replace"))
        for target in INCLUDE.findall(text):
            if target == top or not (SRC / target).is_dir():
                continue
            if top == "core" or (top in ("ui", "platform") and target != "core") or \
                    (top not in GROUND and target in ("app",)) or \
                    (top not in GROUND and target not in GROUND):
                counts[("layering", rel, target)] += 1
        if top != "core":
            counts[("envelope", rel, "")] += len(ENVELOPE.findall(text))
        if rel not in THEME:
            counts[("colour", rel, "")] += len(COLOUR.findall(text))
        counts[("co_await", rel, "")] += co_await_braces(text)
        counts[("owner-words", rel, "")] += owner_words(rel, text)
        if top != "ui":
            counts[("sheet", rel, "")] += len(SHEET.findall(text))
    return {k: v for k, v in counts.items() if v}


def key_text(key):
    rule, rel, target = key
    return f"{rule} {rel}" + (f" -> {target}" if target else "")


def read_baseline():
    allowed = {}
    if BASELINE.exists():
        for line in BASELINE.read_text().splitlines():
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            count, _, key = line.partition(" ")
            allowed[key] = int(count)
    return allowed


def main():
    found = violations()
    if "--baseline" in sys.argv:
        lines = ["# What stood when the rules came in, per rule and file; counts only go down.",
                 "# Written by scripts/check-rules.py --baseline."]
        lines += [f"{n} {key_text(k)}" for k, n in sorted(found.items())]
        BASELINE.write_text("\n".join(lines) + "\n")
        print(f"baseline: {len(found)} entries")
        return 0
    allowed = read_baseline()
    failures = []
    for key, n in sorted(found.items()):
        name = key_text(key)
        if n > allowed.get(name, 0):
            failures.append(f"{name}: {n} (allowed {allowed.get(name, 0)})")
    for line in failures:
        print("rule broken:", line)
    if failures:
        print(f"{len(failures)} rule(s) broken; see the rules at the top of scripts/check-rules.py")
        return 1
    print(f"house rules: held ({sum(found.values())} standing exceptions in the baseline)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
