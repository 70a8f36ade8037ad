"""Reads the running Hueloom's accessibility tree over AT-SPI and checks what a screen reader meets.

Usage: atspi_tree.py PID CHECK...  where CHECK is one of
  grid       the palette is a 10 x 50 table whose cells carry the colours of the known palette
  focus      pressing Right twice moves the focus, as focus events tell it, two cells right
  names      toolbar buttons, swatch, code boxes, scroll bars and menus have Japanese names, and no
             two objects share a description naming a place
  capture=X,Y  the eyedropper's window is named, its cancel button Japanese, and the magnifier
             reads the pixel X,Y under the pointer
  qttexts    a text box's own context menu speaks Japanese (Qt's translations)
  toolbar    prints each toolbar button's and separator's screen rectangle: kind x y w h
"""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

JAPANESE = re.compile(r"[\u3040-\u30ff\u4e00-\u9fff]")
PLACE = re.compile(r"(ROW|COL|行|列)\s*[：:]?\s*\d", re.IGNORECASE)
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, file=sys.stderr)


def application(pid):
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.1)
    sys.exit(f"no application of process {pid} on the accessibility bus")


def walk(node, into_tables=False):
    """Every object under node; a table's cells only when asked for (there are 500)."""
    yield node
    if node.getRoleName() == "table" and not into_tables:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, into_tables)


def find(app, role, name=None):
    return [o for o in walk(app) if o.getRoleName() == role and (name is None or o.name == name)]


def cell_colour(row, col):
    """The known palette as the script wrote it (numbered down each column)."""
    n = col * 10 + row + 1
    if n == 1:
        return "黒 #000000"
    if n == 2:
        return "白 #FFFFFF"
    return "#%02X%02X%02X" % ((col * 5) & 255, (row * 25) & 255, 0x80)


def grid_table(app):
    tables = find(app, "table")
    if len(tables) != 1:
        sys.exit(f"expected one table, found {len(tables)}")
    return tables[0]


def check_grid(app):
    table = grid_table(app)
    t = table.queryTable()
    if (t.nRows, t.nColumns) != (10, 50):
        fail(f"the grid is {t.nRows} x {t.nColumns}, not 10 x 50")
    wrong = []
    for row in range(10):
        for col in range(50):
            cell = t.getAccessibleAt(row, col)
            want = f"列 {col + 1}、行 {row + 1}、{cell_colour(row, col)}"
            if cell is None or cell.getRoleName() != "table cell" or cell.name != want:
                wrong.append((row, col, cell and cell.getRoleName(), cell and cell.name, want))
            elif (t.getRowAtIndex(cell.getIndexInParent()), t.getColumnAtIndex(cell.getIndexInParent())) != (row, col):
                wrong.append((row, col, "index", cell.getIndexInParent(), want))
    if wrong:
        fail(f"{len(wrong)} cells wrong, first {wrong[:3]}")


def focused_cell(table):
    t = table.queryTable()
    hits = [(r, c) for r in range(10) for c in range(50)
            if t.getAccessibleAt(r, c).getState().contains(pyatspi.STATE_FOCUSED)]
    return hits


def focus_moves(keys, role, delay_ms):
    """Presses the keys and returns the objects of that role that focus events told of, in order."""
    told = []

    def heard(event):
        if event.detail1 == 1 and event.source.getRoleName() == role:
            told.append(event.source)

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")

    def press():
        subprocess.run(["xdotool", "key", "--delay", str(delay_ms)] + keys, check=True)
        GLib.timeout_add(1500, lambda: pyatspi.Registry.stop() or False)
        return False

    GLib.timeout_add(300, press)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(heard, "object:state-changed:focused")
    return told


def check_focus(app, window):
    table = grid_table(app)
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=False)
    before = focused_cell(table)
    if len(before) != 1:
        fail(f"focused cells before the keys: {before}")
        return
    row, col = before[0]
    told = [o.name for o in focus_moves(["Right", "Right"], "table cell", 150)]
    after = focused_cell(table)
    if after != [(row, col + 2)]:
        fail(f"after Right twice the focused cell is {after}, not {(row, col + 2)}")
    want = f"列 {col + 3}、行 {row + 1}、"
    if not told or not told[-1].startswith(want):
        fail(f"focus events told {told}, last should start {want!r}")


def check_names(app):
    def japanese(o):
        return bool(o.name) and JAPANESE.search(o.name)

    toolbars = find(app, "tool bar")
    buttons = [o for bar in toolbars for o in walk(bar)
               if o.getRoleName() in ("push button", "check box", "toggle button")]
    if len(buttons) < 9:
        fail(f"only {len(buttons)} toolbar buttons found")
    for kind, objects in [
        ("toolbar button", buttons),
        ("swatch", find(app, "image", "現在の色")),
        ("code box", find(app, "text")),
        ("scroll bar", find(app, "scroll bar")),
        ("menu", find(app, "menu item") + find(app, "popup menu") + find(app, "menu bar")),
    ]:
        if not objects:
            fail(f"no {kind} found")
        for o in objects:
            if not japanese(o):
                fail(f"{kind} without a Japanese name: {o.getRoleName()} {o.name!r} ({o.description!r})")
    swatch = find(app, "image", "現在の色")
    if swatch and not re.fullmatch(r"(白 |黒 )?#[0-9A-F]{6}", swatch[0].queryText().getText(0, -1)):
        fail(f"the swatch's value is {swatch[0].queryText().getText(0, -1)!r}")
    places = {}
    for o in walk(app, into_tables=True):
        if o.description and PLACE.search(o.description):
            places.setdefault(o.description, []).append(o.getRoleName())
    for description, roles in places.items():
        if len(roles) > 1:
            fail(f"{len(roles)} objects ({', '.join(roles)}) share the description {description!r}")


def check_capture(app, pointer):
    for _ in range(50):
        windows = [w for w in find(app, "window") + find(app, "frame")
                   if w.name and "スポイト" in w.name]
        if windows:
            break
        time.sleep(0.1)
    else:
        fail("no eyedropper window named スポイト: " +
             str([(o.getRoleName(), o.name) for o in app]))
        return
    cancel = [o for w in windows for o in walk(w) if o.getRoleName() == "push button"]
    if [o.name for o in cancel] != ["キャンセル"]:
        fail(f"the eyedropper's buttons are {[o.name for o in cancel]}")
    # The magnifier's readings for the pointer's pixel, as its value.
    x, y = pointer
    views = [o for w in windows for o in walk(w) if o.name == "ポインターの周りの拡大"]
    readings = [o.queryText().getText(0, -1) for o in views]
    if len(readings) != 1 or not re.fullmatch(rf"X {x}、Y {y}、HTML #[0-9A-F]{{6}}、VB &H[0-9A-F]+&?", readings[0]):
        fail(f"the magnifier reads {readings}, not the pixel at {x},{y}")


def check_qt_texts(app):
    """The focused box's own context menu, opened with the menu key, lists Qt's entries in Japanese.

    A pop-up menu is no child of the application in the tree: it is found as a screen reader finds
    it, by the focus moving onto one of its entries."""
    menus = [o.parent for o in focus_moves(["Menu", "Down"], "menu item", 300)]
    entries = [o.name for o in walk(menus[-1]) if o.getRoleName() == "menu item"] if menus else []
    print("context menu:", entries)
    for want in ["元に戻す", "やり直す", "切り取り", "コピー", "貼り付け", "削除", "すべてを選択"]:
        if not any(e.startswith(want) for e in entries):
            fail(f"the context menu lacks {want!r}: {entries}")


def print_toolbar(app):
    for bar in find(app, "tool bar"):
        for o in walk(bar):
            if o is bar or not o.getState().contains(pyatspi.STATE_SHOWING):
                continue
            e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            kind = "separator" if o.getRoleName() == "filler" else "icon"
            print(kind, e.x, e.y, e.width, e.height, o.name or "-")


def main():
    pid = int(sys.argv[1])
    app = application(pid)
    for check in sys.argv[2:]:
        if check == "grid":
            check_grid(app)
        elif check.startswith("focus="):
            check_focus(app, check.split("=", 1)[1])
        elif check == "names":
            check_names(app)
        elif check.startswith("capture="):
            check_capture(app, tuple(int(v) for v in check.split("=", 1)[1].split(",")))
        elif check == "toolbar":
            print_toolbar(app)
        elif check == "qttexts":
            check_qt_texts(app)
        else:
            sys.exit(f"unknown check {check}")
    sys.exit(1 if failures else 0)


main()
