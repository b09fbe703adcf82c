#!/usr/bin/env bash
# Installs, builds and runs every test: offscreen, inside a D-Bus session with an
# unlocked keyring, each test in a home of its own.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

export QT_QPA_PLATFORM=offscreen
exec dbus-run-session -- bash -c '
  set -euo pipefail
  # An unlocked keyring for the credential tests; the password only guards this session.
  eval "$(printf "mzr-test\n" | gnome-keyring-daemon --unlock --components=secrets)" >/dev/null
  eval "$(gnome-keyring-daemon --start --components=secrets)" >/dev/null
  export GNOME_KEYRING_CONTROL SSH_AUTH_SOCK
  ctest --test-dir "$0" --output-on-failure --timeout 120 -j "$(nproc)"
' "$build"
