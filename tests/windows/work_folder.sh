# Sourced by the Windows script tests: a working folder in $work, removed on exit, and fail(), which
# says why and shows the end of every log in that folder.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }; done
  exit 1
}
