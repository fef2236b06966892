#!/usr/bin/python3
"""Draws every frame of every sprite sheet, and every picture file, labelled
with its name, into one picture, so the whole art set can be looked at once.

    tools/make-art/contact_sheet.py [--resources resources] [--out docs/contact-sheet.png]

It reads the shipped 2x set (Resources-main/iphonehd) as the game does: the
frames by the rectangles of each sheet's property list.
"""

import argparse
import os
import re
import sys

from PIL import Image, ImageDraw, ImageFont

FOLDER = os.path.join("Resources-main", "iphonehd")
LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf"
TITLE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
WIDTH = 2400
CELL_MAX = 190           # the largest a frame is shown, in pixels
LABEL_H = 16
PAD = 10
BACKDROP = (46, 52, 62)


def read_frames(plist_path):
    """Frame name -> (x, y, width, height) from a sheet's property list."""
    text = open(plist_path, encoding="utf-8").read()
    frames = {}
    pattern = re.compile(r"<key>([^<]+)</key><dict><key>x</key><integer>(\d+)</integer>"
                         r"<key>y</key><integer>(\d+)</integer><key>width</key><integer>(\d+)"
                         r"</integer><key>height</key><integer>(\d+)</integer></dict>")
    for match in pattern.finditer(text):
        frames[match.group(1)] = tuple(int(v) for v in match.groups()[1:])
    return frames


def checker(size, square=8):
    tile = Image.new("RGB", size, (72, 78, 90))
    draw = ImageDraw.Draw(tile)
    for y in range(0, size[1], square):
        for x in range(0, size[0], square):
            if (x // square + y // square) % 2:
                draw.rectangle([x, y, x + square - 1, y + square - 1], fill=(88, 94, 106))
    return tile


def cells_of(items):
    """Lays out (label, picture) items in rows; returns the rows and the height."""
    rows, row, x, height = [], [], PAD, 0
    for label, picture in items:
        scale = min(1.0, CELL_MAX / max(picture.width, picture.height))
        shown = picture if scale == 1.0 else picture.resize(
            (max(1, round(picture.width * scale)), max(1, round(picture.height * scale))),
            Image.LANCZOS)
        cell_w = max(shown.width, 96) + PAD
        if x + cell_w > WIDTH and row:
            rows.append(row)
            row, x = [], PAD
        row.append((label, shown, x, cell_w))
        x += cell_w
    if row:
        rows.append(row)
    for r in rows:
        height += max(s.height for _, s, _, _ in r) + LABEL_H + PAD
    return rows, height


def draw_section(sheet, y, title, rows, label_font, title_font):
    draw = ImageDraw.Draw(sheet)
    draw.text((PAD, y), title, font=title_font, fill=(255, 224, 140))
    y += 30
    for row in rows:
        row_h = max(s.height for _, s, _, _ in row)
        for label, shown, x, cell_w in row:
            back = checker((shown.width, shown.height))
            sheet.paste(back, (x, y))
            sheet.paste(shown, (x, y), shown)
            text = label if draw.textlength(label, font=label_font) <= cell_w - 4 else \
                label[: max(4, int(len(label) * (cell_w - 4) / draw.textlength(label, font=label_font)))]
            draw.text((x, y + row_h + 2), text, font=label_font, fill=(230, 232, 236))
        y += row_h + LABEL_H + PAD
    return y + 12


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--resources", default=os.path.join(root, "resources"))
    parser.add_argument("--out", default=os.path.join(root, "docs", "contact-sheet.png"))
    args = parser.parse_args()
    folder = os.path.join(args.resources, FOLDER)
    sections = []
    index = 0
    while os.path.exists(os.path.join(folder, f"pack-{index}.plist")):
        texture = Image.open(os.path.join(folder, f"pack-{index}.png")).convert("RGBA")
        frames = read_frames(os.path.join(folder, f"pack-{index}.plist"))
        items = [(name, texture.crop((x, y, x + w, y + h)))
                 for name, (x, y, w, h) in sorted(frames.items())]
        sections.append((f"pack-{index}  ({len(frames)} frames, {texture.width}x{texture.height})",
                         items))
        index += 1
    files = sorted(n for n in os.listdir(folder) if not n.startswith("pack-"))
    pictures = []
    for name in files:
        picture = Image.open(os.path.join(folder, name)).convert("RGBA")
        if picture.width > 400:
            picture = picture.resize((picture.width // 2, picture.height // 2), Image.LANCZOS)
        pictures.append((name, picture))
    sections.append(("picture files", pictures))
    if not sections[0][1]:
        sys.exit(f"contact-sheet: no sheets in {folder}")
    label_font = ImageFont.truetype(LABEL_FONT, 12)
    title_font = ImageFont.truetype(TITLE_FONT, 20)
    laid = [(title, *cells_of(items)) for title, items in sections]
    height = sum(h + 42 for _, _, h in laid) + PAD
    sheet = Image.new("RGB", (WIDTH, height), BACKDROP)
    y = PAD
    for title, rows, _ in laid:
        y = draw_section(sheet, y, title, rows, label_font, title_font)
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    sheet.save(args.out, optimize=True)
    print(f"contact-sheet: {sum(len(i) for _, i in sections)} pictures in {args.out}")


if __name__ == "__main__":
    main()
