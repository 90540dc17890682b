"""The code of a C++ source as the rule scripts read it: comments out, literals kept or emptied.

A word in a comment ("hold a WriteOnce") or a "//" inside a text ("https://...") must neither
satisfy nor hide a rule, so both scripts read the code through these.
"""
import re

_TOKEN = re.compile(r'''
    (?P<line>//[^\n]*)
  | (?P<block>/\*.*?\*/)
  | (?P<raw>R"(?P<delim>[^()\\\s"]{0,16})\(.*?\)(?P=delim)")
  | (?P<text>"(?:\\.|[^"\\\n])*")
  | (?<![0-9A-Fa-f_])(?P<char>'(?:\\.|[^'\\\n])+')
''', re.S | re.X)


def _blank(s):
    return re.sub(r"[^\n]", " ", s)


def code_only(text, literals=True):
    """text with every comment blanked (lines keep their numbers); with literals=False the insides
    of text and character literals are blanked too ("ab" becomes "  ")."""
    def replace(m):
        kind = m.lastgroup if m.lastgroup != "delim" else "raw"
        piece = m.group(0)
        if kind in ("line", "block"):
            return _blank(piece)
        if literals:
            return piece
        if kind == "raw":
            opening = piece.index("(") + 1
            closing = piece.rindex(")")
            return piece[:opening] + _blank(piece[opening:closing]) + piece[closing:]
        return piece[0] + _blank(piece[1:-1]) + piece[-1]
    return _TOKEN.sub(replace, text)
