#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test two ways:
#   build/        the normal build, warnings as errors
#   build-asan/   the same suites under AddressSanitizer and UndefinedBehaviorSanitizer,
#                 and every fuzz target replaying its seed corpus
# Drawing tests need a display: the suites run inside one Xvfb server with a
# 24-bit screen, and sound goes to SDL's dummy driver. Each phase's wall time is
# printed as it ends and again, all together, at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

phases=()
phase_start=$SECONDS
phase_name=""
begin() {
    phase_name=$1
    phase_start=$SECONDS
    echo "== $phase_name"
}
finish() {
    local took=$((SECONDS - phase_start))
    phases+=("$(printf '%6d s  %s' "$took" "$phase_name")")
    echo "-- $phase_name: ${took} s"
}
summary() {
    echo "== time of each phase"
    printf '%s\n' "${phases[@]}"
    printf '%6d s  all\n' "$SECONDS"
}
trap 'summary' EXIT

begin "install"
bash scripts/install-deps.sh
finish

export SDL_AUDIODRIVER=dummy
# intercept_tls_get_addr=0: GCC 12's leak checker sizes a dynamic TLS block it
# cannot place by reading the 16 bytes before it as an old glibc header. When
# glibc mallocs Mesa's block at a page offset of 16 (now and then, as the
# allocation order falls out), those bytes are the allocator's own chunk header,
# and the check at exit scans from a stack-depot id as if it were an address
# and crashes ("Tracer caught signal 11", addr 0x2150). Only Mesa's modules
# have dynamic TLS here, and nothing of ours lives in it; without the
# interception the suites report no leak they did not report before.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=suppressions=$root/scripts/ubsan.supp:print_stacktrace=1:halt_on_error=1
jobs=$(nproc)

# -noreset: by default the server starts over whenever its last client leaves,
# and a test that connects in that moment finds no display (SDL then falls
# back to another video driver, or the test fails to start).
run_suites() {
    xvfb-run -a -s '-screen 0 1280x720x24 -noreset' \
        ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$jobs"
}

begin "normal build"
bash scripts/build.sh build -DTESSARIL_WERROR=ON
finish
begin "normal suites"
run_suites build
finish

begin "sanitizer build"
bash scripts/build.sh build-asan -DTESSARIL_SANITIZE=ON -DTESSARIL_BENCH=OFF
finish
begin "sanitizer suites"
run_suites build-asan
finish

echo "== all tests passed"
