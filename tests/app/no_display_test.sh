#!/usr/bin/env bash
# Without a display that answers, the window program says so in one plain line, shows how to build the
# font with velmora-fontbuild instead, and exits with code 2 within seconds (rather than letting the
# toolkit abort or hang): for a table of environments, from no DISPLAY at all to sockets that accept
# and never answer and a platform Qt does not know.
#   no_display_test.sh PROGRAM
set -uo pipefail
program=$1
failures=0
work=$(mktemp -d)
listeners=()
cleanup() {
  local pid
  for pid in "${listeners[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# A Unix socket at $1 ("@name": in the abstract namespace) that accepts connections and never answers;
# returns once it listens. perl is part of every Debian system.
silent_socket() {
  perl -MIO::Socket::UNIX -e '
    my $name = $ARGV[0]; $name =~ s/^@/\0/;
    my $server = IO::Socket::UNIX->new(Type => SOCK_STREAM(), Local => $name, Listen => 8) or die "$!\n";
    open(my $ready, ">", $ARGV[1]) or die; close($ready);
    my @held; while (my $client = $server->accept()) { push @held, $client; }' "$1" "$work/ready" &
  listeners+=($!)
  local deadline=$((SECONDS + 30))
  while [ $SECONDS -lt $deadline ]; do
    [ -e "$work/ready" ] && { rm -f "$work/ready"; return 0; }
    sleep 0.05
  done
  echo "FAIL: could not listen on $1 within 30 s"
  exit 1
}

# expect_no_display WHAT VARIABLE=VALUE...: the program with exactly these display variables.
expect_no_display() {
  local what=$1
  shift
  local output status start elapsed
  start=$(date +%s%N)
  output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
    XDG_RUNTIME_DIR="$work/runtime" "$@" timeout -s KILL 60 "$program" 2>&1)
  status=$?
  elapsed=$((($(date +%s%N) - start) / 1000000))
  if [ "$status" -ne 2 ]; then
    echo "FAIL ($what): exit code $status, expected 2; output: $output"
    failures=$((failures + 1))
  elif [ "$(printf '%s\n' "$output" | wc -l)" -ne 1 ] || ! grep -q 'no display' <<<"$output" ||
       ! grep -q 'velmora-fontbuild --face NAME' <<<"$output"; then
    echo "FAIL ($what): expected one line naming velmora-fontbuild --face NAME, got: $output"
    failures=$((failures + 1))
  elif [ "$elapsed" -gt 15000 ]; then
    echo "FAIL ($what): took ${elapsed} ms"
    failures=$((failures + 1))
  else
    echo "ok ($what, ${elapsed} ms)"
  fi
}

mkdir -m 700 "$work/runtime"
number=$((50000 + $$ % 10000))
silent_socket "@/tmp/.X11-unix/X$((number + 1))"
silent_socket "$work/runtime/wayland-silent"

expect_no_display "DISPLAY unset"
expect_no_display "no X server at the display" DISPLAY=":$number"
expect_no_display "an X socket that accepts and never answers" DISPLAY=":$((number + 1))"
if (exec 3<>/dev/tcp/127.0.0.1/6000) 2>/dev/null; then
  echo "skipped (X over TCP at localhost:0): something listens on port 6000 here"
else
  expect_no_display "X over TCP, nothing listening" DISPLAY=localhost:0
fi
expect_no_display "X host that does not resolve" DISPLAY=nohost.invalid:0
expect_no_display "malformed DISPLAY" DISPLAY=:abc
expect_no_display "no Wayland socket" WAYLAND_DISPLAY=wayland-none
expect_no_display "a Wayland socket that accepts and never answers" WAYLAND_DISPLAY=wayland-silent
expect_no_display "the same in a Wayland session, with a dead X too" WAYLAND_DISPLAY=wayland-silent \
  XDG_SESSION_TYPE=wayland DISPLAY=":$number"
expect_no_display "Qt asked for X without one" QT_QPA_PLATFORM=xcb DISPLAY=":$number"
expect_no_display "a platform Qt does not know" QT_QPA_PLATFORM=bogus
expect_no_display "a platform Qt does not know, beside a dead X" QT_QPA_PLATFORM=bogus DISPLAY=:abc
exit $((failures > 0))
