#!/usr/bin/env bash
# Compiler launcher of the include check (cmake/include_check.cmake). It is handed the target's own
# compile line for one source and parses that source alone with clang: GCC spends two seconds of
# every file on the precompiled header's templates, clang instantiates them once in its own
# precompiled header (-fpch-instantiate-templates). Only errors count; the build's own compile
# already judges the warnings. No object is written, so an empty one stands in for it.
#
#   parse_alone.sh <the target's unity folder> <compiler> <its arguments>...
set -euo pipefail
unity="$1"
shift 2   # the unity folder and the build's compiler
args=()
pch_source=""
out=""
source_file=""
depfile=""
while [ $# -gt 0 ]; do
  case "$1" in
    -include)
      if [[ "$2" == */cmake_pch.hxx ]]; then pch_source="$2"; else args+=("$1" "$2"); fi
      shift 2; continue ;;
    -o) out="$2"; shift 2; continue ;;
    -c) source_file="$2"; shift 2; continue ;;
    -MD) args+=("$1"); shift; continue ;;
    -MF) depfile="$2"; args+=("$1" "$2"); shift 2; continue ;;
    -MT) args+=("$1" "$2"); shift 2; continue ;;
    # GCC's alone, or what only the build's own compile needs.
    -fcoroutines|-Wno-subobject-linkage|-fsanitize=*|-fno-sanitize=*|-Werror|-Winvalid-pch|-W*) shift; continue ;;
  esac
  args+=("$1")
  shift
done

# The first file of a batch sees nothing before it: the build compiled it alone already.
if [ -n "$unity" ] && [ -n "$out" ] &&
   grep -qsFx "#include \"$source_file\"" <(grep -hm1 '^#include ' "$unity"/*.cxx 2>/dev/null); then
  # Parsed again once the batches change.
  [ -z "$depfile" ] || printf '%s: %s\n' "$out" "$(echo "$unity"/*.cxx)" > "$depfile"
  : > "$out"
  exit 0
fi

# The precompiled header is clang's own, one per set of flags, made by whichever parse needs it first.
if [ -n "$pch_source" ]; then
  pch_flags=()
  skip=0
  for arg in "${args[@]}"; do
    if [ "$skip" = 1 ]; then skip=0; continue; fi
    case "$arg" in
      -MT|-MF) skip=1; continue ;;
      -MD|-fsyntax-only) continue ;;
    esac
    pch_flags+=("$arg")
  done
  # Keyed by what changes its content (the macros and the language), not by the include folders:
  # the header includes only Qt and the like, found the same way by every target.
  key="$(printf '%s\n' "${pch_flags[@]}" | grep -v '^-I\|^-isystem\|^/' | md5sum | cut -c1-12)"
  pch="${pch_source%.hxx}.clang-$key.pch"
  (
    flock 9
    if [ ! -f "$pch" ] || [ "$pch_source" -nt "$pch" ]; then
      clang++ "${pch_flags[@]}" -w -fpch-instantiate-templates -x c++-header "$pch_source" -o "$pch.tmp"
      mv "$pch.tmp" "$pch"
    fi
  ) 9> "$pch.lock"
  args+=(-include-pch "$pch")
fi

clang++ "${args[@]}" -w -fsyntax-only -c "$source_file"
[ -z "$out" ] || : > "$out"
