"""The six opponents' portraits and the nineteen emotion faces."""

import math

from draw import Canvas, clip_onto, darker, glow, gradient_shape, lighter, rgba, star_points

AVATAR = 60

# name, background, skin, hair colour, hair style, shirt, extras
PEOPLE = [
    ("Brad", "#3b7dd8", "#f2c7a0", "#e0b64a", "short", "#e8563a", ()),
    ("Kevin", "#3aa866", "#d9a57c", "#2a1e18", "side", "#2b4c8c", ("glasses",)),
    ("Wayne", "#e08a2c", "#c98b62", "#4a2e1c", "short", "#3a3f48", ("beard", "cap")),
    ("Jesse", "#8a4fd0", "#8d5a3b", "#1e1410", "curly", "#f2b134", ()),
    ("Taylor", "#20a3a8", "#f4d2b4", "#c4462a", "bob", "#6a3fb0", ("freckles",)),
    ("Emma", "#e0608e", "#f6d5bc", "#8a5230", "long", "#2d8fd5", ("earrings", "lashes")),
]


def avatar(index):
    name, bg, skin, hair, style, shirt, extras = PEOPLE[index]
    c = Canvas(AVATAR, AVATAR)

    def tile(l):
        l.rounded(1, 1, AVATAR - 1, AVATAR - 1, 9, fill="#ffffff")
    gradient_shape(c, tile, lighter(bg, 0.25), darker(bg, 0.2))
    frame = c
    c = Canvas(AVATAR, AVATAR)
    # A soft light behind the head.
    c.circle(30, 26, 22, fill=rgba(lighter(bg, 0.35), 90))
    # Long hair falls behind the shoulders.
    if style == "long":
        c.rounded(14, 14, 46, 52, 12, fill=darker(hair, 0.1))
    if style == "bob":
        c.rounded(15, 12, 45, 42, 12, fill=hair)
    # Shoulders and shirt.
    c.ellipse(8, 44, 52, 76, fill=shirt)
    c.polygon([(24, 45), (36, 45), (30, 53)], fill=skin)
    c.line([(24, 45), (30, 53), (36, 45)], darker(shirt, 0.25), 1.0)
    # Neck, ears and face.
    c.rounded(25, 36, 35, 47, 3, fill=darker(skin, 0.12))
    c.ellipse(15.5, 24, 21, 33, fill=darker(skin, 0.05))
    c.ellipse(39, 24, 44.5, 33, fill=darker(skin, 0.05))
    c.ellipse(18, 12, 42, 42, fill=skin)
    # Hair on top.
    if style == "short":
        c.chord(17, 9, 43, 30, 180, 360, hair)
        c.polygon([(18, 20), (22, 13), (28, 16), (34, 12), (40, 15), (42, 21)], fill=hair)
    elif style == "side":
        c.chord(17, 9, 43, 31, 180, 360, hair)
        c.polygon([(17, 21), (20, 12), (44, 14), (42, 21), (32, 17)], fill=hair)
    elif style == "curly":
        for x, y in ((20, 17), (25, 12), (31, 10.5), (37, 12), (41, 17), (18.5, 23), (42, 23)):
            c.circle(x, y, 5.2, fill=hair)
    elif style == "bob":
        c.chord(17, 10, 43, 32, 180, 360, hair)
        c.polygon([(18, 22), (24, 14), (43, 18), (42, 24)], fill=hair)
    elif style == "long":
        c.chord(17, 9, 43, 33, 180, 360, hair)
        c.polygon([(18, 24), (27, 14), (43, 20), (42, 26)], fill=hair)
    if "cap" in extras:
        c.chord(16.5, 8, 43.5, 30, 180, 360, "#c83a3a")
        c.rounded(28, 17, 49, 21, 2, fill=darker("#c83a3a", 0.2))
        c.circle(30, 9.5, 1.4, fill="#ffffff")
    # Eyes, brows, nose and smile.
    for x in (24.5, 35.5):
        c.ellipse(x - 2.6, 24.5, x + 2.6, 29.5, fill="#ffffff")
        c.circle(x + 0.3, 27.2, 1.6, fill="#2a2430")
        c.circle(x + 0.8, 26.5, 0.5, fill="#ffffff")
        c.line([(x - 3, 22.2), (x + 2.6, 21.6)], darker(hair, 0.1), 1.0)
        if "lashes" in extras:
            c.line([(x - 3, 25.0), (x - 4.2, 24.0)], "#2a2430", 0.5)
            c.line([(x + 2.6, 25.0), (x + 3.8, 24.0)], "#2a2430", 0.5)
    if "glasses" in extras:
        for x in (24.5, 35.5):
            c.rounded(x - 4.2, 23.2, x + 4.2, 30.6, 2, outline="#1d1d22", width=0.9)
        c.line([(28.7, 26.5), (31.3, 26.5)], "#1d1d22", 0.8)
    c.line([(30, 29), (29, 33), (31, 33.2)], darker(skin, 0.3), 0.7)
    if "beard" in extras:
        c.chord(18.5, 22, 41.5, 43, 10, 170, hair)
        c.ellipse(25, 33.5, 35, 37, fill=hair)
        c.chord(26, 35, 34, 39.5, 0, 180, "#ffffff")
    else:
        c.chord(25.5, 32.5, 34.5, 38.5, 0, 180, "#b8383c")
        c.chord(26.5, 32.5, 33.5, 35.0, 0, 180, "#ffffff")
    for x in (21.5, 38.5):
        c.circle(x, 33, 2.0, fill=(240, 120, 120, 70))
    if "freckles" in extras:
        for x, y in ((22, 31), (23.5, 32.5), (20.5, 32.5), (38, 31), (36.5, 32.5), (39.5, 32.5)):
            c.circle(x, y, 0.45, fill=darker(skin, 0.35))
    if "earrings" in extras:
        for x in (17.5, 42):
            c.circle(x, 34, 1.3, fill="#f2c230")
    clip_onto(frame, c, tile)
    frame.rounded(1, 1, AVATAR - 1, AVATAR - 1, 9, outline=(255, 255, 255, 200), width=1.4)
    return frame.finish()


