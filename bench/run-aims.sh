#!/usr/bin/env bash
# Runs every benchmark that has an aim RUNS times (default 5), each run a process of its own,
# and prints per aim the figure of every run, their median and the aim, with the load average
# before and after. Needs a Release developer build:
#   BUILD_TYPE=Release BUILD_DIR=$PWD/build-rel ./scripts/build.sh -DMZR_DEVELOPER_BUILD=ON
#   bench/run-aims.sh [name-regex]      (BUILD_DIR=... if not build-rel; RUNS=... for another count)
# Figures mean something only on a quiet machine (load average below 1).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${BUILD_DIR:-$root/build-rel}/bin"
runs="${RUNS:-5}"
only="${1:-.}"
work="$(mktemp -d)"
backend_pid=""
cleanup() {
    [[ -n "$backend_pid" ]] && kill "$backend_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The counter's value of the benchmark's first row in a JSON report.
counter() {
    python3 - "$1" "$2" <<'EOF'
import json, sys
report = json.load(open(sys.argv[1]))
for row in report["benchmarks"]:
    if row.get("run_type", "iteration") == "iteration" and sys.argv[2] in row:
        print(round(row[sys.argv[2]], 3))
        break
else:
    sys.exit("no counter " + sys.argv[2])
EOF
}

median() {
    python3 -c 'import statistics, sys; print(round(statistics.median(float(v) for v in sys.argv[1:]), 3))' "$@"
}

# aim NAME AIM PROGRAM FILTER COUNTER [MORE...]: RUNS runs of one benchmark; the counter of
# the aim, and after it any further counters of the same runs that explain it.
aim() {
    local name="$1" goal="$2" program="$3" filter="$4" key="$5" values=() i more
    shift 5
    local -A also=()
    [[ "$name" =~ $only ]] || return 0
    for ((i = 1; i <= runs; i++)); do
        "$bin/$program" --benchmark_filter="$filter" --benchmark_out="$work/out.json" \
            --benchmark_out_format=json >"$work/console.txt" 2>&1 || { cat "$work/console.txt"; exit 1; }
        values+=("$(counter "$work/out.json" "$key")")
        for more in "$@"; do also[$more]+="$(counter "$work/out.json" "$more") "; done
    done
    printf '%-44s %-26s median %-8s aim %-10s runs: %s\n' "$name" "$key" "$(median "${values[@]}")" "$goal" "${values[*]}"
    for more in "$@"; do
        # shellcheck disable=SC2086 # the runs' figures, one word each
        printf '%-44s %-26s median %-8s %-14s runs: %s\n' "" "$more" "$(median ${also[$more]})" "" "${also[$more]% }"
    done
}

# Peak resident size at set-up done, the shop against the minimal program, each started
# with a fresh home, in turns.
peak_memory() {
    local name="peak memory at set-up done" values=() i shop minimal home port
    [[ "$name" =~ $only ]] || return 0
    "$bin/mzr-sample-backend" --port 0 >"$work/backend.txt" 2>/dev/null &
    backend_pid=$!
    for ((i = 0; i < 50; i++)); do
        port="$(head -n 1 "$work/backend.txt" | grep -oE '^[0-9]+$' || true)"
        [[ -n "$port" ]] && break
        sleep 0.1
    done
    [[ -n "$port" ]] || { echo "the local backend did not start"; exit 1; }
    for ((i = 1; i <= runs; i++)); do
        home="$(mktemp -d -p "$work")"
        shop="$(cd "$home" && HOME="$home" XDG_CACHE_HOME="$home/cache" XDG_CONFIG_HOME="$home/config" \
            XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen /usr/bin/time -f %M \
            "$bin/mzr-shop" --quit-after-setup --backend local --backend-port "$port" 2>&1 >/dev/null | tail -n 1)"
        home="$(mktemp -d -p "$work")"
        minimal="$(cd "$home" && HOME="$home" QT_QPA_PLATFORM=offscreen /usr/bin/time -f %M \
            "$bin/mzr-minimal-qt-app" 2>&1 >/dev/null | tail -n 1)"
        values+=("$(python3 -c "print(round($shop / $minimal, 3))")")
    done
    kill "$backend_pid" 2>/dev/null || true
    backend_pid=""
    printf '%-44s %-26s median %-8s aim %-10s runs: %s\n' "$name" "shop_per_minimal" "$(median "${values[@]}")" "<= 2" "${values[*]}"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
aim "wish-list page scrolled" "<= 2.5" mzr-wishlist-bench WishlistPage wishlist_per_qlistview \
    wishlist_frames_per_qlistview wishlist_after_frames_ms same_content_per_qlistview wishlist_per_same_content \
    widget_rows_per_qlistview wishlist_per_widget_rows bare_requests_ms floor_per_qlistview \
    wishlist_per_floor
aim "article pager swipe" "<= 1.5" mzr-article-pager-bench 'BM_ArticlePagerSwipe/' swipe_per_page_alone \
    swipe_after_frame_ms page_alone_after_frame_ms swipe_with_after_frame_per_page_alone
aim "article pager swipes 150 ms apart, p90 ms" "<= 8.3" mzr-article-pager-bench SwipesApart swipe_p90_ms \
    after_frame_p90_ms
aim "tablet modal search, reopening" "<= 2" mzr-tablet-search-bench . reopen_per_plain
aim "article grid scrolled" "<= 2" mzr-article-grid-bench . grid_per_qlistview
aim "cold start to set-up done" "<= 1.5" mzr-cold-start-bench . round_ratio_median \
    bare_setup_per_minimal shop_per_bare_setup
aim "JSON to articles, added to the parse" "<= 1.5" mzr-bench 'BM_ArticleListMappingOnly/1000' mapping_per_parse
aim "radial graph layout pass with its frame" "<= 2" mzr-graph-bench . pass_per_moves
aim "scanner reading road" "<= 1.25" mzr-scanner-bench . reader_per_bare
aim "category of 10,000 against 200, max RSS" "<= 1.2" mzr-category-memory-bench . long_per_short \
    long_max_rss_mb short_max_rss_mb records_floor_per_short records_floor_max_rss_mb
peak_memory
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
