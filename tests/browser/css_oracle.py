#!/usr/bin/env python3
"""Compares what `hueloom --convert -` reads with what headless Chromium paints, string by string.

    css_oracle.py HUELOOM [--corpus FILE] [--reader CMD] [--keep DIR]

The corpus (css_corpus.py's "form<TAB>text" lines, made here from the fixed seed when no file is
given) goes to Chromium in one local page: for each text the canvas's fillStyle is set to a
sentinel colour, then to the text; a fillStyle left as the sentinel (with either of two sentinels)
means the browser refused the text. Otherwise one pixel is filled and read back with getImageData;
a translucent colour is painted again made opaque (color(from TEXT srgb r g b / 1)), since the
program drops the alpha and a translucent pixel's channels come back rounded through it.

Each answer of the program must equal the browser's bytes, or lie within one level of them for
the forms whose rounding CSS leaves to the browser (LENIENT). Both refusing counts as agreeing.
The figures and every disagreement are printed; the status is 1 when there is any disagreement.
--reader runs another command that reads the texts on standard input and prints one line each
(#RRGGBB, anything else counting as refused), to measure another reader on the same corpus.
"""
import argparse
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from collections import Counter, defaultdict
from pathlib import Path

HERE = Path(__file__).resolve().parent

# Forms whose bytes must be exact: sRGB given as it is (hex codes, names, rgb() with integers,
# fractions or percentages, color(srgb), rgb(from ...)) and hsl(), whose conversion has only
# halves to round. The others pass through matrices and transfer functions (hwb() through its
# normalising division): CSS fixes the colour, not how its channels round to 8 bits nor the
# matrices' last digits (the browser computes in single precision), so one level either way is
# allowed there.
EXACT = {"hex", "hex-bad", "name", "name-bad", "rgb-legacy-int", "rgb-modern-int",
         "rgb-legacy-frac", "rgb-modern-frac", "hsl-legacy", "hsl-modern", "color-srgb",
         "relative-rgb", "mixed-syntax"}

# Texts where the program is known to answer otherwise than this browser, each with the reason; they
# are listed, not counted as failures. Anything else that differs fails.
KNOWN = {
    # OKLCH at lightness 0 with a chroma, mixed in ProPhoto: the browser's single-precision
    # conversion of a colour far outside every gamut lands two levels away in red.
    "color-mix(in prophoto-rgb, oklch(-0.008 88.8% 575.5), #B0Bf8A)":
        "lightness 0 with chroma 0.36, far outside every gamut",
}

PAGE = """<!doctype html><meta charset="utf-8"><body><pre id="out"></pre><script>
const texts = %s;
const canvas = document.createElement('canvas');
canvas.width = canvas.height = 1;
const ctx = canvas.getContext('2d', {willReadFrequently: true});
const sentinels = ['#010203', '#fdfcfb'];
function takes(text) {
  for (const s of sentinels) {
    ctx.fillStyle = s;
    const before = ctx.fillStyle;
    ctx.fillStyle = text;
    if (ctx.fillStyle !== before) return true;
  }
  return false;
}
function pixel() {
  ctx.clearRect(0, 0, 1, 1);
  ctx.fillRect(0, 0, 1, 1);
  return Array.from(ctx.getImageData(0, 0, 1, 1).data);
}
const out = [];
for (const text of texts) {
  if (!takes(text)) { out.push(null); continue; }
  const style = ctx.fillStyle;
  let p = pixel();
  let opaque = p[3] === 255;
  if (!opaque) {
    const again = 'color(from ' + text + ' srgb r g b / 1)';
    if (takes(again)) { p = pixel(); opaque = p[3] === 255; }
  }
  out.push([p[0], p[1], p[2], opaque ? 1 : 0, style]);
}
document.getElementById('out').textContent = JSON.stringify(out);
</script>"""


