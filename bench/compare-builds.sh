#!/usr/bin/env bash
# Builds nine option sets with the velmora-fontbuild of two build trees and compares what each leaves:
# the font file byte for byte, the kept original after --install, the exit code, and the report it prints
# (its timing line aside). One line per set; the exit code is 1 when any set differs. Each program runs in
# a folder of its own with the same relative paths, so that the reports can be compared as they stand.
# usage: bench/compare-builds.sh OLD_BUILD_DIR NEW_BUILD_DIR
# NEW_ARGS (tab-separated, e.g. NEW_ARGS=$'--fallback-match\toff') is added to every set of the new program
# only: an option the old one lacks that should give the old bytes. OLD_ARGS, likewise, is added to every
# set of the old program: both given the same option, the two compare under it.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 OLD_BUILD_DIR NEW_BUILD_DIR" >&2
  exit 2
fi
old=$1/src/velmora-fontbuild
new=$2/src/velmora-fontbuild
for program in "$old" "$new"; do
  [ -x "$program" ] || { echo "$program: no such program" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

collection=/usr/share/fonts/truetype/arphic/uming.ttc
[ -f "$collection" ] || { echo "$collection is missing (fonts-arphic-uming)" >&2; exit 2; }

# A game's font file, as the install tests make one: a build from the carried file with a byte of the
# half-width cells changed, so that it is no file of this tool's own.
mkdir "$work/made"
"$old" --quiet --face "AR PL KaitiM GB" --dir "$work/made"
cp "$work/made/F_FONTJ.vlm" "$work/game.vlm"
printf 'Z' | dd of="$work/game.vlm" bs=1 seek=15668 conv=notrunc status=none

# name|arguments, one argument a field (tabs between them)
sets=(
  "default|--face	AR PL KaitiM GB"
  "bold|--face	WenQuanYi Micro Hei	--bold"
  "italic|--face	AR PL UMing CN	--italic"
  "size and shift|--face	WenQuanYi Zen Hei	--size	20=22,64=60	--shift	20=1,24=-2,64=+3"
  "fallback|--face	AR PL SungtiL GB	--fallback	WenQuanYi Zen Hei"
  "bold italic, fallback|--face	AR PL KaitiM GB	--bold	--italic	--fallback	AR PL UMing CN"
  "ttc face index|--font-file	$collection	--face-index	1"
  "base|--face	WenQuanYi Micro Hei	--base	base.vlm"
  "install|--face	AR PL UMing CN	--install	game"
)

# Runs one set with one program in folder: the font file goes to out/ (or into game/ for --install).
run() {
  local program=$1 folder=$2
  shift 2
  mkdir -p "$folder/out" "$folder/game"
  cp "$work/game.vlm" "$folder/base.vlm"
  cp "$work/game.vlm" "$folder/game/F_FONTJ.vlm"
  local arguments=("$@")
  [[ " ${arguments[*]} " == *" --install "* ]] || arguments+=(--dir out)
  local status=0
  (cd "$folder" && "$program" "${arguments[@]}" >report.txt 2>errors.txt) || status=$?
  echo "$status" >"$folder/status"
  # The timing line is the one line that differs from run to run.
  grep -v -e '^Time: ' -e '^用时：' "$folder/report.txt" >"$folder/report" || true
}

differ=0
number=0
for set in "${sets[@]}"; do
  number=$((number + 1))
  name=${set%%|*}
  IFS=$'\t' read -r -a arguments <<<"${set#*|}"
  before=()
  [ -z "${OLD_ARGS:-}" ] || IFS=$'\t' read -r -a before <<<"$OLD_ARGS"
  run "$old" "$work/$number/old" "${arguments[@]}" "${before[@]}"
  extra=()
  [ -z "${NEW_ARGS:-}" ] || IFS=$'\t' read -r -a extra <<<"$NEW_ARGS"
  run "$new" "$work/$number/new" "${arguments[@]}" "${extra[@]}"
  problems=()
  for side in old new; do
    status=$(cat "$work/$number/$side/status")
    [ "$status" = 0 ] || problems+=("$side exits $status: $(head -c 300 "$work/$number/$side/errors.txt")")
  done
  [ "$(cat "$work/$number/old/status")" = "$(cat "$work/$number/new/status")" ] || problems+=("exit codes differ")
  for file in out/F_FONTJ.vlm game/F_FONTJ.vlm game/F_FONTJ.vlm.orig base.vlm; do
    a=$work/$number/old/$file b=$work/$number/new/$file
    if [ -e "$a" ] || [ -e "$b" ]; then
      cmp -s "$a" "$b" || problems+=("$file differs")
    fi
  done
  cmp -s "$work/$number/old/report" "$work/$number/new/report" || problems+=("the reports differ:
$(diff "$work/$number/old/report" "$work/$number/new/report" | head -20 || true)")
  if [ ${#problems[@]} -eq 0 ]; then
    kept=""
    [ ! -e "$work/$number/old/game/F_FONTJ.vlm.orig" ] || kept=", and the kept .orig"
    printf '%-24s same: font file, exit code and report%s\n' "$name" "$kept"
  else
    differ=1
    printf '%-24s DIFFERENT: %s\n' "$name" "${problems[*]}"
  fi
done
exit $differ
