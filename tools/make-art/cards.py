"""Card faces in the two styles, card backs, the highlight and the counters."""

import math

from PIL import Image, ImageChops

from draw import Canvas, darker, gradient_shape, lighter, mix, rgba, shape_mask

CARD_W, CARD_H = 50, 70
RANKS = ["3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2"]
# Suit numbers of the frame names: spades 4, clubs 3, diamonds 2, hearts 1.
SUITS = {4: "spade", 3: "club", 2: "diamond", 1: "heart"}
RED = "#d0202e"
BLACK = "#1b1b1f"
SUIT_COLOR = {"spade": BLACK, "club": BLACK, "diamond": RED, "heart": RED}


# --- suits -----------------------------------------------------------------

def _heart_outline(cx, cy, s, flip=False):
    """The heart as a polygon s points high, centred on (cx, cy)."""
    k = s / 29.0
    points = []
    for i in range(160):
        t = 2 * math.pi * i / 160
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        y -= 2.5
        if flip:
            y = -y
        points.append((cx + x * k, cy + y * k))
    return points


def _stem(c, cx, top, bottom, half_width, color):
    """The flared foot of a spade or a club."""
    points = []
    steps = 12
    for i in range(steps + 1):
        t = i / steps
        w = 0.06 * half_width + (half_width - 0.06 * half_width) * t ** 2.2
        points.append((cx - w, top + (bottom - top) * t))
    for i in range(steps, -1, -1):
        t = i / steps
        w = 0.06 * half_width + (half_width - 0.06 * half_width) * t ** 2.2
        points.append((cx + w, top + (bottom - top) * t))
    c.polygon(points, fill=color)


def suit(c, name, cx, cy, s, color=None, flip=False):
    """Draws a suit s points high centred on (cx, cy); flip turns it upside down."""
    color = color or SUIT_COLOR[name]
    sign = -1 if flip else 1
    if name == "heart":
        c.polygon(_heart_outline(cx, cy, s, flip), fill=color)
    elif name == "diamond":
        hw, hh = 0.40 * s, 0.5 * s
        points = []
        corners = [(0, -hh), (hw, 0), (0, hh), (-hw, 0)]
        for i in range(4):
            (x0, y0), (x1, y1) = corners[i], corners[(i + 1) % 4]
            mx, my = (x0 + x1) / 2 * 0.82, (y0 + y1) / 2 * 0.82
            for j in range(10):
                t = j / 10
                x = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * mx + t ** 2 * x1
                y = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * my + t ** 2 * y1
                points.append((cx + x, cy + y))
        c.polygon(points, fill=color)
    elif name == "spade":
        body = 0.80 * s
        k = body / 29.0
        body_cy = cy - s / 2 + 17 * k + 2.5 * k * (-1)
        if flip:
            body_cy = cy + s / 2 - 17 * k + 2.5 * k
        outline = _heart_outline(cx, body_cy, body, flip=not flip)
        c.polygon(outline, fill=color)
        top, bottom = cy + sign * 0.08 * s, cy + sign * 0.5 * s
        _stem(c, cx, top, bottom, 0.19 * s, color)
    elif name == "club":
        r = 0.235 * s
        top_cy = cy + sign * (-s / 2 + r)
        side_cy = cy + sign * 0.07 * s
        c.circle(cx, top_cy, r, fill=color)
        c.circle(cx - 0.255 * s, side_cy, r, fill=color)
        c.circle(cx + 0.255 * s, side_cy, r, fill=color)
        c.circle(cx, cy + sign * -0.02 * s, r * 0.7, fill=color)
        _stem(c, cx, cy + sign * 0.02 * s, cy + sign * 0.5 * s, 0.17 * s, color)


# --- card body ---------------------------------------------------------------

def _card_body(c, paper_top="#ffffff", paper_bottom="#f3efe6"):
    def body(l):
        l.rounded(0.4, 0.4, CARD_W - 0.4, CARD_H - 0.4, 4.2, fill="#ffffff")
    gradient_shape(c, body, paper_top, paper_bottom)
    c.rounded(0.4, 0.4, CARD_W - 0.4, CARD_H - 0.4, 4.2, outline="#8d8a84", width=0.7)


def _index(c, rank, suit_name, x, y, rank_size, suit_size, kind, flip=False):
    color = SUIT_COLOR[suit_name]
    size = c.fitted_size(rank, kind, rank_size, rank_size * 0.95)
    if flip:
        piece = Canvas(c.width, c.height)
        _index(piece, rank, suit_name, x, y, rank_size, suit_size, kind)
        c.composite(piece.image.rotate(180))
        return
    c.text(x, y, rank, kind, size, color, anchor="mm")
    suit(c, suit_name, x, y + rank_size * 0.5 + suit_size * 0.62, suit_size)


