"""Zombieland: spooky-cheerful symbols, expanding wild, background, logo, tile, graves bonus."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from artlib import *  # noqa: E402,F401,F403

G = "zombieland"
OL = "#12081e"


def zombie_man(s):
    shadow_ellipse(s, 120, 222, 80, 12)
    for sx in (1, -1):
        s.ellipse(120 + sx * 82, 124, 16, 24, fill="#6fbf3a", stroke=OL, stroke_width=6)
    head = "M60 70 Q62 30 120 28 Q182 26 184 76 L188 150 Q186 208 120 210 Q56 210 54 150Z"
    layered(s, head, s.rad([(0, "#c8f59a"), (0.6, "#7fcf45"), (1, "#3f7a1a")], 0.4, 0.3, 0.8), ol=OL, ol_w=8)
    hair = "M56 84 Q50 30 104 22 Q130 6 150 24 Q196 28 188 86 Q176 60 160 66 Q150 44 130 56 Q110 40 96 62 Q76 56 56 84Z"
    layered(s, hair, s.lin([(0, "#5a4a6a"), (1, "#22162e")]), ol=OL, ol_w=6, shadow=False)
    eye(s, 94, 112, 20, look=(0.1, 0.05))
    eye(s, 150, 116, 14, look=(-0.15, 0.1))
    s.path("M70 90 L116 98", stroke=OL, stroke_width=6, stroke_linecap="round")
    s.path("M134 98 L170 92", stroke=OL, stroke_width=6, stroke_linecap="round")
    s.path("M82 160 Q120 196 164 156 Q150 172 120 176 Q96 176 82 160Z", fill="#3a0a1a", stroke=OL, stroke_width=6, stroke_linejoin="round")
    for x in (98, 116, 134, 150):
        s.rect(x - 6, 160 + abs(x - 124) * 0.18, 11, 12, rx=2, fill="#fffbe8", stroke=OL, stroke_width=2)
    # stitches
    s.path("M150 40 L172 68", stroke=OL, stroke_width=4, stroke_linecap="round")
    for t in (0.25, 0.5, 0.75):
        x, y = 150 + 22 * t, 40 + 28 * t
        s.path("M%s %sL%s %s" % (fmt(x - 7), fmt(y + 5), fmt(x + 7), fmt(y - 5)), stroke=OL, stroke_width=3, stroke_linecap="round")
    s.ellipse(84, 150, 10, 6, fill="#3f7a1a", opacity=0.6)


def zombie_woman(s):
    shadow_ellipse(s, 120, 222, 86, 12)
    back_hair = "M40 200 Q20 100 60 50 Q120 0 180 50 Q220 100 200 200 Q180 170 170 120 L70 120 Q60 170 40 200Z"
    layered(s, back_hair, s.lin([(0, "#d07bff"), (1, "#5a1a90")]), ol=OL, ol_w=8)
    face = "M70 80 Q72 42 120 42 Q168 42 170 80 L172 150 Q168 204 120 206 Q72 204 68 150Z"
    layered(s, face, s.rad([(0, "#d8f0f0"), (0.6, "#9ccfd0"), (1, "#4e8a90")], 0.4, 0.3, 0.8), ol=OL, ol_w=7, shadow=False)
    fringe = "M64 96 Q70 36 120 34 Q172 34 178 92 Q150 70 140 50 Q120 82 70 96Z"
    layered(s, fringe, s.lin([(0, "#e0a0ff"), (1, "#7a2ab8")]), ol=OL, ol_w=6, shadow=False)
    s.path("M150 40 Q170 20 190 36 Q178 50 160 48Z", fill="#ff4f8a", stroke=OL, stroke_width=4)
    s.path("M150 40 Q134 18 116 32 Q130 48 148 46Z", fill="#ff4f8a", stroke=OL, stroke_width=4)
    s.circle(150, 42, 7, fill="#ffb0d0", stroke=OL, stroke_width=3)
    eye(s, 98, 122, 15, look=(0.1, 0.1))
    eye(s, 144, 122, 15, look=(-0.05, 0.1))
    s.path("M80 104 L110 110 M134 110 L162 104", stroke=OL, stroke_width=5, stroke_linecap="round")
    for x in (84, 88, 152, 156):
        s.line(x, 112, x - 3, 104, stroke=OL, stroke_width=2)
    s.path("M98 168 Q120 184 144 166 Q134 158 121 162 Q108 158 98 168Z", fill="#d0103a", stroke=OL, stroke_width=4, stroke_linejoin="round")
    s.rect(112, 166, 9, 9, rx=2, fill="#ffffff", stroke=OL, stroke_width=1.5)
    s.ellipse(84, 152, 9, 5, fill="#ff6a9a", opacity=0.5)
    s.ellipse(158, 152, 9, 5, fill="#ff6a9a", opacity=0.5)


def brain(s):
    shadow_ellipse(s, 120, 206, 92, 14)
    d = ("M40 120 Q24 90 48 70 Q50 40 84 40 Q100 20 124 32 Q150 18 168 40 Q200 40 200 72 Q222 96 204 124 "
         "Q212 160 176 170 Q160 196 128 184 Q100 200 80 178 Q44 180 42 150 Q24 140 40 120Z")
    layered(s, d, s.rad([(0, "#ffe0ea"), (0.6, "#ff9ab8"), (1, "#c84a78")], 0.4, 0.3, 0.8), ol="#3a0a20", ol_w=8)
    s.path("M120 36 Q112 60 124 84 Q110 110 122 140 Q114 160 124 182", fill="none", stroke="#9a2a58", stroke_width=5, stroke_linecap="round")
    for d2 in ("M60 80 Q80 72 88 90 Q96 110 76 116", "M160 60 Q176 74 164 92 Q150 104 170 120", "M70 140 Q90 130 100 150",
               "M150 140 Q170 132 184 150", "M86 56 Q100 60 100 72", "M184 90 Q196 100 190 110"):
        s.path(d2, fill="none", stroke="#9a2a58", stroke_width=4, stroke_linecap="round")
    s.ellipse(80, 66, 22, 10, fill="#ffffff", opacity=0.55, transform="rotate(-20 80 66)")


def skull(s):
    shadow_ellipse(s, 120, 218, 70, 12)
    d = "M120 26 C180 26 200 70 198 110 C196 140 180 150 172 160 L172 196 Q120 214 68 196 L68 160 C60 150 44 140 42 110 C40 70 60 26 120 26Z"
    layered(s, d, s.rad([(0, "#ffffff"), (0.6, "#ecebe4"), (1, "#a8a49a")], 0.4, 0.3, 0.8), ol=OL, ol_w=8)
    for cx in (88, 152):
        s.path("M%d 96 Q%d 86 %d 110 Q%d 142 %d 128 Q%d 140 %d 110 Q%d 86 %d 96Z" % (
            cx, cx + 26, cx + 28, cx + 14, cx, cx - 14, cx - 28, cx - 26, cx), fill="#2a1a3a")
        s.circle(cx + 4, 108, 6, fill="#7dff6a")
    s.path("M120 138 L110 160 L130 160Z", fill="#2a1a3a", stroke="#2a1a3a", stroke_width=4, stroke_linejoin="round")
    for x in (88, 104, 120, 136, 152):
        s.line(x, 176, x, 200, stroke="#4a4454", stroke_width=3)
    s.path("M76 176 Q120 184 164 176", fill="none", stroke="#4a4454", stroke_width=3)
    s.ellipse(86, 50, 26, 10, fill="#ffffff", opacity=0.8, transform="rotate(-20 86 50)")
    s.path("M160 40 L150 62 L162 74", fill="none", stroke="#6a6474", stroke_width=3, stroke_linecap="round")


def tombstone(s):
    shadow_ellipse(s, 120, 214, 100, 14)
    d = "M50 206 L50 90 Q50 26 120 26 Q190 26 190 90 L190 206Z"
    layered(s, d, s.lin([(0, "#d8d8e8"), (0.5, "#9a9ab4"), (1, "#5a5a78")], 0, 0, 1, 1), ol=OL, ol_w=8)
    s.path("M62 200 L62 92 Q62 40 120 38 Q178 40 178 92 L178 200", fill="none", stroke="#ffffff", stroke_width=4, opacity=0.35)
    s.text("RIP", 120, 104, 40, fill=s.lin([(0, "#4a4a68"), (1, "#2a2a40")]), outline=None, highlight=False, shadow=False, weight=0.24)
    s.path("M102 152 L138 152 M120 138 L120 186", stroke="#4a4a68", stroke_width=8, stroke_linecap="round")
    s.path("M150 50 L142 70 L156 84 L148 100", fill="none", stroke="#3a3a58", stroke_width=3, stroke_linecap="round")
    grass = "M26 214 L34 190 L44 206 L52 184 L62 204 L74 188 L84 206 L96 186 L108 206 L120 188 L132 206 L144 186 L156 206 L168 188 L178 204 L188 184 L196 206 L206 190 L214 214Z"
    s.path(grass, fill=s.lin([(0, "#7fcf45"), (1, "#2f6a12")]), stroke=OL, stroke_width=5, stroke_linejoin="round")


def bat(s):
    shadow_ellipse(s, 120, 214, 80, 10)
    wing = ("M120 110 Q96 60 50 60 Q28 62 10 84 Q30 84 36 100 Q52 92 62 110 Q76 100 90 122 Q102 112 120 130Z")
    for sx in (1, -1):
        tr = None if sx == 1 else "translate(240 0) scale(-1 1)"
        layered(s, wing, s.lin([(0, "#a070d8"), (1, "#3a1a60")]), ol=OL, ol_w=7, transform=tr)
    body = "M120 70 Q150 70 150 116 Q150 168 120 176 Q90 168 90 116 Q90 70 120 70Z"
    layered(s, body, s.rad([(0, "#b890e8"), (0.6, "#6a3aa8"), (1, "#2a1050")], 0.4, 0.3, 0.8), ol=OL, ol_w=7, shadow=False)
    s.path("M96 82 L92 50 L110 72Z M144 82 L148 50 L130 72Z", fill="#6a3aa8", stroke=OL, stroke_width=5, stroke_linejoin="round")
    eye(s, 108, 104, 10)
    eye(s, 132, 104, 10)
    s.path("M106 128 Q120 140 134 128", fill="none", stroke=OL, stroke_width=4, stroke_linecap="round")
    s.path("M110 130 L113 140 L116 131Z M124 131 L127 140 L130 130Z", fill="#ffffff", stroke=OL, stroke_width=1.5)
    s.path("M102 176 L98 194 M138 176 L142 194", stroke=OL, stroke_width=5, stroke_linecap="round")


def jack_lantern(s):
    shadow_ellipse(s, 120, 214, 96, 12)
    s.path("M114 56 Q110 26 128 16 L138 26 Q126 36 128 58Z", fill="#4a6a20", stroke=OL, stroke_width=5, stroke_linejoin="round")
    lobes = [(120, 132, 42, 76), (82, 134, 42, 70), (158, 134, 42, 70), (52, 138, 34, 60), (188, 138, 34, 60)]
    for x, y, rx, ry in sorted(lobes, key=lambda l: -abs(l[0] - 120)):
        layered(s, ellipse_path(x, y, rx, ry), s.rad([(0, "#ffb050"), (0.5, "#f06a00"), (1, "#8a3000")], 0.4, 0.3, 0.8), ol=OL, ol_w=6, shadow=False)
    glow = s.rad([(0, "#ffffc0"), (0.5, "#ffe040"), (1, "#ff9a00")])
    s.path("M70 110 L100 96 L96 128Z", fill=glow, stroke=OL, stroke_width=4, stroke_linejoin="round")
    s.path("M170 110 L140 96 L144 128Z", fill=glow, stroke=OL, stroke_width=4, stroke_linejoin="round")
    s.path("M112 140 L128 140 L120 126Z", fill=glow, stroke=OL, stroke_width=3, stroke_linejoin="round")
    s.path("M64 152 Q120 210 176 152 L160 160 L152 150 L140 166 L128 152 L120 168 L110 152 L100 166 L88 150 L80 160Z",
           fill=glow, stroke=OL, stroke_width=4, stroke_linejoin="round")


def potion(s):
    shadow_ellipse(s, 120, 220, 70, 12)
    s.rect(100, 20, 40, 24, rx=6, fill=s.lin([(0, "#d99a5b"), (1, "#643815")]), stroke=OL, stroke_width=5)
    flask = "M104 44 L136 44 L136 84 Q196 104 196 154 Q196 212 120 214 Q44 212 44 154 Q44 104 104 84Z"
    layered(s, flask, s.lin([(0, "#e8f8ff"), (1, "#a8c8e0")], 0, 0, 1, 0), ol=OL, ol_w=8)
    liquid = "M52 140 Q90 128 120 140 Q150 152 188 138 Q194 206 120 206 Q48 206 52 140Z"
    s.path(liquid, fill=s.lin([(0, "#c8ff7a"), (0.5, "#5fd62a"), (1, "#1c6e10")]))
    for x, y, r in ((90, 164, 9), (130, 176, 7), (150, 156, 5), (110, 120, 6), (124, 100, 4), (100, 186, 5)):
        s.circle(x, y, r, fill="#e8ffd0", opacity=0.8)
    s.path("M70 120 Q60 150 74 186", fill="none", stroke="#ffffff", stroke_width=8, stroke_linecap="round", opacity=0.7)
    s.path("M84 76 Q96 60 84 44", fill="none", stroke="#7dff6a", stroke_width=5, stroke_linecap="round", opacity=0.7)


def axe(s):
    shadow_ellipse(s, 120, 220, 80, 10)
    s.open(transform="rotate(-30 120 120)")
    s.rect(108, 40, 24, 190, rx=10, fill=s.lin([(0, "#e0a060"), (0.5, "#a5652d"), (1, "#643815")], 0, 0, 1, 0), stroke=OL, stroke_width=6)
    for y in (170, 186, 202):
        s.line(110, y, 130, y - 6, stroke="#3a1a06", stroke_width=3)
    head = "M104 40 L104 100 Q60 110 36 136 Q20 80 36 20 Q64 46 104 40Z"
    layered(s, head, s.lin([(0, "#ffffff"), (0.4, "#c8d0e0"), (1, "#6a7490")], 0, 0, 1, 0), ol=OL, ol_w=7, shadow=False)
    s.path("M40 30 Q30 80 42 126", fill="none", stroke="#ffffff", stroke_width=5, stroke_linecap="round", opacity=0.8)
    s.rect(100, 36, 40, 72, rx=8, fill=s.lin([(0, "#8a94b0"), (1, "#3a4258")]), stroke=OL, stroke_width=6)
    s.path("M140 50 L172 58 L172 86 L140 94Z", fill="#5a6480", stroke=OL, stroke_width=6, stroke_linejoin="round")
    s.close()


def slime_path(cx, cy, r, n=9, drip=0.35, seed=3):
    pts = []
    for i in range(n * 2):
        a = math.radians(-90 + i * 180.0 / n)
        rr = r * (1.0 if i % 2 == 0 else 0.78) * (1 + 0.08 * math.sin(i * seed))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return rounded_poly_path(pts, r * 0.18)


def wild_badge(s):
    layered(s, slime_path(120, 118, 112), s.rad([(0, "#e8ffb0"), (0.5, "#8ef03a"), (1, "#2f8a12")], 0.45, 0.35, 0.7), ol=OL, ol_w=8)
    for x, y, h in ((60, 190, 30), (160, 196, 40), (118, 204, 22)):
        s.path("M%d %d L%d %d Q%d %d %d %d L%d %dZ" % (x - 9, y - 20, x - 9, y + h - 9, x, y + h + 3, x + 9, y + h - 9, x + 9, y - 20),
               fill="#5fd62a", stroke=OL, stroke_width=5, stroke_linejoin="round")
    s.ellipse(90, 60, 30, 14, fill="#ffffff", opacity=0.5, transform="rotate(-25 90 60)")
    # little skull above the word
    s.circle(120, 70, 26, fill="#fffbe8", stroke=OL, stroke_width=5)
    s.rect(106, 84, 28, 16, rx=4, fill="#fffbe8", stroke=OL, stroke_width=5)
    s.circle(110, 70, 7, fill=OL)
    s.circle(130, 70, 7, fill=OL)
    s.text("WILD", 120, 140, 38, fill=s.lin([(0, "#fff6f0"), (1, "#d8b0ff")]), outline="#3a0a5a", weight=0.28)


def scatter_badge(s):
    s.circle(120, 116, 108, fill=s.rad([(0, "#fff6a0", 0.8), (1, "#fff6a0", 0)]))
    layered(s, circle_path(120, 108, 84), s.rad([(0, "#fffde0"), (0.6, "#ffe066"), (1, "#d8a000")], 0.4, 0.35, 0.75), ol="#4a3000", ol_w=7)
    for x, y, r in ((90, 80, 14), (150, 130, 18), (140, 70, 9), (92, 140, 8)):
        s.circle(x, y, r, fill="#d8b000", opacity=0.55)
    for (x, y, k) in ((54, 60, 0.35), (180, 44, 0.3)):
        s.open(transform="translate(%d %d) scale(%s) translate(-120 -120)" % (x, y, k))
        bat(s)
        s.close()
    s.path(rounded_poly_path([(16, 160), (224, 160), (224, 210), (16, 210)], 18), fill=OL)
    s.path(rounded_poly_path([(21, 165), (219, 165), (219, 205), (21, 205)], 14), fill=s.lin([(0, "#d07bff"), (0.5, "#8a2be2"), (1, "#4a1282")]))
    s.text("BONUS", 120, 185, 26, fill="#ffffff", outline=OL, weight=0.26)


SYMBOLS = [
    ("wild", "wild", "Slime wild", wild_badge),
    ("scatter", "scatter", "Full moon bonus", scatter_badge),
    ("zombie_man", "symbol", "Green zombie", zombie_man),
    ("zombie_woman", "symbol", "Purple-haired zombie", zombie_woman),
    ("brain", "symbol", "Brain", brain),
    ("skull", "symbol", "Skull", skull),
    ("tombstone", "symbol", "Tombstone", tombstone),
    ("bat", "symbol", "Bat", bat),
    ("jack_lantern", "symbol", "Jack-o'-lantern", jack_lantern),
    ("potion", "symbol", "Potion", potion),
    ("axe", "symbol", "Axe", axe),
]


def background(s, w=1280, h=720):
    s.rect(0, 0, w, h, fill=s.lin([(0, "#1a0a3a"), (0.6, "#4a1a7a"), (1, "#2a1048")]))
    s.circle(w * 0.78, h * 0.2, h * 0.22, fill=s.rad([(0, "#fff6b0", 0.5), (1, "#fff6b0", 0)]))
    s.circle(w * 0.78, h * 0.2, h * 0.11, fill=s.rad([(0, "#fffde0"), (0.7, "#ffe88a"), (1, "#e8c040")]))
    for i in range(40):
        x = (i * 97 % 100) / 100.0 * w
        y = (i * 61 % 45) / 100.0 * h
        s.circle(x, y, 1.2 + (i % 3) * 0.8, fill="#ffffff", opacity=0.7)
    s.path("M0 %s Q%s %s %s %s T%s %s L%s %s L0 %sZ" % tuple(fmt(v) for v in (
        h * 0.68, w * 0.25, h * 0.55, w * 0.5, h * 0.66, w, h * 0.62, w, h, h)), fill="#1c0c30")
    for i in range(9):
        x = w * (0.05 + i * 0.115)
        y = h * (0.66 + 0.03 * ((i * 7) % 3))
        sw, sh = w * 0.035, h * 0.09
        s.path("M%s %sL%s %sQ%s %s %s %sL%s %sZ" % tuple(fmt(v) for v in (
            x - sw, y, x - sw, y - sh, x, y - sh * 1.6, x + sw, y - sh, x + sw, y)), fill="#2c1a48", stroke="#120820", stroke_width=2)
        if i % 3 == 1:
            s.path("M%s %sL%s %sM%s %sL%s %s" % tuple(fmt(v) for v in (x, y - sh * 1.2, x, y - sh * 0.5, x - sw * 0.5, y - sh * 0.95, x + sw * 0.5, y - sh * 0.95)),
                   stroke="#120820", stroke_width=max(2, w * 0.006), stroke_linecap="round")
    # bare tree
    tx = w * 0.12
    s.path("M%s %s L%s %s Q%s %s %s %s M%s %s Q%s %s %s %s M%s %s Q%s %s %s %s" % tuple(fmt(v) for v in (
        tx, h * 0.7, tx, h * 0.35, tx, h * 0.25, tx - w * 0.06, h * 0.2, tx, h * 0.42, tx + w * 0.05, h * 0.35, tx + w * 0.08, h * 0.26,
        tx, h * 0.5, tx - w * 0.04, h * 0.45, tx - w * 0.07, h * 0.4)), fill="none", stroke="#120820", stroke_width=max(3, w * 0.008), stroke_linecap="round")
    s.rect(0, h * 0.78, w, h * 0.22, fill=s.lin([(0, "#2a5a1a"), (1, "#0c1e08")]))
    s.rect(0, h * 0.72, w, h * 0.12, fill=s.lin([(0, "#b0f0a0", 0), (0.5, "#c8ffc0", 0.18), (1, "#b0f0a0", 0)]))


def logo(s):
    layered(s, rounded_poly_path([(24, 46), (576, 30), (566, 184), (34, 196)], 40), s.lin([(0, "#6a3aa8"), (1, "#22073f")]),
            ring=s.lin([(0, "#c8ff7a"), (1, "#2f8a12")]), ol=OL, ring_w=10, ol_w=6)
    for x, hh in ((130, 30), (250, 44), (400, 26), (490, 38)):
        s.path("M%d 186 L%d %d Q%d %d %d %d L%d 186Z" % (x - 10, x - 10, 186 + hh, x, 196 + hh, x + 10, 186 + hh, x + 10),
               fill="#8ef03a", stroke=OL, stroke_width=5, stroke_linejoin="round")
    s.text("ZOMBIE", 300, 88, 48, fill=s.lin([(0, "#f0ffd0"), (0.5, "#8ef03a"), (1, "#2f8a12")]), outline=OL, weight=0.28)
    s.text("LAND", 300, 150, 40, fill=s.lin([(0, "#fff6f0"), (1, "#d8b0ff")]), outline=OL, weight=0.27)
    s.open(transform="translate(-14 40) scale(0.55)")
    skull(s)
    s.close()
    s.open(transform="translate(480 40) scale(0.55)")
    brain(s)
    s.close()


# ---------------------------------------------------------------- graves bonus
def dirt_mound(s, cx, cy, w, h, hole=False):
    d = "M%s %s Q%s %s %s %s Q%s %s %s %sZ" % tuple(fmt(float(v)) for v in (
        cx - w / 2, cy, cx - w / 2 + 10, cy - h, cx, cy - h, cx + w / 2 - 10, cy - h, cx + w / 2, cy))
    layered(s, d, s.lin([(0, "#8a5a30"), (1, "#3a2210")]), ol=OL, ol_w=6)
    if hole:
        s.ellipse(cx, cy - h * 0.45, w * 0.36, h * 0.32, fill="#0a0410", stroke="#2a1808", stroke_width=5)
    for i in range(6):
        x = cx - w * 0.35 + i * w * 0.14
        s.circle(x, cy - h * (0.3 + 0.2 * (i % 2)), 3, fill="#b07a48", opacity=0.8)


def grave(opened):
    s = SVG(220, 260)
    shadow_ellipse(s, 110, 246, 100, 12, 0.4)
    if opened:
        s.open(transform="rotate(-14 60 200)")
    d = "M40 200 L40 80 Q40 20 110 20 Q180 20 180 80 L180 200Z"
    layered(s, d, s.lin([(0, "#d8d8e8"), (0.5, "#9a9ab4"), (1, "#5a5a78")], 0, 0, 1, 1), ol=OL, ol_w=8)
    s.path("M52 196 L52 82 Q52 32 110 32 Q168 32 168 82 L168 196", fill="none", stroke="#ffffff", stroke_width=4, opacity=0.35)
    s.text("RIP", 110, 92, 36, fill="#3a3a58", outline=None, highlight=False, shadow=False, weight=0.24)
    s.path("M150 40 L142 62 L156 76", fill="none", stroke="#3a3a58", stroke_width=3, stroke_linecap="round")
    if opened:
        s.close()
    dirt_mound(s, 110, 250, 210, 70, hole=opened)
    if not opened:
        for x in (40, 72, 150, 182):
            s.path("M%d 190 l6 -18 l6 18 M%d 190 l-4 -12" % (x, x + 2), fill="none", stroke="#5fd62a", stroke_width=4, stroke_linecap="round")
    save(s, G, "grave_closed" if not opened else "grave_opened")


# (skin gradient stops, sleeve gradient stops, sleeve seam colour) of each hand template
HAND_STYLES = {
    "zombie_hand": (("#c8f59a", "#7fcf45", "#3f7a1a"), ("#8a6aaa", "#4a2a6a"), "#3a1a5a"),
    "zombie_bone_hand": (("#fffbe8", "#d8d2c0", "#8a8470"), ("#c85a3a", "#6a2414"), "#4a140a"),
}


def hand(s, rise, style="zombie_hand"):
    """A zombie hand risen by `rise` (0..1) out of an open grave hole, clipped by the dirt drawn over it."""
    skin, sleeve, seam = HAND_STYLES[style]
    base = 230
    top = base - 40 - 150 * rise
    s.open(transform="translate(0 %s)" % fmt(top - 40))
    arm = "M86 240 L88 120 Q70 110 62 70 Q58 56 68 56 Q76 58 80 80 L82 40 Q82 28 92 28 Q100 30 100 40 L102 70 L106 24 Q108 12 118 14 Q126 16 124 28 L122 70 L130 30 Q134 20 142 22 Q150 26 146 38 L138 80 L148 60 Q156 52 162 60 Q164 68 156 80 L140 120 L138 240Z"
    layered(s, arm, s.lin([(0, skin[0]), (0.5, skin[1]), (1, skin[2])], 0, 0, 1, 0), ol=OL, ol_w=7, shadow=False)
    if style == "zombie_bone_hand":
        # knuckle joints across the bony fingers
        for x, y in ((90, 52), (112, 44), (136, 50), (70, 76), (152, 74)):
            s.ellipse(x, y, 7, 4, fill=skin[2], opacity=0.7)
    # a torn sleeve from the wrist down into the ground
    s.path("M84 150 L92 140 L100 150 L108 138 L116 150 L124 138 L132 148 L140 140 L142 250 L82 250Z",
           fill=s.lin([(0, sleeve[0]), (1, sleeve[1])], 0, 0, 1, 0), stroke=OL, stroke_width=5, stroke_linejoin="round")
    s.path("M96 170 L100 230 M126 168 L122 228", stroke=seam, stroke_width=4, stroke_linecap="round", opacity=0.6)
    s.close()
    # dirt in front hides the part of the arm below ground
    d = "M0 %d L0 260 L220 260 L220 %d Q200 %d 180 %d Q110 %d 40 %d Q20 %d 0 %dZ" % (base, base, base - 14, base - 8, base + 6, base - 8, base - 14, base)
    s.path(d, fill=s.lin([(0, "#6a4220"), (1, "#2a1608")]), stroke=OL, stroke_width=5, stroke_linejoin="round")
    for i in range(7):
        s.circle(20 + i * 30, base + 12 + 6 * (i % 2), 3, fill="#b07a48")


def hands():
    frames = [0.0, 0.3, 0.6, 0.85, 1.0]
    for style in HAND_STYLES:
        for i, r in enumerate(frames):
            s = SVG(220, 260)
            if r > 0:
                hand(s, r, style)
            else:
                d = "M0 230 L0 260 L220 260 L220 230 Q200 216 180 222 Q110 236 40 222 Q20 216 0 230Z"
                s.path(d, fill=s.lin([(0, "#6a4220"), (1, "#2a1608")]), stroke=OL, stroke_width=5, stroke_linejoin="round")
                s.ellipse(110, 226, 50, 8, fill="#0a0410")
            save(s, G, "%s_%d" % (style, i))
    # the reward sign a hand holds up
    s = SVG(200, 100)
    wood_plank(s, 6, 8, 188, 80, rx=14, color=("#c8a0e8", "#8a5ab8", "#4a2a78"), ol=OL)
    s.rect(16, 18, 168, 60, rx=10, fill="none", stroke="#c8ff7a", stroke_width=3, opacity=0.8)
    save(s, G, "reward_sign")
    s = SVG(1280, 720)
    background(s)
    s.rect(0, 0, 1280, 720, fill="#000000", opacity=0.25)
    save(s, G, "bonus_background")
    # the board the graves sit on
    s = SVG(1200, 560)
    s.rect(4, 12, 1192, 544, rx=40, fill="#000000", opacity=0.35)
    s.rect(4, 4, 1192, 544, rx=40, fill=OL)
    s.rect(12, 12, 1176, 528, rx=34, fill=s.lin([(0, "#8ef03a"), (1, "#2f8a12")]))
    s.rect(22, 22, 1156, 508, rx=28, fill=s.lin([(0, "#3a1a60"), (0.7, "#24103e"), (1, "#2a4a18")]))
    save(s, G, "graves_board")


def line_frames():
    # the frame a winning symbol's particle shows, one per pay line in the line's colour
    for n in range(1, LINE_COUNT + 1):
        s = SVG(240, 240)
        s.rect(8, 8, 224, 224, rx=24, fill="none", stroke=OL, stroke_width=16)
        s.rect(8, 8, 224, 224, rx=24, fill="none", stroke=s.lin([(0, line_color(n, 0.6)), (0.5, line_color(n)), (1, line_color(n, -1))]), stroke_width=9)
        s.rect(12, 12, 216, 216, rx=21, fill="none", stroke="#ffffff", stroke_opacity=0.55, stroke_width=2)
        s.circle(32, 32, 22, fill=OL)
        s.circle(32, 32, 18, fill=line_color(n))
        s.text(str(n), 32, 33, 16 if n < 10 else 14, fill="#ffffff", outline=OL, weight=0.26, spacing=2)
        save(s, G, "line_frame_%d" % n, role="line_frame", line=n, color=line_color(n))


def main():
    machine_art(G, SYMBOLS, wild_badge, "#22073f", "#6a3aa8", "#c8ff7a", background, logo)
    machine_tiles(G, background, logo, zombie_man)
    grave(False)
    grave(True)
    line_frames()
    hands()


if __name__ == "__main__":
    main()
