"""Buttons, banners, finishing pictures, flags, icons and the dialog pieces."""

import math

from PIL import Image, ImageChops, ImageFilter

from draw import (Canvas, clip_onto, darker, drop_shadow, gloss, glow, gradient_shape, lighter,
                  radial_gradient, star_points)
from cards import suit
from tables import felt_colors

WHITE = "#ffffff"
OUTLINE_DARK = (0, 0, 0, 150)

# Colour pairs (top, bottom) of the glossy buttons.
PALETTE = {
    "green": ("#6fdc5a", "#1f8a2a"),
    "orange": ("#ffc04a", "#e2661a"),
    "red": ("#ff7a6a", "#c01e28"),
    "blue": ("#6ec3ff", "#1f5fc8"),
    "purple": ("#c58cff", "#6a2fc0"),
    "gold": ("#fff07a", "#e89a12"),
    "grey": ("#d8dce2", "#7d8591"),
    "teal": ("#6ff0d8", "#10908a"),
}


def _button_body(c, x0, y0, x1, y1, radius, colors, pressed):
    top, bottom = colors
    if pressed:
        top, bottom = darker(top, 0.18), darker(bottom, 0.12)

    def shape(l):
        l.rounded(x0, y0, x1, y1, radius, fill=WHITE)
    if not pressed:
        drop_shadow(c, shape, 0, 1.2, 1.2, 130)
    c.rounded(x0, y0, x1, y1, radius, fill=darker(bottom, 0.45))
    inset = 1.4

    def inner(l):
        l.rounded(x0 + inset, y0 + inset, x1 - inset, y1 - inset, max(1, radius - inset),
                  fill=WHITE)
    gradient_shape(c, inner, top, bottom, box=(x0, y0, x1, y1))
    if not pressed:
        gloss(c, x0 + inset, y0 + inset, x1 - inset, y1 - inset, radius - inset)
    else:
        c.rounded(x0 + inset, y0 + inset, x1 - inset, y0 + inset + 2.5, max(1, radius - inset),
                  fill=(0, 0, 0, 40))


def label_button(label, colors, width, height, pressed=False, icon=None, size=None):
    """A glossy capsule with a white label; the pressed look is darker and sunk."""
    c = Canvas(width, height)
    sink = 0.8 if pressed else 0
    _button_body(c, 1, 1 + sink, width - 1, height - 2 + sink, (height - 3) / 2, colors, pressed)
    text_x0 = 8
    if icon:
        icon(c, height * 0.55, height / 2 + sink - 0.5, height * 0.32)
        text_x0 = height * 0.95
    room = width - text_x0 - 8
    size = c.fitted_size(label, "black", size or height * 0.44, room)
    cx = (text_x0 + width - 8) / 2
    c.text(cx, height / 2 - 0.6 + sink, label, "black", size, WHITE, stroke=size * 0.09,
           stroke_fill=darker(colors[1], 0.55), shadow=(0, 0.9, darker(colors[1], 0.6)))
    return c.finish()


def plain_button(colors, width, height, pressed=False):
    """A capsule without a label, for buttons whose title is a text key (scale-9)."""
    c = Canvas(width, height)
    sink = 0.8 if pressed else 0
    _button_body(c, 1, 1 + sink, width - 1, height - 2 + sink, (height - 3) / 2, colors, pressed)
    return c.finish()


def round_button(colors, draw_icon, size=36, pressed=False):
    c = Canvas(size, size)
    sink = 0.8 if pressed else 0
    _button_body(c, 1, 1 + sink, size - 1, size - 2 + sink, (size - 3) / 2, colors, pressed)
    draw_icon(c, size / 2, size / 2 - 0.5 + sink, size * 0.3)
    return c.finish()


# --- icons, drawn around a centre with a radius --------------------------------------

def icon_chip(c, cx, cy, r, color="#e23b3b"):
    c.circle(cx, cy, r, fill=color)
    for k in range(8):
        a = math.radians(k * 45)
        c.line([(cx + math.cos(a) * r * 0.62, cy + math.sin(a) * r * 0.62),
                (cx + math.cos(a) * r * 0.95, cy + math.sin(a) * r * 0.95)], WHITE, r * 0.22)
    c.circle(cx, cy, r * 0.55, fill=lighter(color, 0.25))
    c.circle(cx, cy, r * 0.55, outline=WHITE, width=r * 0.08)
    c.circle(cx, cy, r, outline=darker(color, 0.4), width=r * 0.08)


def icon_speaker(c, cx, cy, r, on=True):
    c.polygon([(cx - r * 0.9, cy - r * 0.35), (cx - r * 0.45, cy - r * 0.35),
               (cx + r * 0.1, cy - r * 0.85), (cx + r * 0.1, cy + r * 0.85),
               (cx - r * 0.45, cy + r * 0.35), (cx - r * 0.9, cy + r * 0.35)], fill=WHITE)
    if on:
        for k, rr in enumerate((0.45, 0.8)):
            c.arc(cx - r * rr + r * 0.2, cy - r * rr, cx + r * rr + r * 0.2, cy + r * rr, -50, 50,
                  WHITE, r * 0.16)
    else:
        c.line([(cx + r * 0.35, cy - r * 0.4), (cx + r * 1.0, cy + r * 0.4)], "#ff4a4a", r * 0.2)
        c.line([(cx + r * 0.35, cy + r * 0.4), (cx + r * 1.0, cy - r * 0.4)], "#ff4a4a", r * 0.2)


def icon_play_video(c, cx, cy, r):
    c.rounded(cx - r, cy - r * 0.7, cx + r, cy + r * 0.7, r * 0.25, fill=WHITE)
    c.polygon([(cx - r * 0.3, cy - r * 0.38), (cx + r * 0.45, cy), (cx - r * 0.3, cy + r * 0.38)],
              fill="#e2661a")


