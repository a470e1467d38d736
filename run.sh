#!/usr/bin/env bash
# Installs what is missing, builds Kelvaster in a Release build of its own (no sanitizers) and
# opens the designer. Without a display it runs offscreen and says so.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"

./scripts/install-deps.sh

export CCACHE_BASEDIR="$root"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
build="build/run"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_SANITIZE=OFF -DKV_WERROR=OFF \
  -DKV_BENCHMARKS=OFF -DKV_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target kelvaster

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "There is no display here, so Kelvaster runs offscreen: its windows are drawn but not shown."
  export QT_QPA_PLATFORM=offscreen
fi
exec "$build/src/kelvaster" "$@"
