#!/usr/bin/env python3
"""Writes the corpus of CSS colour strings the browser comparison reads: one "form<TAB>text" a line,
valid and invalid, of every function and form, from a fixed seed (the same corpus on every run).

    css_corpus.py [--seed N] [--count N] > corpus.tsv
"""
import argparse
import random

NAMES = [
    "red", "green", "blue", "white", "black", "orange", "rebeccapurple", "cornflowerblue",
    "darkslategray", "darkslategrey", "lightgoldenrodyellow", "papayawhip", "aqua", "fuchsia",
    "grey", "gray", "navy", "teal", "olive", "maroon", "silver", "lime", "yellow", "purple",
    "tomato", "chartreuse", "mediumvioletred", "peachpuff", "thistle", "ghostwhite", "seashell",
]
BAD_NAMES = ["redd", "light blue", "lightblue1", "grayish", "blu", "colour", "none", "inherit",
             "initial", "unset", "auto"]
ANGLE_UNITS = ["deg", "grad", "rad", "turn"]
PREDEFINED = ["srgb", "srgb-linear", "display-p3", "a98-rgb", "prophoto-rgb", "rec2020", "xyz",
              "xyz-d50", "xyz-d65"]
POLAR = ["hsl", "hwb", "lch", "oklch"]
RECTANGULAR = ["srgb", "srgb-linear", "display-p3", "a98-rgb", "prophoto-rgb", "rec2020", "lab",
               "oklab", "xyz", "xyz-d50", "xyz-d65"]
HUE_METHODS = ["shorter", "longer", "increasing", "decreasing"]


