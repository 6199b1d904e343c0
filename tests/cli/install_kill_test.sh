#!/usr/bin/env bash
# An install, a game update and a restore killed at each of their renames: whichever step is cut short,
# the game folder reads as before the step or after it, the next install works, and a plain --restore
# puts back exactly the game's file.
#
# The kill points come from a run that counts the renames of every thread; each later run is killed on
# entering one of them (strace counts a syscall per thread, so the run names the thread's own count, and
# the log of the killed run shows that exactly the renames before it were done). The face cache is warmed
# first, so that its own writes do not shift the count.
#   install_kill_test.sh FONTBUILD FACE OTHER_FACE
set -euo pipefail
fontbuild=$1
face=$2
other_face=$3

command -v strace >/dev/null || { echo "strace is not installed"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache" LC_ALL=C.UTF-8 LANGUAGE=en
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
renames='rename,renameat,renameat2'

# The game's font file: a build from the carried file with a byte of its half-width cells changed, which
# no build redraws; a game update changes another.
"$fontbuild" --quiet --face "$face" --dir "$work/carried" >/dev/null
cp "$work/carried/F_FONTJ.vlm" "$work/game.vlm"
printf 'Z' | dd of="$work/game.vlm" bs=1 seek=15668 conv=notrunc status=none
cp "$work/game.vlm" "$work/update.vlm"
printf '3' | dd of="$work/update.vlm" bs=1 seek=15669 conv=notrunc status=none

game_dir="$work/game"
fresh() { rm -rf "$game_dir"; mkdir "$game_dir"; cp "$work/game.vlm" "$game_dir/F_FONTJ.vlm"; }
# Installs draw with another face than the game's file was drawn with, so that they differ from it.
installed() { fresh; "$fontbuild" --quiet --face "$other_face" --install "$game_dir" >/dev/null; }
updated() { installed; cp "$work/update.vlm" "$game_dir/F_FONTJ.vlm"; }
install=("$fontbuild" --quiet --face "$other_face" --size 24=26 --install "$game_dir")
restore=("$fontbuild" --quiet --restore "$game_dir")

# The rename calls of a run's strace log, one line each: "thread syscall".
rename_calls() { grep -E "^[0-9]+ +($(tr , '|' <<<"$renames"))\(" "$1" | sed -E 's/^([0-9]+) +([a-z0-9]+)\(.*/\1 \2/'; }

# What --status says is one of the allowed words.
status_is() {
  local words=$1 allowed=$2
  grep -qE "$allowed" <<<"$words"
}

# scenario NAME SETUP GAME_FILE ALLOWED_STATUS COMMAND...: GAME_FILE is the game's own file that a
# restore must put back after the next install; ALLOWED_STATUS the words --status may say after a kill.
scenario() {
  local name=$1 setup=$2 game_file=$3 allowed=$4
  shift 4
  # A first run fills the face cache for the faces it draws.
  "$setup"
  "$@" >/dev/null 2>&1 || true
  "$setup"
  strace -f -qq -e trace="$renames" -o "$work/count.log" "$@" >/dev/null 2>&1 || fail "$name: the run did not finish"
  mapfile -t calls < <(rename_calls "$work/count.log")
  [ ${#calls[@]} -gt 0 ] || { fail "$name: no rename counted"; return; }
  echo "$name: ${#calls[@]} renames"
  local point
  for ((point = 1; point <= ${#calls[@]}; ++point)); do
    local thread=${calls[point - 1]% *} call=${calls[point - 1]#* }
    local nth=0 i
    for ((i = 0; i < point; ++i)); do [ "${calls[i]}" = "$thread $call" ] && nth=$((nth + 1)); done
    # The thread ids of a new run differ: the count is of the same thread's position among the run's.
    "$setup"
    # strace's own report of the kill is of no interest: the log says where it came.
    (strace -f -qq -e trace="$renames" -e inject="$call:signal=SIGKILL:when=$nth" -o "$work/kill.log" "$@"; exit $?) \
      >/dev/null 2>&1 && fail "$name, kill $point: the run was not killed"
    local done_before
    done_before=$(grep -cE "^[0-9]+ +($(tr , '|' <<<"$renames"))\(.*\) += [0-9]" "$work/kill.log" || true)
    [ "$done_before" -eq $((point - 1)) ] ||
      fail "$name, kill $point: killed after $done_before renames, not $((point - 1))"

    local words
    words=$("$fontbuild" --status "$game_dir" 2>&1) || true
    status_is "$words" "$allowed" || fail "$name, kill $point: --status says: $words"
    "${install[@]}" >"$work/install.log" 2>&1 || fail "$name, kill $point: the next install failed: $(cat "$work/install.log")"
    "${restore[@]}" >"$work/restore.log" 2>&1 || fail "$name, kill $point: --restore failed: $(cat "$work/restore.log")"
    cmp -s "$game_dir/F_FONTJ.vlm" "$game_file" || fail "$name, kill $point: --restore did not put back the game's file"
    cmp -s "$game_dir/F_FONTJ.vlm.orig" "$game_file" || fail "$name, kill $point: the kept original is not the game's file"
    local left
    left=$(cd "$game_dir" && ls -A | grep -vxE 'F_FONTJ\.vlm(\.orig(\.previous)?|\.velmora)?' || true)
    [ -z "$left" ] || fail "$name, kill $point: left behind: $left"
    if [ "$setup" = updated ]; then
      cmp -s "$game_dir/F_FONTJ.vlm.orig.previous" "$work/game.vlm" ||
        fail "$name, kill $point: the earlier original is not kept as .previous"
    fi
  done
}

original_words="the game's original font file"
installed_words="the tool's font is installed|a font made by this tool is in place"
update_words="changed since the tool installed its font"
scenario "install into a fresh folder" fresh "$work/game.vlm" "$original_words|$installed_words" "${install[@]}"
scenario "install over an install" installed "$work/game.vlm" "$installed_words" "${install[@]}"
scenario "install after a game update" updated "$work/update.vlm" "$update_words|$original_words|$installed_words" \
  "${install[@]}"
scenario "restore" installed "$work/game.vlm" "$original_words|$installed_words" "${restore[@]}"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "every kill point left the folder as before or after its step"
