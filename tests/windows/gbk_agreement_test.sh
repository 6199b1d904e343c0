#!/usr/bin/env bash
# The Windows build decodes GBK with the platform's code page 936, the Linux build with iconv: every
# code the Linux build decodes must come out the same on Windows, or text and glyphs would differ.
#   gbk_agreement_test.sh LINUX_DUMP WINDOWS_DUMP_COMMAND...
set -euo pipefail
linux_dump=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$linux_dump" >"$work/linux"
"$@" | tr -d '\r' >"$work/windows"
linux_count=$(wc -l <"$work/linux")
windows_count=$(wc -l <"$work/windows")
[ "$linux_count" -gt 20000 ] || { echo "FAIL: the Linux build decodes only $linux_count codes"; exit 1; }

# Lines of the Linux decoding that the Windows one lacks: codes missing there or decoded otherwise.
comm -23 <(sort "$work/linux") <(sort "$work/windows") >"$work/missing"
if [ -s "$work/missing" ]; then
  echo "FAIL: $(wc -l <"$work/missing") codes decoded differently or not at all on Windows (code, Linux's scalar):"
  sed -n 1,20p "$work/missing"
  exit 1
fi
echo "ok: the $linux_count codes the Linux build decodes come out alike on Windows ($windows_count there)"
