#!/bin/sh
# Installs what is missing, builds the program (not the tests), and starts it.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh" tremando-iwb
exec "$top/build/src/tremando-iwb" "$@"
