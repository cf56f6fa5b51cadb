#!/usr/bin/env bash
# CPU share and resident memory of the real program idling at the main menu.
# Starts build/bin/Tessaril (or the program given) under its own Xvfb with no
# sound device, lets it settle, then reads /proc for a while:
#   bash bench/mainmenu_usage.sh [path/to/Tessaril] [settle seconds] [measure seconds]
# Prints the share of one core used over the measured span (every thread of
# the process: the driver's included), the resident set at the end and its peak.
set -euo pipefail

program=${1:-build/bin/Tessaril}
settle=${2:-3}
span=${3:-10}
program=$(realpath "$program")

if [ -z "${TESSARIL_USAGE_INNER:-}" ]; then
    export TESSARIL_USAGE_INNER=1 SDL_AUDIODRIVER=dummy
    exec xvfb-run -a -s '-screen 0 1280x720x24' bash "$0" "$program" "$settle" "$span"
fi

"$program" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
status_kb() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }

sleep "$settle"
kill -0 "$pid" 2>/dev/null || { echo "the program ended before it was measured" >&2; exit 1; }
first=$(cpu_ticks)
start=$(date +%s.%N)
sleep "$span"
last=$(cpu_ticks)
end=$(date +%s.%N)

awk -v t="$((last - first))" -v hz="$ticks" -v a="$start" -v b="$end" \
    'BEGIN { printf "cpu_percent_of_one_core %.1f\n", 100.0 * t / hz / (b - a) }'
echo "rss_mb $(( $(status_kb VmRSS) / 1024 ))"
echo "peak_rss_mb $(( $(status_kb VmHWM) / 1024 ))"
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