class Gen:
    def __init__(self, seed):
        self.r = random.Random(seed)

    def pick(self, seq):
        return self.r.choice(seq)

    def num(self, lo, hi, places=None):
        v = self.r.uniform(lo, hi)
        if places is None:
            places = self.pick([0, 0, 1, 2, 3])
        s = f"{v:.{places}f}"
        if s.startswith("-0") and float(s) == 0:
            s = s[1:]
        return s

    def case(self, text):
        return self.pick([text, text, text.upper(), text.capitalize()])

    def sep(self):
        return self.pick([" ", " ", "  ", "\t"])

    def alpha(self, legacy):
        a = self.pick([self.num(0, 1, 2), self.num(0, 100, 0) + "%", "0", "1", "1.5", "-0.2"])
        if not legacy and self.r.random() < 0.1:
            a = "none"
        return a

    def hue(self, modern=True):
        k = self.r.random()
        if k < 0.5:
            return self.num(-400, 800, self.pick([0, 1, 3]))
        if k < 0.9:
            unit = self.pick(ANGLE_UNITS)
            span = {"deg": 720, "grad": 800, "rad": 12, "turn": 2}[unit]
            return self.num(-span / 2, span, 2) + unit
        return "none" if modern else "0"

    # ---- the simple colours, also used as origins and in mixes
    def hex(self):
        n = self.pick([3, 4, 6, 8, 3, 6])
        digits = "".join(self.pick("0123456789abcdefABCDEF") for _ in range(n))
        return "#" + digits

    def named(self):
        return self.case(self.pick(NAMES))

    def simple(self):
        k = self.r.random()
        if k < 0.3:
            return self.hex()
        if k < 0.5:
            return self.named()
        if k < 0.7:
            return self.rgb_modern()[1]
        if k < 0.85:
            return self.lab_like()[1]
        return self.color_fn()[1]

    # ---- each form: returns (form, text)
    def hexes(self):
        if self.r.random() < 0.15:
            n = self.pick([1, 2, 5, 7, 9])
            return "hex-bad", "#" + "".join(self.pick("0123456789abcdef") for _ in range(n))
        if self.r.random() < 0.05:
            return "hex-bad", "#" + "".join(self.pick("0123456789g") for _ in range(6))
        return "hex", self.hex()

    def names(self):
        k = self.r.random()
        if k < 0.15:
            return "name-bad", self.pick(BAD_NAMES)
        if k < 0.2:
            return "name", self.case("transparent")
        return "name", self.named()

    def rgb_legacy(self):
        fn = self.case(self.pick(["rgb", "rgba"]))
        kind = self.pick(["int", "int", "float", "percent", "mixed"])
        vals = []
        for _ in range(3):
            if kind == "int":
                vals.append(str(self.r.randint(-20, 280)))
            elif kind == "float":
                vals.append(self.num(-10, 270, 2))
            elif kind == "percent":
                vals.append(self.num(-10, 110, self.pick([0, 1, 2])) + "%")
            else:
                vals.append(self.pick([str(self.r.randint(0, 255)), self.num(0, 100, 1) + "%"]))
        parts = vals + ([self.alpha(True)] if self.r.random() < 0.4 else [])
        comma = self.pick([",", ", ", " , "])
        form = "rgb-legacy-" + ("int" if kind == "int" else "frac")
        return form, f"{fn}({comma.join(parts)})"

    def rgb_modern(self):
        fn = self.case(self.pick(["rgb", "rgb", "rgba"]))
        vals = []
        frac = False
        for _ in range(3):
            k = self.r.random()
            if k < 0.45:
                vals.append(str(self.r.randint(-20, 280)))
            elif k < 0.65:
                vals.append(self.num(-10, 270, 2))
                frac = True
            elif k < 0.92:
                vals.append(self.num(-10, 110, 1) + "%")
                frac = True
            else:
                vals.append("none")
        s = self.sep()
        text = f"{fn}({s.join(vals)}"
        if self.r.random() < 0.4:
            text += f" / {self.alpha(False)}"
        return ("rgb-modern-frac" if frac else "rgb-modern-int"), text + ")"

    def hsl(self):
        fn = self.case(self.pick(["hsl", "hsla"]))
        if self.r.random() < 0.5:
            parts = [self.hue(False), self.num(-10, 110, 1) + "%", self.num(-10, 110, 1) + "%"]
            if self.r.random() < 0.4:
                parts.append(self.alpha(True))
            return "hsl-legacy", f"{fn}({', '.join(parts)})"
        parts = [self.hue()]
        for _ in range(2):
            parts.append(self.pick([self.num(-10, 110, 1) + "%", self.num(0, 100, 1), "none"]))
        text = f"{fn}({' '.join(parts)}"
        if self.r.random() < 0.3:
            text += f" / {self.alpha(False)}"
        return "hsl-modern", text + ")"

    def hwb(self):
        parts = [self.hue()]
        for _ in range(2):
            parts.append(self.pick([self.num(-20, 120, 3) + "%", self.num(0, 100, 1), "none"]))
        text = f"{self.case('hwb')}({' '.join(parts)}"
        if self.r.random() < 0.3:
            text += f" / {self.alpha(False)}"
        return "hwb", text + ")"

    def lab_like(self):
        fn = self.pick(["lab", "lch", "oklab", "oklch"])
        ok = fn.startswith("ok")
        lmax = 1 if ok else 100
        parts = [self.pick([self.num(-0.1 * lmax, 1.1 * lmax, 3), self.num(-10, 110, 2) + "%"])]
        if fn.endswith("ab"):
            span = 0.5 if ok else 160
            parts += [self.pick([self.num(-span, span, 3), self.num(-100, 100, 1) + "%"]) for _ in range(2)]
        else:
            cmax = 0.45 if ok else 180
            parts += [self.pick([self.num(-0.05 * cmax, cmax, 3), self.num(0, 100, 1) + "%"]), self.hue()]
        if self.r.random() < 0.08:
            parts[self.r.randint(0, 2)] = "none"
        text = f"{self.case(fn)}({' '.join(parts)}"
        if self.r.random() < 0.3:
            text += f" / {self.alpha(False)}"
        return fn, text + ")"

    def color_fn(self):
        space = self.pick(PREDEFINED)
        parts = []
        for _ in range(3):
            parts.append(self.pick([self.num(-0.2, 1.2, 3), self.num(0, 1, 4), self.num(-10, 110, 1) + "%"]))
        if self.r.random() < 0.06:
            parts[self.r.randint(0, 2)] = "none"
        text = f"color({space} {' '.join(parts)}"
        if self.r.random() < 0.3:
            text += f" / {self.alpha(False)}"
        return "color-" + space, text + ")"

    def mix(self):
        space = self.pick(RECTANGULAR + POLAR + POLAR)
        method = ""
        if space in POLAR and self.r.random() < 0.7:
            method = f" {self.pick(HUE_METHODS)} hue"
        colors = [self.simple(), self.simple()]
        pct = []
        for _ in range(2):
            k = self.r.random()
            pct.append("" if k < 0.5 else f" {self.num(0, 100, self.pick([0, 1]))}%")
        if self.r.random() < 0.05:
            pct = [" 0%", " 0%"]
        a = colors[0] + pct[0] if self.r.random() < 0.8 or not pct[0] else pct[0].strip() + " " + colors[0]
        return "color-mix", f"color-mix(in {space}{method}, {a}, {colors[1]}{pct[1]})"

    def relative(self):
        fn = self.pick(["rgb", "hsl", "hwb", "lab", "lch", "oklab", "oklch", "color"])
        keys = {"rgb": "r g b", "hsl": "h s l", "hwb": "h w b", "lab": "l a b", "lch": "l c h",
                "oklab": "l a b", "oklch": "l c h"}
        origin = self.simple()
        if fn == "color":
            space = self.pick(PREDEFINED)
            names = ("x y z" if space.startswith("xyz") else "r g b").split()
            head = f"color(from {origin} {space} "
        else:
            names = keys[fn].split()
            head = f"{fn}(from {origin} "
        chans = []
        for i, n in enumerate(names):
            k = self.r.random()
            if k < 0.5:
                chans.append(n)
            elif k < 0.8:
                op = self.pick(["+", "-", "*", "/"])
                operand = self.pick(["0.1", "2", "10", "0.5"]) if op in "*/" else self.pick(["0.1", "10", "30", "0.05"])
                chans.append(f"calc({n} {op} {operand})")
            elif k < 0.9:
                chans.append(self.pick(names))
            else:
                chans.append(self.pick(["none", "0", "50%"]))
        text = head + " ".join(chans)
        if self.r.random() < 0.3:
            text += self.pick([" / alpha", " / 0.5", " / calc(alpha / 2)"])
        return "relative-" + fn, text + ")"

    def calc(self):
        k = self.r.random()
        a, b = self.r.randint(0, 200), self.r.randint(0, 100)
        choices = [
            f"rgb(calc({a} + {b}) {self.r.randint(0, 255)} {self.r.randint(0, 255)})",
            f"rgb(calc({a} * 1.5) calc(100% - {b}%) min({a}, {b}))",
            f"rgb(max({a}, {b}) clamp(0, {a}, 128) calc(({a} + {b}) / 2))",
            f"hsl(calc({a}deg * 2) calc({b}% / 2) 50%)",
            f"hsl(calc({a} + {b}) 80% calc(25% + 25%))",
            f"oklch(calc({b}% - 10%) calc(0.1 + 0.05) calc({a}deg + 1turn))",
            f"rgb(calc(calc({a}) + calc({b})) 0 0)",
            f"rgb(calc({a}+{b}) 0 0)",
            f"rgb(calc({a} + 10%) 0 0)",
            f"lab(calc({b} * 1) calc(-{a} / 4) 20)",
            f"color(srgb calc({b} / 100) calc(0.5 * 1) 0.25)",
            f"rgb(calc(infinity) calc(-infinity) calc(NaN))",
            f"rgb(sin(30deg) abs(-{a}) sign(-3))",
        ]
        return "calc", choices[int(k * len(choices))]

    def invalid(self):
        choices = [
            lambda: f"rgb({self.r.randint(0,255)}, {self.r.randint(0,255)} {self.r.randint(0,255)})",
            lambda: f"rgb({self.r.randint(0,255)} {self.r.randint(0,255)})",
            lambda: f"rgb({self.r.randint(0,255)} {self.r.randint(0,255)} {self.r.randint(0,255)} {self.r.randint(0,255)})",
            lambda: f"rgb({self.r.randint(0,255)}, {self.r.randint(0,255)}, {self.r.randint(0,255)}, )",
            lambda: f"rgb(none, 0, 0)",
            lambda: f"hsl({self.r.randint(0,360)}, {self.r.randint(0,100)}, {self.r.randint(0,100)})",
            lambda: f"hwb({self.r.randint(0,360)}, 10%, 20%)",
            lambda: f"lab({self.r.randint(0,100)}, 10, 20)",
            lambda: f"oklch({self.num(0,1,2)} {self.num(0,0.4,2)} {self.r.randint(0,360)}px)",
            lambda: f"color(foo {self.num(0,1,2)} 0 0)",
            lambda: f"color(srgb {self.num(0,1,2)} 0)",
            lambda: f"color-mix(in srgb, red)",
            lambda: f"color-mix(in srgb, red -10%, blue)",
            lambda: f"color-mix(in srgb, red 120%, blue)",
            lambda: f"color-mix(in srgb longer hue, red, blue)",
            lambda: f"color-mix(srgb, red, blue)",
            lambda: f"rgb({self.r.randint(0,255)} {self.r.randint(0,255)} {self.r.randint(0,255)}) x",
            lambda: f"rgb(1 2 3 / 0.5 / 0.5)",
            lambda: f"foo({self.r.randint(0,255)} 0 0)",
            lambda: f"rgb(1e1 1e+1 .5e1)",
            lambda: f"#{self.r.randint(0, 0xffffff):06x}  #fff",
            lambda: f"rgb(10 20 30 / 50% )",
            lambda: f"rgb(/* c */ 10 20 30)",
            lambda: f"  RGB( 10 ,20,30 )  ",
            lambda: f"rgb(10,20,30",
            lambda: f"hsl(10deg 20% 30% / )",
            lambda: f"rgb(calc(1 +2) 0 0)",
        ]
        return "mixed-syntax", self.pick(choices)()

    def one(self):
        forms = [
            (self.hexes, 10), (self.names, 5), (self.rgb_legacy, 14), (self.rgb_modern, 12),
            (self.hsl, 10), (self.hwb, 6), (self.lab_like, 12), (self.color_fn, 10),
            (self.mix, 9), (self.relative, 7), (self.calc, 3), (self.invalid, 4),
        ]
        total = sum(w for _, w in forms)
        k = self.r.uniform(0, total)
        for f, w in forms:
            k -= w
            if k <= 0:
                return f()
        return forms[0][0]()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seed", type=int, default=20270103)
    ap.add_argument("--count", type=int, default=6000)
    args = ap.parse_args()
    g = Gen(args.seed)
    seen = set()
    while len(seen) < args.count:
        form, text = g.one()
        if text in seen or "\n" in text:
            continue
        seen.add(text)
        print(f"{form}\t{text}")


if __name__ == "__main__":
    main()
