#!/bin/sh
# Installs what is missing and builds the given targets (everything when none
# is given) into build/ with every core, or with as many jobs as
# CMAKE_BUILD_PARALLEL_LEVEL says. The build folder is configured once;
# later builds let the build tool configure again only when a CMake file
# changed.
#   sh scripts/build.sh [TARGET...]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
if [ ! -f "$top/build/build.ninja" ]; then
    cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
jobs=$("$top/scripts/build-jobs.sh")
if [ $# -gt 0 ]; then
    cmake --build "$top/build" -j "$jobs" --target "$@"
else
    cmake --build "$top/build" -j "$jobs"
fi
