#!/bin/sh
# Runs one test program in a fresh home of its own: run-test.sh offscreen|xvfb PROGRAM [ARGS...]
set -eu
platform=$1; shift
home=$(mktemp -d "${TMPDIR:-/tmp}/ovtest.XXXXXX")
trap 'rm -rf "$home"' EXIT INT TERM
mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/runtime" "$home/tmp"
chmod 700 "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
       XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" TMPDIR="$home/tmp"
# The local fixture servers are reached directly, whatever proxy the machine sets.
export no_proxy="127.0.0.1,localhost${no_proxy:+,$no_proxy}" NO_PROXY="127.0.0.1,localhost${NO_PROXY:+,$NO_PROXY}"
if [ "$platform" = xvfb ]; then
    export QT_QPA_PLATFORM=xcb
    xvfb-run -a -s "-screen 0 ${OV_XVFB_SCREEN:-1280x1024}x24" "$@"
else
    export QT_QPA_PLATFORM=offscreen
    "$@"
fi
