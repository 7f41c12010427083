#!/usr/bin/env bash
# The game's CPU share at an idle title screen in a virtual X display with no
# GPU (Xvfb), as a new user without a graphics driver would run it. Needs
# Xvfb (apt-get install xvfb). Usage: bench/idle_cpu.sh [GAME] [SECONDS]
# Extra environment (SDL_RENDER_DRIVER=...) is passed on, for comparisons.
set -euo pipefail
game=${1:-build-bench/zindle-farm}
seconds=${2:-10}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1
DISPLAY=$display XDG_DATA_HOME=$work XDG_RUNTIME_DIR=$work SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
  "$game" >"$work/out.txt" 2>&1 &
game_pid=$!
# Until the title screen shows: the settings are written at set-up, then the
# load takes a second or two.
for _ in $(seq 100); do
  [ -f "$work/Morvane Games/Zindle Farm/MorvaneGames/config.ini" ] && break
  sleep 0.1
done
sleep 3
ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
sleep "$seconds"
t1=$(ticks)
threads=$(awk '/^Threads:/ {print $2}' "/proc/$game_pid/status")
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$seconds" -v th="$threads" \
  'BEGIN { printf "idle title screen: %.3f of a core over %d s, %d threads\n", (b - a) / hz / s, s, th }'
