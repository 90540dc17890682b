#!/usr/bin/env python3
"""The house rules that reviews used to carry, checked on every build.

  layering      core includes nothing above it; ui and platform include only core (and themselves);
                platform knows no area; an area includes another area only where scripts/rules-baseline.txt
                names the pair (services and dialogs one area lends another). A layer's private folder
                (core/private, ui/private: the kit's raw painting) is included by that layer alone. A
                relative include ("../sales/x.h") is read from the file's folder.
  envelope      no file outside core reads an answer's envelope: neither its keys ("response", "body",
                "pagination", "has_next", "total_count"), nor its status or message by place ("/status",
                "/message": core's rules judge and word an answer), nor what core/private/envelope.h holds (payloadOf,
                payloadIn, memberAt, readEnvelope, readPage, .response(), Envelope, judge/judgeWrite, the raw
                ApiCall::send/sendForm, ApiCall::call and its result rules), nor that header itself: the
                areas' include views leave it out, and this names the app and the headers too
  colour        no colour outside the theme: #rgb and #rrggbb, rgb()/hsl() or a named colour ("color: red")
                in a sheet, QColor made from numbers, a name or Qt::red, QColor::fromRgb and the like, and
                Qt's own colours wherever they are passed (setPen(Qt::white))
  sheet         a widget asks ui/private/look.h or a kit part for its look; setStyleSheet outside ui/ is
                only for what a look cannot say, and the files that keep one are counted here
  co_await      no braced temporary (Options{}, std::string{"x"}, {...}) or lambda made inside a co_await's
                arguments (GCC 12 destroys it twice): name it first
  write-end     no file outside core and ui tells a write's ends apart itself (a case or a comparison on
                a WriteEnd, or `using enum WriteEnd`): core's settleWrite does, and ui/kit's showWriteEnd
                shows them; WRITE_END_OWN names the branches kept, with why
  look          an area asks for a look by kind (a kit part) and a colour by name (Kit::Tone, ui/kit/tone.h;
                the compiler refuses Look:: and Tones:: outside ui): a radius or padding set by hand
                (".radius =", ".padding =") and a colour taken from the palette's fields
                (AppTheme::palette()) are counted per file
  paging        a list that grows pages through ui/kit/page_follower.h: no file outside ui asks a page from
                its own scroll bar (a QScrollBar::valueChanged handler that calls loadMore, fetchMore or
                approachEnd)
  page-load     a page loads one way (docs/adding-an-area.md, section 4): its panel follows the state it is
                built over through Screen::follow, never statePanel()->follow; a list page's load is its
                list's first page (Screen::setPageLoader, the list shell's followPages), never a fetch() that
                awaits a loader's reload() and answers nothing
  climb         no include climbs or names its own folder ("../x.h", "./x.h"): every include names its
                path from src/, so the layer views and the rules above read it as the compiler does
  owner-words   no text for the owner is built outside core from a standard failure's what(): core's
                ownerText words it; a log line may quote it. (exceptionText and ApiCall::failureText
                give a LogText, which no label takes: the compiler holds that rule.)

Comments are read out: a rule word in a comment neither breaks nor keeps a rule.

What stands today is counted per file in scripts/rules-baseline.txt; a file may only go down from its
count. `--baseline` writes the counts anew (after a mend made them smaller).
"""
import collections
import pathlib
import posixpath
import re
import sys

