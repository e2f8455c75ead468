#!/usr/bin/env bash
# Makes the Debian package from the built tree and expects it under the name
# Debian gives it: <package>_<version>_<architecture>.deb.
#   package_builds.sh CPACK-CONFIG OUTPUT-DIR EXPECTED-DEB
set -euo pipefail
config=$1 out=$2 deb=$3
rm -rf "$out"
cpack -G DEB --config "$config" -B "$out"
made=$(find "$out" -maxdepth 1 -name '*.deb')
[ "$made" = "$deb" ] || { echo "made \"$made\", expected $deb"; exit 1; }
echo "made $deb"
