# The reference a plain script gives: every line of every file followed by <BR>, nothing else.
import os
import sys

source, target = sys.argv[1], sys.argv[2]
os.makedirs(target, exist_ok=True)
for name in os.listdir(source):
    with open(os.path.join(source, name), encoding="gbk", errors="replace") as f:
        body = "".join(line.rstrip("\r\n") + "<BR>" for line in f)
    with open(os.path.join(target, name + ".htm"), "w", encoding="gbk", errors="xmlcharrefreplace") as f:
        f.write("<HTML><BODY>" + body + "</BODY></HTML>\r\n")