def icon_cart(c, cx, cy, r):
    c.line([(cx - r, cy - r * 0.7), (cx - r * 0.6, cy - r * 0.7), (cx - r * 0.3, cy + r * 0.35),
            (cx + r * 0.75, cy + r * 0.35), (cx + r, cy - r * 0.4), (cx - r * 0.5, cy - r * 0.4)],
           WHITE, r * 0.18)
    for x in (cx - r * 0.15, cx + r * 0.6):
        c.circle(x, cy + r * 0.72, r * 0.16, fill=WHITE)


def icon_cards(c, cx, cy, r):
    for k, (dx, rot) in enumerate(((-0.35, -12), (0.35, 12))):
        x = cx + dx * r
        c.rounded(x - r * 0.45, cy - r * 0.65, x + r * 0.45, cy + r * 0.65, r * 0.12, fill=WHITE)
        c.rounded(x - r * 0.45, cy - r * 0.65, x + r * 0.45, cy + r * 0.65, r * 0.12,
                  outline=(0, 0, 0, 90), width=r * 0.05)
    suit(c, "spade", cx - r * 0.35, cy, r * 0.5)
    suit(c, "heart", cx + r * 0.35, cy, r * 0.5)


def icon_x(c, cx, cy, r):
    c.line([(cx - r * 0.6, cy - r * 0.6), (cx + r * 0.6, cy + r * 0.6)], WHITE, r * 0.32)
    c.line([(cx - r * 0.6, cy + r * 0.6), (cx + r * 0.6, cy - r * 0.6)], WHITE, r * 0.32)


def icon_back(c, cx, cy, r):
    c.line([(cx + r * 0.6, cy), (cx - r * 0.55, cy)], WHITE, r * 0.3)
    c.line([(cx - r * 0.05, cy - r * 0.55), (cx - r * 0.6, cy), (cx - r * 0.05, cy + r * 0.55)],
           WHITE, r * 0.3, joint=None)


def icon_menu(c, cx, cy, r):
    for dy in (-0.5, 0, 0.5):
        c.line([(cx - r * 0.65, cy + dy * r), (cx + r * 0.65, cy + dy * r)], WHITE, r * 0.24)


def icon_gear(c, cx, cy, r):
    teeth = []
    for k in range(16):
        a = math.radians(k * 22.5)
        rr = r * (0.95 if k % 2 == 0 else 0.72)
        teeth.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    c.polygon(teeth, fill=WHITE)
    c.circle(cx, cy, r * 0.6, fill=WHITE)
    c.circle(cx, cy, r * 0.3, fill=(60, 60, 70, 255))


def icon_chart(c, cx, cy, r):
    for k, h in enumerate((0.6, 1.0, 1.45)):
        x = cx - r * 0.6 + k * r * 0.6
        c.rounded(x - r * 0.22, cy + r * 0.75 - h * r, x + r * 0.22, cy + r * 0.75, r * 0.06,
                  fill=WHITE)


def icon_trophy(c, cx, cy, r):
    c.chord(cx - r * 0.6, cy - r * 1.1, cx + r * 0.6, cy + r * 0.35, 0, 180, WHITE)
    c.rounded(cx - r * 0.6, cy - r * 0.8, cx + r * 0.6, cy - r * 0.35, r * 0.05, fill=WHITE)
    c.arc(cx - r * 0.95, cy - r * 0.7, cx - r * 0.3, cy + r * 0.05, 90, 270, WHITE, r * 0.14)
    c.arc(cx + r * 0.3, cy - r * 0.7, cx + r * 0.95, cy + r * 0.05, 270, 450, WHITE, r * 0.14)
    c.rounded(cx - r * 0.1, cy + r * 0.2, cx + r * 0.1, cy + r * 0.6, 0.2, fill=WHITE)
    c.rounded(cx - r * 0.45, cy + r * 0.55, cx + r * 0.45, cy + r * 0.8, r * 0.06, fill=WHITE)


def icon_star(c, cx, cy, r, color=WHITE):
    c.polygon(star_points(cx, cy, r, r * 0.45), fill=color)


def icon_gift(c, cx, cy, r):
    c.rounded(cx - r * 0.8, cy - r * 0.25, cx + r * 0.8, cy + r * 0.85, r * 0.1, fill=WHITE)
    c.rounded(cx - r * 0.9, cy - r * 0.55, cx + r * 0.9, cy - r * 0.15, r * 0.1, fill=WHITE)
    c.rounded(cx - r * 0.12, cy - r * 0.55, cx + r * 0.12, cy + r * 0.85, 0.1, fill="#e23b3b")
    c.ellipse(cx - r * 0.6, cy - r * 0.95, cx - r * 0.02, cy - r * 0.5, outline=WHITE,
              width=r * 0.14)
    c.ellipse(cx + r * 0.02, cy - r * 0.95, cx + r * 0.6, cy - r * 0.5, outline=WHITE,
              width=r * 0.14)


def icon_sort(c, cx, cy, r):
    for k, w in enumerate((0.5, 0.8, 1.1)):
        y = cy - r * 0.55 + k * r * 0.55
        c.line([(cx - r * 0.6, y), (cx - r * 0.6 + w * r, y)], WHITE, r * 0.22)
    c.line([(cx + r * 0.8, cy - r * 0.7), (cx + r * 0.8, cy + r * 0.6)], WHITE, r * 0.18)
    c.polygon([(cx + r * 0.5, cy + r * 0.35), (cx + r * 1.1, cy + r * 0.35),
               (cx + r * 0.8, cy + r * 0.85)], fill=WHITE)


def icon_fast(c, cx, cy, r):
    for dx in (-0.55, 0.2):
        x = cx + dx * r
        c.polygon([(x - r * 0.25, cy - r * 0.6), (x + r * 0.55, cy), (x - r * 0.25, cy + r * 0.6)],
                  fill=WHITE)


