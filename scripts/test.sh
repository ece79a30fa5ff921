#!/bin/sh
# Installs what is missing, builds, and runs every test; then builds the
# tests marked SANITIZE with AddressSanitizer and UBSan in build-sanitize/
# and runs them there. Builds use every core unless CMAKE_BUILD_PARALLEL_LEVEL
# names fewer jobs.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/build.sh"
cd "$top/build"
ctest --output-on-failure -j "$(nproc)"
cmake -S "$top" -B "$top/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DOV_SANITIZE=ON -DOV_BUILD_BENCHMARKS=OFF
cmake --build "$top/build-sanitize" -j "$("$top/scripts/build-jobs.sh")" --target ov_sanitize_tests
ctest --test-dir "$top/build-sanitize" -L sanitize --output-on-failure -j "$(nproc)"
