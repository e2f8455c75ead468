#!/usr/bin/env bash
# Unpacks the package into a scratch root, starts the viewer there through
# its command link on an X server of its own, expects its window, and asks
# the web engine (over its remote debugging port) which map page it shows:
# one of the pages installed beside the installed executable.
#   package_scratch_install.sh DEB APPDIR      (APPDIR relative to the prefix)
. "$(dirname "$0")/../app/viewer-session.sh"
deb=$1
root=$work/root
dpkg -x "$deb" "$root"
# The installed pages get titles of their own, so the title the web engine
# shows tells that the page came from this scratch install and nowhere else.
pages=("$root/usr/$2"/*.html)
[ -e "${pages[0]}" ] || { echo "no map pages in $root/usr/$2"; exit 1; }
for page in "${pages[@]}"; do
  sed -i "s|<title>[^<]*</title>|<title>scratch install $(basename "$page")</title>|" "$page"
done

# A free port: connecting to it is refused (curl's status 7).
port=
for _ in $(seq 50); do
  candidate=$((20000 + RANDOM % 40000))
  refused=0
  curl -s -o /dev/null --max-time 1 "http://127.0.0.1:$candidate/" || refused=$?
  [ "$refused" -eq 7 ] && { port=$candidate; break; }
done
[ -n "$port" ] || { echo "no free port"; exit 1; }

start_session
QTWEBENGINE_REMOTE_DEBUGGING=127.0.0.1:$port start_viewer "$root/usr/bin/pelmora-viewer"

shown=
for _ in $(seq 100); do
  list=$(curl -s --max-time 3 "http://127.0.0.1:$port/json/list" || true)
  shown=$(sed -n 's/.*"title": "scratch install \([^"]*\)".*/\1/p' <<<"$list")
  [ -n "$shown" ] && break
  sleep 0.2
done
if [ -z "$shown" ]; then
  echo "the installed viewer shows none of its installed map pages; the web engine lists:"
  echo "$list"; tail -20 "$work/viewer.log"; exit 1
fi
echo "the installed viewer shows its installed map page $shown"
