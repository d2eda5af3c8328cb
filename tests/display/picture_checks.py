"""Checks the display tests make on screenshots and saved files, read with PIL: each check
prints ok or FAIL with what it checked; finish() ends the script, failing if any check did."""
import sys
from PIL import Image, ImageChops

fails = []


def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        fails.append(what)


def load(path):
    return Image.open(path).convert("RGB")


def toolbar_box(screen_width):
    """The toolbar's corner of the screen in whiteboard mode (left, top, right, bottom), where
    a screenshot shows it and the saved page does not."""
    return (screen_width - 468, 0, screen_width, 84)


def same(a, b, skip=None):
    """Every pixel equal, outside the box skip."""
    if a.size != b.size:
        return False
    if skip:
        a, b = a.copy(), b.copy()
        a.paste((0, 0, 0), skip)
        b.paste((0, 0, 0), skip)
    return ImageChops.difference(a, b).getbbox() is None


def finish():
    sys.exit(1 if fails else 0)