# --- emotions ---------------------------------------------------------------------

E = 48
YELLOW_TOP, YELLOW_BOTTOM = "#ffe066", "#f5a623"


def _face(c, top=YELLOW_TOP, bottom=YELLOW_BOTTOM):
    def disc(l):
        l.circle(24, 25, 20, fill="#ffffff")
    glow(c, disc, (0, 0, 0, 255), 1.5, 0.45)
    gradient_shape(c, disc, top, bottom)
    c.circle(24, 25, 20, outline=darker(bottom, 0.35), width=1.0)
    c.chord(11, 8, 37, 26, 200, 340, (255, 255, 255, 70))


def _eyes(c, kind="dot", y=22, dx=7):
    for x in (24 - dx, 24 + dx):
        if kind == "dot":
            c.ellipse(x - 2, y - 3, x + 2, y + 3, fill="#3a2618")
            c.circle(x + 0.6, y - 1.4, 0.7, fill="#ffffff")
        elif kind == "wide":
            c.circle(x, y, 4.2, fill="#ffffff")
            c.circle(x, y, 4.2, outline="#3a2618", width=0.7)
            c.circle(x, y + 0.5, 1.8, fill="#3a2618")
        elif kind == "closed-happy":
            c.arc(x - 3.5, y - 2, x + 3.5, y + 4, 200, 340, "#3a2618", 1.4)
        elif kind == "closed":
            c.arc(x - 3.5, y - 4, x + 3.5, y + 2, 20, 160, "#3a2618", 1.4)
        elif kind == "x":
            c.line([(x - 2.6, y - 2.6), (x + 2.6, y + 2.6)], "#3a2618", 1.3)
            c.line([(x - 2.6, y + 2.6), (x + 2.6, y - 2.6)], "#3a2618", 1.3)
        elif kind == "spiral":
            points = []
            for i in range(60):
                a = i * 0.33
                r = 0.15 + i * 0.065
                points.append((x + math.cos(a) * r, y + math.sin(a) * r))
            c.line(points, "#3a2618", 0.8)
        elif kind == "line":
            c.line([(x - 3, y), (x + 3, y)], "#3a2618", 1.3)
        elif kind == "glare":
            c.chord(x - 3.5, y - 3, x + 3.5, y + 4, 0, 180, "#ffffff")
            c.circle(x, y + 1.2, 1.4, fill="#3a2618")


