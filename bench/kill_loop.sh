#!/usr/bin/env bash
# velmo-cli killed with SIGKILL at random moments of "settings set" and of "convert", a few hundred times
# each: checks after every kill that each settings file is its old or its new whole self, that a result
# folder with an index page holds the whole run and that every page is whole, and prints the figures.
# Usage: bench/kill_loop.sh [ROUNDS]   (default 300 of each; the tests run 40; VELMO_BUILD picks the
# build folder, build/ unless set)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMO_BUILD:-$root/build}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target velmo-cli velmo_cli_tests velmo_runtime >/dev/null
VELMO_KILL_ROUNDS=${1:-300} "$build/bin/velmo_cli_tests" --gtest_filter='KillCli.*' --gtest_brief=1
