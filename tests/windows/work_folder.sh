# Sourced by the Windows script tests: a working folder in $work, removed on exit; fail(), which says
# why and shows the end of every log in that folder; and windows_path(), a Unix path as a Windows
# program under Wine names it (drive Z: is the Unix root).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }; done
  exit 1
}
windows_path() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }
