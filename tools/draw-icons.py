#!/usr/bin/env python3
"""Draws the toolbar icons (18 x 18, transparent background) into resources/icons/.

Run once after changing the artwork; the PNG files are kept in the tree.
"""
import os
from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "icons")
NAVY = (0x0D, 0x0D, 0x31, 255)
GREY = (0x76, 0x74, 0x6C, 255)
MID = (0xA0, 0xA0, 0xA0, 255)
BLACK = (0, 0, 0, 255)


def canvas():
    return Image.new("RGBA", (18, 18), (0, 0, 0, 0))


def save(img, name):
    img.save(os.path.join(OUT, name + ".png"))


def disc(d, name):
    img = canvas()
    o = (18 - d) / 2
    ImageDraw.Draw(img).ellipse([o, o, o + d - 1, o + d - 1], fill=GREY)
    save(img, name)


def arrow_head(dr, tip, direction):
    x, y = tip
    for k in range(1, 5):
        dr.point((x - direction * k, y - k), fill=NAVY)
        dr.point((x - direction * k, y + k), fill=NAVY)


def main():
    os.makedirs(OUT, exist_ok=True)
    for i, d in enumerate((4, 8, 12, 16), start=1):
        disc(d, f"thickness{i}")

    img = canvas(); dr = ImageDraw.Draw(img)  # pen: a freehand wave
    pts = [(2, 11), (4, 8), (6, 7), (8, 9), (10, 11), (12, 10), (14, 7), (16, 6)]
    dr.line(pts, fill=NAVY, width=1)
    save(img, "pen")

    img = canvas(); dr = ImageDraw.Draw(img)  # eraser: slanted block with a white end
    shadow = [(4, 15), (12, 15), (16, 9), (8, 9)]
    dr.polygon([(p[0] + 1, p[1] + 1) for p in shadow], fill=(0, 0, 0, 60))
    body = [(3, 13), (9, 13), (15, 5), (9, 5)]
    dr.polygon(body, fill=(0xC8, 0xC0, 0xF0, 255), outline=BLACK)
    dr.polygon([(3, 13), (6, 13), (10, 8), (7, 8)], fill=(255, 255, 255, 255), outline=BLACK)
    save(img, "eraser")

    img = canvas(); ImageDraw.Draw(img).line([(2, 15), (15, 2)], fill=NAVY)
    save(img, "line")

    img = canvas(); dr = ImageDraw.Draw(img)
    dr.line([(1, 9), (16, 9)], fill=NAVY); arrow_head(dr, (16, 9), 1)
    save(img, "arrow")

    img = canvas(); ImageDraw.Draw(img).rectangle([1, 4, 16, 13], outline=NAVY)
    save(img, "rectangle")
    img = canvas(); ImageDraw.Draw(img).rectangle([1, 4, 16, 13], fill=MID)
    save(img, "filled-rectangle")
    img = canvas(); ImageDraw.Draw(img).ellipse([1, 4, 16, 13], outline=BLACK)
    save(img, "ellipse")
    img = canvas(); ImageDraw.Draw(img).ellipse([1, 4, 16, 13], fill=MID)
    save(img, "filled-ellipse")

    img = canvas(); dr = ImageDraw.Draw(img)
    dr.line([(1, 9), (16, 9)], fill=NAVY); arrow_head(dr, (16, 9), 1); arrow_head(dr, (1, 9), -1)
    save(img, "double-arrow")

    big = Image.new("RGBA", (72, 72), (0, 0, 0, 0)); dr = ImageDraw.Draw(big)  # text: a smooth A
    dr.polygon([(8, 66), (30, 6), (42, 6), (64, 66), (52, 66), (46, 48), (26, 48), (20, 66)], fill=BLACK)
    dr.polygon([(29, 38), (43, 38), (36, 18)], fill=(0, 0, 0, 0))
    save(big.resize((18, 18), Image.LANCZOS), "text")


if __name__ == "__main__":
    main()
