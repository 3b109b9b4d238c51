#!/usr/bin/env bash
# Installs what is missing (clang and its libFuzzer and sanitizer run-times
# among it), builds the fuzz targets with clang++, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in build/fuzz, runs each
# target over its seed corpus, then FUZZ_SECONDS (60) seconds on new inputs,
# and fails on any finding: a crash, a leak, undefined behaviour, an
# undocumented exception, a broken round trip or a hang. The inputs behind a
# finding are left in build/fuzz/findings/, new interesting inputs in
# build/fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh fuzz

seconds=${FUZZ_SECONDS:-60}
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVKTK_IL_FUZZ=ON -DVKTK_IL_BUILD_TESTS=OFF -DVKTK_IL_BUILD_BENCH=OFF -DVKTK_IL_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target vktk_il_fuzz

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

targets=(chart value machine roundtrip)
declare -A dict=([chart]=chart [value]=value [machine]=machine [roundtrip]=chart)
declare -A seeds=([chart]="chart" [value]="value" [machine]="machine" [roundtrip]="chart machine")

seedDirs() {
    local dir
    for dir in ${seeds[$1]}; do
        echo "fuzz/corpus/$dir"
    done
}

mkdir -p "$build/findings" "$build/logs"

echo "== seed corpora"
for t in "${targets[@]}"; do
    files=()
    for dir in $(seedDirs "$t"); do
        files+=("$dir"/*)
    done
    if ! "$build/fuzz/fuzz_$t" -artifact_prefix="$build/findings/$t-" "${files[@]}" >"$build/logs/$t-seeds.log" 2>&1; then
        tail -n 60 "$build/logs/$t-seeds.log"
        echo "fuzz: $t fails on its seed corpus" >&2
        exit 1
    fi
    echo "$t: ${#files[@]} inputs pass"
done

echo "== ${seconds} s of fuzzing per target, all at once"
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$build/corpus/$t"
    "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -dict="fuzz/${dict[$t]}.dict" -artifact_prefix="$build/findings/$t-" -print_final_stats=1 \
        "$build/corpus/$t" $(seedDirs "$t") >"$build/logs/$t.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    status=0
    wait "${pids[$i]}" || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log" | tail -n 1)
    if [ "$status" -ne 0 ]; then
        failed=1
        tail -n 60 "$build/logs/$t.log"
        echo "$t: FINDING (exit $status) after ${runs:-?} runs; inputs in $build/findings/" >&2
    else
        echo "$t: ${runs:-?} runs, no finding; corpus of $(ls "$build/corpus/$t" | wc -l) new inputs"
    fi
done
exit "$failed"
