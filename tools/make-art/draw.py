"""Drawing helpers for the art generator.

Every picture is drawn on a supersampled canvas in design points and reduced
to the 2x pixel size at the end, so edges are smooth without an anti-aliasing
rasterizer. Nothing here is random unless it is given a seeded generator, so
two runs give the same bytes.
"""

import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

# Pixels per design point in the 2x set, and the supersampling on top of it.
SCALE = 2
SUPER = 4
UNIT = SCALE * SUPER

FONT_DIRS = {
    "roboto": "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/",
    "dejavu": "/usr/share/fonts/truetype/dejavu/",
}
FONTS = {
    "black": FONT_DIRS["roboto"] + "Roboto-Black.ttf",
    "serif": FONT_DIRS["dejavu"] + "DejaVuSerif-Bold.ttf",
    "serif-cond": FONT_DIRS["dejavu"] + "DejaVuSerifCondensed-Bold.ttf",
    "sans-cond": FONT_DIRS["dejavu"] + "DejaVuSansCondensed-Bold.ttf",
    "sans": FONT_DIRS["dejavu"] + "DejaVuSans-Bold.ttf",
}
_font_cache = {}


def font(kind, size_pt):
    """A font at a size in design points, for drawing on a Canvas."""
    key = (kind, round(size_pt * UNIT))
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(FONTS[kind], key[1])
    return _font_cache[key]


def rgba(color, alpha=None):
    if isinstance(color, str):
        color = color.lstrip("#")
        value = tuple(int(color[i:i + 2], 16) for i in (0, 2, 4))
        color = value + (255,)
    if len(color) == 3:
        color = tuple(color) + (255,)
    if alpha is not None:
        color = tuple(color[:3]) + (alpha,)
    return tuple(color)


def mix(a, b, t):
    a, b = rgba(a), rgba(b)
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(4))


def lighter(color, t):
    return mix(color, "#ffffff", t)


def darker(color, t):
    return mix(color, "#000000", t)


