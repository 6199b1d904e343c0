#!/usr/bin/env bash
# velmora-fontbuild.exe --find-game on a fabricated Windows: Steam's folder in the registry (imported
# into a prefix of this test's own), a library on another drive listed in libraryfolders.vdf, a drive's
# own SteamLibrary, a game under Program Files, a link loop and a huge libraryfolders.vdf. Every game
# folder is found once, nothing is written, the search ends.
#   find_game_test.sh EMULATOR VELMORA_FONTBUILD_EXE
set -euo pipefail
emulator=$1
program=$2
. "$(dirname "$0")/work_folder.sh"
: "${VELMORA_WINEPREFIX:?the test prefix, which the registry import changes}"
export WINEPREFIX="$VELMORA_WINEPREFIX"
run() { "$emulator" "$program" "$@"; }
# The prefix exists once anything ran in it.
run --version >"$work/version.log" 2>&1 || fail "the program does not start"

# A game font file as far as the search can tell: the code count, then the game's size.
game_font() {
  mkdir -p "$1"
  printf '\x98\x1e\x00\x00' >"$1/F_FONTJ.vlm"
  truncate -s 20113468 "$1/F_FONTJ.vlm"
}
# What is searched, apart from the test's own logs.
layout="$work/layout"
steam="$layout/Steam"
drive="$layout/drive y"
game_font "$steam/steamapps/common/Game One/data"
game_font "$drive/Other Library/steamapps/common/Game Two"
game_font "$drive/SteamLibrary/steamapps/common/Game Three"
game_font "$WINEPREFIX/drive_c/Program Files/Publisher/Game Four"
game_font "$steam/steamapps/common/Too Deep/a/b/c/d"
mkdir -p "$steam/steamapps/common/Looping/a"
ln -s .. "$steam/steamapps/common/Looping/a/loop"
rm -f "$WINEPREFIX/dosdevices/y:"
ln -s "$drive" "$WINEPREFIX/dosdevices/y:"
# A hard disk to Windows, as Wine's drive settings say.
"$emulator" reg add 'HKLM\Software\Wine\Drives' /v y: /t REG_SZ /d hd /f >"$work/drive.log" 2>&1 ||
  fail "drive Y: could not be made a hard disk"
trap 'rm -f "$WINEPREFIX/dosdevices/y:"; rm -rf "$work" "$WINEPREFIX/drive_c/Program Files/Publisher"' EXIT
cat >"$steam/steamapps/libraryfolders.vdf" <<VDF
"libraryfolders"
{
	"0"
	{
		"path"		"$(windows_path "$steam" | sed 's/\\/\\\\/g')"
	}
	"1"
	{
		"path"		"Y:\\\\Other Library"
		"apps" { "1" "2" }
	}
}
VDF
# Steam writes its own folder with forward slashes.
steam_registry=$(windows_path "$steam" | tr '\\' '/')
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Valve\\Steam]\r\n"SteamPath"="%s"\r\n' "$steam_registry" >"$work/steam.reg"
"$emulator" regedit /S "$(windows_path "$work/steam.reg")" >"$work/regedit.log" 2>&1 || fail "the registry import failed"
# Wine's drive manager reads the drive types as its session starts: the search runs in a new one.
wineserver -k >/dev/null 2>&1 || true
timeout 60 wineserver -w >/dev/null 2>&1 || true

expected() {
  printf '%s\n' "$(windows_path "$steam/steamapps/common/Game One/data")" "Y:\\Other Library\\steamapps\\common\\Game Two" \
    "Y:\\SteamLibrary\\steamapps\\common\\Game Three" "C:\\Program Files\\Publisher\\Game Four"
}
listing() { find "$layout" "$WINEPREFIX/drive_c/Program Files/Publisher" -printf '%p %s %T@\n' | sort; }
listing >"$work/before.txt"
timeout 120 "$emulator" "$program" --find-game >"$work/found.log" 2>"$work/found-stderr.log" || fail "--find-game failed"
tr -d '\r' <"$work/found.log" | sort -f >"$work/found.sorted"
expected | sort -f >"$work/expected.sorted"
# Drive letters come as the registry or the system spells them: compared whatever their case.
diff -i "$work/expected.sorted" "$work/found.sorted" >"$work/diff.log" || fail "--find-game found other folders than expected"
echo "ok: the registry's Steam, its listed library on another drive, a drive's SteamLibrary, Program Files"

listing >"$work/after.txt"
diff "$work/before.txt" "$work/after.txt" >"$work/written.log" || fail "the search changed a file"
echo "ok: nothing written while looking"

# A huge or broken list of libraries: the install itself is still searched, and the search ends.
head -c 3000000 /dev/zero | tr '\0' '{' >"$steam/steamapps/libraryfolders.vdf"
timeout 120 "$emulator" "$program" --find-game >"$work/huge.log" 2>&1 || fail "--find-game failed on a huge libraryfolders.vdf"
tr -d '\r' <"$work/huge.log" | grep -iF "$(windows_path "$steam/steamapps/common/Game One/data")" >/dev/null ||
  fail "the install's own game is lost behind a huge libraryfolders.vdf"
echo "ok: a huge libraryfolders.vdf"

# Nothing to find: exit code 1 and the words that say where the game is.
rm -rf "$steam" "$drive" "$WINEPREFIX/drive_c/Program Files/Publisher"
status=0
run --find-game >"$work/none.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "nothing found: exit code $status, expected 1"
grep -qF 'steamapps\common' "$work/none.log" || fail "nothing found, and not said where to look as Windows writes it"
grep -q "Program Files" "$work/none.log" || fail "nothing found, and Program Files, searched too, not named"
echo "ok: nothing found says where to look"
