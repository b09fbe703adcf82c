#!/usr/bin/env bash
# Builds the tests and the fuzzers with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-sanitize/, runs every test as scripts/run-tests.sh does, then runs each fuzzer for
# a while. A fault fails its test; a fuzzer keeps the input that caused it and goes on. The
# script runs to the end, lists every fault it saw and exits non-zero when there was one.
#
#   --no-tests            skip the tests (and build only the fuzzers)
#   --no-fuzz             skip the fuzzers
#   --fuzz-seconds N      how long each fuzzer runs (default 60)
#   --fuzz-only NAME      run only this fuzzer (archive, settings, article-json, app-url,
#                         image-colors, linked-works, scanned-code, reviews,
#                         search-suggestions, inspiration, search-history)
#   --findings DIR        where fuzzer crashes and their inputs are kept
#                         (default: a folder beside the checkout, ../sanitizer-findings)
#   -R REGEX              run only the tests matching REGEX
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SANITIZE_BUILD_DIR:-$root/build-sanitize}"
run_tests=1
run_fuzz=1
fuzz_seconds=60
fuzz_only=""
findings="$(dirname "$root")/sanitizer-findings"
test_regex=""
while [ $# -gt 0 ]; do
  case "$1" in
    --no-tests) run_tests=0 ;;
    --no-fuzz) run_fuzz=0 ;;
    --fuzz-seconds) fuzz_seconds="$2"; shift ;;
    --fuzz-only) fuzz_only="$2"; shift ;;
    --findings) findings="$2"; shift ;;
    -R) test_regex="$2"; shift ;;
    -h|--help) sed -n '2,/^set /p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

"$root/scripts/install-deps.sh" || exit 1
# clang, its sanitizer and libFuzzer runtimes, and the symbolizer for readable reports.
missing=()
for p in clang-14 libclang-rt-14-dev llvm-14; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}" || exit 1
fi

# float-cast-overflow is part of "undefined" in clang 14; named so that it stays when that changes.
sanitize="-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer"
cxx="$(command -v clang++-14)"
# A build folder made with another compiler starts afresh: CMake would drop the flags below.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$cxx" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_CXX_FLAGS="$sanitize" -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" \
  -DMZR_BUILD_BENCH=OFF -DMZR_BUILD_FUZZ=ON >/dev/null || exit 1
grep -qxF "CMAKE_CXX_FLAGS:STRING=$sanitize" "$build/CMakeCache.txt" || { echo "$build is not set up for the sanitizers" >&2; exit 1; }
fuzzers="archive settings article-json app-url image-colors linked-works scanned-code reviews search-suggestions
  inspiration search-history"
# Without the tests only the fuzzers are built (the one asked for, and the seed writer).
targets=()
if [ "$run_tests" = 0 ]; then
  for name in $fuzzers; do
    [ -z "$fuzz_only" ] || [ "$fuzz_only" = "$name" ] && targets+=("mzr-fuzz-$name")
  done
  targets+=(mzr-fuzz-seeds)
fi
cmake --build "$build" --parallel "${SANITIZE_JOBS:-$(nproc)}" ${targets[@]:+--target "${targets[@]}"} || exit 1

symbolizer="$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)"
# Stop at the first fault of a process so that it fails and is seen; leaks of the system's
# own libraries are listed in scripts/lsan-suppressions.txt.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:detect_invalid_pointer_pairs=0:symbolize=1${symbolizer:+:external_symbolizer_path=$symbolizer}"
# Faults inside Qt's own headers are listed in scripts/ubsan-suppressions.txt.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:report_error_type=1:symbolize=1:suppressions=$root/scripts/ubsan-suppressions.txt${symbolizer:+:external_symbolizer_path=$symbolizer}"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
# As scripts/run-tests.sh: the browser engine runs without its sandbox only as root.
if [ "$(id -u)" = 0 ]; then
  export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:+$QTWEBENGINE_CHROMIUM_FLAGS }--no-sandbox --disable-gpu"
fi

status=0
summary=()

