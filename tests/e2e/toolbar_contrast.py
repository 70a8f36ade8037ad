"""Contrast of each toolbar picture and separator against the toolbar's background in a screenshot.

Usage: toolbar_contrast.py SHOT.ppm < rectangles (lines "kind x y w h name", from atspi_tree.py)
Prints one line per item: its name, the strongest contrast ratio of its pixels against the
background, and how many of its pixels reach 3:1 (the least contrast asked of a picture that
carries meaning). Exits 1 when an item has fewer such pixels than it needs to show its shape.
"""
import sys

NEEDED_ICON = 30  # pixels at 3:1 or more, an eighth of a 16 x 16 picture: a shape one can make out
NEEDED_SEPARATOR = 8


def read_ppm(path):
    data = open(path, "rb").read()
    magic, w, h, maxval, pixels = data.split(maxsplit=4)
    if magic != b"P6" or maxval != b"255":
        sys.exit(f"{path}: not an 8-bit PPM picture")
    return int(w), int(h), pixels


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def ratio(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def main():
    w, h, px = read_ppm(sys.argv[1])

    def at(x, y):
        i = (y * w + x) * 3
        return tuple(px[i:i + 3])

    ok = True
    for line in sys.stdin:
        kind, x, y, bw, bh, name = line.split(maxsplit=5)
        x, y, bw, bh, name = int(x), int(y), int(bw), int(bh), name.strip()
        background = at(x, y)  # the item's corner, which neither picture nor line reaches
        pixels = [at(i, j) for j in range(y, y + bh) for i in range(x, x + bw)]
        ratios = [ratio(p, background) for p in pixels]
        strong = sum(r >= 3 for r in ratios)
        needed = NEEDED_SEPARATOR if kind == "separator" else NEEDED_ICON
        verdict = "ok" if strong >= needed else "TOO FAINT"
        ok = ok and strong >= needed
        print(f"{kind:9} {name:10} background #{bytes(background).hex()} "
              f"strongest {max(ratios):.2f}:1, {strong} pixels at 3:1 or more  {verdict}")
    sys.exit(0 if ok else 1)


main()