def icon_hand(c, cx, cy, r, color=WHITE):
    """An open palm: the pass mark."""
    c.rounded(cx - r * 0.55, cy - r * 0.2, cx + r * 0.5, cy + r * 0.85, r * 0.3, fill=color)
    for k, (dx, top) in enumerate(((-0.45, -0.65), (-0.15, -0.95), (0.15, -0.9), (0.42, -0.7))):
        x = cx + dx * r
        c.rounded(x - r * 0.12, cy + top * r, x + r * 0.12, cy + r * 0.2, r * 0.12, fill=color)
    c.line([(cx - r * 0.5, cy + r * 0.25), (cx - r * 0.85, cy - r * 0.15)], color, r * 0.24)


def icon_bomb(c, cx, cy, r):
    c.circle(cx - r * 0.1, cy + r * 0.15, r * 0.72, fill="#2a2a34")
    c.circle(cx - r * 0.3, cy - r * 0.05, r * 0.2, fill=(255, 255, 255, 110))
    c.rounded(cx + r * 0.2, cy - r * 0.6, cx + r * 0.55, cy - r * 0.3, r * 0.05, fill="#5a5a66")
    c.line([(cx + r * 0.4, cy - r * 0.55), (cx + r * 0.6, cy - r * 0.85), (cx + r * 0.8, cy - r * 0.8)],
           "#c89a5a", r * 0.1)
    c.polygon(star_points(cx + r * 0.85, cy - r * 0.85, r * 0.3, r * 0.12, 8), fill="#ffb020")
    c.polygon(star_points(cx + r * 0.85, cy - r * 0.85, r * 0.15, r * 0.07, 8), fill="#fff4a0")


def icon_question(c, cx, cy, r):
    c.text(cx, cy + r * 0.05, "?", "black", r * 1.7, WHITE)


def icon_heart_thumb(c, cx, cy, r):
    suit(c, "heart", cx, cy, r * 1.5, color=WHITE)


def icon_f(c, cx, cy, r):
    c.text(cx + r * 0.08, cy + r * 0.1, "f", "black", r * 1.8, WHITE)


def icon_note(c, cx, cy, r):
    """A pair of beamed quavers: music."""
    for x in (cx - r * 0.45, cx + r * 0.55):
        c.ellipse(x - r * 0.42, cy + r * 0.38, x + r * 0.28, cy + r * 0.85, fill=WHITE)
        c.line([(x + r * 0.22, cy + r * 0.6), (x + r * 0.22, cy - r * 0.7)], WHITE, r * 0.16)
    c.polygon([(cx - r * 0.31, cy - r * 0.95), (cx + r * 0.85, cy - r * 0.75),
               (cx + r * 0.85, cy - r * 0.45), (cx - r * 0.31, cy - r * 0.65)], fill=WHITE)


def icon_globe(c, cx, cy, r):
    c.circle(cx, cy, r * 0.9, outline=WHITE, width=r * 0.14)
    c.ellipse(cx - r * 0.4, cy - r * 0.9, cx + r * 0.4, cy + r * 0.9, outline=WHITE,
              width=r * 0.12)
    c.line([(cx - r * 0.9, cy), (cx + r * 0.9, cy)], WHITE, r * 0.12)
    c.line([(cx, cy - r * 0.9), (cx, cy + r * 0.9)], WHITE, r * 0.12)
    for dy in (-0.45, 0.45):
        half = math.sqrt(1 - (dy / 0.9) ** 2) * 0.9
        c.line([(cx - r * half, cy + dy * r), (cx + r * half, cy + dy * r)], WHITE, r * 0.1)


def icon_gauge(c, cx, cy, r):
    """A speedometer: the computer seats' difficulty."""
    c.arc(cx - r * 0.95, cy - r * 0.85, cx + r * 0.95, cy + r * 1.05, 180, 360, WHITE, r * 0.2)
    for k in range(5):
        a = math.radians(180 + k * 45)
        c.line([(cx + math.cos(a) * r * 0.55, cy + 0.1 * r + math.sin(a) * r * 0.55),
                (cx + math.cos(a) * r * 0.7, cy + 0.1 * r + math.sin(a) * r * 0.7)], WHITE, r * 0.1)
    c.line([(cx, cy + r * 0.1), (cx + r * 0.45, cy - r * 0.4)], "#ffd54a", r * 0.16)
    c.circle(cx, cy + r * 0.1, r * 0.16, fill=WHITE)


def icon_picture(c, cx, cy, r):
    """A framed landscape: the table background."""
    c.rounded(cx - r * 0.95, cy - r * 0.7, cx + r * 0.95, cy + r * 0.7, r * 0.12, outline=WHITE,
              width=r * 0.14)
    c.polygon([(cx - r * 0.75, cy + r * 0.5), (cx - r * 0.2, cy - r * 0.15),
               (cx + r * 0.15, cy + r * 0.2), (cx + r * 0.4, cy), (cx + r * 0.75, cy + r * 0.5)],
              fill=WHITE)
    c.circle(cx + r * 0.45, cy - r * 0.35, r * 0.14, fill=WHITE)


def icon_person(c, cx, cy, r):
    c.circle(cx, cy - r * 0.4, r * 0.38, fill=WHITE)
    c.chord(cx - r * 0.75, cy + r * 0.05, cx + r * 0.75, cy + r * 1.4, 180, 360, WHITE)


def icon_megaphone(c, cx, cy, r):
    c.polygon([(cx - r * 0.7, cy - r * 0.25), (cx + r * 0.5, cy - r * 0.8),
               (cx + r * 0.5, cy + r * 0.8), (cx - r * 0.7, cy + r * 0.25)], fill=WHITE)
    c.rounded(cx - r * 0.95, cy - r * 0.3, cx - r * 0.55, cy + r * 0.3, r * 0.08, fill=WHITE)
    c.line([(cx - r * 0.5, cy + r * 0.3), (cx - r * 0.3, cy + r * 0.85)], WHITE, r * 0.2)
    for k, rr in enumerate((0.2, 0.45)):
        c.arc(cx + r * 0.5 - r * rr, cy - r * rr, cx + r * 0.5 + r * rr + r * 0.2, cy + r * rr, -45,
              45, WHITE, r * 0.1)


