#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if missing.
set -euo pipefail
need=()
# clang and its runtime (libFuzzer) build the fuzz targets; the telnet
# client is the caller of the telnet demo's test (and of ./tools/run.sh
# --telnet); man-db, groff-base and dpkg-dev check the man pages and build
# the Debian package.
for pkg in g++ clang libclang-rt-14-dev cmake ninja-build pkg-config libgtest-dev libgmock-dev \
           libtelnet-dev libvterm-dev telnet man-db groff-base dpkg-dev; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || need+=("$pkg")
done
if ((${#need[@]})); then
  SUDO=; [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi
