#!/usr/bin/env bash
# The install tree and the Debian package of a build: both hold the three
# programs, the README with the docs it links to, and the man pages; every
# page renders without a warning under man -l; the installed programs run
# their usage; the package names the C and C++ run-times TGCEDIT and
# tarn_door link (TGCASINO is static, libtelnet inside it).
#   tools/check_package.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: tools/check_package.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check_package: $*" >&2; exit 1; }

# tree: a prefix holding usr/ as installed
check_tree() {
  local tree=$1 what=$2
  for program in TGCASINO TGCEDIT tarn_door; do
    [ -x "$tree/usr/bin/$program" ] || fail "$what: no usr/bin/$program"
  done
  local doc="$tree/usr/share/doc/tgcasino"
  [ -f "$doc/README.md" ] || fail "$what: no README in usr/share/doc/tgcasino"
  # Every page the README links to under docs/ lands beside it.
  local linked
  linked=$(grep -o '](docs/[^)#]*' "$doc/README.md" | sed 's/^](//' | sort -u)
  [ -n "$linked" ] || fail "$what: the README links to no page under docs/"
  for page in $linked; do
    [ -e "$doc/$page" ] || fail "$what: the README links to $page, which is not in usr/share/doc/tgcasino"
  done
  for page in TGCASINO TGCEDIT tarn_door; do
    local file="$tree/usr/share/man/man1/$page.1"
    [ -f "$file" ] || fail "$what: no man page $page.1"
    MANWIDTH=80 man --warnings -l "$file" >"$work/page" 2>"$work/warnings" ||
      fail "$what: man -l $page.1 failed"
    [ ! -s "$work/warnings" ] || fail "$what: $page.1 renders with warnings: $(cat "$work/warnings")"
    for section in NAME SYNOPSIS OPTIONS FILES "EXIT STATUS" EXAMPLE; do
      grep -q "^$section" "$work/page" || fail "$what: $page.1 has no $section"
    done
  done
  "$tree/usr/bin/TGCEDIT" --help | grep -q '^usage: TGCEDIT' || fail "$what: TGCEDIT --help"
  "$tree/usr/bin/tarn_door" --help | grep -q '^usage: tarn_door' || fail "$what: tarn_door --help"
  "$tree/usr/bin/TGCASINO" INSTALL --help </dev/null | grep -q '^usage: TGCASINO INSTALL' ||
    fail "$what: TGCASINO INSTALL --help"
  "$tree/usr/bin/TGCASINO" '/?' </dev/null | grep -q '/N<node>' || fail "$what: TGCASINO /?"
}

cmake --install "$build" --prefix "$work/tree/usr" >/dev/null
check_tree "$work/tree" "cmake --install"

(cd "$build" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/deb/tgcasino_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
dpkg-deb -x "$deb" "$work/unpacked"
check_tree "$work/unpacked" "the .deb"
echo "check_package: the install tree and $(basename "$deb") hold the programs, the README with its docs and three man pages"
