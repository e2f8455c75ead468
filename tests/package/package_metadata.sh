#!/usr/bin/env bash
# Validates the installed desktop entry and AppStream file with the tools
# software centres and menus use, and checks what "Open with" and the icon
# lookup depend on: the entry's MimeType and %F, an icon by the entry's
# name in every hicolor size folder at that size, and the metainfo naming
# the entry it launches and the licence that the copyright file states; the
# manual page and the README tell the keys and files as the viewer has them.
#   package_metadata.sh DEB
set -euo pipefail
deb=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
share=$root/usr/share
desktop=$share/applications/pelmora-viewer.desktop
metainfo=$share/metainfo/org.pelmora.viewer.metainfo.xml
status=0
fail() { echo "$1"; status=1; }

desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $(basename "$desktop")"
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli rejects $(basename "$metainfo")"

key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key MimeType)" = "video/mp4;video/quicktime;video/mp2t;" ] || fail "MimeType is \"$(key MimeType)\""
[[ "$(key Exec)" == *" %F" ]] || fail "Exec \"$(key Exec)\" does not take the files as %F"
[ -x "$root/usr/bin/$(key Exec | cut -d' ' -f1)" ] || fail "Exec names no installed program"

icon=$(key Icon)
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
for png in "$share"/icons/hicolor/*/apps/"$icon".png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  file "$png" | grep -q "PNG image data, ${size/x/ x }," || fail "$png is not a $size PNG: $(file -b "$png")"
done

grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" \
  || fail "the metainfo does not launch $(basename "$desktop")"
grep -q "<icon type=\"stock\">$icon</icon>" "$metainfo" || fail "the metainfo does not name the icon $icon"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" \
  || fail "the metainfo does not state the GPL, version 3 or later"
copyright=$share/doc/pelmora-viewer/copyright
grep -q "^License: GPL-3+$" "$copyright" && grep -q "/usr/share/common-licenses/GPL-3" "$copyright" \
  || fail "the copyright file does not state the GPL, version 3 or later"

# Escape only leaves full screen (the play widget's key handling); the
# settings offer three maps.
manual=$(zcat "$share/man/man1/pelmora-viewer.1.gz")
escape=$(sed -n '/^\.B Escape$/{n;p;}' <<<"$manual")
[[ "$escape" == "Leave full screen"* ]] || fail "the manual page says Escape does: $escape"
files=$(sed -n '/^\.SH FILES/,/^\.SH [^F]/p' <<<"$manual")
for map in Google Baidu OpenStreetMap; do
  grep -q "$map" <<<"$files" || fail "the manual page's FILES section does not name the $map map"
done
readme=${PELMORA_SOURCE_DIR:?}/README.md
grep -q '^| Escape | leave full screen |$' "$readme" || fail "the README does not say Escape leaves full screen"
grep -q '^| [^|]*Escape[^|]* | full screen on / off |$' "$readme" && fail "the README says Escape turns full screen on"

[ "$status" -eq 0 ] && echo "desktop entry, icon, metainfo, licence and documents accepted"
exit "$status"
