#!/usr/bin/env bash
# The Windows installer under Wine: installs silently, then again over a table the user edited,
# which must stay as it was; the uninstaller removes the programs and leaves the table.
#   tests/windows/installer_test.sh SETUP.exe      (WINEPREFIX as for the other Windows tests)
set -euo pipefail
setup=$1
here=$(cd "$(dirname "$0")" && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
target="$folder/インストール先"
windows_target=$("$here/wine-run" winepath -w "$target" 2>/dev/null | tr -d '\r')

fail() { echo "installer test: $*" >&2; exit 1; }
install() {
  "$here/wine-run" "$setup" /S "/D=$windows_target"
  wineserver --wait
}

mkdir -p "$target"
install
for file in gmvin.exe gmvin-batch.exe gmvin.ini README.md uninstall.exe; do
  [ -f "$target/$file" ] || fail "$file was not installed"
done
printf '[1]\r\n2=edited by the user\r\n' >"$target/gmvin.ini"
install
grep -q 'edited by the user' "$target/gmvin.ini" || fail "reinstalling overwrote the edited table"
"$here/wine-run" "$target/uninstall.exe" /S "_?=$windows_target"
wineserver --wait
[ ! -e "$target/gmvin.exe" ] || fail "the uninstaller left gmvin.exe"
grep -q 'edited by the user' "$target/gmvin.ini" || fail "the uninstaller removed the table"
echo "installer test: passed ($(basename "$setup"))"
