#!/usr/bin/env bash
# Lists the package and expects exactly the files a desktop install needs, at
# Debian's paths, with the links the viewer relies on; and dependencies both
# computed from the linked libraries and named for what is loaded at run time.
#   package_contents.sh DEB APPDIR      (APPDIR relative to the prefix)
set -euo pipefail
deb=$1 app=usr/$2

expected=$(sort <<EOF2
x usr/bin/pelmora-track
l usr/bin/pelmora-viewer -> ../${2}/pelmora-viewer
x $app/pelmora-viewer
x $app/pelmora-track-media
x $app/pelmora-repair
f $app/tolvanebd.html
l $app/tolvanebd -> tolvanebd.html
f $app/tolvanegg.html
l $app/tolvanegg -> tolvanegg.html
f $app/tolvanegg_ja.html
l $app/tolvanegg_ja -> tolvanegg_ja.html
f $app/tolvaneosm.html
l $app/tolvaneosm -> tolvaneosm.html
f $app/tripline.js
f $app/leaflet/LICENSE
f $app/leaflet/leaflet.css
f $app/leaflet/leaflet.js
f $app/leaflet/images/layers-2x.png
f $app/leaflet/images/layers.png
f $app/leaflet/images/marker-icon-2x.png
f $app/leaflet/images/marker-icon.png
f $app/leaflet/images/marker-shadow.png
f $app/map_tab_s.png
f $app/map_tab_f.png
f $app/map_tab_current.png
f usr/share/applications/pelmora-viewer.desktop
f usr/share/metainfo/org.pelmora.viewer.metainfo.xml
f usr/share/icons/hicolor/scalable/apps/pelmora-viewer.svg
f usr/share/icons/hicolor/16x16/apps/pelmora-viewer.png
f usr/share/icons/hicolor/22x22/apps/pelmora-viewer.png
f usr/share/icons/hicolor/24x24/apps/pelmora-viewer.png
f usr/share/icons/hicolor/32x32/apps/pelmora-viewer.png
f usr/share/icons/hicolor/48x48/apps/pelmora-viewer.png
f usr/share/icons/hicolor/64x64/apps/pelmora-viewer.png
f usr/share/icons/hicolor/128x128/apps/pelmora-viewer.png
f usr/share/icons/hicolor/256x256/apps/pelmora-viewer.png
f usr/share/man/man1/pelmora-viewer.1.gz
f usr/share/man/man1/pelmora-track.1.gz
f usr/share/doc/pelmora-viewer/copyright
f usr/share/doc/pelmora-viewer/changelog.gz
EOF2
)

# Kind (x executable file, f other file, l link) and path of every entry
# but the directories.
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -tvf - | awk '
  $1 ~ /^d/ { next }
  { kind = $1 ~ /^l/ ? "l" : ($1 ~ /^-..x/ ? "x" : "f")
    path = $6; sub(/^\.\//, "", path)
    rest = ""; for (i = 7; i <= NF; ++i) rest = rest " " $i
    print kind " " path rest }' | sort)

status=0
missing=$(comm -23 <(echo "$expected") <(echo "$actual"))
extra=$(comm -13 <(echo "$expected") <(echo "$actual"))
if [ -n "$missing" ]; then
  echo "missing from the package:"; echo "$missing"; status=1
fi
if [ -n "$extra" ]; then
  echo "not expected in the package (add what belongs there to the list above):"; echo "$extra"; status=1
fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# libvlc5 and the Qt libraries come from dpkg-shlibdeps; the rest are loaded
# at run time and only the package itself can name them.
for dependency in libvlc5 libvlccore9 libqt5core5a libqt5webenginewidgets5 \
                  vlc-plugin-base libvlc-bin libqt5sql5-sqlite qttranslations5-l10n fonts-noto-cjk; do
  grep -Eq "(^|[ ,|])$dependency( |,|$)" <<<"$depends" || { echo "Depends lacks $dependency"; status=1; }
done
[ "$status" -eq 0 ] && echo "the package holds the $(wc -l <<<"$expected") expected files"
exit "$status"
