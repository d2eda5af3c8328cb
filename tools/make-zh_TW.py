#!/usr/bin/env python3
"""Makes the traditional-Chinese translation (zh_TW) from the simplified one (zh_CN).

Every translation of the zh_CN file goes through OpenCC's s2twp conversion (simplified to
Taiwan's standard, with its phrases); then the corrections (a file of lines
"text<TAB>replacement", # for a comment) replace each text wherever the conversion wrote it,
in the file's order: the terms Taiwan's software uses where OpenCC chose others, and the
toolbar's own texts, which stay as the toolbar shows them.

Usage: make-zh_TW.py OPENCC ZH_CN_TS CORRECTIONS OUT_TS
"""
import html
import re
import subprocess
import sys

NEWLINE = "\u2063"  # an invisible separator no translation holds: a newline inside a text

opencc, source_ts, corrections_file, out_ts = sys.argv[1:5]
text = open(source_ts, encoding="utf-8").read()

corrections = []
for number, line in enumerate(open(corrections_file, encoding="utf-8"), 1):
    line = line.rstrip("\n")
    if not line or line.startswith("#"):
        continue
    parts = line.split("\t")
    if len(parts) != 2 or not parts[0]:
        sys.exit(f"{corrections_file}:{number}: not 'text<TAB>replacement'")
    corrections.append((parts[0], parts[1]))

message = re.compile(r"(<source>)([^<]*)(</source>\s*<translation>)([^<]*)(</translation>)")
found = message.findall(text)
plain = [html.unescape(m[3]).replace("\n", NEWLINE) for m in found]
converted = subprocess.run(
    [opencc, "-c", "s2twp"], input="\n".join(plain) + "\n", capture_output=True, text=True,
    check=True).stdout.split("\n")[: len(plain)]
if len(converted) != len(plain):
    sys.exit("opencc gave back another number of lines")

used = set()
results = iter(converted)


def replace(m):
    translation = next(results).replace(NEWLINE, "\n")
    for wrong, right in corrections:
        if wrong in translation:
            translation = translation.replace(wrong, right)
            used.add(wrong)
    return m.group(1) + m.group(2) + m.group(3) + html.escape(translation, quote=False) + m.group(5)


out = message.sub(replace, text)
out = out.replace('language="zh_CN"', 'language="zh_TW"', 1)
unused = [wrong for wrong, _ in corrections if wrong not in used]
if unused:
    sys.exit("corrections no converted text needs: " + "; ".join(unused))
open(out_ts, "w", encoding="utf-8").write(out)
