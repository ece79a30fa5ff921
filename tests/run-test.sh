#!/bin/sh
# Runs one test program in a fresh home of its own: run-test.sh offscreen|xvfb PROGRAM [ARGS...]
set -eu
platform=$1; shift
# Each test's files live in memory where the machine has room for them,
# unless the caller names a folder: on a disk that other work keeps busy,
# every sync of a saved file and every removal waited its turn, and the tests
# that store many files (an import of a thousand pages, a folder of ten
# thousand pictures) spent minutes waiting for the disk and ran past their
# time limit.
base=${TMPDIR:-/tmp}
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] \
   && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -ge 8388608 ]; then
    base=/dev/shm
fi
home=$(mktemp -d "$base/ovtest.XXXXXX")
trap 'rm -rf "$home"' EXIT INT TERM
mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/runtime" "$home/tmp"
chmod 700 "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
       XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" TMPDIR="$home/tmp"
# Tests read the program's debug lines: every one of its categories is on,
# before any rules the caller gives.
export QT_LOGGING_RULES="tremando.*.debug=true${QT_LOGGING_RULES:+;$QT_LOGGING_RULES}"
# The local fixture servers are reached directly, whatever proxy the machine sets.
export no_proxy="127.0.0.1,localhost${no_proxy:+,$no_proxy}" NO_PROXY="127.0.0.1,localhost${NO_PROXY:+,$NO_PROXY}"
if [ "$platform" = xvfb ]; then
    export QT_QPA_PLATFORM=xcb
    # The X server picks a free display itself and says which (-displayfd):
    # tests starting at the same moment never pick the same one, as two
    # "xvfb-run -a" may, the second client then reaching the first's server.
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "${OV_XVFB_SCREEN:-1280x1024}x24" \
         3>"$home/display" 2>"$home/xvfb.log" &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$home"' EXIT INT TERM
    tries=0
    while [ ! -s "$home/display" ] && [ "$tries" -lt 300 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    if [ ! -s "$home/display" ]; then
        cat "$home/xvfb.log" >&2
        echo "run-test.sh: the X server did not start" >&2
        exit 1
    fi
    export DISPLAY=":$(cat "$home/display")"
    "$@"
else
    export QT_QPA_PLATFORM=offscreen
    "$@"
fi
