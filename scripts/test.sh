#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test three ways:
#   build/        the normal build, warnings as errors
#   build-asan/   the same suites under AddressSanitizer and UndefinedBehaviorSanitizer
#   build-fuzz/   the libFuzzer targets (clang), replaying their seed corpora
# Drawing tests need a display: the suites run inside one Xvfb server with a
# 24-bit screen, and sound goes to SDL's dummy driver.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/install-deps.sh

export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=suppressions=$root/scripts/ubsan.supp:print_stacktrace=1:halt_on_error=1
jobs=$(nproc)

run_suites() {
    xvfb-run -a -s '-screen 0 1280x720x24' \
        ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$jobs"
}

echo "== normal build"
bash scripts/build.sh build -DTESSARIL_WERROR=ON
run_suites build

echo "== sanitizer build"
bash scripts/build.sh build-asan -DTESSARIL_SANITIZE=ON -DTESSARIL_BENCH=OFF
run_suites build-asan

if ls fuzz/*.cpp >/dev/null 2>&1; then
    echo "== fuzz targets"
    CC=clang CXX=clang++ bash scripts/build.sh build-fuzz -DTESSARIL_FUZZ=ON
    for target in fuzz/*.cpp; do
        name=$(basename "$target" .cpp)
        corpus=fuzz/corpus/$name
        mkdir -p "$corpus"
        echo "-- replaying $corpus"
        "build-fuzz/bin/fuzz_$name" -runs=0 "$corpus"
    done
fi
echo "== all tests passed"
