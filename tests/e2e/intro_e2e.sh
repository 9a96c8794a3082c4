#!/usr/bin/env bash
# End-to-end test of the built intro in a real X server (Xvfb), with SDL's
# disk audio driver writing the sound to a file:
#   1. With BUGTHEME.MOD in its folder and Esc held from the moment its window
#      appears, the intro runs through to the end and returns 0, and the sound
#      it wrote is not silent.
#   2. In a folder without BUGTHEME.MOD it prints "    File or path not
#      found!" on standard error, and a line that names the folder it looked
#      in, and returns 1.
#   3. The module is found as bugtheme.mod too, as DOS finds a file whatever
#      the letter case of its name.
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
grep -qF -- "intro: BUGTHEME.MOD is not in $work/empty" "$work/stderr" ||
  fail "without BUGTHEME.MOD the intro did not say where it looked; its stderr: $(cat "$work/stderr")"
echo "intro_e2e: run without BUGTHEME.MOD: '    File or path not found!', the folder named, return code 1"

# 3. The module in lower case.
mkdir "$work/lower"
cp "$module" "$work/lower/bugtheme.mod"
run_holding_esc "$work/lower" "$intro"
((status == 0)) || fail "with bugtheme.mod the intro returned $status, expected 0; its stderr: $(cat "$work/stderr")"
echo "intro_e2e: run with bugtheme.mod: return code 0"
echo "intro_e2e: passed"
