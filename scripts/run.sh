#!/bin/sh
# Installs what is missing, builds, and starts the program.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
exec "$top/build/src/tremando-iwb" "$@"