class Canvas:
    """An RGBA picture of a size in design points, drawn in points."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.image = Image.new("RGBA", (round(width * UNIT), round(height * UNIT)), rgba(fill))
        self._draw = ImageDraw.Draw(self.image)
        self._translucent = False

    @property
    def draw(self):
        """The drawing surface: a fresh layer for translucent colours, which
        ImageDraw would otherwise write over what lies below instead of blending."""
        if not self._translucent:
            return self._draw
        return _BlendingDraw(self.image)

    def _with(self, *colors):
        self._translucent = any(c is not None and rgba(c)[3] < 255 for c in colors)
        return self

    # Coordinates are points; these turn them into canvas pixels.
    @staticmethod
    def p(value):
        return round(value * UNIT)

    def box(self, x0, y0, x1, y1):
        return [self.p(x0), self.p(y0), self.p(x1) - 1, self.p(y1) - 1]

    def rounded(self, x0, y0, x1, y1, radius, fill=None, outline=None, width=0):
        self._with(fill, outline).draw.rounded_rectangle(self.box(x0, y0, x1, y1), radius=self.p(radius),
                                    fill=rgba(fill) if fill else None,
                                    outline=rgba(outline) if outline else None,
                                    width=self.p(width) if width else 0)

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=0):
        self._with(fill, outline).draw.ellipse(self.box(x0, y0, x1, y1), fill=rgba(fill) if fill else None,
                          outline=rgba(outline) if outline else None,
                          width=self.p(width) if width else 0)

    def circle(self, cx, cy, r, fill=None, outline=None, width=0):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, fill, outline, width)

    def polygon(self, points, fill=None, outline=None, width=0):
        pts = [(self.p(x), self.p(y)) for x, y in points]
        self._with(fill).draw.polygon(pts, fill=rgba(fill) if fill else None)
        if outline and width:
            self._with(outline).draw.line(pts + [pts[0]], fill=rgba(outline), width=self.p(width), joint="curve")

    def line(self, points, color, width, joint="curve"):
        pts = [(self.p(x), self.p(y)) for x, y in points]
        self._with(color).draw.line(pts, fill=rgba(color), width=max(1, self.p(width)),
                                    joint=joint)
        # Round caps, so thick strokes end cleanly.
        r = width / 2
        for x, y in (points[0], points[-1]):
            self.circle(x, y, r, fill=color)

    def arc(self, x0, y0, x1, y1, start, end, color, width):
        self._with(color).draw.arc(self.box(x0, y0, x1, y1), start, end, fill=rgba(color), width=self.p(width))

    def chord(self, x0, y0, x1, y1, start, end, fill):
        self._with(fill).draw.chord(self.box(x0, y0, x1, y1), start, end, fill=rgba(fill))

    def pieslice(self, x0, y0, x1, y1, start, end, fill):
        self._with(fill).draw.pieslice(self.box(x0, y0, x1, y1), start, end, fill=rgba(fill))

    def text(self, x, y, text, kind, size, fill, anchor="mm", stroke=0, stroke_fill=None,
             shadow=None):
        f = font(kind, size)
        if shadow:
            dx, dy, color = shadow
            self._with(color).draw.text((self.p(x + dx), self.p(y + dy)), text, font=f, fill=rgba(color),
                           anchor=anchor, stroke_width=self.p(stroke),
                           stroke_fill=rgba(color))
        self._with(fill).draw.text((self.p(x), self.p(y)), text, font=f, fill=rgba(fill), anchor=anchor,
                       stroke_width=self.p(stroke),
                       stroke_fill=rgba(stroke_fill) if stroke_fill else None)

    def text_width(self, text, kind, size):
        f = font(kind, size)
        left, _, right, _ = f.getbbox(text)
        return (right - left) / UNIT

    def fitted_size(self, text, kind, size, max_width):
        """The largest size up to `size` at which the text fits the width."""
        while size > 4 and self.text_width(text, kind, size) > max_width:
            size -= 0.5
        return size

    def paste(self, other, x, y):
        """Composites another canvas (or a picture in canvas pixels) at a point."""
        picture = other.image if isinstance(other, Canvas) else other
        self.image.alpha_composite(picture, (self.p(x), self.p(y)))

    def composite(self, layer):
        self.image.alpha_composite(layer)

    def layer(self):
        """An empty canvas of the same size, for drawing that is masked or blurred."""
        return Canvas(self.width, self.height)

    def finish(self):
        """The picture at 2x pixels."""
        size = (round(self.width * SCALE), round(self.height * SCALE))
        return self.image.resize(size, Image.LANCZOS)


class _BlendingDraw:
    """ImageDraw on a transparent layer that is composited when each call ends."""

    def __init__(self, image):
        self.image = image

    def __getattr__(self, name):
        def call(*args, **kwargs):
            layer = Image.new("RGBA", self.image.size, (0, 0, 0, 0))
            getattr(ImageDraw.Draw(layer), name)(*args, **kwargs)
            self.image.alpha_composite(layer)
        return call


def vertical_gradient(width_px, height_px, top, bottom):
    top, bottom = rgba(top), rgba(bottom)
    column = Image.new("RGBA", (1, height_px))
    for y in range(height_px):
        t = y / max(1, height_px - 1)
        column.putpixel((0, y), mix(top, bottom, t))
    return column.resize((width_px, height_px))


def radial_gradient(width_px, height_px, inner, outer, power=1.0):
    """Inner colour at the centre, outer at the corners' circle."""
    small = 64
    inner, outer = rgba(inner), rgba(outer)
    tile = Image.new("RGBA", (small, small))
    for y in range(small):
        for x in range(small):
            d = math.hypot((x + 0.5) / small - 0.5, (y + 0.5) / small - 0.5) / math.sqrt(0.5)
            tile.putpixel((x, y), mix(inner, outer, min(1.0, d) ** power))
    return tile.resize((width_px, height_px), Image.BICUBIC)


