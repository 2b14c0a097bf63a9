#!/usr/bin/env bash
# Builds everything, makes a sample TARN world under ./world and starts a
# local visit of a sample player in this terminal.
#   --editor     starts the day-book editor TGCEDIT instead (before the
#                other options)
#   --telnet [PORT]
#                serves the world to telnet callers on 127.0.0.1:PORT
#                (2323) instead (before the other options): each connection
#                is a caller on the lowest free node, as the next sample
#                player, through tarn_door as under a BBS; Ctrl-C ends every
#                visit as a hang-up does, and the server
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
telnet=
if [ "${1:-}" = "--editor" ]; then editor=1; shift; fi
if [ "${1:-}" = "--telnet" ]; then
  shift
  telnet=2323
  if [[ "${1:-}" =~ ^[0-9]+$ ]]; then telnet=$1; shift; fi
fi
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
if [ -n "$telnet" ]; then
  echo "In other terminals: telnet 127.0.0.1 $telnet (each window a caller of its own)"
  # A telnet window in a Linux terminal shows UTF-8: /U.
  exec build/tarn_door --listen="127.0.0.1:$telnet" world/tarn /U "$@"
fi
status=0
world/casino/TGCASINO /N1 /G"$PWD/world/tarn" /L "$@" || status=$?
# The refusal screen of the daily visit limit says nothing of how to go on.
build/make_world --note world
exit "$status"