def icon_grid(c, cx, cy, r):
    for i in (-1, 1):
        for j in (-1, 1):
            c.rounded(cx + i * r * 0.45 - r * 0.35, cy + j * r * 0.45 - r * 0.35,
                      cx + i * r * 0.45 + r * 0.35, cy + j * r * 0.45 + r * 0.35, r * 0.1,
                      fill=WHITE)


# --- texts on pictures ----------------------------------------------------------------

def golden_text(c, x, y, text, size, kind="black", face=("#fff7b0", "#f0a81a"),
                rim="#6a2a00"):
    """Large text with a vertical gold gradient, a dark rim and a soft shadow."""
    size = c.fitted_size(text, kind, size, c.width - 14)
    c.text(x, y + size * 0.08, text, kind, size, (0, 0, 0, 110), stroke=size * 0.16,
           stroke_fill=(0, 0, 0, 110))
    c.text(x, y, text, kind, size, rim, stroke=size * 0.13, stroke_fill=rim)

    def letters(l):
        l.text(x, y, text, kind, size, WHITE)
    gradient_shape(c, letters, face[0], face[1], box=(0, y - size * 0.45, c.width, y + size * 0.4))


def ribbon(c, x0, y0, x1, y1, colors, tails=True):
    top, bottom = colors
    h = y1 - y0
    if tails:
        for side in (-1, 1):
            xa = x0 + h * 0.3 if side < 0 else x1 - h * 0.3
            xb = xa + side * h * 0.55
            c.polygon([(xa, y0 + h * 0.25), (xb, y0 + h * 0.25), (xb - side * h * 0.22, y0 + h * 0.7),
                       (xb, y1 + h * 0.15), (xa, y1 + h * 0.15)], fill=darker(bottom, 0.3))

    def band(l):
        l.polygon([(x0 + h * 0.2, y0), (x1 - h * 0.2, y0), (x1, y0 + h / 2), (x1 - h * 0.2, y1),
                   (x0 + h * 0.2, y1), (x0, y0 + h / 2)], fill=WHITE)
    drop_shadow(c, band, 0, 1.2, 1.5, 140)
    gradient_shape(c, band, top, bottom, box=(x0, y0, x1, y1))
    c.polygon([(x0 + h * 0.2, y0), (x1 - h * 0.2, y0), (x1, y0 + h / 2), (x1 - h * 0.2, y1),
               (x0 + h * 0.2, y1), (x0, y0 + h / 2)], outline="#ffe08a", width=0.9)
    shine = c.layer()
    gloss(shine, x0 + h * 0.1, y0 + 0.5, x1 - h * 0.1, y1, h * 0.15, 70)
    clip_onto(c, shine, band)


def banner(text, colors=("#e8413a", "#8a0f18"), width=220, height=64):
    """A chop banner: golden words on a red ribbon with sparkles."""
    c = Canvas(width, height)
    ribbon(c, 16, 14, width - 16, height - 12, colors)
    for x, y, r in ((22, 12, 4.5), (width - 24, 14, 3.5), (width / 2 + 56, height - 9, 3),
                    (width / 2 - 62, height - 10, 3.2)):
        c.polygon(star_points(x, y, r, r * 0.35, 4, -90), fill="#fff6c0")
    golden_text(c, width / 2, height / 2 + 0.5, text, height * 0.42)
    return c.finish()


FINISH = {
    # picture: (words, ribbon colours, text face)
    "Thang.png": ("THẮNG", ("#ffd54a", "#d4870f"), ("#ffffff", "#fff1b8")),
    "Nhi.png": ("NHÌ", ("#e9eef5", "#8d99aa"), ("#ffffff", "#f2f6ff")),
    "Ba.png": ("BA", ("#f2b27a", "#a8602a"), ("#ffffff", "#ffe8d2")),
    "Thua.png": ("THUA", ("#8aa0b8", "#3d4c60"), ("#ffffff", "#dde6f0")),
    "Toitrang.png": ("TỚI TRẮNG", ("#c48cff", "#5a23b0"), ("#ffffff", "#ffe9a8")),
    "Thoi.png": ("THỐI", ("#a07060", "#4a2a20"), ("#ffffff", "#ffd0b0")),
    "ToiNhat.png": ("TỚI NHẤT", ("#ffd54a", "#d4870f"), ("#ffffff", "#fff1b8")),
    "ToiNhi.png": ("TỚI NHÌ", ("#e9eef5", "#8d99aa"), ("#ffffff", "#f2f6ff")),
    "ToiBa.png": ("TỚI BA", ("#f2b27a", "#a8602a"), ("#ffffff", "#ffe8d2")),
    "ToiBon.png": ("TỚI BỐN", ("#8aa0b8", "#3d4c60"), ("#ffffff", "#dde6f0")),
}


def finishing_picture(words, colors, face):
    width, height = 112, 40
    c = Canvas(width, height)
    ribbon(c, 14, 8, width - 14, height - 7, colors)
    size = c.fitted_size(words, "black", 15, width - 40)
    c.text(width / 2, height / 2 + 0.3, words, "black", size, face[0], stroke=1.3,
           stroke_fill=darker(colors[1], 0.5), shadow=(0, 1, (0, 0, 0, 120)))
    if words == "THẮNG":
        for x in (24, width - 24):
            c.polygon(star_points(x, height / 2, 4.2, 1.8), fill="#fff8d0")
    return c.finish()


# --- flags ------------------------------------------------------------------------------

def flag_vi():
    c = Canvas(48, 32)
    c.rounded(1, 1, 47, 31, 3, fill="#da251d")
    c.polygon(star_points(24, 16.8, 9.5, 3.7), fill="#ffcd00")
    gloss(c, 1, 1, 47, 31, 3, 60)
    c.rounded(1, 1, 47, 31, 3, outline=(0, 0, 0, 90), width=0.7)
    return c.finish()


