#!/usr/bin/env bash
# Screenshots for a check by eye, under Wine with the Japanese profile of the Windows tests:
# the zip's readme.txt in Wine's Notepad, and the installer's licence and finish pages, run
# over an edited gmvin.ini so that the finish page says where the new table went.
#   tests/windows/screenshots.sh ZIP SETUP.exe OUTPUT_FOLDER
# Writes OUTPUT_FOLDER/notepad-readme.png, installer-licence.png and installer-finish.png.
set -euo pipefail
if [ -z "${GMVIN_SHOTS_DISPLAY:-}" ]; then
  GMVIN_SHOTS_DISPLAY=1 exec bash "$(dirname "$0")/../with-x" --size 1024x768 bash "$0" "$@"
fi
zip=$(realpath "$1")
setup=$(realpath "$2")
out=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/gmvin/wine-prefix}
folder=$(mktemp -d)
cleanup() {
  wineserver --kill 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
mkdir -p "$out"

desktop="/desktop=gmvin-shots,1024x768"
shot() { sleep "$1"; import -window root "$out/$2"; echo "screenshot: $out/$2"; }

(cd "$folder" && unzip -q "$zip")
"$here/wine-run" explorer "$desktop" notepad "$(winepath -w "$folder/gmvin/readme.txt")" &
shot 8 notepad-readme.png
wineserver --kill 2>/dev/null || true
sleep 2

# An edited table where the installer puts the program.
local_appdata=$("$here/wine-run" cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
target=$("$here/wine-run" winepath -u "$local_appdata\\Programs\\gmvin" | tr -d '\r')
mkdir -p "$target"
printf '[1]\r\n2=Canada (edited)\r\n' >"$target/gmvin.ini"
"$here/wine-run" explorer "$desktop" "$setup" &
shot 8 installer-licence.png
xdotool key Return  # 同意する
sleep 2
xdotool key Return  # the folder: インストール
sleep 8
shot 1 installer-finish.png
xdotool key Return  # 完了, which starts gmvin
sleep 3
wineserver --kill 2>/dev/null || true
"$here/wine-run" "$target/uninstall.exe" /S "_?=$local_appdata\\Programs\\gmvin" || true
wineserver --wait
rm -rf "$target"
