#!/usr/bin/env bash
# Unpacks the package into a scratch root, starts the viewer there through
# its command link on an X server of its own, expects its window, and asks
# the web engine (over its remote debugging port) which map page it shows:
# the installed one beside the installed executable, with its own title.
#   package_scratch_install.sh DEB APPDIR      (APPDIR relative to the prefix)
. "$(dirname "$0")/../app/viewer-session.sh"
deb=$1
root=$work/root
dpkg -x "$deb" "$root"

# A free port: connecting to it is refused (curl's status 7).
port=
for _ in $(seq 50); do
  candidate=$((20000 + RANDOM % 40000))
  refused=0
  curl -s -o /dev/null --max-time 1 "http://127.0.0.1:$candidate/" || refused=$?
  [ "$refused" -eq 7 ] && { port=$candidate; break; }
done
[ -n "$port" ] || { echo "no free port"; exit 1; }

# The pages the web engine shows, as its debugging endpoint lists them.
pages() { curl -s --max-time 3 "http://127.0.0.1:$port/json/list" || true; }

start_session
QTWEBENGINE_REMOTE_DEBUGGING=127.0.0.1:$port start_viewer "$root/usr/bin/pelmora-viewer"

# A fresh settings store shows the Japanese interface and its Google page.
page="file://$root/usr/$2/tolvanegg_ja"
for _ in $(seq 100); do
  list=$(pages)
  grep -qF "\"url\": \"$page\"" <<<"$list" && grep -q '"title": "Simple Polylines"' <<<"$list" && break
  sleep 0.2
done
if ! grep -qF "\"url\": \"$page\"" <<<"$list" || ! grep -q '"title": "Simple Polylines"' <<<"$list"; then
  echo "the installed viewer does not show its installed map page $page; the web engine lists:"
  echo "$list"; tail -20 "$work/viewer.log"; exit 1
fi
echo "the installed viewer shows $page"
