#!/usr/bin/env bash
# Checks the run command as a user meets it on a fresh clone: a copy of this
# checkout's tracked files, with no build folder, where `scripts/run` must
# build the intro and its music and play the show. Under Xvfb, with SDL's
# dummy audio driver (no sound device), Esc held once the window is up: the
# run returns 0 and prints no start-up failure message.
# Usage: tests/e2e/run_command_check.sh (needs scripts/setup --test first)
set -u

name=run_command_check
RUN_SECONDS=40
WINDOW_SECONDS=240   # the build comes first
source "$(dirname "$0")/session.sh"
export SDL_AUDIODRIVER=dummy

root=$(git -C "$(dirname "$0")" rev-parse --show-toplevel) || fail "not in a git checkout"
mkdir "$work/clone"
git -C "$root" ls-files -z | (cd "$root" && xargs -0 cp --parents -t "$work/clone") ||
  fail "cannot copy the checkout"

run_holding_esc "$work/clone" scripts/run
((status == 0)) || fail "scripts/run returned $status, expected 0; its stderr: $(cat "$work/stderr")"
for message in "    Internal Error." "    File or path not found!" "    Not enough memory!"; do
  grep -qF -- "$message" "$work/stderr" && fail "scripts/run printed '$message'; its stderr: $(cat "$work/stderr")"
done
echo "$name: passed: scripts/run on a fresh copy built and played the show and returned 0"
