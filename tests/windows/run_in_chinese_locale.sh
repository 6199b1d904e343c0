#!/usr/bin/env bash
# Runs a Windows program under Wine as on a Chinese (PRC) Windows: system code page 936, the Chinese
# fonts linked in.
#   run_in_chinese_locale.sh LOCALE_DIRECTORY EMULATOR PROGRAM [ARGUMENTS...]
set -euo pipefail
locales=$1
shift
exec bash "$(dirname "$0")/run_in_locale.sh" "$locales" zh_CN "$@"
