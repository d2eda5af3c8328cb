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


def main():
    os.makedirs(OUT, exist_ok=True)
    for k in (1, 2):
        draw_all(k)


if __name__ == "__main__":
    main()