# --- court figures -----------------------------------------------------------

FIGURE = {
    # robe, trim, hair
    "K": ("#2f4fa8", "#f2c230", "#7a4a22"),
    "Q": ("#b8283a", "#f2c230", "#2b1d14"),
    "J": ("#2c8a4e", "#f2c230", "#c9882f"),
}
SKIN = "#f4cfa6"


def figure(c, rank, suit_name, x0, y0, w, h):
    """A stylised bust of a court card in the box: crown, face, robe and emblem."""
    robe, trim, hair = FIGURE[rank]
    if suit_name in ("heart", "diamond"):
        robe = {"K": "#c0262f", "Q": "#2f4fa8", "J": "#c0262f"}[rank]
    else:
        robe = {"K": "#23367a", "Q": "#1f1f24", "J": "#2c6a4e"}[rank]

    def X(u):
        return x0 + u * w

    def Y(v):
        return y0 + v * h

    # Robe and shoulders.
    c.polygon([(X(0.04), Y(1.0)), (X(0.10), Y(0.72)), (X(0.30), Y(0.60)), (X(0.70), Y(0.60)),
               (X(0.90), Y(0.72)), (X(0.96), Y(1.0))], fill=robe)
    c.polygon([(X(0.38), Y(0.60)), (X(0.62), Y(0.60)), (X(0.5), Y(0.86))], fill="#fbf5e6")
    c.line([(X(0.30), Y(0.61)), (X(0.5), Y(0.90)), (X(0.70), Y(0.61))], trim, w * 0.05)
    for u in (0.2, 0.8):
        c.circle(X(u), Y(0.84), w * 0.035, fill=trim)
    # Hair behind the head.
    if rank == "Q":
        c.ellipse(X(0.24), Y(0.20), X(0.76), Y(0.74), fill=hair)
    # Face.
    c.ellipse(X(0.33), Y(0.22), X(0.67), Y(0.60), fill=SKIN)
    c.ellipse(X(0.33), Y(0.22), X(0.67), Y(0.60), outline=darker(SKIN, 0.35), width=w * 0.012)
    eye_y = Y(0.39)
    for u in (0.43, 0.57):
        c.circle(X(u), eye_y, w * 0.022, fill="#2a2a30")
    c.line([(X(0.50), Y(0.40)), (X(0.48), Y(0.47)), (X(0.51), Y(0.47))], darker(SKIN, 0.4),
           w * 0.012)
    if rank == "K":
        # Beard and moustache.
        c.chord(X(0.33), Y(0.34), X(0.67), Y(0.70), 0, 180, hair)
        c.ellipse(X(0.41), Y(0.47), X(0.59), Y(0.53), fill=hair)
        c.ellipse(X(0.45), Y(0.52), X(0.55), Y(0.56), fill="#b03a3a")
    else:
        c.arc(X(0.44), Y(0.46), X(0.56), Y(0.54), 20, 160, "#b03a3a", w * 0.018)
        c.circle(X(0.40), Y(0.47), w * 0.03, fill=(240, 140, 140, 120))
        c.circle(X(0.60), Y(0.47), w * 0.03, fill=(240, 140, 140, 120))
    # Headwear.
    if rank == "K":
        base = Y(0.24)
        c.polygon([(X(0.30), base), (X(0.30), Y(0.08)), (X(0.40), Y(0.16)), (X(0.5), Y(0.02)),
                   (X(0.60), Y(0.16)), (X(0.70), Y(0.08)), (X(0.70), base)], fill=trim)
        c.rounded(X(0.29), Y(0.20), X(0.71), Y(0.26), w * 0.01, fill=darker(trim, 0.2))
        for u, col in ((0.40, "#c0262f"), (0.5, "#2f4fa8"), (0.60, "#c0262f")):
            c.circle(X(u), Y(0.23), w * 0.022, fill=col)
        for u in (0.30, 0.5, 0.70):
            c.circle(X(u), Y(0.07 if u != 0.5 else 0.02), w * 0.03, fill=trim)
    elif rank == "Q":
        c.polygon([(X(0.34), Y(0.25)), (X(0.38), Y(0.13)), (X(0.44), Y(0.19)), (X(0.5), Y(0.09)),
                   (X(0.56), Y(0.19)), (X(0.62), Y(0.13)), (X(0.66), Y(0.25))], fill=trim)
        c.circle(X(0.5), Y(0.18), w * 0.03, fill="#c0262f")
        for u in (0.27, 0.73):
            c.circle(X(u), Y(0.55), w * 0.025, fill=trim)
    else:
        c.chord(X(0.28), Y(0.10), X(0.72), Y(0.40), 180, 360, robe)
        c.rounded(X(0.26), Y(0.23), X(0.74), Y(0.28), w * 0.02, fill=trim)
        c.line([(X(0.66), Y(0.22)), (X(0.80), Y(0.06)), (X(0.86), Y(0.02))], "#e8e2d0", w * 0.04)
        c.ellipse(X(0.33), Y(0.26), X(0.67), Y(0.33), fill=hair)
    # What each one holds.
    if rank == "K":
        c.line([(X(0.88), Y(0.98)), (X(0.88), Y(0.30))], "#b8bcc6", w * 0.05)
        c.line([(X(0.80), Y(0.66)), (X(0.96), Y(0.66))], trim, w * 0.05)
    elif rank == "Q":
        c.line([(X(0.14), Y(0.98)), (X(0.14), Y(0.56))], "#3c8c3c", w * 0.03)
        for a in range(5):
            ang = math.radians(a * 72 - 90)
            c.circle(X(0.14) + math.cos(ang) * w * 0.05, Y(0.52) + math.sin(ang) * w * 0.05,
                     w * 0.04, fill="#e04a6a")
        c.circle(X(0.14), Y(0.52), w * 0.03, fill=trim)
    else:
        c.line([(X(0.12), Y(0.98)), (X(0.12), Y(0.24))], "#8b5a2b", w * 0.035)
        c.polygon([(X(0.12), Y(0.24)), (X(0.02), Y(0.30)), (X(0.05), Y(0.40)), (X(0.12), Y(0.36))],
                  fill="#b8bcc6")
    # The suit as the robe's emblem.
    suit(c, suit_name, X(0.5), Y(0.74) + h * 0.02, h * 0.16, color="#fbf5e6" if
         SUIT_COLOR[suit_name] == BLACK else "#ffffff")
    suit(c, suit_name, X(0.5), Y(0.74) + h * 0.02, h * 0.11)


