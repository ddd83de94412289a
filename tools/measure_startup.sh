#!/usr/bin/env bash
# Start-up cost of a headless run: wall time to the first frame and peak RSS.
# Runs the program RUNS times (default 10), each with a fresh data folder, and
# prints the median time from launch to the end of the first frame (ms; the program
# writes that moment to stderr when MEKKANAUT_STARTUP_TRACE is set; "-" for a
# program that does not), the median wall time of the whole process (ms, with the
# exit save), the median CPU time (user + system, ms; less sensitive to a busy
# machine than the wall time) and the median peak RSS (MB).
#   tools/measure_startup.sh [binary] [extra program options...]
# Default binary: build/release/mekkanaut; default options: --quit-after=1.
# SAVED=1: each data folder gets a save from one unmeasured run first, so the
# measured start reads an existing save, as a returning player's does.
# Needs GNU time at /usr/bin/time (Debian package `time`).
set -euo pipefail

bin=${1:-build/release/mekkanaut}
shift || true
opts=("$@")
if [ ${#opts[@]} -eq 0 ]; then
  opts=(--quit-after=1)
fi
runs=${RUNS:-10}

if [ ! -x /usr/bin/time ]; then
  echo "measure_startup: /usr/bin/time is missing (apt-get install time)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

times=()
first=()
cpu=()
rss=()
for ((i = 0; i < runs; i++)); do
  data="$work/data$i"
  mkdir -p "$data"
  if [ "${SAVED:-0}" = 1 ]; then
    "$bin" --headless --data-dir="$data" "${opts[@]}" >/dev/null 2>&1
  fi
  # Wall-clock time in nanoseconds (the clock of the first-frame line), peak RSS from GNU time.
  start=$(date +%s%N)
  MEKKANAUT_STARTUP_TRACE=1 /usr/bin/time -f '%M %U %S' -o "$work/time$i" \
    "$bin" --headless --data-dir="$data" "${opts[@]}" >/dev/null 2>"$work/err$i"
  end=$(date +%s%N)
  times+=($(((end - start) / 1000)))
  traced=$(sed -n 's/^startup-trace: first frame finished at \([0-9]*\) us$/\1/p' "$work/err$i" | head -n 1)
  if [ -n "$traced" ]; then first+=($((traced - start / 1000))); fi
  read -r m u sys < <(tail -n 1 "$work/time$i")
  rss+=("$m")
  cpu+=($(awk -v u="$u" -v s="$sys" 'BEGIN { printf "%d", (u + s) * 1000000 }'))
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
t_us=$(median "${times[@]}")
f_us=-1
if [ ${#first[@]} -gt 0 ]; then f_us=$(median "${first[@]}"); fi
c_us=$(median "${cpu[@]}")
m_kb=$(median "${rss[@]}")
awk -v f="$f_us" -v t="$t_us" -v c="$c_us" -v m="$m_kb" -v n="$runs" 'BEGIN {
  first = f < 0 ? "-" : sprintf("%.1f ms", f / 1000)
  printf "runs %d  median first frame %s  median whole run %.1f ms (CPU %.0f ms)  median peak RSS %.1f MB\n",
    n, first, t / 1000, c / 1000, m / 1024 }'
