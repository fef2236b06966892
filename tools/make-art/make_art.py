#!/usr/bin/python3
"""Draws every picture of the game and writes the shipped resources.

    tools/make-art/make_art.py [--out resources]

Writes, under the output folder:
- Resources-main/iphonehd/: the 2x set (content scale 2, what the game loads):
  the sprite sheets pack-0, pack-1, ... (.png with a .plist of frames) and the
  picture files (table backgrounds, splash, switch parts);
- Resources-main/iphone/: the same at 1x for the 480 x 320 design;
- manifest/art.txt: every picture name with its kind and where it lives.

The output depends only on this program, Pillow and the fonts named in draw.py:
two runs give the same files.
"""

import argparse
import os
import sys
from io import BytesIO

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

import cards  # noqa: E402
import faces  # noqa: E402
import pack  # noqa: E402
import tables  # noqa: E402
import ui  # noqa: E402

SETS = [("iphonehd", 1), ("iphone", 2)]   # folder, reduction from the drawn 2x pictures
SHEET_FOLDER = "Resources-main"


def write_if_changed(path, data):
    """Writes bytes only when they differ, so an unchanged run leaves the files be."""
    if os.path.exists(path):
        with open(path, "rb") as existing:
            if existing.read() == data:
                return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def encoded(picture, name):
    buffer = BytesIO()
    if name.endswith(".jpg"):
        picture.convert("RGB").save(buffer, "JPEG", quality=88, optimize=True)
    else:
        picture.save(buffer, "PNG", optimize=True)
    return buffer.getvalue()


def reduced(picture, factor):
    if factor == 1:
        return picture
    return picture.resize((picture.width // factor, picture.height // factor), Image.LANCZOS)


def groups():
    """The frames by sheet group: the cards get a sheet of their own so the table
    draws every card in one call."""
    card_frames = cards.all_card_frames()
    other = dict(faces.all_face_frames())
    other.update(ui.all_ui_frames())
    for name, picture in list(card_frames.items()) + list(other.items()):
        if picture.width % 2 or picture.height % 2:
            raise SystemExit(f"{name}: odd size {picture.size}")
    return card_frames, other


# The stretchable panels: their cap insets in points (left, top, right, bottom),
# for scene files that show them as scale-9 sprites.
SCALE9 = {
    "dialog-frame.png": (30, 30, 30, 30),
    "panel-inner.png": (12, 12, 12, 12),
    "title-ribbon.png": (40, 0, 40, 0),
    "avatar-border.png": (18, 18, 18, 18),
    "money-panel.png": (11, 10, 11, 10),
    "row-background.png": (8, 8, 8, 8),
    "row-background-user.png": (8, 8, 8, 8),
    "menu-panel.png": (14, 14, 14, 14),
    "separator.png": (2, 0, 2, 0),
}
for colour in ("green", "orange", "red", "blue", "grey", "gold"):
    for state in ("", "-pressed"):
        SCALE9[f"btn-{colour}{state}.png"] = (20, 19, 20, 19)


def manifest_lines(sheets, images):
    lines = [
        "# The game's pictures: <kind> <name> <where> [scale9:<left>,<top>,<right>,<bottom>]",
        "# kind: sheet (a sprite sheet), frame (a sprite frame in the named sheet) or image",
        "# (a picture file in the resolution folders); scale9 gives a panel's cap insets",
        "# in points. Made by tools/make-art; do not edit by hand.",
    ]
    for sheet in sheets:
        lines.append(f"sheet {sheet.name}.plist {SHEET_FOLDER}")
    for sheet in sheets:
        for name in sorted(sheet.frames):
            insets = SCALE9.get(name)
            note = " scale9:" + ",".join(str(v) for v in insets) if insets else ""
            lines.append(f"frame {name} {sheet.name}{note}")
    for name in sorted(images):
        lines.append(f"image {name} {SHEET_FOLDER}")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--out", default=os.path.join(root, "resources"))
    args = parser.parse_args()

    card_frames, other = groups()
    sheets = pack.pack(card_frames, "pack-", 0)
    sheets += pack.pack(other, "pack-", len(sheets))
    splash_cards = [card_frames[f"big-icon-{r}-{s}.png"] for r, s in
                    (("A", 4), ("K", 1), ("2", 1), ("2", 2), ("2", 3), ("2", 4))]
    images = tables.all_images(other["logo-title.png"], splash_cards)

    for folder, factor in SETS:
        base = os.path.join(args.out, SHEET_FOLDER, folder)
        for sheet in sheets:
            write_if_changed(os.path.join(base, sheet.name + ".png"),
                             encoded(pack.sheet_picture(sheet, factor), ".png"))
            write_if_changed(os.path.join(base, sheet.name + ".plist"),
                             pack.property_list(sheet, factor).encode())
        for name, picture in images.items():
            write_if_changed(os.path.join(base, name), encoded(reduced(picture, factor), name))
    write_if_changed(os.path.join(args.out, "manifest", "art.txt"),
                     manifest_lines(sheets, images).encode())
    frames = sum(len(s.frames) for s in sheets)
    print(f"make-art: {len(sheets)} sheets, {frames} frames, {len(images)} pictures "
          f"in {args.out}")


if __name__ == "__main__":
    main()
