"""Contrast ratios and colour-vision simulations for the View menu's end-to-end script, written
from the published formulas apart from the program, and a reader of a window's accessible texts.

  view_lib.py ratio RRGGBB RRGGBB          the ratio as shown, two decimals cut: 4.47
  view_lib.py simulate VISION RRGGBB       the colour as that vision sees it
  view_lib.py compare VISION NORMAL SIM X Y W H
                                           every pixel of the rectangle of SIM is the simulation of
                                           the same pixel of NORMAL (two PPM screenshots)
  view_lib.py names TITLE                  the accessible names and texts under the window
"""
import math
import sys

MATRICES = {  # Machado, Oliveira and Fernandes (2009), severity 1.0, on linear RGB
    "protan": [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216], [-0.003882, -0.048116, 1.051998]],
    "deutan": [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.011820, 0.042940, 0.968881]],
    "tritan": [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602], [0.004733, 0.691367, 0.303900]],
}


def to_linear(c):
    c /= 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_code(v):
    v = min(max(v, 0.0), 1.0)
    c = 12.92 * v if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055
    return int(math.floor(c * 255 + 0.5))


def rgb(hexcode):
    return tuple(int(hexcode[i:i + 2], 16) for i in (0, 2, 4))


def luminance(c):
    r, g, b = (to_linear(x) for x in c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def simulate(vision, c):
    if vision == "normal":
        return tuple(c)
    if vision == "achromat":
        grey = to_code(luminance(c))
        return (grey, grey, grey)
    lin = [to_linear(x) for x in c]
    return tuple(to_code(sum(m * v for m, v in zip(row, lin))) for row in MATRICES[vision])


def ratio_text(a, b):
    la, lb = luminance(a), luminance(b)
    q = (max(la, lb) + 0.05) / (min(la, lb) + 0.05)
    h = math.floor(q * 100 + 1e-9)
    return "%d.%02d" % (h // 100, h % 100)


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    return int(fields[1]), data[pos + 1:]


def compare(vision, normal, simulated, x, y, w, h):
    width, a = read_ppm(normal)
    _, b = read_ppm(simulated)
    cache, bad, checked = {}, [], 0
    for row in range(y, y + h):
        for col in range(x, x + w):
            i = 3 * (row * width + col)
            src = tuple(a[i:i + 3])
            if src not in cache:
                cache[src] = simulate(vision, src)
            checked += 1
            if tuple(b[i:i + 3]) != cache[src]:
                bad.append((col, row, src, tuple(b[i:i + 3]), cache[src]))
    print("%s: %d pixels, %d colours, %d differ" % (vision, checked, len(cache), len(bad)))
    for col, row, src, got, want in bad[:5]:
        print("  at %d,%d: %s shows %s, want %s" % (col, row, src, got, want))
    return not bad


def names(title):
    import pyatspi  # the system's Python has it (python3-pyatspi)
    out = []

    def walk(node):
        text = ""
        try:
            text = node.queryText().getText(0, -1)
        except Exception:
            pass
        out.append("%s|%s" % (node.name, text))
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                walk(child)

    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and window.name == title:
                walk(window)
    print("\n".join(out))


if __name__ == "__main__":
    cmd = sys.argv[1]
    if cmd == "ratio":
        print(ratio_text(rgb(sys.argv[2]), rgb(sys.argv[3])))
    elif cmd == "simulate":
        print("%02X%02X%02X" % simulate(sys.argv[2], rgb(sys.argv[3])))
    elif cmd == "compare":
        sys.exit(0 if compare(sys.argv[2], sys.argv[3], sys.argv[4], *map(int, sys.argv[5:9])) else 1)
    elif cmd == "names":
        names(sys.argv[2])
