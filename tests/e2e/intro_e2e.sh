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
name=intro_e2e
# Longest a run with Esc held may take: well under the 53 s that the show
# lasts without Esc, so a run that ends in time has seen Esc.
RUN_SECONDS=40
WINDOW_SECONDS=20
source "$(dirname "$0")/session.sh"

for tool in od awk; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[[ -x $intro ]] || fail "no intro at $intro"
[[ -f $module ]] || fail "no module at $module"
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE=$work/audio.raw

# 1. A whole run with Esc held.
mkdir "$work/show"
cp "$module" "$work/show/BUGTHEME.MOD"
start=$(date +%s.%N)
run_holding_esc "$work/show" "$intro"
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
run_holding_esc "$work/empty" "$intro"
((status == 1)) || fail "without BUGTHEME.MOD the intro returned $status, expected 1; its stderr: $(cat "$work/stderr")"
grep -qF -- "    File or path not found!" "$work/stderr" ||
  fail "without BUGTHEME.MOD the intro did not print '    File or path not found!'; its stderr: $(cat "$work/stderr")"
echo "intro_e2e: run without BUGTHEME.MOD: '    File or path not found!' and return code 1"
echo "intro_e2e: passed"
