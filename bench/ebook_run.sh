#!/usr/bin/env bash
# An e-book of the chapter corpus: the whole build, the compiler's share of it (timed by a wrapper
# around chmcmd), Velmo's own share (the rest: conversion, project files, clean-up), and chmcmd alone
# on a copy of the same project, in the same go.
# Usage: bench/ebook_run.sh [WORK_FOLDER]
set -euo pipefail
source "$(dirname "$0")/common.sh"
export VELMO_HOME="$work/ebook-home"
"$cli" settings >/dev/null

# A chmcmd that times itself and keeps a copy of the project it was given.
wrap="$work/wrap"
mkdir -p "$wrap"
real=$(command -v chmcmd)
cat >"$wrap/chmcmd" <<WRAP
#!/usr/bin/env bash
rm -rf "$work/project-copy" && cp -r "\$PWD" "$work/project-copy"
start=\$(date +%s.%N)
"$real" "\$@"
status=\$?
echo "\$(date +%s.%N) - \$start" | bc >>"$work/compiler-times"
echo "\$@" >"$work/compiler-args"
exit \$status
WRAP
chmod +x "$wrap/chmcmd"
rm -f "$work/compiler-times"

runs=${RUNS:-3}
totals=()
for _ in $(seq "$runs"); do
  start=$(date +%s.%N)
  PATH="$wrap:$PATH" "$cli" ebook --type text --save "$work/ebook-out/" --quiet "$corpus"/*.txt >/dev/null
  totals+=("$(echo "$(date +%s.%N) - $start" | bc)")
done
read -r -a args <"$work/compiler-args"
alone=$(cd "$work/project-copy" && hyperfine --runs "$runs" --export-json "$work/chmcmd.json" "$real ${args[*]}" >/dev/null \
        && python3 -c "import json;print(json.load(open('$work/chmcmd.json'))['results'][0]['mean'])")

python3 - "$alone" "$work/compiler-times" "${totals[@]}" <<'PY'
import statistics, sys
alone = float(sys.argv[1])
compiler = statistics.mean(float(x) for x in open(sys.argv[2]).read().split())
total = statistics.mean(float(x) for x in sys.argv[3:])
own = total - compiler
print(f"whole e-book build   {total:7.2f} s")
print(f"  compiler (chmcmd)  {compiler:7.2f} s")
print(f"  Velmo's own share  {own:7.2f} s   = {own / compiler:.2f} x the compiler")
print(f"chmcmd alone         {alone:7.2f} s   (whole build = {total / alone:.2f} x chmcmd alone)")
PY
