#!/usr/bin/env python3
"""Draws the toolbar icons (18 x 18, transparent background) into resources/icons/, each also
at twice the size as name@2x.png, drawn afresh rather than enlarged, so that they stay crisp
on screens at 200%.

Run once after changing the artwork; the PNG files are kept in the tree.
"""
import os
from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons")
NAVY = (0x0D, 0x0D, 0x31, 255)
GREY = (0x76, 0x74, 0x6C, 255)
MID = (0xA0, 0xA0, 0xA0, 255)
BLACK = (0, 0, 0, 255)
SIZE = 18


class Icon:
    """An icon drawn at k times its size: coordinates and line widths are given at 1x."""

    def __init__(self, k):
        self.k = k
        self.img = Image.new("RGBA", (SIZE * k, SIZE * k), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.img)

    def p(self, pts):
        # A pixel (x, y) at 1x covers k x k pixels at kx; a point in its middle.
        k = self.k
        return [(x * k + (k - 1) / 2, y * k + (k - 1) / 2) for x, y in pts]

    def line(self, pts, colour):
        self.draw.line(self.p(pts), fill=colour, width=self.k)

    def box(self, corners, **kw):
        (x0, y0), (x1, y1) = corners
        k = self.k
        return [x0 * k, y0 * k, x1 * k + k - 1, y1 * k + k - 1], kw

    def rectangle(self, corners, **kw):
        xy, kw = self.box(corners, **kw)
        self.draw.rectangle(xy, width=self.k, **kw)

    def ellipse(self, corners, **kw):
        xy, kw = self.box(corners, **kw)
        self.draw.ellipse(xy, width=self.k, **kw)

    def polygon(self, pts, **kw):
        k = self.k
        self.draw.polygon([(x * k, y * k) for x, y in pts], **kw)

    def save(self, name):
        suffix = "" if self.k == 1 else f"@{self.k}x"
        self.img.save(os.path.join(OUT, f"{name}{suffix}.png"))


def arrow_head(icon, tip, direction):
    x, y = tip
    icon.line([(x - direction * 4, y - 4), (x, y), (x - direction * 4, y + 4)], NAVY)


def draw_all(k):
    for i, d in enumerate((4, 8, 12, 16), start=1):  # thickness: a centred grey disc
        icon = Icon(k)
        o = (SIZE - d) // 2
        icon.ellipse([(o, o), (o + d - 1, o + d - 1)], fill=GREY)
        icon.save(f"thickness{i}")

    icon = Icon(k)  # pen: a freehand wave
    icon.line([(2, 11), (4, 8), (6, 7), (8, 9), (10, 11), (12, 10), (14, 7), (16, 6)], NAVY)
    icon.save("pen")

    icon = Icon(k)  # eraser: slanted block with a white end, black outline, soft shadow
    shadow = [(5, 16), (13, 16), (17, 10), (9, 10)]
    icon.polygon(shadow, fill=(0, 0, 0, 60))
    icon.polygon([(3, 13), (9, 13), (15, 5), (9, 5)], fill=(0xC8, 0xC0, 0xF0, 255), outline=BLACK,
                 width=k)
    icon.polygon([(3, 13), (6, 13), (10, 8), (7, 8)], fill=(255, 255, 255, 255), outline=BLACK,
                 width=k)
    icon.save("eraser")

    icon = Icon(k)
    icon.line([(2, 15), (15, 2)], NAVY)
    icon.save("line")

    icon = Icon(k)
    icon.line([(1, 9), (16, 9)], NAVY)
    arrow_head(icon, (16, 9), 1)
    icon.save("arrow")

    icon = Icon(k)
    icon.line([(1, 9), (16, 9)], NAVY)
    arrow_head(icon, (16, 9), 1)
    arrow_head(icon, (1, 9), -1)
    icon.save("double-arrow")

    icon = Icon(k)
    icon.rectangle([(1, 4), (16, 13)], outline=NAVY)
    icon.save("rectangle")
    icon = Icon(k)
    icon.rectangle([(1, 4), (16, 13)], fill=MID)
    icon.save("filled-rectangle")
    icon = Icon(k)
    icon.ellipse([(1, 4), (16, 13)], outline=BLACK)
    icon.save("ellipse")
    icon = Icon(k)
    icon.ellipse([(1, 4), (16, 13)], fill=MID)
    icon.save("filled-ellipse")

    # text: a capital A with smoothed edges, drawn large and brought down to the size.
    big = Image.new("RGBA", (72, 72), (0, 0, 0, 0))
    dr = ImageDraw.Draw(big)
    dr.polygon([(8, 66), (30, 6), (42, 6), (64, 66), (52, 66), (46, 48), (26, 48), (20, 66)],
               fill=BLACK)
    dr.polygon([(29, 38), (43, 38), (36, 18)], fill=(0, 0, 0, 0))
    icon = Icon(k)
    icon.img = big.resize((SIZE * k, SIZE * k), Image.LANCZOS)
    icon.save("text")