def flag_en():
    c = Canvas(48, 32)
    flag = Canvas(48, 32)
    flag.rounded(1, 1, 47, 31, 3, fill="#012169")
    for a, b in (((1, 1), (47, 31)), ((1, 31), (47, 1))):
        flag.line([a, b], WHITE, 6)
    # The red diagonals, offset as on the real flag.
    flag.line([(1, 0.2), (24, 15.5)], "#c8102e", 2)
    flag.line([(24, 16.5), (47, 31.8)], "#c8102e", 2)
    flag.line([(1, 32), (24, 16.5)], "#c8102e", 2)
    flag.line([(24, 15.5), (47, 0.2)], "#c8102e", 2)
    flag.rounded(19, 0, 29, 32, 0, fill=WHITE)
    flag.rounded(0, 11, 48, 21, 0, fill=WHITE)
    flag.rounded(21, 0, 27, 32, 0, fill="#c8102e")
    flag.rounded(0, 13, 48, 19, 0, fill="#c8102e")
    def shape(l):
        l.rounded(1, 1, 47, 31, 3, fill=WHITE)
    clip_onto(c, flag, shape)
    gloss(c, 1, 1, 47, 31, 3, 60)
    c.rounded(1, 1, 47, 31, 3, outline=(0, 0, 0, 90), width=0.7)
    return c.finish()


# --- small pictures of the table -----------------------------------------------------------

def indicator_arrow():
    """A bold arrow pointing down; the seat shows it at 0.4 of its size, 24 x 28
    points, standing over the play or pass button."""
    c = Canvas(60, 70)

    def scaled(points):
        return [(x * 0.75, y * 0.7) for x, y in points]
    points = scaled([(26, 4), (54, 4), (54, 48), (74, 48), (40, 94), (6, 48), (26, 48)])

    def shape(l):
        l.polygon(points, fill=WHITE)
    glow(c, shape, (255, 240, 150, 255), 3, 0.9)
    c.polygon(points, fill="#8a3c00")
    inner = scaled([(30, 8), (50, 8), (50, 52), (66, 52), (40, 87), (14, 52), (30, 52)])

    def inner_shape(l):
        l.polygon(inner, fill=WHITE)
    gradient_shape(c, inner_shape, "#fff27a", "#f08a12")
    c.polygon(scaled([(31, 9), (39, 9), (39, 52), (31, 52)]), fill=(255, 255, 255, 90))
    return c.finish()


def light_band():
    """A soft vertical band of white light for the promotion tab's sweep."""
    c = Canvas(24, 90)
    w, h = c.image.size
    band = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    for x in range(w):
        t = abs((x + 0.5) / w - 0.5) * 2
        alpha = round(235 * math.exp(-(t * 2.0) ** 2))
        band.paste((255, 255, 255, alpha), (x, 0, x + 1, h))
    # Fade the ends so no hard edge shows when it is rotated.
    fade = Image.new("L", (1, h))
    for y in range(h):
        t = min(1.0, min(y, h - 1 - y) / (h * 0.2))
        fade.putpixel((0, y), round(255 * t))
    band.putalpha(ImageChops.multiply(band.getchannel("A"), fade.resize((w, h))))
    c.image = band
    return c.finish()


def lucky_star():
    c = Canvas(40, 40)

    def shape(l):
        l.polygon(star_points(20, 21, 17, 7.5), fill=WHITE)
    glow(c, shape, (255, 230, 120, 255), 2.5, 0.9)
    c.polygon(star_points(20, 21, 17, 7.5), fill="#b86a00")
    gradient_shape(c, lambda l: l.polygon(star_points(20, 21, 15, 6.5), fill=WHITE), "#fff7a0",
                   "#f5a412")
    c.polygon(star_points(20, 21, 6, 2.6), fill=(255, 255, 255, 150))
    return c.finish()


def special_indicator():
    c = Canvas(36, 36)
    c.circle(18, 18, 16.5, fill=(255, 120, 40, 70))
    icon_bomb(c, 17, 19, 14)
    return c.finish()


def pass_mark():
    c = Canvas(40, 40)

    def disc(l):
        l.circle(20, 20, 18, fill=WHITE)
    drop_shadow(c, disc, 0, 1, 1.2, 120)
    gradient_shape(c, disc, "#8a96a8", "#3d4656")
    c.circle(20, 20, 18, outline=WHITE, width=1.4)
    icon_hand(c, 20.5, 19.5, 12)
    return c.finish()


def chip_icon():
    c = Canvas(24, 24)
    icon_chip(c, 12, 12, 11, "#e8a317")
    return c.finish()


def selected_indicator():
    c = Canvas(24, 24)

    def disc(l):
        l.circle(12, 12, 10.5, fill=WHITE)
    gradient_shape(c, disc, "#7af06a", "#1f9a2a")
    c.circle(12, 12, 10.5, outline=WHITE, width=1.5)
    c.line([(7, 12.5), (10.5, 16), (17, 8.5)], WHITE, 2.2)
    return c.finish()


def waiting_spinner():
    c = Canvas(48, 48)
    for k in range(12):
        a = math.radians(k * 30 - 90)
        alpha = round(40 + 215 * k / 11)
        c.line([(24 + math.cos(a) * 10, 24 + math.sin(a) * 10),
                (24 + math.cos(a) * 19, 24 + math.sin(a) * 19)], (255, 255, 255, alpha), 3.6)
    return c.finish()


def round_light():
    """Sun rays turning behind the daily reward."""
    c = Canvas(160, 160)
    for k in range(16):
        a0 = k * 22.5
        c.pieslice(4, 4, 156, 156, a0, a0 + 11, (255, 236, 140, 120))
    c.image = c.image.filter(ImageFilter.GaussianBlur(c.p(0.6)))
    # The rays fade out toward their ends.
    ramp = radial_gradient(*c.image.size, (255, 255, 255, 255), (255, 255, 255, 0), 1.4)
    c.image.putalpha(ImageChops.multiply(c.image.getchannel("A"), ramp.getchannel("A")))
    return c.finish()


# --- panels (scale-9) ---------------------------------------------------------------------

