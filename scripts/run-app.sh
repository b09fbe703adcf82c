#!/usr/bin/env bash
# Installs, builds, starts the local backend on a free port and runs the app against it.
# Extra arguments go to the app (for example --idiom pad).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

portfile="$(mktemp)"
"$build/bin/mzr-sample-backend" --port 0 >"$portfile" &
backend=$!
trap 'kill $backend 2>/dev/null || true; rm -f "$portfile"' EXIT
for _ in $(seq 50); do [ -s "$portfile" ] && break; sleep 0.1; done
port="$(head -n1 "$portfile")"
echo "local backend on http://127.0.0.1:$port"
# The app falls back to the offscreen platform without a display (see src/app/main.cpp).
if [ "${QT_QPA_PLATFORM:-}" = offscreen ] || { [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; }; then
  case " $* " in
    *" --screenshot "*) ;;
    *) echo "no display: the window is offscreen and shows nothing; for a picture of it run $0 --screenshot shot.png --quit-after-setup" ;;
  esac
fi
# The web screens' browser engine will not start its sandbox as root: only then is it
# turned off, here, never by the app itself.
if [ "$(id -u)" = 0 ]; then
  export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:+$QTWEBENGINE_CHROMIUM_FLAGS }--no-sandbox --disable-gpu"
fi
"$build/bin/mzr-shop" --backend local --backend-port "$port" "$@"
