#!/usr/bin/env bash
# Runs long fuzzing campaigns over the fuzz targets and reports, per target,
# the executions, the time, the coverage (edges and features) and what was
# found. Each target stops at its execution count or its time, whichever comes
# first; the targets run side by side. New inputs go to a working corpus of
# the campaign, never into the repository's seeds (fuzz/corpus/<target>/);
# crash reproducers stay in the campaign folder, next to the target's log.
#
# Usage: tools/fuzz_campaign.sh [--runs N] [--time SECONDS] [--jobs J]
#                               [--out DIR] [--no-build] [target ...]
#   --runs N      executions per target (default 1000000)
#   --time S      seconds per target at most (default 1800)
#   --jobs J      targets running at once (default: the number of cores)
#   --out DIR     campaign folder (default build/fuzz-campaign)
#   --no-build    use the fuzz preset's build as it is
#   target        names of fuzz/<name>.cpp (default: every *_fuzzer)
# Exit status: 0 when no target found anything, 1 otherwise, 2 on bad usage.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=1000000
seconds=1800
jobs=$(nproc)
out=build/fuzz-campaign
build=1
targets=()
while (($#)); do
    case "$1" in
    --runs) runs=$2; shift 2 ;;
    --time) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --no-build) build=0; shift ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
    esac
done
if ((${#targets[@]} == 0)); then
    for source in fuzz/*_fuzzer.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

if ((build)); then
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz -j "$(nproc)"
fi

mkdir -p "$out"
run_target() {
    local target=$1 folder="$out/$1"
    mkdir -p "$folder/corpus"
    rm -f "$folder"/crash-* "$folder"/leak-* "$folder"/timeout-* "$folder"/oom-*
    local started=$SECONDS
    set +e
    "build/fuzz/fuzz/$target" -runs="$runs" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$folder/" "$folder/corpus" "fuzz/corpus/$target" >"$folder/log" 2>&1
    echo $? >"$folder/status"
    set -e
    echo $((SECONDS - started)) >"$folder/seconds"
}
export -f run_target
export out runs seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target {}'

found=0
printf '%-22s %12s %8s %8s %8s %8s  %s\n' target executions seconds edges features corpus result
for target in "${targets[@]}"; do
    folder="$out/$target"
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$folder/log" | tail -1)
    coverage=$(grep -E '^#[0-9]+.*cov: ' "$folder/log" | tail -1 || true)
    edges=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$coverage")
    features=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$coverage")
    corpus=$(find "$folder/corpus" -type f | wc -l)
    artifacts=$(find "$folder" -maxdepth 1 -name 'crash-*' -o -maxdepth 1 -name 'leak-*' \
        -o -maxdepth 1 -name 'timeout-*' -o -maxdepth 1 -name 'oom-*' | tr '\n' ' ')
    result=nothing
    if [[ $(cat "$folder/status") != 0 || -n $artifacts ]]; then
        result="FOUND: ${artifacts:-see $folder/log}"
        found=1
    fi
    printf '%-22s %12s %8s %8s %8s %8s  %s\n' "$target" "${executions:-?}" "$(cat "$folder/seconds")" \
        "${edges:-?}" "${features:-?}" "$corpus" "$result"
done
exit $found