def shape_mask(canvas, draw_shape):
    """A mask (L) of a shape drawn by `draw_shape(canvas)` in white."""
    layer = canvas.layer()
    draw_shape(layer)
    return layer.image.getchannel("A")


def clip_onto(canvas, content, draw_shape):
    """Composites the content canvas onto the canvas inside a shape only."""
    mask = ImageChops.multiply(shape_mask(canvas, draw_shape), content.image.getchannel("A"))
    piece = Image.new("RGBA", canvas.image.size, (0, 0, 0, 0))
    piece.paste(content.image, (0, 0), mask)
    canvas.composite(piece)


def fill_masked(canvas, mask, fill_image):
    """Composites a full-size fill picture through a mask."""
    piece = Image.new("RGBA", canvas.image.size, (0, 0, 0, 0))
    piece.paste(fill_image, (0, 0), mask)
    canvas.composite(piece)


def gradient_shape(canvas, draw_shape, top, bottom, box=None):
    """Draws a shape filled with a vertical gradient (over the box, in points)."""
    mask = shape_mask(canvas, draw_shape)
    w, h = canvas.image.size
    if box:
        x0, y0, x1, y1 = box
        grad = Image.new("RGBA", (w, h), rgba(bottom))
        band = vertical_gradient(w, max(1, canvas.p(y1) - canvas.p(y0)), top, bottom)
        grad.paste(Image.new("RGBA", (w, canvas.p(y0)), rgba(top)), (0, 0))
        grad.paste(band, (0, canvas.p(y0)))
    else:
        grad = vertical_gradient(w, h, top, bottom)
    fill_masked(canvas, mask, grad)


def glow(canvas, draw_shape, color, radius_pt, strength=1.0):
    """A soft glow of a shape under what is drawn next."""
    mask = shape_mask(canvas, draw_shape)
    mask = mask.filter(ImageFilter.GaussianBlur(canvas.p(radius_pt)))
    if strength != 1.0:
        mask = mask.point(lambda v: min(255, round(v * strength)))
    fill_masked(canvas, mask, Image.new("RGBA", canvas.image.size, rgba(color)))


def drop_shadow(canvas, draw_shape, dx, dy, radius_pt, alpha=120):
    mask = shape_mask(canvas, draw_shape)
    mask = ImageChops.offset(mask, canvas.p(dx), canvas.p(dy))
    mask = mask.filter(ImageFilter.GaussianBlur(canvas.p(radius_pt)))
    mask = mask.point(lambda v: v * alpha // 255)
    fill_masked(canvas, mask, Image.new("RGBA", canvas.image.size, (0, 0, 0, 255)))


def gloss(canvas, x0, y0, x1, y1, radius, alpha=110):
    """The shine on the upper half of a glossy button."""
    layer = canvas.layer()
    h = y1 - y0
    layer.rounded(x0 + h * 0.12, y0 + h * 0.07, x1 - h * 0.12, y0 + h * 0.5,
                  max(0.5, radius * 0.8), fill=(255, 255, 255, 255))
    w_px, h_px = layer.image.size
    top = canvas.p(y0 + h * 0.07)
    bottom = canvas.p(y0 + h * 0.5)
    ramp = Image.new("RGBA", (w_px, h_px), (255, 255, 255, 0))
    ramp.paste(vertical_gradient(w_px, max(1, bottom - top), (255, 255, 255, alpha),
                                 (255, 255, 255, 10)), (0, top))
    mask = ImageChops.multiply(layer.image.getchannel("A"), ramp.getchannel("A"))
    fill_masked(canvas, mask, Image.new("RGBA", canvas.image.size, (255, 255, 255, 255)))


def star_points(cx, cy, outer, inner, points=5, rotation=-90):
    result = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180 / points)
        result.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return result


def noise_image(width_px, height_px, seed, low=0, high=255):
    rng = random.Random(seed)
    data = bytes(low + b * (high - low) // 255 for b in rng.randbytes(width_px * height_px))
    return Image.frombytes("L", (width_px, height_px), data)
