#!/usr/bin/env bash
# End-to-end test of the built intro in a real X server (Xvfb), with SDL's
# disk audio driver writing the sound to a file:
#   1. With BUGTHEME.MOD in its folder and Esc held from the moment its window
#      appears, the intro runs through to the end and returns 0, and the sound
#      it wrote is not silent.
#   2. In a folder without BUGTHEME.MOD it prints "    File or path not
#      found!" on standard error and returns 1.
# Usage: intro_e2e.sh INTRO BUGTHEME.MOD
set -u

intro=$(realpath "$1")
module=$(realpath "$2")
# Longest a run with Esc held may take: well under the 53 s that the show
# lasts without Esc, so a run that ends in time has seen Esc.
RUN_SECONDS=40
WINDOW_SECONDS=20   # longest the window may take to appear

fail() { echo "intro_e2e: FAILED: $*"; exit 1; }

for tool in Xvfb xdotool timeout od awk; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup installs it)"
done
[[ -x $intro ]] || fail "no intro at $intro"
[[ -f $module ]] || fail "no module at $module"

work=$(mktemp -d "${TMPDIR:-/tmp}/intro_e2e.XXXXXX")
xvfb_pid=""
intro_pid=""
cleanup() {
  if [[ -n $intro_pid ]] && kill -0 "$intro_pid" 2>/dev/null; then kill "$intro_pid"; fi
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
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE=$work/audio.raw
# In a sanitizer build, the X11, GL and D-Bus libraries that SDL loads keep
# memory to the end; the show's own leaks are the headless tests' concern.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Runs the intro in folder $1, holds Esc from the moment its window appears
# and waits for it to end; sets `status` and leaves its stderr in $work/stderr.
run_intro_holding_esc() {
  (cd "$1" && exec "$intro" 2>"$work/stderr") &
  intro_pid=$!
  local window
  window=$(timeout "$WINDOW_SECONDS" xdotool search --sync --onlyvisible --name '^intro$' 2>/dev/null | head -n1)
  if [[ -n $window ]]; then
    timeout 5 xdotool windowfocus "$window" 2>/dev/null
    timeout 5 xdotool keydown Escape
  elif kill -0 "$intro_pid" 2>/dev/null; then
    fail "the intro's window did not appear within $WINDOW_SECONDS s"
  fi
  local waited=0
  while kill -0 "$intro_pid" 2>/dev/null && ((waited < RUN_SECONDS * 10)); do
    sleep 0.1
    ((++waited))
  done
  timeout 5 xdotool keyup Escape
  if kill -0 "$intro_pid" 2>/dev/null; then
    fail "the intro did not end within $RUN_SECONDS s with Esc held; its stderr: $(cat "$work/stderr")"
  fi
  wait "$intro_pid"
  status=$?
  intro_pid=""
}

# 1. A whole run with Esc held.
mkdir "$work/show"
cp "$module" "$work/show/BUGTHEME.MOD"
start=$(date +%s.%N)
run_intro_holding_esc "$work/show"
elapsed=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
((status == 0)) || fail "the intro returned $status, expected 0; its stderr: $(cat "$work/stderr")"
[[ -s $work/audio.raw ]] || fail "no sound was written to $SDL_DISKAUDIOFILE"
# 16-bit samples; count those that are clearly audible.
loud=$(od -An -v -td2 -w2 "$work/audio.raw" | awk '{ v = $1 < 0 ? -$1 : $1; if (v > 500) n++ } END { print n + 0 }')
total=$(($(stat -c %s "$work/audio.raw") / 2))
((loud > 0)) || fail "the sound is silent ($total samples, none above 500)"
echo "intro_e2e: run with Esc held: return code 0 after $elapsed s; $loud of $total samples audible"

# 2. No module in the folder.
mkdir "$work/empty"
rm -f "$work/audio.raw"
run_intro_holding_esc "$work/empty"
((status == 1)) || fail "without BUGTHEME.MOD the intro returned $status, expected 1; its stderr: $(cat "$work/stderr")"
grep -qF -- "    File or path not found!" "$work/stderr" ||
  fail "without BUGTHEME.MOD the intro did not print '    File or path not found!'; its stderr: $(cat "$work/stderr")"
echo "intro_e2e: run without BUGTHEME.MOD: '    File or path not found!' and return code 1"
echo "intro_e2e: passed"
