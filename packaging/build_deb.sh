#!/bin/sh
# `make deb`: a Debian package, built as Debian builds one: the compiler flags
# of dpkg-buildflags (hardening too), no tests or benchmarks, installed for
# /usr with the programs in /usr/games (Debian's place for games), and the
# dependencies that dpkg-shlibdeps finds in the programs. Writes
# OUT_DIR/mudpinwheel_VERSION_ARCH.deb and prints its path.
# The maintainer is DEBFULLNAME <DEBEMAIL>, as for Debian's own tools, when
# DEBEMAIL is set. JOBS compiles at once, all cores by default.
# Usage: build_deb.sh BUILD_DIR OUT_DIR
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1" "$2"
build=$(cd "$1" && pwd)
out=$(cd "$2" && pwd)
if [ -n "${DEBEMAIL:-}" ]; then
  maintainer="${DEBFULLNAME:-mudpinwheel developers} <$DEBEMAIL>"
else
  maintainer="mudpinwheel developers <mudpinwheel@example.org>"
fi

# The prefix map that dpkg-buildflags gives is the current folder's.
cd "$source_dir"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS) \
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DBUILD_TESTING=OFF -DMUD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/debian/mudpinwheel
umask 022

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
# As dh_strip does: no debugging symbols, no compiler notes.
binaries="usr/games/* usr/lib/*/mudpinwheel/*.so"  # relative to $root, for dpkg-shlibdeps below
(cd "$root" && strip --strip-unneeded --remove-section=.comment --remove-section=.note $binaries)
doc=$root/usr/share/doc/mudpinwheel
date=$(git -C "$source_dir" log -1 --format=%aD 2>/dev/null || date -R)
printf 'mudpinwheel (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n' \
  "$version" "$version" "$maintainer" "$date" | gzip -9n >"$doc/changelog.gz"

# dpkg-shlibdeps runs in a source tree, with the package in debian/NAME: a
# debian/control of the names is enough.
mkdir "$root/DEBIAN"
printf 'Source: mudpinwheel\n\nPackage: mudpinwheel\nArchitecture: any\n' >"$work/debian/control"
(cd "$work" && dpkg-shlibdeps -O $(cd debian/mudpinwheel && for b in $binaries; do echo debian/mudpinwheel/$b; done)) \
  >"$work/substvars"
depends=$(sed -n 's/^shlibs:Depends=//p' "$work/substvars")

sed -e "s|@VERSION@|$version|" -e "s|@ARCH@|$arch|" -e "s|@MAINTAINER@|$maintainer|" \
  -e "s|@SIZE@|$(du -sk "$root/usr" | cut -f1)|" -e "s|@DEPENDS@|$depends|" \
  "$source_dir/packaging/control.in" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -exec md5sum {} + | sort -k 2) >"$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

deb=$out/mudpinwheel_${version}_$arch.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