# --- the two styles -----------------------------------------------------------

def big_icon_face(rank, suit_number):
    """Style 0: a large corner index and one big suit (a portrait for court cards)."""
    name = SUITS[suit_number]
    c = Canvas(CARD_W, CARD_H)
    _card_body(c)
    _index(c, rank, name, 8.5, 9.5, 14, 9, "sans-cond")
    if rank in ("J", "Q", "K"):
        panel = (17.5, 23, 46.5, 66.5)
        tint = {"K": "#f7e7b8", "Q": "#f6d9e2", "J": "#d9eaf6"}[rank]

        def panel_shape(l):
            l.rounded(*panel, 3, fill="#ffffff")
        gradient_shape(c, panel_shape, lighter(tint, 0.4), tint)
        inner = Canvas(CARD_W, CARD_H)
        figure(inner, rank, name, panel[0] + 1, panel[1] + 2, panel[2] - panel[0] - 2,
               panel[3] - panel[1] - 2)
        mask = shape_mask(c, panel_shape)
        clipped = Image.new("RGBA", c.image.size, (0, 0, 0, 0))
        clipped.paste(inner.image, (0, 0), ImageChops.multiply(mask, inner.image.getchannel("A")))
        c.composite(clipped)
        c.rounded(*panel, 3, outline=SUIT_COLOR[name], width=0.9)
        c.text(panel[0] + 4.5, panel[1] + 5, rank, "serif", 6, SUIT_COLOR[name])
    elif rank == "A":
        c.circle(27, 42, 17, outline=mix(SUIT_COLOR[name], "#ffffff", 0.7), width=0.8)
        suit(c, name, 27, 42, 26)
    else:
        suit(c, name, 31.5, 46.5, 30)
    return c.finish()


PIP_COLUMNS = {"L": 18.5, "C": 25.0, "R": 31.5}
ROWS4 = [14.5, 28.0, 42.0, 55.5]


