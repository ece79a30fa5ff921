#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer in build-fuzz/, writes
# their seed corpus with the program's own writers and runs each target for
# the given number of seconds (60 unless given). What a target finds lands
# in build-fuzz/findings/<target>/; a minimised input that is fixed goes to
# tests/fuzz/findings/<corpus>/, where every test run replays it.
#   sh scripts/fuzz.sh [SECONDS] [TARGET...]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=${*:-"PageFile FoldersXml"}
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DOV_FUZZ=ON -DOV_BUILD_BENCHMARKS=OFF
build="$top/build-fuzz"
cmake --build "$build" -j "$(nproc)" --target fuzz_seeds $(for t in $targets; do echo fuzz_$t; done)
QT_QPA_PLATFORM=offscreen "$build/tests/fuzz/fuzz_seeds" "$build/seeds"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1
for t in $targets; do
    corpus=$(echo "$t" | tr 'A-Z' 'a-z')
    mkdir -p "$build/corpus/$corpus" "$build/findings/$t"
    # The working corpus grows from the seeds and the kept findings.
    "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$build/findings/$t/" "$build/corpus/$corpus" "$build/seeds/$corpus" \
        "$top/tests/fuzz/findings/$corpus"
done
