#!/usr/bin/env bash
# The Debian package as a user of a clean Debian 12 meets it: debootstraps a minimal bookworm
# (kept as build-chroot/base.tar.gz and unpacked afresh for every run), installs the package with
# apt and its dependencies from the archive, then as an ordinary user reads the manual pages,
# decodes with gmvin-batch, starts gmvin without a display and in a window on a private Xvfb
# display (a screenshot of "Test" goes to build-chroot/installed-window.png), and sees an edit of
# /etc/gmvin/gmvin.ini at the next decode. Needs root, debootstrap and the Debian archive; it
# takes some minutes, so it is a check made by hand, not part of CI.
#   tests/package/chroot_test.sh [build-package/gmvin_VERSION_ARCH.deb]
set -euo pipefail
# The window part needs a private X display (its socket is shared with the chroot below).
if [ -z "${GMVIN_CHROOT_DISPLAY:-}" ]; then
  GMVIN_CHROOT_DISPLAY=1 exec bash "$(dirname "$0")/../with-x" --size 1024x600 bash "$0" "$@"
fi
cd "$(dirname "$0")/../.."
deb=${1:-$(ls -t build-package/gmvin_*.deb | head -n 1)}
mirror=${GMVIN_DEBIAN_MIRROR:-http://deb.debian.org/debian}
work=$PWD/build-chroot
root=$work/root
mkdir -p "$work"

if [ ! -e "$work/base.tar.gz" ]; then
  rm -rf "$work/base"
  debootstrap --variant=minbase bookworm "$work/base" "$mirror"
  tar -C "$work/base" -czf "$work/base.tar.gz" .
  rm -rf "$work/base"
fi
cleanup() {
  for mount in "$root/tmp/.X11-unix" "$root/proc"; do
    mountpoint -q "$mount" && umount "$mount"
  done
  return 0
}
trap cleanup EXIT
rm -rf "$root"
mkdir -p "$root"
tar -C "$root" -xzf "$work/base.tar.gz"
mount -t proc proc "$root/proc"
cp "$deb" "$root/tmp/gmvin.deb"
in_root() { chroot "$root" "$@"; }
as_user() { chroot --userspec=tester:tester "$root" env HOME=/home/tester LANG=C.UTF-8 "$@"; }

in_root apt-get update -qq
# man-db to read the pages as a user would; nothing else beyond what the package pulls in.
DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -qq man-db /tmp/gmvin.deb >/dev/null
in_root useradd --create-home tester

failures=0
check() {  # check WHAT COMMAND...: the command must succeed
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
has() { grep -q -- "$1" <<<"$2"; }

page=$(as_user man -P cat gmvin-batch 2>&1)
check "man gmvin-batch" has "gmvin-batch - decode lists of GM VINs" "$page"
page=$(as_user man -L ja -P cat gmvin-batch 2>&1)
check "man gmvin-batch in Japanese" has "ウィンドウなしで解読する" "$page"
page=$(as_user man -P cat gmvin 2>&1)
check "man gmvin" has "/etc/gmvin/gmvin.ini" "$page"
docs=$(ls "$root/usr/share/doc/gmvin")
for file in copyright changelog.gz guide.ja.txt; do
  check "/usr/share/doc/gmvin/$file" has "$file" "$docs"
done
record=$(printf '2G1FP32K0V2139565\n' | as_user gmvin-batch --format text)
check "gmvin-batch decodes with the shipped table" has "MAKE:Chevrolet" "$record"
status=0
message=$(as_user env -u DISPLAY gmvin 2>&1) || status=$?
check "gmvin without a display: status 1" test "$status" = 1
check "gmvin without a display: the Japanese message" has "ウィンドウを開けません" "$message"

# The table edited by root shows at the next decode of the user's.
sed -i 's/^2=Canada$/2=Canada (edited)/' "$root/etc/gmvin/gmvin.ini"
record=$(printf '2G1FP32K0V2139565\n' | as_user gmvin-batch --format text)
check "an edit of /etc/gmvin/gmvin.ini shows" has "COUNTRY:Canada (edited)" "$record"

# The window on a private X display whose socket the chroot shares.
mkdir -p "$work/x11" "$root/tmp/.X11-unix"
chmod 1777 "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
as_user env DISPLAY="$DISPLAY" gmvin >/dev/null 2>&1 &
app=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Quendrax VIN Decoder$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
check "the installed gmvin opens its window" test -n "$window"
if [ -n "$window" ]; then
  sleep 1
  # "Test" is at 372,48 in the window's client area.
  xdotool mousemove --window "$window" 390 60 click 1
  sleep 1
  import -window root "$work/installed-window.png"
  echo "screenshot: $work/installed-window.png"
fi
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true

DEBIAN_FRONTEND=noninteractive in_root apt-get purge -y -qq gmvin >/dev/null
check "purging removes the table" test ! -e "$root/etc/gmvin/gmvin.ini"
echo "chroot test: $failures failure(s)"
[ "$failures" -eq 0 ]