def _pip_layout(rank):
    n = int(rank)
    top, mid, bot = ROWS4[0], 35.0, ROWS4[3]
    two_col = [(col, y) for y in (top, bot) for col in ("L", "R")]
    layouts = {
        2: [("C", top), ("C", bot)],
        3: [("C", top), ("C", mid), ("C", bot)],
        4: two_col,
        5: two_col + [("C", mid)],
        6: [(col, y) for y in (top, mid, bot) for col in ("L", "R")],
        7: [(col, y) for y in (top, mid, bot) for col in ("L", "R")] + [("C", 24.5)],
        8: [(col, y) for y in (top, mid, bot) for col in ("L", "R")] + [("C", 24.5), ("C", 45.5)],
        9: [(col, y) for y in ROWS4 for col in ("L", "R")] + [("C", mid)],
        10: [(col, y) for y in ROWS4 for col in ("L", "R")] + [("C", 21.0), ("C", 49.0)],
    }
    return [(PIP_COLUMNS[col], y) for col, y in layouts[n]]


def classic_face(rank, suit_number):
    """Style 1: the traditional face: indices at two corners, pips, framed court figures."""
    name = SUITS[suit_number]
    c = Canvas(CARD_W, CARD_H)
    _card_body(c, "#fffdf7", "#f6f0e0")
    _index(c, rank, name, 6.2, 7.5, 10, 6.5, "serif-cond")
    _index(c, rank, name, 6.2, 7.5, 10, 6.5, "serif-cond", flip=True)
    color = SUIT_COLOR[name]
    if rank in ("J", "Q", "K"):
        frame = (12, 8, 38, 62)
        c.rounded(*frame, 1.5, fill="#fbf6e8")
        half = Canvas(CARD_W, CARD_H)
        figure(half, rank, name, frame[0] + 0.5, frame[1] + 0.5, frame[2] - frame[0] - 1,
               (frame[3] - frame[1]) / 2 - 0.5)
        # Keep only the top half, then turn a copy for the bottom half.
        cut = Image.new("L", c.image.size, 0)
        cut.paste(255, (0, 0, c.image.size[0], c.p((frame[1] + frame[3]) / 2)))
        top = Image.new("RGBA", c.image.size, (0, 0, 0, 0))
        top.paste(half.image, (0, 0), ImageChops.multiply(cut, half.image.getchannel("A")))
        c.composite(top)
        c.composite(top.rotate(180))
        c.line([(frame[0] + 1, (frame[1] + frame[3]) / 2), (frame[2] - 1, (frame[1] + frame[3]) / 2)],
               color, 0.5)
        c.rounded(*frame, 1.5, outline=color, width=0.8)
        c.rounded(frame[0] - 1.2, frame[1] - 1.2, frame[2] + 1.2, frame[3] + 1.2, 2.2,
                  outline=mix(color, "#ffffff", 0.55), width=0.4)
    elif rank == "A":
        if name == "spade":
            c.circle(25, 35, 14, fill=mix(color, "#ffffff", 0.88))
            c.circle(25, 35, 14, outline=color, width=0.6)
            suit(c, name, 25, 35, 22)
        else:
            suit(c, name, 25, 35, 20)
    else:
        for x, y in _pip_layout(rank):
            suit(c, name, x, y, 8.6, flip=y > 35.5)
    return c.finish()


# --- backs, highlight, counters ------------------------------------------------

BACKS = [
    # name, base, pattern, rim
    ("classic", "#1f4e9a", "#5d8fdc", "#ffffff"),
    ("royal", "#8e1b24", "#e1b453", "#e1b453"),
    ("jade", "#1d6b4c", "#7fd1a6", "#ffffff"),
    ("violet", "#4b2a7a", "#b28ee6", "#e7d7ff"),
]