def _brows(c, kind, y=14.5):
    if kind == "angry":
        c.line([(13, y - 1), (20.5, y + 2.5)], "#3a2618", 1.6)
        c.line([(35, y - 1), (27.5, y + 2.5)], "#3a2618", 1.6)
    elif kind == "sad":
        c.line([(13, y + 2.5), (20, y - 0.5)], "#3a2618", 1.3)
        c.line([(35, y + 2.5), (28, y - 0.5)], "#3a2618", 1.3)
    elif kind == "raised":
        c.arc(12.5, y - 3, 21.5, y + 3, 200, 340, "#3a2618", 1.2)
        c.arc(26.5, y - 3, 35.5, y + 3, 200, 340, "#3a2618", 1.2)


def _mouth(c, kind):
    if kind == "grin":
        c.chord(14, 24, 34, 40, 0, 180, "#7a2a1a")
        c.chord(16, 24, 32, 31, 0, 180, "#ffffff")
        c.chord(19, 32, 29, 40, 200, 340, "#ff7a7a")
    elif kind == "smile":
        c.arc(16, 25, 32, 37, 20, 160, "#3a2618", 1.5)
    elif kind == "small-smile":
        c.arc(19, 28, 29, 35, 30, 150, "#3a2618", 1.3)
    elif kind == "frown":
        c.arc(16, 32, 32, 42, 205, 335, "#3a2618", 1.5)
    elif kind == "flat":
        c.line([(18, 34), (30, 34)], "#3a2618", 1.5)
    elif kind == "o":
        c.ellipse(20, 29, 28, 39, fill="#7a2a1a")
    elif kind == "big-o":
        c.ellipse(17.5, 28, 30.5, 41, fill="#7a2a1a")
        c.ellipse(20, 35, 28, 40.5, fill="#ff7a7a")
    elif kind == "teeth":
        c.rounded(15, 30, 33, 38, 3, fill="#ffffff")
        c.rounded(15, 30, 33, 38, 3, outline="#7a2a1a", width=1.0)
        for x in (19.5, 24, 28.5):
            c.line([(x, 30.5), (x, 37.5)], "#7a2a1a", 0.6)
        c.line([(15.5, 34), (32.5, 34)], "#7a2a1a", 0.6)
    elif kind == "wavy":
        points = [(16 + i * 0.5, 34 + math.sin(i * 0.5) * 1.5) for i in range(33)]
        c.line(points, "#3a2618", 1.3)
    elif kind == "tongue":
        c.arc(16, 25, 32, 35, 20, 160, "#3a2618", 1.4)
        c.chord(21, 30, 31, 42, 0, 180, "#ff6f7d")
        c.line([(26, 34.5), (26, 39)], "#d94a5a", 0.6)


def _tear(c, x, y, size=1.0, color="#5ab8ff"):
    s = size
    c.polygon([(x, y - 4 * s), (x + 2.4 * s, y + 0.5 * s), (x - 2.4 * s, y + 0.5 * s)], fill=color)
    c.circle(x, y + 0.8 * s, 2.4 * s, fill=color)
    c.circle(x - 0.7 * s, y + 0.2 * s, 0.7 * s, fill=(255, 255, 255, 180))


def _blush(c, alpha=110):
    for x in (14.5, 33.5):
        c.ellipse(x - 3.5, 27, x + 3.5, 31, fill=(255, 110, 110, alpha))


def _sweat(c, x=36, y=12):
    _tear(c, x, y, 1.2, "#7cc8ff")