if [ "$run_tests" = 1 ]; then
  log="$build/sanitized-tests.log"
  # Everything the tests and the keyring write stays in one private home, removed at the end.
  home="$(mktemp -d)"
  ( export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
      XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    exec dbus-run-session -- bash -c '
      set -euo pipefail
      # An unlocked keyring for the credential tests; the password only guards this session.
      eval "$(printf "mzr-test\n" | gnome-keyring-daemon --unlock --components=secrets)" >/dev/null
      eval "$(gnome-keyring-daemon --start --components=secrets)" >/dev/null
      export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK
      export MZR_TEST_KEYRING=private # the keyring of this session lives in the private home
      ctest --test-dir "$0" --output-on-failure --timeout 600 -j "${SANITIZE_JOBS:-$(nproc)}" ${1:+-R "$1"}
    ' "$build" "$test_regex" ) 2>&1 | tee "$log"
  [ "${PIPESTATUS[0]}" = 0 ] || status=1
  rm -rf "$home"
  # Each failed test with the first fault its sanitizer names.
  # A leak is named by the first object it lost that our code made.
  while IFS= read -r line; do summary+=("$line"); done < <(awk -v root="$root/" '
    match($0, /Test +#[0-9]+: [^ ]+/) {
      name = substr($0, RSTART, RLENGTH); sub(/Test +#[0-9]+: /, "", name)
      if ($0 !~ /\*\*\*Skipped/ && match($0, /\*\*\*[A-Za-z]+|Subprocess aborted|SEGFAULT|Timeout|Exception: [A-Za-z]+/)) failed[name] = substr($0, RSTART, RLENGTH)
    }
    /runtime error:|ERROR: AddressSanitizer/ { inreport = 1 }
    inreport && name != "" && !(name in at) && match($0, /\/src\/[^ ]*:[0-9]+/) { at[name] = substr($0, RSTART + 1, RLENGTH - 1) }
    /leak of .* allocated from/ { inleak = 1 }
    inleak && name != "" && !(name in leaked) && match($0, /make_shared<[^>]*>/) { leaked[name] = substr($0, RSTART, RLENGTH) }
    inleak && name != "" && !(name in ours) && index($0, root) && / in / {
      frame = $0; sub(/^.* in /, "", frame); sub(/ \/.*$/, "", frame); ours[name] = substr(frame, 1, 120)
    }
    /^$/ { inleak = 0 }
    /^SUMMARY: / && name != "" && !(name in fault) {
      fault[name] = $0
      if ((name in at) && index($0, at[name]) == 0) fault[name] = fault[name] " at " at[name]
      if ($0 ~ /leaked in/ && ((name in leaked) || (name in ours)))
        fault[name] = "SUMMARY: AddressSanitizer: leak, first lost object from " ((name in leaked) ? leaked[name] : ours[name])
    }
    END { for (n in failed) print "test: " ((n in fault) ? fault[n] : "failed (" failed[n] ")") " (for example " n ")" }' "$log" | sort)
  [ "$status" = 0 ] || [ ${#summary[@]} -gt 0 ] || summary+=("test: some tests failed, see $log")
fi

if [ "$run_fuzz" = 1 ]; then
  seeds="$build/fuzz/seeds"
  rm -rf "$seeds"
  "$build/fuzz/mzr-fuzz-seeds" "$root/tools/sample-backend/data" "$root/fuzz/seeds/app-urls.txt" "$seeds" || exit 1
  # A fuzzer's run goes on after a fault (each fault's input is kept), so one known fault
  # does not hide the rest; UndefinedBehaviorSanitizer faults count as crashes.
  export ASAN_OPTIONS="$ASAN_OPTIONS:detect_stack_use_after_return=0"
  for name in $fuzzers; do
    [ -z "$fuzz_only" ] || [ "$fuzz_only" = "$name" ] || continue
    corpus="$build/fuzz/corpus/$name"
    out="$findings/$name"
    mkdir -p "$corpus" "$out"
    case "$name" in
      archive|settings) dict=cbor.dict ;;
      article-json|linked-works|reviews|search-suggestions|inspiration) dict=json.dict ;;
      app-url) dict=app-url.dict ;;
      search-history) dict=plist.dict ;;
      *) dict="" ;;
    esac
    echo "== fuzzing $name for ${fuzz_seconds}s (faults go to $out)"
    ( cd "$out" && "$build/fuzz/mzr-fuzz-$name" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
        ${dict:+-dict="$root/fuzz/$dict"} -artifact_prefix="$out/" "$corpus" "$seeds/$name" ) >"$out/fuzz.log" 2>&1
    grep -E '^#[0-9]+: cov:' "$out/fuzz.log" | tail -n 1
    # Each kept input is run once more to name its fault (the first 100 of a run).
    for input in $(ls -t "$out"/crash-* "$out"/timeout-* "$out"/oom-* "$out"/leak-* 2>/dev/null | grep -v '\.txt$' | head -n 100); do
      report="$input.txt"
      [ -e "$report" ] || "$build/fuzz/mzr-fuzz-$name" -runs=1 -timeout=10 "$input" >"$report" 2>&1
      fault="$(grep -m1 -h '^SUMMARY: \|==FUZZ CHECK FAILED==\|ERROR: libFuzzer' "$report" | sed 's/\(==FUZZ CHECK FAILED== [^:]*\):.*/\1/' | cut -c1-300)"
      # A fault inside a Qt header is named by the first of our frames that led there.
      at="$(grep '^ *#[0-9]' "$report" | grep -m1 -o '/src/[^ ]*:[0-9]*' | sed 's|^/||')"
      case "$fault" in SUMMARY:*) [ -z "$at" ] || [[ "$fault" == *"$at"* ]] || fault="$fault at $at" ;; esac
      summary+=("fuzz $name: ${fault:-no fault when run again} (for example $input)")
    done
  done
fi

echo
if [ ${#summary[@]} -gt 0 ]; then
  status=1
  echo "== faults found (count, fault, an example):"
  printf '%s\n' "${summary[@]}" | awk '
    { key = $0; example = ""; if (match(key, / \(for example [^)]*\)$/)) { example = substr(key, RSTART); key = substr(key, 1, RSTART - 1) }
      if (!(key in seen)) { order[++n] = key; first[key] = example } seen[key]++ }
    END { for (i = 1; i <= n; i++) printf "%4d  %s%s\n", seen[order[i]], order[i], first[order[i]] }' 
else
  echo "== no faults found"
fi
exit "$status"
