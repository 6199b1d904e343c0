#!/usr/bin/env bash
# Runs a Windows program under Wine as on a Chinese (PRC) Windows: system code page 936, the Chinese
# fonts linked in. The zh_CN.UTF-8 locale is compiled once into the build tree, so the machine needs no
# locale of its own.
#   run_in_chinese_locale.sh LOCALE_DIRECTORY EMULATOR PROGRAM [ARGUMENTS...]
set -euo pipefail
locales=$1
shift
mkdir -p "$locales"
(
  flock 9
  [ -d "$locales/zh_CN.UTF-8" ] || localedef -i zh_CN -f UTF-8 "$locales/zh_CN.UTF-8" >/dev/null
) 9>"$locales/.lock"
export LOCPATH="$locales" LC_ALL=zh_CN.UTF-8
unset LANGUAGE
exec "$@"
