#!/usr/bin/env bash
# The command-line output shown in README.md, README.zh-CN.md and docs/使用说明.txt, made again with the
# built velmora-fontbuild: --check compares it with what the documents show (a ctest test of the default
# preset), --update writes it into them.
#
#   bash scripts/doc-examples.sh --check  [VELMORA_FONTBUILD [GAME_FONT_FILE]]
#   bash scripts/doc-examples.sh --update [VELMORA_FONTBUILD [GAME_FONT_FILE]]
#
# Defaults: build/src/velmora-fontbuild and the game font file the build makes, build/assets/130-F_FONTJ.vlm.
#
# An example in a Markdown file is a comment naming the environment, then a fenced block whose first line
# is the command after a prompt ("$ " or "> ") and whose other lines are what it prints:
#
#   <!-- example: LANG=C -->
#   ```console
#   $ velmora-fontbuild --face "WenQuanYi Micro Hei" --dir out
#   Face: WenQuanYi Micro Hei (drawn with WenQuanYi Micro Hei)
#   ```
#
# docs/使用说明.txt is read by players in Notepad, so it has no comments: there an example is a line
# "> velmora-fontbuild.exe ARGUMENTS" (after any indent), then its output, indented alike, up to the next
# empty line; the file's examples run with LANG=zh_CN.UTF-8, the language it is written in. A line whose
# prompt is a Windows folder ("D:\字体工具> velmora-fontbuild.exe …") is an illustration: a command with the
# faces and folders of a player's Windows, which this machine does not have; it and the lines after it
# are left as written, and the check counts them apart.
#
# How they run, so that every machine gets the same lines:
#  - each document's examples run one after another in one fresh folder, which holds two game folders,
#    game/ and 游戏/, each with a copy of GAME_FONT_FILE marked as a game's own (so "--install 游戏" and then
#    "--restore 游戏" work as a player's session would);
#  - only three faces are installed for them (WenQuanYi Zen Hei, WenQuanYi Micro Hei, AR PL KaitiM GB,
#    from scripts/install-deps.sh): FONTCONFIG_FILE names a folder holding just these, so the closest
#    names in an error and the default fallback face do not depend on the other fonts of the machine;
#  - the environment is empty but for PATH, HOME, FONTCONFIG_FILE and the example's own variables.
# What is normalised in the output shown:
#  - the glyph pass's own lines (its dots, "ok!!!", the empty lines) are left out: the blocks show the
#    report; a terminal shows a progress bar in their place;
#  - a number with a decimal point (the build's time in seconds) is shown as "…";
#  - the path of the folder the examples run in is shown as FOLDER;
#  - a Windows command ("velmora-fontbuild.exe") runs with each "\" of its arguments as "/", and its output
#    shows each "/" as "\", the way the Windows program writes its paths.
set -euo pipefail

mode=${1:-}
case "$mode" in
  --check | --update) ;;
  *) echo "usage: bash scripts/doc-examples.sh --check|--update [VELMORA_FONTBUILD [GAME_FONT_FILE]]" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${2:-$root/build/src/velmora-fontbuild}")
game_font=$(realpath "${3:-$root/build/assets/130-F_FONTJ.vlm}")
[ -x "$program" ] || { echo "FAIL: no velmora-fontbuild at $program: build first (cmake --build --preset default)"; exit 1; }
[ -f "$game_font" ] || { echo "FAIL: no game font file at $game_font: build first"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The faces the examples draw with, alone in a fontconfig of their own.
mkdir "$work/fonts" "$work/fontcache"
for family in "WenQuanYi Zen Hei" "WenQuanYi Micro Hei" "AR PL KaitiM GB"; do
  file=$(fc-list -f '%{file}\n' ":family=$family" | sed -n 1p)
  if [ -z "$file" ]; then
    echo "FAIL: the face $family is not installed; bash scripts/install-deps.sh test installs the test faces"
    exit 1
  fi
  ln -sf "$file" "$work/fonts/"
done
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>$work/fonts</dir>
  <cachedir>$work/fontcache</cachedir>
</fontconfig>
EOF

# run_example ENVIRONMENT COMMAND_LINE: the lines the command prints, normalised as said above.
run_example() {
  local environment=$1 command=$2 windows=0 words
  local -a arguments variables
  read -r -a variables <<<"$environment"
  [[ $command == velmora-fontbuild.exe* ]] && windows=1
  [ "$windows" = 1 ] && command=${command//\\//}
  eval "words=($command)"
  case "${words[0]}" in
    velmora-fontbuild | velmora-fontbuild.exe | ./build/src/velmora-fontbuild) ;;
    *) echo "FAIL: an example runs '${words[0]}', not velmora-fontbuild" >&2; return 1 ;;
  esac
  arguments=("${words[@]:1}")
  (cd "$run" && env -i PATH="$PATH" HOME="$work" FONTCONFIG_FILE="$work/fonts.conf" "${variables[@]}" \
     "$program" "${arguments[@]}" 2>&1 || true) |
    tr -d '\r' | { grep -v -E '^(\.*|ok!!!)$' || true; } |
    sed -E -e "s#$run#FOLDER#g" -e 's/[0-9]+\.[0-9]+/…/g' |
    if [ "$windows" = 1 ]; then sed 's#/#\\#g'; else cat; fi
}

