#!/usr/bin/env bash
# Builds everything, makes a sample TARN world under ./world and starts a
# local visit of a sample player in this terminal; with --editor, the
# day-book editor TGCEDIT instead.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
echo "Building TGCASINO (the first build takes a minute)..."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
editor=0
if [ "${1:-}" = "--editor" ]; then editor=1; shift; fi
# The world is kept between runs, so the sample players keep what they won;
# --new-world makes it afresh.
if [ "${1:-}" = "--new-world" ] || [ ! -f world/tarn/PLAYER.DAT ]; then
  [ "${1:-}" = "--new-world" ] && shift
  build/make_world world build/TGCASINO
else
  build/make_world --refresh world build/TGCASINO
fi
[ "$editor" = 1 ] && exec world/casino/TGCEDIT "$@"
exec world/casino/TGCASINO /N1 /G"$PWD/world/tarn" /L "$@"
