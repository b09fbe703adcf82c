#!/usr/bin/env bash
# Installs, builds (warnings are errors) and runs every test: offscreen, inside a D-Bus
# session of their own with a keyring daemon of their own, each test in a home of its own.
# Arguments go to ctest, for example `-R ShopWebPage` for some tests only.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
# Debug information down to line tables (-g1): backtraces keep their functions and lines,
# and the build takes a third less time (docs/testing.md).
"$root/scripts/build.sh" -DMZR_WARNINGS_AS_ERRORS=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1

# The keyring daemon and the tests get a fresh home, data and runtime directory: the
# user's keyrings (whatever their password) are never opened, and nothing is left behind.
session="$(mktemp -d "${TMPDIR:-/tmp}/mzr-tests.XXXXXX")"
trap 'rm -rf "$session"' EXIT
mkdir -m 700 "$session/home" "$session/runtime"
export HOME="$session/home" XDG_RUNTIME_DIR="$session/runtime"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
unset GNOME_KEYRING_CONTROL SSH_AUTH_SOCK DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen
# The browser engine will not start its sandbox as root; only then is it turned off, by
# the command that runs the tests, never by a program itself.
if [ "$(id -u)" = 0 ]; then
  export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:+$QTWEBENGINE_CHROMIUM_FLAGS }--no-sandbox --disable-gpu"
fi

dbus-run-session -- bash -c '
  set -euo pipefail
  # A new login keyring, unlocked; the password only guards this session.
  printf "mzr-test\n" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>"$XDG_RUNTIME_DIR/keyring.log" &
  keyring=$!
  trap "kill $keyring 2>/dev/null; wait $keyring 2>/dev/null || true" EXIT
  ready() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"
  }
  for _ in $(seq 100); do
    ready || ! kill -0 "$keyring" 2>/dev/null && break
    sleep 0.1
  done
  ready || { echo "The test keyring daemon did not start:" >&2; cat "$XDG_RUNTIME_DIR/keyring.log" >&2; exit 1; }
  export MZR_TEST_KEYRING=private # the tests may use the secret service of this session
  ctest --test-dir "$0" --output-on-failure --timeout 120 -j "${MZR_JOBS:-$(nproc)}" "$@"
' "$build" "$@"
