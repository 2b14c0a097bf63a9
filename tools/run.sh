#!/usr/bin/env bash
# Builds everything, makes a sample TARN world under ./world and starts a
# local visit of a sample player in this terminal.
#   --editor     starts the day-book editor TGCEDIT instead (before the
#                other options)
#   --new-world  makes the world afresh
#   --new-day    starts a new day in it: the visit limit counts afresh, the
#                players keep what they won
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
echo "Building TGCASINO (the first build takes a minute)..."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
editor=0
if [ "${1:-}" = "--editor" ]; then editor=1; shift; fi
# The world is kept between runs, so the sample players keep what they won.
case "${1:-}" in
  --new-world) shift; build/make_world world build/TGCASINO ;;
  --new-day) shift; build/make_world --new-day world build/TGCASINO ;;
  *)
    if [ -f world/tarn/PLAYER.DAT ]; then
      build/make_world --refresh world build/TGCASINO
    else
      build/make_world world build/TGCASINO
    fi ;;
esac
if [ "$editor" = 1 ]; then exec world/casino/TGCEDIT "$@"; fi
status=0
world/casino/TGCASINO /N1 /G"$PWD/world/tarn" /L "$@" || status=$?
# The refusal screen of the daily visit limit says nothing of how to go on.
build/make_world --note world
exit "$status"
