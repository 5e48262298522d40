#!/usr/bin/env bash
# The hand-off to the helper programs, timed with hyperfine in one go against its references:
# 1. ten small Word documents: the whole hand-off (velmo-cli convert --type word: hand-off files, the
#    helper, one LibreOffice session, "处理完毕！") against ten separate soffice --convert-to calls and
#    against one soffice call with all ten (each reference on a LibreOffice profile of its own, kept
#    warm like Velmo's);
# 2. a large saved web page (PAGE_MB, default 200) to text by the streamed method: time against cat
#    (reading the file) and the helper's peak memory.
# Usage: bench/office_run.sh [WORK_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/velmo-office-bench}
build="$root/build-bench"
mkdir -p "$work"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMO_BENCH=ON -DVELMO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target velmo-cli >/dev/null
cli="$build/bin/velmo-cli"
export VELMO_HOME="$work/home" XDG_CACHE_HOME="$work/cache"
"$cli" settings >/dev/null

# Ten small documents, made by LibreOffice from flat OpenDocument texts.
docs="$work/docs"
if [ ! -f "$docs/doc10.docx" ]; then
  mkdir -p "$docs/src"
  for i in $(seq 1 10); do
    python3 - "$docs/src/doc$i.fodt" "$i" <<'PY'
import sys
paragraphs = "".join(f"<text:p>第{sys.argv[2]}篇 第{n}段：河面上起了一层薄雾，船家在岸边等候第一批客人。</text:p>" for n in range(40))
open(sys.argv[1], "w").write('<?xml version="1.0" encoding="UTF-8"?><office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">'
    f'<office:body><office:text>{paragraphs}</office:text></office:body></office:document>')
PY
  done
  soffice "-env:UserInstallation=file://$work/make-profile" --headless --convert-to docx --outdir "$docs" "$docs"/src/*.fodt >/dev/null 2>&1
fi

filter='htm:HTML (StarWriter)'
hyperfine --warmup 1 --runs "${RUNS:-5}" --export-json "$work/office.json" \
  -n velmo "$cli convert --type word --save $work/velmo-out --quiet $docs/doc1.docx $docs/doc2.docx $docs/doc3.docx $docs/doc4.docx $docs/doc5.docx $docs/doc6.docx $docs/doc7.docx $docs/doc8.docx $docs/doc9.docx $docs/doc10.docx" \
  -n ten-calls "for f in $docs/*.docx; do soffice -env:UserInstallation=file://$work/ref-profile-1 --headless --convert-to '$filter' --outdir $work/ref-out-1 \$f; done" \
  -n one-call "soffice -env:UserInstallation=file://$work/ref-profile-2 --headless --convert-to '$filter' --outdir $work/ref-out-2 $docs/*.docx" \
  >/dev/null 2>&1

# A large page: the same block of paragraphs, a table and a script, over and over.
page="$work/large.htm"
mb=${PAGE_MB:-200}
if [ ! -f "$page" ] || [ "$(($(stat -c %s "$page") / 1048576))" -lt "$mb" ]; then
  python3 - "$page" "$mb" <<'PY'
import sys
block = ("<div class=c><p>书铺里的午后，老板把新到的书&nbsp;一本本摆上柜台。<br>窗外的雨声&amp;风声混在一起。</p>"
         "<table><tr><td>书名</td><td>价格</td></tr></table><script>var x = '<p>不是正文</p>';</script></div>\n").encode()
with open(sys.argv[1], "wb") as f:
    f.write(b"<html><head><meta charset=utf-8><title>Large</title></head><body>\n")
    for _ in range(int(sys.argv[2]) * 1048576 // len(block)):
        f.write(block)
    f.write(b"</body></html>\n")
PY
fi
hyperfine --runs "${PAGE_RUNS:-3}" --export-json "$work/page.json" \
  -n cat "cat $page" \
  -n streamed "$cli convert --type web --method 1 --save $work/page-out --quiet $page" \
  >/dev/null 2>&1
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
# The helper itself does the reading; its peak is what counts.
cat >"$work/peak-helper.sh" <<SH
#!/bin/sh
printf '%s\r\n\r\n' "$page" > "$VELMO_HOME/res/tarnex.qrz"
printf '%s\r\n' "$work/page-out/" > "$VELMO_HOME/res/quibvelmo.qrz"
VELMO_OPEN_RESULT=0 exec "\$1"
SH
chmod +x "$work/peak-helper.sh"
helper_kb=$(peak "$work/peak-helper.sh" "$build/bin/quibht")

python3 - "$work/office.json" "$work/page.json" "$helper_kb" "$mb" <<'PY'
import json, sys
office = {r["command"]: r["mean"] for r in json.load(open(sys.argv[1]))["results"]}
page = {r["command"]: r["mean"] for r in json.load(open(sys.argv[2]))["results"]}
v, ten, one = office["velmo"], office["ten-calls"], office["one-call"]
print("ten small Word documents")
print(f"  velmo hand-off     {v:6.2f} s")
print(f"  ten soffice calls  {ten:6.2f} s   velmo = {v / ten:.2f} x")
print(f"  one soffice call   {one:6.2f} s   velmo = {v / one:.2f} x  ({v - one:+.2f} s; target: at most +1 s)")
print(f"a {sys.argv[4]} MB saved page to text")
print(f"  cat                {page['cat']:6.2f} s")
print(f"  streamed method    {page['streamed']:6.2f} s   = {page['streamed'] / page['cat']:.1f} x cat")
print(f"  peak memory of the streamed helper: {int(sys.argv[3]) / 1024:.0f} MB")
PY
