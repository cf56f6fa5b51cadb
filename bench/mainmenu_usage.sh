#!/usr/bin/env bash
# CPU share and resident memory of the real program idling at the main menu,
# beside a bare window (bench_bare_window: a GL context, a clear and a swap one
# pass in 60, as the menu presents an unchanged frame) measured in the same run.
# Both run at once, each under its own Xvfb with no sound device; after they
# settle, /proc is read for a while, the programs' and the X servers':
#   bash bench/mainmenu_usage.sh [path/to/Tessaril] [settle seconds] [measure seconds]
# The bare window is taken from beside the program (or TESSARIL_BARE_WINDOW).
# For each it prints the share of one core used over the measured span by the
# program (every thread: the GL driver's included) and by its X server, the
# program's resident set at the end and its peak (MiB), and the load average.
set -euo pipefail

program=${1:-build/bin/Tessaril}
settle=${2:-3}
span=${3:-10}
program=$(realpath "$program")

if [ -n "${TESSARIL_USAGE_INNER:-}" ]; then
    # One program under this Xvfb: the server is this shell's sibling.
    "$program" >/dev/null 2>&1 &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
    server=$(ps -o pid=,comm= --ppid "$PPID" | awk '$2 == "Xvfb" { print $1; exit }')

    ticks=$(getconf CLK_TCK)
    cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
    status_kib() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }

    sleep "$settle"
    kill -0 "$pid" 2>/dev/null || { echo "$(basename "$program") ended before it was measured" >&2; exit 1; }
    first=$(cpu_ticks "$pid")
    firstServer=$([ -n "$server" ] && cpu_ticks "$server" || echo 0)
    start=$(date +%s.%N)
    sleep "$span"
    last=$(cpu_ticks "$pid")
    lastServer=$([ -n "$server" ] && cpu_ticks "$server" || echo 0)
    end=$(date +%s.%N)

    name=${TESSARIL_USAGE_NAME:-$(basename "$program")}
    awk -v n="$name" -v t="$((last - first))" -v x="$((lastServer - firstServer))" -v hz="$ticks" \
        -v a="$start" -v b="$end" -v rss="$(status_kib VmRSS)" -v peak="$(status_kib VmHWM)" \
        -v load="$(cut -d' ' -f1-3 /proc/loadavg)" \
        'BEGIN { printf "%-18s cpu_percent_of_one_core %5.1f  x_server_percent %5.1f  rss_mib %6.1f  peak_rss_mib %6.1f  load %s\n",
                 n, 100.0 * t / hz / (b - a), 100.0 * x / hz / (b - a), rss / 1024.0, peak / 1024.0, load }'
    exit 0
fi

# Both at once, so that they share the machine's load.
bare=${TESSARIL_BARE_WINDOW:-$(dirname "$program")/bench_bare_window}
export SDL_AUDIODRIVER=dummy TESSARIL_USAGE_INNER=1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
TESSARIL_USAGE_NAME=game xvfb-run -a -s '-screen 0 1280x720x24' bash "$0" "$program" "$settle" "$span" \
    >"$out/game" &
game=$!
sleep 1 # xvfb-run -a picks a free display; two picking at once may pick the same one
if [ -x "$bare" ]; then
    TESSARIL_USAGE_NAME=bare_window xvfb-run -a -s '-screen 0 1280x720x24' bash "$0" "$bare" "$settle" "$span" \
        >"$out/bare" &
    wait $!
else
    echo "no $bare: build with -DTESSARIL_BENCH=ON for the bare window" >&2
fi
wait "$game"
cat "$out/game" "$out/bare" 2>/dev/null