def dialog_frame():
    """The dialogs' panel: navy body, gold rim; stretch it with cap insets of 30 points."""
    c = Canvas(96, 96)

    def body(l):
        l.rounded(3, 3, 93, 93, 14, fill=WHITE)
    glow(c, body, (0, 0, 0, 255), 2.4, 0.8)
    c.rounded(3, 3, 93, 93, 14, fill="#7a4a10")
    gradient_shape(c, lambda l: l.rounded(5, 5, 91, 91, 12, fill=WHITE), "#f8d46a", "#b9781c")
    gradient_shape(c, lambda l: l.rounded(8, 8, 88, 88, 10, fill=WHITE), "#2d4f86", "#13264a")
    c.rounded(8, 8, 88, 88, 10, outline=(255, 255, 255, 40), width=0.8)
    return c.finish()


def flat_panel(width, height, radius, fill, outline, line):
    """A rounded panel of one colour with a thin rim."""
    c = Canvas(width, height)
    c.rounded(1, 1, width - 1, height - 1, radius, fill=fill)
    c.rounded(1, 1, width - 1, height - 1, radius, outline=outline, width=line)
    return c.finish()


def inner_panel():
    return flat_panel(40, 40, 8, (6, 14, 32, 150), (255, 255, 255, 50), 0.8)


def title_ribbon():
    c = Canvas(200, 40)
    ribbon(c, 12, 6, 188, 34, ("#e8413a", "#8a0f18"))
    return c.finish()


def avatar_border():
    """The turn border around an avatar (scale-9, cap insets of 16 points)."""
    c = Canvas(72, 72)

    def ring(l):
        l.rounded(4, 4, 68, 68, 12, outline=WHITE, width=3)
    glow(c, ring, (255, 226, 90, 255), 3, 1.3)
    c.rounded(4, 4, 68, 68, 12, outline="#ffd84a", width=2.6)
    c.rounded(5.2, 5.2, 66.8, 66.8, 11, outline="#fff7c2", width=0.7)
    return c.finish()


def money_panel():
    return flat_panel(80, 22, 10, (0, 0, 0, 150), (255, 215, 90, 200), 0.8)


def row_background(user):
    c = Canvas(60, 24)
    if user:
        gradient_shape(c, lambda l: l.rounded(1, 1, 59, 23, 6, fill=WHITE), (255, 214, 90, 210),
                       (214, 140, 20, 210))
        c.rounded(1, 1, 59, 23, 6, outline="#fff2b0", width=0.8)
        return c.finish()
    return flat_panel(60, 24, 6, (0, 0, 0, 120), (255, 255, 255, 60), 0.6)


def menu_panel():
    # Opaque: the open menu lies over buttons whose bright texts would show through.
    return flat_panel(60, 60, 10, (14, 28, 58, 255), "#e1b453", 1.2)


def promotion_tab():
    """The cross-promotion panel's tab at the right edge: rounded on the left."""
    c = Canvas(36, 80)
    gradient_shape(c, lambda l: l.rounded(1, 1, 48, 79, 10, fill=WHITE), "#ffb84a", "#d8501a")
    c.rounded(1, 1, 48, 79, 10, outline="#fff0b0", width=1.2)
    icon_cards(c, 19, 28, 10)
    icon_grid(c, 19, 56, 7)
    return c.finish()


def promotion_arrow():
    c = Canvas(20, 24)
    c.polygon([(15, 3), (4, 12), (15, 21)], fill=WHITE)
    c.polygon([(15, 3), (4, 12), (15, 21)], outline=(0, 0, 0, 100), width=0.8)
    return c.finish()


def room_plaque(tier):
    """A room of the betting dialog: a tiered plaque with chips; its name is a text key."""
    colors = [("#7ad06a", "#2a7a2a"), ("#6ec3ff", "#1f5fc8"), ("#c58cff", "#6a2fc0"),
              ("#ffd86a", "#c8780f")][tier]
    c = Canvas(130, 90)
    _button_body(c, 2, 2, 128, 86, 14, colors, False)
    for k in range(tier + 1):
        x = 65 - tier * 13 + k * 26
        for j in range(2 + tier):
            icon_chip(c, x, 52 - j * 5, 12, ["#e23b3b", "#2f6fe0", "#222228", "#e8a317"][(k + j) % 4])
    for k in range(tier + 1):
        x = 65 - tier * 7 + k * 14
        c.polygon(star_points(x, 72, 5, 2.2), fill="#fff6c0")
    return c.finish()


def table_button(pressed=False):
    c = Canvas(96, 56)
    sink = 0.8 if pressed else 0
    _button_body(c, 1, 1 + sink, 95, 54 + sink, 10, ("#3aa65a", "#145a2a"), pressed)
    c.ellipse(10, 8 + sink, 86, 47 + sink, outline=(255, 255, 255, 90), width=1.0)
    return c.finish()


def background_thumb(index):
    top, bottom = felt_colors(index)
    c = Canvas(80, 48)
    gradient_shape(c, lambda l: l.rounded(1, 1, 79, 47, 6, fill=WHITE), top, bottom)
    c.ellipse(10, 8, 70, 40, outline=(255, 255, 255, 70), width=1.0)
    c.rounded(1, 1, 79, 47, 6, outline=WHITE, width=1.5)
    return c.finish()


def no_ad_badge():
    c = Canvas(44, 20)
    gradient_shape(c, lambda l: l.rounded(1, 1, 43, 19, 9, fill=WHITE), "#ff7a6a", "#c01e28")
    c.text(22, 10, "NO AD", "black", 8, WHITE)
    return c.finish()


