#!/usr/bin/env bash
# The house rules checked by CI before the build: the layering, reads of the envelope, colour
# literals and braced temporaries in co_await (check-rules.py), and every form's write on the
# write road (check-writes.py); then that each rule catches what it names (test-check-rules.py).
set -euo pipefail
cd "$(dirname "$0")/.."
/usr/bin/python3 scripts/check-rules.py
/usr/bin/python3 scripts/check-writes.py
# The rules themselves: each violation they name, planted in a copy of the tree, fails them.
/usr/bin/python3 scripts/test-check-rules.py
