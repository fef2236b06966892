"""Pictures loaded as files rather than sprite frames: the table backgrounds,
the splash, and the parts of the on/off switch."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

from draw import SCALE, Canvas, gloss, gradient_shape, radial_gradient, noise_image

# The felt of each background choice: centre and rim colours.
FELTS = [
    ("#2f9a4e", "#0c4a22"),  # green
    ("#2f74b8", "#0d2f5e"),  # blue
    ("#b0343c", "#4a0c14"),  # wine red
    ("#7a5a3a", "#2e1e12"),  # walnut
]


def felt_colors(index):
    return FELTS[index]


# 700 x 320 points covers screens up to about 2.2:1 at the design height.
BACKGROUND_PT = (700, 320)


def background(index):
    """A felt table: a radial light, fine fibres, a printed ring and a vignette."""
    centre, rim = FELTS[index]
    w, h = BACKGROUND_PT[0] * SCALE, BACKGROUND_PT[1] * SCALE
    picture = radial_gradient(w, h, centre, rim, 1.3).convert("RGB")
    fibres = noise_image(w // 2, h // 2, seed=1000 + index).resize((w, h), Image.BILINEAR)
    fibres = fibres.filter(ImageFilter.GaussianBlur(0.7))
    light = Image.merge("RGB", [fibres] * 3)
    picture = Image.blend(picture, ImageChops.soft_light(picture, light), 0.55)
    # The printed ring of the playing area, drawn supersampled.
    ring = Image.new("L", (w * 2, h * 2), 0)
    draw = ImageDraw.Draw(ring)
    cx, cy = w, h
    rx, ry = w * 0.62, h * 0.66
    draw.ellipse([cx - rx, cy - ry, cx + rx, cy + ry], outline=70, width=int(3 * SCALE * 2))
    rx, ry = rx - 10 * SCALE, ry - 10 * SCALE
    draw.ellipse([cx - rx, cy - ry, cx + rx, cy + ry], outline=40, width=int(1.2 * SCALE * 2))
    ring = ring.resize((w, h), Image.LANCZOS)
    picture = Image.composite(Image.new("RGB", (w, h), (255, 255, 255)), picture, ring)
    vignette = radial_gradient(w, h, (0, 0, 0, 0), (0, 0, 0, 150), 2.4)
    picture = picture.convert("RGBA")
    picture.alpha_composite(vignette)
    return picture.convert("RGB")


def splash(logo_picture, card_pictures):
    """The launch picture: a spotlight on green felt, a fan of cards and the logo.
    The launch scene shows it at 1.5 times its size."""
    w, h = 380 * SCALE, 214 * SCALE
    picture = radial_gradient(w, h, "#2f9a4e", "#041a0c", 1.1)
    fan = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    count = len(card_pictures)
    for k, card in enumerate(card_pictures):
        angle = (k - (count - 1) / 2) * 14
        card = card.resize((card.width * 4 // 5, card.height * 4 // 5), Image.LANCZOS)
        turned = card.rotate(-angle, resample=Image.BICUBIC, expand=True)
        dx = math.sin(math.radians(angle)) * 50 * SCALE
        dy = (1 - math.cos(math.radians(angle))) * 50 * SCALE
        x = int(w / 2 + dx - turned.width / 2)
        y = int(h * 0.34 + dy - turned.height / 2)
        shadow = Image.new("RGBA", turned.size, (0, 0, 0, 0))
        shadow.putalpha(turned.getchannel("A").point(lambda v: v * 90 // 255))
        fan.alpha_composite(shadow.filter(ImageFilter.GaussianBlur(4)), (x + 4, y + 6))
        fan.alpha_composite(turned, (x, y))
    picture.alpha_composite(fan)
    logo = logo_picture.resize((logo_picture.width * 3 // 2, logo_picture.height * 3 // 2),
                               Image.LANCZOS)
    picture.alpha_composite(logo, ((w - logo.width) // 2, h - logo.height - 8 * SCALE))
    return picture.convert("RGB")


SWITCH_W, SWITCH_H, THUMB = 64, 28, 28


def switch_mask():
    c = Canvas(SWITCH_W, SWITCH_H)
    c.rounded(0, 0, SWITCH_W, SWITCH_H, SWITCH_H / 2, fill="#ffffff")
    return c.finish()


def switch_side(on):
    """The track seen through the window: the on side is rounded on the left, the
    off side on the right; each ends under the thumb's centre."""
    width = SWITCH_W - THUMB / 2
    c = Canvas(width, SWITCH_H)
    top, bottom = ("#7af06a", "#1f9a2a") if on else ("#c8ccd4", "#7d8591")
    if on:
        box = (0.5, 0.5, width + SWITCH_H, SWITCH_H - 0.5)
    else:
        box = (-SWITCH_H, 0.5, width - 0.5, SWITCH_H - 0.5)
    c.rounded(*box, SWITCH_H / 2 - 0.5, fill="#3a3f48")
    inner = (box[0] + 1.2, box[1] + 1.2, box[2] - 1.2, box[3] - 1.2)
    gradient_shape(c, lambda l: l.rounded(*inner, SWITCH_H / 2 - 1.7, fill="#ffffff"), top, bottom)
    c.rounded(inner[0], inner[1], inner[2], inner[1] + 4, 2, fill=(0, 0, 0, 35))
    if on:
        c.line([(14, 9), (14, 19)], "#ffffff", 2.2)
    else:
        c.circle(width - 14, 14, 4.5, outline="#ffffff", width=1.8)
    return c.finish()


def switch_thumb():
    c = Canvas(THUMB, THUMB)
    c.circle(14, 14.6, 13, fill=(0, 0, 0, 90))
    gradient_shape(c, lambda l: l.circle(14, 14, 12.5, fill="#ffffff"), "#ffffff", "#cfd4dc")
    c.circle(14, 14, 12.5, outline="#8d939d", width=0.8)
    gloss(c, 3, 2, 25, 26, 11, 90)
    return c.finish()


def all_images(logo_picture, card_pictures):
    """Every picture file: name to (2x picture, format)."""
    images = {}
    for index in range(len(FELTS)):
        images[f"background-{index}.jpg"] = background(index)
    images["loadding.jpg"] = splash(logo_picture, card_pictures)
    images["switch-mask.png"] = switch_mask()
    images["switch-on.png"] = switch_side(True)
    images["switch-off.png"] = switch_side(False)
    images["switch-button.png"] = switch_thumb()
    return images