from house_code import code_only

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
BASELINE = ROOT / "scripts" / "rules-baseline.txt"
GROUND = {"core", "ui", "platform", "app"}
THEME = {"ui/theme/app_theme.cpp", "ui/theme/app_theme.h", "ui/theme/app_theme_colors.cpp"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
ENVELOPE = re.compile(r'"(response|body|pagination|has_next|total_count)"'
                      # The status and message read by place, there or below ("/message/text"); an
                      # address ("/status/") is no place.
                      r'|"/(?:status|message)(?:/\w+)*"')
ENVELOPE_ACCESSOR = re.compile(r'\b(?:payloadOf|payloadIn|memberAt|readEnvelope|readPage|judgeWrite|'
                               r'envelopeIfOk|readableEnvelope|dataIfHttpOk|anyData|responseList|wholeResponseList|'
                               r'responseMap|writtenResponse|requiredResponseList|requiredResponseMap|flagIfOk|'
                               r'postForMap|postForList)\s*\(|(?:\.|->)\s*response\s*\(\s*\)'
                               r'|\bEnvelope\b|\bApiCall::(?:send|sendForm|judge|call|refusalText)\s*[(<]'
                               r'|#\s*include\s*"(?:\.\./)*core/private/')
# The CSS colour names a style sheet takes.
NAMED_COLOURS = (
    "aliceblue antiquewhite aqua aquamarine azure beige bisque black blanchedalmond blue blueviolet brown "
    "burlywood cadetblue chartreuse chocolate coral cornflowerblue cornsilk crimson cyan darkblue darkcyan "
    "darkgoldenrod darkgray darkgreen darkgrey darkkhaki darkmagenta darkolivegreen darkorange darkorchid darkred "
    "darksalmon darkseagreen darkslateblue darkslategray darkslategrey darkturquoise darkviolet deeppink "
    "deepskyblue dimgray dimgrey dodgerblue firebrick floralwhite forestgreen fuchsia gainsboro ghostwhite gold "
    "goldenrod gray green greenyellow grey honeydew hotpink indianred indigo ivory khaki lavender lavenderblush "
    "lawngreen lemonchiffon lightblue lightcoral lightcyan lightgoldenrodyellow lightgray lightgreen lightgrey "
    "lightpink lightsalmon lightseagreen lightskyblue lightslategray lightslategrey lightsteelblue lightyellow "
    "lime limegreen linen magenta maroon mediumaquamarine mediumblue mediumorchid mediumpurple mediumseagreen "
    "mediumslateblue mediumspringgreen mediumturquoise mediumvioletred midnightblue mintcream mistyrose moccasin "
    "navajowhite navy oldlace olive olivedrab orange orangered orchid palegoldenrod palegreen paleturquoise "
    "palevioletred papayawhip peachpuff peru pink plum powderblue purple rebeccapurple red rosybrown royalblue "
    "saddlebrown salmon sandybrown seagreen seashell sienna silver skyblue slateblue slategray slategrey snow "
    "springgreen steelblue tan teal thistle tomato turquoise violet wheat white whitesmoke yellow yellowgreen").split()
QT_COLOURS = ("white black red green blue cyan magenta yellow gray darkGray lightGray darkRed darkGreen darkBlue "
              "darkCyan darkMagenta darkYellow color0 color1").split()
COLOUR = re.compile(
    r'(?<![\w&])#[0-9A-Fa-f]{6}(?:[0-9A-Fa-f]{2})?\b'                       # #rrggbb, #rrggbbaa
    r'|["(:]\s*#[0-9A-Fa-f]{3,4}\b'                                          # #rgb in a sheet or a call
    r'|\b(?:rgba?|hsla?|hsva?)\(\s*\d'                                       # rgb(...) in a sheet
    r'|\b(?:color|background(?:-color)?|border(?:-[a-z]+)*|outline|selection-color|selection-background-color'
    r'|alternate-background-color|gridline-color)\s*:[^;"{}]*?\b(?:' + "|".join(NAMED_COLOURS) + r')\b'  # color: red
    r'|\bQColor(?:\s+\w+)?\s*[({]\s*(?:\d|Qt::(?!transparent\b)|"|QStringLiteral|QLatin1String|u")'  # QColor c(Qt::white)
    r'|\bQColor::from(?:Rgba?|RgbF|Rgba64|Hsv|HsvF|Hsl|HslF|Cmyk|CmykF)\s*\(\s*[\d.]'   # QColor::fromRgb(255, 0, 0)
    r'|\bQColor::fromString\s*\(\s*(?:"|QStringLiteral|QLatin1String|u")'
    r'|\bQt::(?:' + "|".join(QT_COLOURS) + r')\b')                          # setPen(Qt::white)
SHEET = re.compile(r'\bsetStyleSheet\(')
PRIVATE_INCLUDE = re.compile(r'^\s*#\s*include\s+"(?:\.\./)*(\w+)/private/', re.M)
CLIMB = re.compile(r'^\s*#\s*include\s+"\.\.?/', re.M)
RAW_LOOK = re.compile(r'\bLook::box\s*\(|\.\s*(?:radius|padding)\s*=(?!=)|\bAppTheme::palette\s*\(|\bAppTheme::Palette\b')
LAMBDA = re.compile(r"[(,]\s*\[[^\]]*\]\s*(?:\([^)]*\))?\s*(?:mutable\s*)?(?:->\s*[\w:<>]+\s*)?\{")
# A braced temporary: a type, template or name followed by braces (Options{}, std::string{"x"}), or
# a bare braced list passed as an argument ({...}, {}).
BRACED = re.compile(r'[\w>]\s*\{|[(,=]\s*\{')


def strip_comments(text):
    return code_only(text)


def awaited(code, start):
    """What a co_await starting at start awaits: names, member access and calls with their whole
    arguments, up to what ends the expression (';', a body's '{', or a bracket it did not open)."""
    depth = 0
    for i in range(start, len(code)):
        c = code[i]
        if c in "([{":
            if c == "{" and depth == 0:
                return code[start:i]
            depth += 1
        elif c in ")]}":
            if depth == 0:
                return code[start:i]
            depth -= 1
        elif depth == 0 and c in ";,":
            return code[start:i]
    return code[start:]


def co_await_braces(text):
    """co_await expressions whose arguments hold a braced temporary or a lambda."""
    code = code_only(text, literals=False)
    found = 0
    for m in re.finditer(r"\bco_await\b", code):
        expression = awaited(code, m.end())
        if "(" not in expression:
            continue
        arguments = expression[expression.index("("):]
        # A lambda made in the arguments is a temporary too (its captures are destroyed twice).
        if LAMBDA.search(arguments) or BRACED.search(arguments):
            found += 1
    return found


def included_folders(rel, text):
    """The folder of src/ each quoted include reaches. A name found beside the file (as the
    compiler looks first), "../sales/x.h" among them, is read from the file's folder."""
    here = posixpath.dirname(rel)
    for name in INCLUDE.findall(text):
        beside = posixpath.normpath(posixpath.join(here, name))
        if name.startswith(".") or (SRC / beside).is_file():
            if not beside.startswith("../") and "/" in beside:
                yield beside.split("/")[0]
        elif "/" in name:
            yield name.split("/")[0]


def envelope_reads(text):
    return len(ENVELOPE.findall(text)) + len(ENVELOPE_ACCESSOR.findall(text))


WRITE_END = re.compile(r'\bcase\s+WriteEnd::|[=!]=\s*WriteEnd::|\bWriteEnd::\w+\s*[=!]=|\busing\s+enum\s+WriteEnd\b')
# Files that keep a branch of their own on a write's end, and why (none today).
WRITE_END_OWN = {}


def write_end_branches(rel, text):
    if rel.split("/")[0] in ("core", "ui"):
        return 0
    return max(0, len(WRITE_END.findall(text)) - WRITE_END_OWN.get(rel, 0))


FAILURE_TEXT = re.compile(r"\.what\(\)")
LOG_STATEMENT = re.compile(r"\s*(?:(?:else\s+)?if\s*\([^;{}]*?\)\s*|else\s+)?"
                           r"(?:qC(?:Debug|Info|Warning|Critical)|q(?:Debug|Info|Warning|Critical)|logConsole|say|"
                           r"reportUncaught|\w+(?:->|\.)putAttribute)\b")
def owner_words(rel, text):
    """Statements outside core that build text from a failure's text form and are no log line."""
    if rel.startswith("core/"):
        return 0
    found = 0
    for m in FAILURE_TEXT.finditer(text):
        start = max(text.rfind(";", 0, m.start()), text.rfind("{", 0, m.start()), text.rfind("}", 0, m.start()))
        if not LOG_STATEMENT.match(text, start + 1):
            found += 1
    return found


PANEL_FOLLOW = re.compile(r'\bstatePanel\s*\(\s*\)\s*->\s*follow\s*\(')
# A fetch that awaits a list's first page and answers nothing of its own.
PAGES_FETCH = re.compile(r'\bco_await\s+[\w.>()-]*\breload\s*\(\s*\)\s*;\s*co_return\s+Json\b')


def page_loads(text):
    return len(PANEL_FOLLOW.findall(text)) + len(PAGES_FETCH.findall(text))


SCROLL_HANDLER = re.compile(r'QScrollBar::valueChanged')
PAGE_ASK = re.compile(r'\b(?:loadMore\w*|fetchMore|approachEnd)\s*\(')


def own_scroll_paging(text):
    """Scroll-bar handlers that ask a page themselves: the text from the signal to the connect's end."""
    found = 0
    for m in SCROLL_HANDLER.finditer(text):
        end = text.find("});", m.end())
        if PAGE_ASK.search(text, m.end(), end if end >= 0 else len(text)):
            found += 1
    return found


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
        for target in included_folders(rel, text):
            if target == top or not (SRC / target).is_dir():
                continue
            if top == "core" or (top in ("ui", "platform") and target != "core") or \
                    (top not in GROUND and target in ("app",)) or \
                    (top not in GROUND and target not in GROUND):
                counts[("layering", rel, target)] += 1
        for layer in PRIVATE_INCLUDE.findall(text):
            if layer != top:
                counts[("layering", rel, f"{layer}/private")] += 1
        if top != "core":
            counts[("envelope", rel, "")] += envelope_reads(text)
        if rel not in THEME:
            counts[("colour", rel, "")] += len(COLOUR.findall(text))
        counts[("co_await", rel, "")] += co_await_braces(text)
        counts[("climb", rel, "")] += len(CLIMB.findall(text))
        counts[("owner-words", rel, "")] += owner_words(rel, text)
        counts[("write-end", rel, "")] += write_end_branches(rel, text)
        if top != "ui":
            counts[("sheet", rel, "")] += len(SHEET.findall(text))
            counts[("look", rel, "")] += len(RAW_LOOK.findall(text))
            counts[("paging", rel, "")] += own_scroll_paging(text)
            counts[("page-load", rel, "")] += page_loads(text)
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
