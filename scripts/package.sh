#!/usr/bin/env bash
# Builds the Debian package tarv_VERSION_ARCH.deb: a Release build of its own (build-package/, prefix
# /usr, Debian's hardening flags, no tests), cpack, then lintian, which must report no errors. Prints the
# package's path last. Install it with `apt-get install ./build-package/tarv_*.deb`.
# Usage: scripts/package.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${1:-$root/build-package}"
cd "$root"
# Debian's hardening flags (all of them), given on every run so that an existing build folder takes them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
      -DTARV_BUILD_TESTS=OFF -DTARV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/tarv_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/tarv_*.deb)"
lintian --fail-on error "$deb" || {
  echo "lintian found errors in $deb" >&2
  exit 1
}
echo "$deb"