def logo(width=180, height=70, with_cards=True):
    c = Canvas(width, height)
    for k, (dx, rot_suit) in enumerate(() if not with_cards else((-26, "spade"), (-9, "heart"), (9, "club"), (26, "diamond"))):
        x = width / 2 + dx * 0.9
        c.rounded(x - 11, 4 + abs(dx) * 0.12, x + 11, 34 + abs(dx) * 0.12, 2.5, fill=WHITE)
        c.rounded(x - 11, 4 + abs(dx) * 0.12, x + 11, 34 + abs(dx) * 0.12, 2.5,
                  outline=(0, 0, 0, 120), width=0.6)
        suit(c, rot_suit, x, 17 + abs(dx) * 0.12, 11)
    title_y = height * 0.64 if with_cards else height * 0.38
    golden_text(c, width / 2, title_y, "TIẾN LÊN", 24 if with_cards else 26)
    c.text(width / 2, title_y + 15.5, "MIỀN NAM", "black", 8.5, "#ffffff",
           stroke=0.8, stroke_fill="#6a2a00")
    return c.finish()


def promote_icon(key):
    designs = {
        "quilmor": (("#c58cff", "#5a1fa8"), "crown"),
        "zorin": (("#6ec3ff", "#1f4fb8"), "club"),
        "brex": (("#7ae07a", "#1f7a3a"), "chips"),
        "yulpet": (("#ffc04a", "#d4501a"), "hearts"),
    }
    colors, motif = designs[key]
    c = Canvas(64, 64)

    def tile(l):
        l.rounded(2, 2, 62, 62, 14, fill=WHITE)
    drop_shadow(c, tile, 0, 1, 1.2, 120)
    gradient_shape(c, tile, colors[0], colors[1])
    gloss(c, 2, 2, 62, 62, 14, 60)
    if motif == "crown":
        c.polygon([(14, 44), (14, 22), (23, 32), (32, 16), (41, 32), (50, 22), (50, 44)],
                  fill="#ffd54a")
        c.rounded(13, 42, 51, 48, 2, fill="#e8a317")
        for x, col in ((23, "#e23b3b"), (32, "#2f6fe0"), (41, "#e23b3b")):
            c.circle(x, 38, 2.4, fill=col)
    elif motif == "club":
        c.rounded(18, 12, 46, 52, 4, fill=WHITE)
        suit(c, "club", 32, 32, 22)
        c.polygon(star_points(48, 14, 7, 3), fill="#ffd54a")
    elif motif == "chips":
        for k, (x, y, col) in enumerate(((24, 38, "#e23b3b"), (40, 38, "#222228"),
                                         (32, 24, "#2f6fe0"))):
            icon_chip(c, x, y, 11, col)
    else:
        for k, dx in enumerate((-9, 0, 9)):
            x = 32 + dx
            c.rounded(x - 10, 14 + abs(dx) * 0.3, x + 10, 44 + abs(dx) * 0.3, 2.5, fill=WHITE)
            c.rounded(x - 10, 14 + abs(dx) * 0.3, x + 10, 44 + abs(dx) * 0.3, 2.5,
                      outline=(0, 0, 0, 100), width=0.6)
        suit(c, "heart", 32, 30, 14)
    c.rounded(2, 2, 62, 62, 14, outline=(255, 255, 255, 160), width=1.2)
    return c.finish()


def rate_stars():
    """Five gold stars for the rating prompt."""
    c = Canvas(130, 28)
    for k in range(5):
        x = 15 + k * 25

        def shape(l, x=x):
            l.polygon(star_points(x, 14.5, 11.5, 5), fill=WHITE)
        drop_shadow(c, shape, 0, 0.8, 0.8, 110)
        c.polygon(star_points(x, 14.5, 11.5, 5), fill="#b86a00")
        gradient_shape(c, lambda l, x=x: l.polygon(star_points(x, 14.5, 10, 4.3), fill=WHITE),
                       "#fff7a0", "#f5a412")
    return c.finish()


def gift_box():
    c = Canvas(72, 72)

    def box(l):
        l.rounded(10, 30, 62, 66, 4, fill=WHITE)
    drop_shadow(c, box, 0, 1.5, 1.5, 120)
    gradient_shape(c, box, "#ff6a6a", "#b8141e")
    gradient_shape(c, lambda l: l.rounded(6, 22, 66, 34, 3, fill=WHITE), "#ff8a8a", "#c8242e")
    c.rounded(32, 22, 40, 66, 1, fill="#ffd54a")
    c.rounded(6, 26, 66, 30, 0, fill=(255, 213, 74, 120))
    for x0, x1 in ((18, 36), (36, 54)):
        c.ellipse(x0, 8, x1, 24, outline="#ffd54a", width=3)
    c.circle(36, 22, 4, fill="#ffe07a")
    return c.finish()


def chip_pile():
    c = Canvas(80, 56)
    colors = ["#e23b3b", "#2f6fe0", "#222228", "#e8a317", "#2c9a4e"]
    for column, (x, height) in enumerate(((22, 4), (40, 6), (58, 3))):
        for k in range(height):
            y = 46 - k * 5
            c.ellipse(x - 13, y - 5, x + 13, y + 5, fill=darker(colors[(column + k) % 5], 0.35))
            c.ellipse(x - 13, y - 7, x + 13, y + 3, fill=colors[(column + k) % 5])
            c.ellipse(x - 8, y - 5, x + 8, y + 1, outline=(255, 255, 255, 170), width=0.8)
    return c.finish()


def ads_background():
    """The ad space's backdrop, stretched over its area."""
    c = Canvas(120, 60)
    gradient_shape(c, lambda l: l.rounded(1, 1, 119, 59, 6, fill=WHITE), (20, 30, 50, 200),
                   (8, 12, 24, 220))
    c.rounded(1, 1, 119, 59, 6, outline=(255, 255, 255, 70), width=0.8)
    return c.finish()


def ads_text():
    """The word in the middle of the ad space."""
    c = Canvas(90, 30)
    icon_megaphone(c, 14, 15, 10)
    c.text(56, 15, "ADS", "black", 17, (255, 255, 255, 200))
    return c.finish()


def separator():
    c = Canvas(100, 4)
    c.rounded(0, 1, 100, 3, 1, fill=(225, 180, 83, 255))
    return c.finish()


# --- everything ------------------------------------------------------------------------------

