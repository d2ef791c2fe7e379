"""Lucky Farm: farm symbols, expanding wild, background, logo, tile and the mill bonus."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from artlib import *  # noqa: E402,F401,F403

G = "lucky_farm"
OL = "#2a1400"


def cow(s):
    shadow_ellipse(s, 120, 220, 80, 12)
    # horns and ears
    for sx in (1, -1):
        s.path("M%d 70 Q%d 30 %d 22 Q%d 50 %d 80Z" % (120 + sx * 40, 120 + sx * 60, 120 + sx * 86, 120 + sx * 76, 120 + sx * 56),
               fill=s.lin([(0, "#fffbe8"), (1, "#d8c8a0")]), stroke=OL, stroke_width=6, stroke_linejoin="round")
        s.ellipse(120 + sx * 84, 100, 30, 16, fill="#f4e8e0", stroke=OL, stroke_width=6, transform="rotate(%d %d 100)" % (sx * 20, 120 + sx * 84))
        s.ellipse(120 + sx * 86, 100, 16, 7, fill="#f5a0b0", transform="rotate(%d %d 100)" % (sx * 20, 120 + sx * 86))
    layered(s, ellipse_path(120, 118, 66, 80), s.rad([(0, "#ffffff"), (0.7, "#f0ece6"), (1, "#c8c0b8")], 0.4, 0.3, 0.8), ol=OL, ol_w=8)
    s.path("M70 70 Q90 50 112 62 Q104 96 76 98 Q64 88 70 70Z", fill="#2a2420")
    s.path("M150 120 Q172 104 182 124 Q178 150 160 146 Q146 138 150 120Z", fill="#2a2420")
    eye(s, 96, 112, 12)
    eye(s, 144, 112, 12)
    layered(s, ellipse_path(120, 170, 56, 36), s.lin([(0, "#ffc8d0"), (1, "#e8808f")]), ol=OL, ol_w=6, shadow=False)
    s.ellipse(100, 170, 9, 12, fill="#6a2a30")
    s.ellipse(140, 170, 9, 12, fill="#6a2a30")
    s.ellipse(104, 152, 20, 7, fill="#ffffff", opacity=0.6)
    s.path("M108 44 Q120 30 132 44 Q120 40 108 44Z", fill="#2a2420")


def pig(s):
    shadow_ellipse(s, 120, 220, 84, 12)
    for sx in (1, -1):
        s.path("M%d 70 L%d 22 L%d 60Z" % (120 + sx * 30, 120 + sx * 78, 120 + sx * 82), fill="#ff9ab8", stroke=OL, stroke_width=6, stroke_linejoin="round")
        s.path("M%d 62 L%d 34 L%d 58Z" % (120 + sx * 44, 120 + sx * 74, 120 + sx * 74), fill="#e0607f")
    layered(s, ellipse_path(120, 126, 86, 78), s.rad([(0, "#ffe0ea"), (0.6, "#ffa0bc"), (1, "#e0668a")], 0.4, 0.3, 0.8), ol=OL, ol_w=8)
    eye(s, 88, 104, 12)
    eye(s, 152, 104, 12)
    s.ellipse(70, 146, 14, 9, fill="#ff6a90", opacity=0.6)
    s.ellipse(170, 146, 14, 9, fill="#ff6a90", opacity=0.6)
    layered(s, ellipse_path(120, 154, 40, 30), s.lin([(0, "#ffc0d2"), (1, "#f07898")]), ol=OL, ol_w=6, shadow=False)
    s.ellipse(106, 156, 8, 12, fill="#8a2a48")
    s.ellipse(134, 156, 8, 12, fill="#8a2a48")
    s.ellipse(110, 136, 16, 5, fill="#ffffff", opacity=0.6)
    s.path("M96 194 Q120 206 144 194", fill="none", stroke=OL, stroke_width=5, stroke_linecap="round")
    s.ellipse(90, 70, 26, 12, fill="#ffffff", opacity=0.45, transform="rotate(-20 90 70)")


def chicken(s):
    shadow_ellipse(s, 120, 224, 76, 12)
    comb = "M84 60 Q80 22 104 26 Q110 6 128 16 Q146 4 154 26 Q172 30 160 60Z"
    layered(s, comb, s.lin([(0, "#ff6b6b"), (1, "#b00a20")]), ol=OL, ol_w=6, shadow=False)
    layered(s, "M120 48 C180 48 196 110 190 150 C184 200 150 216 120 216 C90 216 56 200 50 150 C44 110 60 48 120 48Z",
            s.rad([(0, "#ffffff"), (0.7, "#f6f0e0"), (1, "#d8ccb0")], 0.4, 0.3, 0.8), ol=OL, ol_w=8)
    eye(s, 96, 104, 13)
    eye(s, 144, 104, 13)
    s.ellipse(76, 132, 12, 8, fill="#ff8aa0", opacity=0.6)
    s.ellipse(164, 132, 12, 8, fill="#ff8aa0", opacity=0.6)
    s.path("M96 126 L144 126 L120 160Z", fill=s.lin([(0, "#ffe066"), (1, "#f57c00")]), stroke=OL, stroke_width=6, stroke_linejoin="round")
    s.path("M98 128 L142 128 L120 140Z", fill="#fff6c0", opacity=0.7)
    s.path("M112 160 Q104 186 120 190 Q136 186 128 160Z", fill="#e3162b", stroke=OL, stroke_width=5, stroke_linejoin="round")
    s.ellipse(92, 70, 22, 10, fill="#ffffff", opacity=0.6, transform="rotate(-25 92 70)")


def sheep(s):
    shadow_ellipse(s, 120, 222, 90, 12)
    puffs = [(120, 40, 30), (80, 52, 28), (160, 52, 28), (52, 86, 26), (188, 86, 26), (44, 126, 24), (196, 126, 24),
             (62, 164, 26), (178, 164, 26), (96, 190, 28), (144, 190, 28), (120, 196, 26)]
    for x, y, r in puffs:
        s.circle(x, y, r + 4, fill=OL)
    for x, y, r in puffs:
        s.circle(x, y, r, fill=s.rad([(0, "#ffffff"), (0.7, "#f2f2f6"), (1, "#c8c8d8")], 0.4, 0.35, 0.7))
    s.circle(120, 120, 72, fill="#f2f2f6")
    for sx in (1, -1):
        s.ellipse(120 + sx * 62, 112, 26, 12, fill="#5a4a44", stroke=OL, stroke_width=5, transform="rotate(%d %d 112)" % (sx * 25, 120 + sx * 62))
    layered(s, "M120 70 C156 70 162 110 158 140 C154 180 138 196 120 196 C102 196 86 180 82 140 C78 110 84 70 120 70Z",
            s.rad([(0, "#8a7a74"), (0.7, "#5a4a44"), (1, "#3a2e2a")], 0.4, 0.3, 0.8), ol=OL, ol_w=6, shadow=False)
    for x, y, r in ((104, 70, 16), (122, 62, 18), (140, 70, 16)):
        s.circle(x, y, r, fill=s.rad([(0, "#ffffff"), (1, "#d8d8e4")], 0.4, 0.35, 0.7), stroke=OL, stroke_width=3)
    eye(s, 104, 120, 11)
    eye(s, 136, 120, 11)
    s.ellipse(120, 160, 14, 8, fill="#2a1e1a")
    s.path("M108 176 Q120 184 132 176", fill="none", stroke="#1a0e0a", stroke_width=4, stroke_linecap="round")
    s.ellipse(82, 40, 18, 9, fill="#ffffff", opacity=0.8)


def tractor(s):
    shadow_ellipse(s, 120, 214, 104, 12)
    s.rect(150, 30, 14, 50, rx=5, fill="#5a5f70", stroke=OL, stroke_width=5)
    body = "M30 150 L30 110 Q30 96 46 96 L92 96 L100 46 L168 46 L176 96 L204 100 Q216 102 216 116 L216 156 L30 156Z"
    layered(s, body, s.lin([(0, "#ff6b6b"), (0.5, "#e3162b"), (1, "#8e0a18")]), ol=OL, ol_w=8)
    s.path("M110 56 L160 56 L166 94 L104 94Z", fill=s.lin([(0, "#d6f0ff"), (1, "#5ec8ff")]), stroke=OL, stroke_width=4)
    s.path("M114 60 L134 60 L112 90Z", fill="#ffffff", opacity=0.6)
    s.rect(40, 104, 60, 10, rx=5, fill="#ffffff", opacity=0.4)
    for cx, cy, r in ((80, 166, 52), (188, 180, 32)):
        s.circle(cx, cy, r, fill="#1a1a22", stroke=OL, stroke_width=6)
        s.circle(cx, cy, r * 0.9, fill="none", stroke="#3a3a48", stroke_width=r * 0.16, stroke_dasharray="%s %s" % (fmt(r * 0.3), fmt(r * 0.22)))
        s.circle(cx, cy, r * 0.5, fill=s.rad([(0, "#fff3a0"), (0.6, "#f5b301"), (1, "#a86200")]), stroke=OL, stroke_width=4)
        s.circle(cx, cy, r * 0.15, fill="#5a2e00")
    s.circle(210, 118, 8, fill="#fff6a0", stroke=OL, stroke_width=3)


def corn(s):
    shadow_ellipse(s, 120, 222, 60, 10)
    cob = "M120 20 C160 20 170 80 166 130 C162 180 142 206 120 206 C98 206 78 180 74 130 C70 80 80 20 120 20Z"
    layered(s, cob, s.lin([(0, "#fff36a"), (0.5, "#ffc400"), (1, "#c78a00")], 0, 0, 1, 0), ol=OL, ol_w=8)
    for row in range(9):
        y = 40 + row * 18
        half = 30 if 2 < row < 7 else 24
        for col in range(-2, 3):
            x = 120 + col * half / 2.3
            s.ellipse(x, y, 7, 7.5, fill=s.rad([(0, "#fffbd0"), (1, "#f5b301")], 0.35, 0.3, 0.7), stroke="#c78a00", stroke_width=1.5)
    for sx in (1, -1):
        leaf = "M120 226 Q%d 190 %d 90 Q%d 150 %d 206 Q%d 220 120 226Z" % (120 + sx * 90, 120 + sx * 88, 120 + sx * 60,
                                                                        120 + sx * 40, 120 + sx * 20)
        layered(s, leaf, s.lin([(0, "#b8f06a"), (1, "#2f8a12")]), ol="#0b3506", ol_w=6, shadow=False)
        s.path("M%d 200 Q%d 170 %d 110" % (120 + sx * 30, 120 + sx * 60, 120 + sx * 82), fill="none", stroke="#e8ffc0", stroke_width=3, opacity=0.7)


def carrot(s):
    shadow_ellipse(s, 110, 220, 60, 10)
    for ang, col in ((-30, "#3cb521"), (0, "#5fd62a"), (30, "#2f8a12")):
        s.open(transform="rotate(%d 150 70)" % ang)
        layered(s, "M150 70 Q136 30 150 6 Q166 30 150 70Z", s.lin([(0, "#b8f06a"), (1, col)]), ol="#0b3506", ol_w=6, shadow=False)
        s.close()
    body = "M118 60 Q176 50 176 88 Q170 110 70 214 Q56 222 54 206 Q100 100 118 60Z"
    layered(s, body, s.lin([(0, "#ffc078"), (0.5, "#ff8a1a"), (1, "#c25400")], 0, 0, 1, 1), ol=OL, ol_w=8)
    for t in (0.25, 0.45, 0.65):
        x = 150 - t * 80
        y = 80 + t * 110
        s.path("M%d %d q14 6 26 2" % (x - 16, y), fill="none", stroke="#a34800", stroke_width=4, stroke_linecap="round")
    s.path("M120 72 Q96 120 74 186", fill="none", stroke="#ffffff", stroke_width=8, stroke_linecap="round", opacity=0.45)


def pumpkin(s):
    shadow_ellipse(s, 120, 214, 96, 12)
    s.path("M116 64 Q112 30 128 20 L140 28 Q128 40 130 64Z", fill="#5a8a20", stroke=OL, stroke_width=5, stroke_linejoin="round")
    lobes = [(120, 130, 40, 72), (82, 132, 42, 68), (158, 132, 42, 68), (52, 134, 34, 60), (188, 134, 34, 60)]
    for x, y, rx, ry in sorted(lobes, key=lambda l: -abs(l[0] - 120)):
        layered(s, ellipse_path(x, y, rx, ry), s.rad([(0, "#ffd08a"), (0.5, "#ff8a1a"), (1, "#b44a00")], 0.4, 0.3, 0.8),
                ol=OL, ol_w=6, shadow=False)
    s.ellipse(104, 92, 12, 24, fill="#ffffff", opacity=0.4, transform="rotate(15 104 92)")
    s.path("M150 40 Q176 30 188 50", fill="none", stroke="#3cb521", stroke_width=5, stroke_linecap="round")


def wild_badge(s):
    s.path(rounded_poly_path(star_points(120, 120, 114, 92, n=12, rot=-90), 8), fill="#0b3506")
    s.path(rounded_poly_path(star_points(120, 120, 106, 86, n=12, rot=-90), 6), fill=s.rad([(0, "#e0ffd0"), (0.5, "#5fd62a"), (1, "#1c6e10")], 0.45, 0.35, 0.7))
    # a golden horseshoe over a plank
    s.path("M66 96 C62 40 178 40 174 96 L174 118 L148 118 L148 96 C150 70 90 70 92 96 L92 118 L66 118Z",
           fill=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#a86200")]), stroke=OL, stroke_width=6, stroke_linejoin="round")
    for x, y in ((76, 70), (100, 52), (140, 52), (164, 70)):
        s.circle(x, y, 4, fill="#8a5200")
    wood_plank(s, 14, 116, 212, 62, rx=14)
    s.text("WILD", 120, 147, 34, fill=s.lin([(0, "#ffffff"), (1, "#fff176")]), outline=OL, weight=0.27)
    for x, y, r in ((36, 56, 14), (206, 200, 12), (204, 50, 9)):
        sparkle(s, x, y, r)


def windmill(s, ox, oy, k, blades=True):
    s.open(transform="translate(%s %s) scale(%s)" % (fmt(float(ox)), fmt(float(oy)), fmt(k)))
    tower = "M80 200 L96 90 L144 90 L160 200Z"
    layered(s, tower, s.lin([(0, "#fff0d8"), (1, "#d8b890")], 0, 0, 1, 0), ol=OL, ol_w=6, shadow=False)
    s.path("M88 94 L120 58 L152 94Z", fill=s.lin([(0, "#ff6b6b"), (1, "#8e0a18")]), stroke=OL, stroke_width=6, stroke_linejoin="round")
    s.path("M108 200 L108 170 Q120 156 132 170 L132 200Z", fill="#8a4a1a", stroke=OL, stroke_width=4)
    s.circle(120, 126, 10, fill="#5ec8ff", stroke=OL, stroke_width=4)
    if blades:
        for a in (45, 135, 225, 315):
            s.open(transform="rotate(%d 120 84)" % a)
            s.path("M116 84 L116 14 L136 14 L136 84Z", fill="#fffbe8", stroke=OL, stroke_width=4, stroke_linejoin="round")
            s.path("M116 30 L136 30 M116 48 L136 48 M116 66 L136 66 M126 14 L126 84", stroke="#a5652d", stroke_width=2, fill="none")
            s.close()
        s.circle(120, 84, 10, fill=s.rad([(0, "#fff3a0"), (1, "#a86200")]), stroke=OL, stroke_width=4)
    s.close()


def scatter_badge(s):
    rays(s, 120, 120, 120, n=12, color="#fff6b0", opacity=0.6)
    s.circle(120, 116, 100, fill="#0d3f8f")
    s.circle(120, 116, 94, fill=s.lin([(0, "#8fdcff"), (0.7, "#3aa8ff"), (1, "#9ce870")]))
    s.path("M26 150 Q80 126 120 140 Q170 120 214 150 L214 160 Q170 214 120 212 Q66 212 26 160Z", fill="#3cb521")
    windmill(s, 24, 6, 0.8)
    s.path(rounded_poly_path([(20, 168), (220, 168), (220, 214), (20, 214)], 18), fill="#5a2e00")
    s.path(rounded_poly_path([(25, 173), (215, 173), (215, 209), (25, 209)], 14), fill=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#a86200")]))
    s.text("BONUS", 120, 191, 24, fill="#ffffff", outline="#6a2000", weight=0.26)


SYMBOLS = [
    ("wild", "wild", "Lucky horseshoe wild", wild_badge),
    ("scatter", "scatter", "Mill bonus", scatter_badge),
    ("cow", "symbol", "Cow", cow),
    ("pig", "symbol", "Pig", pig),
    ("sheep", "symbol", "Sheep", sheep),
    ("chicken", "symbol", "Chicken", chicken),
    ("tractor", "symbol", "Tractor", tractor),
    ("pumpkin", "symbol", "Pumpkin", pumpkin),
    ("corn", "symbol", "Corn", corn),
    ("carrot", "symbol", "Carrot", carrot),
]


def background(s, w=1280, h=720):
    s.rect(0, 0, w, h, fill=s.lin([(0, "#3aa8ff"), (0.55, "#bfe8ff"), (1, "#e8f8ff")]))
    s.circle(w * 0.82, h * 0.18, h * 0.1, fill=s.rad([(0, "#fffbd0"), (0.7, "#ffe066"), (1, "#ffc400")]))
    rays(s, w * 0.82, h * 0.18, h * 0.5, n=16, color="#fff6b0", opacity=0.35, clip=(0, 0, w, h))
    for cx, cy, r in ((0.15, 0.15, 0.05), (0.2, 0.13, 0.06), (0.26, 0.16, 0.045), (0.55, 0.1, 0.04), (0.6, 0.08, 0.05)):
        s.circle(w * cx, h * cy, h * r, fill="#ffffff", opacity=0.9)
    s.path("M0 %s Q%s %s %s %s T%s %s L%s %s L0 %sZ" % tuple(fmt(v) for v in (
        h * 0.6, w * 0.25, h * 0.42, w * 0.5, h * 0.58, w, h * 0.55, w, h, h)), fill=s.lin([(0, "#8ee85a"), (1, "#3cb521")]))
    s.path("M0 %s Q%s %s %s %s T%s %s L%s %s L0 %sZ" % tuple(fmt(v) for v in (
        h * 0.75, w * 0.3, h * 0.62, w * 0.6, h * 0.74, w, h * 0.7, w, h, h)), fill=s.lin([(0, "#5fd62a"), (1, "#1c6e10")]))
    # barn on the hill
    bx, by, bw = w * 0.1, h * 0.42, w * 0.12
    s.path(poly_path([(bx, by + bw * 0.4), (bx + bw / 2, by), (bx + bw, by + bw * 0.4), (bx + bw, by + bw), (bx, by + bw)]),
           fill=s.lin([(0, "#ff6b6b"), (1, "#8e0a18")]), stroke="#3f0008", stroke_width=3)
    s.rect(bx + bw * 0.32, by + bw * 0.55, bw * 0.36, bw * 0.45, fill="#fff0d8", stroke="#3f0008", stroke_width=2)
    s.path("M%s %sL%s %sM%s %sL%s %s" % tuple(fmt(v) for v in (bx + bw * 0.32, by + bw * 0.55, bx + bw * 0.68, by + bw,
                                                                bx + bw * 0.68, by + bw * 0.55, bx + bw * 0.32, by + bw)),
           stroke="#8e0a18", stroke_width=3)
    # fence
    fy = h * 0.84
    s.rect(0, fy, w, h * 0.025, fill="#d99a5b", stroke="#643815", stroke_width=2)
    s.rect(0, fy + h * 0.06, w, h * 0.025, fill="#d99a5b", stroke="#643815", stroke_width=2)
    for i in range(int((w - h * 0.03) / (h * 0.08)) + 1):
        x = i * h * 0.08
        s.rect(x, fy - h * 0.04, h * 0.03, h * 0.16, rx=2, fill="#e8b070", stroke="#643815", stroke_width=2)


def logo(s):
    wood_plank(s, 30, 40, 540, 150, rx=40)
    s.rect(40, 50, 520, 130, rx=32, fill="none", stroke="#ffe066", stroke_width=4, opacity=0.7)
    s.text("LUCKY", 300, 86, 44, fill=s.lin([(0, "#ffffff"), (0.5, "#fff6c0"), (1, "#ffc400")]), outline=OL, weight=0.27)
    s.text("FARM", 300, 146, 48, fill=s.lin([(0, "#e0ffd0"), (0.5, "#8eea4e"), (1, "#2f8a12")]), outline=OL, weight=0.28)
    s.open(transform="translate(-10 30) scale(0.62)")
    corn(s)
    s.close()
    s.open(transform="translate(460 30) scale(0.62)")
    pumpkin(s)
    s.close()
    for x, y, r in ((150, 44, 14), (470, 190, 12), (560, 40, 10)):
        sparkle(s, x, y, r)


# ---------------------------------------------------------------- mill bonus
SLOTS = 12


def mill_pieces():
    # the turning wheel: a wooden disc with four sails and sockets for the reward slots
    N = 640
    c = N / 2
    s = SVG(N, N)
    for a in (0, 90, 180, 270):
        s.open(transform="rotate(%d %d %d)" % (a + 45, c, c))
        s.path("M%d %d L%d %d L%d %d L%d %dZ" % (c - 34, c, c - 44, 14, c + 44, 14, c + 34, c), fill="#fffbe8", stroke=OL, stroke_width=6, stroke_linejoin="round")
        for k in range(1, 6):
            y = c - k * (c - 14) / 6.0
            s.line(c - 40, y, c + 40, y, stroke="#a5652d", stroke_width=3)
        s.line(c, 14, c, c, stroke="#a5652d", stroke_width=3)
        s.close()
    s.circle(c, c, 286, fill="none", stroke=OL, stroke_width=62)
    s.circle(c, c, 286, fill="none", stroke=s.lin([(0, "#d99a5b"), (0.5, "#a5652d"), (1, "#643815")]), stroke_width=52)
    s.circle(c, c, 312, fill="none", stroke="#ffe066", stroke_width=4)
    s.circle(c, c, 260, fill="none", stroke="#ffe066", stroke_width=4)
    for i in range(SLOTS):
        a = math.radians(-90 + i * 360.0 / SLOTS)
        x, y = c + 286 * math.cos(a), c + 286 * math.sin(a)
        s.circle(x, y, 44, fill=OL)
        s.circle(x, y, 40, fill=s.rad([(0, "#fff6d8"), (1, "#e8c890")], 0.4, 0.35, 0.7))
        b = math.radians(-90 + (i + 0.5) * 360.0 / SLOTS)
        s.circle(c + 286 * math.cos(b), c + 286 * math.sin(b), 7, fill=s.rad([(0, "#ffffff"), (0.5, "#fff27a"), (1, "#ff9a00")]), stroke=OL, stroke_width=2)
    s.circle(c, c, 70, fill=OL)
    s.circle(c, c, 64, fill=s.rad([(0, "#fff3a0"), (0.6, "#f5b301"), (1, "#8a5200")], 0.4, 0.35, 0.7))
    star(s, c, c + 2, 36, 16, color="red", ow=4)
    save(s, G, "mill_wheel", slots=SLOTS, slot_radius=286)
    # mill body, seen behind the wheel
    s = SVG(480, 620)
    shadow_ellipse(s, 240, 600, 220, 20, 0.35)
    layered(s, "M90 600 L140 160 L340 160 L390 600Z", s.lin([(0, "#fff0d8"), (0.6, "#e8d0a8"), (1, "#b89060")], 0, 0, 1, 0), ol=OL, ol_w=8)
    for y in range(200, 600, 40):
        s.line(100 + (600 - y) * 0.0, y, 380, y, stroke="#b89060", stroke_width=2, opacity=0.6)
    layered(s, "M110 176 L240 30 L370 176Z", s.lin([(0, "#ff6b6b"), (1, "#8e0a18")]), ol=OL, ol_w=8, shadow=False)
    s.path("M150 160 L240 60 L250 70 L168 160Z", fill="#ffffff", opacity=0.3)
    s.path("M196 600 L196 500 Q240 450 284 500 L284 600Z", fill=s.lin([(0, "#a5652d"), (1, "#643815")]), stroke=OL, stroke_width=6)
    s.rect(206, 330, 68, 80, rx=34, fill=s.lin([(0, "#d6f0ff"), (1, "#5ec8ff")]), stroke=OL, stroke_width=6)
    s.line(240, 334, 240, 406, stroke=OL, stroke_width=4)
    save(s, G, "mill_body")
    # reward slot plate and the pictures of each reward kind
    s = SVG(110, 110)
    s.circle(55, 58, 50, fill="#000000", opacity=0.3)
    s.circle(55, 55, 50, fill=OL)
    s.circle(55, 55, 45, fill=s.rad([(0, "#ffffff"), (0.7, "#fff0d0"), (1, "#d8b070")], 0.4, 0.35, 0.7))
    save(s, G, "mill_slot")
    s = SVG(110, 110)
    s.circle(55, 55, 54, fill=s.rad([(0, "#fff6b0", 0.9), (1, "#ffc400", 0)]))
    s.circle(55, 55, 46, fill="none", stroke="#fff27a", stroke_width=6)
    save(s, G, "mill_slot_glow")

    def reward(name, draw):
        s = SVG(96, 96)
        draw(s)
        save(s, G, "reward_" + name)

    def coins(s):
        for x, y in ((30, 62), (62, 62), (46, 44)):
            coin(s, x, y, 22)

    def spins(s):
        s.circle(48, 48, 40, fill=ball_grad(s, "green"), stroke=OL, stroke_width=4)
        s.path("M26 40 A24 24 0 0 1 68 36", fill="none", stroke="#ffffff", stroke_width=7, stroke_linecap="round")
        s.poly([(74, 26), (74, 46), (56, 40)], fill="#ffffff")
        s.path("M70 56 A24 24 0 0 1 28 60", fill="none", stroke="#ffffff", stroke_width=7, stroke_linecap="round")
        s.poly([(22, 70), (22, 50), (40, 56)], fill="#ffffff")

    def mult(s):
        star(s, 48, 50, 44, 26, n=8, color="purple", ow=4)
        s.text("X", 48, 50, 30, fill="#ffffff", outline="#22073f", weight=0.3)

    def millspin(s):
        s.circle(48, 48, 42, fill=s.lin([(0, "#8fdcff"), (1, "#3aa8ff")]), stroke=OL, stroke_width=4)
        windmill(s, 6, 6, 0.35)

    def arrow(s):
        s.circle(48, 48, 42, fill=ball_grad(s, "orange"), stroke=OL, stroke_width=4)
        s.path("M34 22 L62 22 L62 50 L76 50 L48 82 L20 50 L34 50Z", fill="#ffffff", stroke=OL, stroke_width=4, stroke_linejoin="round")
        s.text("+", 72, 24, 18, fill="#ffe066", outline=OL, weight=0.35, shadow=False)

    def ewild(s):
        s.rect(12, 4, 72, 88, rx=12, fill=s.lin([(0, "#8eea4e"), (1, "#1c6e10")]), stroke=OL, stroke_width=4)
        s.path("M48 12 L48 30 M40 22 L48 12 L56 22 M48 84 L48 66 M40 74 L48 84 L56 74", fill="none", stroke="#ffe066", stroke_width=4, stroke_linecap="round", stroke_linejoin="round")
        s.text("WILD", 48, 48, 15, fill="#ffffff", outline=OL, weight=0.3, shadow=False)

    reward("coins", coins)
    reward("free_spins", spins)
    reward("multiplier", mult)
    reward("mill_spin", millspin)
    reward("mill_arrow", arrow)
    reward("expand_wild", ewild)
    # arrow marker pointing at the wheel (down), and its glow
    s = SVG(100, 130)
    d = rounded_poly_path([(20, 10), (80, 10), (80, 60), (96, 60), (50, 124), (4, 60), (20, 60)], 6)
    layered(s, d, s.lin([(0, "#ff6b6b"), (0.5, "#e3162b"), (1, "#8e0a18")]), ring=s.lin([(0, "#fff3a0"), (1, "#b86e00")]), ol=OL, ring_w=8, ol_w=4)
    s.path("M26 16 L46 16 L46 58 L26 58Z", fill="#ffffff", opacity=0.35)
    save(s, G, "mill_arrow")
    s = SVG(140, 170)
    s.ellipse(70, 80, 68, 82, fill=s.rad([(0, "#fff27a", 0.95), (0.6, "#ffd000", 0.5), (1, "#ffd000", 0)]))
    save(s, G, "mill_arrow_glow")
    s = SVG(220, 220)
    button_circle(s, 110, 106, 100, "orange", border=6)
    windmill(s, 40, 20, 0.58, blades=True)
    s.text("SPIN", 110, 164, 30, fill="#ffffff", outline="#4a1f00", weight=0.28)
    save(s, G, "mill_spin_button")
    s = SVG(1280, 720)
    background(s)
    s.rect(0, 0, 1280, 720, fill=s.rad([(0, "#fff6b0", 0.4), (1, "#1c3a10", 0.45)], 0.5, 0.45, 0.8))
    save(s, G, "bonus_background")


def main():
    machine_art(G, SYMBOLS, wild_badge, "#0b5a06", "#5fd62a", "#fff6b0", background, logo)
    machine_tiles(G, background, logo, cow)
    mill_pieces()


if __name__ == "__main__":
    main()
