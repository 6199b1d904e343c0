# Shared by the window tests: a scratch directory, an X server of the test's own (Xvfb, no window
# manager), clean-up on every exit, and finding the program's windows by caption.
# Sourced; the test sets program_pid once it has started the program, which writes $work/program.log.
# Every wait polls for its condition until a deadline that covers a cold start on a loaded machine
# (a first Wine prefix is made on the program's first start): a slow machine only waits longer, and a
# failure still ends the test, with a message.

for command in Xvfb xdotool; do
  command -v "$command" >/dev/null || { echo "FAIL: $command is not installed (scripts/install-deps.sh)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  set +e
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
# The window program remembers its choices under the user's configuration folder: here, the test's own.
export XDG_CONFIG_HOME="$work/config"
fail() {
  echo "FAIL: $*"
  if [ -n "$program_pid" ] && ! kill -0 "$program_pid" 2>/dev/null; then
    local status=0
    wait "$program_pid" 2>/dev/null || status=$?
    echo "(the program had already ended, with exit status $status)"
  fi
  [ -s "$work/program.log" ] && { echo "--- program output (last lines)"; tail -c 4000 "$work/program.log"; echo; }
  exit 1
}

# Xvfb picks a free display number itself and writes it once it accepts connections. -noreset: by
# default the server resets when its last client leaves (each xdotool call is one), and refuses the
# program's connection if it comes at that moment.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
deadline=$((SECONDS + 60))
until [ -s "$work/display" ] || [ $SECONDS -ge $deadline ]; do
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display number within 60 s"
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
echo "X server on $DISPLAY"

# Windows of the program that are mapped, whose caption is exactly $1 (compared here: xdotool's own
# pattern match does not handle UTF-8 captions).
find_windows() {
  local candidate
  for candidate in $(xdotool search --onlyvisible --pid "$program_pid" --name '' 2>/dev/null); do
    [ "$(xdotool getwindowname "$candidate" 2>/dev/null)" = "$1" ] && echo "$candidate"
  done
  return 0
}

# wait_for_window CAPTION [SECONDS]: the first such window, once mapped (default: 120 seconds, for a
# program under Wine that makes its prefix first). Fails at once when the program has ended.
wait_for_window() {
  local found="" deadline=$((SECONDS + ${2:-120}))
  while [ $SECONDS -lt $deadline ]; do
    found=$(find_windows "$1" | sed -n 1p)
    [ -n "$found" ] && { echo "$found"; return 0; }
    kill -0 "$program_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# wait_until_gone CAPTION [SECONDS]: until no mapped window of the program has that caption
# (default: 60 seconds).
wait_until_gone() {
  local deadline=$((SECONDS + ${2:-60}))
  while [ -n "$(find_windows "$1")" ]; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
  return 0
}

# wait_until_settled WINDOW [SECONDS]: until the window shows more than one colour and two grabs a
# moment apart are the same, so that its paint is done (default: 60 seconds). Needs $tool.
wait_until_settled() {
  local deadline=$((SECONDS + ${2:-60})) previous="" current
  until "$tool" painted "$1" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
  while [ $SECONDS -lt $deadline ]; do
    "$tool" grab "$1" "$work/settle.png" 2>/dev/null && current=$(md5sum <"$work/settle.png")
    [ -n "$previous" ] && [ "$current" = "$previous" ] && return 0
    previous=$current
    sleep 0.2
  done
  return 1
}

# close_and_expect_exit_zero WINDOW: asks the window to close (as a window manager's close box does)
# and checks that the program then ends with exit code 0 (within 60 seconds). Needs $tool.
close_and_expect_exit_zero() {
  local status=0 deadline=$((SECONDS + 60))
  "$tool" close "$1"
  while kill -0 "$program_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    sleep 0.1
  done
  kill -0 "$program_pid" 2>/dev/null && fail "the program still runs 60 s after its window was closed"
  wait "$program_pid" || status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "exit code $status after closing the window, expected 0"
}