LOCALISED = {
    # base name: (vi, en, colours, width, height, icon)
    "btn-play": ("ĐÁNH", "PLAY", "green", 84, 34, None),
    "btn-pass": ("BỎ LƯỢT", "PASS", "orange", 84, 34, None),
    "btn-playnow": ("CHƠI NGAY", "PLAY NOW", "gold", 170, 54, icon_cards),
    "btn-shop": ("CỬA HÀNG", "SHOP", "purple", 116, 40, icon_cart),
    # Free chips come for a rewarded video; "more chips" has no seller here.
    "btn-freechip": ("CHIP MIỄN PHÍ", "FREE CHIPS", "blue", 124, 40, icon_play_video),
    "btn-bigfreechip": ("THÊM CHIP", "MORE CHIPS", "orange", 170, 50, icon_chip),
}

ROUND_BUTTONS = {
    "btn-close": ("red", icon_x),
    "btn-back": ("blue", icon_back),
    "btn-menu": ("blue", icon_menu),
    "btn-settings": ("grey", icon_gear),
    "btn-statistics": ("teal", icon_chart),
    "btn-leaderboard": ("gold", icon_trophy),
    "btn-dailyreward": ("red", icon_gift),
    "btn-betting": ("green", lambda c, x, y, r: icon_chip(c, x, y, r, "#e8a317")),
    "btn-sort": ("purple", icon_sort),
    "btn-fastplay": ("orange", icon_fast),
}

MENU_ICONS = {
    "icon-settings": icon_gear,
    "icon-leaderboard": icon_trophy,
    "icon-achievements": icon_star,
    "icon-moregames": icon_grid,
    "icon-fanpage": icon_f,
    "icon-rate": icon_heart_thumb,
    "icon-help": icon_question,
    "icon-sound": lambda c, x, y, r: icon_speaker(c, x, y, r, True),
    "icon-music": icon_note,
    "icon-language": icon_globe,
    "icon-difficulty": icon_gauge,
    "icon-cards": icon_cards,
    "icon-background": icon_picture,
    "icon-avatar": icon_person,
}

# Frames made by one call each, by name.
SINGLE_FRAMES = {
    "lucky-star.png": lucky_star,
    "special-indicator.png": special_indicator,
    "pass-mark.png": pass_mark,
    "icon-chip.png": chip_icon,
    "indicator-selected.png": selected_indicator,
    "waiting-spinner.png": waiting_spinner,
    "round-light.png": round_light,
    "dialog-frame.png": dialog_frame,
    "panel-inner.png": inner_panel,
    "title-ribbon.png": title_ribbon,
    "avatar-border.png": avatar_border,
    "money-panel.png": money_panel,
    "row-background.png": lambda: row_background(False),
    "row-background-user.png": lambda: row_background(True),
    "menu-panel.png": menu_panel,
    "promotion-tab.png": promotion_tab,
    "promotion-arrow.png": promotion_arrow,
    "table-button.png": table_button,
    "table-button-pressed.png": lambda: table_button(True),
    "badge-noad.png": no_ad_badge,
    "rate-stars.png": rate_stars,
    "gift-box.png": gift_box,
    "chip-pile.png": chip_pile,
    "separator.png": separator,
    "ads-background.png": ads_background,
    "ads-text.png": ads_text,
    "logo-game.png": logo,
    "logo-title.png": lambda: logo(180, 44, with_cards=False),
}


def menu_icon(draw_icon):
    c = Canvas(32, 32)
    draw_icon(c, 16, 16, 11)
    return c.finish()


def all_ui_frames():
    frames = {}
    for base, (vi, en, palette, w, h, icon) in LOCALISED.items():
        for lang, label in (("vi", vi), ("en", en)):
            frames[f"{base}-{lang}.png"] = label_button(label, PALETTE[palette], w, h, False, icon)
            frames[f"{base}-pressed-{lang}.png"] = label_button(label, PALETTE[palette], w, h,
                                                                True, icon)
    frames["btn-sound-on.png"] = round_button(PALETTE["blue"],
                                              lambda c, x, y, r: icon_speaker(c, x, y, r, True))
    frames["btn-sound-off.png"] = round_button(PALETTE["grey"],
                                               lambda c, x, y, r: icon_speaker(c, x, y, r, False))
    for base, (palette, icon) in ROUND_BUTTONS.items():
        frames[f"{base}.png"] = round_button(PALETTE[palette], icon)
        frames[f"{base}-pressed.png"] = round_button(PALETTE[palette], icon, pressed=True)
    for name in ("green", "orange", "red", "blue", "grey", "gold"):
        frames[f"btn-{name}.png"] = plain_button(PALETTE[name], 120, 40)
        frames[f"btn-{name}-pressed.png"] = plain_button(PALETTE[name], 120, 40, True)
    for name, icon in MENU_ICONS.items():
        frames[f"{name}.png"] = menu_icon(icon)
    frames["flag-vi.png"] = flag_vi()
    frames["flag-en.png"] = flag_en()
    frames["indicator-arrow.png"] = indicator_arrow()
    frames["light.png"] = light_band()
    frames["TuQuy.png"] = banner("TỨ QUÝ")
    frames["Badoithong.png"] = banner("BA ĐÔI THÔNG")
    frames["Bondoithong.png"] = banner("BỐN ĐÔI THÔNG")
    frames["banner-outofchips.png"] = banner("HẾT TIỀN", ("#6a7a90", "#2a3448"))
    frames["banner-dutmu.png"] = banner("3 BÍCH VỀ CUỐI", ("#3a3a48", "#101018"))
    for name, (words, colors, face) in FINISH.items():
        frames[name] = finishing_picture(words, colors, face)
    for key in ("quilmor", "zorin", "brex", "yulpet"):
        frames[f"promote-{key}.png"] = promote_icon(key)
    for name, make in SINGLE_FRAMES.items():
        frames[name] = make()
    for tier in range(4):
        frames[f"room-{tier + 1}.png"] = room_plaque(tier)
    for index in range(4):
        frames[f"background-thumb-{index}.png"] = background_thumb(index)
    return frames
