#!/usr/bin/env bash
# A whole text run (style-sheet mode, link recognition, five keywords) over the chapter corpus, timed
# with hyperfine against plain tools over the same files in the same go, printed as ratios; and the
# peak memory of the run for the whole corpus and for a tenth of it.
# Usage: bench/engine_run.sh [WORK_FOLDER]   (pandoc joins the references when PANDOC=1)
set -euo pipefail
source "$(dirname "$0")/common.sh"
export VELMO_HOME="$work/home"
"$cli" settings >/dev/null
printf '春风\r\n江河\r\n书画\r\nexample\r\n山川\r\n\r\n' | iconv -f UTF-8 -t GBK >"$VELMO_HOME/cfg/cfg32"
printf 'a.htm\r\nb.htm\r\nc.htm\r\nd.htm\r\ne.htm\r\n\r\n' >"$VELMO_HOME/cfg/cfg33"
printf 'body{font:16px serif}\r\n' >"$work/look.css"

echo "corpus: $(ls "$corpus" | wc -l) files, $(du -sh "$corpus" | cut -f1)"
commands=(
  -n velmo "$cli convert --type text --css $work/look.css --recognize-links --save $work/out/ --quiet $corpus/*.txt"
  -n cat "cat $corpus/* >/dev/null"
  -n cp "rm -rf $work/cp && cp -r $corpus $work/cp"
  -n iconv "iconv -f GBK -t UTF-8 $corpus/* >/dev/null"
  -n python "python3 $root/bench/naive_line_break.py $corpus $work/py"
)
if [ "${PANDOC:-0}" = 1 ]; then
  commands+=(-n pandoc "mkdir -p $work/pd && for f in $corpus/*.txt; do iconv -f GBK -t UTF-8 \$f | pandoc -s -f markdown -t html -o $work/pd/\$(basename \$f).htm --metadata title=x; done")
fi
hyperfine --warmup 1 --runs "${RUNS:-5}" --export-json "$work/results.json" "${commands[@]}" >/dev/null

python3 - "$work/results.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
velmo = results["velmo"]["mean"]
print(f"{'command':10} {'mean s':>8} {'velmo / it':>11}")
for name, r in results.items():
    print(f"{name:10} {r['mean']:8.3f} {velmo / r['mean']:11.2f}")
PY

peak() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1; }
mkdir -p "$work/tenth" && cp "$corpus"/chapter01[0-9]*.txt "$work/tenth/" 2>/dev/null || true
all=$(peak "$cli" convert --type text --css "$work/look.css" --recognize-links --save "$work/out/" --quiet "$corpus"/*.txt)
tenth=$(peak "$cli" convert --type text --css "$work/look.css" --recognize-links --save "$work/out/" --quiet "$work/tenth"/*.txt)
largest=$(find "$corpus" -type f -printf "%s %p\n" | sort -n | tail -n 1 | cut -d" " -f2)
echo "peak memory: whole corpus ${all} KiB, $(ls "$work/tenth" | wc -l) files ${tenth} KiB; largest file $(du -k "$largest" | cut -f1) KiB"
