#!/usr/bin/env bash
# Runs lintian on the package: no error, and no warning but those kept on
# purpose.
#   package_lintian.sh DEB
set -euo pipefail
deb=$1
# The map pages load their vendor's map API from the vendor's site: that is
# what they are for, and no local copy of those APIs can exist.
kept_warnings=(privacy-breach-generic)

report=$(lintian --pedantic --fail-on none "$deb" 2>&1) || { echo "$report"; echo "lintian did not run"; exit 1; }
report=$(grep -v "^running with root privileges" <<<"$report" || true)
echo "$report"
status=0
if grep -q "^E: " <<<"$report"; then
  echo "lintian reports errors"; status=1
fi
kept=()
for tag in "${kept_warnings[@]}"; do kept+=(-e ": $tag "); done
unexpected=$(grep "^W: " <<<"$report" | grep -Fv "${kept[@]}" || true)
if [ -n "$unexpected" ]; then
  echo "lintian warnings that are not kept on purpose:"; echo "$unexpected"; status=1
fi
[ "$status" -eq 0 ] && echo "no lintian errors; warnings kept: ${kept_warnings[*]}"
exit "$status"
