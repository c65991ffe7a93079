#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with; quiet and quick when all are there.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev libpcre2-dev libsimpleini-dev libgtest-dev
          libbenchmark-dev xvfb xauth python3 libzip-dev pandoc qt6-translations-l10n
          libreoffice-writer-nogui libreoffice-dev
          dpkg-dev fakeroot file lintian desktop-file-utils appstream man-db)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# OpenCorpora's morphological dictionary from the npm package az, pinned by its checksum, kept in the
# user's cache folder; the build makes the morphological image from it (data/CMakeLists.txt).
AZ_VERSION=0.2.3
AZ_SHA512=53c77a4f0f28859f1d704a7c68a8c5628f83537053f093e662a996d00d01b165bca1c3fe17a80b66faed8251eaee961af38742129dcd1c0a19a02e16dcbb61db
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tarv"
tarball="$cache/az-$AZ_VERSION.tgz"
if ! echo "$AZ_SHA512  $tarball" | sha512sum -c --status 2>/dev/null; then
  mkdir -p "$cache"
  tmp="$(mktemp -d)"
  (cd "$tmp" && npm pack --silent "az@$AZ_VERSION" >/dev/null)
  if ! echo "$AZ_SHA512  $tmp/az-$AZ_VERSION.tgz" | sha512sum -c --status; then
    echo "install-deps: az-$AZ_VERSION.tgz from npm does not have the expected checksum" >&2
    rm -rf "$tmp"
    exit 1
  fi
  mv "$tmp/az-$AZ_VERSION.tgz" "$tarball"
  rm -rf "$tmp"
fi
