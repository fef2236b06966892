"""Packs frames into sprite sheets and writes the property lists the platform
layer reads (frames with x, y, width and height in pixels from the top left)."""

from xml.sax.saxutils import escape

from PIL import Image

PADDING = 4          # pixels between frames in the 2x sheet (2 in the 1x sheet)
MAX_SIZE = 2048


class Sheet:
    def __init__(self, name):
        self.name = name
        self.frames = {}      # name -> (x, y, picture)
        self.width = 0
        self.height = 0


def _even(value):
    return value + (value % 2)


def pack(frames, base_name, first_index):
    """Shelf packing, tallest first; a new sheet starts when one is full.
    Returns the sheets in order, named base_name + index."""
    order = sorted(frames.items(), key=lambda item: (-item[1].height, -item[1].width, item[0]))
    sheets = []
    sheet = None
    x = y = shelf = 0
    for name, picture in order:
        w, h = picture.size
        if sheet is None:
            sheet = Sheet(f"{base_name}{first_index + len(sheets)}")
            x = y = shelf = 0
        if x + w > MAX_SIZE:
            x, y, shelf = 0, y + shelf + PADDING, 0
        if y + h > MAX_SIZE:
            sheets.append(sheet)
            sheet = Sheet(f"{base_name}{first_index + len(sheets)}")
            x = y = shelf = 0
        sheet.frames[name] = (x, y, picture)
        sheet.width = max(sheet.width, x + w)
        sheet.height = max(sheet.height, y + h)
        x = _even(x + w + PADDING)
        shelf = _even(max(shelf, h))
    if sheet is not None:
        sheets.append(sheet)
    for s in sheets:
        s.width, s.height = _even(s.width), _even(s.height)
    return sheets


def sheet_picture(sheet, scale_down=1):
    width, height = sheet.width // scale_down, sheet.height // scale_down
    picture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for name, (x, y, frame) in sheet.frames.items():
        if scale_down != 1:
            frame = frame.resize((frame.width // scale_down, frame.height // scale_down),
                                 Image.LANCZOS)
        picture.paste(frame, (x // scale_down, y // scale_down))
    return picture


def property_list(sheet, scale_down=1):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
        '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
        f"    <key>texture</key><string>{sheet.name}.png</string>",
        "    <key>frames</key>",
        "    <dict>",
    ]
    for name in sorted(sheet.frames):
        x, y, frame = sheet.frames[name]
        fields = "".join(f"<key>{k}</key><integer>{v // scale_down}</integer>"
                         for k, v in (("x", x), ("y", y), ("width", frame.width),
                                      ("height", frame.height)))
        lines.append(f"        <key>{escape(name)}</key><dict>{fields}</dict>")
    lines += ["    </dict>", "</dict>", "</plist>", ""]
    return "\n".join(lines)
