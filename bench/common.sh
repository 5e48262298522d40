# Shared by the benchmark scripts: a Release build with the benchmarks in build-bench and the chapter
# corpus in the work folder. Sets root, work, build, cli and corpus.
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/velmo-bench}
build="$root/build-bench"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMO_BENCH=ON -DVELMO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target velmo-cli velmo_make_corpus velmo_runtime >/dev/null
cli="$build/bin/velmo-cli"
mkdir -p "$work"
corpus="$work/corpus"
[ -d "$corpus" ] || "$build/bin/velmo_make_corpus" "$corpus" 2000 25000
