#!/usr/bin/env bash
# Builds everything, makes a sample TARN world under ./world and starts a
# local visit of a sample player in this terminal.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
if [ -x build/make_world ]; then
  build/make_world world build/TGCASINO
  exec world/casino/TGCASINO /N1 /G"$PWD/world/tarn" /L "$@"
fi
exec build/TGCASINO "$@"