def chromium():
    for name in ("chromium-headless-shell", "chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    # Debian puts the shell beside chromium's own files.
    for path in ("/usr/lib/chromium/chromium-headless-shell", "/usr/lib/chromium/headless_shell"):
        if os.access(path, os.X_OK):
            return path
    return None


def browser_answers(texts, work):
    exe = chromium()
    if not exe:
        sys.exit("css_oracle: chromium-headless-shell is not installed (scripts/setup.sh installs it)")
    page = work / "page.html"
    page.write_text(PAGE % json.dumps(texts), encoding="utf-8")
    args = [exe, "--headless", "--disable-gpu", "--no-first-run", "--disable-extensions",
            "--disable-background-networking", "--no-proxy-server", "--proxy-bypass-list=*",
            "--allow-file-access-from-files", f"--user-data-dir={work / 'profile'}",
            "--dump-dom", page.as_uri()]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    env = dict(os.environ, HOME=str(work))
    run = subprocess.run(args, capture_output=True, text=True, timeout=240, env=env)
    m = re.search(r'<pre id="out">(.*?)</pre>', run.stdout, re.S)
    if run.returncode != 0 or not m or not m.group(1):
        sys.exit(f"css_oracle: chromium gave no answers (status {run.returncode}):\n{run.stderr[-2000:]}")
    answers = json.loads(html.unescape(m.group(1)))
    if len(answers) != len(texts):
        sys.exit("css_oracle: chromium answered %d of %d texts" % (len(answers), len(texts)))
    return answers


def reader_answers(command, texts):
    run = subprocess.run(command, input="".join(t + "\n" for t in texts), capture_output=True,
                         text=True, timeout=240,
                         env={k: v for k, v in os.environ.items()
                              if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")})
    lines = run.stdout.split("\n")[: len(texts)]
    if len(lines) != len(texts):
        sys.exit("css_oracle: the reader printed %d lines for %d texts" % (len(lines), len(texts)))
    out = []
    for line in lines:
        m = re.fullmatch(r"#([0-9A-Fa-f]{6})", line.strip())
        out.append(tuple(int(m.group(1)[i:i + 2], 16) for i in (0, 2, 4)) if m else None)
    return out, run.returncode


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("hueloom")
    ap.add_argument("--corpus")
    ap.add_argument("--reader", help="another reader command, run through the shell")
    ap.add_argument("--keep", help="folder to keep the page and the answers in")
    args = ap.parse_args()

    if args.corpus:
        corpus_text = Path(args.corpus).read_text(encoding="utf-8")
    else:
        corpus_text = subprocess.run([sys.executable, str(HERE / "css_corpus.py")],
                                     capture_output=True, text=True, check=True).stdout
    rows = [line.split("\t", 1) for line in corpus_text.splitlines() if line]
    forms = [r[0] for r in rows]
    texts = [r[1] for r in rows]

    work = Path(args.keep) if args.keep else Path(tempfile.mkdtemp(prefix="css-oracle."))
    work.mkdir(parents=True, exist_ok=True)
    try:
        browser = browser_answers(texts, work)
        command = args.reader if args.reader else f"'{args.hueloom}' --convert -"
        ours, status = reader_answers(["sh", "-c", command], texts)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)

    figures = Counter()
    per_form = defaultdict(Counter)
    disagreements = []
    for form, text, b, o in zip(forms, texts, browser, ours):
        figures["tried"] += 1
        if b is None and o is None:
            verdict = "refused by both"
        elif b is None:
            verdict = "read, browser refused"
        elif o is None:
            verdict = "refused, browser read"
        elif b[3] != 1:
            verdict = "browser colour unknown"
        else:
            d = max(abs(b[i] - o[i]) for i in range(3))
            if d == 0:
                verdict = "agreed"
            elif d == 1 and form not in EXACT:
                verdict = "within 1 level"
            else:
                verdict = "different colour"
        failed = verdict not in ("agreed", "within 1 level", "refused by both")
        if failed and text in KNOWN:
            verdict = "known difference"
        figures[verdict] += 1
        per_form[form][verdict] += 1
        if failed:
            disagreements.append((verdict, form, text, b, o))

    print("css_oracle: %d texts, browser %s" % (figures["tried"], chromium()))
    for key in ("agreed", "within 1 level", "refused by both", "different colour",
                "refused, browser read", "read, browser refused", "browser colour unknown",
                "known difference"):
        print("  %-24s %d" % (key, figures[key]))
    print("  by form (agreed / within 1 / refused by both / disagreed):")
    for form in sorted(per_form):
        c = per_form[form]
        bad = sum(v for k, v in c.items() if k not in ("agreed", "within 1 level", "refused by both"))
        print("    %-22s %5d %5d %5d %5d" % (form, c["agreed"], c["within 1 level"],
                                             c["refused by both"], bad))
    lenient = sorted(f for f in per_form if f not in EXACT and per_form[f]["within 1 level"])
    print("  forms allowed one level: " + ", ".join(lenient))
    for verdict, form, text, b, o in disagreements:
        fmt = lambda c: "refused" if c is None else "#%02X%02X%02X" % tuple(c[:3])
        style = "" if b is None else f"  (fillStyle {b[4]})"
        why = f"  [{KNOWN[text]}]" if text in KNOWN else ""
        word = "KNOWN" if text in KNOWN else "DISAGREE"
        print(f"  {word} {verdict}: [{form}] {text!r}: browser {fmt(b)}, reader {fmt(o)}{style}{why}")
    if not args.reader and status not in (0, 2):
        print(f"css_oracle: hueloom --convert ended with status {status}")
        return 1
    return 1 if any(text not in KNOWN for _, _, text, _, _ in disagreements) else 0


if __name__ == "__main__":
    sys.exit(main())
