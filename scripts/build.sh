#!/usr/bin/env bash
# Configures and builds one build tree. Usage: scripts/build.sh <build-dir> [cmake options...]
# Ninja compiles every object as soon as its own inputs are ready (static
# libraries do not wait for the layers below them to finish); ccache, when
# installed, serves unchanged objects from the previous builds on this machine.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
gen=()
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    gen=(-G Ninja)
fi
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # Objects compiled in another clone of the tree are reused here.
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)}
    export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
cmake -S . -B "$dir" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_OPTIMIZE_DEPENDENCIES=ON \
    "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
