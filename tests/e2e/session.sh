# Sourced by the end-to-end scripts: a private X server (Xvfb) and a run of
# a command whose window is sent Esc, held, from the moment it appears.
# The sourcing script sets `name` (for messages), RUN_SECONDS (longest a run
# may last once its window is up) and WINDOW_SECONDS (longest the window may
# take to appear).

fail() { echo "$name: FAILED: $*"; exit 1; }

for tool in Xvfb xdotool timeout; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup --test installs it)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX")
xvfb_pid=""
run_pid=""
cleanup() {
  if [[ -n $run_pid ]] && kill -0 "$run_pid" 2>/dev/null; then kill "$run_pid"; fi
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 100; ++i)); do
  [[ -s $work/display ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_VIDEODRIVER=x11
# In a sanitizer build, the X11, GL and D-Bus libraries that SDL loads keep
# memory to the end; the show's own leaks are the headless tests' concern.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# run_holding_esc FOLDER COMMAND...: runs COMMAND in FOLDER, holds Esc from
# the moment the intro's window appears and waits for it to end; sets
# `status` and leaves its standard error in $work/stderr.
run_holding_esc() {
  local folder=$1
  shift
  (cd "$folder" && exec "$@" 2>"$work/stderr") &
  run_pid=$!
  local window
  window=$(timeout "$WINDOW_SECONDS" xdotool search --sync --onlyvisible --name '^intro$' 2>/dev/null | head -n1)
  if [[ -n $window ]]; then
    timeout 5 xdotool windowfocus "$window" 2>/dev/null
    timeout 5 xdotool keydown Escape
  elif kill -0 "$run_pid" 2>/dev/null; then
    fail "the intro's window did not appear within $WINDOW_SECONDS s; its stderr: $(cat "$work/stderr")"
  fi
  local waited=0
  while kill -0 "$run_pid" 2>/dev/null && ((waited < RUN_SECONDS * 10)); do
    sleep 0.1
    ((++waited))
  done
  timeout 5 xdotool keyup Escape
  if kill -0 "$run_pid" 2>/dev/null; then
    fail "the intro did not end within $RUN_SECONDS s with Esc held; its stderr: $(cat "$work/stderr")"
  fi
  wait "$run_pid"
  status=$?
  run_pid=""
}