def draw_second_row(k):
    """The big toolbar's second row: the presenter's and the editing tools, undo, redo, clearing
    and turning the page."""
    YELLOW = (0xF0, 0xD0, 0x20, 200)
    RED = (0xE0, 0x20, 0x20, 255)

    icon = Icon(k)  # highlighter: a broad translucent stroke over a line of text
    icon.line([(2, 12), (15, 12)], NAVY)
    icon.rectangle([(1, 7), (16, 11)], fill=YELLOW)
    icon.save("highlighter")

    icon = Icon(k)  # laser pointer: a red dot with a fading trail
    for i, x in enumerate(range(2, 12, 2)):
        icon.ellipse([(x, 12 - i), (x + 1, 13 - i)], fill=(0xE0, 0x20, 0x20, 60 + 30 * i))
    icon.ellipse([(12, 4), (16, 8)], fill=RED)
    icon.save("laser")

    icon = Icon(k)  # spotlight: a bright circle on a dark square
    icon.rectangle([(1, 1), (16, 16)], fill=(0x40, 0x40, 0x40, 255))
    icon.ellipse([(4, 4), (13, 13)], fill=(255, 255, 255, 255))
    icon.save("spotlight")

    icon = Icon(k)  # numbered marks: a filled circle with a 1
    icon.ellipse([(2, 2), (15, 15)], fill=NAVY)
    icon.line([(8, 5), (9, 4), (9, 12)], (255, 255, 255, 255))
    icon.line([(7, 12), (11, 12)], (255, 255, 255, 255))
    icon.save("marks")

    icon = Icon(k)  # select: a dashed frame with an arrow pointer
    for x in range(1, 16, 3):
        icon.line([(x, 1), (x + 1, 1)], NAVY)
        icon.line([(x, 14), (x + 1, 14)], NAVY)
    for y in range(1, 15, 3):
        icon.line([(1, y), (1, y + 1)], NAVY)
        icon.line([(15, y), (15, y + 1)], NAVY)
    icon.polygon([(7, 5), (7, 17), (10, 14), (13, 17), (14, 16), (11, 13), (15, 12)], fill=BLACK)
    icon.save("select")

    icon = Icon(k)  # stroke eraser: a wave crossed out by the eraser's block
    icon.line([(1, 12), (4, 9), (7, 10), (10, 12), (13, 9), (16, 8)], NAVY)
    icon.polygon([(4, 9), (9, 9), (14, 3), (9, 3)], fill=(0xC8, 0xC0, 0xF0, 255), outline=BLACK,
                 width=k)
    icon.line([(2, 15), (15, 15)], RED)
    icon.save("stroke-eraser")

    for name, direction in (("undo", -1), ("redo", 1)):  # a curved arrow back or forward
        icon = Icon(k)
        xs = [4, 6, 9, 12, 13, 13, 12, 9] if direction < 0 else [13, 11, 8, 5, 4, 4, 5, 8]
        ys = [7, 5, 4, 5, 7, 10, 12, 13]
        icon.line(list(zip(xs, ys)), NAVY)
        tip = (xs[0], ys[0])
        icon.line([(tip[0], tip[1] - 4), tip, (tip[0] - direction * 4, tip[1])], NAVY)
        icon.save(name)

    icon = Icon(k)  # clear the page: a page with a cross
    icon.rectangle([(3, 1), (14, 16)], outline=NAVY)
    icon.line([(5, 5), (12, 12)], RED)
    icon.line([(12, 5), (5, 12)], RED)
    icon.save("clear-page")

    for name, direction in (("next-page", 1), ("previous-page", -1)):  # a page and an arrow
        icon = Icon(k)
        icon.rectangle([(1, 2), (10, 15)], outline=NAVY)
        y = 9
        x0, x1 = (7, 16) if direction > 0 else (16, 7)
        icon.line([(x0, y), (x1, y)], BLACK)
        arrow_head(icon, (x1, y), direction)
        icon.save(name)


def main():
    os.makedirs(OUT, exist_ok=True)
    for k in (1, 2):
        draw_all(k)
        draw_second_row(k)


if __name__ == "__main__":
    main()
