#!/usr/bin/env bash
# Runs a program in a UTF-8 locale compiled once into the build tree (so the machine needs no locale of
# its own): for Wine, a system of that language and its code page (en_US: 1252, zh_CN: 936).
#   run_in_locale.sh LOCALE_DIRECTORY LANGUAGE_TERRITORY COMMAND [ARGUMENTS...]
set -euo pipefail
locales=$1
name=$2.UTF-8
shift 2
mkdir -p "$locales"
(
  flock 9
  [ -d "$locales/$name" ] || localedef -i "${name%.UTF-8}" -f UTF-8 "$locales/$name" >/dev/null
) 9>"$locales/.lock"
unset LANGUAGE
# Set for the command only: this shell, which cannot see the LOCPATH it exports, would warn that it
# cannot change to the locale.
exec env LOCPATH="$locales" LC_ALL="$name" "$@"