fresh_folder() {
  run="$work/run"
  rm -rf "$run"
  mkdir -p "$run/game" "$run/游戏"
  cp "$game_font" "$run/game/F_FONTJ.vlm"
  # A game's own file, not one of ours: a mark in a half-width cell, which no build redraws.
  printf 'Z' | dd of="$run/game/F_FONTJ.vlm" bs=1 seek=15668 conv=notrunc status=none
  cp "$run/game/F_FONTJ.vlm" "$run/游戏/F_FONTJ.vlm"
}

# A Markdown document with its examples' output made again, on standard output.
markdown_examples() {
  local file=$1 line environment="" state=text command count=0
  fresh_folder
  while IFS= read -r line || [ -n "$line" ]; do
    case "$state" in
      text)
        printf '%s\n' "$line"
        if [[ $line =~ ^\<!--\ example:\ (.*)\ --\>$ ]]; then environment=${BASH_REMATCH[1]}; state=fence; fi ;;
      fence)
        printf '%s\n' "$line"
        [[ $line == '```'* ]] || { echo "FAIL: $file: an example comment not followed by a fenced block" >&2; return 1; }
        state=command ;;
      command)
        printf '%s\n' "$line"
        [[ $line =~ ^[\$\>]\ (.*)$ ]] || { echo "FAIL: $file: an example block not starting with '\$ ' or '> '" >&2; return 1; }
        command=${BASH_REMATCH[1]}
        run_example "$environment" "$command"
        count=$((count + 1))
        state=output ;;
      output)
        if [[ $line == '```' ]]; then printf '%s\n' "$line"; state=text; fi ;;
    esac
  done <"$file"
  [ "$state" = text ] || { echo "FAIL: $file ends inside an example" >&2; return 1; }
  [ "$count" -gt 0 ] || { echo "FAIL: $file shows no example" >&2; return 1; }
}

# The players' guide (byte-order mark and CR LF kept) with its examples' output made again.
guide_examples() {
  local file=$1 line indent="" state=text count=0 illustrations=0
  fresh_folder
  while IFS= read -r line || [ -n "$line" ]; do
    line=${line%$'\r'}
    if [ "$state" = output ]; then
      [ -n "$line" ] && continue
      state=text
    fi
    printf '%s\r\n' "$line"
    if [[ $line =~ ^\ *[A-Za-z]:\\[^\>]*\>\ velmora-fontbuild ]]; then
      illustrations=$((illustrations + 1))
    elif [[ $line =~ ^(\ *)\>\ (velmora-fontbuild.*)$ ]]; then
      indent=${BASH_REMATCH[1]}
      run_example "LANG=zh_CN.UTF-8" "${BASH_REMATCH[2]}" | sed "s/^/$indent/; s/\$/\r/"
      count=$((count + 1))
      state=output
    fi
  done <"$file"
  [ "$count" -gt 0 ] || { echo "FAIL: $file shows no example" >&2; return 1; }
  echo "$file: $count examples run, $illustrations illustrations left as written" >&2
}

status=0
for document in README.md README.zh-CN.md docs/使用说明.txt; do
  made="$work/made"
  case "$document" in
    *.md) examples=markdown_examples ;;
    *) examples=guide_examples ;;
  esac
  if ! "$examples" "$root/$document" >"$made"; then
    status=1
  elif cmp -s "$made" "$root/$document"; then
    echo "ok: $document shows what velmora-fontbuild prints"
  elif [ "$mode" = --update ]; then
    cp "$made" "$root/$document"
    echo "updated: $document"
  else
    echo "FAIL: $document does not show what velmora-fontbuild prints today:"
    diff -u "$root/$document" "$made" | tr -d '\r' | sed -n '3,$p' || true
    status=1
  fi
done
if [ "$status" != 0 ]; then
  echo "If the new output is right (a changed message, a new wording), build, then run"
  echo "  bash scripts/doc-examples.sh --update"
  echo "and commit the documents it changed."
fi
exit "$status"
