# Sourced by the build scripts. Makes ccache's keys independent of where the checkout lives,
# so a fresh clone in another folder reuses what earlier builds on this machine compiled:
# paths under the checkout are hashed relative to it, the build folder's own path is left out
# of the key (debug information then names the folder of the first build), and the
# precompiled header is cacheable. The inode cache keeps the hash of that header (hundreds of
# megabytes, read by every compile) instead of hashing it again for each file.
if command -v ccache > /dev/null 2>&1; then
  export CCACHE_BASEDIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  export CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  export CCACHE_INODECACHE=true
fi
