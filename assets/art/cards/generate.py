"""Writes the 52 playing cards (cards/<rank>_<suit>.svg) and the card back, composed
from rank glyphs and suit shapes. Run on its own or from assets/art/generate.py."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from artlib import *  # noqa: E402,F401,F403

G = "cards"
W, H = 200, 280
RANKS = ["2", "3", "4", "5", "6", "7", "8", "9", "10", "j", "q", "k", "a"]
SUITS = ["clubs", "diamonds", "hearts", "spades"]
RED = ("#ff5a6a", "#d0102a", "#7a0010")
BLACK = ("#5a5f78", "#1c1e2e", "#05060c")

# suit outlines in a 100x100 box
SUIT_PATH = {
    "hearts": "M50 92C20 66 0 52 0 29C0 12 12 2 26 2C38 2 46 9 50 19C54 9 62 2 74 2C88 2 100 12 100 29C100 52 80 66 50 92Z",
    "diamonds": "M50 0Q70 28 88 50Q70 72 50 100Q30 72 12 50Q30 28 50 0Z",
    "spades": "M50 0C80 28 100 42 100 62C100 78 88 88 74 88C64 88 57 83 53 77C54 88 58 95 67 100L33 100C42 95 46 88 47 77C43 83 36 88 26 88C12 88 0 78 0 62C0 42 20 28 50 0Z",
    "clubs": (circle_path(50, 25, 23) + circle_path(24, 60, 23) + circle_path(76, 60, 23) +
              "M44 50L56 50L56 62C56 80 60 92 70 100L30 100C40 92 44 80 44 62Z"),
}


def colors(suit):
    return RED if suit in ("hearts", "diamonds") else BLACK


def suit(s, name, cx, cy, size, flip=False):
    k = size / 100.0
    tr = "translate(%s %s) scale(%s) translate(-50 -50)" % (fmt(float(cx)), fmt(float(cy)), fmt(k))
    if flip:
        tr = "translate(%s %s) rotate(180) scale(%s) translate(-50 -50)" % (fmt(float(cx)), fmt(float(cy)), fmt(k))
    li, mid, dk = colors(name)
    s.path(SUIT_PATH[name], fill=s.lin([(0, li), (0.45, mid), (1, dk)]), transform=tr)
    s.open(transform=tr)
    s.ellipse(34, 30, 12, 7, fill="#ffffff", opacity=0.35, transform="rotate(-30 34 30)")
    s.close()


def face_base(s):
    s.rect(2, 4, W - 4, H - 4, rx=16, fill="#000000", opacity=0.25)
    s.rect(2, 2, W - 4, H - 4, rx=16, fill="#8a8a9a")
    s.rect(4, 4, W - 8, H - 8, rx=14, fill=s.lin([(0, "#ffffff"), (1, "#f1ede2")]))


def corner(s, rank, st):
    col = colors(st)[1]
    for flip in (False, True):
        s.open(transform="rotate(180 100 140)" if flip else None)
        txt = rank.upper()
        size = 29
        s.text(txt, 27, 31, size, fill=col, outline=None, weight=0.2, highlight=False, shadow=False,
               spacing=2.5 if txt == "10" else None)
        suit(s, st, 27, 64, 24)
        s.close()


PIPS = {
    2: [(100, 66), (100, 214)],
    3: [(100, 66), (100, 140), (100, 214)],
    4: [(68, 66), (132, 66), (68, 214), (132, 214)],
    5: [(68, 66), (132, 66), (100, 140), (68, 214), (132, 214)],
    6: [(68, 66), (132, 66), (68, 140), (132, 140), (68, 214), (132, 214)],
    7: [(68, 66), (132, 66), (100, 103), (68, 140), (132, 140), (68, 214), (132, 214)],
    8: [(68, 66), (132, 66), (100, 103), (68, 140), (132, 140), (100, 177), (68, 214), (132, 214)],
    9: [(68, 66), (132, 66), (68, 115), (132, 115), (100, 140), (68, 165), (132, 165), (68, 214), (132, 214)],
    10: [(68, 66), (132, 66), (100, 90), (68, 115), (132, 115), (68, 165), (132, 165), (100, 190), (68, 214), (132, 214)],
}


def crown(s, rank, cx, cy, color):
    hi, li, mid, dk, ol = pal(color)
    if rank == "k":
        pts = [(cx - 34, cy + 18), (cx - 38, cy - 16), (cx - 18, cy), (cx, cy - 24), (cx + 18, cy), (cx + 38, cy - 16), (cx + 34, cy + 18)]
    elif rank == "q":
        pts = [(cx - 30, cy + 18), (cx - 34, cy - 6), (cx - 14, cy + 4), (cx, cy - 20), (cx + 14, cy + 4), (cx + 34, cy - 6), (cx + 30, cy + 18)]
    else:  # jack: a feathered cap
        d = "M%s %s Q%s %s %s %s Q%s %s %s %sZ" % tuple(fmt(float(v)) for v in (
            cx - 34, cy + 18, cx - 30, cy - 14, cx + 4, cy - 12, cx + 36, cy - 8, cx + 34, cy + 18))
        s.path(d, fill=s.lin([(0, "#fff3a0"), (1, "#c98400")]), stroke="#5a2e00", stroke_width=3, stroke_linejoin="round")
        s.path("M%s %s Q%s %s %s %s" % tuple(fmt(float(v)) for v in (cx + 10, cy - 10, cx + 30, cy - 40, cx + 44, cy - 30)),
               fill="none", stroke="#5a2e00", stroke_width=8, stroke_linecap="round")
        s.path("M%s %s Q%s %s %s %s" % tuple(fmt(float(v)) for v in (cx + 10, cy - 10, cx + 30, cy - 40, cx + 44, cy - 30)),
               fill="none", stroke=li, stroke_width=4, stroke_linecap="round")
        s.rect(cx - 36, cy + 12, 72, 10, rx=4, fill=mid, stroke="#5a2e00", stroke_width=3)
        return
    s.poly(pts, fill=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#a86200")]), stroke="#5a2e00", stroke_width=3, stroke_linejoin="round")
    s.rect(cx - 36, cy + 12, 72, 10, rx=4, fill=s.lin([(0, "#ffe066"), (1, "#a86200")]), stroke="#5a2e00", stroke_width=3)
    for x, y in (pts[1], pts[3], pts[5]):
        s.circle(x, y, 5, fill=li, stroke="#5a2e00", stroke_width=2)
    s.circle(cx, cy + 17, 3.5, fill=mid)


FACE_COLOR = {"j": "blue", "q": "purple", "k": "red"}


def card(rank, st):
    s = SVG(W, H)
    face_base(s)
    corner(s, rank, st)
    if rank in ("j", "q", "k"):
        color = FACE_COLOR[rank]
        hi, li, mid, dk, ol = pal(color)
        s.rect(48, 38, 104, 204, rx=10, fill=ol)
        s.rect(51, 41, 98, 198, rx=8, fill=s.lin([(0, li), (0.5, mid), (1, dk)]))
        s.rect(51, 41, 98, 198, rx=8, fill=s.rad([(0, "#ffffff", 0.35), (1, "#ffffff", 0)], 0.5, 0.35, 0.6))
        s.rect(56, 46, 88, 188, rx=6, fill="none", stroke="#ffe066", stroke_width=2)
        crown(s, rank, 100, 78, color)
        s.circle(100, 146, 34, fill="#ffffff", stroke="#ffe066", stroke_width=4)
        s.text(rank.upper(), 100, 146, 40, fill=colors(st)[1], outline=None, weight=0.24, highlight=False, shadow=False)
        s.circle(100, 206, 24, fill="#ffffff", stroke="#ffe066", stroke_width=3)
        suit(s, st, 100, 206, 30)
    elif rank == "a":
        if st == "spades":
            s.circle(100, 140, 62, fill="none", stroke="#c9a200", stroke_width=3)
            s.circle(100, 140, 56, fill="none", stroke="#c9a200", stroke_width=1.5)
        suit(s, st, 100, 140, 90 if st != "spades" else 78)
    else:
        n = int(rank)
        for x, y in PIPS[n]:
            suit(s, st, x, y, 34, flip=y > 141)
    save(s, G, "%s_%s" % (rank, st))


def back():
    s = SVG(W, H)
    s.rect(2, 4, W - 4, H - 4, rx=16, fill="#000000", opacity=0.25)
    s.rect(2, 2, W - 4, H - 4, rx=16, fill="#ffffff")
    s.rect(6, 6, W - 12, H - 12, rx=12, fill="#3a0a00")
    x0, y0, x1, y1 = 12, 12, W - 12, H - 12
    s.rect(x0, y0, x1 - x0, y1 - y0, rx=9, fill=s.rad([(0, "#ff5a6a"), (0.6, "#b0102a"), (1, "#5a0010")], 0.5, 0.5, 0.7))
    # diamond lattice kept inside the inner rectangle
    d = ""
    step = 22
    for c in range(-300, 500, step):
        # lines y = x + c and y = -x + c clipped to the rectangle
        for sgn in (1, -1):
            pts = []
            for x in (x0 + 4, x1 - 4):
                y = sgn * x + c
                if y0 + 4 <= y <= y1 - 4:
                    pts.append((x, y))
            for y in (y0 + 4, y1 - 4):
                x = (y - c) * sgn
                if x0 + 4 <= x <= x1 - 4:
                    pts.append((x, y))
            if len(pts) >= 2:
                pts.sort()
                d += "M%s %sL%s %s" % (fmt(float(pts[0][0])), fmt(float(pts[0][1])), fmt(float(pts[-1][0])), fmt(float(pts[-1][1])))
    s.path(d, fill="none", stroke="#ffd0a0", stroke_opacity=0.35, stroke_width=2)
    s.rect(x0 + 6, y0 + 6, x1 - x0 - 12, y1 - y0 - 12, rx=6, fill="none", stroke="#ffe066", stroke_width=3)
    s.circle(100, 140, 44, fill="#3a0a00")
    s.circle(100, 140, 40, fill=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#8a5200")]))
    s.circle(100, 140, 32, fill=s.lin([(0, "#e3162b"), (1, "#6a0010")]))
    star(s, 100, 142, 24, 10, color="gold", ow=2.5)
    gloss_rect(s, x0, y0, x1 - x0, y1 - y0, 9, 0.3)
    save(s, G, "back")


def main():
    for st in SUITS:
        for r in RANKS:
            card(r, st)
    back()


if __name__ == "__main__":
    main()