def emotion(name):
    c = Canvas(E, E)
    if name == "angry":
        _face(c, "#ff8a5c", "#d8262a")
        _brows(c, "angry")
        _eyes(c, "glare", 22)
        _mouth(c, "frown")
        # Steam puffing from both sides of the head.
        for side in (-1, 1):
            for k, (dx, dy, r) in enumerate(((17.5, -15.5, 2.6), (19.8, -19, 2.1), (21.5, -22, 1.6))):
                c.circle(24 + side * dx, 25 + dy, r, fill=(255, 255, 255, 230))
    elif name == "ahhh":
        _face(c)
        _brows(c, "raised", 13.5)
        _eyes(c, "wide", 21)
        _mouth(c, "big-o")
        c.line([(5, 10), (9, 13)], "#ffffff", 1.0)
        c.line([(43, 10), (39, 13)], "#ffffff", 1.0)
    elif name == "chongmat":
        _face(c, "#d8f07a", "#9ac23a")
        _eyes(c, "spiral", 22)
        _mouth(c, "wavy")
        for a in range(0, 360, 72):
            x = 24 + math.cos(math.radians(a)) * 17
            y = 6 + math.sin(math.radians(a)) * 3
            c.polygon(star_points(x, y, 2.4, 1.0), fill="#ffe14d")
    elif name == "cry":
        _face(c)
        _brows(c, "sad")
        _eyes(c, "closed", 23)
        _mouth(c, "frown")
        c.rounded(14.5, 24, 18.5, 41, 2, fill=(90, 184, 255, 220))
        c.rounded(29.5, 24, 33.5, 41, 2, fill=(90, 184, 255, 220))
    elif name == "cry-2":
        # Tears of joy.
        _face(c)
        _eyes(c, "closed-happy", 21)
        _mouth(c, "grin")
        _tear(c, 9, 25, 1.1)
        _tear(c, 39, 25, 1.1)
    elif name == "cry-3":
        _face(c)
        _eyes(c, "dot", 22)
        _mouth(c, "flat")
        _tear(c, 17, 30, 0.9)
    elif name == "gg":
        _face(c, "#e6e6e6", "#a9a9b2")
        _eyes(c, "line", 23)
        _mouth(c, "frown")
        c.rounded(27, 2, 46, 15, 4, fill="#ffffff")
        c.polygon([(31, 14), (34, 14), (29, 19)], fill="#ffffff")
        c.rounded(27, 2, 46, 15, 4, outline="#555560", width=0.8)
        c.text(36.5, 8.6, "GG", "black", 8.5, "#d0202e")
    elif name == "hehe":
        _face(c)
        _eyes(c, "closed-happy", 21)
        _mouth(c, "grin")
        _blush(c, 80)
    elif name == "hehe-2":
        _face(c)
        for x, kind in ((17, "dot"),):
            c.ellipse(x - 2, 19, x + 2, 25, fill="#3a2618")
        c.arc(27.5, 19, 34.5, 25, 200, 340, "#3a2618", 1.4)
        _mouth(c, "grin")
        c.polygon(star_points(41, 8, 4, 1.6), fill="#ffffff")
    elif name == "hehe-3":
        _face(c)
        c.rounded(9, 17, 22.5, 26, 3, fill="#1d1d24")
        c.rounded(25.5, 17, 39, 26, 3, fill="#1d1d24")
        c.line([(22, 19), (26, 19)], "#1d1d24", 1.2)
        c.line([(11, 18.5), (15, 18.5)], (255, 255, 255, 150), 0.8)
        c.line([(27.5, 18.5), (31.5, 18.5)], (255, 255, 255, 150), 0.8)
        _mouth(c, "smile")
    elif name == "killyou":
        _face(c, "#ff5a4a", "#8e0f16")
        _brows(c, "angry", 15)
        for x in (17, 31):
            c.chord(x - 4, 19, x + 4, 27, 0, 180, "#ffe14d")
            c.circle(x, 22.5, 1.3, fill="#3a0a0a")
        _mouth(c, "teeth")
        for x, y in ((7, 7), (41, 7)):
            c.polygon([(x, y - 5), (x + 2.5, y), (x + 1, y), (x + 2, y + 4), (x - 2, y - 1),
                       (x - 0.5, y - 1)], fill="#ffe14d")
    elif name == "killyou-2":
        _face(c, "#ffb35a", "#e05a1a")
        _brows(c, "angry", 15.5)
        _eyes(c, "dot", 22.5)
        _mouth(c, "frown")
        # A pulsing vein mark.
        for a in (0, 90, 180, 270):
            x = 37 + math.cos(math.radians(a + 45)) * 3
            y = 10 + math.sin(math.radians(a + 45)) * 3
            c.arc(x - 3, y - 3, x + 3, y + 3, a + 90, a + 180, "#c0151c", 1.3)
    elif name == "oops":
        _face(c)
        _brows(c, "raised", 14)
        _eyes(c, "wide", 21.5, 6.5)
        _mouth(c, "o")
        c.rounded(16, 31, 32, 42, 5, fill="#ffd08a")
        c.rounded(16, 31, 32, 42, 5, outline="#d08a3a", width=0.7)
        for x in (20, 24, 28):
            c.line([(x, 32), (x, 36)], "#d08a3a", 0.6)
        _sweat(c, 39, 13)
    elif name == "pokerface":
        _face(c, "#f2f2f2", "#c8c8d0")
        _eyes(c, "dot", 22)
        _mouth(c, "flat")
        c.rounded(4, 2, 19, 13, 2, fill="#ffffff")
        c.rounded(4, 2, 19, 13, 2, outline="#888890", width=0.6)
        c.text(8.5, 7.5, "A", "serif", 6.5, "#1b1b1f")
        c.text(15, 7.8, "\u2660", "sans", 6, "#1b1b1f")
    elif name == "pudency":
        _face(c)
        c.arc(12, 19, 20, 25, 200, 340, "#3a2618", 1.3)
        c.arc(27, 19, 35, 25, 200, 340, "#3a2618", 1.3)
        _blush(c, 170)
        _mouth(c, "small-smile")
        for x in (12, 15, 33, 36):
            c.line([(x, 26.5), (x - 1, 30.5)], (230, 70, 70, 200), 0.6)
    elif name == "sad":
        _face(c, "#ffe58a", "#d9a53a")
        _brows(c, "sad", 15)
        _eyes(c, "dot", 23)
        _mouth(c, "frown")
    elif name == "sleepy":
        _face(c, "#ffe9a0", "#e6b85a")
        _eyes(c, "closed", 24)
        c.ellipse(21, 32, 27, 37, fill="#7a2a1a")
        c.circle(31, 33, 2.8, fill=(150, 210, 255, 200))
        c.text(38, 12, "z", "black", 7, "#4a6fd8")
        c.text(42.5, 6, "z", "black", 5, "#4a6fd8")
    elif name == "stick":
        _face(c)
        c.ellipse(15, 19, 19, 25, fill="#3a2618")
        c.arc(27.5, 19, 34.5, 25, 200, 340, "#3a2618", 1.4)
        _mouth(c, "tongue")
    elif name == "sweat":
        _face(c)
        _brows(c, "sad", 14.5)
        _eyes(c, "dot", 22)
        _mouth(c, "wavy")
        _sweat(c, 37, 13)
    else:
        raise ValueError(name)
    return c.finish()


EMOTIONS = ["ahhh", "angry", "chongmat", "cry", "cry-2", "cry-3", "gg", "hehe", "hehe-2",
            "hehe-3", "killyou", "killyou-2", "oops", "pokerface", "pudency", "sad", "sleepy",
            "stick", "sweat"]


def all_face_frames():
    frames = {}
    for index in range(len(PEOPLE)):
        frames[f"avatar-{index + 1}.png"] = avatar(index)
    for name in EMOTIONS:
        frames[f"{name}.png"] = emotion(name)
    return frames