def card_back(index):
    _, base, pattern, rim = BACKS[index]
    c = Canvas(CARD_W, CARD_H)
    c.rounded(0.4, 0.4, CARD_W - 0.4, CARD_H - 0.4, 4.2, fill="#fdfbf6")
    c.rounded(0.4, 0.4, CARD_W - 0.4, CARD_H - 0.4, 4.2, outline="#8d8a84", width=0.7)
    inner = (3.2, 3.2, CARD_W - 3.2, CARD_H - 3.2)

    def inner_shape(l):
        l.rounded(*inner, 2.6, fill="#ffffff")
    gradient_shape(c, inner_shape, lighter(base, 0.15), darker(base, 0.2))
    art = Canvas(CARD_W, CARD_H)
    if index == 0:
        # A lattice of fine diagonals with dots at the crossings.
        for i in range(-14, 20):
            x = i * 4.5
            art.line([(x, 0), (x + 70, 70)], pattern, 0.45)
            art.line([(x + 70, 0), (x, 70)], pattern, 0.45)
        for i in range(-2, 24):
            for j in range(0, 32):
                if (i + j) % 2 == 0:
                    art.circle(i * 2.25 + 2.25, j * 2.25, 0.35, fill=lighter(pattern, 0.5))
    elif index == 1:
        # Gold rosettes on a damask grid.
        for j in range(0, 9):
            for i in range(0, 7):
                cx = 5 + i * 8 + (4 if j % 2 else 0)
                cy = 4 + j * 8
                for k in range(6):
                    a = math.radians(k * 60)
                    art.circle(cx + math.cos(a) * 1.6, cy + math.sin(a) * 1.6, 1.0,
                               fill=rgba(pattern, 170))
                art.circle(cx, cy, 0.8, fill=lighter(pattern, 0.5))
    elif index == 2:
        for j in range(0, 12):
            for i in range(0, 9):
                cx, cy = 3 + i * 6 + (3 if j % 2 else 0), 3 + j * 6
                art.polygon([(cx, cy - 2.2), (cx + 2.2, cy), (cx, cy + 2.2), (cx - 2.2, cy)],
                            fill=rgba(pattern, 150))
    else:
        for r in range(2, 60, 3):
            art.circle(25, 35, r, outline=rgba(pattern, 110), width=0.5)
    mask = shape_mask(c, inner_shape)
    piece = Image.new("RGBA", c.image.size, (0, 0, 0, 0))
    piece.paste(art.image, (0, 0), ImageChops.multiply(mask, art.image.getchannel("A")))
    c.composite(piece)
    # The emblem in the middle.
    c.ellipse(13, 22, 37, 48, fill=darker(base, 0.15))
    c.ellipse(13, 22, 37, 48, outline=rim, width=1.0)
    c.ellipse(15.2, 24.2, 34.8, 45.8, outline=rgba(rim, 140), width=0.4)
    if index == 1:
        crown = [(18, 40), (18, 30), (21.5, 34), (25, 27.5), (28.5, 34), (32, 30), (32, 40)]
        c.polygon(crown, fill=pattern)
        c.rounded(17.5, 39, 32.5, 42, 0.8, fill=darker(pattern, 0.15))
    else:
        suit(c, "spade", 21.5, 31.5, 8, color=rim)
        suit(c, "heart", 28.5, 31.5, 8, color=rgba("#ff6b74") if index == 0 else rim)
        suit(c, "diamond", 21.5, 39.5, 8, color=rgba("#ff6b74") if index == 0 else rim)
        suit(c, "club", 28.5, 39.5, 8, color=rim)
    c.rounded(*inner, 2.6, outline=rim, width=0.8)
    return c.finish()


def card_highlight():
    """The selected look: a golden rim and a warm veil over the whole card."""
    c = Canvas(CARD_W, CARD_H)
    c.rounded(0.4, 0.4, CARD_W - 0.4, CARD_H - 0.4, 4.2, fill=(255, 214, 90, 46))
    c.rounded(0.4, 0.4, CARD_W - 0.4, CARD_H - 0.4, 4.2, outline=(255, 196, 40, 255), width=1.8)
    c.rounded(2.0, 2.0, CARD_W - 2.0, CARD_H - 2.0, 3.2, outline=(255, 240, 170, 200), width=0.6)
    return c.finish()


def number_background(style):
    """The round badge behind a seat's card counter, matching the back style."""
    c = Canvas(26, 26)
    base, rim = ("#1f4e9a", "#ffffff") if style == "classic" else ("#8e1b24", "#e1b453")

    def disc(l):
        l.circle(13, 13, 12, fill="#ffffff")
    gradient_shape(c, disc, lighter(base, 0.3), darker(base, 0.25))
    c.circle(13, 13, 12, outline=rim, width=1.4)
    c.ellipse(6, 3.5, 20, 11, fill=(255, 255, 255, 45))
    return c.finish()


def all_card_frames():
    """Every card frame: name to 2x picture."""
    frames = {}
    for rank in RANKS:
        for suit_number in SUITS:
            frames[f"big-icon-{rank}-{suit_number}.png"] = big_icon_face(rank, suit_number)
            frames[f"classic-icon-{rank}-{suit_number}.png"] = classic_face(rank, suit_number)
    for index in range(len(BACKS)):
        frames[f"card-back-{index}.png"] = card_back(index)
    frames["card-hilight.png"] = card_highlight()
    frames["number-bg-classic.png"] = number_background("classic")
    frames["number-bg-royal.png"] = number_background("royal")
    return frames
