#!/usr/bin/env bash
# Runs a command on an X display of its own (a private Xvfb, 1280 x 720 x 24),
# so that no other program's window, focus or pointer on a shared display
# reaches it. The server keeps running between the command's connections
# (-noreset), so that a test that reconnects never meets it starting over.
# Usage: own_display.sh <command> [args...]
set -euo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
exec 3<>"$fifo"
rm -f "$fifo"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
read -r -t 30 number <&3 || { echo "own_display.sh: Xvfb did not start" >&2; exit 1; }
exec 3>&-
export DISPLAY=":$number"
status=0
"$@" || status=$?
exit "$status"
